// Login and order records: defaults, Kopyala, and their exact wire form.
#include "server/baglantiu.h"

#include "recordtesting.h"

#include <QtTest>

using namespace recordtesting;

// Slots are declared here and defined below. QTEST_GUILESS_MAIN at the end runs them without a GUI
// application.
class TstBaglantiu : public QObject {
    Q_OBJECT
private slots:
    void fieldTables_data();
    void fieldTables();
    void freshLoginRecordWritesAllTwentyPairs();
    void countersExampleText();
    void readLoginRecordWithOnlyADI();
    void readCountersWithOnlyShipped();
    void unknownFieldFailsTheWholeRead();
    void loginRecordFromServerAnswer();
    void kopyala_data();
    void kopyala();
    void kopyalaLoginFlagsAndIdentity();
    void kopyalaEmptyFooter();
    void roundTrip_data();
    void roundTrip();
};

// Each row lists a type's fields as name:kind in exact order, and the whole string is compared.
// Adding, renaming or reordering a field therefore breaks the row.
void TstBaglantiu::fieldTables_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fields");
    QTest::newRow("TSonucBilgisi")
        << "baglantiu.TSonucBilgisi"
        << "FBILGISAYARID:text FSaticiMail:text FSirano:int FCariAdi:text FSIFRE:text FSaticiNo:int FCARINO:int "
           "FAKTIF:int FKullanicimail:text FADI:text FSaticiTelefon:text Fcarikod:text FVarmi:bool FSaticiAdi:text "
           "FBilgiSayarAdi:text FDisip:text FIcip:text FBilgisayarKullanici:text FMusteriTipi:int FVersion:int";
    QTest::newRow("TSiparisDipAyrinti")
        << "baglantiu.TSiparisDipAyrinti"
        << "FSizinMesaj:text FDurumu:text FVeren:text FKargo:text FBizimMesaj:text FTeslimCinsi:text "
           "FKargoCinsi:text FSaticiNotu:text";
    QTest::newRow("TTusSonuclari") << "baglantiu.TTusSonuclari"
                                   << "FAlindi:int FOnaylandi:int FParcaliHazirlandi:int FSevkEdildi:int "
                                      "FHazirlandi:int FGoruldu:int";
}

void TstBaglantiu::fieldTables()
{
    QFETCH(QString, type);
    QFETCH(QString, fields);
    // The lookup uses the unit-qualified name, the same text as the "type" key in the written
    // form.
    const TClassInfo* cls = rtl::FindClass(type.toStdString());
    QVERIFY(cls);
    // Must be creatable so that Read can build the record from its type name.
    QVERIFY(cls->CanCreate());
    QCOMPARE(FieldTable(*cls).join(u' '), fields);
}

void TstBaglantiu::freshLoginRecordWritesAllTwentyPairs()
{
    // Every text field is empty, every int 0 and FVarmi false, except FMusteriTipi and FVersion,
    // which start at 1. All twenty pairs appear in declaration order with id 1.
    TSonucBilgisi rec;
    QCOMPARE(Write(&rec),
             QStringLiteral(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FBILGISAYARID":"",)"
                            R"("FSaticiMail":"","FSirano":0,"FCariAdi":"","FSIFRE":"","FSaticiNo":0,"FCARINO":0,)"
                            R"("FAKTIF":0,"FKullanicimail":"","FADI":"","FSaticiTelefon":"","Fcarikod":"",)"
                            R"("FVarmi":false,"FSaticiAdi":"","FBilgiSayarAdi":"","FDisip":"","FIcip":"",)"
                            R"("FBilgisayarKullanici":"","FMusteriTipi":1,"FVersion":1}})"));
}

void TstBaglantiu::countersExampleText()
{
    TTusSonuclari counters;
    // Only one counter is set, yet all six pairs are written, the others as 0.
    counters.SetOnaylandi(3);
    QCOMPARE(Write(&counters),
             QStringLiteral(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FAlindi":0,"FOnaylandi":3,)"
                            R"("FParcaliHazirlandi":0,"FSevkEdildi":0,"FHazirlandi":0,"FGoruldu":0}})"));
}

void TstBaglantiu::readLoginRecordWithOnlyADI()
{
    // Fields missing from the input keep their defaults, so MusteriTipi and Version still read 1.
    auto rec = ReadAs<TSonucBilgisi>(
        QStringLiteral(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":"ahmet"}})"));
    QCOMPARE(rec->ADI(), QStringLiteral("ahmet"));
    QCOMPARE(rec->MusteriTipi(), 1);
    QCOMPARE(rec->Version(), 1);
    TSonucBilgisi fresh;
    fresh.SetADI(QStringLiteral("ahmet"));
    // An empty list from Differences means that no field other than FADI differs from a fresh
    // record.
    QCOMPARE(Differences(rec.get(), &fresh), QStringList());
}

void TstBaglantiu::readCountersWithOnlyShipped()
{
    auto counters = ReadAs<TTusSonuclari>(
        QStringLiteral(R"({"type":"baglantiu.TTusSonuclari","id":1,"fields":{"FSevkEdildi":4}})"));
    QCOMPARE(counters->SevkEdildi(), 4);
    // The five other counters summing to 0 shows they kept their default.
    QCOMPARE(counters->Alindi() + counters->Onaylandi() + counters->ParcaliHazirlandi() + counters->Hazirlandi()
                 + counters->Goruldu(),
             0);
}

void TstBaglantiu::unknownFieldFailsTheWholeRead()
{
    try {
        // One unknown field, FSoyadi, makes the read throw instead of returning a partly filled
        // record.
        Read(QStringLiteral(R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FADI":"a","FSoyadi":"b"}})"));
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        QCOMPARE(e.ClassName(), QStringLiteral("EJSONException"));
        QCOMPARE(e.Message(), QStringLiteral("Internal: Field FSoyadi cannot be found in type baglantiu.TSonucBilgisi"));
    }
}

void TstBaglantiu::loginRecordFromServerAnswer()
{
    // What the login reads: the flags and the customer type decide the next screen.
    auto rec = ReadAs<TSonucBilgisi>(QStringLiteral(
        R"({"type":"baglantiu.TSonucBilgisi","id":1,"fields":{"FBILGISAYARID":"ABC123","FSirano":17,)"
        R"("FCariAdi":"Öztürk Oto Yedek Parça","FSIFRE":"gizli","FCARINO":4501,"FAKTIF":1,"FADI":"mehmet",)"
        R"("Fcarikod":"120.01.004","FVarmi":true,"FMusteriTipi":3,"FVersion":2}})"));
    // Non-ASCII text in a field survives the read unchanged.
    QCOMPARE(rec->CariAdi(), QStringLiteral("Öztürk Oto Yedek Parça"));
    QCOMPARE(rec->carikod(), QStringLiteral("120.01.004"));
    QCOMPARE(rec->CARINO(), 4501);
    QCOMPARE(rec->Sirano(), 17);
    QCOMPARE(rec->AKTIF(), 1);
    QVERIFY(rec->Varmi());
    QCOMPARE(rec->MusteriTipi(), 3);
    QCOMPARE(rec->Version(), 2);
    // A field absent from the answer stays empty.
    QCOMPARE(rec->SaticiMail(), QString());
}

// The same helper fills the rows for Kopyala and, with false, the rows for roundTrip.
void TstBaglantiu::kopyala_data() { AddRecordRows("baglantiu", true); }

void TstBaglantiu::kopyala()
{
    QFETCH(QString, type);
    // The row's type name selects one of the three record types in the template list.
    CheckKopyala<TSonucBilgisi, TSiparisDipAyrinti, TTusSonuclari>(type);
}

void TstBaglantiu::kopyalaLoginFlagsAndIdentity()
{
    TSonucBilgisi source;
    source.SetAKTIF(1);
    source.SetVarmi(true);
    source.SetBILGISAYARID(QStringLiteral("WD-WX31A1234567"));
    source.SetDisip(QStringLiteral("127.0.0.1"));
    TSonucBilgisi copy;
    // A value set first shows that Kopyala overwrites the target's field.
    copy.SetBILGISAYARID(QStringLiteral("eski"));
    copy.Kopyala(source);
    QCOMPARE(copy.AKTIF(), 1);
    QVERIFY(copy.Varmi());
    QCOMPARE(copy.BILGISAYARID(), QStringLiteral("WD-WX31A1234567"));
    QCOMPARE(copy.Disip(), QStringLiteral("127.0.0.1"));
    // The source left MusteriTipi at its default, so the copy holds 1.
    QCOMPARE(copy.MusteriTipi(), 1);
    copy.Kopyala(copy);  // copying from itself changes nothing
    QCOMPARE(copy.BILGISAYARID(), QStringLiteral("WD-WX31A1234567"));
}

void TstBaglantiu::kopyalaEmptyFooter()
{
    TSiparisDipAyrinti empty;
    TSiparisDipAyrinti copy;
    // Filling the target first shows that Kopyala also copies empty values instead of skipping
    // them.
    Fill(&copy, 3);
    copy.Kopyala(empty);
    QCOMPARE(Differences(&copy, &empty), QStringList());
    QCOMPARE(copy.SizinMesaj(), QString());
    QCOMPARE(copy.SaticiNotu(), QString());
}

void TstBaglantiu::roundTrip_data() { AddRecordRows("baglantiu", false); }

void TstBaglantiu::roundTrip()
{
    QFETCH(QString, type);
    CheckRoundTrip(type);
}

QTEST_GUILESS_MAIN(TstBaglantiu)
#include "tst_baglantiu.moc"
