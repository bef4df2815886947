#include "ui/diyalogyardimci.h"

#include "platform/gui/guard.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridexport.h"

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
        if (e->type() == QEvent::Resize) gui::Guard(FFn);
        return false;
    }

private:
    std::function<void()> FFn;
};
}  // namespace

QString ExcelDosyaAdiSor(QWidget* parent)
{
    return QFileDialog::getSaveFileName(parent, QString(), QString(), QStringLiteral("Excel (*.xls*)"));
}

void ExcelKaydet(const DataGrid& grid, const QString& ad)
{
    if (ad.isEmpty()) return;
    const QFileInfo fi(ad);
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
    const int ust = alan.isValid() ? alan.center().y() - dialog->height() / 2 : dialog->y();
    dialog->move(sol, std::max(0, ust));
}

void BoyutDegisince(QWidget* w, std::function<void()> fn)
{
    w->installEventFilter(new TBoyutSuzgeci(w, std::move(fn)));
}

}  // namespace zui
