#pragma once
// The data grid's own parts, private to this folder (forms use DataGrid only):
//   TGridRowModel   the item model the view reads, over the rows of gridrows.h (gridmodel.cpp)
//   TGridHeader     captions, sort mark, filter buttons, dragging to the group-by box;
//   TGridIndicator  the row indicator; TGridGroupBox the group-by box   (gridheader.cpp)
//   TGridFooter     the footer row with the summaries                    (gridfooter.cpp)
//   TGridDelegate   the painting of cells and of group rows              (gridcells.cpp)
//   TGridTableView  keys (incremental search), mouse and context menu    (gridview.cpp)
// The widths of DataGrid's columns (layout, shares, best fit, the numbers' floor) are
// gridwidths.cpp.
// They read the grid's columns, options, styles and summaries as its friends.
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridrows.h"
#include "platform/widgets/label.h"

#include <QAbstractTableModel>
#include <QCache>
#include <QFont>
#include <QHeaderView>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <QTableView>

namespace gridlook {
constexpr int kFilterButton = 16;  // width of a header filter button
constexpr int kPad = 4;            // inner margin of cells, captions and footer values

// A cell's text as it is to be drawn: the area and flags of the drawing, and whether the
// text is a number or a date (which is never shown in part).
struct TCellText {
    QString Text;
    QRect Area;
    int Flags = 0;
    bool Number = false;
    // Why the cell has no value to show (a summary over a value that is no number): it shows
    // "###" at any width and this as its tool tip.
    QString Fault;
};

// The width of `t` on one line in `font`, or a pixel or two more: what a cell needs to show it
// whole (FittedText finds a text of at most this width fits). Fast: from the characters' own
// advances where it can, without shaping the text.
int TextWidth(const QFont& font, QStringView t);

// Whether the cell's text is a number or a date, which is neither wrapped nor cut: its column's
// kind or field says so (TCellText::Number), or the cell is right-aligned and its text is
// nothing but digits and the signs of amounts and dates ("1.234,50", "10.12.2026"). A text of
// digits in a cell that is not right-aligned is a code (a barcode) and a text like any other.
bool ShowsAsNumber(const TCellText& cell);

// What a cell shows of its text in its area. The text itself when it fits; otherwise a number
// or date (ShowsAsNumber) shows "###" (as many marks as fit, at most three) and never some of
// its digits, and a text is cut at the right with an ellipsis, on its last line that fits
// when it wraps. A text longer than kShownChars (label.h) is measured and laid out by its
// beginning only (ShownPart), and always shows that it is cut: a text of megabytes costs
// what a short one does (the value itself stays whole in the data, the export and a copy).
// `cut` tells which happened; a cut text is drawn without word wrap (its lines are broken).
// A cell with a Fault shows "###", cut.
QString FittedText(const TCellText& cell, const QFont& font, bool* cut = nullptr);

// The part of `r` between the columns `left` and `right` (inclusive): where a cell lies
// partly out of sight, what shows of it. `r` itself where none of it lies between them.
QRect Between(const QRect& r, int left, int right);

// Draws the cell's text as FittedText shows it.
void DrawCellText(QPainter* p, const TCellText& cell);

// The tool tip of a cell that FittedText showed (`cut`): none where the text fits, else the
// whole text, or of a text longer than kShownChars its beginning and an ellipsis; of a cell
// with a Fault, the fault.
QString CellHint(const TCellText& cell, bool cut);

// Shows the tool tip `whole` (a cell's CellHint), as plain text; none for "".
void ShowCellHint(const QString& whole, const QPoint& globalPos, QWidget* w, const QRect& cell);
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
    // "Caption : value"; empty for no such group. The value is given by its first `most`
    // characters (ShownPart) where `most` is not negative.
    QString GroupCaption(int group, qsizetype most = -1) const;
    // The caption as a group row shows it: of a value of megabytes, its beginning.
    QString ShownGroupCaption(int group) const { return GroupCaption(group, kShownChars); }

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
    // The summary cell under a column as it is drawn when it is in sight (no text where it
    // has no summary).
    gridlook::TCellText Cell(int column, const std::vector<int>& records) const;
    // The same in the part of it that the viewport's width shows.
    gridlook::TCellText SeenCell(int column, const std::vector<int>& records) const;

protected:
    void paintEvent(QPaintEvent*) override;
    bool event(QEvent* e) override;

private:
    int ViewportLeft() const;  // where the view's viewport begins, in the footer's coordinates

    DataGrid* G;
};

class TGridDelegate : public QStyledItemDelegate {
public:
    explicit TGridDelegate(DataGrid* g);

    void paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const override;
    bool helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& opt,
                   const QModelIndex& index) override;
    // The text of a cell of a view row in `r` as it is drawn; no text for pictures, check
    // boxes, group rows and cells a form's hook draws.
    gridlook::TCellText TextCell(int viewRow, int column, const QRect& r) const;
    // The caption of a group row `r` (the whole row) as it is drawn; no text for other rows.
    gridlook::TCellText GroupCell(int viewRow, const QRect& r) const;
    // The tool tip of a cell: its whole text where it shows it in part, else "".
    QString Hint(int viewRow, int column, const QRect& r, const QFont& font) const;
    // Group rows span the whole width: painted by the view over their cells.
    void PaintGroupRows(QTableView& view) const;
    void ClearCache() { FPictures.clear(); }

    // The text of a record's cell in `r` as it is drawn (text kinds; no text for the others).
    gridlook::TCellText ValueCell(const TGridColumn* c, int record, const QRect& r) const;

    // The part of the cell `r` (viewport coordinates) that lies within the viewport's width.
    QRect SeenPart(const QRect& r) const;

private:
    void DrawGridLines(QPainter* p, const QRect& r) const;
    void PaintValue(QPainter* p, const QRect& r, const TGridColumn* c, int record) const;

    DataGrid* G;
    mutable QCache<quint64, QPixmap> FPictures;  // decoded pictures by (record, column)
};
