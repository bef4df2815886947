#include "platform/widgets/grid/datagrid.h"

#include "platform/data/datasetmodel.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/imagelist.h"

#include <QAbstractTableModel>
#include <QApplication>
#include <QCache>
#include <QHash>
#include <QContextMenuEvent>
#include <QDrag>
#include <QMimeData>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyleOptionButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kFilterButton = 16;  // width of a header filter button
constexpr int kPad = 4;

bool IsNumberType(dbx::TFieldType t)
{
    using dbx::TFieldType;
    return t == TFieldType::Integer || t == TFieldType::LargeInt || t == TFieldType::Float ||
           t == TFieldType::Currency || t == TFieldType::DateTime || t == TFieldType::Boolean;
}

// Ordering of two raw values for sorting and for the order of groups: nulls first,
// numbers by value, texts by the locale's collation.
int CompareValues(const QVariant& a, const QVariant& b)
{
    const bool an = !a.isValid(), bn = !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Bool;
    };
    if (numeric(ta) && numeric(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        // NaN compares with nothing: it goes with the nulls so that the order stays an order.
        const bool xn = std::isnan(x), yn = std::isnan(y);
        if (xn || yn) return xn == yn ? 0 : (xn ? -1 : 1);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (ta == QMetaType::QDateTime && tb == QMetaType::QDateTime) {
        const auto x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    return QString::localeAwareCompare(a.toString(), b.toString());
}

QString UpperTr(const QString& s) { return QLocale().toUpper(s); }
}  // namespace

// =========================================================================================
// Rows of the view: the records that pass the filter, in sort order, with group rows.

class TGridRowModel : public QAbstractTableModel {
public:
    enum Kind { DataRow, GroupRow, GroupFooterRow };
    struct Entry {
        Kind kind;
        int ref;  // record for data rows, group index otherwise
    };
    struct Group {
        QString text;
        QVariant key;
        std::vector<int> records;
        bool expanded = true;
    };

    explicit TGridRowModel(DataGrid* g) : QAbstractTableModel(g), G(g) {}

    DataGrid* G;
    bool identity = true;
    int identityRows = 0;
    std::vector<Entry> entries;
    std::vector<Group> groups;
    std::vector<int> filtered;        // records passing the filter, in sort order
    std::vector<int> recordToView;    // -1 when not shown
    int groupCol = -1;
    std::map<int, QSet<QString>> filters;
    int sortCol = -1;
    Qt::SortOrder sortOrder = Qt::AscendingOrder;

    int SourceRows() const { return G->FSourceModel->rowCount(); }

    int rowCount(const QModelIndex& p = QModelIndex()) const override
    {
        if (p.isValid()) return 0;
        return identity ? identityRows : int(entries.size());
    }
    // The columns as of the last rebuild: the view learns of added columns with a reset.
    int cols = 0;
    int columnCount(const QModelIndex& p = QModelIndex()) const override { return p.isValid() ? 0 : cols; }

    Entry At(int viewRow) const
    {
        if (viewRow < 0 || viewRow >= rowCount()) return {DataRow, -1};
        if (identity) return {DataRow, viewRow < SourceRows() ? viewRow : -1};
        return entries[size_t(viewRow)];
    }

    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || role != Qt::DisplayRole || index.column() >= G->ColumnCount()) return QVariant();
        const Entry e = At(index.row());
        const TGridColumn* c = G->Column(index.column());
        if (e.kind == DataRow) return e.ref < 0 ? QVariant() : QVariant(G->RecordText(e.ref, c));
        if (e.kind == GroupRow) return index.column() == 0 ? QVariant(GroupCaption(e.ref)) : QVariant();
        if (const TGridSummary* s = G->FindSummary(G->FGroupSummaries, c))
            return G->SummaryText(*s, groups[size_t(e.ref)].records);
        return QVariant();
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (role != Qt::DisplayRole) return QVariant();
        if (o == Qt::Horizontal) return section < G->ColumnCount() ? G->Column(section)->Caption() : QVariant();
        return QVariant();
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override
    {
        if (!index.isValid() || index.column() >= G->ColumnCount()) return Qt::NoItemFlags;
        if (!G->Column(index.column())->Focusable()) return Qt::ItemIsEnabled;
        return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    }

    QString GroupCaption(int g) const
    {
        if (g < 0 || g >= int(groups.size()) || groupCol < 0) return QString();
        return G->Column(groupCol)->Caption() + QStringLiteral(" : ") + groups[size_t(g)].text;
    }

    bool PassesFilter(int record) const
    {
        for (const auto& [col, values] : filters)
            if (col < G->ColumnCount() && !values.contains(G->RecordText(record, G->Column(col)))) return false;
        return true;
    }

    void Compute()
    {
        cols = G->ColumnCount();
        const int n = SourceRows();
        entries.clear();
        groups.clear();
        filtered.clear();
        recordToView.clear();
        identity = filters.empty() && sortCol < 0 && groupCol < 0;
        identityRows = n;
        if (identity) return;
        filtered.reserve(size_t(n));
        for (int r = 0; r < n; ++r)
            if (PassesFilter(r)) filtered.push_back(r);
        if (sortCol >= 0 && sortCol < G->ColumnCount()) {
            const TGridColumn* c = G->Column(sortCol);
            std::vector<QVariant> keys(static_cast<size_t>(n));
            for (int r : filtered) keys[size_t(r)] = G->RecordValue(r, c);
            const bool desc = sortOrder == Qt::DescendingOrder;
            std::stable_sort(filtered.begin(), filtered.end(), [&](int a, int b) {
                const int cmp = CompareValues(keys[size_t(a)], keys[size_t(b)]);
                return desc ? cmp > 0 : cmp < 0;
            });
        }
        recordToView.assign(size_t(n), -1);
        if (groupCol >= 0 && groupCol < G->ColumnCount()) {
            const TGridColumn* c = G->Column(groupCol);
            std::map<QString, int> byText;
            for (int r : filtered) {
                const QString t = G->RecordText(r, c);
                auto it = byText.find(t);
                if (it == byText.end()) {
                    it = byText.emplace(t, int(groups.size())).first;
                    groups.push_back(Group{t, G->RecordValue(r, c), {}, true});
                }
                groups[size_t(it->second)].records.push_back(r);
            }
            std::stable_sort(groups.begin(), groups.end(),
                             [](const Group& a, const Group& b) { return CompareValues(a.key, b.key) < 0; });
            Flatten();
            return;
        }
        entries.reserve(filtered.size());
        for (int r : filtered) {
            recordToView[size_t(r)] = int(entries.size());
            entries.push_back({DataRow, r});
        }
    }

    void Flatten()
    {
        entries.clear();
        std::fill(recordToView.begin(), recordToView.end(), -1);
        for (size_t g = 0; g < groups.size(); ++g) {
            entries.push_back({GroupRow, int(g)});
            if (groups[g].expanded)
                for (int r : groups[g].records) {
                    recordToView[size_t(r)] = int(entries.size());
                    entries.push_back({DataRow, r});
                }
            if (G->FOptions.GroupFooters) entries.push_back({GroupFooterRow, int(g)});
        }
    }

    void Rebuild()
    {
        beginResetModel();
        Compute();
        endResetModel();
    }

    void Reflatten()
    {
        if (identity || groupCol < 0) return;  // no groups: nothing to fold
        beginResetModel();
        Flatten();
        endResetModel();
    }

    int ViewOfRecord(int record) const
    {
        if (record < 0) return -1;
        if (identity) return record < identityRows ? record : -1;
        return record < int(recordToView.size()) ? recordToView[size_t(record)] : -1;
    }

    std::vector<int> Records() const
    {
        if (identity) {
            std::vector<int> all(static_cast<size_t>(identityRows));
            for (int i = 0; i < identityRows; ++i) all[size_t(i)] = i;
            return all;
        }
        if (!groups.empty() || groupCol >= 0) {
            std::vector<int> out;
            for (const auto& g : groups) out.insert(out.end(), g.records.begin(), g.records.end());
            return out;
        }
        return filtered;
    }
};

// =========================================================================================
// Header, indicator, footer, cells

class TGridHeader : public QHeaderView {
public:
    TGridHeader(DataGrid* g, QWidget* parent) : QHeaderView(Qt::Horizontal, parent), G(g)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    DataGrid* G;

    bool HasFilterButton(int logical) const
    {
        return G->FOptions.FilterButtons && logical >= 0 && logical < G->ColumnCount() &&
               G->Column(logical)->Filterable() && G->Column(logical)->FieldIndex() >= 0;
    }
    QRect FilterRect(const QRect& section) const
    {
        return QRect(section.right() - kFilterButton, section.top(), kFilterButton, section.height());
    }

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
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
        const auto* rows = G->FRowModel;
        if (rows->sortCol == logical) {
            // A small triangle for the sort direction at the right of the caption.
            const int cx = text.right() - 5, cy = rect.center().y();
            QPolygon tri;
            if (rows->sortOrder == Qt::AscendingOrder)
                tri << QPoint(cx - 4, cy + 2) << QPoint(cx + 4, cy + 2) << QPoint(cx, cy - 3);
            else
                tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
            p->setBrush(st.HeaderText);
            p->drawPolygon(tri);
            text.setRight(text.right() - 12);
        }
        if (!c->HideHeaderCaption()) {
            const int align = (G->FOptions.HeaderCentred ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignVCenter;
            p->drawText(text, align | Qt::TextWordWrap, c->Caption());
        }
        if (filterButton) {
            const QRect b = FilterRect(rect);
            const bool active = rows->filters.count(logical) > 0;
            const int cx = b.center().x(), cy = b.center().y();
            QPolygon tri;
            tri << QPoint(cx - 4, cy - 2) << QPoint(cx + 4, cy - 2) << QPoint(cx, cy + 3);
            p->setPen(Qt::NoPen);
            p->setBrush(active ? QColor(0x4F, 0xC3, 0xF7) : st.HeaderText.darker(130));
            p->drawPolygon(tri);
        }
        p->restore();
    }

    int FPressed = -1;
    QPoint FPressPos;

    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Dragging a header down or up out of the header row offers it to the group-by box.
        if (FPressed >= 0 && (e->buttons() & Qt::LeftButton) && G->FOptions.GroupByBox &&
            std::abs(e->position().toPoint().y() - FPressPos.y()) > QApplication::startDragDistance() * 2) {
            const int column = FPressed;
            FPressed = -1;
            auto* drag = new QDrag(this);
            auto* mime = new QMimeData;
            mime->setData(QStringLiteral("application/x-zelvo-grid-column"), QByteArray::number(column));
            drag->setMimeData(mime);
            drag->exec(Qt::MoveAction);
            return;
        }
        QHeaderView::mouseMoveEvent(e);
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        FPressed = -1;
        QHeaderView::mouseReleaseEvent(e);
    }

    void mousePressEvent(QMouseEvent* e) override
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
};

// The group-by box: takes a header dropped on it; its menu removes the grouping.
class TGridGroupBox : public QLabel {
public:
    TGridGroupBox(DataGrid* g, QWidget* parent) : QLabel(parent), G(g) { setAcceptDrops(true); }
    DataGrid* G;

protected:
    void dragEnterEvent(QDragEnterEvent* e) override
    {
        if (e->mimeData()->hasFormat(QStringLiteral("application/x-zelvo-grid-column"))) e->acceptProposedAction();
    }
    void dropEvent(QDropEvent* e) override
    {
        const int column = e->mimeData()->data(QStringLiteral("application/x-zelvo-grid-column")).toInt();
        if (column < 0 || column >= G->ColumnCount()) return;
        const TGridColumn* c = G->Column(column);
        G->SetGroupColumn(c->Name().isEmpty() ? c->FieldName() : c->Name());
        e->acceptProposedAction();
    }
    void contextMenuEvent(QContextMenuEvent* e) override
    {
        if (G->GroupColumn().isEmpty()) return;
        QMenu menu(this);
        QObject::connect(menu.addAction(QStringLiteral("Gruplamayı Kaldır")), &QAction::triggered, G,
                         [this] { G->SetGroupColumn(QString()); });
        menu.exec(e->globalPos());
    }
};

class TGridIndicator : public QHeaderView {
public:
    TGridIndicator(DataGrid* g, QWidget* parent) : QHeaderView(Qt::Vertical, parent), G(g) {}
    DataGrid* G;

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override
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
    QSize sizeHint() const override { return QSize(G->FOptions.IndicatorWidth, 0); }
};

class TGridTableView : public QTableView {
public:
    TGridTableView(DataGrid* g, QWidget* parent) : QTableView(parent), G(g) {}
    DataGrid* G;

protected:
    void keyPressEvent(QKeyEvent* e) override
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

    void mousePressEvent(QMouseEvent* e) override
    {
        G->FSearchText.clear();
        const QModelIndex idx = indexAt(e->position().toPoint());
        if (idx.isValid() && G->IsGroupRow(idx.row()) && e->button() == Qt::LeftButton) {
            const int g = G->FRowModel->At(idx.row()).ref;
            G->SetGroupExpanded(g, !G->GroupExpanded(g));
            e->accept();
            return;
        }
        QTableView::mousePressEvent(e);
    }

    void contextMenuEvent(QContextMenuEvent* e) override
    {
        const QModelIndex idx = indexAt(e->pos());
        if (idx.isValid()) setCurrentIndex(idx);
        if (G->FPopup) G->FPopup->popup(e->globalPos());
        e->accept();
    }

    void paintEvent(QPaintEvent* e) override
    {
        QTableView::paintEvent(e);
        // Group rows span the whole width: drawn over the cells.
        const auto* rows = G->FRowModel;
        if (rows->identity || rows->groups.empty()) return;
        QPainter p(viewport());
        const int first = rowAt(0), last = rowAt(viewport()->height() - 1);
        const int end = last < 0 ? model()->rowCount() - 1 : last;
        for (int r = std::max(first, 0); r <= end; ++r) {
            const auto en = rows->At(r);
            if (en.kind != TGridRowModel::GroupRow) continue;
            const QRect rr(0, rowViewportPosition(r), viewport()->width(), rowHeight(r));
            const bool focused = currentIndex().row() == r;
            p.fillRect(rr, focused ? G->FStyles.Selection : G->FStyles.GroupRow);
            p.setPen(G->FStyles.GridLine);
            p.drawLine(rr.bottomLeft(), rr.bottomRight());
            const QRect box(rr.left() + 6, rr.center().y() - 5, 10, 10);
            p.setPen(G->FStyles.Text);
            p.setBrush(Qt::white);
            p.drawRect(box);
            p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
            if (!rows->groups[size_t(en.ref)].expanded)
                p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
            p.setFont(font());
            p.drawText(rr.adjusted(22, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, rows->GroupCaption(en.ref));
        }
    }

    void scrollContentsBy(int dx, int dy) override
    {
        QTableView::scrollContentsBy(dx, dy);
        if (dx) G->FooterWidget()->update();
    }
};

class TGridFooter : public QWidget {
public:
    TGridFooter(DataGrid* g, QWidget* parent) : QWidget(parent), G(g) { setFixedHeight(26); }
    DataGrid* G;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.fillRect(rect(), G->FStyles.Footer);
        auto* view = G->FView;
        auto* header = view->horizontalHeader();
        const int offset = view->frameWidth() + (view->verticalHeader()->isVisible() ? view->verticalHeader()->width() : 0);
        const std::vector<int> records = G->FRowModel->Records();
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
            p.drawText(cell.adjusted(kPad, 0, -kPad, 0), Qt::AlignRight | Qt::AlignVCenter,
                       G->SummaryText(*s, records));
        }
    }
};

class TGridDelegate : public QStyledItemDelegate {
public:
    TGridDelegate(DataGrid* g) : QStyledItemDelegate(g), G(g) { FPictures.setMaxCost(64 * 1024 * 1024); }
    DataGrid* G;
    mutable QCache<quint64, QPixmap> FPictures;  // decoded pictures by (record, column)

    void ClearCache() { FPictures.clear(); }

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override
    {
        const TGridStyles& st = G->FStyles;
        if (index.column() >= G->ColumnCount()) return;
        const auto en = G->FRowModel->At(index.row());
        const TGridColumn* c = G->Column(index.column());
        const QRect r = opt.rect;
        p->save();
        if (en.kind == TGridRowModel::GroupRow) {
            p->restore();
            return;  // painted by the view over the whole row
        }
        if (en.kind == TGridRowModel::GroupFooterRow) {
            p->fillRect(r, st.Footer);
            p->setPen(st.Text);
            p->drawText(r.adjusted(kPad, 0, -kPad, 0), Qt::AlignRight | Qt::AlignVCenter,
                        index.data(Qt::DisplayRole).toString());
            DrawGridLines(p, r);
            p->restore();
            return;
        }
        const bool selected = opt.state & QStyle::State_Selected;
        const QColor bg = selected ? st.Selection : ((index.row() % 2 == 0) ? st.EvenRow : st.OddRow);
        p->fillRect(r, bg);
        p->setPen(selected ? st.SelectionText : st.Text);
        p->setFont(opt.font);
        const int record = en.ref;
        bool done = false;
        if (c->CustomDraw() && record >= 0) {
            TGridCellInfo info;
            info.Grid = G;
            info.ViewRow = index.row();
            info.RecordRow = record;
            info.Rect = r;
            info.Selected = selected;
            info.Background = bg;
            p->save();
            try {
                done = c->CustomDraw()(*p, info);
            } catch (...) {
                done = false;  // a failing hook must not break painting
            }
            p->restore();
        }
        if (!done && record >= 0) PaintValue(p, r, c, record);
        DrawGridLines(p, r);
        if (G->FOptions.FocusRect && (opt.state & QStyle::State_HasFocus)) {
            p->setPen(QPen(st.Text, 1, Qt::DotLine));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->restore();
    }

    void DrawGridLines(QPainter* p, const QRect& r) const
    {
        if (!G->FOptions.GridLines) return;
        p->setPen(G->FStyles.GridLine);
        p->drawLine(r.topRight(), r.bottomRight());
        p->drawLine(r.bottomLeft(), r.bottomRight());
    }

    void PaintValue(QPainter* p, const QRect& r, const TGridColumn* c, int record) const
    {
        const QRect tr = r.adjusted(kPad, 1, -kPad, -1);
        const Qt::Alignment own = c->Def().Alignment & Qt::AlignHorizontal_Mask;
        auto horizontal = [own](Qt::Alignment byKind) { return int(own ? own : byKind); };
        switch (c->Kind()) {
        case TColumnKind::Text: {
            int flags = horizontal(Qt::AlignLeft) | Qt::AlignVCenter;
            if (c->Def().WordWrap) flags |= Qt::TextWordWrap;
            p->drawText(tr, flags, G->RecordText(record, c));
            break;
        }
        case TColumnKind::Number: {
            p->drawText(tr, horizontal(Qt::AlignRight) | Qt::AlignVCenter, G->RecordText(record, c));
            break;
        }
        case TColumnKind::Label:
            p->drawText(tr, horizontal(Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextWordWrap, G->RecordText(record, c));
            break;
        case TColumnKind::Memo:
            p->drawText(tr, horizontal(Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap, G->RecordText(record, c));
            break;
        case TColumnKind::CheckBox: {
            const QVariant v = G->RecordValue(record, c);
            const bool checked = v.isValid() && v.toString().trimmed() == QLatin1String("1");
            QStyleOptionButton b;
            const int s = 16;
            b.rect = QRect(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
            b.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
            QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, G->FView);
            break;
        }
        case TColumnKind::PictureByValue: {
            const TGridColumnDef& d = c->Def();
            if (!d.Images) break;
            const QVariant v = G->RecordValue(record, c);
            int image = d.DefaultImage;
            if (v.isValid()) {
                QString key = v.toString().trimmed();
                if (v.typeId() == QMetaType::Double) key = QString::number(v.toDouble(), 'g', 15);
                auto it = d.ImageMap.find(key);
                if (it != d.ImageMap.end()) image = it->second;
            } else {
                image = -1;
            }
            if (image < 0 || image >= d.Images->Count()) break;
            const int w = d.Images->Width(), h = d.Images->Height();
            p->setClipRect(r);
            d.Images->Draw(*p, r.center().x() - w / 2 + 1, r.center().y() - h / 2 + 1, image);
            break;
        }
        case TColumnKind::PictureBytes: {
            const quint64 key = (quint64(quint32(record)) << 16) | quint64(c->Index() & 0xFFFF);
            QPixmap* pm = FPictures.object(key);
            if (!pm) {
                const QVariant v = G->RecordValue(record, c);
                QImage img;
                if (v.isValid()) img.loadFromData(v.toByteArray());  // format by content
                auto* made = new QPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
                const int cost = std::max(1, int(qint64(made->width()) * made->height() * 4 / 1024));
                FPictures.insert(key, made, cost);
                pm = FPictures.object(key);
            }
            if (!pm || pm->isNull()) break;
            const QRect area = r.adjusted(1, 1, -1, -1);
            QSize s = pm->size();
            if (s.width() > area.width() || s.height() > area.height()) s.scale(area.size(), Qt::KeepAspectRatio);
            const QRect target(area.center().x() - s.width() / 2 + 1, area.center().y() - s.height() / 2 + 1, s.width(),
                               s.height());
            p->setRenderHint(QPainter::SmoothPixmapTransform);
            p->drawPixmap(target, *pm);
            break;
        }
        }
    }
};

// =========================================================================================
// Cell info and columns

QVariant TGridCellInfo::Value(const QString& fieldName) const
{
    return Grid ? Grid->RecordValue(RecordRow, fieldName) : QVariant();
}

QString TGridCellInfo::DisplayText(const QString& fieldName) const
{
    return Grid ? Grid->RecordText(RecordRow, fieldName) : QString();
}

QString TGridColumn::Caption() const { return FDef.Caption.isEmpty() ? FDef.Field : FDef.Caption; }

void TGridColumn::SetCaption(const QString& c)
{
    FDef.Caption = c;
    FGrid->ColumnChanged(this);
}

void TGridColumn::SetVisible(bool v)
{
    FDef.Visible = v;
    FGrid->ColumnChanged(this);
}

int TGridColumn::Width() const
{
    auto* h = FGrid->FView->horizontalHeader();
    if (FIndex < h->count() && !h->isSectionHidden(FIndex)) return h->sectionSize(FIndex);
    return FWidth < 0 ? h->defaultSectionSize() : FWidth;
}

void TGridColumn::SetWidth(int w)
{
    FWidth = std::max(w, FDef.MinWidth);
    FDef.Width = FWidth;
    FGrid->ColumnChanged(this);
}

void TGridColumn::SetImages(TImageList* images, std::map<QString, int> map, int defaultImage)
{
    FDef.Images = images;
    FDef.ImageMap = std::move(map);
    FDef.DefaultImage = defaultImage;
    FGrid->ColumnChanged(this);
}

// =========================================================================================
// DataGrid

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    FSourceModel = new TDataSetModel(this);
    FRowModel = new TGridRowModel(this);
    FView = new TGridTableView(this, this);
    FView->setObjectName(QStringLiteral("view"));
    FView->setHorizontalHeader(new TGridHeader(this, FView));
    FView->setVerticalHeader(new TGridIndicator(this, FView));
    FView->setItemDelegate(new TGridDelegate(this));
    FView->setModel(FRowModel);
    FView->setShowGrid(false);
    FView->setWordWrap(true);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setContextMenuPolicy(Qt::DefaultContextMenu);
    FView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FView->horizontalHeader()->setDefaultSectionSize(100);
    FView->horizontalHeader()->setMinimumSectionSize(0);
    FView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    FView->verticalHeader()->setMinimumSectionSize(1);

    FGroupBox = new TGridGroupBox(this, this);
    FGroupBox->setObjectName(QStringLiteral("groupByBox"));
    FGroupBox->setMinimumHeight(30);
    FGroupBox->setContentsMargins(8, 4, 8, 4);
    FGroupBox->setAutoFillBackground(true);
    FFooter = new TGridFooter(this, this);
    FFooter->setObjectName(QStringLiteral("footer"));

    FView->viewport()->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(FGroupBox);
    lay->addWidget(FView, 1);
    lay->addWidget(FFooter);

    connect(FSourceModel, &QAbstractItemModel::modelReset, this, [this] {
        if (Updating()) {
            FDirty = true;
            return;
        }
        Rebuild();
    });
    connect(FSourceModel, &QAbstractItemModel::rowsInserted, this, [this] {
        if (Updating()) {
            FDirty = true;
            return;
        }
        Rebuild();
    });
    connect(FSourceModel, &QAbstractItemModel::rowsRemoved, this, [this] {
        if (Updating()) {
            FDirty = true;
            return;
        }
        Rebuild();
    });
    connect(FSourceModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) {
                static_cast<TGridDelegate*>(FView->itemDelegate())->ClearCache();
                if (Updating()) return;
                for (int r = tl.row(); r <= br.row(); ++r) {
                    const int v = FRowModel->ViewOfRecord(r);
                    if (v >= 0) emit FRowModel->dataChanged(FRowModel->index(v, 0), FRowModel->index(v, ColumnCount() - 1));
                }
                FFooter->update();
            });
    connect(FSourceModel, &TDataSetModel::CurrentRecordChanged, this, &DataGrid::OnRecordCursorMoved);
    connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::OnCurrentChanged);
    connect(FView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& idx) {
        if (idx.isValid() && IsDataRow(idx.row())) emit DoubleClicked();
    });
    connect(FView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (!FOptions.Sorting || logical < 0 || logical >= ColumnCount()) return;
        const TGridColumn* c = Column(logical);
        const Qt::SortOrder order = (FRowModel->sortCol == logical && FRowModel->sortOrder == Qt::AscendingOrder)
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        SortBy(c->Name().isEmpty() ? c->FieldName() : c->Name(), order);
    });
    connect(FView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (FApplyingLayout) return;
        if (logical >= 0 && logical < ColumnCount() && !FView->horizontalHeader()->isSectionHidden(logical)) {
            TGridColumn* c = Column(logical);
            if (size < c->MinWidth() && !FView->horizontalHeader()->isSectionHidden(logical)) {
                FView->horizontalHeader()->resizeSection(logical, c->MinWidth());
                return;
            }
            c->FWidth = size;
        }
        FFooter->update();
    });

    SetOptions(FOptions);
    SetStyles(FStyles);
}

DataGrid::~DataGrid()
{
    FView->viewport()->removeEventFilter(this);
    FSourceModel->SetDataSet(nullptr);
    // The view, its headers and the footer read the columns while they go: they go first.
    delete FView;
    delete FFooter;
    delete FGroupBox;
    delete FRowModel;
    delete FSourceModel;
}

QTableView* DataGrid::View() const { return FView; }
QWidget* DataGrid::GroupByBox() const { return FGroupBox; }
QWidget* DataGrid::FooterWidget() const { return FFooter; }

TClientDataSet* DataGrid::Source() const { return FUnbound ? FUnboundRows.get() : FDataSet.data(); }

void DataGrid::SetDataSet(TClientDataSet* dataSet)
{
    FUnbound = false;
    FDataSet = dataSet;
    FSourceModel->SetDataSet(dataSet);  // resets: Rebuild follows (now or at EndUpdate)
    // Detached, the view holds its own columns and no rows at once, also inside an update:
    // it never keeps rows of a dataset it no longer reads (a loader may be filling it).
    if (!dataSet && FDirty) Rebuild();
}

TClientDataSet* DataGrid::DataSet() const { return FUnbound ? nullptr : FDataSet.data(); }

// The view keeps painting what it holds during an update: a widget whose painting is
// switched off shows whatever the window held there before (another tab's grid).
void DataGrid::BeginUpdate() { ++FUpdateCount; }

void DataGrid::EndUpdate()
{
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    if (FDirty) Rebuild();
    FView->viewport()->update();
    FFooter->update();
}

void DataGrid::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) FView->setFont(font());
}

// ---- unbound mode

void DataGrid::EnsureUnboundStructure()
{
    if (!FUnboundRows) FUnboundRows = std::make_unique<TClientDataSet>();
    if (FUnboundRows->Active() && FUnboundRows->RecordCount() > 0) return;
    FUnboundRows->Close();
    FUnboundRows->ClearFieldDefs();
    for (const auto& c : FColumns) {
        dbx::TFieldType t = c->FDef.UnboundType;
        if (c->FDef.Kind == TColumnKind::PictureBytes) t = dbx::TFieldType::Blob;
        FUnboundRows->AddFieldDef(c->FDef.Field.isEmpty() ? c->FDef.Name : c->FDef.Field, t);
    }
    if (!FColumns.empty()) FUnboundRows->Open();
}

void DataGrid::SetUnbound(bool on)
{
    if (on == FUnbound) return;
    FUnbound = on;
    if (on) {
        for (auto& c : FColumns)
            if (c->FDef.Field.isEmpty()) c->FDef.Field = c->FDef.Name;
        EnsureUnboundStructure();
        FSourceModel->SetDataSet(FUnboundRows.get());
    } else {
        FSourceModel->SetDataSet(FDataSet.data());
    }
}

int DataGrid::AppendRow(const QVariantList& values)
{
    if (!FUnbound) SetUnbound(true);
    EnsureUnboundStructure();
    TClientDataSet* ds = FUnboundRows.get();
    ds->Append();
    for (int i = 0; i < values.size() && i < ds->FieldCount(); ++i) ds->Fields(i)->SetValue(values[i]);
    ds->Post();
    return ds->RecNo() - 1;
}

void DataGrid::SetCellValue(int recordRow, const QString& columnName, const QVariant& value)
{
    if (!FUnbound || !FUnboundRows) return;
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return;
    TClientDataSet* ds = FUnboundRows.get();
    ds->SetRecNo(recordRow + 1);
    ds->Edit();
    ds->FieldByName(c->FDef.Field)->SetValue(value);
    ds->Post();
}

void DataGrid::ClearRows()
{
    if (FUnbound && FUnboundRows && FUnboundRows->Active()) FUnboundRows->EmptyDataSet();
}

// ---- columns

TGridColumn* DataGrid::AddColumn(TGridColumnDef def)
{
    if (FAutoColumns) {
        FColumns.clear();
        FAutoColumns = false;
    }
    const int index = int(FColumns.size());
    FColumns.push_back(std::unique_ptr<TGridColumn>(new TGridColumn(this, index, std::move(def))));
    TGridColumn* c = FColumns.back().get();
    c->FWidth = c->FDef.Width;
    if (FUnbound) {
        if (c->FDef.Field.isEmpty()) c->FDef.Field = c->FDef.Name;
        EnsureUnboundStructure();
        FSourceModel->SetDataSet(FUnboundRows.get());
    } else if (!Updating()) {
        Rebuild();
    } else {
        FDirty = true;
    }
    return c;
}

void DataGrid::AddColumns(std::initializer_list<TGridColumnDef> defs)
{
    BeginUpdate();
    for (const auto& d : defs) AddColumn(d);
    EndUpdate();
}

void DataGrid::AddColumns(const std::vector<TGridColumnDef>& defs)
{
    BeginUpdate();
    for (const auto& d : defs) AddColumn(d);
    EndUpdate();
}

TGridColumn* DataGrid::ColumnByName(const QString& name) const
{
    for (const auto& c : FColumns)
        if (c->FDef.Name.compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

TGridColumn* DataGrid::ColumnByField(const QString& field) const
{
    for (const auto& c : FColumns)
        if (!c->FDef.Field.isEmpty() && c->FDef.Field.compare(field, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

std::vector<TGridColumn*> DataGrid::VisibleColumns() const
{
    std::vector<TGridColumn*> out;
    auto* h = FView->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (logical >= 0 && logical < ColumnCount() && Column(logical)->Visible()) out.push_back(Column(logical));
    }
    if (h->count() < ColumnCount())
        for (const auto& c : FColumns)
            if (c->Visible() && c->Index() >= h->count()) out.push_back(c.get());
    return out;
}

void DataGrid::ColumnChanged(TGridColumn* c)
{
    Q_UNUSED(c);
    ApplyColumnLayout();
    FView->horizontalHeader()->viewport()->update();
    FFooter->update();
}

void DataGrid::ResolveFields()
{
    if (FColumns.empty() || FAutoColumns) {
        // No declared columns: one text (or number) column per field.
        QStringList before;
        for (const auto& c : FColumns) before << c->FDef.Name;
        FColumns.clear();
        FAutoColumns = true;
        TClientDataSet* ds = Source();
        if (ds && ds->Active() && !FSourceModel->Stale()) {
            for (int i = 0; i < ds->FieldCount(); ++i) {
                TGridColumnDef d;
                d.Name = ds->Fields(i)->FieldName();
                d.Field = d.Name;
                const auto t = ds->Fields(i)->DataType();
                d.Kind = (t == dbx::TFieldType::Blob) ? TColumnKind::PictureBytes
                         : (IsNumberType(t) && t != dbx::TFieldType::DateTime && t != dbx::TFieldType::Boolean)
                             ? TColumnKind::Number
                             : TColumnKind::Text;
                FColumns.push_back(std::unique_ptr<TGridColumn>(new TGridColumn(this, i, d)));
            }
        }
        QStringList now;
        for (const auto& c : FColumns) now << c->FDef.Name;
        if (now != before) {
            // Another structure: filters, sorting and grouping named the old columns.
            FRowModel->filters.clear();
            FRowModel->sortCol = -1;
            FRowModel->groupCol = -1;
        }
    }
    for (auto& c : FColumns) c->FFieldIndex = c->FDef.Field.isEmpty() ? -1 : FSourceModel->FieldIndex(c->FDef.Field);
}

void DataGrid::ApplyColumnLayout()
{
    auto* h = FView->horizontalHeader();
    const QScopedValueRollback guard(FApplyingLayout, true);
    for (const auto& c : FColumns) {
        if (c->FIndex >= h->count()) continue;
        h->setSectionHidden(c->FIndex, !c->FDef.Visible);
        if (c->FWidth >= 0 && !FOptions.ColumnAutoWidth) h->resizeSection(c->FIndex, std::max(c->FWidth, c->FDef.MinWidth));
        h->setSectionResizeMode(c->FIndex, c->FDef.FixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    if (!FOptions.ColumnAutoWidth) return;
    // The visible columns share the view's width in proportion to their own widths.
    const int total = FView->viewport()->width();
    std::vector<TGridColumn*> shown;
    qint64 sum = 0;
    for (const auto& c : FColumns)
        if (c->FDef.Visible && c->FIndex < h->count()) {
            shown.push_back(c.get());
            sum += c->FDef.Width > 0 ? c->FDef.Width : h->defaultSectionSize();
        }
    if (shown.empty() || sum <= 0 || total <= 0) return;
    int used = 0;
    for (size_t i = 0; i < shown.size(); ++i) {
        const TGridColumn* c = shown[i];
        const qint64 base = c->FDef.Width > 0 ? c->FDef.Width : h->defaultSectionSize();
        int w = (i + 1 == shown.size()) ? total - used : int(base * total / sum);
        w = std::max(w, c->FDef.MinWidth);
        h->resizeSection(c->FIndex, w);
        used += w;
    }
}

bool DataGrid::eventFilter(QObject* watched, QEvent* e)
{
    // The viewport also reports while the view is being destroyed, when the view must no
    // longer be asked anything: only a resize of a living view lays the columns out.
    if (e->type() == QEvent::Resize && FOptions.ColumnAutoWidth && FView && watched == FView->viewport())
        ApplyColumnLayout();
    return QWidget::eventFilter(watched, e);
}

void DataGrid::Rebuild()
{
    FDirty = false;
    const int focusedRecord = FocusedRecord();
    static_cast<TGridDelegate*>(FView->itemDelegate())->ClearCache();
    ResolveFields();
    FSyncing = true;
    FRowModel->Rebuild();
    ApplyColumnLayout();
    // The focus goes to the dataset's current record, else to the first row.
    TClientDataSet* ds = Source();
    int row = -1;
    if (ds && ds->Active() && !FSourceModel->Stale()) row = FRowModel->ViewOfRecord(int(ds->CurrentRow()));
    if (row < 0) row = FRowModel->ViewOfRecord(focusedRecord);
    if (row < 0 && FRowModel->rowCount() > 0) row = 0;
    if (row >= 0) {
        int col = FView->currentIndex().column();
        if (col < 0) {
            const auto vis = VisibleColumns();
            col = vis.empty() ? 0 : vis.front()->Index();
        }
        FView->setCurrentIndex(FRowModel->index(row, std::max(col, 0)));
    }
    FSyncing = false;
    const int now = FocusedRowIndex();
    if (now != FLastFocused) {
        const int prev = FLastFocused;
        FLastFocused = now;
        emit FocusedRecordChanged(prev, now);
    }
    FFooter->update();
    UpdateGroupBox();
}

// ---- options

void DataGrid::SetOptions(const TGridOptions& o)
{
    const bool regroup = o.GroupFooters != FOptions.GroupFooters;
    FOptions = o;
    ApplyOptionsToView();
    if (regroup && !FRowModel->groups.empty()) FRowModel->Reflatten();
}

void DataGrid::ApplyOptionsToView()
{
    const TGridOptions& o = FOptions;
    FView->setSelectionBehavior(o.RowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->horizontalHeader()->setVisible(o.ShowHeader);
    FView->horizontalHeader()->setFixedHeight(o.HeaderHeight);
    FView->verticalHeader()->setDefaultSectionSize(o.RowHeight);
    FView->verticalHeader()->setVisible(o.IndicatorWidth > 0);
    FView->verticalHeader()->setFixedWidth(std::max(o.IndicatorWidth, 0));
    FView->setVerticalScrollMode(o.ScrollByPixel ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    FView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FView->setSortingEnabled(false);  // sorting is the row model's, by header clicks
    FView->setHorizontalScrollBarPolicy(o.ColumnAutoWidth ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    ApplyColumnLayout();
    FGroupBox->setVisible(o.GroupByBox);
    FFooter->setVisible(o.Footer);
    FView->viewport()->update();
}

void DataGrid::SetStyles(const TGridStyles& s)
{
    FStyles = s;
    QPalette pal = FView->palette();
    pal.setColor(QPalette::Base, s.Background);
    pal.setColor(QPalette::Window, s.Background);
    pal.setColor(QPalette::Text, s.Text);
    FView->setPalette(pal);
    QPalette gp = FGroupBox->palette();
    gp.setColor(QPalette::Window, s.Header.lighter(115));
    gp.setColor(QPalette::WindowText, s.HeaderText);
    FGroupBox->setPalette(gp);
    FView->viewport()->update();
    FView->horizontalHeader()->viewport()->update();
}

void DataGrid::SetRowHeight(int h)
{
    FOptions.RowHeight = h;
    FView->verticalHeader()->setDefaultSectionSize(h);
}

// ---- widths

bool DataGrid::ApplyTagWidths(int gridWidth)
{
    int sum = 0;
    for (const auto& c : FColumns)
        if (c->Visible()) sum += c->Tag();
    if (sum <= 0) return false;
    const int unit = int(std::trunc(double(gridWidth - 30) / double(sum)));
    BeginUpdate();
    for (const auto& c : FColumns)
        if (c->Visible()) {
            c->FWidth = std::max(c->Tag() * unit, c->MinWidth());
            c->FDef.Width = c->FWidth;
        }
    ApplyColumnLayout();
    EndUpdate();
    return true;
}

namespace {
// Columns whose width comes from their texts.
bool MeasuresTexts(const TGridColumn& c)
{
    return c.Visible() && c.Kind() != TColumnKind::CheckBox && c.Kind() != TColumnKind::PictureByValue &&
           c.Kind() != TColumnKind::PictureBytes;
}
}  // namespace

int DataGrid::BestFitRows() const
{
    int columns = 0;
    for (const auto& c : FColumns)
        if (MeasuresTexts(*c)) ++columns;
    return std::max(1, kBestFitCells / std::max(columns, 1));
}

std::vector<int> DataGrid::BestFitSample() const
{
    const std::vector<int> records = FRowModel->Records();
    const size_t budget = size_t(BestFitRows());
    if (records.size() <= budget) return records;
    // The rows on screen first (up to half the sample): what the user sees must fit.
    std::vector<int> sample;
    sample.reserve(budget);
    const int first = FView->rowAt(0), last = FView->rowAt(FView->viewport()->height() - 1);
    if (first >= 0) {
        const int end = last < 0 ? ViewRowCount() - 1 : last;
        for (int r = first; r <= end && sample.size() < budget / 2; ++r)
            if (const int rec = RecordOfViewRow(r); rec >= 0) sample.push_back(rec);
    }
    // Then an even spread over the whole list, from its first row to its last.
    const size_t spread = budget - sample.size();
    const size_t n = records.size();
    for (size_t i = 0; i < spread; ++i) sample.push_back(records[spread > 1 ? i * (n - 1) / (spread - 1) : 0]);
    return sample;
}

void DataGrid::BestFit()
{
    const QFontMetrics fm(FView->font());
    QFont hf = FStyles.HeaderFont;
    if (FStyles.HeaderFontPixels > 0) hf.setPixelSize(FStyles.HeaderFontPixels);
    const QFontMetrics hfm(hf);
    const std::vector<int> records = BestFitSample();
    QHash<QString, int> measured;  // lists repeat their texts (units, brands, zero amounts)
    for (const auto& c : FColumns) {
        if (!c->Visible()) continue;
        int w = c->HideHeaderCaption() ? 0 : hfm.horizontalAdvance(c->Caption()) + 2 * kPad + 2;
        if (FOptions.FilterButtons && c->Filterable() && c->FieldIndex() >= 0) w += kFilterButton;
        switch (c->Kind()) {
        case TColumnKind::CheckBox: w = std::max(w, 24); break;
        case TColumnKind::PictureByValue:
            w = std::max(w, (c->Def().Images ? c->Def().Images->Width() : 16) + 2 * kPad);
            break;
        case TColumnKind::PictureBytes: w = std::max(w, 64); break;
        default: {
            int widest = 0;
            for (int r : records) {
                const QString t = RecordText(r, c.get());
                if (t.isEmpty()) continue;
                auto it = measured.constFind(t);
                if (it == measured.constEnd()) it = measured.insert(t, fm.horizontalAdvance(t));
                widest = std::max(widest, *it);
            }
            if (widest > 0) w = std::max(w, widest + 2 * kPad + 2);
        }
        }
        c->FWidth = std::max(w, c->MinWidth());
        c->FDef.Width = c->FWidth;
    }
    ApplyColumnLayout();
}

// ---- values

QString DataGrid::RecordText(int record, const TGridColumn* column) const
{
    if (!column || column->FFieldIndex < 0) return QString();
    return FSourceModel->DisplayText(record, column->FFieldIndex);
}

QVariant DataGrid::RecordValue(int record, const TGridColumn* column) const
{
    if (!column || column->FFieldIndex < 0) return QVariant();
    return FSourceModel->RawValue(record, column->FFieldIndex);
}

QVariant DataGrid::RecordValue(int record, const QString& fieldName) const
{
    return FSourceModel->RawValue(record, FSourceModel->FieldIndex(fieldName));
}

QString DataGrid::RecordText(int record, const QString& fieldName) const
{
    return FSourceModel->DisplayText(record, FSourceModel->FieldIndex(fieldName));
}

// ---- summaries

void DataGrid::SetFooterSummaries(const std::vector<TGridSummary>& s)
{
    FFooterSummaries = s;
    FFooter->update();
}

void DataGrid::SetGroupSummaries(const std::vector<TGridSummary>& s)
{
    FGroupSummaries = s;
    FView->viewport()->update();
}

const TGridSummary* DataGrid::FindSummary(const std::vector<TGridSummary>& list, const TGridColumn* c) const
{
    if (!c) return nullptr;
    for (const auto& s : list)
        if ((!c->Name().isEmpty() && s.Column.compare(c->Name(), Qt::CaseInsensitive) == 0) ||
            (!c->FieldName().isEmpty() && s.Column.compare(c->FieldName(), Qt::CaseInsensitive) == 0))
            return &s;
    return nullptr;
}

QVariant DataGrid::SummaryValue(const TGridSummary& s, const std::vector<int>& records) const
{
    if (s.Kind == TSummaryKind::Count) return QVariant(qlonglong(records.size()));
    QString field = s.Field;
    if (field.isEmpty()) {
        const TGridColumn* c = ColumnByName(s.Column);
        if (!c) c = ColumnByField(s.Column);
        field = c ? c->FieldName() : s.Column;
    }
    const int fi = FSourceModel->FieldIndex(field);
    if (fi < 0 || !Source()) return QVariant();
    const auto& t = Source()->Table();
    double sum = 0, lo = 0, hi = 0;
    qint64 n = 0;
    for (int r : records) {
        if (r >= t.RowCount() || t.IsNull(r, fi)) continue;
        double v = 0;
        try {
            v = t.AsFloat(r, fi);
        } catch (const Exception&) {
            continue;  // text that is no number counts for nothing
        }
        if (n == 0) lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        ++n;
    }
    switch (s.Kind) {
    case TSummaryKind::Sum: return n ? QVariant(sum) : QVariant();  // nothing to add: an empty footer
    case TSummaryKind::Average: return n ? QVariant(sum / double(n)) : QVariant();
    case TSummaryKind::Min: return n ? QVariant(lo) : QVariant();
    case TSummaryKind::Max: return n ? QVariant(hi) : QVariant();
    case TSummaryKind::Count: break;
    }
    return QVariant();
}

QString DataGrid::SummaryText(const TGridSummary& s, const std::vector<int>& records) const
{
    const QVariant v = SummaryValue(s, records);
    if (!v.isValid()) return QString();
    if (s.Kind == TSummaryKind::Count) return QString::number(v.toLongLong());
    if (!s.Format.isEmpty()) return FormatFloat(s.Format, v.toDouble());
    QString field = s.Field;
    if (field.isEmpty()) {
        const TGridColumn* c = ColumnByName(s.Column);
        if (!c) c = ColumnByField(s.Column);
        field = c ? c->FieldName() : s.Column;
    }
    TClientDataSet* ds = Source();
    const TField* f = (ds && !FSourceModel->Stale()) ? ds->FindField(field) : nullptr;
    return FormatFloat(f ? f->DisplayFormat() : QString(), v.toDouble());
}

QString DataGrid::FooterText(const QString& column) const
{
    TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    const TGridSummary* s = FindSummary(FFooterSummaries, c);
    return s ? SummaryText(*s, FRowModel->Records()) : QString();
}

QVariant DataGrid::FooterValue(const QString& column) const
{
    TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    const TGridSummary* s = FindSummary(FFooterSummaries, c);
    return s ? SummaryValue(*s, FRowModel->Records()) : QVariant();
}

QString DataGrid::GroupFooterText(int group, const QString& column) const
{
    if (group < 0 || group >= GroupCount()) return QString();
    TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    const TGridSummary* s = FindSummary(FGroupSummaries, c);
    return s ? SummaryText(*s, FRowModel->groups[size_t(group)].records) : QString();
}

// ---- grouping

void DataGrid::SetGroupColumn(const QString& columnName)
{
    TGridColumn* c = columnName.isEmpty() ? nullptr : ColumnByName(columnName);
    if (!c && !columnName.isEmpty()) c = ColumnByField(columnName);
    FRowModel->groupCol = c ? c->Index() : -1;
    if (Updating())
        FDirty = true;
    else
        Rebuild();
}

QString DataGrid::GroupColumn() const
{
    return FRowModel->groupCol >= 0 ? Column(FRowModel->groupCol)->Name() : QString();
}

int DataGrid::GroupCount() const { return int(FRowModel->groups.size()); }

QString DataGrid::GroupValue(int group) const
{
    return group >= 0 && group < GroupCount() ? FRowModel->groups[size_t(group)].text : QString();
}

int DataGrid::GroupRecordCount(int group) const
{
    return group >= 0 && group < GroupCount() ? int(FRowModel->groups[size_t(group)].records.size()) : 0;
}

bool DataGrid::GroupExpanded(int group) const
{
    return group >= 0 && group < GroupCount() && FRowModel->groups[size_t(group)].expanded;
}

void DataGrid::SetGroupExpanded(int group, bool expanded)
{
    if (group < 0 || group >= GroupCount()) return;
    FRowModel->groups[size_t(group)].expanded = expanded;
    FSyncing = true;
    FRowModel->Reflatten();
    int row = 0;
    for (int r = 0; r < FRowModel->rowCount(); ++r)
        if (FRowModel->At(r).kind == TGridRowModel::GroupRow && FRowModel->At(r).ref == group) row = r;
    if (FRowModel->rowCount() > 0) FView->setCurrentIndex(FRowModel->index(row, std::max(0, FView->currentIndex().column())));
    FSyncing = false;
}

void DataGrid::FullCollapse()
{
    for (auto& g : FRowModel->groups) g.expanded = false;
    FSyncing = true;
    FRowModel->Reflatten();
    if (FRowModel->rowCount() > 0) FView->setCurrentIndex(FRowModel->index(0, 0));
    FSyncing = false;
}

void DataGrid::FullExpand()
{
    for (auto& g : FRowModel->groups) g.expanded = true;
    FRowModel->Reflatten();
}

void DataGrid::UpdateGroupBox()
{
    if (FRowModel->groupCol >= 0)
        FGroupBox->setText(QStringLiteral("[ %1 ]").arg(Column(FRowModel->groupCol)->Caption()));
    else
        FGroupBox->setText(QStringLiteral("Gruplamak için kolon başlığını buraya sürükleyin"));
}

// ---- filtering, sorting, search

void DataGrid::SetFilter(const QString& columnName, const QStringList& values)
{
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return;
    if (values.isEmpty())
        FRowModel->filters.erase(c->Index());
    else
        FRowModel->filters[c->Index()] = QSet<QString>(values.begin(), values.end());
    Rebuild();
    FView->horizontalHeader()->viewport()->update();
}

void DataGrid::ClearFilter()
{
    if (FRowModel->filters.empty()) return;
    FRowModel->filters.clear();
    if (Updating())
        FDirty = true;
    else
        Rebuild();
    FView->horizontalHeader()->viewport()->update();
}

bool DataGrid::Filtered() const { return !FRowModel->filters.empty(); }

QStringList DataGrid::FilterValues(const QString& columnName) const
{
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return {};
    auto it = FRowModel->filters.find(c->Index());
    if (it == FRowModel->filters.end()) return {};
    QStringList out(it->second.begin(), it->second.end());
    out.sort();
    return out;
}

QStringList DataGrid::DistinctValues(const QString& columnName) const
{
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return {};
    QSet<QString> seen;
    std::vector<std::pair<QVariant, QString>> values;
    const int n = FSourceModel->rowCount();
    for (int r = 0; r < n; ++r) {
        const QString t = RecordText(r, c);
        if (seen.contains(t)) continue;
        seen.insert(t);
        values.emplace_back(RecordValue(r, c), t);
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& a, const auto& b) { return CompareValues(a.first, b.first) < 0; });
    QStringList out;
    for (const auto& v : values) out << v.second;
    return out;
}

void DataGrid::ShowFilterMenu(int column, const QPoint& globalPos)
{
    if (column < 0 || column >= ColumnCount()) return;
    const TGridColumn* c = Column(column);
    const QString key = c->Name().isEmpty() ? c->FieldName() : c->Name();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("filterMenu"));
    QAction* all = menu.addAction(QStringLiteral("(Tümü)"));
    menu.addSeparator();
    const QStringList values = DistinctValues(key);
    const QStringList current = FilterValues(key);
    constexpr int kMaxItems = 500;
    for (int i = 0; i < values.size() && i < kMaxItems; ++i) {
        QAction* a = menu.addAction(values[i].isEmpty() ? QStringLiteral("(Boş)") : values[i]);
        a->setCheckable(true);
        a->setChecked(current.contains(values[i]));
        a->setData(values[i]);
    }
    QAction* chosen = menu.exec(globalPos);
    if (!chosen) return;
    if (chosen == all)
        SetFilter(key, {});
    else
        SetFilter(key, {chosen->data().toString()});
}

void DataGrid::ShowHeaderMenu(const QPoint& globalPos, int column)
{
    if (!FOptions.QuickCustomization && !FOptions.GroupByBox) return;
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("columnMenu"));
    if (FOptions.QuickCustomization) {
        for (const auto& c : FColumns) {
            if (!c->Chooser()) continue;
            QAction* a = menu.addAction(c->Caption());
            a->setCheckable(true);
            a->setChecked(c->Visible());
            TGridColumn* col = c.get();
            connect(a, &QAction::toggled, this, [col](bool on) { col->SetVisible(on); });
        }
    }
    if (FOptions.GroupByBox && column >= 0 && column < ColumnCount()) {
        menu.addSeparator();
        const QString name = Column(column)->Name().isEmpty() ? Column(column)->FieldName() : Column(column)->Name();
        connect(menu.addAction(QStringLiteral("Bu Kolona Göre Grupla")), &QAction::triggered, this,
                [this, name] { SetGroupColumn(name); });
        if (FRowModel->groupCol >= 0)
            connect(menu.addAction(QStringLiteral("Gruplamayı Kaldır")), &QAction::triggered, this,
                    [this] { SetGroupColumn(QString()); });
    }
    if (!menu.isEmpty()) menu.exec(globalPos);
}

void DataGrid::SortBy(const QString& columnName, Qt::SortOrder order)
{
    TGridColumn* c = columnName.isEmpty() ? nullptr : ColumnByName(columnName);
    if (!c && !columnName.isEmpty()) c = ColumnByField(columnName);
    FRowModel->sortCol = c ? c->Index() : -1;
    FRowModel->sortOrder = order;
    Rebuild();
    FView->horizontalHeader()->viewport()->update();
}

bool DataGrid::IncSearch(const QString& text)
{
    if (text.isEmpty()) {
        FSearchText.clear();
        return true;
    }
    int col = FocusedColumn();
    if (col < 0 || col >= ColumnCount() || !Column(col)->Visible()) {
        const auto vis = VisibleColumns();
        if (vis.empty()) return false;
        col = vis.front()->Index();
    }
    const TGridColumn* c = Column(col);
    const QString want = UpperTr(text);
    const int n = FRowModel->rowCount();
    const int start = std::max(FocusedRowIndex(), 0);
    for (int i = 0; i < n; ++i) {
        const int row = (start + i) % n;
        const auto e = FRowModel->At(row);
        if (e.kind != TGridRowModel::DataRow || e.ref < 0) continue;
        const QString t = RecordText(e.ref, c);
        if (UpperTr(t.left(int(text.size()))) == want) {
            FView->setCurrentIndex(FRowModel->index(row, col));
            FView->scrollTo(FRowModel->index(row, col));
            FSearchText = text;
            return true;
        }
    }
    return false;  // no row starts so: the typed character is not taken
}

// ---- rows and focus

int DataGrid::ViewRowCount() const { return FRowModel->rowCount(); }

int DataGrid::RecordCountInView() const
{
    return FRowModel->identity ? FRowModel->identityRows : int(FRowModel->filtered.size());
}

bool DataGrid::IsDataRow(int viewRow) const
{
    const auto e = FRowModel->At(viewRow);
    return viewRow >= 0 && viewRow < ViewRowCount() && e.kind == TGridRowModel::DataRow && e.ref >= 0;
}

bool DataGrid::IsGroupRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < ViewRowCount() && FRowModel->At(viewRow).kind == TGridRowModel::GroupRow;
}

int DataGrid::RecordOfViewRow(int viewRow) const { return IsDataRow(viewRow) ? FRowModel->At(viewRow).ref : -1; }

int DataGrid::ViewRowOfRecord(int record) const { return FRowModel->ViewOfRecord(record); }

QString DataGrid::CellText(int viewRow, const QString& fieldOrColumn) const
{
    const int rec = RecordOfViewRow(viewRow);
    if (rec < 0) return QString();
    if (const TGridColumn* c = ColumnByName(fieldOrColumn)) return RecordText(rec, c);
    return RecordText(rec, fieldOrColumn);
}

QVariant DataGrid::CellValue(int viewRow, const QString& fieldOrColumn) const
{
    const int rec = RecordOfViewRow(viewRow);
    if (rec < 0) return QVariant();
    if (const TGridColumn* c = ColumnByName(fieldOrColumn)) return RecordValue(rec, c);
    return RecordValue(rec, fieldOrColumn);
}

std::vector<int> DataGrid::RecordsInViewOrder() const { return FRowModel->Records(); }

std::vector<DataGrid::ExportLine> DataGrid::ExportLines() const
{
    std::vector<ExportLine> out;
    if (FRowModel->groupCol >= 0) {
        for (size_t g = 0; g < FRowModel->groups.size(); ++g) {
            out.push_back({true, -1, FRowModel->GroupCaption(int(g))});
            for (int r : FRowModel->groups[g].records) out.push_back({false, r, QString()});
        }
        return out;
    }
    for (int r : FRowModel->Records()) out.push_back({false, r, QString()});
    return out;
}

int DataGrid::FocusedRowIndex() const
{
    const QModelIndex i = FView->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::SetFocusedRowIndex(int viewRow)
{
    if (viewRow < 0 || viewRow >= ViewRowCount()) {
        FView->setCurrentIndex(QModelIndex());
        return;
    }
    FView->setCurrentIndex(FRowModel->index(viewRow, std::max(0, FView->currentIndex().column())));
}

int DataGrid::FocusedRecord() const { return RecordOfViewRow(FocusedRowIndex()); }

QVariant DataGrid::FocusedValue(const QString& field) const
{
    const int rec = FocusedRecord();
    return rec < 0 ? QVariant() : RecordValue(rec, field);
}

int DataGrid::FocusedColumn() const
{
    const QModelIndex i = FView->currentIndex();
    return i.isValid() ? i.column() : -1;
}

void DataGrid::SetFocusedColumn(int column)
{
    const int row = std::max(FocusedRowIndex(), 0);
    if (row < ViewRowCount()) FView->setCurrentIndex(FRowModel->index(row, column));
}

void DataGrid::OnCurrentChanged(const QModelIndex& cur, const QModelIndex& prev)
{
    if (cur.row() != prev.row()) FView->verticalHeader()->viewport()->update();
    const int now = cur.isValid() ? cur.row() : -1;
    if (!FSyncing) {
        // The dataset's cursor follows the focused record, as a data-aware grid's does.
        TClientDataSet* ds = Source();
        const int rec = RecordOfViewRow(now);
        if (ds && rec >= 0 && ds->Active() && !ds->ControlsDisabled() && !FSourceModel->Stale() &&
            ds->State() == TDataSetState::dsBrowse && rec < ds->RecordCount() && ds->CurrentRow() != rec) {
            FSyncing = true;
            ds->SetRecNo(rec + 1);
            FSyncing = false;
        }
    }
    if (now != FLastFocused) {
        const int before = FLastFocused;
        FLastFocused = now;
        emit FocusedRecordChanged(before, now);
    }
}

void DataGrid::OnRecordCursorMoved(int record)
{
    if (FSyncing || Updating()) return;
    const int row = FRowModel->ViewOfRecord(record);
    if (row < 0 || row == FocusedRowIndex()) return;
    FSyncing = true;
    FView->setCurrentIndex(FRowModel->index(row, std::max(0, FView->currentIndex().column())));
    FSyncing = false;
}
