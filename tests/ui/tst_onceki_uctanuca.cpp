// A dealer looks back at what the account did, against the stand-in on the client's fixed
// port: log in, send an order, find it in "Önceki Siparişler" and open its detail with the
// same lines and totals; open an invoice and a collection from "Cari Ekstre" and fetch
// the card-payment receipt as a PDF that pdfinfo accepts; open the order and stock
// movements. Screenshots of both tabs and of every dialog go to the build's artifacts.
#include "ui/ONAYSIPU.h"
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/ayrinti_faturau.h"
#include "ui/ayrinti_siparisu.h"
#include "ui/ayrinti_tahsilatu.h"
#include "ui/girisformu.h"
#include "ui/hareket_stoku.h"
#include "ui/stokayarintiU.h"
#include "ui/tumsiparislerU.h"

#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/radiogroup.h"
#include "platform/widgets/spinedit.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/servercontract.h"
#include "server/utils.h"
#include "standin/standin.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

// A modal dialog's picture (grab renders it as it stands).
void Resmet(QWidget* w, const QString& ad)
{
    // A failed save is recorded as a test failure, but QVERIFY only returns from this helper, so
    // the calling test goes on to its next step.
    QVERIFY(w->grab().save(ArtifactDir() + QLatin1Char('/') + ad));
}

// Double-clicks a data row of a grid (the real mouse road).
void CiftTikla(DataGrid* g, int satir, const QString& alan)
{
    // The click goes to the view's viewport at the cell's centre, so the grid handles it as it
    // would a real mouse double-click on that cell.
    QTableView* v = g->View();
    const int kol = g->ColumnByField(alan)->Index();
    // Scrolling first matters: visualRect of a row outside the visible part lies beyond the
    // viewport, and a click there would hit nothing.
    v->scrollTo(v->model()->index(satir, kol));
    const QRect r = v->visualRect(v->model()->index(satir, kol));
    // The single click comes before the double-click, as a user's first press would, so the row is
    // current when the double-click arrives.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

}  // namespace

// The whole dealer session runs in one slot, in order, because each step depends on the state the
// previous one left: the login, the sent order and the open tabs.
class TstOncekiUctanUca : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void siparisEkstreBelgeler();

private:
    QTemporaryDir Dir;
    std::unique_ptr<standin::Standin> Srv;
};

void TstOncekiUctanUca::initTestCase()
{
    // With the Turkish locale, amounts use a decimal comma; the invoice check below compares
    // against "0,00".
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    contract::Install();
    standin::StandinConfig c;
    c.DbPath = Dir.filePath(QStringLiteral("zelvo.db"));
    c.Port = 9090;
    c.WebPort = 0;
    Srv = std::make_unique<standin::Standin>(c);
    QString hata;
    // Without the server nothing else can run, so a failed start on the port ends the test case
    // here with the reason.
    if (!SabitPortaBaslat([&] { Srv->Start(); }, &hata)) QFAIL(qPrintable(QStringLiteral("port 9090: ") + hata));
    Srv->RegisterWorkstation(BilgisayarIdAl(), QStringLiteral("BAYI"));
}

void TstOncekiUctanUca::cleanupTestCase()
{
    // Resetting here stops the server while Dir and its database still exist.
    Srv.reset();
}

void TstOncekiUctanUca::siparisEkstreBelgeler()
{
    // kutular records every message box and answers them in turn from Cevaplar; surec records the
    // files the program opens (Acilan) and is checked for Sonlar after start-up.
    KayitSunucu kutular;
    SurecGozlem surec;
    auto* f = new TForm1();
    // The global is pointed at this form for the session and cleared before the form is deleted at
    // the end.
    Form1 = f;
    // Handlers are queued before FormCreate because the login and the ads open modally inside it
    // and would block without them.
    ModaldaYap<Tgirisform>([](Tgirisform* g) {
        g->findChild<QLineEdit*>(QStringLiteral("adi"))->setText(QStringLiteral("BAYI"));
        g->findChild<QLineEdit*>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
        QTest::mouseClick(g->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    // The opening advertisements come after the start-up job; the dealer closes them.
    auto reklamKapandi = std::make_shared<bool>(false);
    // The ad closes asynchronously, after the start-up job, so the flag is only awaited after the
    // window is shown.
    ModaldaYap<Tacilisreklam>([reklamKapandi](Tacilisreklam* v) {
        QTest::keyClick(v, Qt::Key_Escape);
        *reklamKapandi = true;
    });
    f->FormCreate();
    QVERIFY(surec.Sonlar.empty());
    // Account 3 is BAYI's; every query below filters on CARINO = 3.
    QCOMPARE(f->sbilgi->CARINO(), 3);
    f->resize(1350, 760);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));
    QTRY_VERIFY_WITH_TIMEOUT(*reklamKapandi, 30000);

    // ---- the main road: an order of two items
    const auto sepetSayisi = [&] {
        return Srv->Db().Read([](standin::Session& s) { return s.Int(QStringLiteral("SELECT count(*) FROM SEPET WHERE CARINO = 3")); });
    };
    // A basket left from an earlier run would add lines to the order; Cevaplar answers the delete
    // confirmation with Yes and the notice after it with OK.
    if (sepetSayisi() > 0) {
        f->sPageControl1->SetActivePage(f->ssepet);
        QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid2->isEnabled() && !f->cxGrid2->Updating(), 20000);
        kutular.Cevaplar = {mrYes, mrOk};
        f->HepsiniSil1->trigger();
        QCOMPARE(sepetSayisi(), 0);
    }
    const auto barkod = [&](int no) {
        return Srv->Db().Read([no](standin::Session& s) {
            // at(0) assumes the stock exists; the barcode is what a dealer types into the search.
            return s.Rows(QStringLiteral("SELECT BARKOD FROM STOK WHERE STOKNO = ?"), {no}).at(0).at(0).toString();
        });
    };
    // Returns the grid row of stock `no`, or -1 when the search does not finish within 20 s or the
    // stock is not in the result; RecNo counts from 1, so record 5 is index 4.
    const auto ara = [&](int no) {
        f->araedit->setFocus();
        f->araedit->setText(barkod(no));
        QTest::keyClick(f->araedit, Qt::Key_Return);
        if (!QTest::qWaitFor([&] { return f->araedit->isEnabled(); }, 20000)) return -1;
        if (!f->stok->Locate(QStringLiteral("STOK_STOKNO"), no)) return -1;
        return f->cxGrid1->ViewRowOfRecord(f->stok->RecNo() - 1);
    };
    // The dialog handler is queued before the double-click, because the quantity dialog opens
    // modally from it.
    const auto ekle = [&](int no, int adet) {
        const int satir = ara(no);
        QVERIFY(satir >= 0);
        bool acildi = false;
        ModaldaYap<Tstokayarinti>([&acildi, adet](Tstokayarinti* d) {
            acildi = true;
            d->adet->SetValue(adet);
            QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        });
        CiftTikla(f->cxGrid1, satir, QStringLiteral("ADI"));
        QTRY_VERIFY(acildi);
    };
    // These quantities, 3 of stock 21 and 4 of stock 22, are compared line by line with the
    // order's detail.
    ekle(21, 3);
    ekle(22, 4);
    f->sPageControl1->SetActivePage(f->ssepet);
    QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid2->isEnabled() && !f->cxGrid2->Updating(), 20000);
    // The totals are read after every line is selected, so they cover the whole order that is
    // sent.
    QTest::mouseClick(f->HepsiniSecBtn, Qt::LeftButton);
    const QString sepetToplam = f->aratoplaml->text(), sepetIndirim = f->indiriml->text(), sepetNet = f->nettutarl->text();
    ModaldaYap<TONAYSIP>([](TONAYSIP* d) {
        QTest::mouseClick(d->boxkargo->Button(0), Qt::LeftButton);
        // An index of 0 or -1 means no cargo firm is chosen, so the second entry is taken.
        if (d->kargocombo->currentIndex() <= 0) d->kargocombo->setCurrentIndex(1);
        d->aciklamagir->setPlainText(QStringLiteral("Geçmiş siparişlerde görünmeli"));
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    // Only boxes from sending onward count; the same single confirmation is expected again at the
    // very end, proving no later step showed a box.
    kutular.Kutular.clear();
    QTest::mouseClick(f->GonderBtn, Qt::LeftButton);
    QCOMPARE(kutular.Metinler(), QStringList{QStringLiteral("Siparişiniz Gönderildi !")});
    // The largest IDNO of the account is taken as the order just sent.
    const int yeniNo = Srv->Db().Read(
        [](standin::Session& s) { return int(s.Int(QStringLiteral("SELECT max(IDNO) FROM SIPARIS WHERE CARINO = 3"))); });

    // ---- previous orders: the new order comes first; its detail has the same lines and totals
    f->sPageControl1->SetActivePage(f->sonceki);
    // GorevlerBitti also waits for background jobs, so the list is complete before it is read.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && f->cxGrid3->isEnabled() && !f->cxGrid3->Updating(), 20000);
    QVERIFY(f->ONCEKILER->RecordCount() >= 7);
    // Row 0 must be the new order: the list shows the newest first.
    QCOMPARE(f->cxGrid3->CellValue(0, QStringLiteral("IDNO")).toInt(), yeniNo);
    QVERIFY(f->grab().save(ArtifactDir() + QStringLiteral("/onceki_siparisler.png")));
    bool ayrinti = false;
    ModaldaYap<Tayrinti_siparis>([&](Tayrinti_siparis* d) {
        ayrinti = true;
        std::map<int, double> satirlar;
        // Lines go into a map keyed by stock number, so their order in the detail does not matter.
        for (d->sepet->First(); !d->sepet->Eof(); d->sepet->Next())
            satirlar[d->sepet->FieldByName(QStringLiteral("STOKNO"))->AsInteger()] =
                d->sepet->FieldByName(QStringLiteral("MIKTAR"))->AsFloat();
        QCOMPARE(satirlar, (std::map<int, double>{{21, 3.0}, {22, 4.0}}));
        QCOMPARE(d->aratoplaml->text(), sepetToplam);
        QCOMPARE(d->indiriml->text(), sepetIndirim);
        QCOMPARE(d->nettutarl->text(), sepetNet);
        QVERIFY(d->_sizin->toPlainText().contains(QStringLiteral("Geçmiş siparişlerde görünmeli")));
        // A freshly sent order must show the state "Alındı".
        QCOMPARE(d->_sipdurun->text(), QStringLiteral("Alındı"));
        Resmet(d, QStringLiteral("siparis_ayrintisi.png"));
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    CiftTikla(f->cxGrid3, 0, QStringLiteral("KARGO"));
    QTRY_VERIFY(ayrinti);

    // "Tüm Siparişler" from the previous orders' menu: every line of the account.
    bool hareketler = false;
    ModaldaYap<Ttumsiparisler>([&](Ttumsiparisler* d) {
        hareketler = true;
        QVERIFY(d->bakiyesepet->RecordCount() >= 2);
        QVERIFY(d->bakiyesepet->Locate(QStringLiteral("SIPARISNO"), yeniNo));
        Resmet(d, QStringLiteral("siparis_hareketleri.png"));
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    // T1 is the previous orders' menu entry; its dialog must list the new order's lines under its
    // number.
    f->T1->trigger();
    QTRY_VERIFY(hareketler);

    // ---- statement: an invoice and a collection with its receipt
    f->sPageControl1->SetActivePage(f->sccariekstre);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && f->cxGrid5->isEnabled() && !f->cxGrid5->Updating(), 20000);
    // Two years of the dealer's history: more rows than the grid shows at once.
    QVERIFY(f->EKSTRE->RecordCount() > 40);
    // A scroll bar maximum above zero proves the rows overflow the grid's height.
    QVERIFY(f->cxGrid5->View()->verticalScrollBar()->maximum() > 0);
    QVERIFY(f->grab().save(ArtifactDir() + QStringLiteral("/cari_ekstre.png")));
    // Gives the first view row whose kind matches `tur`, or -1.
    const auto satirBul = [&](const QString& tur) {
        for (int r = 0; r < f->cxGrid5->ViewRowCount(); ++r)
            if (f->cxGrid5->CellValue(r, QStringLiteral("TURADI")).toString() == tur) return r;
        return -1;
    };
    const int faturaSatiri = satirBul(QStringLiteral("Satış Faturası"));
    QVERIFY(faturaSatiri >= 0);
    bool fatura = false;
    ModaldaYap<Tayrinti_fatura>([&](Tayrinti_fatura* d) {
        fatura = true;
        QVERIFY(d->fatura->RecordCount() >= 1);
        // The dialog must belong to the row that was clicked: its document number equals the row's
        // EVRAK cell.
        QCOMPARE(d->_evrakno->text(), f->cxGrid5->CellValue(faturaSatiri, QStringLiteral("EVRAK")).toString());
        QVERIFY(d->geneltoplaml->text() != QStringLiteral("0,00"));
        Resmet(d, QStringLiteral("fatura_ayrintisi.png"));
        QTest::mouseClick(d->Kapat, Qt::LeftButton);
    });
    CiftTikla(f->cxGrid5, faturaSatiri, QStringLiteral("TURADI"));
    QTRY_VERIFY(fatura);

    // A cheque collection is no document of its own: nothing opens.
    const int cekSatiri = satirBul(QStringLiteral("Çek Tahsilatı"));
    QVERIFY(cekSatiri >= 0);
    f->cxGridDBTableView4->SetFocusedRowIndex(cekSatiri);
    f->H1->trigger();  // a dialog would be modal: trigger returns only when it is closed
    QVERIFY(!QApplication::activeModalWidget());

    // Takes the account's first card-paid collection: [0] is its IDNO, [1] the virtual POS number
    // used in the receipt's file name.
    const auto kartli = Srv->Db().Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT IDNO, SANALPOSNO FROM TAHSILAT WHERE CARINO = 3 AND SANALPOSNO > 0 ORDER BY IDNO LIMIT 1"))
            .at(0);
    });
    // The loop below also matches TURADI, because rows of other kinds in the statement can share
    // the same IDNO.
    QVERIFY(f->EKSTRE->Locate(QStringLiteral("IDNO"), kartli[0]));
    int tahsilatSatiri = -1;
    for (int r = 0; r < f->cxGrid5->ViewRowCount(); ++r)
        if (f->cxGrid5->CellValue(r, QStringLiteral("IDNO")).toInt() == kartli[0].toInt()
            && f->cxGrid5->CellValue(r, QStringLiteral("TURADI")).toString() == QStringLiteral("Tahsilat"))
            tahsilatSatiri = r;
    QVERIFY(tahsilatSatiri >= 0);
    // For POS number 17 the expected file is "sanalposodeme17.pdf" in the documents folder.
    const QString pdf = QDir(BelgelerKlasoruAl()).filePath(QStringLiteral("sanalposodeme%1.pdf").arg(kartli[1].toInt()));
    bool tahsilat = false;
    ModaldaYap<Tayrinti_tahsilat>([&](Tayrinti_tahsilat* d) {
        tahsilat = true;
        QVERIFY(d->belgeyaz->isVisible());
        Resmet(d, QStringLiteral("tahsilat_ayrintisi.png"));
        // Writing the receipt makes the program open the PDF; surec records it, and exactly that
        // one file is checked below.
        QTest::mouseClick(d->belgeyaz, Qt::LeftButton);
        QTest::mouseClick(d->Kapat, Qt::LeftButton);
    });
    f->cxGridDBTableView4->SetFocusedRowIndex(tahsilatSatiri);
    f->H1->trigger();
    QTRY_VERIFY(tahsilat);
    QVERIFY(QFileInfo::exists(pdf));
    QCOMPARE(int(surec.Acilan.size()), 1);
    QCOMPARE(surec.Acilan[0].toLocalFile(), pdf);
    // The PDF's structure is checked only where pdfinfo is installed: exit code 0 and a "Pages:"
    // line.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty()) {
        QProcess p;
        p.start(QStringLiteral("pdfinfo"), {pdf});
        QVERIFY(p.waitForFinished(20000));
        QCOMPARE(p.exitCode(), 0);
        QVERIFY(p.readAllStandardOutput().contains("Pages:"));
    }

    // ---- stock movements of an item the account was invoiced for
    const int faturaliStok = Srv->Db().Read([](standin::Session& s) {
        return int(s.Int(QStringLiteral("SELECT L.STOKNO FROM FATURASATIR L JOIN FATURA F ON F.IDNO = L.FATURAIDNO "
                                        "WHERE F.CARINO = 3 ORDER BY L.SIRANO LIMIT 1")));
    });
    // The stock tab comes first because ara searches with that tab's edit and grid.
    f->sPageControl1->SetActivePage(f->sstoklistesi);
    const int stokSatiri = ara(faturaliStok);
    QVERIFY(stokSatiri >= 0);
    // The focused row is the item whose movements the menu action opens.
    f->cxGrid1DBTableView1->SetFocusedRowIndex(stokSatiri);
    bool stokHareket = false;
    ModaldaYap<Thareket_stok>([&](Thareket_stok* d) {
        stokHareket = true;
        QVERIFY(d->har->RecordCount() >= 1);
        Resmet(d, QStringLiteral("stok_hareketleri.png"));
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    f->StokHareketleri1->trigger();
    QTRY_VERIFY(stokHareket);
    QCOMPARE(kutular.Metinler(), QStringList{QStringLiteral("Siparişiniz Gönderildi !")});

    // Background jobs must end before the form they report to is deleted.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    Form1 = nullptr;
    delete f;
}

int main(int argc, char** argv)
{
    TestEviKur();
    // The dialogs size themselves by the screen: the offscreen screen gets a desktop's size.
    static QTemporaryDir ekranDizini;
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen" && ekranDizini.isValid()) {
        const QString yol = ekranDizini.filePath(QStringLiteral("ekran.json"));
        QFile f(yol);
        if (f.open(QIODevice::WriteOnly)) {
            f.write(R"({"screens":[{"name":"Ekran","x":0,"y":0,"width":1920,"height":1080,"logicalDpi":96}]})");
            f.close();
            // This must precede QApplication, which chooses the platform plugin and its screen
            // when it is constructed.
            qputenv("QT_QPA_PLATFORM", ("offscreen:configfile=" + yol).toUtf8());
        }
    }
    QApplication app(argc, argv);
    TstOncekiUctanUca t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_onceki_uctanuca.moc"
