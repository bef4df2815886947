#pragma once
// Qt table model over a TClientDataSet: one model row per record, one model column per
// field. It reads the record store directly (no copy of the rows) and follows the
// dataset's changes as its observer.
//
// Threads: the model belongs to the thread that created it (the GUI thread). A background
// loader fills a dataset while no model is attached to it; should a change still arrive
// from another thread, the model does not touch its views there but schedules a full
// reset on its own thread and answers no data until then. While the dataset's controls
// are disabled the model stays quiet; enabling them again resets it once.
#include "platform/data/clientdataset.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <atomic>

class TDataSetModel : public QAbstractTableModel, private IDataSetObserver {
    Q_OBJECT
public:
    // Role of the raw value of a cell (invalid variant for null; dates as QDateTime).
    static constexpr int RawValueRole = Qt::UserRole + 1;

    explicit TDataSetModel(QObject* parent = nullptr);
    ~TDataSetModel() override;

    // Attach (or detach with nullptr): the model resets to the dataset's current content.
    void SetDataSet(TClientDataSet* dataSet);
    TClientDataSet* DataSet() const { return FDataSet; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

    // Direct access for painting and summaries (no QVariant on the way).
    QString DisplayText(int row, int col) const;
    QVariant RawValue(int row, int col) const;
    int FieldIndex(const QString& fieldName) const;  // -1 when absent
    bool Stale() const { return FStale.load(); }

signals:
    void CurrentRecordChanged(int row);  // the dataset's cursor moved (row = RecNo - 1)

private:
    void DataSetChanged() override;
    void RowsInserted(qsizetype first, qsizetype last) override;
    void RowsRemoved(qsizetype first, qsizetype last) override;
    void RowChanged(qsizetype row) override;
    void CurrentChanged(qsizetype row) override;
    void DataSetDestroyed() override;
    bool OnOwnThread() const;
    void ScheduleReset();
    void ResetNow();

    TClientDataSet* FDataSet = nullptr;
    int FRows = 0;
    int FCols = 0;
    std::atomic<bool> FStale{false};
};
