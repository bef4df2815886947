// Catalogue, basket, account-card and opening-screen records, their lists and holder.
#include "server/mobilstokunit.h"

#include "platform/rtl/datetime.h"
#include "recordtesting.h"

#include "tests/platform/rtl/turkishlocale.h"

#include <QtTest>

using namespace recordtesting;

// Each data slot feeds rows to the slot named after it, which runs one check per row; the other
// slots each check one rule of the mobilstokunit classes against their JSON form through the
// recordtesting helpers.
class TstMobilStokUnit : public QObject {
    Q_OBJECT
private slots:
    void fieldTables_data();
    void fieldTables();
    void stockDefaultsWhenOmitted();
    void doublesOnTheWire_data();
    void doublesOnTheWire();
    void doubleUnderTurkishLocale();
    void basketDates();
    void holderEmptyArray();
    void holderTwoItemsInOrder();
    void holderWithOneItemTwice();
    void listWireForm();
    void listRefusesItemOfAnotherClass();
    void kopyala_data();
    void kopyala();
    void roundTrip_data();
    void roundTrip();
};

// Each row pairs a class name as registered in the rtl class registry with its expected field
// table, written as "name:kind" pairs joined by single spaces. The whole text is compared, so a
// field that is added, dropped, retyped or moved fails the row. The three list classes carry the
// same two fields, FOwnsObjects and FListHelper, while the holder TAcilisEkranlariki has only its
// FEkranlar array.
void TstMobilStokUnit::fieldTables_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("fields");
    QTest::newRow("TMobilStok")
        << "mobilstokunit.TMobilStok"
        << "FStokNo:int FResimVar:int FResim:text FYeni:int FDepartman:text FVerilenSiparis:double FAltGrup:text "
           "FDurum:int FRenk:text FBirim:text FKDV:double FAlinanSiparis:double FIsk2:double FAnaGrup:text "
           "FKod:text FIsk3:double FListeFiyati:double FBeden:text FNetFiyat:double FIsk1:double "
           "FKDVliFiyat:double FIsk4:double FOzelKod:text FKampnayali:int FBarkod:text FIndirimOran:double "
           "FKalan:double FUreticiKod:text FKampanyaliFiyat:double FOemNo:text FBarkodNo:int FPKod:text "
           "FDpKod:text FAdi:text FFiyat:double";
    QTest::newRow("TMobilSepet")
        << "mobilstokunit.TMobilSepet"
        << "FKARGOID:int FStokNo:int FTARIH:date FSIRANO:int FCARIADI:text FVERILISTARIHI:date FDurum:int "
           "FMIKTAR:double FVERENIDNO:int FNETTUTAR:double FKDVLITUTAR:double FKDV:double FAKTAR:int FSAAT:text "
           "FVERGITUTARI:double FPKod:text FMODEL:text FINDIRIMTUTAR:double FSTOK_STOKNO:int FBIRIMFIYAT:double "
           "FSEC:int FOEM2:text FOEM3:text FAnaGrup:text FMARKA:text FVEREN:text FSTOKADI:text FOEM1:text "
           "FCARINO:int FVERENSIRANO:int FACIKLAMA:int FINDIRIMORANI2:double FOEM4:text FKUR:text "
           "FINDIRIMORANI3:double FSIPARISNO:int FIDNO:double FOzelKod:text FDpKod:text FKURTL:double "
           "FINDIRIMORANI1:double FDIGERADI:text FBarkod:text FTUTAR:double FURETICIKODU:text FKalan:double "
           "FFINISHKOD:text FCARIKOD:text FNETBIRIMFIYAT:double FOemNo:text FTESLIMID:int FResimVar:int "
           "FResim:text";
    QTest::newRow("TMobilCariBilgisi")
        << "mobilstokunit.TMobilCariBilgisi"
        << "FBILGISAYARID:text FSEHIR:text FFAX1:text FSATICIMAIL:text FSATICIADI:text FCARIADI:text FEMAIL:text "
           "FVERGIDAIRESI:text FYETKILI:text FAltGrup:text FTEL2:text FSIFRE:text FGSM:text FTEL1:text "
           "FADRES2:text FTLBORC:double FTLALACAK:double FADRES1:text FULKE:text FAnaGrup:text FCARINO:int "
           "FTLBAKIYE:double FVERGINO:text FMAIL:text FOzelKod:text FKULLANICIADI:text FSATICITELEFON:text "
           "FCARIKOD:text FFAX2:text FILCE:text";
    QTest::newRow("TAcilisEkran") << "mobilstokunit.TAcilisEkran"
                                  << "FSiraNo:int FResim:text FBaslik:text FArama:text";
    QTest::newRow("TMobilStoklar") << "mobilstokunit.TMobilStoklar" << "FOwnsObjects:bool FListHelper:array";
    QTest::newRow("TMobilSepetler") << "mobilstokunit.TMobilSepetler" << "FOwnsObjects:bool FListHelper:array";
    QTest::newRow("TAcilisEkranlar") << "mobilstokunit.TAcilisEkranlar" << "FOwnsObjects:bool FListHelper:array";
    QTest::newRow("TAcilisEkranlariki") << "mobilstokunit.TAcilisEkranlariki" << "FEkranlar:array";
}

void TstMobilStokUnit::fieldTables()
{
    QFETCH(QString, type);
    QFETCH(QString, fields);
    // FindClass gives null for a name it does not know, and QVERIFY ends the row there, before
    // CanCreate or FieldTable would use the pointer.
    const TClassInfo* cls = rtl::FindClass(type.toStdString());
    QVERIFY(cls);
    QVERIFY(cls->CanCreate());
    QCOMPARE(FieldTable(*cls).join(u' '), fields);
}

// The stock record starts with Birim "ADET" and KDV 20. Reading JSON that leaves FBirim and FKDV
// out keeps those values, so the reader fills only the fields present and leaves the rest as the
// constructor set them. An omitted text such as FResim reads as a null QString.
void TstMobilStokUnit::stockDefaultsWhenOmitted()
{
    TMobilStok fresh;
    QCOMPARE(fresh.Birim(), QStringLiteral("ADET"));
    QCOMPARE(fresh.KDV(), 20.0);
    auto stok = ReadAs<TMobilStok>(QStringLiteral(
        R"({"type":"mobilstokunit.TMobilStok","id":1,"fields":{"FStokNo":1042,"FKod":"FR-204","FFiyat":12.5}})"));
    QCOMPARE(stok->Birim(), QStringLiteral("ADET"));
    QCOMPARE(stok->KDV(), 20.0);
    QCOMPARE(stok->StokNo(), 1042);
    QCOMPARE(stok->Kod(), QStringLiteral("FR-204"));
    QCOMPARE(stok->Fiyat(), 12.5);
    QCOMPARE(stok->Resim(), QString());
    // The written text holds FBirim directly before FKDV, in field-table order, with 20.0 printed
    // as 20 and no decimal point.
    QCOMPARE(Write(&fresh).contains(QStringLiteral(R"("FBirim":"ADET","FKDV":20,)")), true);
}

// Each row gives a price and its exact text on the wire. Whole values lose the fraction, 1e20 and
// 1.5e-7 take an uppercase E with no plus sign and no padded exponent, and 0.1 and -1250.75 print
// with just the digits they were written with.
void TstMobilStokUnit::doublesOnTheWire_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("20") << 20.0 << "20";
    QTest::newRow("12.5") << 12.5 << "12.5";
    QTest::newRow("1E20") << 1e20 << "1E20";
    QTest::newRow("1.5E-7") << 1.5e-7 << "1.5E-7";
    QTest::newRow("0.1") << 0.1 << "0.1";
    QTest::newRow("negative amount") << -1250.75 << "-1250.75";
}

void TstMobilStokUnit::doublesOnTheWire()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    TMobilStok stok;
    stok.SetFiyat(value);
    const QString json = Write(&stok);
    // FFiyat is the last field of the stock record, so its value is followed only by the closing
    // braces of fields and of the record. Comparing the tail checks the number text exactly, and
    // the full JSON is printed on failure.
    QVERIFY2(json.endsWith(QStringLiteral(R"("FFiyat":)") + text + "}}"), qPrintable(json));
    auto back = ReadAs<TMobilStok>(json);
    QCOMPARE(back->Fiyat(), value);
}

void TstMobilStokUnit::doubleUnderTurkishLocale()
{
    QString json;
    std::unique_ptr<TMobilCariBilgisi> back;
    {
        TurkishLocaleScope turkish;
        TMobilCariBilgisi cari;
        cari.SetTLBAKIYE(0.1);
        cari.SetTLBORC(1234567.891);
        json = Write(&cari);
        // The read is caught so that an exception cannot skip the checks below; a failed read
        // leaves back null, which QVERIFY(back) then reports.
        try {
            back = ReadAs<TMobilCariBilgisi>(json);
        } catch (...) {
        }
    }
    // Both fields are followed by a comma, so they sit inside the fields object, and the expected
    // text carries every digit of the value.
    QVERIFY2(json.contains(QStringLiteral(R"("FTLBORC":1234567.891,)")), qPrintable(json));
    QVERIFY2(json.contains(QStringLiteral(R"("FTLBAKIYE":0.1,)")), qPrintable(json));
    QVERIFY(back);
    QCOMPARE(back->TLBAKIYE(), 0.1);
    QCOMPARE(back->TLBORC(), 1234567.891);
}

// The basket dates are day counts with the time of day as a fraction, converted by the rtl
// DateTime helpers.
void TstMobilStokUnit::basketDates()
{
    TMobilSepet fresh;
    // A fresh line holds day zero, which converts to midnight of the epoch day written here.
    QCOMPARE(rtl::DateTimeToQDateTime(fresh.TARIH()), QDateTime(QDate(1899, 12, 30), QTime(0, 0)));
    // 45366.75 ends in .75, three quarters of a day, so TARIH converts to 18:00 on its day;
    // FVERILISTARIHI, 45367, is the next day and is read as a date only.
    auto line = ReadAs<TMobilSepet>(QStringLiteral(
        R"({"type":"mobilstokunit.TMobilSepet","id":1,"fields":{"FTARIH":45366.75,"FVERILISTARIHI":45367,)"
        R"("FSAAT":"18:00","FMIKTAR":2,"FBIRIMFIYAT":149.9}})"));
    QCOMPARE(rtl::DateTimeToQDateTime(line->TARIH()), QDateTime(QDate(2024, 3, 15), QTime(18, 0)));
    QCOMPARE(rtl::DateTimeToDate(line->VERILISTARIHI()), QDate(2024, 3, 16));
    QCOMPARE(line->SAAT(), QStringLiteral("18:00"));
    QCOMPARE(line->MIKTAR(), 2.0);
    QCOMPARE(line->BIRIMFIYAT(), 149.9);
    // The day count is written back as the same number, fraction included.
    QVERIFY(Write(line.get()).contains(QStringLiteral(R"("FTARIH":45366.75,)")));
}

// An empty holder writes FEkranlar as an empty array rather than leaving it out, and the root
// always takes id 1; reading that text back gives an empty list.
void TstMobilStokUnit::holderEmptyArray()
{
    TAcilisEkranlariki holder;
    QCOMPARE(Write(&holder),
             QStringLiteral(R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[]}})"));
    auto back = ReadAs<TAcilisEkranlariki>(
        QStringLiteral(R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[]}})"));
    QVERIFY(back->Ekranlar().isEmpty());
}

// Items come back in array order with ids 2 and 3 after the holder's 1. The second item leaves
// FResim and FArama out, and they read as null QStrings.
void TstMobilStokUnit::holderTwoItemsInOrder()
{
    // Freeing the holder frees both items (the sanitizer build checks that nothing leaks).
    auto holder = ReadAs<TAcilisEkranlariki>(QStringLiteral(
        R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[)"
        R"({"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":1,"FResim":"FFD8FFE0","FBaslik":"Kampanya",)"
        R"("FArama":"fren balatası"}},)"
        R"({"type":"mobilstokunit.TAcilisEkran","id":3,"fields":{"FSiraNo":2,"FBaslik":"Yeni ürünler"}}]}})"));
    QCOMPARE(holder->Ekranlar().size(), 2);
    QCOMPARE(holder->Ekranlar()[0]->SiraNo(), 1);
    QCOMPARE(holder->Ekranlar()[0]->Resim(), QStringLiteral("FFD8FFE0"));
    QCOMPARE(holder->Ekranlar()[0]->Arama(), QStringLiteral("fren balatası"));
    QCOMPARE(holder->Ekranlar()[1]->SiraNo(), 2);
    QCOMPARE(holder->Ekranlar()[1]->Baslik(), QStringLiteral("Yeni ürünler"));
    QCOMPARE(holder->Ekranlar()[1]->Resim(), QString());
}

void TstMobilStokUnit::holderWithOneItemTwice()
{
    // One instance in two places: written in full once, then as a ref; read back as one.
    auto* item = new TAcilisEkran;
    item->SetSiraNo(7);
    TAcilisEkranlariki holder;
    holder.SetEkranlar({item, item});
    const QString json = Write(&holder);
    // The first occurrence gets id 2 and lists all four fields, with unset texts written as empty
    // strings; the second is only its type and "ref":2, pointing at that id.
    QCOMPARE(json, QStringLiteral(R"({"type":"mobilstokunit.TAcilisEkranlariki","id":1,"fields":{"FEkranlar":[)"
                                  R"({"type":"mobilstokunit.TAcilisEkran","id":2,"fields":{"FSiraNo":7,"FResim":"",)"
                                  R"("FBaslik":"","FArama":""}},{"type":"mobilstokunit.TAcilisEkran","ref":2}]}})"));
    auto back = ReadAs<TAcilisEkranlariki>(json);
    QCOMPARE(back->Ekranlar().size(), 2);
    // Both slots hold one pointer, so reading the ref made no second object, and writing the
    // result again gives the same text byte for byte.
    QCOMPARE(back->Ekranlar()[0], back->Ekranlar()[1]);
    QCOMPARE(back->Ekranlar()[0]->SiraNo(), 7);
    QCOMPARE(Write(back.get()), json);
}

// A list writes its FOwnsObjects flag and then its items under FListHelper, numbered 2 and 3 in
// Add order after the list's own id 1.
void TstMobilStokUnit::listWireForm()
{
    TMobilSepetler lines;
    for (int i = 1; i <= 2; ++i) {
        auto* line = new TMobilSepet;
        line->SetSIRANO(i);
        lines.Add(line);
    }
    const QString json = Write(&lines);
    QVERIFY2(json.startsWith(QStringLiteral(R"({"type":"mobilstokunit.TMobilSepetler","id":1,"fields":{)"
                                            R"("FOwnsObjects":true,"FListHelper":[{"type":"mobilstokunit.TMobilSepet","id":2,)")),
             qPrintable(json));
    QVERIFY(json.contains(QStringLiteral(R"({"type":"mobilstokunit.TMobilSepet","id":3,)")));
    // The text ends with the last item's field and record braces, then the array bracket and the
    // list's own two braces.
    QVERIFY(json.endsWith(QStringLiteral("}}]}}")));
    auto back = ReadAs<TMobilSepetler>(json);
    // The flag written as true is read back, and the items return in order, checked by their
    // SIRANO values 1 and 2.
    QVERIFY(back->OwnsObjects());
    QCOMPARE(back->Count(), 2);
    QCOMPARE(back->Items(0)->SIRANO(), 1);
    QCOMPARE(back->Items(1)->SIRANO(), 2);
}

// A TMobilStoklar list takes only TMobilStok items. The first item reads, but the second, a
// TAcilisEkran, makes Read throw EJSONException, and the message quotes the refused value, the
// field FListHelper and the list's class.
void TstMobilStokUnit::listRefusesItemOfAnotherClass()
{
    try {
        Read(QStringLiteral(R"({"type":"mobilstokunit.TMobilStoklar","id":1,"fields":{"FOwnsObjects":true,)"
                            R"("FListHelper":[{"type":"mobilstokunit.TMobilStok","id":2,"fields":{}},)"
                            R"({"type":"mobilstokunit.TAcilisEkran","id":3,"fields":{}}]}})"));
        // Reached only when Read returns without throwing.
        QFAIL("no exception");
    } catch (const EJSONException& e) {
        QCOMPARE(e.Message(),
                 QStringLiteral("Internal: Value {\"type\":\"mobilstokunit.TAcilisEkran\",\"id\":3,\"fields\":{}} "
                                "cannot be converted to be assigned to field FListHelper in type "
                                "mobilstokunit.TMobilStoklar"));
    }
}

// The copy rows come from AddRecordRows with its flag true, the round-trip rows below with it
// false.
void TstMobilStokUnit::kopyala_data() { AddRecordRows("mobilstokunit", true); }

void TstMobilStokUnit::kopyala()
{
    QFETCH(QString, type);
    // CheckKopyala takes the three record classes as template arguments and the row's class name
    // as text.
    CheckKopyala<TMobilStok, TMobilSepet, TMobilCariBilgisi>(type);
}

void TstMobilStokUnit::roundTrip_data() { AddRecordRows("mobilstokunit", false); }

void TstMobilStokUnit::roundTrip()
{
    QFETCH(QString, type);
    CheckRoundTrip(type);
}

QTEST_GUILESS_MAIN(TstMobilStokUnit)
#include "tst_mobilstokunit.moc"
