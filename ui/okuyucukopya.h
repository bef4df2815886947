#pragma once
// The reader copy of the lists that take their columns from the server's table (no
// declared fields): the reader's whole table is taken at once, with the same columns,
// types, rows and order as the row-by-row copy and the cursor on the last record as after
// it, without converting every cell on the way. Lists with declared fields, or a reader
// already moved, take the row-by-row copy.
#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxreader.h"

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

}  // namespace zui
