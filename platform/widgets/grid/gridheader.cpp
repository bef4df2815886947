#include "platform/widgets/grid/gridparts.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMenu>
#include <QMimeData>
#include <QPainter>
#include <algorithm>

using gridlook::kFilterButton;
using gridlook::kPad;

namespace {
// What a header dragged to the group-by box carries: its column's index.
const QString kColumnMime = QStringLiteral("application/x-zelvo-grid-column");
}  // namespace

// =========================================================================================
// Header

TGridHeader::TGridHeader(DataGrid* g, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), G(g)
{
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

// The grid fixes its header's height, and the view takes that height whatever the hint
// says: the captions need no measuring, which took a quarter of every rebuild.
QSize TGridHeader::sizeHint() const
{
    if (minimumHeight() == maximumHeight()) return QSize(length(), minimumHeight());
    return QHeaderView::sizeHint();
}

bool TGridHeader::HasFilterButton(int logical) const
{
    return G->FOptions.FilterButtons && logical >= 0 && logical < G->ColumnCount() &&
           G->Column(logical)->Filterable() && G->Column(logical)->FieldIndex() >= 0;
}

QRect TGridHeader::FilterRect(const QRect& section) const
{
    return QRect(section.right() - kFilterButton, section.top(), kFilterButton, section.height());
}

void TGridHeader::paintSection(QPainter* p, const QRect& rect, int logical) const
{
    if (logical < 0 || logical >= G->ColumnCount()) return;
    const TGridStyles& st = G->FStyles;
    const TGridColumn* c = G->Column(logical);
    p->save();
    p->fillRect(rect, st.Header);
    p->setPen(st.Header.lighter(160));
    p->drawLine(rect.topRight(), rect.bottomRight());
    QFont f = st.HeaderFont;
    if (st.HeaderFontPixels > 0) f.setPixelSize(st.HeaderFontPixels);
    p->setFont(f);
    p->setPen(st.HeaderText);
    QRect text = rect.adjusted(kPad, 0, -kPad, 0);
    const bool filterButton = HasFilterButton(logical);
    if (filterButton) text.setRight(text.right() - kFilterButton);
    const TGridRows& rows = G->FRowModel->Rows();
    if (rows.SortColumn() == logical) {
        // A small triangle for the sort direction at the right of the caption.
        const int cx = text.right() - 5, cy = rect.center().y();
        QPolygon tri;
        if (rows.SortOrder() == Qt::AscendingOrder)
            tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
        else
            tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
        p->setBrush(st.HeaderText);
        p->drawPolygon(tri);
        text.setRight(text.right() - 12);
    }
    if (!c->HideHeaderCaption()) {
        const int align = (G->FOptions.HeaderCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
        // A caption wraps onto the lines the header row holds; one that needs more shows
        // that it is cut on its last line, rather than spilling over the row's edges. A
        // caption that fits whole only with the filter button's strip ("Kdv" in a narrow
        // column), or of which no letter fits without it, takes that strip as well: read
        // under the button's mark, it says more than "…" or nothing.
        gridlook::TCellText caption;
        caption.Text = c->Caption();
        caption.Area = text;
        caption.Flags = align | Qt::TextWordWrap;
        bool cut = false;
        const QString shown = gridlook::FittedText(caption, p->font(), &cut);
        if (cut && filterButton) {
            gridlook::TCellText wider = caption;
            wider.Area.setRight(text.right() + kFilterButton);
            bool widerCut = false;
            gridlook::FittedText(wider, p->font(), &widerCut);
            const bool noLetter = std::none_of(shown.begin(), shown.end(), [](QChar ch) { return ch.isLetterOrNumber(); });
            if (!widerCut || noLetter) caption = wider;
        }
        gridlook::DrawCellText(p, caption);
    }
    if (filterButton) {
        const QRect b = FilterRect(rect);
        const bool active = rows.HasFilter(logical);
        const int cx = b.center().x(), cy = b.center().y();
        QPolygon tri;
        tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
        p->setPen(Qt::NoPen);
        p->setBrush(active ? QColor(0x4F, 0xC3, 0xF7) : st.HeaderText.darker(130));
        p->drawPolygon(tri);
    }
    p->restore();
}

void TGridHeader::mouseMoveEvent(QMouseEvent* e)
{
    // Dragging a header down or up out of the header row offers it to the group-by box.
    if (FPressed >= 0 && (e->buttons() & Qt::LeftButton) && G->FOptions.GroupByBox &&
        std::abs(e->position().toPoint().y() - FPressPos.y()) > QApplication::startDragDistance() * 2) {
        const int column = FPressed;
        FPressed = -1;
        auto* drag = new QDrag(this);
        auto* mime = new QMimeData;
        mime->setData(kColumnMime, QByteArray::number(column));
        drag->setMimeData(mime);
        drag->exec(Qt::MoveAction);
        return;
    }
    QHeaderView::mouseMoveEvent(e);
}

void TGridHeader::mouseReleaseEvent(QMouseEvent* e)
{
    FPressed = -1;
    QHeaderView::mouseReleaseEvent(e);
}

void TGridHeader::mousePressEvent(QMouseEvent* e)
{
    const int logical = logicalIndexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton) {
        FPressed = logical;
        FPressPos = e->position().toPoint();
    }
    if (e->button() == Qt::LeftButton && HasFilterButton(logical)) {
        const QRect sec(sectionViewportPosition(logical), 0, sectionSize(logical), height());
        if (FilterRect(sec).contains(e->position().toPoint())) {
            G->ShowFilterMenu(logical, mapToGlobal(QPoint(sec.left(), sec.bottom())));
            e->accept();
            return;
        }
    }
    if (e->button() == Qt::RightButton) {
        G->ShowHeaderMenu(e->globalPosition().toPoint(), logical);
        e->accept();
        return;
    }
    QHeaderView::mousePressEvent(e);
}

// =========================================================================================
// Group-by box

TGridGroupBox::TGridGroupBox(DataGrid* g, QWidget* parent) : TLabel(parent), G(g) { setAcceptDrops(true); }

void TGridGroupBox::dragEnterEvent(QDragEnterEvent* e)
{
    if (e->mimeData()->hasFormat(kColumnMime)) e->acceptProposedAction();
}

void TGridGroupBox::dropEvent(QDropEvent* e)
{
    const int column = e->mimeData()->data(kColumnMime).toInt();
    if (column < 0 || column >= G->ColumnCount()) return;
    const TGridColumn* c = G->Column(column);
    G->SetGroupColumn(c->Name().isEmpty() ? c->FieldName() : c->Name());
    e->acceptProposedAction();
}

void TGridGroupBox::contextMenuEvent(QContextMenuEvent* e)
{
    if (G->GroupColumn().isEmpty()) return;
    QMenu menu(this);
    QObject::connect(menu.addAction(QStringLiteral("Gruplamayı Kaldır")), &QAction::triggered, G,
                     [this] { G->SetGroupColumn(QString()); });
    menu.exec(e->globalPos());
}

// =========================================================================================
// Row indicator

void TGridIndicator::paintSection(QPainter* p, const QRect& rect, int logical) const
{
    p->fillRect(rect, G->FStyles.Indicator);
    if (logical == G->FocusedRowIndex() && rect.width() >= 8) {
        const int cx = rect.center().x(), cy = rect.center().y();
        QPolygon tri;
        tri << QPoint(cx - 2, cy - 4) << QPoint(cx + 2, cy) << QPoint(cx - 2, cy + 4);
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawPolygon(tri);
    }
}

QSize TGridIndicator::sizeHint() const { return QSize(G->FOptions.IndicatorWidth, 0); }
