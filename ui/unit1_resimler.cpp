/*
 * Draws the program's built-in pictures at run time with QPainter, except the header's animated
 * banner, which is read from a compiled-in Qt resource. A shared red and navy carry the look, and
 * two helpers build most pictures. LogoCiz paints the emblem and wordmark into any rectangle,
 * scaled by its height. Ikon makes a square rounded tile with a white sign. The stock-state list
 * is built once from the state icons and cached through a weak pointer, and DurumResimSirasi
 * gives, for each state column value, the place in that list that holds that state's picture.
 */
#include "unit1_resimler.h"

#include "platform/widgets/imagelist.h"

#include <QFile>
#include <QFont>
#include <QLinearGradient>
#include <QList>
#include <QPainter>
#include <QPainterPath>

// Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function;
// AnaBannerGif calls it before each read so the resource is registered before it is opened.
static void ResimKaynaklariniYukle() { Q_INIT_RESOURCE(unit1_resimler); }

namespace zui {

namespace {

const QColor kKirmizi(0xE2, 0x0A, 0x17);
const QColor kLacivert(0x2E, 0x4A, 0x62);

// Every size comes from the height h. For the 100-high logo the emblem is 66 x 66 at (10, 16) with
// corner radius 12 and a 50-pixel Z, and the wordmark box starts 10 pixels right of the emblem.
void LogoCiz(QPainter& p, const QRect& r) {
    p.setRenderHint(QPainter::Antialiasing);
    const int h = r.height();
    // A red rounded emblem with a white Z, then the wordmark.
    QRect amblem(r.left() + h / 10, r.top() + h / 6, h * 2 / 3, h * 2 / 3);
    p.setPen(Qt::NoPen);
    p.setBrush(kKirmizi);
    p.drawRoundedRect(amblem, h / 8, h / 8);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(h / 2);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(amblem, Qt::AlignCenter, QStringLiteral("Z"));
    QRect yazi(amblem.right() + h / 10, r.top(), r.width() - amblem.width() - h / 5, h);
    f.setPixelSize(h * 9 / 32);
    p.setFont(f);
    p.setPen(kLacivert);
    // The two words share one box split at mid-height: the name sits on the bottom of the band
    // from h/8 to h/2, and the tagline hangs from the top of the lower half.
    p.drawText(yazi.adjusted(0, h / 8, 0, -h / 2), Qt::AlignLeft | Qt::AlignBottom, QStringLiteral("ZELVO"));
    f.setBold(false);
    f.setPixelSize(h * 5 / 32);
    p.setFont(f);
    p.setPen(kKirmizi);
    p.drawText(yazi.adjusted(0, h / 2, 0, 0), Qt::AlignLeft | Qt::AlignTop, QStringLiteral("GROUP B2B"));
}

// The tile is inset by one pixel with a corner radius of a fifth of the side, and the sign is five
// eighths of the side high: 20 pixels on a 32-pixel icon.
QPixmap Ikon(int boyut, const QColor& renk, const QString& isaret) {
    QPixmap pm(boyut, boyut);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(renk);
    p.drawRoundedRect(QRectF(1, 1, boyut - 2, boyut - 2), boyut / 5.0, boyut / 5.0);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(boyut * 5 / 8);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, boyut, boyut), Qt::AlignCenter, isaret);
    return pm;
}

}  // namespace

QPixmap Logo() {
    QPixmap pm(260, 100);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    LogoCiz(p, pm.rect());
    return pm;
}

// The logo is painted at 270 x 104, so its parts scale from h = 104. It sits under a red top strip
// and above a red rule at y 140; the gradient covers every pixel, so no transparent fill is
// needed.
QPixmap GirisArkaPlani() {
    QPixmap pm(369, 554);
    QPainter p(&pm);
    QLinearGradient g(0, 0, 0, 554);
    g.setColorAt(0.0, QColor(0xF4, 0xF6, 0xF8));
    g.setColorAt(0.55, QColor(0xD5, 0xDE, 0xE6));
    g.setColorAt(1.0, kLacivert);
    p.fillRect(pm.rect(), g);
    p.fillRect(QRect(0, 0, 369, 6), kKirmizi);
    LogoCiz(p, QRect(50, 24, 270, 104));
    p.setPen(QPen(kKirmizi, 2));
    p.drawLine(40, 140, 329, 140);
    return pm;
}

QByteArray AnaBannerGif() {
    ResimKaynaklariniYukle();
    QFile f(QStringLiteral(":/ui/banner.gif"));
    // An unreadable resource yields an empty array, and the caller gets no other sign of failure.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QImage AltBannerBitmap() {
    // RGB32 has no alpha, so the gradient fills every pixel before the text is drawn.
    QImage im(1200, 40, QImage::Format_RGB32);
    QPainter p(&im);
    QLinearGradient g(0, 0, 1200, 0);
    g.setColorAt(0, kLacivert);
    g.setColorAt(1, QColor(0x5A, 0x76, 0x8E));
    p.fillRect(im.rect(), g);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(im.rect(), Qt::AlignCenter, QStringLiteral("Zelvo Group B2B - Orijinal ve muadil yedek parçada güvenilir çözüm ortağınız"));
    return im;
}

QPixmap SekmeIkonu(int index) {
    struct Tanim { QColor renk; const char16_t* isaret; };
    static const Tanim tanimlar[] = {
        {QColor(0x2E, 0x6D, 0xA4), u"\u2630"},  // 0 stock list
        {QColor(0x4A, 0x7C, 0x59), u"\u20BA"},  // 1 account statement
        {QColor(0x6C, 0x75, 0x7D), u"\u2261"},
        {QColor(0x8E, 0x5E, 0x2A), u"\u21BA"},  // 3 previous orders
        {QColor(0x6C, 0x75, 0x7D), u"\u2261"},
        {QColor(0xC0, 0x7A, 0x00), u"!"},       // 5 announcements
        {QColor(0xE2, 0x0A, 0x17), u"%"},       // 6 campaign items
        {QColor(0x5B, 0x4B, 0x8A), u"\u2696"},  // 7 balances
        {QColor(0x1F, 0x8A, 0x70), u"\u2714"},  // 8 basket
        {QColor(0x6C, 0x75, 0x7D), u"\u2261"},
        {QColor(0xD4, 0x8A, 0x00), u"\u2605"},  // 10 new items
    };
    // Index 20 is checked before the table, which ends at 10. Any other index outside the table,
    // negative ones included, gets the grey default tile.
    if (index == 20)
        return Ikon(32, QColor(0x2E, 0x4A, 0x62), QStringLiteral("\u2709"));  // contact
    if (index >= 0 && index < int(std::size(tanimlar)))
        return Ikon(32, tanimlar[index].renk, QString::fromUtf16(tanimlar[index].isaret));
    return Ikon(32, QColor(0x6C, 0x75, 0x7D), QStringLiteral("\u2261"));
}

QPixmap DurumIkonu(int durum) {
    static const QColor renkler[] = {QColor(0xC6, 0x28, 0x28), QColor(0x2E, 0x7D, 0x32), QColor(0xF9, 0xA8, 0x25),
                                     QColor(0x15, 0x65, 0xC0), QColor(0x6A, 0x1B, 0x9A), QColor(0xEF, 0x6C, 0x00)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Qt::white, 1));
    // qBound clamps out-of-range states: -1 draws in state 0's red, and 9 draws in state 5's
    // orange.
    p.setBrush(renkler[qBound(0, durum, 5)]);
    p.drawEllipse(QRectF(1.5, 1.5, 13, 13));
    return pm;
}

QPixmap GenelMenuIkonu() { return Ikon(48, kLacivert, QStringLiteral("\u2630")); }

QPixmap AramaSusu() {
    // A magnifying glass.
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(kLacivert, 2));
    p.setBrush(Qt::NoBrush);
    p.drawEllipse(QRectF(2, 2, 8.5, 8.5));
    p.setPen(QPen(kLacivert, 2.5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(10.5, 10.5), QPointF(14, 14));
    return pm;
}

QIcon AraIkonu() { return QIcon(Ikon(24, kLacivert, QStringLiteral("\u2192"))); }

QIcon TemizleIkonu() { return QIcon(Ikon(24, kKirmizi, QStringLiteral("\u2716"))); }

// Ten places, as the state columns' picture numbers have always been: 0 Var, 1 Özel Sipariş,
// 2 Yolda, 4 Yok, 5 Tedarik Sürecinde, 8 Telefon Açınız; 3, 6, 7 and 9 stand for no state
// and stay empty.
std::shared_ptr<TImageList> DurumResimleri() {
    // Only a weak pointer is kept. The list lives while some form holds it and is rebuilt on the
    // next call after the last holder lets it go.
    static std::weak_ptr<TImageList> ortak;
    if (std::shared_ptr<TImageList> l = ortak.lock())
        return l;
    auto l = std::make_shared<TImageList>(24, 24);
    const std::pair<int, int> yerler[] = {{4, 0}, {0, 1}, {8, 2}, {2, 3}, {1, 4}, {5, 5}};  // place, state
    QPixmap bos(24, 24);
    bos.fill(Qt::transparent);
    // All ten places start as the same transparent picture, so the places no state uses stay empty
    // and the list keeps its ten entries in order.
    QList<QPixmap> resimler(10, bos);
    for (auto [yer, durum] : yerler) {
        QPixmap p = bos;
        QPainter c(&p);
        c.setRenderHint(QPainter::Antialiasing);
        // Each state's 16-pixel icon is scaled into a 20-pixel square, leaving a 2-pixel margin in
        // the 24-pixel place.
        c.drawPixmap(QRect(2, 2, 20, 20), DurumIkonu(durum));
        // The painter is ended before the picture is stored, so the stored copy holds the finished
        // drawing.
        c.end();
        resimler[yer] = p;
    }
    // Pictures are added in place order, so a picture's index in the list equals its place.
    for (const QPixmap& p : resimler)
        l->Add(p);
    ortak = l;
    return l;
}

const std::map<QString, int>& DurumResimSirasi() {
    // Each value maps to the place that holds the picture of the same state number: "3" gives
    // place 2, which holds DurumIkonu(3).
    static const std::map<QString, int> sira{{QStringLiteral("0"), 4}, {QStringLiteral("1"), 0},
                                             {QStringLiteral("2"), 8}, {QStringLiteral("3"), 2},
                                             {QStringLiteral("4"), 1}, {QStringLiteral("5"), 5}};
    return sira;
}

}  // namespace zui
