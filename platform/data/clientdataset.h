#pragma once
// The in-memory client dataset: a cursor over a dbx::TDBXTable with typed fields, the
// edit states of a dataset (browse, edit, insert), data packets from the server and the
// copy of a table reader. Grids see it through TDataSetModel (datasetmodel.h), which
// subscribes as an observer.
#include "platform/dbx/dbxtable.h"
#include "platform/rtl/exception.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

ZELVO_EXCEPTION(EDatabaseError, Exception)

class TDBXReader;
class TClientDataSet;

enum class TDataSetState { dsInactive, dsBrowse, dsEdit, dsInsert };

// One field of a dataset: a column of its record table, read and written at the
// dataset's current record.
class TField {
public:
    TField(TClientDataSet* dataSet, int index, const dbx::TColumnInfo& info);

    QString FieldName() const { return FName; }
    QString ClassName() const;  // "TStringField", "TIntegerField", ... after the field's type
    dbx::TFieldType DataType() const { return FType; }
    int Size() const { return FSize; }
    int Index() const { return FIndex; }
    TClientDataSet* DataSet() const { return FDataSet; }

    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format) { FDisplayFormat = format; }

    bool IsNull() const;
    QString AsString() const;
    int AsInteger() const;
    qint64 AsLargeInt() const;
    double AsFloat() const;
    QDateTime AsDateTime() const;
    bool AsBoolean() const;
    QByteArray AsBytes() const;
    QVariant Value() const;  // invalid for null

    void SetAsString(const QString& v);
    void SetAsInteger(qint64 v);
    void SetAsFloat(double v);
    void SetAsBoolean(bool v);
    void SetAsDateTime(const QDateTime& v);
    void SetAsBytes(const QByteArray& v);
    void SetValue(const QVariant& v);
    void Clear();

    // The value as the grid shows it: formatted with the display format.
    QString DisplayText() const;

private:
    friend class TClientDataSet;
    qsizetype ReadRow() const;
    qsizetype WriteRow() const;

    TClientDataSet* FDataSet;
    int FIndex;
    QString FName;
    dbx::TFieldType FType;
    int FSize;
    QString FDisplayFormat;
};

// Text of one value of a record table as a field of that column shows it. Used by the
// field itself and by the grid model, which reads the column store without a cursor.
QString FieldDisplayText(const dbx::TDBXTable& table, qsizetype row, int col, const QString& displayFormat);
// Days since 30 December 1899 (time of day as the fraction) and back.
QDateTime DateTimeFromDays(double days);
double DaysFromDateTime(const QDateTime& dt);

// Receives the changes of a dataset. Called on the thread that changes the dataset;
// an observer that lives on another thread must hand the news over itself.
class IDataSetObserver {
public:
    virtual ~IDataSetObserver() = default;
    virtual void DataSetChanged() = 0;                            // structure or all rows
    virtual void RowsInserted(qsizetype first, qsizetype last) = 0;
    virtual void RowsRemoved(qsizetype first, qsizetype last) = 0;
    virtual void RowChanged(qsizetype row) = 0;
    virtual void CurrentChanged(qsizetype row) = 0;                // cursor moved
    virtual void DataSetDestroyed() = 0;                           // forget the dataset
};

class TClientDataSet : public QObject {
    Q_OBJECT
public:
    explicit TClientDataSet(QObject* parent = nullptr);
    ~TClientDataSet() override;

    // Declared fields: the structure of Open/CreateDataSet, matched by name in a reader copy.
    void AddFieldDef(const QString& name, dbx::TFieldType type, int size = 0);
    void ClearFieldDefs();
    int FieldDefCount() const { return int(FFieldDefs.size()); }

    bool Active() const { return FState != TDataSetState::dsInactive; }
    TDataSetState State() const { return FState; }
    void Open();            // opens with the declared fields (an empty table) unless data is there
    void CreateDataSet() { Open(); }
    void Close();           // drops records and fields (declared fields stay declared)
    void EmptyDataSet();    // drops the records, keeps the structure
    int RecordCount() const;

    void First();
    void Next();
    void Prior();
    void Last();
    bool Eof() const { return FEof; }
    bool Bof() const { return FBof; }
    int RecNo() const;      // 1-based; 0 when there is no record (Delphi gives -1 when inactive)
    void SetRecNo(int recNo);

    int FieldCount() const { return int(FFields.size()); }
    TField* Fields(int i) const;
    TField* FindField(const QString& name) const;
    TField* FieldByName(const QString& name) const;  // EDatabaseError "Field 'X' not found"

    void Edit();
    void Append();
    void Insert();
    void Post();
    void Cancel();
    void Delete();

    bool Locate(const QString& fieldName, const QVariant& value);

    void DisableControls();
    void EnableControls();
    bool ControlsDisabled() const { return FDisableCount > 0; }

    // Data := packet: structure and rows of the server's packet; the table is taken over.
    void SetData(dbx::TDataPacket packet);
    // Structure and rows from a table (copied).
    void SetTable(const dbx::TDBXTable& table);
    // The platform's reader copy: the reader's columns and types (declared fields keep
    // theirs and are matched by name; reader columns nobody declared follow them), one
    // row per reader row in the reader's order, replacing the dataset's records. The
    // cursor ends on the last record. A value that does not convert to its declared
    // type raises EConvertError and leaves the dataset as it was.
    void CopyFromReader(TDBXReader* reader);

    // The record store, for the grid model and exports. Row index = RecNo - 1.
    const dbx::TDBXTable& Table() const { return FTable; }
    qsizetype CurrentRow() const { return FCur; }

    void AddObserver(IDataSetObserver* o);
    void RemoveObserver(IDataSetObserver* o);

private:
    friend class TField;
    void CheckActive() const;
    void CheckBrowseMove();
    void DropPendingEdit();
    void RebuildFields();
    void Activate();
    void SetCursor(qsizetype row);
    void Notify(const std::function<void(IDataSetObserver*)>& f, bool isCursorMove = false);
    void NotifyReset();
    void CheckEditable(const TField* f) const;

    dbx::TDBXTable FTable;
    std::vector<dbx::TColumnInfo> FFieldDefs;
    std::vector<std::unique_ptr<TField>> FFields;
    TDataSetState FState = TDataSetState::dsInactive;
    qsizetype FCur = -1;
    bool FBof = true;
    bool FEof = true;
    std::vector<QVariant> FEditBackup;  // the record's values before Edit
    int FDisableCount = 0;
    bool FPendingChange = false;
    std::vector<IDataSetObserver*> FObservers;
};
