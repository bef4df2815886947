#include "platform/widgets/grid/gridparts.h"

#include <QPainter>

using gridlook::kPad;

// One summary cell under each column that has one, right-aligned, following the columns'
// widths and the horizontal scroll of the view.
void TGridFooter::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), G->FStyles.Footer);
    QTableView* view = G->View();
    auto* header = view->horizontalHeader();
    const int offset = view->frameWidth() + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
    const std::vector<int> records = G->FRowModel->Rows().Records();
    p.setFont(view->font());
    p.setPen(G->FStyles.Text);
    for (int i = 0; i < std::min(G->ColumnCount(), header->count()); ++i) {
        if (header->isSectionHidden(i)) continue;
        const TGridColumn* c = G->Column(i);
        const TGridSummary* s = G->FindSummary(G->FFooterSummaries, c);
        if (!s) continue;
        const QRect cell(offset + header->sectionViewportPosition(i), 2, header->sectionSize(i), height() - 4);
        p.setPen(QColor(0xB0, 0xB0, 0xB0));
        p.setBrush(Qt::NoBrush);
        p.drawRect(cell.adjusted(1, 0, -2, -1));
        p.setPen(G->FStyles.Text);
        p.drawText(cell.adjusted(kPad, 0, -kPad, 0), Qt::AlignRight | Qt::AlignVCenter, G->SummaryText(*s, records));
    }
}
