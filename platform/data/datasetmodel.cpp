/*
 * Implements the observer side of the grid model. SetDataSet registers the model with a dataset.
 * Each notification then either drives Qt's begin/end row calls on the model's own thread or, from
 * any other thread, schedules one queued full reset. FRows and FCols are cached counts that views
 * see through rowCount and columnCount, and ResetNow refreshes them. Cell reads go straight to the
 * dataset's record table. They answer nothing while FStale marks a pending reset.
 */
#include "platform/data/datasetmodel.h"

#include <QThread>

TDataSetModel::TDataSetModel(QObject* parent) : QAbstractTableModel(parent) {}

TDataSetModel::~TDataSetModel()
{
    // Unregistering keeps the dataset from calling back into a destroyed model.
    if (FDataSet) FDataSet->RemoveObserver(this);
}

void TDataSetModel::SetDataSet(TClientDataSet* dataSet)
{
    // Attaching the same dataset again only refreshes, so the model is never registered twice.
    if (FDataSet == dataSet) {
        ResetNow();
        return;
    }
    if (FDataSet) FDataSet->RemoveObserver(this);
    FDataSet = dataSet;
    if (FDataSet) FDataSet->AddObserver(this);
    ResetNow();
}

bool TDataSetModel::OnOwnThread() const { return QThread::currentThread() == thread(); }

void TDataSetModel::ResetNow()
{
    beginResetModel();
    // Clearing the flag inside the reset bracket lets reads resume together with the fresh counts.
    FStale = false;
    if (FDataSet && FDataSet->Active()) {
        FRows = int(FDataSet->RecordCount());
        FCols = FDataSet->FieldCount();
    } else {
        FRows = 0;
        // An inactive dataset shows no rows, but its column count still comes from its current
        // fields.
        FCols = FDataSet ? FDataSet->FieldCount() : 0;
    }
    endResetModel();
}

void TDataSetModel::ScheduleReset()
{
    // exchange returns the previous value, so a burst of cross-thread notifications queues only
    // one ResetNow, and ResetNow clears the flag again.
    if (FStale.exchange(true)) return;  // one reset is already on its way
    // The queued call runs later in the event loop of the model's own thread.
    QMetaObject::invokeMethod(this, [this] { ResetNow(); }, Qt::QueuedConnection);
}

int TDataSetModel::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FRows; }

int TDataSetModel::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : FCols; }

QString TDataSetModel::DisplayText(int row, int col) const
{
    if (!FDataSet || FStale || row < 0 || row >= FRows || col < 0 || col >= FCols) return QString();
    const auto& t = FDataSet->Table();
    // The cached counts can lag behind the record table, so the table's own size is checked as
    // well.
    if (row >= t.RowCount() || col >= t.ColumnCount()) return QString();
    return FieldDisplayText(t, row, col, FDataSet->Fields(col)->DisplayFormat());
}

QVariant TDataSetModel::RawValue(int row, int col) const
{
    if (!FDataSet || FStale || row < 0 || row >= FRows || col < 0 || col >= FCols) return QVariant();
    const auto& t = FDataSet->Table();
    if (row >= t.RowCount() || col >= t.ColumnCount() || t.IsNull(row, col)) return QVariant();
    // DateTime values are stored as days in a float column and are converted here, so the raw
    // value is a QDateTime.
    if (t.Column(col).Type == dbx::TFieldType::DateTime) return DateTimeFromDays(t.AsFloat(row, col));
    return t.Value(row, col);
}

int TDataSetModel::FieldIndex(const QString& fieldName) const
{
    if (!FDataSet || FStale) return -1;
    const TField* f = FDataSet->FindField(fieldName);
    return f ? f->Index() : -1;
}

QVariant TDataSetModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid()) return QVariant();
    switch (role) {
    case Qt::DisplayRole: return DisplayText(index.row(), index.column());
    case Qt::EditRole:
    // Editors get the same raw value as RawValueRole.
    case RawValueRole: return RawValue(index.row(), index.column());
    default: return QVariant();
    }
}

QVariant TDataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole) return QVariant();
    if (orientation == Qt::Horizontal) {
        if (!FDataSet || FStale || section < 0 || section >= FCols || section >= FDataSet->FieldCount())
            return QVariant();
        return FDataSet->Fields(section)->FieldName();
    }
    // Rows are numbered from 1, so section 0 shows 1, the same as RecNo.
    return section + 1;
}

void TDataSetModel::DataSetChanged()
{
    if (!OnOwnThread()) return ScheduleReset();
    ResetNow();
}

void TDataSetModel::RowsInserted(qsizetype first, qsizetype last)
{
    if (!OnOwnThread()) return ScheduleReset();
    // The record store has the rows already; the views learn of them now.
    beginInsertRows(QModelIndex(), int(first), int(last));
    // The count is read from the dataset rather than computed as last - first + 1, so it always
    // matches the table.
    FRows = FDataSet ? FDataSet->RecordCount() : 0;
    endInsertRows();
}

void TDataSetModel::RowsRemoved(qsizetype first, qsizetype last)
{
    if (!OnOwnThread()) return ScheduleReset();
    beginRemoveRows(QModelIndex(), int(first), int(last));
    FRows = FDataSet ? FDataSet->RecordCount() : 0;
    endRemoveRows();
}

void TDataSetModel::RowChanged(qsizetype row)
{
    if (!OnOwnThread()) return ScheduleReset();
    // Rows outside the cached count, or a model with no columns, would give invalid indexes for
    // dataChanged.
    if (row < 0 || row >= FRows || FCols == 0) return;
    emit dataChanged(index(int(row), 0), index(int(row), FCols - 1));
}

void TDataSetModel::CurrentChanged(qsizetype row)
{
    if (!OnOwnThread()) return ScheduleReset();
    emit CurrentRecordChanged(int(row));
}

void TDataSetModel::DataSetDestroyed()
{
    // The pointer is cleared first, so neither the reset nor the destructor touches the destroyed
    // dataset.
    FDataSet = nullptr;
    if (!OnOwnThread()) return ScheduleReset();
    ResetNow();
}
