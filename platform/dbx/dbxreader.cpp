/*
 * Gives forward-only, row-by-row access to a table held through a shared pointer to const. Next
 * moves the row cursor, and every typed getter first runs CheckRow and then reads the table at the
 * current row. Close swaps in an empty table and marks the reader closed.
 */
#include "platform/dbx/dbxreader.h"

#include "platform/rtl/exception.h"

TDBXReader::TDBXReader(dbx::TDBXTable table) : FTable(std::make_shared<const dbx::TDBXTable>(std::move(table))) {}

// A null pointer becomes an empty table, so FTable is never null afterwards.
TDBXReader::TDBXReader(std::shared_ptr<const dbx::TDBXTable> table)
    : FTable(table ? std::move(table) : std::make_shared<const dbx::TDBXTable>())
{
}

int TDBXReader::GetOrdinal(const QString& name) const
{
    const int i = FTable->IndexOf(name);
    if (i < 0) throw EDBXError(QStringLiteral("Column %1 not found").arg(name));
    return i;
}

bool TDBXReader::Next()
{
    if (FClosed) return false;
    // The cursor stops at RowCount, so calls past the end keep returning false instead of
    // overflowing.
    if (FRow < FTable->RowCount()) ++FRow;
    return FRow < FTable->RowCount();
}

void TDBXReader::CheckRow(int ordinal) const
{
    if (FClosed) throw EDBXError(QStringLiteral("Operation failed.  Reader was closed"));
    if (FRow < 0 || FRow >= FTable->RowCount()) throw EDBXError(QStringLiteral("The reader is not on a row"));
    if (ordinal < 0 || ordinal >= FTable->ColumnCount())
        throw EDBXError(QStringLiteral("Column ordinal %1 out of range").arg(ordinal));
}

bool TDBXReader::IsNull(int o) const { CheckRow(o); return FTable->IsNull(FRow, o); }
QString TDBXReader::GetString(int o) const { CheckRow(o); return FTable->AsString(FRow, o); }
qint64 TDBXReader::GetInt64(int o) const { CheckRow(o); return FTable->AsInteger(FRow, o); }
double TDBXReader::GetDouble(int o) const { CheckRow(o); return FTable->AsFloat(FRow, o); }
bool TDBXReader::GetBoolean(int o) const { CheckRow(o); return FTable->AsBoolean(FRow, o); }
QByteArray TDBXReader::GetBytes(int o) const { CheckRow(o); return FTable->AsBytes(FRow, o); }
QVariant TDBXReader::Value(int o) const { CheckRow(o); return FTable->Value(FRow, o); }

void TDBXReader::Close()
{
    FClosed = true;
    // This reader's share of the table is released; from now on getters throw and Next returns
    // false.
    FTable = std::make_shared<const dbx::TDBXTable>();
    FRow = -1;
}
