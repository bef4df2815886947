#pragma once
// A forward-only table reader over a table that the server sent. Before the first Next
// it stands before the first row; Next moves on and tells whether a row is there.
#include "platform/dbx/dbxtable.h"

#include <QString>
#include <QVariant>
#include <memory>

class TDBXReader {
public:
    explicit TDBXReader(dbx::TDBXTable table);
    explicit TDBXReader(std::shared_ptr<const dbx::TDBXTable> table);

    int ColumnCount() const { return FTable->ColumnCount(); }
    QString ColumnName(int ordinal) const { return FTable->Column(ordinal).Name; }
    dbx::TFieldType ColumnType(int ordinal) const { return FTable->Column(ordinal).Type; }
    int ColumnSize(int ordinal) const { return FTable->Column(ordinal).Size; }
    int GetOrdinal(const QString& name) const;  // raises EDBXError for an unknown column

    bool Next();
    qsizetype Row() const { return FRow; }  // -1 before the first Next

    // Values of the current row by ordinal or by column name. Reading outside a row
    // raises EDBXError.
    bool IsNull(int ordinal) const;
    QString GetString(int ordinal) const;
    qint64 GetInt64(int ordinal) const;
    int GetInt32(int ordinal) const { return int(GetInt64(ordinal)); }
    double GetDouble(int ordinal) const;
    bool GetBoolean(int ordinal) const;
    QByteArray GetBytes(int ordinal) const;
    QVariant Value(int ordinal) const;
    bool IsNull(const QString& name) const { return IsNull(GetOrdinal(name)); }
    QString GetString(const QString& name) const { return GetString(GetOrdinal(name)); }
    qint64 GetInt64(const QString& name) const { return GetInt64(GetOrdinal(name)); }
    int GetInt32(const QString& name) const { return GetInt32(GetOrdinal(name)); }
    double GetDouble(const QString& name) const { return GetDouble(GetOrdinal(name)); }
    bool GetBoolean(const QString& name) const { return GetBoolean(GetOrdinal(name)); }
    QVariant Value(const QString& name) const { return Value(GetOrdinal(name)); }

    // The whole table behind the reader, for a dataset that takes all rows at once.
    const dbx::TDBXTable& Table() const { return *FTable; }
    std::shared_ptr<const dbx::TDBXTable> SharedTable() const { return FTable; }

    // Closing releases the rows; a closed reader has no more rows.
    void Close();

private:
    void CheckRow(int ordinal) const;
    std::shared_ptr<const dbx::TDBXTable> FTable;
    qsizetype FRow = -1;
    bool FClosed = false;
};
