/*
 * Presents TGridRows to Qt's views as a flat table model, and serves as their row source: it reads
 * record counts, texts and values through the grid's source model and columns. Rebuild recomputes
 * the rows and resets the view, while Reflatten only lays the groups out again. data maps each
 * view row through TGridRows::At to a data, group or group footer entry.
 */
#include "platform/widgets/grid/gridparts.h"

#include "platform/data/datasetmodel.h"

TGridRowModel::TGridRowModel(DataGrid* g) : QAbstractTableModel(g), G(g), FRows(*this) {}

// ---- the records, as the rows read them

int TGridRowModel::RecordCount() const { return G->FSourceModel->rowCount(); }

int TGridRowModel::ColumnCount() const { return G->ColumnCount(); }

// The column index is resolved to the grid's column object, and the grid produces the cell's text
// or value.
QString TGridRowModel::Text(int record, int column) const { return G->RecordText(record, G->Column(column)); }

QVariant TGridRowModel::Value(int record, int column) const { return G->RecordValue(record, G->Column(column)); }

// ---- the model

void TGridRowModel::Rebuild()
{
    beginResetModel();
    // FCols is updated inside the reset, so the view learns of the new column count together with
    // the new rows.
    FCols = G->ColumnCount();
    FRows.Compute();
    endResetModel();
}

void TGridRowModel::Reflatten()
{
    // Without groups there are no group rows to fold, so the view is not reset.
    if (!FRows.Grouped()) return;  // no groups: nothing to fold
    beginResetModel();
    FRows.Flatten();
    endResetModel();
}

QString TGridRowModel::GroupCaption(int group, qsizetype most) const
{
    const int column = FRows.GroupColumn();
    if (group < 0 || group >= FRows.GroupCount() || column < 0) return QString();
    const QString& value = FRows.Group(group).Text;
    // For a column captioned "Kdv" and a group text "18", the caption is "Kdv : 18".
    return G->Column(column)->Caption() + QStringLiteral(" : ") + (most < 0 ? value : ShownPart(value, most));
}

int TGridRowModel::rowCount(const QModelIndex& p) const { return p.isValid() ? 0 : FRows.RowCount(); }

int TGridRowModel::columnCount(const QModelIndex& p) const { return p.isValid() ? 0 : FCols; }

QVariant TGridRowModel::data(const QModelIndex& index, int role) const
{
    // FCols can exceed the grid's current column count until the next Rebuild; such cells give
    // nothing.
    if (!index.isValid() || role != Qt::DisplayRole || index.column() >= G->ColumnCount()) return QVariant();
    const TGridRows::TEntry e = FRows.At(index.row());
    const TGridColumn* c = G->Column(index.column());
    switch (e.Kind) {
    // A Ref of -1 marks a row out of range, which shows empty.
    case TGridRows::TKind::Data: return e.Ref < 0 ? QVariant() : QVariant(G->RecordText(e.Ref, c));
    // The full caption goes in the first column only; group rows are painted across the whole
    // width elsewhere.
    case TGridRows::TKind::Group: return index.column() == 0 ? QVariant(GroupCaption(e.Ref)) : QVariant();
    case TGridRows::TKind::GroupFooter:
        if (const TGridSummary* s = G->FindSummary(G->FGroupSummaries, c))
            return G->SummaryText(*s, FRows.Group(e.Ref).Records);
        break;
    }
    return QVariant();
}

QVariant TGridRowModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (role != Qt::DisplayRole) return QVariant();
    if (o == Qt::Horizontal) return section < G->ColumnCount() ? G->Column(section)->Caption() : QVariant();
    return QVariant();
}

Qt::ItemFlags TGridRowModel::flags(const QModelIndex& index) const
{
    if (!index.isValid() || index.column() >= G->ColumnCount()) return Qt::NoItemFlags;
    // Cells of a column that is not focusable stay enabled but cannot be selected.
    if (!G->Column(index.column())->Focusable()) return Qt::ItemIsEnabled;
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}
