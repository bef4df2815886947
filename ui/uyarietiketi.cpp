#include "ui/uyarietiketi.h"

#include <QFontMetrics>
#include <QResizeEvent>
#include <QTextLayout>

#include <algorithm>

namespace {
const QString kUcNokta = QStringLiteral("…");
}

TUyariEtiketi::TUyariEtiketi(QWidget* parent) : TLabel(parent)
{
    setWordWrap(false);  // the lines are made here, at blanks only
    QSizePolicy p(QSizePolicy::Preferred, QSizePolicy::Minimum);
    p.setHeightForWidth(true);
    setSizePolicy(p);
}

void TUyariEtiketi::Yaz(const QString& metin)
{
    FMetin = metin.left(kEnUzun);
    FGenislik = -1;
    Sigdir();
    updateGeometry();
}

QStringList TUyariEtiketi::Satirlar(int w, bool* kesik) const
{
    *kesik = false;
    QStringList satirlar;
    if (FMetin.trimmed().isEmpty() || w <= 0) return satirlar;
    const QFontMetrics fm(font());
    QString duz = FMetin;
    for (QChar& c : duz)
        if (c.isSpace()) c = u' ';
    // Words, as the blanks separate them, filled into lines.
    const QStringList kelimeler = duz.split(u' ', Qt::SkipEmptyParts);
    QString satir;
    for (const QString& kelime : kelimeler) {
        const QString aday = satir.isEmpty() ? kelime : satir + u' ' + kelime;
        if (fm.horizontalAdvance(aday) <= w) {
            satir = aday;
            continue;
        }
        if (!satir.isEmpty()) {
            satirlar << satir;
            satir.clear();
            if (satirlar.size() == kEnCokSatir) break;
            if (fm.horizontalAdvance(kelime) <= w) {
                satir = kelime;
                continue;
            }
        }
        // A word wider than a whole line: its beginning, marked as cut, ends the text.
        satirlar << fm.elidedText(kelime, Qt::ElideRight, w);
        *kesik = true;
        return satirlar;
    }
    if (satirlar.size() < kEnCokSatir) {
        if (!satir.isEmpty()) satirlar << satir;
        return satirlar;
    }
    // More than the lines hold: the last line keeps the whole words that fit before "…".
    *kesik = true;
    QStringList son = satirlar.back().split(u' ');
    while (son.size() > 1 && fm.horizontalAdvance(son.join(u' ') + kUcNokta) > w) son.removeLast();
    satirlar.back() = son.join(u' ') + kUcNokta;
    if (fm.horizontalAdvance(satirlar.back()) > w) satirlar.back() = fm.elidedText(satirlar.back(), Qt::ElideRight, w);
    return satirlar;
}

void TUyariEtiketi::Sigdir()
{
    const int w = contentsRect().width();
    if (w == FGenislik) return;
    FGenislik = w;
    bool kesik = false;
    const QStringList satirlar = Satirlar(w, &kesik);
    FKesik = kesik;
    setToolTip(kesik ? Qt::convertFromPlainText(FMetin, Qt::WhiteSpaceNormal) : QString());
    const QString gosterilen = satirlar.join(u'\n');
    if (gosterilen != text()) TLabel::setText(gosterilen);
}

int TUyariEtiketi::heightForWidth(int w) const
{
    const QMargins m = contentsMargins();
    bool kesik = false;
    const int satir = std::max<int>(1, int(Satirlar(w - m.left() - m.right(), &kesik).size()));
    return satir * QFontMetrics(font()).lineSpacing() + m.top() + m.bottom();
}

QSize TUyariEtiketi::sizeHint() const
{
    const int w = std::max(width(), 1);
    return QSize(w, heightForWidth(w));
}

QSize TUyariEtiketi::minimumSizeHint() const
{
    // The bar gives the label the rest of its width; the label asks for no width of its own.
    return QSize(0, QFontMetrics(font()).lineSpacing() + contentsMargins().top() + contentsMargins().bottom());
}

void TUyariEtiketi::resizeEvent(QResizeEvent* e)
{
    TLabel::resizeEvent(e);
    if (e->size().width() != e->oldSize().width()) {
        Sigdir();
        updateGeometry();  // the lines at the new width may take another height
    }
}
