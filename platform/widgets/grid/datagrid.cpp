/*
 * Shows a TClientDataSet's records in a QTableView through two models: a TDataSetModel that reads
 * either a bound dataset or an internal unbound one, and a TGridRowModel whose TGridRows turns the
 * records into sorted, filtered and grouped view rows. Structural changes in the source model lead
 * to Rebuild, which resolves each column's field, rebuilds the rows, lays out the columns and puts
 * the focus back. BeginUpdate and EndUpdate defer that work through FDirty. The view's current row
 * and the dataset's cursor follow each other, and FSyncing stops each move from echoing back.
 * Footer and group-footer summaries are computed here from lists of record indexes.
 */
#include "platform/widgets/grid/datagrid.h"

#include "platform/data/datasetmodel.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/grid/gridparts.h"

#include <QEvent>
#include <QHash>
#include <QMenu>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <utility>

namespace {
// DateTime and Boolean count as numbers here, so a caller that wants only plain numbers has to
// exclude them itself, as ResolveFields does.
bool IsNumberType(dbx::TFieldType t)
{
    using dbx::TFieldType;
    return t == TFieldType::Integer || t == TFieldType::LargeInt || t == TFieldType::Float ||
           t == TFieldType::Currency || t == TFieldType::DateTime || t == TFieldType::Boolean;
}

// Upper-cases by the default QLocale instead of QString::toUpper, so case folding follows the
// locale's rules; IncSearch passes both the typed text and the cell text through it.
QString UpperTr(const QString& s) { return QLocale().toUpper(s); }
}  // namespace

// =========================================================================================
// Cell info and columns

QVariant TGridCellInfo::Value(const QString& fieldName) const
{
    // Without a grid the cell info has nothing to read and yields an invalid QVariant, or an empty
    // string for the display text.
    return Grid ? Grid->RecordValue(RecordRow, fieldName) : QVariant();
}

QString TGridCellInfo::DisplayText(const QString& fieldName) const
{
    return Grid ? Grid->RecordText(RecordRow, fieldName) : QString();
}

// A column with no caption shows its field name, so a column with neither shows an empty caption.
QString TGridColumn::Caption() const { return FDef.Caption.isEmpty() ? FDef.Field : FDef.Caption; }

void TGridColumn::SetCaption(const QString& c)
{
    FDef.Caption = c;
    // Each setter writes into FDef first, then calls ColumnChanged, which lays out every column
    // again and repaints the header and footer.
    FGrid->ColumnChanged(this);
}

void TGridColumn::SetVisible(bool v)
{
    FDef.Visible = v;
    FGrid->ColumnChanged(this);
}

int TGridColumn::Width() const
{
    // While the header has a visible section for this column, the live section size wins, so a
    // user's drag is reported even before the resize handler stores it.
    auto* h = FGrid->FView->horizontalHeader();
    if (FIndex < h->count() && !h->isSectionHidden(FIndex)) return h->sectionSize(FIndex);
    // A hidden section, or one the header has not created yet, falls back to the stored width; a
    // negative stored width means the header's default size, which the constructor sets to 100.
    return FWidth < 0 ? h->defaultSectionSize() : FWidth;
}

void TGridColumn::SetWidth(int w)
{
    // The rule becomes Own so that later layouts keep this width. The width is clamped to
    // MinWidth: SetWidth(20) with a MinWidth of 40 stores 40 in both FWidth and FDef.Width.
    FRule = TWidthRule::Own;
    FWidth = std::max(w, FDef.MinWidth);
    FDef.Width = FWidth;
    FGrid->ColumnChanged(this);
}

void TGridColumn::SetImages(TImageList* images, std::map<QString, int> map, int defaultImage)
{
    FDef.Images = images;
    // The map is taken by value and moved into the definition, so the caller's copy is not shared.
    FDef.ImageMap = std::move(map);
    FDef.DefaultImage = defaultImage;
    FGrid->ColumnChanged(this);
}

// Only the colours set below are filled in; any other member, such as Text, keeps its TGridStyles
// default.
TGridStyles TGridStyles::Vs2010()
{
    TGridStyles s;
    s.Background = QColor(0xFF, 0xFF, 0xFF);
    s.EvenRow = QColor(0xFF, 0xFF, 0xFF);
    s.OddRow = QColor(0xF4, 0xF6, 0xFA);
    s.Selection = QColor(0xFF, 0xF2, 0x9D);
    s.Header = QColor(0x4D, 0x60, 0x82);
    s.HeaderText = Qt::white;
    s.GridLine = QColor(0xD5, 0xDC, 0xE8);
    s.GroupRow = QColor(0xCF, 0xD6, 0xE5);
    s.Footer = QColor(0xE0, 0xE6, 0xF0);
    s.Indicator = QColor(0x29, 0x39, 0x55);
    return s;
}

// =========================================================================================
// DataGrid

DataGrid::DataGrid(QWidget* parent) : QWidget(parent)
{
    // The view shows the row model, never the source model directly; the source model is only read
    // through the grid and the row model.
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
    // The grid never edits cells through the view; ApplyOptionsToView sets this again every time
    // the options change.
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->setSelectionMode(QAbstractItemView::SingleSelection);
    FView->setContextMenuPolicy(Qt::DefaultContextMenu);
    FView->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    FView->horizontalHeader()->setDefaultSectionSize(100);
    // The header allows any width down to zero, and each column's own MinWidth is enforced in the
    // sectionResized handler instead.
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

    // The viewport is watched so that eventFilter can fit the columns again whenever it is
    // resized.
    FView->viewport()->installEventFilter(this);
    auto* lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    lay->addWidget(FGroupBox);
    lay->addWidget(FView, 1);
    lay->addWidget(FFooter);

    // The three structural signals share one body. FRowsReplaced tells the next Rebuild to run
    // ColumnsFollowRows; inside an update only FDirty is set, so EndUpdate rebuilds once for the
    // whole batch.
    connect(FSourceModel, &QAbstractItemModel::modelReset, this, [this] {
        FRowsReplaced = true;
        if (Updating()) {
            FDirty = true;
            return;
        }
        Rebuild();
    });
    connect(FSourceModel, &QAbstractItemModel::rowsInserted, this, [this] {
        FRowsReplaced = true;
        if (Updating()) {
            FDirty = true;
            return;
        }
        Rebuild();
    });
    connect(FSourceModel, &QAbstractItemModel::rowsRemoved, this, [this] {
        FRowsReplaced = true;
        if (Updating()) {
            FDirty = true;
            return;
        }
        Rebuild();
    });
    connect(FSourceModel, &QAbstractItemModel::dataChanged, this,
            [this](const QModelIndex& tl, const QModelIndex& br) {
                // Cached cell output and measured sizes can be wrong after any edit, so they are
                // dropped even inside an update, when no repaint is sent.
                static_cast<TGridDelegate*>(FView->itemDelegate())->ClearCache();
                ForgetMeasures();
                if (Updating()) return;
                // Each changed source row is mapped to its view row and that whole row is
                // repainted. For example, source rows 3 to 5 go through ViewOfRecord, and a record
                // with no view row (v below 0) is skipped.
                for (int r = tl.row(); r <= br.row(); ++r) {
                    const int v = Rows().ViewOfRecord(r);
                    if (v >= 0) emit FRowModel->dataChanged(FRowModel->index(v, 0), FRowModel->index(v, ColumnCount() - 1));
                }
                FFooter->update();
            });
    // These two connections form the two-way link: a dataset cursor move reaches
    // OnRecordCursorMoved, and a change of the view's current index reaches OnCurrentChanged.
    connect(FSourceModel, &TDataSetModel::CurrentRecordChanged, this, &DataGrid::OnRecordCursorMoved);
    connect(FView->selectionModel(), &QItemSelectionModel::currentChanged, this, &DataGrid::OnCurrentChanged);
    connect(FView, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& idx) {
        // Double clicks on group rows, or outside any cell, are not reported.
        if (idx.isValid() && IsDataRow(idx.row())) emit DoubleClicked();
    });
    connect(FView->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int logical) {
        if (!FOptions.Sorting || logical < 0 || logical >= ColumnCount()) return;
        const TGridColumn* c = Column(logical);
        // Clicking the column that is already sorted ascending sorts it descending; any other
        // click, including one on a column sorted descending, sorts ascending. Repeated clicks on
        // one column therefore go ascending, descending, ascending.
        const Qt::SortOrder order = (Rows().SortColumn() == logical && Rows().SortOrder() == Qt::AscendingOrder)
                                        ? Qt::DescendingOrder
                                        : Qt::AscendingOrder;
        // SortBy gets the column's name, or its field when it has no name, and looks it up again
        // by ColumnByName and then ColumnByField.
        SortBy(c->Name().isEmpty() ? c->FieldName() : c->Name(), order);
    });
    connect(FView->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        // Resizes made while ApplyColumnLayout runs are ignored, so only the user's drags change
        // the stored widths.
        if (FApplyingLayout) return;
        if (logical >= 0 && logical < ColumnCount() && !FView->horizontalHeader()->isSectionHidden(logical)) {
            TGridColumn* c = Column(logical);
            // A drag below MinWidth is pushed back to MinWidth. resizeSection reports that new
            // size through this same handler, and that call stores it.
            if (size < c->MinWidth() && !FView->horizontalHeader()->isSectionHidden(logical)) {
                FView->horizontalHeader()->resizeSection(logical, c->MinWidth());
                return;
            }
            c->FWidth = size;
            c->FRule = TGridColumn::TWidthRule::Own;  // the user's width stays as the rows change
        }
        FFooter->update();
    });

    // Passing the current defaults through the setters pushes the initial options and styles into
    // the view and the group box.
    SetOptions(FOptions);
    SetStyles(FStyles);
}

DataGrid::~DataGrid()
{
    // A grid that is going away fits, measures and tells nothing: its form may already have
    // freed what the columns read (an image list that is a member of the form goes before
    // the form's child widgets) and its handlers read the form. Letting go of the dataset
    // below resets the source model, which would rebuild the rows and fit the columns again:
    // the grid hears nothing of its parts any more and says nothing.
    blockSignals(true);
    FView->viewport()->removeEventFilter(this);
    // With every connection from the models, the view and its headers cut, nothing they emit while
    // being torn down reaches this grid's handlers.
    QObject::disconnect(FSourceModel, nullptr, this, nullptr);
    QObject::disconnect(FView, nullptr, this, nullptr);
    QObject::disconnect(FView->selectionModel(), nullptr, this, nullptr);
    QObject::disconnect(FView->horizontalHeader(), nullptr, this, nullptr);
    FSourceModel->SetDataSet(nullptr);
    // The view, its headers and the footer read the columns while they go: they go first.
    delete FView;
    delete FFooter;
    delete FGroupBox;
    // The row and source models go only after every widget that shows them.
    delete FRowModel;
    delete FSourceModel;
}

QTableView* DataGrid::View() const { return FView; }
QWidget* DataGrid::GroupByBox() const { return FGroupBox; }
QWidget* DataGrid::FooterWidget() const { return FFooter; }

// Unbound mode reads the grid's own dataset; otherwise the bound one, which may be null.
TClientDataSet* DataGrid::Source() const { return FUnbound ? FUnboundRows.get() : FDataSet.data(); }

// The row bookkeeping lives in the row model, so sorting, filtering and grouping state go with it.
TGridRows& DataGrid::Rows() const { return FRowModel->Rows(); }

void DataGrid::SetDataSet(TClientDataSet* dataSet)
{
    FUnbound = false;
    FDataSet = dataSet;
    FSourceModel->SetDataSet(dataSet);  // resets: Rebuild follows (now or at EndUpdate)
    // Detached, the view holds its own columns and no rows at once, also inside an update:
    // it never keeps rows of a dataset it no longer reads (a loader may be filling it).
    if (!dataSet && FDirty) Rebuild();
}

// Returns null in unbound mode even when a bound dataset is remembered; SetUnbound(false) brings
// that dataset back.
TClientDataSet* DataGrid::DataSet() const { return FUnbound ? nullptr : FDataSet.data(); }

// The view keeps painting what it holds during an update: a widget whose painting is
// switched off shows whatever the window held there before (another tab's grid).
void DataGrid::BeginUpdate() { ++FUpdateCount; }

void DataGrid::EndUpdate()
{
    // An unmatched EndUpdate is ignored instead of driving the counter below zero. Only the
    // outermost call rebuilds, and only if something set FDirty: with two BeginUpdate calls, the
    // second EndUpdate does the work.
    if (FUpdateCount == 0) return;
    if (--FUpdateCount > 0) return;
    if (FDirty) Rebuild();
    FView->viewport()->update();
    FFooter->update();
}

void DataGrid::changeEvent(QEvent* e)
{
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) {
        // The view takes the grid's font so that a font set on the grid reaches the cells; sizes
        // measured with the old font are dropped.
        FView->setFont(font());
        ForgetMeasures();
    }
}

// ---- unbound mode

void DataGrid::EnsureUnboundStructure()
{
    // The unbound dataset is created on first use and lives as long as the grid.
    if (!FUnboundRows) FUnboundRows = std::make_unique<TClientDataSet>();
    // Field definitions are only rebuilt while the dataset is closed or empty; an open dataset
    // that holds rows keeps the fields it has.
    if (FUnboundRows->Active() && FUnboundRows->RecordCount() > 0) return;
    FUnboundRows->Close();
    FUnboundRows->ClearFieldDefs();
    for (const auto& c : FColumns) {
        dbx::TFieldType t = c->FDef.UnboundType;
        // Picture columns store bytes, so their field is a Blob whatever UnboundType says.
        if (c->FDef.Kind == TColumnKind::PictureBytes) t = dbx::TFieldType::Blob;
        FUnboundRows->AddFieldDef(c->FDef.Field.isEmpty() ? c->FDef.Name : c->FDef.Field, t);
    }
    // With no columns the dataset stays closed, since it has no fields to open with.
    if (!FColumns.empty()) FUnboundRows->Open();
}

void DataGrid::SetUnbound(bool on)
{
    // Switching to the mode the grid is already in does nothing, so the source model is not reset.
    if (on == FUnbound) return;
    FUnbound = on;
    if (on) {
        for (auto& c : FColumns)
            if (c->FDef.Field.isEmpty()) c->FDef.Field = c->FDef.Name;
        EnsureUnboundStructure();
        FSourceModel->SetDataSet(FUnboundRows.get());
    } else {
        // Switching back reads the remembered bound dataset again; the unbound rows stay in
        // FUnboundRows.
        FSourceModel->SetDataSet(FDataSet.data());
    }
}

int DataGrid::AppendRow(const QVariantList& values)
{
    // The first appended row switches the grid to unbound mode.
    if (!FUnbound) SetUnbound(true);
    EnsureUnboundStructure();
    TClientDataSet* ds = FUnboundRows.get();
    ds->Append();
    // Values go to fields by position, which follows column order. Extra values are dropped and
    // missing ones leave their fields unset.
    for (int i = 0; i < values.size() && i < ds->FieldCount(); ++i) ds->Fields(i)->SetValue(values[i]);
    ds->Post();
    // RecNo counts from 1 and the grid's record indexes from 0, so the third appended row returns
    // 2.
    return ds->RecNo() - 1;
}

void DataGrid::SetCellValue(int recordRow, const QString& columnName, const QVariant& value)
{
    // Only the unbound dataset is written; in bound mode this does nothing.
    if (!FUnbound || !FUnboundRows) return;
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return;
    TClientDataSet* ds = FUnboundRows.get();
    // The record index counts from 0 and RecNo from 1, hence the + 1.
    ds->SetRecNo(recordRow + 1);
    ds->Edit();
    ds->FieldByName(c->FDef.Field)->SetValue(value);
    ds->Post();
}

void DataGrid::ClearRows()
{
    // The rows are emptied while the fields stay, so later AppendRow calls need no new structure.
    if (FUnbound && FUnboundRows && FUnboundRows->Active()) FUnboundRows->EmptyDataSet();
}

// ---- columns

TGridColumn* DataGrid::AddColumn(TGridColumnDef def)
{
    // The first declared column drops the columns that ResolveFields generated from the dataset's
    // fields; from then on, ResolveFields keeps the declared list.
    if (FAutoColumns) {
        FColumns.clear();
        FAutoColumns = false;
    }
    // A column's index is its position in FColumns, which is also its logical header section.
    const int index = int(FColumns.size());
    FColumns.push_back(std::unique_ptr<TGridColumn>(new TGridColumn(this, index, std::move(def))));
    TGridColumn* c = FColumns.back().get();
    c->FWidth = c->FDef.Width;
    if (FUnbound) {
        if (c->FDef.Field.isEmpty()) c->FDef.Field = c->FDef.Name;
        EnsureUnboundStructure();
        // Setting the dataset resets the source model, and that reset leads to Rebuild, or only
        // marks FDirty inside an update.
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
    // Between the update calls, a batch of columns costs one Rebuild at EndUpdate instead of one
    // per column.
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
    // The comparison ignores case and the first match wins, so a later column with the same name
    // is never found here.
    for (const auto& c : FColumns)
        if (c->FDef.Name.compare(name, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

TGridColumn* DataGrid::ColumnByField(const QString& field) const
{
    // Columns without a field are skipped, so an empty search string cannot match them.
    for (const auto& c : FColumns)
        if (!c->FDef.Field.isEmpty() && c->FDef.Field.compare(field, Qt::CaseInsensitive) == 0) return c.get();
    return nullptr;
}

std::vector<TGridColumn*> DataGrid::VisibleColumns() const
{
    std::vector<TGridColumn*> out;
    auto* h = FView->horizontalHeader();
    // Header sections are walked in visual order, which the user may have changed by moving
    // columns, and each is mapped back to its logical column.
    for (int v = 0; v < h->count(); ++v) {
        const int logical = h->logicalIndex(v);
        if (logical >= 0 && logical < ColumnCount() && Column(logical)->Visible()) out.push_back(Column(logical));
    }
    // Columns the header has no section for yet follow at the end, in index order.
    if (h->count() < ColumnCount())
        for (const auto& c : FColumns)
            if (c->Visible() && c->Index() >= h->count()) out.push_back(c.get());
    return out;
}

void DataGrid::ColumnChanged(TGridColumn* c)
{
    // Every column is laid out again whichever one changed, so the column itself is not needed.
    Q_UNUSED(c);
    ApplyColumnLayout();
    FView->horizontalHeader()->viewport()->update();
    FFooter->update();
}

void DataGrid::ResolveFields()
{
    // Generated columns are rebuilt on every call, so they follow the dataset's current fields.
    if (FColumns.empty() || FAutoColumns) {
        // No declared columns: one text (or number) column per field.
        QStringList before;
        for (const auto& c : FColumns) before << c->FDef.Name;
        FColumns.clear();
        FAutoColumns = true;
        TClientDataSet* ds = Source();
        // While the source model is stale, no fields are read and the generated list stays empty.
        if (ds && ds->Active() && !FSourceModel->Stale()) {
            for (int i = 0; i < ds->FieldCount(); ++i) {
                TGridColumnDef d;
                d.Name = ds->Fields(i)->FieldName();
                d.Field = d.Name;
                const auto t = ds->Fields(i)->DataType();
                // Blob fields become picture columns; Integer, LargeInt, Float and Currency fields
                // become number columns; all others, DateTime and Boolean included, become text
                // columns.
                d.Kind = (t == dbx::TFieldType::Blob) ? TColumnKind::PictureBytes
                         : (IsNumberType(t) && t != dbx::TFieldType::DateTime && t != dbx::TFieldType::Boolean)
                             ? TColumnKind::Number
                             : TColumnKind::Text;
                FColumns.push_back(std::unique_ptr<TGridColumn>(new TGridColumn(this, i, d)));
            }
        }
        QStringList now;
        for (const auto& c : FColumns) now << c->FDef.Name;
        // The names are compared in order, so the same fields in the same order keep the row
        // settings, while a renamed, added, dropped or moved field resets them.
        if (now != before) {
            // Another structure: filters, sorting and grouping named the old columns.
            Rows().ResetSettings();
        }
    }
    TClientDataSet* ds = Source();
    const bool readable = ds && ds->Active() && !FSourceModel->Stale();
    for (auto& c : FColumns) {
        // A column whose field the source model does not find gets an index below 0, and
        // RecordText and RecordValue then return nothing for it.
        c->FFieldIndex = c->FDef.Field.isEmpty() ? -1 : FSourceModel->FieldIndex(c->FDef.Field);
        if (!readable || c->FFieldIndex < 0) continue;
        // FNumberField changes only when the field can be read; otherwise it keeps its earlier
        // value.
        if (const TField* f = ds->FindField(c->FDef.Field)) c->FNumberField = IsNumberType(f->DataType());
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
    // The pending flag is consumed first, so a rebuild asked for during this one is not lost.
    FDirty = false;
    // The focused record is taken before the rows change, because view row numbers change with
    // them.
    const int focusedRecord = FocusedRecord();
    static_cast<TGridDelegate*>(FView->itemDelegate())->ClearCache();
    ResolveFields();
    // The setCurrentIndex calls below must not move the dataset's cursor; OnCurrentChanged skips
    // that step while FSyncing is set.
    FSyncing = true;
    FRowModel->Rebuild();
    ForgetMeasures();
    // The flag is read and cleared in one step, so ColumnsFollowRows runs only after rows were
    // replaced, and not on rebuilds for sorting or filtering.
    if (std::exchange(FRowsReplaced, false)) ColumnsFollowRows();
    ApplyColumnLayout();
    // The focus goes to the dataset's current record, else to the first row.
    TClientDataSet* ds = Source();
    int row = -1;
    // Focus prefers the dataset's current record, then the record focused before, then the first
    // row. If the cursor is on record 7, which is filtered out, and record 2 was focused and is
    // still shown, record 2's view row gets the focus.
    if (ds && ds->Active() && !FSourceModel->Stale()) row = Rows().ViewOfRecord(int(ds->CurrentRow()));
    if (row < 0) row = Rows().ViewOfRecord(focusedRecord);
    if (row < 0 && FRowModel->rowCount() > 0) row = 0;
    if (row >= 0) {
        // The focused column is kept; if none is focused, the first visible column is taken.
        int col = FView->currentIndex().column();
        if (col < 0) {
            const auto vis = VisibleColumns();
            col = vis.empty() ? 0 : vis.front()->Index();
        }
        FView->setCurrentIndex(FRowModel->index(row, std::max(col, 0)));
    }
    FSyncing = false;
    const int now = FocusedRowIndex();
    // OnCurrentChanged already reports changes made through setCurrentIndex and updates
    // FLastFocused, so this only reports a change that it has not seen.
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
    // The old option has to be compared before FOptions is overwritten.
    const bool regroup = o.GroupFooters != FOptions.GroupFooters;
    FOptions = o;
    ForgetMeasures();  // the footers measured with the numbers may have come or gone
    Rows().SetGroupFooters(o.GroupFooters);
    ApplyOptionsToView();
    // Rows are flattened again only when the group-footer option changes and there are groups for
    // footer rows to appear under.
    if (regroup && Rows().GroupCount() > 0) FRowModel->Reflatten();
}

void DataGrid::ApplyOptionsToView()
{
    const TGridOptions& o = FOptions;
    FView->setSelectionBehavior(o.RowSelect ? QAbstractItemView::SelectRows : QAbstractItemView::SelectItems);
    FView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    FView->horizontalHeader()->setVisible(o.ShowHeader);
    FView->horizontalHeader()->setFixedHeight(o.HeaderHeight);
    FView->verticalHeader()->setDefaultSectionSize(o.RowHeight);
    // An indicator width of zero or less hides the row indicator, and its fixed width is clamped
    // to zero.
    FView->verticalHeader()->setVisible(o.IndicatorWidth > 0);
    FView->verticalHeader()->setFixedWidth(std::max(o.IndicatorWidth, 0));
    FView->setVerticalScrollMode(o.ScrollByPixel ? QAbstractItemView::ScrollPerPixel : QAbstractItemView::ScrollPerItem);
    FView->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    FView->setSortingEnabled(false);  // sorting is the row model's, by header clicks
    // Also with the columns stretched: a column that its numbers keep wider than its share scrolls.
    FView->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ApplyColumnLayout();
    FGroupBox->setVisible(o.GroupByBox);
    FFooter->setVisible(o.Footer);
    FView->viewport()->update();
}

void DataGrid::SetStyles(const TGridStyles& s)
{
    FStyles = s;
    QPalette pal = FView->palette();
    // Base and Window both take the background colour, so the empty area below the last row
    // matches the cells.
    pal.setColor(QPalette::Base, s.Background);
    pal.setColor(QPalette::Window, s.Background);
    pal.setColor(QPalette::Text, s.Text);
    FView->setPalette(pal);
    QPalette gp = FGroupBox->palette();
    // The group box uses a lighter shade of the header colour (115%), with the header text colour.
    gp.setColor(QPalette::Window, s.Header.lighter(115));
    gp.setColor(QPalette::WindowText, s.HeaderText);
    FGroupBox->setPalette(gp);
    FView->viewport()->update();
    FView->horizontalHeader()->viewport()->update();
}

void DataGrid::SetRowHeight(int h)
{
    // Only the row height changes; the rest of ApplyOptionsToView is not run again.
    FOptions.RowHeight = h;
    FView->verticalHeader()->setDefaultSectionSize(h);
}

// ---- values

QString DataGrid::RecordText(int record, const TGridColumn* column) const
{
    // A column without a resolved field yields an empty string, and the source model is not asked.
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
    // The field index is passed on as it is, so an unknown field name is left to the source model
    // to answer.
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
    // New summaries can change the measured widths, so those measurements are dropped.
    ForgetMeasures();
    FFooter->update();
}

void DataGrid::SetGroupSummaries(const std::vector<TGridSummary>& s)
{
    FGroupSummaries = s;
    ForgetMeasures();
    FView->viewport()->update();
}

const TGridSummary* DataGrid::FindSummary(const std::vector<TGridSummary>& list, const TGridColumn* c) const
{
    if (!c) return nullptr;
    // A summary matches by the column's name or by its field, ignoring case; the first matching
    // summary in the list wins.
    for (const auto& s : list)
        if ((!c->Name().isEmpty() && s.Column.compare(c->Name(), Qt::CaseInsensitive) == 0) ||
            (!c->FieldName().isEmpty() && s.Column.compare(c->FieldName(), Qt::CaseInsensitive) == 0))
            return &s;
    return nullptr;
}

DataGrid::TSummaryOf DataGrid::Summarize(const TGridSummary& s, const std::vector<int>& records) const
{
    // Count counts every record it is given, empty cells included, whatever field is named.
    if (s.Kind == TSummaryKind::Count) return {QVariant(qlonglong(records.size())), QString()};
    QString field = s.Field;
    // Without an explicit field, the summary's column name leads to that column's field; if no
    // column matches, the name itself is taken as the field.
    if (field.isEmpty()) {
        const TGridColumn* c = ColumnByName(s.Column);
        if (!c) c = ColumnByField(s.Column);
        field = c ? c->FieldName() : s.Column;
    }
    const int fi = FSourceModel->FieldIndex(field);
    // An unknown field or no dataset gives an invalid value with no fault, which shows as an empty
    // footer.
    if (fi < 0 || !Source()) return {};
    const auto& t = Source()->Table();
    double sum = 0, lo = 0, hi = 0;
    qint64 n = 0;
    for (int r : records) {
        // Empty cells and records past the table's end do not count toward n, so Average divides
        // by the values actually found: 2, empty and 4 give a sum of 6, an n of 2 and an average
        // of 3.
        if (r >= t.RowCount() || t.IsNull(r, fi)) continue;  // an empty cell holds no amount
        // A value that is no number is not left out: a sum without it would read as the
        // sum of every row. The summary is none, and says why.
        double v = 0;
        try {
            v = t.AsFloat(r, fi);
        } catch (const Exception& e) {
            // The first value that cannot be read as a number ends the summary, and its message
            // becomes the fault.
            return {QVariant(), e.Message()};
        }
        if (!std::isfinite(v))
            return {QVariant(), QStringLiteral("'%1' is not a valid floating point value").arg(FormatFloat(QString(), v))};
        // The first value seeds both lo and hi, so they are not pulled toward the initial 0:
        // values 5 and 7 give a minimum of 5, not 0.
        if (n == 0) lo = hi = v;
        lo = std::min(lo, v);
        hi = std::max(hi, v);
        sum += v;
        ++n;
    }
    if (n == 0) return {};  // nothing to add: an empty footer
    switch (s.Kind) {
    case TSummaryKind::Sum: return {QVariant(sum), QString()};
    case TSummaryKind::Average: return {QVariant(sum / double(n)), QString()};
    case TSummaryKind::Min: return {QVariant(lo), QString()};
    case TSummaryKind::Max: return {QVariant(hi), QString()};
    // Count returned earlier; its case is here only so that the switch names every kind.
    case TSummaryKind::Count: break;
    }
    return {};
}

QVariant DataGrid::SummaryValue(const TGridSummary& s, const std::vector<int>& records) const
{
    return Summarize(s, records).Value;
}

QString DataGrid::SummaryText(const TGridSummary& s, const std::vector<int>& records) const
{
    return SummaryText(s, Summarize(s, records));
}

QString DataGrid::SummaryText(const TGridSummary& s, const TSummaryOf& sum) const
{
    // Any fault shows as "###" instead of a number built from some of the rows.
    if (!sum.Fault.isEmpty()) return QStringLiteral("###");
    const QVariant& v = sum.Value;
    if (!v.isValid()) return QString();
    if (s.Kind == TSummaryKind::Count) return QString::number(v.toLongLong());
    // An explicit Format wins over the field's DisplayFormat; with neither, FormatFloat gets an
    // empty format.
    if (!s.Format.isEmpty()) return FormatFloat(s.Format, v.toDouble());
    QString field = s.Field;
    if (field.isEmpty()) {
        const TGridColumn* c = ColumnByName(s.Column);
        if (!c) c = ColumnByField(s.Column);
        field = c ? c->FieldName() : s.Column;
    }
    TClientDataSet* ds = Source();
    // The field's display format is only read while the source model is not stale.
    const TField* f = (ds && !FSourceModel->Stale()) ? ds->FindField(field) : nullptr;
    return FormatFloat(f ? f->DisplayFormat() : QString(), v.toDouble());
}

QString DataGrid::FooterText(const QString& column) const
{
    TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    const TGridSummary* s = FindSummary(FFooterSummaries, c);
    // The footer summarizes the records that Rows().Records() returns, in view order.
    return s ? SummaryText(*s, Rows().Records()) : QString();
}

QVariant DataGrid::FooterValue(const QString& column) const
{
    TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    const TGridSummary* s = FindSummary(FFooterSummaries, c);
    return s ? SummaryValue(*s, Rows().Records()) : QVariant();
}

QString DataGrid::GroupFooterText(int group, const QString& column) const
{
    if (group < 0 || group >= GroupCount()) return QString();
    TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    const TGridSummary* s = FindSummary(FGroupSummaries, c);
    return s ? SummaryText(*s, Rows().Group(group).Records) : QString();
}

// ---- grouping

void DataGrid::SetGroupColumn(const QString& columnName)
{
    // An empty name removes the grouping (index -1); any other name is looked up by column name,
    // then by field.
    TGridColumn* c = columnName.isEmpty() ? nullptr : ColumnByName(columnName);
    if (!c && !columnName.isEmpty()) c = ColumnByField(columnName);
    Rows().SetGroupColumn(c ? c->Index() : -1);
    if (Updating())
        FDirty = true;
    else
        Rebuild();
}

QString DataGrid::GroupColumn() const
{
    // Returns the column's Name, which is empty for a column known only by its field.
    return Rows().GroupColumn() >= 0 ? Column(Rows().GroupColumn())->Name() : QString();
}

int DataGrid::GroupCount() const { return Rows().GroupCount(); }

QString DataGrid::GroupValue(int group) const
{
    return group >= 0 && group < GroupCount() ? Rows().Group(group).Text : QString();
}

int DataGrid::GroupRecordCount(int group) const
{
    return group >= 0 && group < GroupCount() ? int(Rows().Group(group).Records.size()) : 0;
}

bool DataGrid::GroupExpanded(int group) const
{
    return group >= 0 && group < GroupCount() && Rows().Group(group).Expanded;
}

void DataGrid::SetGroupExpanded(int group, bool expanded)
{
    if (group < 0 || group >= GroupCount()) return;
    Rows().SetExpanded(group, expanded);
    // The focus moves to the group's own row without moving the dataset's cursor; a group without
    // a view row falls back to row 0.
    FSyncing = true;
    FRowModel->Reflatten();
    const int row = std::max(Rows().ViewRowOfGroup(group), 0);
    if (FRowModel->rowCount() > 0) FView->setCurrentIndex(FRowModel->index(row, std::max(0, FView->currentIndex().column())));
    FSyncing = false;
}

void DataGrid::FullCollapse()
{
    Rows().SetAllExpanded(false);
    FSyncing = true;
    FRowModel->Reflatten();
    // Collapsing everything puts the focus on the first row and the first column.
    if (FRowModel->rowCount() > 0) FView->setCurrentIndex(FRowModel->index(0, 0));
    FSyncing = false;
}

void DataGrid::FullExpand()
{
    Rows().SetAllExpanded(true);
    // Expanding everything neither moves the focus nor sets FSyncing.
    FRowModel->Reflatten();
}

void DataGrid::UpdateGroupBox()
{
    // While grouped, the group box shows the grouped column's caption in brackets; otherwise it
    // shows a fixed prompt.
    if (Rows().GroupColumn() >= 0)
        FGroupBox->setText(QStringLiteral("[ %1 ]").arg(Column(Rows().GroupColumn())->Caption()));
    else
        FGroupBox->setText(QStringLiteral("Gruplamak için kolon başlığını buraya sürükleyin"));
}

// ---- filtering, sorting, search

void DataGrid::SetFilter(const QString& columnName, const QStringList& values)
{
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return;
    // The filter is kept by column index, and the rows are rebuilt at once, with a header repaint
    // to follow.
    Rows().SetFilter(c->Index(), values);
    Rebuild();
    FView->horizontalHeader()->viewport()->update();
}

void DataGrid::ClearFilter()
{
    // Without any filter nothing is rebuilt, and the header is not repainted.
    if (!Rows().Filtered()) return;
    Rows().ClearFilters();
    if (Updating())
        FDirty = true;
    else
        Rebuild();
    FView->horizontalHeader()->viewport()->update();
}

bool DataGrid::Filtered() const { return Rows().Filtered(); }

QStringList DataGrid::FilterValues(const QString& columnName) const
{
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return {};
    return Rows().FilterValues(c->Index());
}

QStringList DataGrid::DistinctValues(const QString& columnName) const
{
    TGridColumn* c = ColumnByName(columnName);
    if (!c) c = ColumnByField(columnName);
    if (!c) return {};
    return Rows().DistinctTexts(c->Index());
}

void DataGrid::ShowFilterMenu(int column, const QPoint& globalPos)
{
    if (column < 0 || column >= ColumnCount()) return;
    const TGridColumn* c = Column(column);
    const QString key = c->Name().isEmpty() ? c->FieldName() : c->Name();
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("filterMenu"));
    // The first item stands for no filter: choosing it passes an empty value list.
    QAction* all = menu.addAction(QStringLiteral("(Tümü)"));
    menu.addSeparator();
    const QStringList values = DistinctValues(key);
    const QStringList current = FilterValues(key);
    // At most 500 distinct values are offered, and each item's text is elided to fit 400 pixels.
    constexpr int kMaxItems = 500;
    constexpr qsizetype kMenuChars = 200;
    constexpr int kMenuWidth = 400;
    for (int i = 0; i < values.size() && i < kMaxItems; ++i) {
        // A value of megabytes would be laid out whole in its item, and a long one make the
        // menu wider than the screen: an item shows the value's beginning.
        const QString shown = menu.fontMetrics().elidedText(ShownPart(values[i], kMenuChars), Qt::ElideRight, kMenuWidth);
        // An empty value gets a placeholder label but still carries the empty string, so it can be
        // filtered on.
        QAction* a = menu.addAction(values[i].isEmpty() ? QStringLiteral("(Boş)") : shown);
        a->setCheckable(true);
        a->setChecked(current.contains(values[i]));
        // The whole value travels in the action's data, so the filter uses it and not the elided
        // label.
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
    // The menu appears only when column choosing or the group box is switched on.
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
            // Ticking or clearing an item shows or hides its column at once, while the menu is
            // still open.
            connect(a, &QAction::toggled, this, [col](bool on) { col->SetVisible(on); });
        }
    }
    if (FOptions.GroupByBox && column >= 0 && column < ColumnCount()) {
        menu.addSeparator();
        const QString name = Column(column)->Name().isEmpty() ? Column(column)->FieldName() : Column(column)->Name();
        connect(menu.addAction(QStringLiteral("Bu Kolona Göre Grupla")), &QAction::triggered, this,
                [this, name] { SetGroupColumn(name); });
        if (Rows().GroupColumn() >= 0)
            connect(menu.addAction(QStringLiteral("Gruplamayı Kaldır")), &QAction::triggered, this,
                    [this] { SetGroupColumn(QString()); });
    }
    // A menu with no items, for example grouping only and no column under the mouse, is not shown.
    if (!menu.isEmpty()) menu.exec(globalPos);
}

void DataGrid::SortBy(const QString& columnName, Qt::SortOrder order)
{
    // An empty name clears the sort (index -1) with the given order.
    TGridColumn* c = columnName.isEmpty() ? nullptr : ColumnByName(columnName);
    if (!c && !columnName.isEmpty()) c = ColumnByField(columnName);
    Rows().SetSort(c ? c->Index() : -1, order);
    Rebuild();
    FView->horizontalHeader()->viewport()->update();
}

bool DataGrid::IncSearch(const QString& text)
{
    // Empty text clears the search and counts as found.
    if (text.isEmpty()) {
        FSearchText.clear();
        return true;
    }
    // The search reads the focused column if it is visible, otherwise the first visible column.
    int col = FocusedColumn();
    if (col < 0 || col >= ColumnCount() || !Column(col)->Visible()) {
        const auto vis = VisibleColumns();
        if (vis.empty()) return false;
        col = vis.front()->Index();
    }
    const TGridColumn* c = Column(col);
    const QString want = UpperTr(text);
    const int n = FRowModel->rowCount();
    // The search starts at the focused row itself and wraps around: with 10 rows and row 8
    // focused, it tries rows 8, 9, then 0 to 7. Starting on the focused row keeps the focus there
    // while more typed letters still match it.
    const int start = std::max(FocusedRowIndex(), 0);
    for (int i = 0; i < n; ++i) {
        const int row = (start + i) % n;
        const TGridRows::TEntry e = Rows().At(row);
        // Only data rows are searched; group rows are passed over.
        if (e.Kind != TGridRows::TKind::Data || e.Ref < 0) continue;
        const QString t = RecordText(e.Ref, c);
        // The first text.size() characters of the cell are compared after both are upper-cased, so
        // "ab" matches a cell that begins with "ABC".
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
    return Rows().RecordCountInView();
}

bool DataGrid::IsDataRow(int viewRow) const
{
    const TGridRows::TEntry e = Rows().At(viewRow);
    return viewRow >= 0 && viewRow < ViewRowCount() && e.Kind == TGridRows::TKind::Data && e.Ref >= 0;
}

bool DataGrid::IsGroupRow(int viewRow) const
{
    return viewRow >= 0 && viewRow < ViewRowCount() && Rows().At(viewRow).Kind == TGridRows::TKind::Group;
}

int DataGrid::RecordOfViewRow(int viewRow) const { return IsDataRow(viewRow) ? Rows().At(viewRow).Ref : -1; }

int DataGrid::ViewRowOfRecord(int record) const { return Rows().ViewOfRecord(record); }

// A matching column name wins; otherwise the name is read as a field straight from the source,
// even if no column shows that field.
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

namespace {
DataGrid::TShownCell Shown(const gridlook::TCellText& cell, const QFont& font)
{
    bool cut = false;
    DataGrid::TShownCell out;
    out.Text = gridlook::FittedText(cell, font, &cut);
    out.Hint = gridlook::CellHint(cell, cut);
    return out;
}
}  // namespace

DataGrid::TShownCell DataGrid::ShownCell(int viewRow, const QString& column) const
{
    const TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    // The cell's rectangle is the column's section width by the row's height, so the text is
    // fitted as painting would fit it.
    if (!c || viewRow < 0 || viewRow >= ViewRowCount()) return {};
    const QRect r(0, 0, FView->horizontalHeader()->sectionSize(c->Index()), FView->rowHeight(viewRow));
    const auto* d = static_cast<const TGridDelegate*>(FView->itemDelegate());
    // A custom-drawn data cell has no text to report, only the delegate's hint.
    if (c->CustomDraw() && IsDataRow(viewRow))
        return TShownCell{QString(), d->Hint(viewRow, c->Index(), r, FView->font())};
    if (IsGroupRow(viewRow)) {
        // A group row is fitted across the whole width of the viewport, not within one column.
        TShownCell group =
            Shown(d->GroupCell(viewRow, QRect(0, 0, FView->viewport()->width(), FView->rowHeight(viewRow))), FView->font());
        group.Hint.clear();  // a group row has no tool tip
        return group;
    }
    return Shown(d->TextCell(viewRow, c->Index(), r), FView->font());
}

DataGrid::TShownCell DataGrid::ShownFooterCell(const QString& column) const
{
    const TGridColumn* c = ColumnByName(column);
    if (!c) c = ColumnByField(column);
    if (!c) return {};
    // The footer cell is built over the same records the footer summarizes and measured with the
    // view's font.
    return Shown(FFooter->Cell(c->Index(), Rows().Records()), FView->font());
}

std::vector<int> DataGrid::RecordsInViewOrder() const { return Rows().Records(); }

std::vector<DataGrid::ExportLine> DataGrid::ExportLines() const
{
    std::vector<ExportLine> out;
    // With grouping, each group gives a caption line with record -1, followed by all its records,
    // whether the group is expanded or not.
    if (Rows().GroupColumn() >= 0) {
        for (int g = 0; g < Rows().GroupCount(); ++g) {
            out.push_back({true, -1, FRowModel->GroupCaption(g)});
            for (int r : Rows().Group(g).Records) out.push_back({false, r, QString()});
        }
        return out;
    }
    for (int r : Rows().Records()) out.push_back({false, r, QString()});
    return out;
}

int DataGrid::FocusedRowIndex() const
{
    const QModelIndex i = FView->currentIndex();
    return i.isValid() ? i.row() : -1;
}

void DataGrid::SetFocusedRowIndex(int viewRow)
{
    // A row out of range clears the current index instead of being clamped.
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
    // With nothing focused, the column is set on row 0; with no rows at all, nothing happens.
    const int row = std::max(FocusedRowIndex(), 0);
    if (row < ViewRowCount()) FView->setCurrentIndex(FRowModel->index(row, column));
}

void DataGrid::OnCurrentChanged(const QModelIndex& cur, const QModelIndex& prev)
{
    // The row indicator is only repainted when the focused row changes.
    if (cur.row() != prev.row()) FView->verticalHeader()->viewport()->update();
    const int now = cur.isValid() ? cur.row() : -1;
    if (!FSyncing) {
        // The dataset's cursor follows the focused record, as a data-aware grid's does.
        TClientDataSet* ds = Source();
        const int rec = RecordOfViewRow(now);
        // The cursor only follows a user's move, onto a data row, while the dataset is open and
        // browsing, its controls enabled, the record in range and different from the current one.
        if (ds && rec >= 0 && ds->Active() && !ds->ControlsDisabled() && !FSourceModel->Stale() &&
            ds->State() == TDataSetState::dsBrowse && rec < ds->RecordCount() && ds->CurrentRow() != rec) {
            FSyncing = true;
            // SetRecNo counts from 1. FSyncing stops the cursor-moved signal from coming back
            // through OnRecordCursorMoved.
            ds->SetRecNo(rec + 1);
            FSyncing = false;
        }
    }
    // This is reported with view rows, -1 for none, also for moves made while FSyncing was set.
    if (now != FLastFocused) {
        const int before = FLastFocused;
        FLastFocused = now;
        emit FocusedRecordChanged(before, now);
    }
}

void DataGrid::OnRecordCursorMoved(int record)
{
    // Moves the grid caused itself are ignored, and so are moves during an update, when Rebuild
    // later focuses the dataset's current record.
    if (FSyncing || Updating()) return;
    const int row = Rows().ViewOfRecord(record);
    // A record without a view row, for example one filtered out, or a row that is already focused,
    // leaves the focus as it is.
    if (row < 0 || row == FocusedRowIndex()) return;
    FSyncing = true;
    FView->setCurrentIndex(FRowModel->index(row, std::max(0, FView->currentIndex().column())));
    FSyncing = false;
}
