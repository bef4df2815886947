/*
 * Draws the grid's footer row and answers its tool tips: a bordered summary cell sits under each
 * visible column that has a footer summary, lined up with the header's sections and following the
 * view's horizontal scroll. Cell works out a summary's text and area over the records the row
 * model currently shows. SeenCell clips that area to the viewport's width. Both paintEvent and the
 * tool-tip handler go through SeenCell, so what is drawn and what is hinted always cover the same
 * area.
 */
#include "platform/widgets/grid/gridparts.h"

#include <QHelpEvent>
#include <QPainter>

using gridlook::kPad;
using gridlook::TCellText;

TCellText TGridFooter::Cell(int column, const std::vector<int>& records) const
{
    auto* header = G->View()->horizontalHeader();
    // A column index past either the grid's columns or the header's sections gets an empty cell,
    // with no text and no area.
    if (column < 0 || column >= std::min(G->ColumnCount(), header->count())) return {};
    const int offset = ViewportLeft();
    TCellText cell;
    // sectionViewportPosition already includes the horizontal scroll; shifting it by ViewportLeft
    // puts it in footer coordinates. The 2 and 4 keep two pixels free at top and bottom, so the
    // fixed height of 26 leaves a 22-pixel area.
    cell.Area = QRect(offset + header->sectionViewportPosition(column), 2, header->sectionSize(column), height() - 4)
                    .adjusted(kPad, 0, -kPad, 0);
    cell.Flags = Qt::AlignRight | Qt::AlignVCenter;
    cell.Number = true;  // counts and sums
    // A column without a footer summary still gets an Area but keeps an empty Text.
    if (const TGridSummary* s = G->FindSummary(G->FFooterSummaries, G->Column(column))) {
        const DataGrid::TSummaryOf sum = G->Summarize(*s, records);
        cell.Text = G->SummaryText(*s, sum);
        cell.Fault = sum.Fault;
    }
    return cell;
}

gridlook::TCellText TGridFooter::SeenCell(int column, const std::vector<int>& records) const
{
    // Only the part under the viewport: a sum partly scrolled out of sight is written in
    // what shows, where it would otherwise read as another sum.
    TCellText cell = Cell(column, records);
    const int left = ViewportLeft();
    cell.Area = gridlook::Between(cell.Area, left + kPad, left + G->View()->viewport()->width() - 1 - kPad);
    return cell;
}

int TGridFooter::ViewportLeft() const
{
    const QTableView* view = G->View();
    // The viewport starts after the frame and, when it is shown, the row indicator. With a frame
    // of 1 and an indicator 12 wide, it starts at 13.
    return view->frameWidth() + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
}

// One summary cell under each column that has one, right-aligned, following the columns'
// widths and the horizontal scroll of the view.
void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), G->FStyles.Footer);
    QTableView* view = G->View();
    auto* header = view->horizontalHeader();
    // The records are fetched once per paint and shared by every column's summary.
    const std::vector<int> records = G->FRowModel->Rows().Records();
    p.setFont(view->font());
    p.setPen(G->FStyles.Text);
    for (int i = 0; i < std::min(G->ColumnCount(), header->count()); ++i) {
        if (header->isSectionHidden(i)) continue;
        if (!G->FindSummary(G->FFooterSummaries, G->Column(i))) continue;
        const TCellText cell = SeenCell(i, records);
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.setBrush(Qt::NoBrush);
        // The border is drawn around the whole section: the area is widened back by kPad, then
        // inset by 1 on the left, 2 on the right and 1 at the bottom.
        p.drawRect(cell.Area.adjusted(-kPad, 0, kPad, 0).adjusted(1, 0, -2, -1));
        p.setPen(G->FStyles.Text);
        gridlook::DrawCellText(&p, cell);
    }
}

bool TGridFooter::event(QEvent* e)
{
    if (e->type() != QEvent::ToolTip) return QWidget::event(e);
    auto* he = static_cast<QHelpEvent*>(e);
    auto* header = G->View()->horizontalHeader();
    const std::vector<int> records = G->FRowModel->Rows().Records();
    for (int i = 0; i < std::min(G->ColumnCount(), header->count()); ++i) {
        if (header->isSectionHidden(i)) continue;
        const TCellText cell = SeenCell(i, records);
        const QRect whole = cell.Area.adjusted(-kPad, 0, kPad, 0);
        // The hit test uses the cell with its padding, so the margin around a value also shows its
        // hint.
        if (!whole.contains(he->pos())) continue;
        bool cut = false;
        gridlook::FittedText(cell, G->View()->font(), &cut);
        gridlook::ShowCellHint(gridlook::CellHint(cell, cut), he->globalPos(), this, whole);
        return true;
    }
    // Outside every cell the hint is cleared, and the event still counts as handled.
    gridlook::ShowCellHint(QString(), he->globalPos(), this, QRect());
    return true;
}
