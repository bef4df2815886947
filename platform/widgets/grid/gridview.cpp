#include "platform/widgets/grid/gridparts.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QPaintEvent>
#include <QPainter>

void TGridTableView::keyPressEvent(QKeyEvent* e)
{
    if (G->FOptions.IncSearch && !(e->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
        const QString t = e->text();
        if (e->key() == Qt::Key_Backspace && !G->FSearchText.isEmpty()) {
            const QString shorter = G->FSearchText.left(G->FSearchText.size() - 1);
            G->FSearchText.clear();
            if (!shorter.isEmpty()) G->IncSearch(shorter);
            e->accept();
            return;
        }
        if (e->key() == Qt::Key_Escape && !G->FSearchText.isEmpty()) {
            G->FSearchText.clear();
            e->accept();
            return;
        }
        if (!t.isEmpty() && t[0].isPrint() && !(t == QLatin1String(" ") && G->FSearchText.isEmpty())) {
            G->IncSearch(G->FSearchText + t);
            e->accept();
            return;
        }
    }
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        QTableView::keyPressEvent(e);
        return;
    }
    G->FSearchText.clear();
    QTableView::keyPressEvent(e);
}

void TGridTableView::mousePressEvent(QMouseEvent* e)
{
    G->FSearchText.clear();
    const QModelIndex idx = indexAt(e->position().toPoint());
    if (idx.isValid() && G->IsGroupRow(idx.row()) && e->button() == Qt::LeftButton) {
        const int g = G->FRowModel->Rows().At(idx.row()).Ref;
        G->SetGroupExpanded(g, !G->GroupExpanded(g));
        e->accept();
        return;
    }
    QTableView::mousePressEvent(e);
}

void TGridTableView::contextMenuEvent(QContextMenuEvent* e)
{
    const QModelIndex idx = indexAt(e->pos());
    if (idx.isValid()) setCurrentIndex(idx);
    if (G->FPopup) G->FPopup->popup(e->globalPos());
    e->accept();
}

TGridTableView::TGridTableView(DataGrid* g, QWidget* parent) : QTableView(parent), G(g)
{
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    // Tab and Shift+Tab move on to the form's next control, as in the grids the forms were
    // made for; the arrows move between cells. Qt's table walked the cells and wrapped
    // round, so a keyboard user never got out of a grid.
    setTabKeyNavigation(false);
}

// Qt filled all of the viewport before every paint, and the cells then filled it again:
// the viewport is opaque to Qt, and only what lies beyond the last column and below the
// last row is filled here, as Qt would have. A form may have set a display format since
// the last paint (no view hears of it): the widths follow the values as they now show
// before they are painted.
void TGridTableView::paintEvent(QPaintEvent* e)
{
    G->FollowDisplayFormats();
    QRegion rest = e->region();
    if (!isRightToLeft()) {
        const int right = horizontalHeader()->length() - horizontalOffset();
        const int bottom = verticalHeader()->length() - verticalOffset();
        if (right > 0 && bottom > 0) rest -= QRect(0, 0, right, bottom);
    }
    if (!rest.isEmpty()) {
        QPainter p(viewport());
        const QBrush brush = viewport()->palette().brush(viewport()->backgroundRole());
        for (const QRect& r : rest) p.fillRect(r, brush);
    }
    QTableView::paintEvent(e);
    static_cast<const TGridDelegate*>(itemDelegate())->PaintGroupRows(*this);
}

// Qt moves the viewport's and the headers' pixels by a scroll and paints only the strip it
// exposes. But the cells, the hooks' cells, the state pictures and the group rows are drawn
// for where the viewport's left and right edges cut them (SeenPart), and the footer's sums
// for where the viewport begins: after a sideways scroll the moved pixels were drawn for
// other edges (an amount's digits beside "###", two dots in one cell). And a shape that an
// edge cuts (a header's filter mark, a group row's box) does not always come out in the
// pixels of the same shape whole, so moved pixels differ from a fresh paint after a scroll
// down as well. After any scroll the viewport, the headers and the footer are painted whole:
// the screen shows what a fresh paint of the grid where it now stands shows.
void TGridTableView::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    viewport()->update();
    if (dx) {
        horizontalHeader()->viewport()->update();
        G->FooterWidget()->update();
    }
    if (dy) verticalHeader()->viewport()->update();
}
