/*
 * Builds the grid tests' rows as a dbx table: Table adds eight typed columns, then appends one row
 * per kLines entry, writing each value by its column's position; Load hands that table to a
 * dataset as a data packet and then formats its float fields.
 */
#pragma once
// A small order list for the grid tests: six lines of three salespeople.
#include "platform/data/clientdataset.h"

#include <QDateTime>

namespace gridfixture {

struct Line {
    int sirano;
    const char* satici;
    const char* stokadi;
    double miktar;
    double nettutar;  // < 0: null
    int sec;
    int durum;
    QDate tarih;
};

inline const Line kLines[] = {
    {1, "AHMET", "FREN BALATASI ÖN", 2, 1234.5, 1, 1, QDate(2024, 1, 5)},
    {2, "MEHMET", "YAĞ FİLTRESİ", 10, 250.25, 0, 0, QDate(2024, 1, 6)},
    {3, "AHMET", "SİLECEK SÜPÜRGESİ 600 MM", 4, 80, 1, 3, QDate(2024, 2, 1)},
    {4, "ZEYNEP", "AMORTİSÖR ARKA SAĞ", 1, -1, 0, 2, QDate(2024, 2, 2)},
    {5, "MEHMET", "BUJİ", 8, 96, 0, 9, QDate(2024, 3, 9)},
    {6, "AHMET", "ŞANZIMAN YAĞI", 3, 1500, 1, 4, QDate(2024, 3, 10)},
};

inline dbx::TDBXTable Table()
{
    using dbx::TFieldType;
    dbx::TDBXTable t;
    // The setters below address these columns by position, SIRANO 0 through TARIH 7, so reordering
    // or adding a column means changing those indexes too.
    t.AddColumn("SIRANO", TFieldType::Integer);
    t.AddColumn("SATICIADI", TFieldType::String, 50);
    t.AddColumn("STOKADI", TFieldType::String, 100);
    t.AddColumn("MIKTAR", TFieldType::Float);
    t.AddColumn("NETTUTAR", TFieldType::Float);
    t.AddColumn("SEC", TFieldType::Integer);
    t.AddColumn("DURUM", TFieldType::Integer);
    t.AddColumn("TARIH", TFieldType::DateTime);
    for (const Line& l : kLines) {
        const auto r = t.AppendRow();
        t.SetInteger(r, 0, l.sirano);
        t.SetString(r, 1, QString::fromUtf8(l.satici));
        t.SetString(r, 2, QString::fromUtf8(l.stokadi));
        t.SetFloat(r, 3, l.miktar);
        if (l.nettutar >= 0) t.SetFloat(r, 4, l.nettutar);
        t.SetInteger(r, 5, l.sec);
        t.SetInteger(r, 6, l.durum);
        // The date goes into a Float column as the day count DaysFromDateTime gives for midnight
        // of that date.
        t.SetFloat(r, 7, DaysFromDateTime(QDateTime(l.tarih, QTime(0, 0))));
    }
    return t;
}

// Loads the lines and sets "#,###,##0.00" on the float fields, as the forms do.
inline void Load(TClientDataSet& ds)
{
    // The loop runs after SetData because it walks the fields the new packet gave the dataset.
    ds.SetData(dbx::TDataPacket(Table()));
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->ClassName() == QLatin1String("TFloatField")) ds.Fields(i)->SetDisplayFormat("#,###,##0.00");
}

}  // namespace gridfixture
