// The salesperson's road against the stand-in on the client's fixed port: AHMET logs in,
// chooses an account from an order-state list, changes a line's remaining quantity in the
// "Bakiyeler" tab and finds the change in the stand-in's database, then chooses another
// account with "Başka Cari Seç" and the basket follows; YONETICI changes a line's price.
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/bakiyedegistiru.h"
#include "ui/bakiyesiparisleru.h"
#include "ui/fiyatdegistiru.h"
#include "ui/girisformu.h"
#include "ui/seccariu.h"

#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/spinedit.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/servercontract.h"
#include "server/utils.h"
#include "standin/standin.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// Frees the main window when the test is left, also by a failed check, once its start-up
// job has ended.
struct TPencere {
    TForm1* f = nullptr;
    // The wait's result is ignored, so the window is freed even if tasks are still running after
    // 20 seconds. The global Form1 is cleared before the delete, so it never points at a freed
    // window.
    ~TPencere()
    {
        // Every task has ended and its completion has run (or was dropped).
        (void)QTest::qWaitFor([] { return GorevlerBitti(); }, 20000);
        Form1 = nullptr;
        delete f;
    }
};

// The account read from the selection grid. If no row was focused, carino stays 0 and the test's
// carino > 0 check fails.
struct Secilen {
    int carino = 0;
    QString adi;
};

}  // namespace

// Both test slots log in on their own through a fresh main window, but they share the one server
// and database started in initTestCase, so changes made by the first slot are still there for the
// second.
class TstCariUctanUca : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void satisSorumlusununYolu();
    void yoneticiFiyatDegistirir();

private:
    // Logs in as `kullanici` through the real login form and chooses, in the real customer
    // selection, the first account of the "Yeni Alınan Siparişler" list.
    TForm1* GirisVeCariSecimi(const QString& kullanici, Secilen& secilen);
    // The embedded balances form of the "Bakiyeler" tab, loaded.
    Tbakiyesiparisler* Bakiyeler(TForm1* f);

    // Holds the database file. Because Srv is declared after it, Srv is destroyed first even
    // without cleanupTestCase.
    QTemporaryDir Dir;
    std::unique_ptr<standin::Standin> Srv;
};

void TstCariUctanUca::initTestCase()
{
    // The Turkish default locale applies to every widget and conversion created after this point.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    contract::Install();
    standin::StandinConfig c;
    c.DbPath = Dir.filePath(QStringLiteral("zelvo.db"));
    c.Port = 9090;
    c.WebPort = 0;
    Srv = std::make_unique<standin::Standin>(c);
    QString hata;
    // If the server cannot start on the fixed port, the whole test case fails with the reason
    // prefixed by the port.
    if (!SabitPortaBaslat([&] { Srv->Start(); }, &hata)) QFAIL(qPrintable(QStringLiteral("port 9090: ") + hata));
}

void TstCariUctanUca::cleanupTestCase()
{
    // Stops the server while the temporary directory still exists.
    Srv.reset();
}

// Steps run in a fixed order: register the workstation, create the window, set up the dialog
// handlers, then call FormCreate, which brings up the login form, the account selection and the
// advertisements that the handlers answer.
TForm1* TstCariUctanUca::GirisVeCariSecimi(const QString& kullanici, Secilen& secilen)
{
    // Ties this machine's id to the user on the server before the login form is filled.
    Srv->RegisterWorkstation(BilgisayarIdAl(), kullanici);
    auto* f = new TForm1();
    // The global points at the new window until TPencere clears it again.
    Form1 = f;
    bool secimGoruldu = false;
    // The selection handler is set up inside the login handler, so it is armed only once the login
    // form is showing. kullanici is captured by value.
    ModaldaYap<Tgirisform>([&, kullanici](Tgirisform* g) {
        ModaldaYap<Tseccari>([&](Tseccari* d) {
            secimGoruldu = true;
            // Switches the grid to the newly received orders list before a row is read.
            QTest::mouseClick(d->alinditus, Qt::LeftButton);
            // Returning without clicking Button1 leaves secilen empty.
            if (d->cxGrid1->FocusedRecord() < 0) return;  // the test fails below
            secilen.carino = d->cxGrid1->FocusedValue(QStringLiteral("CARINO")).toInt();
            secilen.adi = d->cxGrid1->FocusedValue(QStringLiteral("CARIADI")).toString();
            QTest::mouseClick(d->Button1, Qt::LeftButton);
        });
        g->findChild<QLineEdit*>(QStringLiteral("adi"))->setText(kullanici);
        g->findChild<QLineEdit*>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
        QTest::mouseClick(g->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    // The opening advertisements come after the start-up job; the user closes them.
    auto reklamKapandi = std::make_shared<bool>(false);
    ModaldaYap<Tacilisreklam>([reklamKapandi](Tacilisreklam* v) {
        QTest::keyClick(v, Qt::Key_Escape);
        *reklamKapandi = true;
    });
    // Runs the login, the selection and the start-up job that the handlers above answer.
    f->FormCreate();
    // QVERIFY returns void, and this function returns a pointer. Calling the check inside a lambda
    // records the failure and lets the function still return f.
    [&] { QVERIFY(secimGoruldu); }();
    f->resize(1350, 760);
    f->show();
    // Waits up to 30 seconds for the advertisement handler to run.
    [&] { QVERIFY(QTest::qWaitFor([&] { return *reklamKapandi; }, 30000)); }();
    return f;
}

Tbakiyesiparisler* TstCariUctanUca::Bakiyeler(TForm1* f)
{
    // Changing the page loads the embedded balances form, and the member is returned as it stands.
    f->sPageControl1->SetActivePage(f->sTabbakiyeler);
    return f->benimbakiyesiparisler;
}

void TstCariUctanUca::satisSorumlusununYolu()
{
    KayitSunucu kutular;
    SurecGozlem surec;
    Secilen secilen;
    TForm1* f = GirisVeCariSecimi(QStringLiteral("AHMET"), secilen);
    // Declared right after login, so the window is freed on every exit, including one caused by a
    // failed check.
    TPencere pencere{f};
    QVERIFY(surec.Sonlar.empty());
    QVERIFY(secilen.carino > 0);
    QCOMPARE(f->sbilgi->CARINO(), secilen.carino);
    QCOMPARE(f->sbilgi->CariAdi(), secilen.adi);
    QCOMPARE(f->sbilgi->ADI(), QStringLiteral("AHMET"));
    QVERIFY(f->musteritus->isVisible());
    // The label is filled later, so it is polled for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(f->cariadilbl->text(), secilen.adi, 20000);
    // The state list listed an account with a newly received order.
    QVERIFY(Srv->Db().Read([&](standin::Session& s) {
        return s.Int(QStringLiteral("SELECT count(*) FROM SIPARIS WHERE CARINO = ? AND DURUMKOD = 2"), {secilen.carino});
    }) > 0);

    // Change the remaining quantity of the first open line in the "Bakiyeler" tab.
    Tbakiyesiparisler* b = Bakiyeler(f);
    QVERIFY(b);
    QVERIFY(b->bakiyesepet->RecordCount() > 0);
    // For AHMET the ELDEKI column is shown and the price action F1 is hidden; the YONETICI test
    // expects the opposite for F1.
    QVERIFY(b->Kolon("ELDEKI")->Visible());
    QVERIFY(!b->F1->isVisible());
    b->cxGridDBTableView1->SetFocusedRowIndex(0);
    const int stokharno = b->cxGridDBTableView1->FocusedValue(QStringLiteral("STOKHAR_NO")).toInt();
    // KALAN is truncated before adding, so 5.6 gives 5 + 2 = 7.
    const int yeni = int(b->cxGridDBTableView1->FocusedValue(QStringLiteral("KALAN")).toDouble()) + 2;
    // Replaces running the dialog modally. The quantity dialog gets the new amount and is
    // accepted; any other dialog is rejected.
    b->ModalGoster = [yeni](QDialog* d) {
        auto* k = qobject_cast<Tbakiyedegistir*>(d);
        if (!k) return int(QDialog::Rejected);
        k->adet->SetValue(yeni);
        return int(QDialog::Accepted);
    };
    kutular.Kutular.clear();
    // Answers are used in order: mrYes for the confirmation question, then mrOk for the notice.
    kutular.Cevaplar = {mrYes, mrOk};
    b->B2->trigger();
    QCOMPARE(kutular.Metinler(),
             (QStringList{"Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?", "Bakiye Değiştirildi !"}));
    // Exactly one joined row means the line got exactly one history entry.
    const auto kayit = Srv->Db().Read([&](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT L.KALAN, L.CARINO, H.ISLEM, H.KULLANICI, H.YENIKALAN FROM SIPARISSATIR L JOIN BAKIYEHAREKET H "
                                     "ON H.STOKHAR_NO = L.STOKHAR_NO WHERE L.STOKHAR_NO = ?"),
                      {stokharno});
    });
    QCOMPARE(int(kayit.size()), 1);
    QCOMPARE(kayit[0][0].toDouble(), double(yeni));
    QCOMPARE(kayit[0][1].toInt(), secilen.carino);
    QCOMPARE(kayit[0][2].toString(), QStringLiteral("BAKIYE"));
    QCOMPARE(kayit[0][3].toString(), QStringLiteral("AHMET"));

    // "Başka Cari Seç": another account of AHMET's; the header and the basket follow.
    const auto baska = Srv->Db().Read([&](standin::Session& s) {
        // Picks the lowest-numbered other account that has basket rows, so the basket comparison
        // below cannot be empty.
        return s.Rows(QStringLiteral("SELECT C.CARINO, C.CARIADI FROM CARI C WHERE C.SATICINO = 1 AND C.CARINO <> ? AND EXISTS "
                                     "(SELECT 1 FROM SEPET S WHERE S.CARINO = C.CARINO) ORDER BY C.CARINO LIMIT 1"),
                      {secilen.carino});
    });
    QCOMPARE(int(baska.size()), 1);
    const int yeniCari = baska[0][0].toInt();
    // Drives the selection dialog. It shows the basket list, focuses the row of yeniCari (the last
    // match wins), confirms, and returns the dialog's own result.
    f->ModalGoster = [&](QDialog* q) {
        auto* d = qobject_cast<Tseccari*>(q);
        if (!d) return int(QDialog::Rejected);
        d->show();
        QTest::mouseClick(d->sepettus, Qt::LeftButton);
        for (int i = 0; i < d->cxGrid1->ViewRowCount(); ++i)
            if (d->cxGrid1->CellValue(i, QStringLiteral("CARINO")).toInt() == yeniCari) d->cxGrid1->SetFocusedRowIndex(i);
        QTest::mouseClick(d->Button1, Qt::LeftButton);
        return d->result();
    };
    // Clearing the calls first means CallsOf only sees calls made by the account switch, so at(0)
    // is the first basket request it caused.
    Srv->Server().ClearCalls();
    QTest::mouseClick(f->musteritus, Qt::LeftButton);
    QCOMPARE(f->sbilgi->CARINO(), yeniCari);
    QCOMPARE(f->cariadilbl->text(), baska[0][1].toString());
    // The switch lands on the stock list tab with its caption reset.
    QCOMPARE(f->sPageControl1->ActivePage(), f->sstoklistesi);
    QCOMPARE(f->sstoklistesi->Caption(), QStringLiteral("0=Stok Listesi"));
    QCOMPARE(Srv->Server().CallsOf("SepetVer2").at(0).Params[0].Value.toInt(), yeniCari);
    const qint64 sepetteki = Srv->Db().Read([&](standin::Session& s) {
        return s.Int(QStringLiteral("SELECT count(*) FROM SEPET WHERE CARINO = ?"), {yeniCari});
    });
    QVERIFY(sepetteki > 0);
    // The window's basket holds exactly as many rows as the database has for the new account.
    QCOMPARE(qint64(f->sepet->RecordCount()), sepetteki);
    // The balances tab now shows the new account.
    b = Bakiyeler(f);
    // back() is the balances request made by the tab change just above.
    QCOMPARE(Srv->Server().CallsOf("BakiyelerVer2").back().Params[0].Value.toInt(), yeniCari);
    QVERIFY(surec.Sonlar.empty());
}

void TstCariUctanUca::yoneticiFiyatDegistirir()
{
    KayitSunucu kutular;
    SurecGozlem surec;
    Secilen secilen;
    TForm1* f = GirisVeCariSecimi(QStringLiteral("YONETICI"), secilen);
    TPencere pencere{f};
    QVERIFY(surec.Sonlar.empty());
    // YONETICI logs in with customer type 2, unlike AHMET.
    QCOMPARE(f->sbilgi->MusteriTipi(), 2);
    QCOMPARE(f->sbilgi->CARINO(), secilen.carino);
    Tbakiyesiparisler* b = Bakiyeler(f);
    QVERIFY(b);
    // The price action is visible for this user, unlike for AHMET.
    QVERIFY(b->F1->isVisible());
    QVERIFY(b->Kolon("ILKFIYAT")->Visible());
    b->cxGridDBTableView1->SetFocusedRowIndex(0);
    const int stokharno = b->cxGridDBTableView1->FocusedValue(QStringLiteral("STOKHAR_NO")).toInt();
    b->ModalGoster = [](QDialog* d) {
        auto* p = qobject_cast<Tfiyatdegistir*>(d);
        if (!p) return int(QDialog::Rejected);
        // These values must come back as BIRIMFIYAT and IND1 in the query below.
        p->_fiyat->SetValue(123.45);
        p->_iskonto->SetValue(10);
        return int(QDialog::Accepted);
    };
    kutular.Kutular.clear();
    b->F1->trigger();
    // Only one notice box is expected and no question, so no answers are queued.
    QCOMPARE(kutular.Metinler(), QStringList{QStringLiteral("Fiyat Değiştirildi !")});
    const auto satir = Srv->Db().Read([&](standin::Session& s) {
        // Filtering on ISLEM = 'FIYAT' keeps out history rows of other kinds for the same line,
        // such as a BAKIYE row.
        return s.Rows(QStringLiteral("SELECT L.BIRIMFIYAT, L.IND1, H.ISLEM, H.KULLANICI, H.CARINO FROM SIPARISSATIR L JOIN BAKIYEHAREKET H "
                                     "ON H.STOKHAR_NO = L.STOKHAR_NO WHERE L.STOKHAR_NO = ? AND H.ISLEM = 'FIYAT'"),
                      {stokharno});
    });
    QCOMPARE(int(satir.size()), 1);
    QCOMPARE(satir[0][0].toDouble(), 123.45);
    QCOMPARE(satir[0][1].toDouble(), 10.0);
    QCOMPARE(satir[0][2].toString(), QStringLiteral("FIYAT"));
    QCOMPARE(satir[0][3].toString(), QStringLiteral("YONETICI"));
    QCOMPARE(satir[0][4].toInt(), secilen.carino);
    // The reloaded list shows the new price.
    int bulunan = -1;
    // Keeps the index of the last row with the changed line. If none matches, bulunan stays -1.
    for (int i = 0; i < b->cxGrid2->ViewRowCount(); ++i)
        if (b->cxGrid2->CellValue(i, QStringLiteral("STOKHAR_NO")).toInt() == stokharno) bulunan = i;
    QCOMPARE(b->cxGrid2->CellValue(bulunan, QStringLiteral("BIRIMFIYAT")).toDouble(), 123.45);
}

int main(int argc, char** argv)
{
    // Runs before the QApplication exists.
    TestEviKur();
    QApplication app(argc, argv);
    TstCariUctanUca t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_cari_uctanuca.moc"
