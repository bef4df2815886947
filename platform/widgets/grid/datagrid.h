#pragma once
// The data grid: one table view over a client dataset for every list of the client.
// Columns are declared by the form (name, field, caption, kind, width, Tag weight...),
// the view adds header filter buttons, incremental search, sorting, grouping with group
// footers, a footer row with summaries, column weights and best fit, custom-drawn cells,
// an unbound mode, a context menu and Excel export (gridexport.h).
// The rows of the view (filter, sort, groups) are gridrows.h, testable without widgets;
// the view's parts (item model, header, footer, cell painting) are in gridparts.h.
#include "platform/data/clientdataset.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <vector>

class QPainter;
class TLabel;
class QTableView;
class TImageList;
class TDataSetModel;
class DataGrid;
class TGridRowModel;
class TGridRows;
class TGridTableView;
class TGridFooter;

enum class TColumnKind {
    Text,            // vertically centred, word-wrapped
    Number,          // right-aligned, with the field's display format
    Label,           // centred both ways
    Memo,            // several lines from the top
    CheckBox,        // checked for the value 1, unchecked for 0
    PictureByValue,  // value -> picture of the column's image list, alone and centred
    PictureBytes,    // picture decoded from the bytes of the cell (format by content)
};

enum class TSummaryKind { Count, Sum, Average, Min, Max };

// What the custom-draw hook of a column gets for one cell.
struct TGridCellInfo {
    DataGrid* Grid = nullptr;
    int ViewRow = -1;     // row index in the view (counting group rows), from 0
    int RecordRow = -1;   // record of the dataset (RecNo - 1)
    QRect Rect;
    bool Selected = false;
    QColor Background;    // the colour the grid would fill the cell with
    // A value of the same grid row by field name (invalid for null or unknown fields).
    QVariant Value(const QString& fieldName) const;
    QString DisplayText(const QString& fieldName) const;
};
// Paints the cell; returns true when it painted everything (the grid draws nothing else).
using TCustomDrawCell = std::function<bool(QPainter& canvas, const TGridCellInfo& cell)>;
// The tool tip of a cell its hook draws: the whole text where the hook shows it in part, else "".
using TCustomCellHint = std::function<QString(const TGridCellInfo& cell)>;

// A compact declaration of one column (designated initialisers keep the tables short):
//   grid->AddColumns({
//       {.Name = "cxGrid1DBTableView1ADI", .Field = "ADI", .Caption = "Açıklama", .Width = 291, .Tag = 3},
//       {.Name = "cxGrid1DBTableView1KALAN", .Field = "KALAN", .Visible = false, .Chooser = false,
//        .Width = 84, .MinWidth = 84, .FixedWidth = true},
//   });
// Designated initialisers must keep the order of the members below.
struct TGridColumnDef {
    QString Name;               // the column's own name (objectName-like, for the forms)
    QString Field;              // field name; empty for a column drawn by its hook
    QString Caption;            // empty: the header shows the field name
    bool Visible = true;
    bool Chooser = true;        // offered in the quick customization menu
    int Width = -1;             // -1: the grid's default
    int Tag = 1;                // width weight
    TColumnKind Kind = TColumnKind::Text;
    int MinWidth = 0;
    bool FixedWidth = false;    // the user cannot resize it
    bool HideHeaderCaption = false;
    bool Filterable = true;
    bool Focusable = true;
    bool WordWrap = true;       // text kinds only
    TImageList* Images = nullptr;      // PictureByValue
    std::map<QString, int> ImageMap;   // value text -> picture index
    int DefaultImage = -1;             // picture for any other value (-1: none)
    dbx::TFieldType UnboundType = dbx::TFieldType::String;  // unbound mode
    // Horizontal alignment of the text kinds; none: the kind's own (text and memo left,
    // number right, label centred). Cells stay vertically centred (memo: from the top).
    Qt::Alignment Alignment = {};
};

class TGridColumn {
public:
    QString Name() const { return FDef.Name; }
    QString FieldName() const { return FDef.Field; }
    QString Caption() const;  // the caption, or the field name when none is set
    void SetCaption(const QString& c);
    bool Visible() const { return FDef.Visible; }
    void SetVisible(bool v);
    bool Chooser() const { return FDef.Chooser; }
    void SetChooser(bool v) { FDef.Chooser = v; }
    // Visible and offered in the chooser together ("shown"/"hidden" of the forms).
    void SetShown(bool v) { SetChooser(v); SetVisible(v); }
    int Width() const;
    void SetWidth(int w);
    int MinWidth() const { return FDef.MinWidth; }
    void SetMinWidth(int w) { FDef.MinWidth = w; }
    bool FixedWidth() const { return FDef.FixedWidth; }
    int Tag() const { return FDef.Tag; }
    void SetTag(int t) { FDef.Tag = t; }
    TColumnKind Kind() const { return FDef.Kind; }
    bool HideHeaderCaption() const { return FDef.HideHeaderCaption; }
    bool Filterable() const { return FDef.Filterable; }
    bool Focusable() const { return FDef.Focusable; }
    int Index() const { return FIndex; }
    const TGridColumnDef& Def() const { return FDef; }
    void SetImages(TImageList* images, std::map<QString, int> map, int defaultImage = -1);
    void SetCustomDraw(TCustomDrawCell hook) { FCustomDraw = std::move(hook); }
    const TCustomDrawCell& CustomDraw() const { return FCustomDraw; }
    void SetCustomHint(TCustomCellHint hint) { FCustomHint = std::move(hint); }
    const TCustomCellHint& CustomHint() const { return FCustomHint; }
    int FieldIndex() const { return FFieldIndex; }  // in the bound dataset; -1 when absent
    // Its field holds numbers or dates (as of the last time the grid read its dataset).
    bool NumberField() const { return FNumberField; }

private:
    friend class DataGrid;
    TGridColumn(DataGrid* grid, int index, TGridColumnDef def) : FGrid(grid), FIndex(index), FDef(std::move(def)) {}
    // How the column's width was last given (DataGrid's widths).
    enum class TWidthRule { Own, Share, Fit };
    DataGrid* FGrid;
    int FIndex;
    TGridColumnDef FDef;
    TCustomDrawCell FCustomDraw;
    TCustomCellHint FCustomHint;
    int FFieldIndex = -1;
    bool FNumberField = false;
    int FWidth = -1;
    TWidthRule FRule = TWidthRule::Own;
    int FShare = 0;             // Share: Tag x the grid's unit
    mutable int FNumbers = -1;  // NumbersWidth as of the rows the grid holds; -1: to be measured
    mutable QString FNumbersFormat;  // its field's display format when FNumbers was measured
    QString FWidthFormat;            // its field's display format when its width last followed its values
};

struct TGridSummary {
    QString Column;         // grid column name or field name the summary stands under
    TSummaryKind Kind = TSummaryKind::Count;
    QString Field;          // field summed; empty: the column's field
    QString Format;         // FormatFloat format; empty: the field's display format
};

// A colour given as the platform's colour number (blue, green and red bytes from the high
// end: 14461583 is RGB 8F AA DC), as the form layouts state some of them.
inline QColor ColorFromTColor(quint32 value)
{
    return QColor(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}

struct TGridStyles {
    QColor Background = QColor(0xEF, 0xEF, 0xEF);
    QColor EvenRow = QColor(0xEF, 0xEF, 0xEF);
    QColor OddRow = Qt::white;
    QColor Selection = QColor(0xD2, 0xF0, 0xF9);
    QColor SelectionText = Qt::black;
    QColor Text = Qt::black;
    QColor Header = QColor(0x3D, 0x41, 0x4A);
    QColor HeaderText = Qt::white;
    QFont HeaderFont = QFont(QStringLiteral("Arial"), -1, QFont::Bold);
    int HeaderFontPixels = 13;
    QColor Indicator = QColor(0x42, 0x42, 0x42);
    QColor GridLine = Qt::white;
    QColor GroupRow = QColor(0xDD, 0xE3, 0xEA);
    QColor Footer = QColor(0xE4, 0xE4, 0xE4);

    // The look of the grid pack's "VS2010" skin; the default members are its standard look.
    static TGridStyles Vs2010();
    bool operator==(const TGridStyles&) const = default;
};

struct TGridOptions {
    bool ReadOnly = true;
    bool RowSelect = true;           // whole-row selection
    bool IncSearch = true;           // incremental search by typing
    bool QuickCustomization = true;  // show/hide columns from the header's menu
    bool FilterButtons = true;       // filter buttons in the headers
    bool GroupByBox = false;
    bool Sorting = true;
    bool ShowHeader = true;
    bool HeaderCentred = false;
    int HeaderHeight = 40;
    int RowHeight = 40;
    int IndicatorWidth = 0;          // 0: no row indicator
    bool GridLines = true;
    bool FocusRect = false;          // the grid never draws a focus rectangle when false
    bool ScrollByPixel = false;
    bool Footer = false;
    bool GroupFooters = false;       // a footer under every group
    // Columns stretched to the grid's width, each in proportion to its own width, but never
    // narrower than its numbers and dates need (NumbersWidth): such a column takes what they
    // need and the others share the rest. Only where the numbers alone are wider than the
    // grid does every column take its share of the whole width (or its numbers') and the
    // grid scroll sideways.
    bool ColumnAutoWidth = false;
};

class DataGrid : public QWidget {
    Q_OBJECT
public:
    explicit DataGrid(QWidget* parent = nullptr);
    ~DataGrid() override;

    // ---- data source
    // The data source can be set to none (detach) and back; the view follows the dataset.
    void SetDataSet(TClientDataSet* dataSet);
    TClientDataSet* DataSet() const;
    // Counted: the view does not follow its data until the last EndUpdate; it still paints
    // what it holds. Detached (SetDataSet(nullptr)) it holds its columns and no rows.
    void BeginUpdate();
    void EndUpdate();
    bool Updating() const { return FUpdateCount > 0; }

    // ---- unbound mode: the grid keeps its own rows, one field per column.
    void SetUnbound(bool on);
    bool Unbound() const { return FUnbound; }
    int AppendRow(const QVariantList& valuesInColumnOrder);
    void SetCellValue(int recordRow, const QString& columnName, const QVariant& value);
    void ClearRows();

    // ---- columns
    TGridColumn* AddColumn(TGridColumnDef def);
    void AddColumns(std::initializer_list<TGridColumnDef> defs);
    void AddColumns(const std::vector<TGridColumnDef>& defs);
    int ColumnCount() const { return int(FColumns.size()); }
    TGridColumn* Column(int i) const { return FColumns.at(size_t(i)).get(); }
    TGridColumn* ColumnByName(const QString& name) const;
    TGridColumn* ColumnByField(const QString& field) const;
    std::vector<TGridColumn*> VisibleColumns() const;  // in display order

    // ---- options and look
    void SetOptions(const TGridOptions& o);
    const TGridOptions& Options() const { return FOptions; }
    void SetStyles(const TGridStyles& s);
    const TGridStyles& Styles() const { return FStyles; }
    void SetRowHeight(int h);
    int RowHeight() const { return FOptions.RowHeight; }
    void SetPopupMenu(QMenu* menu) { FPopup = menu; }
    QMenu* PopupMenu() const { return FPopup; }

    // ---- widths
    // A column keeps the width it was last given by one of three rules: its own (declared, set
    // with SetWidth or dragged by the user), its share of the grid's width (ApplyTagWidths,
    // ColumnAutoWidth) or a best fit (BestFit). A column sized by its share or by a best fit
    // follows the values the list holds as they show: when the rows are replaced (a load, a
    // dataset attached again, rows added or removed) or a field's display format changes,
    // the best fit measures them again, and a share is given again with its floor (below).
    // Sorting, filtering and grouping change no width.
    //
    // Every visible column gets Tag x Trunc((gridWidth - 30) / sum of visible Tags), but never
    // less than its numbers and dates need (NumbersWidth): where the share is narrower, the
    // column takes that width and the grid scrolls sideways. A column of Tag 0 gets no share
    // (width 0, or its MinWidth). Returns false (and changes nothing) when the Tags of the
    // visible columns sum to 0.
    bool ApplyTagWidths(int gridWidth);
    // Best fit of every visible column: its caption, the texts of its rows and its footer and
    // group footer summaries. A list of up to BestFitRows() rows is measured whole; a longer
    // one by the rows on screen plus an even spread over the list (its first and last rows
    // among them), so that a best fit costs the same for any number of rows.
    void BestFit();
    // The width a column's numbers and dates take whole (they are never cut, "###" instead):
    // its cells that show as numbers in the rows a best fit measures, and its footer and group
    // footer summaries, with the cells' margins; 0 where it holds none.
    int NumbersWidth(const TGridColumn* column) const;
    // The rows a best fit measures at most: kBestFitCells shared by the visible text columns.
    int BestFitRows() const;
    static constexpr int kBestFitCells = 4000;

    // ---- summaries
    void SetFooterSummaries(const std::vector<TGridSummary>& s);
    void SetGroupSummaries(const std::vector<TGridSummary>& s);
    QString FooterText(const QString& column) const;          // "" when no summary there; "###" when none can be made
    QVariant FooterValue(const QString& column) const;
    QString GroupFooterText(int group, const QString& column) const;

    // ---- grouping
    void SetGroupColumn(const QString& columnName);  // "" removes the grouping
    QString GroupColumn() const;
    int GroupCount() const;
    QString GroupValue(int group) const;
    int GroupRecordCount(int group) const;
    bool GroupExpanded(int group) const;
    void SetGroupExpanded(int group, bool expanded);
    void FullCollapse();
    void FullExpand();

    // ---- filtering and sorting
    // Value-list filter: only rows whose displayed text is one of `values` stay.
    void SetFilter(const QString& columnName, const QStringList& values);
    void ClearFilter();  // every column
    bool Filtered() const;
    QStringList FilterValues(const QString& columnName) const;
    QStringList DistinctValues(const QString& columnName) const;
    void SortBy(const QString& columnName, Qt::SortOrder order);  // "" ends sorting
    // ---- incremental search
    bool IncSearch(const QString& text);  // searches the focused column; false: no match
    QString SearchText() const { return FSearchText; }

    // ---- rows of the view
    int ViewRowCount() const;        // data, group and group footer rows as shown
    int RecordCountInView() const;   // data rows that pass the filter
    bool IsDataRow(int viewRow) const;
    bool IsGroupRow(int viewRow) const;
    int RecordOfViewRow(int viewRow) const;  // -1 for group rows
    int ViewRowOfRecord(int record) const;   // -1 when filtered out or collapsed
    QString CellText(int viewRow, const QString& fieldOrColumn) const;
    QVariant CellValue(int viewRow, const QString& fieldOrColumn) const;
    // What a cell shows at its column's present width, and its tool tip. A text that does not
    // fit is cut at the right with an ellipsis; a number or a date that does not fit shows
    // "###", never some of its digits (a code of digits, left-aligned, is a text); the tool
    // tip of a cell so shown is its whole text (plain text), and none ("") where the text
    // fits. The same for group footer rows, and for the footer row by column
    // (ShownFooterCell), where a summary that cannot take every row shows "###" and why as
    // its tool tip; a group row shows its caption across the row, under any column (no
    // tool tip). A cell its hook draws has no text here, and the tool tip its column's hint
    // gives.
    // A text longer than kShownChars (label.h) is measured and shown by its beginning and
    // always shows that it is cut; its tool tip is that beginning and an ellipsis. The value
    // stays whole in the data, the export and a copy (the view's copy key).
    struct TShownCell {
        QString Text;
        QString Hint;
    };
    TShownCell ShownCell(int viewRow, const QString& column) const;
    TShownCell ShownFooterCell(const QString& column) const;
    // Data rows in view order with every group expanded: what an export writes.
    std::vector<int> RecordsInViewOrder() const;
    struct ExportLine {
        bool GroupRow = false;
        int Record = -1;   // data rows
        QString Text;      // group rows: "Caption : value"
    };
    std::vector<ExportLine> ExportLines() const;

    // ---- focus
    int FocusedRowIndex() const;  // view row; -1 when none
    void SetFocusedRowIndex(int viewRow);
    int FocusedRecord() const;    // -1 when none or a group row
    QVariant FocusedValue(const QString& field) const;
    int FocusedColumn() const;
    void SetFocusedColumn(int column);

    QTableView* View() const;
    QWidget* GroupByBox() const;
    QWidget* FooterWidget() const;

    // Text and value of a cell of a record by column (used by painting and export).
    QString RecordText(int record, const TGridColumn* column) const;
    QVariant RecordValue(int record, const TGridColumn* column) const;
    QVariant RecordValue(int record, const QString& fieldName) const;
    QString RecordText(int record, const QString& fieldName) const;
    // A summary over records. A value among them that is no number (a text that is none, a
    // value that is not finite) leaves no summary: no value, and the text "###" (an empty
    // cell holds no amount and is left out).
    QString SummaryText(const TGridSummary& s, const std::vector<int>& records) const;
    QVariant SummaryValue(const TGridSummary& s, const std::vector<int>& records) const;

signals:
    void DoubleClicked();
    void FocusedRecordChanged(int previousViewRow, int viewRow);

protected:
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    friend class TGridColumn;
    friend class TGridRowModel;
    friend class TGridDelegate;
    friend class TGridTableView;
    friend class TGridHeader;
    friend class TGridFooter;
    friend class TGridIndicator;
    void ColumnChanged(TGridColumn* c);
    void ResolveFields();
    void Rebuild();
    void ApplyColumnLayout();
    void ApplyOptionsToView();
    void ShowFilterMenu(int column, const QPoint& globalPos);
    void ShowHeaderMenu(const QPoint& globalPos, int column);
    void UpdateGroupBox();
    void OnCurrentChanged(const QModelIndex& cur, const QModelIndex& prev);
    void OnRecordCursorMoved(int record);
    const TGridSummary* FindSummary(const std::vector<TGridSummary>& list, const TGridColumn* c) const;
    // A summary, or why there is none: the conversion error of its first value that is no
    // number (the cells show "###" with it as their tool tip).
    struct TSummaryOf {
        QVariant Value;
        QString Fault;
    };
    TSummaryOf Summarize(const TGridSummary& s, const std::vector<int>& records) const;
    QString SummaryText(const TGridSummary& s, const TSummaryOf& sum) const;
    TClientDataSet* Source() const;  // the bound dataset or the unbound rows
    TGridRows& Rows() const;         // filter, sort and groups of the view
    std::vector<int> BestFitSample() const;  // the records a best fit measures
    // The width the cells of `c` need: every text of `records` (`texts`) or only the numbers
    // and dates among them, and its summaries, with the margins; 0 when nothing is measured.
    int ValuesWidth(const TGridColumn* c, const std::vector<int>& records, bool texts,
                    QHash<QString, int>& measured) const;
    int FittedWidth(const TGridColumn* c, const std::vector<int>& records, QHash<QString, int>& measured) const;
    int SharedWidth(const TGridColumn* c) const;  // the share, never below NumbersWidth
    void ForgetMeasures();                        // the rows or their look changed
    QString DisplayFormatOf(const TGridColumn* c) const;
    bool NumbersStale(const TGridColumn* c) const;  // not measured, or its field's format changed since
    void ColumnsFollowRows();                     // the rows were replaced: best fits and shares again
    // Best fits and shares again for `columns`, as their values now show.
    void FollowValues(const std::vector<TGridColumn*>& columns);
    // Before a paint: the columns whose fields' display formats changed since their widths
    // followed their values follow them again (a form may set a format after a best fit).
    void FollowDisplayFormats();
    void EnsureUnboundStructure();

    std::vector<std::unique_ptr<TGridColumn>> FColumns;
    bool FAutoColumns = false;
    TGridOptions FOptions;
    TGridStyles FStyles;
    QPointer<TClientDataSet> FDataSet;
    std::unique_ptr<TClientDataSet> FUnboundRows;
    bool FUnbound = false;
    TDataSetModel* FSourceModel = nullptr;
    TGridRowModel* FRowModel = nullptr;
    TGridTableView* FView = nullptr;
    TGridFooter* FFooter = nullptr;
    TLabel* FGroupBox = nullptr;
    QPointer<QMenu> FPopup;
    int FUpdateCount = 0;
    bool FDirty = false;
    bool FSyncing = false;
    bool FApplyingLayout = false;
    bool FRowsReplaced = false;  // since the last Rebuild: the widths that follow the rows follow them
    int FLastFocused = -1;
    QString FSearchText;
    std::vector<TGridSummary> FFooterSummaries;
    std::vector<TGridSummary> FGroupSummaries;
};
