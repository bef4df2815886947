// The customer selection (buttons, counters, search, state lists, card, choosing, the
// end of the program, the balances of a listed account and the three PDF reports), the
// date dialog, the reports dialog and the main window's "Başka Cari Seç" and "Raporlar",
// against an in-process stand-in on an ephemeral port (its seeded database, some answers
// canned per test).
#include "ui/Unit1.h"
#include "ui/bakiyesiparisleru.h"
#include "ui/girisformu.h"
#include "ui/raporformu.h"
#include "ui/seccariu.h"
#include "ui/tarihsecu.h"

#include "../standin/standinsunucu.h"
#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/heldinput.h"
#include "platform/gui/waitcursor.h"
#include "platform/rtl/datetime.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/label.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "tests/fixtures/fulldisk.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScopeGuard>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyleHints>
#include <QTableView>
#include <QStandardPaths>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <memory>

using standin::TCall;
using FT = dbx::TFieldType;

namespace {

// Qt Test cases drive the customer-selection dialog, the date and reports dialogs and the main
// window through their public members against one in-process test server, then compare what the
// widgets show, what the server was called with, which message boxes were recorded and which files
// were written or opened. Each case builds its dialog with Form, which wires the shared connection
// and login record and replaces the work-area and modal-show hooks; Listele cans a CariAra answer
// built by Cariler and presses the list-all button. init gives every case a fresh connection,
// login record, box recorder and process observer and clears the server's call log, while cleanup
// drops every listed method's canned answer and fault and rebuilds the documents folder, so what a
// case sets lasts only for that case. Cari carries the fields of one account row that the cases
// vary.
struct Cari {
    QVariant carino;
    QString kod, adi, satici = QStringLiteral("Ahmet Yılmaz");
    QVariant bakiye = 1234.5;
    QString ilce = QStringLiteral("Kadıköy"), il = QStringLiteral("İstanbul");
    QString vergino = QStringLiteral("1234567890");
};

// Builds a table in the column layout of a CariAra answer, one row per Cari. Fields that Cari does
// not carry get the same fixed value in every row, and the card checks in kart compare against
// exactly those values.
dbx::TDBXTable Cariler(const std::vector<Cari>& l, bool metinNo = false)
{
    dbx::TDBXTable t;
    // Adds one column by its Latin-1 name; the order of these calls is the column order of the
    // table.
    const auto kol = [&](const char* n, FT tip) { t.AddColumn(QString::fromLatin1(n), tip); };
    kol("CARINO", metinNo ? FT::String : FT::Integer);
    for (const char* n : {"CARIKOD", "CARIADI", "SATICISI"}) kol(n, FT::String);
    kol("TLBAKIYE", FT::Float);
    for (const char* n : {"DURUM", "YETKILI", "OZELKOD", "ANAGRUP", "ALTGRUP", "ADRES1", "ADRES2", "ILCE", "IL",
                          "VERGIDAIRESI", "VERGINO", "TEL1", "TEL2", "FAX1", "FAX2", "GSM", "EMAIL"})
        kol(n, FT::String);
    kol("INDIRIM", FT::Float);
    kol("VADE", FT::Integer);
    // An empty list gives a table with every column and no rows, which is how bosListeKartiGizler
    // empties the grid.
    for (const Cari& c : l) {
        const auto r = t.AppendRow();
        // Looks the column up by name for each value, so the order of the set calls below need not
        // follow the column order.
        auto set = [&](const char* n, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(n)), v); };
        set("CARINO", c.carino);
        set("CARIKOD", c.kod);
        set("CARIADI", c.adi);
        set("SATICISI", c.satici);
        set("TLBAKIYE", c.bakiye);
        set("DURUM", QStringLiteral("(Borç)"));
        set("YETKILI", QStringLiteral("Murat Öz"));
        set("OZELKOD", QStringLiteral("OZ1"));
        set("ANAGRUP", QStringLiteral("BAYİ"));
        set("ALTGRUP", QStringLiteral("İSTANBUL"));
        set("ADRES1", QStringLiteral("Moda Cad. 12"));
        set("ADRES2", QStringLiteral("Kat 2"));
        set("ILCE", c.ilce);
        set("IL", c.il);
        set("VERGIDAIRESI", QStringLiteral("Kadıköy V.D."));
        set("VERGINO", c.vergino);
        set("TEL1", QStringLiteral("0216 111 22 33"));
        set("TEL2", QString());
        set("FAX1", QStringLiteral("0216 111 22 34"));
        set("FAX2", QVariant());
        set("GSM", QStringLiteral("0532 000 00 00"));
        set("EMAIL", QStringLiteral("info@ornek.com"));
        set("INDIRIM", 12.5);
        set("VADE", 60);
    }
    return t;
}

// Reads the text of the dialog's child label of that object name.
QString Lbl(QWidget* w, const char* ad)
{
    auto* l = w->findChild<QLabel*>(QString::fromLatin1(ad));
    // A missing label yields the marker text instead of a null dereference, so the comparison
    // fails and shows which label was absent.
    return l ? l->text() : QStringLiteral("<yok>");
}

}  // namespace

// QTest runs the private slots in declaration order and calls init before and cleanup after each
// of them; a slot with a _data twin runs once per data row.
class TstSecCari : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void harfDuzelt_data();
    void harfDuzelt();
    void dugmeler();
    void listeKolonlari();
    void sayaclar_data();
    void sayaclar();
    void sayacHatasi();
    void formGosterimi();
    void arama();
    void tumCariler();
    void durumListeleri_data();
    void durumListeleri();
    void kart_data();
    void kart();
    void bosListeKartiGizler();
    void uzunMetinliKart_data();
    void uzunMetinliKart();
    void secim_data();
    void secim();
    void vazgecProgramiBitirir();
    void cagriSirasindakiGirdi_data();
    void cagriSirasindakiGirdi();
    void bakiyeleriniGoster_data();
    void bakiyeleriniGoster();
    void raporlar_data();
    void raporlar();
    void raporGelmezse_data();
    void raporGelmezse();
    void raporAcilamaz();
    void raporDiskDolu();
    void raporTarihIptal();
    void raporBelgelerKlasoru_data();
    void raporBelgelerKlasoru();

    void tarihSec();
    void raporFormu();
    void raporFormuBaglantiYok();
    void giristeCariSecimi_data();
    void giristeCariSecimi();
    void baskaCariSec_data();
    void baskaCariSec();
    void ekranGoruntuleri();

private:
    // The test server's control object: tests can canned answers and faults per method on it and
    // read its call log.
    standin::TStandinServer& S() { return Srv->S->Server(); }
    std::unique_ptr<Tseccari> Form(int tip = 1);
    void Listele(Tseccari* d, const std::vector<Cari>& l);

    // Created in initTestCase and deleted in cleanupTestCase, so every case talks to the same
    // server and the same seeded database.
    TStandinSunucu* Srv = nullptr;
    // Rebuilt by init for every case, and reset by cleanup; pointed at the server's port over
    // loopback.
    std::unique_ptr<TSQLConnection> Con;
    // The login record the dialogs read and write; raporFormu and baskaCariSec move it into the
    // main window, leaving it null until the next init.
    std::unique_ptr<TSonucBilgisi> Bilgi;
    // Records message boxes in place of showing them; cases read Count, Texts and Entries from it.
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    // Cases read from it the program-end codes (Sonlar) and the opened files (Acilan), and set
    // Acilir to make opening fail.
    std::unique_ptr<SurecGozlem> Gozlem;
};

void TstSecCari::initTestCase()
{
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    // The Turkish locale sets the number formats the card checks rely on, with "." between
    // thousands and "," before decimals, as in "1.234,50" and "12,5".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Srv = new TStandinSunucu();
    // As the program does: the calls of the GUI thread hold the window.
    gui::InstallWaitCursor();
}

void TstSecCari::cleanupTestCase()
{
    delete Srv;
}

void TstSecCari::init()
{
    // Made first so that every box shown during the case, including those from the observer's
    // setup, is recorded.
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    Gozlem = std::make_unique<SurecGozlem>();
    Con = std::make_unique<TSQLConnection>();
    Con->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    // The server listens on a port chosen when it starts, so the port is read from it instead of
    // being fixed.
    Con->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    // AHMET of the sample database: salesperson 1, user number 1.
    Bilgi = std::make_unique<TSonucBilgisi>();
    Bilgi->SetADI(QStringLiteral("AHMET"));
    Bilgi->SetSIFRE(QStringLiteral("1234"));
    Bilgi->SetSirano(1);
    Bilgi->SetMusteriTipi(1);
    Bilgi->SetSaticiNo(1);
    // Account 1 with code ESKI is the "old account": cases where nothing is chosen expect these
    // three values to remain unchanged.
    Bilgi->SetCARINO(1);
    Bilgi->Setcarikod(QStringLiteral("ESKI"));
    Bilgi->SetCariAdi(QStringLiteral("ESKİ CARİ"));
    // Only the calls of this case are then counted by CallCount and CallsOf.
    S().ClearCalls();
}

void TstSecCari::cleanup()
{
    // Every method a case cans or faults must be listed here, or its answer or fault would leak
    // into later cases.
    for (const char* m : {"CariAra", "CariSepetVer", "SepetSayisi", "TusSonuclariVer", "RaporGetir", "BakiyelerVer2",
                          "RaporAlinanSiparisler", "RaporEnCokSatilanStoklar", "SepetVer2"}) {
        S().ClearCanned(m);
        S().ClearFault(m);
    }
    // raporTarihIptal, sayacHatasi and raporFormuBaglantiYok turn refusal on; later cases need the
    // server reachable again.
    S().SetRefuseConnections(false);
    // The documents folder as the report tests expect it, whatever a test left there.
    if (QFileInfo(BelgelerKlasoruAl()).isFile()) QFile::remove(BelgelerKlasoruAl());
    QDir().mkpath(BelgelerKlasoruAl());
    Kutular.reset();
    Gozlem.reset();
    Con.reset();
}

std::unique_ptr<Tseccari> TstSecCari::Form(int tip)
{
    // The customer type is written into the shared record before the dialog is built, so whatever
    // the dialog reads from the record sees the type of this case.
    Bilgi->SetMusteriTipi(tip);
    auto d = std::make_unique<Tseccari>(nullptr);
    d->bag = Con.get();
    d->bilgim = Bilgi.get();
    // A fixed 1600×900 work area makes the dialog's size and position the same on any screen;
    // formGosterimi checks the result.
    d->CalismaAlani = [] { return QRect(0, 0, 1600, 900); };
    // Any dialog the selection dialog would show modally is rejected at once without an event
    // loop, so date and balance dialogs are cancelled unless a case replaces this hook.
    d->ModalGoster = [](QDialog*) { return int(QDialog::Rejected); };
    return d;
}

void TstSecCari::Listele(Tseccari* d, const std::vector<Cari>& l)
{
    const dbx::TDBXTable t = Cariler(l);
    // The canned table replaces the server's own CariAra answer; the table is captured by value,
    // so it outlives this call.
    S().SetCanned("CariAra", [t](TCall& c) { c.ResultTable(t); });
    // The list-all button sends CariAra, so the dialog lists exactly the given rows.
    d->sBitBtn2Click();
}

// ---- buttons and counters ------------------------------------------------------------------

void TstSecCari::harfDuzelt_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QString>("sonuc");
    // Lower-case dotless ı becomes plain i while the rest of the text stays; the second row shows
    // upper-case letters, dotted İ included, are left alone.
    QTest::newRow("noktasiz i") << "kadıköy ıı" << "kadiköy ii";
    QTest::newRow("buyuk harfler kalir") << "IŞIK İ" << "IŞIK İ";
    QTest::newRow("bos") << "" << "";
}

void TstSecCari::harfDuzelt()
{
    QFETCH(QString, metin);
    // QTEST compares against the "sonuc" column of the current row.
    QTEST(HarfDuzelt(metin), "sonuc");
}

void TstSecCari::dugmeler()
{
    auto d = Form();
    d->show();  // laid out in the design's work area
    QCOMPARE(d->windowTitle(), QStringLiteral("Cari Seçimi"));
    // The expected tool tips keep the CR-LF line breaks of the design, so the breaks are part of
    // the comparison.
    const std::pair<QPushButton*, QString> ipuclari[] = {
        {d->sBitBtn2, QStringLiteral("Tüm Carileri Listeler")},
        {d->sepettus, QStringLiteral("Sipariş sepetinde \r\nstok olan carileri listeler.")},
        {d->alinditus, QStringLiteral("Yeni Alınan \r\nSiparişleri Listeler")},
        {d->onaylanditus, QStringLiteral("Onaylanan Siparişler")},
        {d->goruldutus, QStringLiteral("Görülen Siparişler")},
        {d->parcalihazirlandi, QStringLiteral("Eksik Hazırlanan siparişler")},
        {d->hazirlanditus, QStringLiteral("Hazırlanan Siparişler")},
        {d->sevktus, QStringLiteral("Sevk Edilen Siparişler")},
    };
    for (const auto& [b, ipucu] : ipuclari) {
        QCOMPARE(b->toolTip(), ipucu);
        // Every listed button has the same fixed 155×60 size and an icon.
        QCOMPARE(b->size(), QSize(155, 60));
        QVERIFY(!b->icon().isNull());
    }
    // Before any counter has been read a counter button shows "0".
    QCOMPARE(d->goruldutus->text(), QStringLiteral("0"));
    // The list-all button carries only its icon.
    QCOMPARE(d->sBitBtn2->text(), QString());
    // The account card stays hidden until a row is listed.
    QVERIFY(!d->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
    // Six actions: the four menu items and two separators, as listeKolonlari shows by their empty
    // texts.
    QCOMPARE(d->PopupMenu1->actions().size(), 6);
    // The search box turns typed letters into upper case.
    d->show();
    d->NEdit1->setFocus();
    // keyClicks sends lower-case keys, so the upper-case result comes from the search box itself.
    QTest::keyClicks(d->NEdit1, QStringLiteral("oto"));
    QCOMPARE(d->NEdit1->text(), QStringLiteral("OTO"));
}

void TstSecCari::listeKolonlari()
{
    // field|shown|width ("-": the grid's default); none has a caption, every one is offered
    const QStringList beklenen = {
        "CARINO|0|84", "CARIKOD|1|204", "CARIADI|1|404", "SATICISI|1|-", "TLBAKIYE|1|84", "DURUM|1|90",
        "OZELKOD|0|204", "KOD1|0|404", "KOD2|0|404", "KOD3|0|404", "KOD4|0|404", "KOD5|0|404", "TEL1|0|204",
        "TEL2|0|204", "ILCE|0|204", "IL|0|244", "GSM|0|204", "SEPET|1|84", "YETKILI|0|404", "INDIRIM|0|84",
        "VADE|0|84", "VADEKONTROLGUN|0|84", "VADEKONTROLAY|0|84", "VERGIDAIRESI|0|204", "VERGINO|0|204",
        "ADRES1|0|404", "ADRES2|0|404", "ANAGRUP|0|204", "ALTGRUP|0|204", "FAX1|0|204", "FAX2|0|204", "EMAIL|0|404",
        "ALINDI|1|-", "ONAYLANDI|1|-", "GORULDU|1|-", "HAZIRLANDI|1|-", "PARCALIHAZIRLANDI|1|-",
    };
    auto d = Form();
    QStringList gercek;
    // Joining field, visibility and width into one string per column lets one comparison check the
    // order of the columns as well as each column's settings.
    for (int i = 0; i < d->cxGrid1->ColumnCount(); ++i) {
        const TGridColumn* c = d->cxGrid1->Column(i);
        QVERIFY(c->Chooser());
        // Caption() returns the field name, which is how the absence of a caption shows here.
        QCOMPARE(c->Caption(), c->FieldName());
        const int w = c->Def().Width;
        // A negative width is the grid's default width and is written as "-".
        gercek << QStringLiteral("%1|%2|%3").arg(c->FieldName()).arg(int(c->Visible())).arg(w < 0 ? QStringLiteral("-") : QString::number(w));
    }
    QCOMPARE(gercek, beklenen);
    // The empty texts are the two separators between the items.
    const QStringList menu = {"Cari Özeti Göster", "", "Bakiyelerini Göster", "", "Cari Alış Satış Tablosu (Satıcılı)",
                              "Cari Toplu Alacak Vadeleri"};
    QStringList ogeler;
    for (QAction* a : d->PopupMenu1->actions()) ogeler << a->text();
    QCOMPARE(ogeler, menu);
}

void TstSecCari::sayaclar_data()
{
    QTest::addColumn<int>("sepet");
    QTest::addColumn<QString>("sepetBaslik");
    QTest::addColumn<bool>("kayitYok");
    QTest::addColumn<QStringList>("sayaclar");  // alindi onaylandi goruldu parcali hazirlandi sevk
    // A basket count of 5 shows "5"; 0 and -3 both leave the basket caption empty. A null counters
    // object sets all six counters to "0".
    QTest::newRow("bes") << 5 << "5" << false << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("sifir") << 0 << "" << false << QStringList{"1", "2", "3", "4", "5", "6"};
    QTest::newRow("eksi") << -3 << "" << true << QStringList{"0", "0", "0", "0", "0", "0"};
}

void TstSecCari::sayaclar()
{
    QFETCH(int, sepet);
    QFETCH(bool, kayitYok);
    S().SetCanned("SepetSayisi", [sepet](TCall& c) { c.ResultInt(sepet); });
    // With kayitYok set the answer is a null object instead of a counters record.
    S().SetCanned("TusSonuclariVer", [kayitYok](TCall& c) {
        if (kayitYok) {
            c.ResultObject(nullptr);
            return;
        }
        TTusSonuclari t;
        t.SetAlindi(1);
        t.SetOnaylandi(2);
        t.SetGoruldu(3);
        t.SetParcaliHazirlandi(4);
        t.SetHazirlandi(5);
        t.SetSevkEdildi(6);
        // The record is a local of the handler, so the answer is built before the handler returns.
        c.ResultObject(&t);
    });
    auto d = Form();
    d->SepetSayisiYaz();
    d->TusSonuclari();
    QTEST(d->sepettus->text(), "sepetBaslik");
    QTEST((QStringList{d->alinditus->text(), d->onaylanditus->text(), d->goruldutus->text(),
                       d->parcalihazirlandi->text(), d->hazirlanditus->text(), d->sevktus->text()}),
          "sayaclar");
    // Both sent a copy of the record.
    QVERIFY(S().CallsOf("SepetSayisi").at(0).Params[0].Json.find("\"FADI\":\"AHMET\"") != std::string::npos);
    QVERIFY(S().CallsOf("TusSonuclariVer").at(0).Params[0].Json.find("\"FADI\":\"AHMET\"") != std::string::npos);
    // Each counter call closes the connection when it has finished.
    QVERIFY(!Con->Connected());
}

void TstSecCari::sayacHatasi()
{
    // A failing counter reaches the caller; the captions stay, the connection is closed.
    S().SetFault("TusSonuclariVer", {standin::TFault::Kind::Error, 0, QStringLiteral("Sayaç hatası")});
    auto d = Form();
    // The server's error escapes TusSonuclari as an exception instead of being shown as a box.
    QVERIFY_THROWS_EXCEPTION(Exception, d->TusSonuclari());
    // The caption keeps the "0" of the design, so a failing call changes no counter.
    QCOMPARE(d->goruldutus->text(), QStringLiteral("0"));
    QVERIFY(!Con->Connected());
    S().SetRefuseConnections(true);
    // A refused connection also throws out of SepetSayisiYaz.
    QVERIFY_THROWS_EXCEPTION(Exception, d->SepetSayisiYaz());
}

void TstSecCari::formGosterimi()
{
    auto d = Form();
    d->CalismaAlani = [] { return QRect(0, 0, 1600, 900); };
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    // The expected geometry leaves 50 pixels on every side of the 1600×900 work area: 1600 − 100 =
    // 1500 wide, 900 − 100 = 800 high, placed at (50, 50).
    QCOMPARE(d->width(), 1500);
    QCOMPARE(d->height(), 800);
    QCOMPARE(d->pos(), QPoint(50, 50));
}

// ---- lists ---------------------------------------------------------------------------------------

void TstSecCari::arama()
{
    auto d = Form();
    d->show();
    const dbx::TDBXTable t = Cariler({{10, "C10", "ÖZKAN OTO"}, {11, "C11", "KAYA OTO"}});
    S().SetCanned("CariAra", [t](TCall& c) { c.ResultTable(t); });
    // Typed letters are upper case; the blanks at both ends are not sent.
    d->NEdit1->setFocus();
    // The box shows the typed blanks and the upper-cased letters.
    QTest::keyClicks(d->NEdit1, QStringLiteral("  moda "));
    QCOMPARE(d->NEdit1->text(), QStringLiteral("  MODA "));
    // Return is what starts the search.
    QTest::keyClick(d->NEdit1, Qt::Key_Return);
    const auto c = S().CallsOf("CariAra");
    QCOMPARE(int(c.size()), 1);
    // The second parameter holds the trimmed text "MODA"; the first holds the login record as
    // JSON.
    QCOMPARE(c[0].Params[1].Value.toString(), QStringLiteral("MODA"));
    QVERIFY(c[0].Params[0].Json.find("\"FADI\":\"AHMET\"") != std::string::npos);
    QCOMPARE(d->CARILER->RecordCount(), 2);
    // The first row is focused, so the card shows account C10.
    QCOMPARE(d->cxGrid1->FocusedRowIndex(), 0);
    QCOMPARE(Lbl(d.get(), "carikod"), QStringLiteral("C10"));
    QVERIFY(d->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
    // Focus goes back to the search box with the whole text selected, so the next typing replaces
    // the old search.
    QCOMPARE(d->focusWidget(), d->NEdit1);
    QCOMPARE(d->NEdit1->selectedText(), d->NEdit1->text());
    // The footer under the code column counts the listed rows: 2.
    QCOMPARE(d->cxGrid1->FooterText(QStringLiteral("cxGrid1DBTableView1CARIKOD")), QStringLiteral("2"));
    QVERIFY(!Con->Connected());
    // Another key does not search.
    QTest::keyClick(d->NEdit1, Qt::Key_A);
    QCOMPARE(S().CallCount("CariAra"), 1);
}

void TstSecCari::tumCariler()
{
    // The stand-in's own answer: an empty text lists every account of the salesperson.
    auto d = Form();
    // Text left in the box is cleared by list-all.
    d->NEdit1->setText(QStringLiteral("XYZ"));
    d->sBitBtn2Click();
    QCOMPARE(d->NEdit1->text(), QString());
    const auto c = S().CallsOf("CariAra");
    // An empty search text is sent.
    QCOMPARE(c.at(0).Params[1].Value.toString(), QString());
    QVERIFY(d->CARILER->RecordCount() > 1);
    standin::Database& db = Srv->S->Db();
    // Salesperson 1 is the login record's number set in init, so the list must hold every account
    // of that salesperson in the seeded database.
    const int beklenen = db.Read([](standin::Session& s) {
        return int(s.Int(QStringLiteral("SELECT count(*) FROM CARI WHERE SATICINO = 1")));
    });
    QCOMPARE(d->CARILER->RecordCount(), beklenen);
}

void TstSecCari::durumListeleri_data()
{
    QTest::addColumn<QString>("dugme");
    QTest::addColumn<int>("kod");
    QTest::addColumn<bool>("aramayaDoner");
    // Each state button sends its own code to CariSepetVer: 1 for the basket, 2 to 7 for the order
    // states. Only the basket button returns focus to the search box.
    QTest::newRow("sepet") << "sepettus" << 1 << true;
    QTest::newRow("alindi") << "alinditus" << 2 << false;
    QTest::newRow("onaylandi") << "onaylanditus" << 3 << false;
    QTest::newRow("goruldu") << "goruldutus" << 4 << false;
    QTest::newRow("parcali") << "parcalihazirlandi" << 5 << false;
    QTest::newRow("hazirlandi") << "hazirlanditus" << 6 << false;
    QTest::newRow("sevk") << "sevktus" << 7 << false;
}

void TstSecCari::durumListeleri()
{
    QFETCH(QString, dugme);
    QFETCH(int, kod);
    QFETCH(bool, aramayaDoner);
    auto d = Form();
    d->show();
    // Search text is present and the grid has focus, to show that the state buttons ignore the
    // text and where focus goes afterwards.
    d->NEdit1->setText(QStringLiteral("OTO"));
    d->cxGrid1->View()->setFocus();
    d->findChild<QPushButton*>(dugme)->click();
    const auto c = S().CallsOf("CariSepetVer");
    QCOMPARE(int(c.size()), 1);
    QCOMPARE(c[0].Params[1].Value.toInt(), kod);
    // The state lists come from CariSepetVer only; no search is sent.
    QCOMPARE(S().CallCount("CariAra"), 0);
    // The stand-in lists the salesperson's accounts in that state.
    const int beklenen = Srv->S->Db().Read([kod](standin::Session& s) {
        return int(s.Int(kod == 1 ? QStringLiteral("SELECT count(*) FROM CARI C WHERE C.SATICINO = 1 AND EXISTS "
                                                   "(SELECT 1 FROM SEPET S WHERE S.CARINO = C.CARINO)")
                                  : QStringLiteral("SELECT count(*) FROM CARI C WHERE C.SATICINO = 1 AND EXISTS "
                                                   "(SELECT 1 FROM SIPARIS P WHERE P.CARINO = C.CARINO AND P.DURUMKOD = %1)")
                                        .arg(kod)));
    });
    // Guards against a comparison that would pass with both counts at zero.
    QVERIFY(beklenen > 0);
    QCOMPARE(d->CARILER->RecordCount(), beklenen);
    QCOMPARE(d->focusWidget() == d->NEdit1, aramayaDoner);
}

void TstSecCari::kart_data()
{
    QTest::addColumn<QString>("ilce");
    QTest::addColumn<QString>("il");
    QTest::addColumn<QString>("vergino");
    QTest::addColumn<QVariant>("bakiye");
    QTest::addColumn<QString>("ilceYazi");
    QTest::addColumn<QString>("vergiYazi");
    QTest::addColumn<QString>("bakiyeYazi");
    // "/" joins district and province even when one is empty ("/Bursa", "Çankaya/"). The fixed tax
    // office is joined with the tax number. The balance gets two decimals in the Turkish format
    // and DURUM follows after a space: 1234.5 → "1.234,50 (Borç)", −0.5 → "-0,50 (Borç)", and a
    // null balance leaves only " (Borç)".
    QTest::newRow("tam") << "Kadıköy" << "İstanbul" << "1234567890" << QVariant(1234.5) << "Kadıköy/İstanbul"
                         << "Kadıköy V.D./1234567890" << "1.234,50 (Borç)";
    QTest::newRow("bos vergi no") << "" << "Bursa" << "" << QVariant(-0.5) << "/Bursa" << "Kadıköy V.D./"
                                  << "-0,50 (Borç)";
    QTest::newRow("bos bakiye") << "Çankaya" << "" << "1" << QVariant() << "Çankaya/" << "Kadıköy V.D./1" << " (Borç)";
}

void TstSecCari::kart()
{
    QFETCH(QString, ilce);
    QFETCH(QString, il);
    QFETCH(QString, vergino);
    QFETCH(QVariant, bakiye);
    auto d = Form();
    // Aggregate initialisation fills number, code and name; every other field keeps its default.
    Cari c{10, "C10", "ÖZKAN OTO"};
    c.ilce = ilce;
    c.il = il;
    c.vergino = vergino;
    c.bakiye = bakiye;
    Listele(d.get(), {c});
    QTEST(Lbl(d.get(), "ilce"), "ilceYazi");
    QTEST(Lbl(d.get(), "vergi"), "vergiYazi");
    QTEST(Lbl(d.get(), "bakiye"), "bakiyeYazi");
    QCOMPARE(Lbl(d.get(), "carikod"), QStringLiteral("C10"));
    QCOMPARE(Lbl(d.get(), "cariadi"), QStringLiteral("ÖZKAN OTO"));
    QCOMPARE(Lbl(d.get(), "yetkili"), QStringLiteral("Murat Öz"));
    QCOMPARE(Lbl(d.get(), "ozelkod"), QStringLiteral("OZ1"));
    QCOMPARE(Lbl(d.get(), "anagrup"), QStringLiteral("BAYİ"));
    QCOMPARE(Lbl(d.get(), "altgrup"), QStringLiteral("İSTANBUL"));
    QCOMPARE(Lbl(d.get(), "adres1"), QStringLiteral("Moda Cad. 12"));
    QCOMPARE(Lbl(d.get(), "adres2"), QStringLiteral("Kat 2"));
    QCOMPARE(Lbl(d.get(), "telefon1"), QStringLiteral("0216 111 22 33"));
    // The empty-string TEL2 and the null FAX2 both show as empty.
    QCOMPARE(Lbl(d.get(), "telefon2"), QString());
    QCOMPARE(Lbl(d.get(), "fax1"), QStringLiteral("0216 111 22 34"));
    QCOMPARE(Lbl(d.get(), "fax2"), QString());
    QCOMPARE(Lbl(d.get(), "gsm"), QStringLiteral("0532 000 00 00"));
    QCOMPARE(Lbl(d.get(), "email"), QStringLiteral("info@ornek.com"));
    // The discount 12.5 shows as "12,5": decimal comma and no padding to two decimals, unlike the
    // balance.
    QCOMPARE(Lbl(d.get(), "indirim"), QStringLiteral("12,5"));
    QCOMPARE(Lbl(d.get(), "vade"), QStringLiteral("60"));
}

void TstSecCari::bosListeKartiGizler()
{
    auto d = Form();
    d->show();
    // The grid is shown with one row first, so the card is known to be visible before the empty
    // list hides it.
    Listele(d.get(), {{10, "C10", "ÖZKAN OTO"}});
    QVERIFY(d->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
    Listele(d.get(), {});
    // With no rows the grid has no focused record (−1).
    QCOMPARE(d->cxGrid1->FocusedRecord(), -1);
    QVERIFY(!d->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
    // Choosing, balances and the account reports do nothing without a row.
    d->Button1Click();
    d->B1Click();
    d->C1Click();
    d->CariAlSatTablosuSatcl1Click();
    // The dialog has not been finished, so its result is still 0.
    QCOMPARE(d->result(), 0);
    QCOMPARE(S().CallCount("BakiyelerVer2") + S().CallCount("RaporGetir"), 0);
    // The login record keeps the old account set in init.
    QCOMPARE(Bilgi->CARINO(), 1);
}

// An account whose name and district are texts of megabytes: the list and the card cost what
// their beginnings cost (each label lays out at most kShownChars characters, cut with an
// ellipsis), the card builds "district/province" on the whole text, and the dialog keeps
// the size the work area gives it.
void TstSecCari::uzunMetinliKart_data()
{
    QTest::addColumn<QString>("parca");  // repeated into four million characters
    QTest::newRow("kelimeler") << "ÖZKAN OTO YEDEK PARÇA ";
    QTest::newRow("tek kelime") << "X";
    QTest::newRow("satirlar") << "ÖZKAN\n";
}

void TstSecCari::uzunMetinliKart()
{
    QFETCH(QString, parca);
    // Integer division can leave the text a little under four million characters: the 22-character
    // "ÖZKAN OTO YEDEK PARÇA " repeats 181,818 times for 3,999,996 characters, the 6-character
    // "ÖZKAN\n" 666,666 times for the same total, and "X" exactly 4,000,000 times.
    const QString uzun = parca.repeated(4'000'000 / parca.size());
    auto d = Form();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    Cari c{10, "C10", uzun};
    c.ilce = uzun;
    Listele(d.get(), {c});
    QVERIFY(d->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
    auto* cariadi = d->findChild<TLabel*>(QStringLiteral("cariadi"));
    auto* ilce = d->findChild<TLabel*>(QStringLiteral("ilce"));
    QVERIFY(cariadi && ilce);
    // Called through TLabel*, text() gives the whole text; the loop below reads the same labels
    // through QLabel* and gets only the shown part, so the static type chooses which text is read.
    QVERIFY(cariadi->text() == uzun);
    // The district line is built from the whole district text, with the province appended.
    QVERIFY(ilce->text() == uzun + QStringLiteral("/İstanbul"));
    for (QLabel* l : {static_cast<QLabel*>(cariadi), static_cast<QLabel*>(ilce)}) {
        QVERIFY(l->text().size() <= kShownChars);
        QVERIFY(l->text().endsWith(QChar(0x2026)));
        // Dropping the final ellipsis must leave a beginning of the long text; for the district
        // the cut falls inside the district, before "/İstanbul".
        QVERIFY(uzun.startsWith(l->text().chopped(1)));
    }
    const DataGrid::TShownCell hucre = d->cxGrid1->ShownCell(0, QStringLiteral("cxGrid1DBTableView1CARIADI"));
    // The grid cell's hint is cut the same way as the labels.
    QVERIFY(hucre.Hint.size() <= kShownChars && hucre.Hint.endsWith(QChar(0x2026)));
    // The name column may be at most 100 pixels wider than the shown part of the name, so fitting
    // the column does not measure the whole text.
    QVERIFY(d->cxGrid1->ColumnByField(QStringLiteral("CARIADI"))->Width() <=
            d->cxGrid1->View()->fontMetrics().horizontalAdvance(ShownPart(uzun)) + 100);
    // Painting the whole dialog with the long texts must succeed.
    QVERIFY(!d->grab().isNull());
    // On failure the message gives the dialog's size.
    QVERIFY2(QRect(0, 0, 1600, 900).contains(d->frameGeometry()), qPrintable(QStringLiteral("%1 x %2").arg(d->width()).arg(d->height())));
}

// ---- choosing --------------------------------------------------------------------------------------

void TstSecCari::secim_data()
{
    QTest::addColumn<QVariant>("carino");
    QTest::addColumn<bool>("secildi");
    QTest::addColumn<bool>("hata");
    // Only a positive account number chooses. 0 and −2 are ignored without a box; a null number
    // records one box and chooses nothing.
    QTest::newRow("gecerli") << QVariant(15) << true << false;
    QTest::newRow("sifir") << QVariant(0) << false << false;
    QTest::newRow("eksi") << QVariant(-2) << false << false;
    QTest::newRow("bos") << QVariant() << false << true;
}

void TstSecCari::secim()
{
    QFETCH(QVariant, carino);
    QFETCH(bool, secildi);
    QFETCH(bool, hata);
    // Type 2 differs from init's type 1, so the check below shows that choosing does not reset the
    // record's customer type.
    auto d = Form(2);
    d->show();
    Listele(d.get(), {{carino, "C15", "YILDIZ OTO"}});
    // A double-click chooses like "Seç".
    QSignalSpy bitti(d.get(), &QDialog::finished);
    // Emitting the grid's signal directly stands for the user's double click.
    Q_EMIT d->cxGrid1->DoubleClicked();
    // finished is emitted exactly once, and only when the account is chosen.
    QCOMPARE(bitti.count(), secildi ? 1 : 0);
    QCOMPARE(d->result(), secildi ? int(QDialog::Accepted) : 0);
    // Number, code and name are taken from the row on a choice; otherwise init's old-account
    // values remain.
    QCOMPARE(Bilgi->CARINO(), secildi ? 15 : 1);
    QCOMPARE(Bilgi->carikod(), secildi ? QStringLiteral("C15") : QStringLiteral("ESKI"));
    QCOMPARE(Bilgi->CariAdi(), secildi ? QStringLiteral("YILDIZ OTO") : QStringLiteral("ESKİ CARİ"));
    // The user's own fields stay.
    QCOMPARE(Bilgi->ADI(), QStringLiteral("AHMET"));
    QCOMPARE(Bilgi->Sirano(), 1);
    QCOMPARE(Bilgi->MusteriTipi(), 2);
    QCOMPARE(Bilgi->SaticiNo(), 1);
    QCOMPARE(Kutular->Count(), hata ? 1 : 0);
}

void TstSecCari::vazgecProgramiBitirir()
{
    auto d = Form();
    d->show();
    // The cancel button ends the program; the observer records the exit code 0 in place of ending
    // the test process.
    d->Button2->click();
    // The exit code 0 is the only program end recorded.
    QCOMPARE(Gozlem->Sonlar, std::vector<int>{0});
    QCOMPARE(S().Calls().size(), size_t(0));  // nothing sent
}

// ---- input given while a call holds the window ------------------------------------------------

void TstSecCari::cagriSirasindakiGirdi_data()
{
    // What reaches the window after a slow search: input the user gave while the search ran
    // (stamped before its end) and input given once the list was there.
    // "": nothing, "Enter" in the search box, else a click on a button or on the second row
    // ("satir2"), "2x" before it: a double click.
    QTest::addColumn<QString>("cagridaGirilen");
    QTest::addColumn<QString>("sonraGirilen");
    QTest::addColumn<int>("carino");              // the login record's account at the end (1: not chosen)
    QTest::addColumn<int>("aramalar");            // CariAra calls
    QTest::addColumn<QString>("kart");            // the card's account
    // A Seç click stamped while the search was running, before any list existed, must not choose,
    // even though the list is there when the click is handled.
    QTest::newRow("bos listede Sec secmez") << "Button1" << "" << 1 << 1 << "C10";
    QTest::newRow("durum dugmesi aramayi degistirmez") << "alinditus" << "" << 1 << 1 << "C10";
    QTest::newRow("Enter yeniden aramaz") << "Enter" << "" << 1 << 1 << "C10";
    QTest::newRow("sonra Sec secer") << "" << "Button1" << 10 << 1 << "C10";
    QTest::newRow("dusen tiktan sonra Sec secer") << "alinditus" << "Button1" << 10 << 1 << "C10";
    // One click on row 2 stamped during the call and one after the answer must not make a double
    // click: the card moves to C11 but nothing is chosen.
    QTest::newRow("dusen tikla cift tik olmaz") << "satir2" << "satir2" << 1 << 1 << "C11";
    QTest::newRow("sonra Enter arar") << "" << "Enter" << 1 << 2 << "C10";
    // A double click on row 2 given after the answer chooses account 11.
    QTest::newRow("sonra cift tik secer") << "" << "2xsatir2" << 11 << 1 << "C11";
}

void TstSecCari::cagriSirasindakiGirdi()
{
    QFETCH(QString, cagridaGirilen);
    QFETCH(QString, sonraGirilen);
    QFETCH(int, carino);
    QStyleHints* ipuclari = QGuiApplication::styleHints();
    // The system's double-click interval is saved here and put back by the scope guard, even when
    // a check fails midway.
    const int ciftTikAraligi = ipuclari->mouseDoubleClickInterval();
    // However slow the test machine: the click after the answer falls in the double-click time.
    ipuclari->setMouseDoubleClickInterval(60000);
    auto geriAl = qScopeGuard([&] { ipuclari->setMouseDoubleClickInterval(ciftTikAraligi); });

    auto d = Form();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QWindow* pencere = d->windowHandle();
    const dbx::TDBXTable t = Cariler({{10, "C10", "ÖZKAN OTO"}, {11, "C11", "KAYA OTO"}});
    // Written by the canned handler while the test thread waits inside the search call, hence
    // atomic.
    std::atomic<quint32> cagrida{0};
    S().SetCanned("CariAra", [t, &cagrida](TCall& c) {
        // The user clicks or types while the window waits for the answer, which comes a
        // moment later.
        cagrida = gui::InputClockNow();
        // The answer comes 50 ms after the stamp, so the stamp lies strictly inside the call.
        QThread::msleep(50);
        c.ResultTable(t);
    });
    // Times = 1 makes only the first search slow, so a search started later by "sonra Enter arar"
    // is not delayed.
    S().SetFault("CariAra", {.kind = standin::TFault::Kind::Delay, .DelayMs = 300, .Times = 1});
    d->NEdit1->setFocus();
    QTest::keyClicks(d->NEdit1, QStringLiteral("moda"));
    QTest::keyClick(d->NEdit1, Qt::Key_Return);
    // The held search has returned its two rows and the stamp has been taken.
    QCOMPARE(d->CARILER->RecordCount(), 2);
    QVERIFY(cagrida != 0u);

    // Input as the window system hands it over, with the time it was given.
    const auto tikla = [&](const QString& hedef, quint32 zaman) {
        QPoint yer;
        if (hedef == QStringLiteral("satir2")) {
            QTableView* v = d->cxGrid1->View();
            // A point 30 pixels into the second row at its vertical middle, mapped into dialog
            // coordinates because the events go to the window.
            yer = v->viewport()->mapTo(d.get(), QPoint(30, v->rowViewportPosition(1) + v->rowHeight(1) / 2));
        } else {
            auto* b = d->findChild<QPushButton*>(hedef);
            QVERIFY(b);
            yer = b->mapTo(d.get(), b->rect().center());
        }
        const QPointF genel = d->mapToGlobal(QPointF(yer));
        // Injects press and release as window-system events carrying the given time; the release
        // follows 20 ms later.
        qt_handleMouseEvent(pencere, QPointF(yer), genel, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                            Qt::NoModifier, int(zaman));
        qt_handleMouseEvent(pencere, QPointF(yer), genel, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                            Qt::NoModifier, int(zaman + 20));
    };
    const auto tus = [&](quint32 zaman) {
        for (QEvent::Type tur : {QEvent::KeyPress, QEvent::KeyRelease}) {
            // A Return press and release with the given time, marked spontaneous so the
            // application handles it as input from the window system.
            QKeyEvent k(tur, Qt::Key_Return, Qt::NoModifier);
            k.setTimestamp(zaman);
            QSpontaneKeyEvent::setSpontaneous(&k);
            QCoreApplication::sendEvent(pencere, &k);
        }
    };
    const auto gir = [&](const QString& ne, quint32 zaman) {
        if (ne == QStringLiteral("Enter")) {
            tus(zaman);
        } else if (ne.startsWith(QStringLiteral("2x"))) {
            tikla(ne.mid(2), zaman);
            tikla(ne.mid(2), zaman + 100);
        } else if (!ne.isEmpty()) {
            tikla(ne, zaman);
        }
    };
    // First the input stamped inside the call, then after 20 ms the input stamped with the current
    // clock.
    gir(cagridaGirilen, cagrida);
    QTest::qWait(20);
    gir(sonraGirilen, gui::InputClockNow());

    QTEST(Bilgi->CARINO(), "carino");
    // The dialog is accepted exactly when an account was chosen.
    QCOMPARE(d->result(), carino == 1 ? int(QDialog::Rejected) : int(QDialog::Accepted));
    QTEST(S().CallCount("CariAra"), "aramalar");
    QCOMPARE(S().CallCount("CariSepetVer"), 0);
    // The box still holds "MODA" and the list its two rows whatever input came.
    QCOMPARE(d->NEdit1->text(), QStringLiteral("MODA"));
    QCOMPARE(d->CARILER->RecordCount(), 2);
    QTEST(Lbl(d.get(), "carikod"), "kart");
}

void TstSecCari::bakiyeleriniGoster_data()
{
    QTest::addColumn<int>("tip");
    QTest::addColumn<int>("carino");
    QTest::newRow("tip 1") << 1 << 17;
    QTest::newRow("tip 2") << 2 << 17;
    // An account numbered 0 still opens its balances, unlike choosing in secim.
    QTest::newRow("hesap 0 da acilir") << 1 << 0;
}

void TstSecCari::bakiyeleriniGoster()
{
    QFETCH(int, tip);
    QFETCH(int, carino);
    auto d = Form(tip);
    Listele(d.get(), {{carino, "C17", "DENİZ OTO"}});
    bool gosterildi = false;
    // The hook inspects the balances dialog when it is shown and then rejects it.
    d->ModalGoster = [&](QDialog* q) {
        auto* f = qobject_cast<Tbakiyesiparisler*>(q);
        if (!f) return int(QDialog::Rejected);
        gosterildi = true;
        // QCOMPARE and QVERIFY return from the enclosing function on failure; this inner lambda
        // returns void, so the hook can still return an int.
        [&] {
            QCOMPARE(f->parent(), d.get());
            QCOMPARE(f->bagim, Con.get());
            // The balances dialog gets its own copy of the record, carrying the row's account
            // number and the same user.
            QVERIFY(f->bilgi != Bilgi.get());
            QCOMPARE(f->bilgi->CARINO(), carino);
            QCOMPARE(f->bilgi->ADI(), QStringLiteral("AHMET"));
            QVERIFY(f->windowState() & Qt::WindowMaximized);
            // The F1 control and the ILKFIYAT column are shown only for customer type 2.
            QCOMPARE(f->F1->isVisible(), tip == 2);
            QCOMPARE(f->Kolon("ILKFIYAT")->Visible(), tip == 2);
            for (const char* a : {"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS", "DURUM"}) {
                QVERIFY(f->Kolon(a)->Visible());
                QVERIFY(f->Kolon(a)->Chooser());
            }
        }();
        return int(QDialog::Rejected);
    };
    d->B1Click();
    QVERIFY(gosterildi);
    // BakiyelerVer2 receives the listed row's account number as its first parameter.
    QCOMPARE(S().CallsOf("BakiyelerVer2").at(0).Params[0].Value.toInt(), carino);
    QCOMPARE(Bilgi->CARINO(), 1);  // the dialog's record is untouched
}

// ---- reports ---------------------------------------------------------------------------------------

void TstSecCari::raporlar_data()
{
    QTest::addColumn<QString>("oge");
    QTest::addColumn<int>("tip");
    QTest::addColumn<bool>("ikiTarih");
    QTest::addColumn<QString>("dosya");
    QTest::addColumn<int>("raporno");
    QTest::addColumn<int>("carino");
    QTest::addColumn<QString>("satici");
    // Columns: the menu action's object name, the customer type, whether the date dialog shows its
    // second date, the expected file name, the report number sent as the first two parameters, and
    // the account number and salesperson text expected as the fourth and fifth. The purchase–sales
    // table sends the login record's account 5, not the listed row's; the bulk due dates send
    // account 0 with a salesperson text that depends on the customer type.
    QTest::newRow("cari ozeti") << "C1" << 1 << false << "rapor1240.pdf" << 6 << 1234 << "Ahmet Yılmaz";
    QTest::newRow("alis satis: kaydin hesabi") << "CariAlSatTablosuSatcl1" << 1 << true << "rapor12.pdf" << 7 << 5
                                                << "Ahmet Yılmaz";
    QTest::newRow("toplu vadeler tip 1") << "CariTopluAlacakVadeleri1" << 1 << false << "rapor6.pdf" << 6 << 0
                                         << "AHMET";
    QTest::newRow("toplu vadeler tip 2") << "CariTopluAlacakVadeleri1" << 2 << false << "rapor6.pdf" << 6 << 0 << ".";
}

void TstSecCari::raporlar()
{
    QFETCH(QString, oge);
    QFETCH(int, tip);
    QFETCH(bool, ikiTarih);
    QFETCH(QString, dosya);
    QFETCH(int, raporno);
    QFETCH(int, carino);
    QFETCH(QString, satici);
    auto d = Form(tip);
    // The record's account 5 differs from the row's 1234, so the fourth parameter shows which
    // account each report uses.
    Bilgi->SetCARINO(5);
    Listele(d.get(), {{1234, "C1234", "ÖZKAN OTO"}});
    const QString yol = QDir(BelgelerKlasoruAl()).filePath(dosya);
    QDir().mkpath(BelgelerKlasoruAl());
    {
        // An old file of the report's name is left in place, so the check below shows that it was
        // replaced.
        QFile eski(yol);
        QVERIFY(eski.open(QIODevice::WriteOnly));
        eski.write("ESKI");
    }
    // 300 copies of a 17-byte text give a 5100-byte report that starts with "%PDF".
    S().SetCanned("RaporGetir", [](TCall& c) { c.ResultStream(QByteArray("%PDF-1.4\n% rapor\n").repeated(300)); });
    const QDate gun1(2026, 3, 2), gun2(2026, 3, 20);
    d->ModalGoster = [&](QDialog* q) {
        auto* t = qobject_cast<Ttarihsec*>(q);
        if (!t) return int(QDialog::Rejected);
        // Inner lambda for the same reason as in bakiyeleriniGoster: the hook must return an int.
        [&] {
            QCOMPARE(t->DateTimePicker2->isVisibleTo(t), ikiTarih);
            QCOMPARE(t->Label2->isVisibleTo(t), ikiTarih);
        }();
        // The first picker gets a time of day as well; only the day is sent, as the parameter
        // checks show.
        t->DateTimePicker1->SetDateTime(rtl::DateToDateTime(gun1) + 0.75);  // the time of day is dropped
        t->DateTimePicker2->SetDate(rtl::DateToDateTime(gun2));
        return int(QDialog::Accepted);
    };
    // The connection is closed beforehand, so the report call opens its own.
    Con->Close();
    // The menu item is found by its action's object name and triggered.
    d->findChild<QAction*>(oge)->trigger();
    const auto c = S().CallsOf("RaporGetir");
    QCOMPARE(int(c.size()), 1);
    QCOMPARE(c[0].Params[0].Value.toInt(), raporno);
    QCOMPARE(c[0].Params[1].Value.toInt(), raporno);  // bolum
    QCOMPARE(c[0].Params[2].Value.toInt(), 1);        // idno: the user's number
    QCOMPARE(c[0].Params[3].Value.toInt(), carino);
    QCOMPARE(c[0].Params[4].Value.toString(), satici);
    QCOMPARE(c[0].Params[5].Value.toDouble(), rtl::DateToDateTime(gun1));
    // The end date comes from the second picker only when it was shown; otherwise the first date
    // is sent as both start and end.
    QCOMPARE(c[0].Params[6].Value.toDouble(), rtl::DateToDateTime(ikiTarih ? gun2 : gun1));
    QFile f(yol);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    // The written file is opened exactly once, by its local path.
    QCOMPARE(Gozlem->Acilan.size(), size_t(1));
    QCOMPARE(Gozlem->Acilan[0].toLocalFile(), yol);
    QCOMPARE(Kutular->Count(), 0);
    // The report call leaves the connection closed.
    QVERIFY(!Con->Connected());
}

void TstSecCari::raporGelmezse_data()
{
    QTest::addColumn<int>("tur");  // 0: size 0, 1: size differs, 2: cut-off answer, 3: server error
    QTest::addColumn<bool>("hataMetni");  // the box gives the error's text below its first line
    // One row per way a report can fail to arrive, each with whether the box carries a second
    // line.
    QTest::newRow("boyut sifir") << 0 << false;
    QTest::newRow("boyut farkli") << 1 << false;
    QTest::newRow("yarim cevap") << 2 << true;
    QTest::newRow("sunucu hatasi") << 3 << true;
}

void TstSecCari::raporGelmezse()
{
    // A report that does not come whole: the old file is gone, nothing is written or
    // opened, and an error box says that the report could not be fetched (and why, when
    // an error tells).
    QFETCH(int, tur);
    QFETCH(bool, hataMetni);
    auto d = Form(2);
    // For report 6 with account 0 the file is rapor6.pdf in the documents folder.
    const QString yol = Tseccari::RaporDosyasi(6, 0);
    QCOMPARE(QFileInfo(yol).fileName(), QStringLiteral("rapor6.pdf"));
    QDir().mkpath(BelgelerKlasoruAl());
    {
        QFile eski(yol);
        QVERIFY(eski.open(QIODevice::WriteOnly));
        eski.write("%PDF eski");
    }
    if (tur == 0) S().SetCanned("RaporGetir", [](TCall& c) { c.ResultStream(QByteArray()); });
    // The declared stream size differs from the bytes sent.
    if (tur == 1) S().SetFault("RaporGetir", {standin::TFault::Kind::StreamSizeMismatch, 0, {}, 7});
    if (tur == 2) S().SetFault("RaporGetir", {standin::TFault::Kind::DropBody});
    if (tur == 3) S().SetFault("RaporGetir", {standin::TFault::Kind::Error});
    // Every modal dialog is accepted, so the date dialog returns its untouched dates.
    d->ModalGoster = [](QDialog*) { return int(QDialog::Accepted); };
    d->CariTopluAlacakVadeleri1->trigger();
    QCOMPARE(S().CallCount("RaporGetir"), 1);
    QVERIFY(!QFile::exists(yol));  // the old file is gone, no new one was written
    // No partial or temporary file starting with "rapor6" stays behind either.
    QVERIFY(QDir(BelgelerKlasoruAl()).entryList({QStringLiteral("rapor6*")}, QDir::Files).isEmpty());
    QVERIFY(Gozlem->Acilan.empty());
    QCOMPARE(Kutular->Count(), 1);
    const TMessageBox kutu = Kutular->Entries()[0].Box;
    QCOMPARE(kutu.Type, mtError);
    QCOMPARE(kutu.Title, QStringLiteral("Hata"));
    // The box text is split at CR-LF: the first line is fixed, and only a cut-off answer and a
    // server error add a second line with the error's text.
    const QStringList satirlar = kutu.Text.split(QStringLiteral("\r\n"));
    QCOMPARE(satirlar[0], QStringLiteral("Rapor alınamadı !"));
    QCOMPARE(satirlar.size(), hataMetni ? 2 : 1);
    // The server's own error text reaches the box unchanged.
    if (tur == 3) QCOMPARE(satirlar[1], QStringLiteral("Stand-in server error"));
    if (hataMetni) QVERIFY(!satirlar[1].trimmed().isEmpty());
    QVERIFY(!Con->Connected());
}

void TstSecCari::raporAcilamaz()
{
    // The report arrived and was written, but no program opens it: a box says so and gives
    // the file's full path; the file stays for the user to open.
    auto d = Form(2);
    S().SetCanned("RaporGetir", [](TCall& c) { c.ResultStream(QByteArray("%PDF-1.4\n% rapor\n").repeated(300)); });
    d->ModalGoster = [](QDialog*) { return int(QDialog::Accepted); };
    // The observer reports that opening failed, while still recording the attempt.
    Gozlem->Acilir = false;
    d->CariTopluAlacakVadeleri1->trigger();
    const QString yol = Tseccari::RaporDosyasi(6, 0);
    QFile f(yol);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QVERIFY(f.readAll().startsWith("%PDF"));
    // Opening was attempted exactly once, with the written file.
    QCOMPARE(Gozlem->Acilan.size(), size_t(1));
    QCOMPARE(Gozlem->Acilan[0].toLocalFile(), yol);
    // The box names the file with the platform's native separators.
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Dosya açılamadı !\r\nDosya: ") + QDir::toNativeSeparators(yol)});
    QCOMPARE(Kutular->Entries()[0].Box.Type, mtError);
    QVERIFY(!Con->Connected());
}

void TstSecCari::raporDiskDolu()
{
    // A report of 5100 bytes on a disk that takes 4096: nothing cut is left in the report's
    // place and nothing is opened; the box says the report could not be saved, where, and
    // the system's reason.
    auto d = Form(2);
    S().SetCanned("RaporGetir", [](TCall& c) { c.ResultStream(QByteArray("%PDF-1.4\n% rapor\n").repeated(300)); });
    d->ModalGoster = [](QDialog*) { return int(QDialog::Accepted); };
    {
        // The full disk holds 4096 bytes only while this block runs; the report of 5100 bytes does
        // not fit.
        TFullDisk disk(4096);
        QVERIFY(disk.Active());
        d->CariTopluAlacakVadeleri1->trigger();
    }
    const QString yol = Tseccari::RaporDosyasi(6, 0);
    QCOMPARE(S().CallCount("RaporGetir"), 1);
    QVERIFY(!QFileInfo::exists(yol));
    // Hidden files are listed too, so a hidden temporary file left next to the report would also
    // fail the check.
    QVERIFY(QDir(BelgelerKlasoruAl()).entryList({QStringLiteral("*rapor6*")}, QDir::Files | QDir::Hidden).isEmpty());
    QVERIFY(Gozlem->Acilan.empty());
    // The third line is the system's text for EFBIG, the error of a file too large for the space.
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Rapor kaydedilemedi !\r\nDosya: ") + QDir::toNativeSeparators(yol)
                                           + QStringLiteral("\r\n") + qt_error_string(EFBIG)});
    QCOMPARE(Kutular->Entries()[0].Box.Type, mtError);
    QVERIFY(!Con->Connected());
}

void TstSecCari::raporBelgelerKlasoru_data()
{
    // What stands where the documents folder belongs: nothing (a fresh profile), or a
    // file of that name, so that no report can be written there.
    QTest::addColumn<bool>("dosyaVar");
    QTest::newRow("klasor yok") << false;
    QTest::newRow("klasorun yerinde dosya") << true;
}

void TstSecCari::raporBelgelerKlasoru()
{
    QFETCH(bool, dosyaVar);
    const QString klasor = BelgelerKlasoruAl();
    // The whole folder is removed; cleanup creates it again after the case.
    QVERIFY(QDir(klasor).removeRecursively());
    QVERIFY(!QFileInfo::exists(klasor));
    if (dosyaVar) {
        // An empty file takes the folder's name, so the folder cannot be created.
        QFile f(klasor);
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    auto d = Form(2);
    S().SetCanned("RaporGetir", [](TCall& c) { c.ResultStream(QByteArray("%PDF-1.4\n% rapor\n").repeated(300)); });
    d->ModalGoster = [](QDialog*) { return int(QDialog::Accepted); };
    d->CariTopluAlacakVadeleri1->trigger();
    const QString yol = Tseccari::RaporDosyasi(6, 0);
    if (!dosyaVar) {
        // The folder is made and the report written and opened, without a word.
        QVERIFY(QFileInfo(klasor).isDir());
        QFile f(yol);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("%PDF"));
        QCOMPARE(Gozlem->Acilan.size(), size_t(1));
        QCOMPARE(Kutular->Count(), 0);
    } else {
        // Nothing can be written: a clear message names the file, nothing is opened.
        QVERIFY(Gozlem->Acilan.empty());
        QCOMPARE(Kutular->Count(), 1);
        // Only the start is compared because the third line is the system's reason, which differs
        // by platform.
        QVERIFY(Kutular->Texts()[0].startsWith(QStringLiteral("Rapor kaydedilemedi !\r\nDosya: ") + QDir::toNativeSeparators(yol)
                                               + QStringLiteral("\r\n")));
        QCOMPARE(Kutular->Entries()[0].Box.Type, mtError);
    }
    QVERIFY(!Con->Connected());
}

void TstSecCari::raporTarihIptal()
{
    auto d = Form();
    Listele(d.get(), {{1234, "C1234", "ÖZKAN OTO"}});
    // A rejected date dialog cancels each of the three reports before any call is sent.
    d->ModalGoster = [](QDialog*) { return int(QDialog::Rejected); };
    d->C1Click();
    d->CariAlSatTablosuSatcl1Click();
    d->CariTopluAlacakVadeleri1Click();
    QCOMPARE(S().CallCount("RaporGetir"), 0);
    // A connection that cannot be opened reaches the default error display; nothing is written.
    S().SetRefuseConnections(true);
    d->ModalGoster = [](QDialog*) { return int(QDialog::Accepted); };
    // With connections refused the report cannot open its connection.
    d->CariTopluAlacakVadeleri1->trigger();
    QCOMPARE(Kutular->Count(), 1);
    // The box came through the default error display, not from the dialog's own report messages.
    QCOMPARE(int(Kutular->Entries()[0].Box.Origin), int(TMessageBox::TOrigin::ErrorDisplay));
    QVERIFY(Gozlem->Acilan.empty());
}

// ---- date dialog and reports dialog ---------------------------------------------------------------

void TstSecCari::tarihSec()
{
    Ttarihsec d(nullptr);
    QCOMPARE(d.windowTitle(), QStringLiteral("Tarih Seç"));
    QCOMPARE(d.Label1->text(), QStringLiteral("Tarih 1:"));
    QCOMPARE(d.Button1->text(), QStringLiteral("Seç"));
    QCOMPARE(d.Button1->width(), 258);
    const double bugun = rtl::DateToDateTime(QDate::currentDate());
    // Both pickers start on today's day number.
    QCOMPARE(d.DateTimePicker1->Date(), bugun);
    QCOMPARE(d.DateTimePicker2->Date(), bugun);
    // Only the Seç button exists, so the dialog has no cancel button.
    QVERIFY(d.findChildren<QPushButton*>().size() == 1);  // no cancel button
    // The second date is hidden the way one-date reports hide it.
    d.Label2->hide();
    d.DateTimePicker2->hide();
    d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&d));
    QVERIFY(!d.DateTimePicker2->isVisible());
    // Focus starts on the first date.
    QVERIFY(d.DateTimePicker1->hasFocus());
    d.Button1->click();
    QCOMPARE(d.result(), int(QDialog::Accepted));
    // A second dialog closed with close() ends as Rejected.
    Ttarihsec k(nullptr);
    k.show();
    k.close();
    QCOMPARE(k.result(), int(QDialog::Rejected));
}

void TstSecCari::raporFormu()
{
    auto F = std::make_unique<TForm1>();
    F->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    F->bagc->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    // After the move Bilgi is null for the rest of this case; init builds a new record for the
    // next one.
    F->sbilgi = std::move(Bilgi);  // the window owns its login record
    TSonucBilgisi* const bilgi = F->sbilgi.get();
    // YONETICI of the sample database works for every account, of several salespeople.
    bilgi->SetADI(QStringLiteral("YONETICI"));
    bilgi->SetSirano(2);
    bilgi->SetMusteriTipi(2);
    Traporform* r = nullptr;
    // The guarded pointer becomes null when the reports dialog is deleted, which the end of the
    // case checks.
    QPointer<Traporform> gosterilen;
    // The whole session with the reports dialog runs inside the hook, before it returns Rejected.
    F->ModalGoster = [&](QDialog* q) {
        r = qobject_cast<Traporform*>(q);
        gosterilen = r;
        if (!r) return int(QDialog::Rejected);
        [&] {
            QCOMPARE(r->windowTitle(), QStringLiteral("Raporlar"));
            QVERIFY(r->bag);
            // The reports dialog has a connection of its own, separate from the window's, but
            // shares the window's login record.
            QVERIFY(r->bag.get() != F->bagc.get());
            QCOMPARE(r->sbilgi, bilgi);
            const double bugun = rtl::DateToDateTime(QDate::currentDate());
            QCOMPARE(r->tarih1->Date(), bugun);
            QCOMPARE(r->tarih2->Date(), bugun);
            // The orders page comes first, and its list is empty until Göster is pressed.
            QCOMPARE(r->PageControl1->ActivePage(), r->tabsiparis);
            QCOMPARE(r->siparis->RecordCount(), 0);

            // "Göster" at once asks for today.
            r->Button1->click();
            auto c = S().CallsOf("RaporAlinanSiparisler");
            QCOMPARE(int(c.size()), 1);
            QCOMPARE(c[0].Params[1].Value.toDouble(), bugun);
            QCOMPARE(c[0].Params[2].Value.toDouble(), bugun);
            QCOMPARE(S().CallCount("RaporEnCokSatilanStoklar"), 0);

            // A range with orders: grouped by salesperson, every group collapsed, group sums.
            r->tarih1->SetDate(bugun - 150);
            r->Button1->click();
            QVERIFY(r->siparis->RecordCount() > 0);
            DataGrid* g = r->cxGrid1DBTableView1;
            // Orders of at least two salespeople, hence at least two groups.
            QVERIFY(g->GroupCount() >= 2);
            double toplam = 0;
            int satir = 0;
            for (int i = 0; i < g->GroupCount(); ++i) {
                QVERIFY(!g->GroupExpanded(i));
                QVERIFY(!g->GroupFooterText(i, QStringLiteral("cxGrid1DBTableView1TUTAR")).isEmpty());
                // The date column's group footer counts the group's rows.
                QCOMPARE(g->GroupFooterText(i, QStringLiteral("cxGrid1DBTableView1TARIH")),
                         QString::number(g->GroupRecordCount(i)));
                satir += g->GroupRecordCount(i);
            }
            // The group counts add up to every row, so collapsed groups still hold all rows.
            QCOMPARE(satir, r->siparis->RecordCount());
            TField* t = r->siparis->FieldByName(QStringLiteral("TUTAR"));
            // Sums TUTAR over every record to compare with the grand footer.
            for (r->siparis->First(); !r->siparis->Eof(); r->siparis->Next()) toplam += t->AsFloat();
            QCOMPARE(g->FooterValue(QStringLiteral("cxGrid1DBTableView1TUTAR")).toDouble(), toplam);
            QCOMPARE(r->siparis->FieldByName(QStringLiteral("TUTAR"))->DisplayFormat(), QStringLiteral("#,###,##0.00"));
            QVERIFY(!r->bag->Connected());

            // The other page loads its own list only.
            const int siparisler = r->siparis->RecordCount();
            // Switching to the stock page and pressing Göster asks for the stock report only; the
            // orders list keeps its rows.
            r->PageControl1->SetActivePage(r->tabstok);
            r->tarih1->SetDate(bugun - 150);
            r->Button1->click();
            QCOMPARE(S().CallCount("RaporAlinanSiparisler"), 2);
            QCOMPARE(S().CallCount("RaporEnCokSatilanStoklar"), 1);
            QVERIFY(r->stok->RecordCount() > 0);
            QCOMPARE(r->siparis->RecordCount(), siparisler);

            // An empty result empties the list.
            S().SetCanned("RaporEnCokSatilanStoklar", [](TCall& c) {
                dbx::TDBXTable e;
                for (const char* n : {"BARKOD", "KOD", "ADI", "DEPARTMAN"}) e.AddColumn(QString::fromLatin1(n), FT::String);
                for (const char* n : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"}) e.AddColumn(QString::fromLatin1(n), FT::Float);
                c.ResultTable(e);
            });
            r->Button1->click();
            QCOMPARE(r->stok->RecordCount(), 0);
            QCOMPARE(r->cxGridDBTableView1->RecordCountInView(), 0);

            // A report call that fails reaches the default error display; the list stays.
            r->PageControl1->SetActivePage(r->tabsiparis);
            // A failing orders report throws out of Button1Click; the list keeps its earlier rows
            // and the connection is closed.
            S().SetFault("RaporAlinanSiparisler", {standin::TFault::Kind::Error});
            QVERIFY_THROWS_EXCEPTION(Exception, r->Button1Click());
            QCOMPARE(r->siparis->RecordCount(), siparisler);
            QVERIFY(!r->bag->Connected());
        }();
        return int(QDialog::Rejected);
    };
    // Opens the reports dialog through the main window's menu handler.
    F->R1Click();
    // The reports dialog was the one shown, and it is gone once it has been closed.
    QVERIFY(r != nullptr);
    QVERIFY(gosterilen.isNull());
    // Three orders reports: today's, the 150-day range and the failing one.
    QCOMPARE(S().CallCount("RaporAlinanSiparisler"), 3);
}

void TstSecCari::raporFormuBaglantiYok()
{
    // A clone that cannot be opened: each attempt's error is shown, no final message, the
    // list stays as it was.
    Traporform r(nullptr);
    r.bag = std::make_unique<TSQLConnection>();
    r.bag->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    r.bag->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    r.sbilgi = Bilgi.get();
    S().SetRefuseConnections(true);
    r.Button1Click();
    // One box per connection attempt, kBaglantiDenemeSayisi in all.
    QCOMPARE(Kutular->Count(), kBaglantiDenemeSayisi);
    QVERIFY(!Kutular->Texts().contains(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!")));
    QCOMPARE(S().CallCount("RaporAlinanSiparisler"), 0);
}

void TstSecCari::giristeCariSecimi_data()
{
    // 0: an account chosen, 1: closed without a choice, 2: counters fail, 3: Escape pressed,
    // then an account chosen
    QTest::addColumn<int>("tur");
    QTest::newRow("cari secilir") << 0;
    QTest::newRow("secilmeden kapatilir: program biter") << 1;
    QTest::newRow("sayaclar okunamaz: giris yeniden denenebilir") << 2;
    QTest::newRow("Escape secimi kapatmaz") << 3;
}

void TstSecCari::giristeCariSecimi()
{
    QFETCH(int, tur);
    // The stand-in knows this workstation as AHMET's (type 1, password 1234).
    Srv->S->RegisterWorkstation(BilgisayarIdAl(), QStringLiteral("AHMET"));
    if (tur == 2) S().SetFault("TusSonuclariVer", {standin::TFault::Kind::Error, 0, QStringLiteral("Sayaç hatası")});
    const dbx::TDBXTable t = Cariler({{15, "C15", "YILDIZ OTO"}});
    S().SetCanned("CariAra", [t](TCall& c) { c.ResultTable(t); });
    // A record of its own for the login form, separate from Bilgi.
    auto kayit = std::make_unique<TSonucBilgisi>();
    Tgirisform g(nullptr);
    g.bagim = Con.get();
    g.Bilgim = kayit.get();
    g.show();
    int gosterim = 0;
    // The login form shows the selection dialog modally, so the test acts inside that nested loop
    // from a timer that polls every 20 ms.
    QTimer izci;
    connect(&izci, &QTimer::timeout, [&] {
        auto* d = qobject_cast<Tseccari*>(QApplication::activeModalWidget());
        // Counts only ticks that find the dialog open and undecided; an accepted dialog is
        // skipped, and a closed one is no longer visible.
        if (!d || !d->isVisible() || d->result() != 0) return;
        ++gosterim;
        // The first tick of the Escape case only presses Escape; the dialog must stay open, so a
        // second tick chooses.
        if (tur == 3 && gosterim == 1) {
            // A stray Escape, in the search box and on the dialog itself.
            QTest::keyClick(d->NEdit1, Qt::Key_Escape);
            QTest::keyClick(d, Qt::Key_Escape);
        } else if (tur == 0 || tur == 3) {
            d->sBitBtn2Click();
            d->Button1Click();
        } else {
            d->close();  // the window's close button
        }
    });
    izci.start(20);
    g.findChild<QLineEdit*>(QStringLiteral("adi"))->setText(QStringLiteral("AHMET"));
    g.findChild<QLineEdit*>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
    QTest::mouseClick(g.findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    // Waits up to 20 s until login is accepted, a program end is recorded, or background tasks are
    // done and Giriş is enabled again after an error.
    QVERIFY(QTest::qWaitFor([&] {
        return g.result() == QDialog::Accepted || !Gozlem->Sonlar.empty()
               || (GorevlerBitti() && g.findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled());
    }, 20000));
    izci.stop();
    if (tur == 0 || tur == 3) {
        QCOMPARE(gosterim, tur == 3 ? 2 : 1);
        QCOMPARE(g.result(), int(QDialog::Accepted));
        QCOMPARE(kayit->CARINO(), 15);
        QCOMPARE(kayit->CariAdi(), QStringLiteral("YILDIZ OTO"));
        QCOMPARE(kayit->ADI(), QStringLiteral("AHMET"));
        QVERIFY(Gozlem->Sonlar.empty());
        // Each counter was read once, before the dialog was shown.
        QCOMPARE(S().CallCount("SepetSayisi"), 1);
        QCOMPARE(S().CallCount("TusSonuclariVer"), 1);
    } else if (tur == 1) {
        QCOMPARE(gosterim, 1);
        QCOMPARE(Gozlem->Sonlar, std::vector<int>{0});
    } else {
        // The error is shown; no choice was offered, nothing ended, "Giriş" works again.
        QCOMPARE(gosterim, 0);
        QVERIFY(Gozlem->Sonlar.empty());
        QVERIFY(g.result() != QDialog::Accepted);
        QVERIFY(Kutular->Texts().contains(QStringLiteral("Sayaç hatası")));
        QVERIFY(g.findChild<QPushButton*>(QStringLiteral("Button1"))->isEnabled());
    }
}

void TstSecCari::baskaCariSec_data()
{
    QTest::addColumn<bool>("sec");
    QTest::newRow("yeni cari secilir") << true;
    QTest::newRow("kapatma dugmesi: cari kalir, stok listesi yine bosalir") << false;
}

void TstSecCari::baskaCariSec()
{
    QFETCH(bool, sec);
    auto F = std::make_unique<TForm1>();
    F->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    F->bagc->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    F->sbilgi = std::move(Bilgi);  // the window owns its login record
    TSonucBilgisi* const bilgi = F->sbilgi.get();
    bilgi->SetSaticiAdi(QStringLiteral("Ahmet Yılmaz"));
    bilgi->SetSaticiTelefon(QStringLiteral("0532"));
    bilgi->SetSaticiMail(QStringLiteral("a@b"));
    // Customer type 1 shows the button that opens the selection again.
    F->MusteriTipiUygula(1);
    F->resize(1350, 700);
    F->show();
    QVERIFY(F->musteritus->isVisible());
    // A stock list of the old account, and another tab in front.
    dbx::TDBXTable st;
    st.AddColumn(QStringLiteral("STOK_STOKNO"), FT::Integer);
    st.SetValue(st.AppendRow(), 0, 1);
    F->stok->SetTable(st);
    F->sstoklistesi->SetCaption(QStringLiteral("1=Stok Listesi"));
    F->sPageControl1->SetActivePage(F->sonceki);
    const dbx::TDBXTable t = Cariler({{15, "C15", "YILDIZ OTO"}});
    S().SetCanned("CariAra", [t](TCall& c) { c.ResultTable(t); });
    int gosterim = 0;
    F->ModalGoster = [&](QDialog* q) {
        auto* d = qobject_cast<Tseccari*>(q);
        if (!d) return int(QDialog::Rejected);
        ++gosterim;
        [&] {
            // The selection dialog shares the window's connection and record, and the counters
            // were read once before it was shown.
            QCOMPARE(d->bag, F->bagc.get());
            QCOMPARE(d->bilgim, bilgi);
            QCOMPARE(S().CallCount("SepetSayisi"), 1);
            QCOMPARE(S().CallCount("TusSonuclariVer"), 1);
        }();
        // Rejecting stands for the window's close button.
        if (!sec) return int(QDialog::Rejected);  // the window's close button
        d->sBitBtn2Click();
        d->Button1Click();
        // Returns the result Button1Click left on the dialog, Accepted after a choice.
        return d->result();
    };
    F->musteritus->click();
    QCOMPARE(gosterim, 1);
    QCOMPARE(bilgi->CARINO(), sec ? 15 : 1);
    // The window's account label follows the record: the new account, or the old one when nothing
    // was chosen.
    QCOMPARE(F->cariadilbl->text(), sec ? QStringLiteral("YILDIZ OTO") : QStringLiteral("ESKİ CARİ"));
    QCOMPARE(F->kullanicilbl->text(), QStringLiteral("AHMET"));
    QCOMPARE(F->saticilbl->text(), QStringLiteral("Ahmet Yılmaz Telefonu: 0532 email: a@b"));
    // The basket of the record's account is loaded again.
    const auto sepet = S().CallsOf("SepetVer2");
    QCOMPARE(int(sepet.size()), 1);
    QCOMPARE(sepet[0].Params[0].Value.toInt(), sec ? 15 : 1);
    // The stock list is emptied, its caption shows 0 and the stock tab comes to the front.
    QCOMPARE(F->stok->RecordCount(), 0);
    QCOMPARE(F->sstoklistesi->Caption(), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(F->sPageControl1->ActivePage(), F->sstoklistesi);
    // Focus reaches the search box through the event loop, so the check retries until it does.
    QTRY_VERIFY(F->araedit->hasFocus());
}

void TstSecCari::ekranGoruntuleri()
{
    auto d = Form(1);
    // A smaller work area, so the picture shows the dialog at a size other than the other cases
    // use.
    d->CalismaAlani = [] { return QRect(0, 0, 1450, 850); };
    // A basket count of 5 puts a number on the basket button; the other counters come from the
    // server's own answer.
    S().SetCanned("SepetSayisi", [](TCall& c) { c.ResultInt(5); });
    d->SepetSayisiYaz();
    d->TusSonuclari();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    d->sBitBtn2Click();
    QVERIFY(d->findChild<QGroupBox*>(QStringLiteral("GroupBox1"))->isVisible());
    // The picture is saved as a PNG in the artifact folder.
    QVERIFY(d->grab().save(ArtifactDir() + QStringLiteral("/cari_secimi.png")));

    // The date dialog is parented to the selection dialog, which stays open behind it.
    Ttarihsec t(d.get());
    t.show();
    QVERIFY(QTest::qWaitForWindowExposed(&t));
    QVERIFY(t.grab().save(ArtifactDir() + QStringLiteral("/tarih_sec.png")));

    Traporform r(nullptr);
    r.bag = std::make_unique<TSQLConnection>();
    r.bag->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    r.bag->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    Bilgi->SetSirano(2);
    Bilgi->SetMusteriTipi(2);
    r.sbilgi = Bilgi.get();
    // A normal window state and a fixed size give the picture a known size.
    r.setWindowState(Qt::WindowNoState);
    r.resize(1300, 700);
    r.show();
    QVERIFY(QTest::qWaitForWindowExposed(&r));
    r.tarih1->SetDate(rtl::DateToDateTime(QDate::currentDate()) - 150);
    r.Button1Click();
    // The first group is expanded, so the picture shows order rows and not only group headers.
    r.cxGrid1DBTableView1->SetGroupExpanded(0, true);
    QVERIFY(r.grab().save(ArtifactDir() + QStringLiteral("/raporlar.png")));
}

int main(int argc, char** argv)
{
    TestEviKur();  // reports go to the documents folder of a home of the test's own
    // The application is built after TestEviKur, so the home it sets up is in place when the
    // application starts.
    QApplication app(argc, argv);
    TstSecCari t;
    // Runs every private slot of the test object with the command-line options and returns the
    // number of failures.
    return QTest::qExec(&t, argc, argv);
}
#include "tst_seccari.moc"
