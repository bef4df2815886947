#pragma once
// The data grid's own parts, private to this folder (forms use DataGrid only):
//   TGridRowModel   the item model the view reads, over the rows of gridrows.h (gridmodel.cpp)
//   TGridHeader     captions, sort mark, filter buttons, dragging to the group-by box;
//   TGridIndicator  the row indicator; TGridGroupBox the group-by box   (gridheader.cpp)
//   TGridFooter     the footer row with the summaries                    (gridfooter.cpp)
//   TGridDelegate   the painting of cells and of group rows              (gridcells.cpp)
//   TGridTableView  keys (incremental search), mouse and context menu    (gridview.cpp)
// They read the grid's columns, options, styles and summaries as its friends.
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridrows.h"
#include "platform/widgets/label.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QHeaderView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

namespace gridlook {
constexpr int kFilterButton = 16;  // width of a header filter button
constexpr int kPad = 4;            // inner margin of cells, captions and footer values
}  // namespace gridlook

// The rows of the grid as a table model: data rows by record, group rows with their caption
// in the first column, group footer rows with the group summaries.
class TGridRowModel : public QAbstractTableModel, private TGridRowSource {
public:
    explicit TGridRowModel(DataGrid* g);

    TGridRows& Rows() { return FRows; }
    const TGridRows& Rows() const { return FRows; }
    // The rows computed again from the records; the view is reset.
    void Rebuild();
    // The groups laid out again (expanded, collapsed, group footers); nothing without groups.
    void Reflatten();
    QString GroupCaption(int group) const;  // "Caption : value"; empty for no such group

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation o, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    int RecordCount() const override;
    int ColumnCount() const override;
    QString Text(int record, int column) const override;
    QVariant Value(int record, int column) const override;

    DataGrid* G;
    TGridRows FRows;
    int FCols = 0;  // the columns as of the last rebuild: the view learns of added columns with a reset
};

class TGridHeader : public QHeaderView {
public:
    TGridHeader(DataGrid* g, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;

private:
    bool HasFilterButton(int logical) const;
    QRect FilterRect(const QRect& section) const;

    DataGrid* G;
    int FPressed = -1;
    QPoint FPressPos;
};

// The group-by box: takes a header dropped on it; its menu removes the grouping.
class TGridGroupBox : public TLabel {
public:
    TGridGroupBox(DataGrid* g, QWidget* parent);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dropEvent(QDropEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;

private:
    DataGrid* G;
};

class TGridIndicator : public QHeaderView {
public:
    TGridIndicator(DataGrid* g, QWidget* parent) : QHeaderView(Qt::Vertical, parent), G(g) {}
    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* p, const QRect& rect, int logical) const override;

private:
    DataGrid* G;
};

class TGridTableView : public QTableView {
public:
    TGridTableView(DataGrid* g, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    DataGrid* G;
};

class TGridFooter : public QWidget {
public:
    TGridFooter(DataGrid* g, QWidget* parent) : QWidget(parent), G(g) { setFixedHeight(26); }

protected:
    void paintEvent(QPaintEvent*) override;

private:
    DataGrid* G;
};

class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(DataGrid* g);

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    // Group rows span the whole width: painted by the view over their cells.
    void PaintGroupRows(QTableView& view) const;
    void ClearCache() { FPictures.clear(); }

private:
    void DrawGridLines(QPainter* p, const QRect& r) const;
    void PaintValue(QPainter* p, const QRect& r, const TGridColumn* c, int record) const;

    DataGrid* G;
    mutable QCache<quint64, QPixmap> FPictures;  // decoded pictures by (record, column)
};
