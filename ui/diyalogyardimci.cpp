/*
 * Shared dialog helpers: Excel file naming, screen size and dialog placement, fitting windows into
 * a screen's work area, passing fonts down widget trees, and writing and opening fetched documents
 * with error boxes for each failure. Two event filters, each parented to the widget it watches so
 * it goes with that widget, carry the hooks: FormuHazirla installs the show filter, which runs the
 * window's own showing code first and then spreads fonts and fits the window, and BoyutDegisince
 * installs the resize filter.
 */
#include "ui/diyalogyardimci.h"

#include "platform/gui/guard.h"
#include "platform/os/shell.h"
#include "platform/rtl/wholesave.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridexport.h"
#include "server/utils.h"

#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace zui {

namespace {
class TBoyutSuzgeci : public QObject {
public:
    TBoyutSuzgeci(QObject* parent, std::function<void()> fn) : QObject(parent), FFn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Returning false lets the resize still reach the widget; the callback runs inside
        // gui::Guard, so its exceptions go to the error display instead of out of the event loop.
        if (e->type() == QEvent::Resize) gui::Guard(FFn);
        return false;
    }

private:
    std::function<void()> FFn;
};

// Lets the window's own showing code (a dialog's placement, a form's FormShow) size and
// place it first, then spreads its fonts and fits it: a filter sees the event before the
// window does.
class TEkranSuzgeci : public QObject {
public:
    TEkranSuzgeci(QWidget* parent, std::function<QRect()> alan) : QObject(parent), FAlan(std::move(alan)) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // Only a Show that Qt itself sends to the watched widget is handled; a spontaneous one
        // from the window system passes through untouched.
        if (e->type() != QEvent::Show || e->spontaneous() || o != parent()) return false;
        // Delivers the Show to the window now, so its own placement code has run before the fit;
        // returning true afterwards keeps Qt from delivering it a second time.
        o->event(e);
        gui::Guard([this, o] {
            auto* w = static_cast<QWidget*>(o);
            YaziTipleriniYay(w);  // before the fit: fonts change what the layout needs
            CalismaAlaninaSigdir(w, FAlan ? FAlan() : CalismaAlani(w));
        });
        return true;
    }

private:
    std::function<QRect()> FAlan;
};

int Sinirla(int deger, int alt, int ust)
{
    // When ust is below alt, alt wins: Sinirla(50, 0, -20) gives max(0, -20) = 0, so a window
    // wider than the area is pinned to its left or top edge.
    return std::max(alt, std::min(deger, ust));
}
}  // namespace

QString ExcelDosyaAdiSor(QWidget* parent)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("Excel (*.xls*)"));
}

void ExcelKaydet(const DataGrid& grid, const QString& ad)
{
    if (ad.isEmpty()) return;
    const QFileInfo fi(ad);
    // "C:/a/rapor.xlsx" becomes "C:/a/rapor.xls", "a.b.csv" becomes "./a.b.xls", and "rapor" with
    // no suffix becomes "rapor.xls".
    const QString dosya = fi.suffix().isEmpty() ? ad + QStringLiteral(".xls")
                                                : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".xls");
    ExportGridToExcel(grid, dosya);
}

QSize EkranBoyutu()
{
    QScreen* s = QGuiApplication::primaryScreen();
    return s ? s->geometry().size() : QSize(1920, 1080);
}

void OrtalaSoldan(QWidget* dialog, int sol)
{
    QWidget* sahip = dialog->parentWidget() ? dialog->parentWidget()->window() : nullptr;
    QRect alan;
    if (sahip && sahip->isVisible())
        alan = sahip->frameGeometry();
    else if (QScreen* s = QGuiApplication::primaryScreen())
        alan = s->availableGeometry();
    // With an owner frame centred at y 400 and a dialog 300 high, the top is 250; a negative top
    // is raised to 0, and without any area the dialog keeps its current y.
    const int ust = alan.isValid() ? alan.center().y() - dialog->height() / 2 : dialog->y();
    dialog->move(sol, std::max(0, ust));
}

QRect CalismaAlani(const QWidget* w)
{
    QScreen* s = nullptr;
    if (w) {
        const QRect g = w->window()->frameGeometry();
        // The screen under the window's centre is used first, then the widget's own screen, then
        // the primary screen.
        s = QGuiApplication::screenAt(g.center());
        if (!s) s = w->screen();
    }
    if (!s) s = QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(0, 0, 1024, 768);
}

void CalismaAlaninaSigdir(QWidget* w, const QRect& alan)
{
    if (!w || !w->isWindow() || !alan.isValid()) return;
    if (w->windowState() & Qt::WindowFullScreen) return;
    const QRect ic = w->geometry();
    const QRect cerceve = w->frameGeometry();
    // These are the title bar and border sizes. With an area of 1000x700, margins of 16 and 39 and
    // a 1200x800 window, the result is 984x661, unless the minimum size is larger.
    const int yatayPay = cerceve.width() - ic.width(), dikeyPay = cerceve.height() - ic.height();
    const int genislik = std::max(std::min(ic.width(), alan.width() - yatayPay), w->minimumWidth());
    const int yukseklik = std::max(std::min(ic.height(), alan.height() - dikeyPay), w->minimumHeight());
    if (genislik != ic.width() || yukseklik != ic.height()) w->resize(genislik, yukseklik);
    // move() places the frame's corner.
    const int x = Sinirla(cerceve.left(), alan.left(), alan.left() + alan.width() - (genislik + yatayPay));
    const int y = Sinirla(cerceve.top(), alan.top(), alan.top() + alan.height() - (yukseklik + dikeyPay));
    if (x != cerceve.left() || y != cerceve.top()) w->move(x, y);
}

void CalismaAlaninaSigdir(QWidget* w)
{
    CalismaAlaninaSigdir(w, CalismaAlani(w));
}

namespace {
void YaziTipiniYay(QWidget* w, const QFont& ust)
{
    QFont f = ust;
    if (w->testAttribute(Qt::WA_SetFont)) {
        // resolve keeps the widget's own font settings and fills only the unset ones from the
        // parent; setFont is called only when the result differs.
        f = w->font().resolve(ust);
        if (!(f == w->font())) w->setFont(f);
    } else {
        w->setFont(f);
    }
    for (QObject* o : w->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) YaziTipiniYay(c, f);
}
}  // namespace

void YaziTipleriniYay(QWidget* kok)
{
    if (!kok) return;
    for (QObject* o : kok->children())
        if (auto* c = qobject_cast<QWidget*>(o); c && !c->isWindow()) YaziTipiniYay(c, kok->font());
}

void FormuHazirla(QWidget* w, std::function<QRect()> alan)
{
    w->installEventFilter(new TEkranSuzgeci(w, std::move(alan)));
}

void BoyutDegisince(QWidget* w, std::function<void()> fn)
{
    w->installEventFilter(new TBoyutSuzgeci(w, std::move(fn)));
}

namespace {
// The line break used inside message texts.
const QString kSatir = QStringLiteral("\r\n");

QString DosyaSatiri(const QString& yol)
{
    return QStringLiteral("Dosya: ") + QDir::toNativeSeparators(QFileInfo(yol).absoluteFilePath());
}
}  // namespace

void BelgeAlinamadi(const QString& ad, std::exception_ptr hata)
{
    QString metin = ad + QStringLiteral(" alınamadı !");
    // With no exception, or one with empty text, the box shows only the first line.
    const QString neden = hata ? gui::ExceptionText(hata) : QString();
    if (!neden.isEmpty()) metin += kSatir + neden;
    MesajGoster(metin, mtError, mbOKOnly, mbOK);
}

bool BelgeKaydetVeAc(const QString& ad, const QString& yol, const QByteArray& icerik)
{
    QDir().mkpath(QFileInfo(yol).absolutePath());  // a fresh profile may have no documents folder yet
    QString neden;
    if (!rtl::SaveWhole(yol, icerik, &neden)) {
        // Not the part that reached a full disk: a document that is not whole is not opened.
        MesajGoster(ad + QStringLiteral(" kaydedilemedi !") + kSatir + DosyaSatiri(yol) + kSatir + neden, mtError, mbOKOnly,
                    mbOK);
        return false;
    }
    if (!os::ShellOpen(yol)) {
        // Written, but no program took it (none is associated with PDF files): the user can
        // still open it from where it lies.
        MesajGoster(QStringLiteral("Dosya açılamadı !") + kSatir + DosyaSatiri(yol), mtError, mbOKOnly, mbOK);
        return false;
    }
    return true;
}

}  // namespace zui
