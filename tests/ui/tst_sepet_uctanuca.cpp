// The dealer's whole road against the stand-in on the client's fixed port: log in, search
// the catalogue, add two items through the real add-to-basket dialog, mark the basket,
// send the order through the real confirmation dialog, and find the order and the emptied
// basket in the stand-in's database.
#include "ui/ONAYSIPU.h"
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/girisformu.h"
#include "ui/stokayarintiU.h"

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
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TstSepetUctanUca : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void girisAramaSepetSiparis();

private:
    QTemporaryDir Dir;
    std::unique_ptr<standin::Standin> Srv;
};

void TstSepetUctanUca::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    contract::Install();
    standin::StandinConfig c;
    c.DbPath = Dir.filePath(QStringLiteral("zelvo.db"));
    c.Port = 9090;
    c.WebPort = 0;
    Srv = std::make_unique<standin::Standin>(c);
    // The client's port is fixed; another program may still hold it for a moment.
    QString hata;
    if (!SabitPortaBaslat([&] { Srv->Start(); }, &hata)) QFAIL(qPrintable(QStringLiteral("port 9090: ") + hata));
    Srv->RegisterWorkstation(BilgisayarIdAl(), QStringLiteral("BAYI"));
}

void TstSepetUctanUca::cleanupTestCase()
{
    Srv.reset();
}

void TstSepetUctanUca::girisAramaSepetSiparis()
{
    KayitSunucu kutular;
    SurecGozlem surec;
    auto* f = new TForm1();
    Form1 = f;

    // Log in through the real login form.
    ModaldaYap<Tgirisform>([](Tgirisform* g) {
        g->findChild<QLineEdit*>(QStringLiteral("adi"))->setText(QStringLiteral("BAYI"));
        g->findChild<QLineEdit*>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
        QTest::mouseClick(g->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    // The opening advertisements appear after the start-up job; the dealer closes them.
    ModaldaYap<Tacilisreklam>([](Tacilisreklam* v) { QTest::keyClick(v, Qt::Key_Escape); });
    f->FormCreate();
    QVERIFY(surec.Sonlar.empty());
    QCOMPARE(f->sbilgi->CARINO(), 3);
    f->resize(1350, 760);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f));

    // Start from an empty basket.
    const auto sepetSayisi = [&] {
        return Srv->Db().Read([](standin::Session& s) { return s.Int(QStringLiteral("SELECT count(*) FROM SEPET WHERE CARINO = 3")); });
    };
    if (sepetSayisi() > 0) {
        f->sPageControl1->SetActivePage(f->ssepet);
        QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid2->isEnabled() && !f->cxGrid2->Updating(), 20000);
        kutular.Cevaplar = {mrYes, mrOk};
        f->HepsiniSil1->trigger();
        QCOMPARE(sepetSayisi(), 0);
    }

    // Search twice and add one item from each list through the real dialog.
    const auto barkod = [&](int no) {
        return Srv->Db().Read([no](standin::Session& s) {
            return s.Rows(QStringLiteral("SELECT BARKOD FROM STOK WHERE STOKNO = ?"), {no}).at(0).at(0).toString();
        });
    };
    const auto ekle = [&](int no, int adet) {
        f->araedit->setFocus();
        f->araedit->setText(barkod(no));
        QTest::keyClick(f->araedit, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(f->araedit->isEnabled(), 20000);
        QVERIFY(f->stok->RecordCount() >= 1);
        QTableView* v = f->cxGrid1->View();
        const int kol = f->cxGrid1->ColumnByField(QStringLiteral("ADI"))->Index();
        QVERIFY(f->stok->Locate(QStringLiteral("STOK_STOKNO"), no));
        const int satir = f->cxGrid1->ViewRowOfRecord(f->stok->RecNo() - 1);
        QVERIFY(satir >= 0);
        v->scrollTo(v->model()->index(satir, kol));
        const QRect r = v->visualRect(v->model()->index(satir, kol));
        bool acildi = false;
        ModaldaYap<Tstokayarinti>([&acildi, adet](Tstokayarinti* d) {
            acildi = true;
            d->adet->SetValue(adet);
            QTest::mouseClick(d->ParcaliTus1, Qt::LeftButton);
        });
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTRY_VERIFY(acildi);
    };
    ekle(11, 2);
    ekle(12, 5);
    QCOMPARE(sepetSayisi(), 2);

    // Mark both lines and send the order.
    f->sPageControl1->SetActivePage(f->ssepet);
    QTRY_VERIFY_WITH_TIMEOUT(f->cxGrid2->isEnabled() && !f->cxGrid2->Updating(), 20000);
    QCOMPARE(f->ssepet->Caption(), QStringLiteral("2=Sepet"));
    QTest::mouseClick(f->HepsiniSecBtn, Qt::LeftButton);
    QVERIFY(f->geneltoplaml->text() != QStringLiteral("0,00"));
    ModaldaYap<TONAYSIP>([](TONAYSIP* d) {
        QTest::mouseClick(d->boxkargo->Button(0), Qt::LeftButton);
        if (d->kargocombo->currentIndex() <= 0) d->kargocombo->setCurrentIndex(1);
        d->aciklamagir->setPlainText(QStringLiteral("Uçtan uca deneme"));
        QTest::mouseClick(d->Button1, Qt::LeftButton);
    });
    kutular.Kutular.clear();
    QTest::mouseClick(f->GonderBtn, Qt::LeftButton);
    QCOMPARE(kutular.Metinler(), QStringList{QStringLiteral("Siparişiniz Gönderildi !")});

    // The order and the emptied basket in the database.
    QCOMPARE(sepetSayisi(), 0);
    const auto siparis = Srv->Db().Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT IDNO, VERENINNOTU FROM SIPARIS WHERE CARINO = 3 ORDER BY IDNO DESC LIMIT 1"));
    });
    QCOMPARE(siparis.at(0).at(1).toString(), QStringLiteral("Uçtan uca deneme"));
    const auto satirlar = Srv->Db().Read([&](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT STOKNO, MIKTAR FROM SIPARISSATIR WHERE IDNO = ? ORDER BY STOKNO"), {siparis.at(0).at(0)});
    });
    QCOMPARE(int(satirlar.size()), 2);
    QCOMPARE(satirlar[0][0].toInt(), 11);
    QCOMPARE(satirlar[0][1].toDouble(), 2.0);
    QCOMPARE(satirlar[1][0].toInt(), 12);
    QCOMPARE(satirlar[1][1].toDouble(), 5.0);
    QCOMPARE(f->sepet->RecordCount(), 0);

    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);  // the start-up job has ended before the window goes
    Form1 = nullptr;
    delete f;
}

int main(int argc, char** argv)
{
    TestEviKur();
    QApplication app(argc, argv);
    TstSepetUctanUca t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_sepet_uctanuca.moc"
