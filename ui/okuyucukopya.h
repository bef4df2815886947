#pragma once
// The reader copy of the lists that take their columns from the server's table (no
// declared fields): the reader's whole table is taken at once, with the same columns,
// types, rows and order as the row-by-row copy and the cursor on the last record as after
// it, without converting every cell on the way. Lists with declared fields, or a reader
// already moved, take the row-by-row copy.
//
// A list's answer that is a table without a single column is broken, not an empty list
// (an empty list still has its columns): KolonluTablo and its forms for a reader and a
// data packet raise EDBXError naming the server method in the words the wire uses for its
// other broken tables, so that the list takes the road of its other broken answers and
// keeps what it showed. A null packet ("no packet") is not a table and passes.
#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxreader.h"
#include "platform/dbx/dbxtable.h"
#include "platform/rtl/exception.h"

#include <QString>

namespace zui {

inline void OkuyucuKopyala(TClientDataSet* ds, TDBXReader* okuyucu)
{
    if (!okuyucu || ds->FieldDefCount() > 0 || okuyucu->Row() >= 0) {
        ds->CopyFromReader(okuyucu);
        return;
    }
    ds->SetTable(okuyucu->Table());
    if (ds->RecordCount() > 0) ds->Last();
}

inline void KolonluTablo(const dbx::TDBXTable& t, const char* yontem)
{
    if (t.ColumnCount() == 0)
        throw EDBXError(
            QStringLiteral("Malformed table in result of TServerMethods1.%1: no columns").arg(QLatin1String(yontem)));
}

inline TDBXReader* KolonluOkuyucu(TDBXReader* okuyucu, const char* yontem)
{
    if (okuyucu) KolonluTablo(okuyucu->Table(), yontem);
    return okuyucu;
}

inline dbx::TDataPacket KolonluPaket(dbx::TDataPacket paket, const char* yontem)
{
    if (!paket.IsNull()) KolonluTablo(paket.Table(), yontem);
    return paket;
}

}  // namespace zui
