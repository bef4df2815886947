// A login against a server that sends every hostile answer a review found at once: rich
// text with local pictures in the account, seller, news line and advertisement texts, a
// GIF whose frames fill a 4000 x 4000 canvas 500 times, an over-tall banner, a picture
// whose header claims gigabytes, a table that claims two billion rows and an error of
// thousands of lines, a news line and a catalogue item's name of 20 MB, and a contact page
// that calls alert() without end. The client must stay up, usable and under 1 GiB; a
// watchdog ends the program before the machine does when it does not.
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/girisformu.h"

#include "yardim_test.h"

#include "tests/fixtures/hostile.h"

#include "platform/data/clientdataset.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/webview.h"
#include "platform/widgets/tabcontrol.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "standin/standin.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QScreen>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTableView>
#include <QToolTip>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// Ends the program when it holds more than 1.5 GiB: a picture or answer that runs away
// would otherwise take the machine down before the test could report it.
class BellekBekcisi {
public:
    BellekBekcisi() : FIs([this] {
        while (!FDur.load()) {
            if (hostile::StatusKiB("VmRSS") > 1536 * 1024) {
                std::fprintf(stderr, "memory watchdog: more than 1.5 GiB resident, ending\n");
                std::_Exit(3);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    }) {}
    ~BellekBekcisi() {
        FDur = true;
        FIs.join();
    }

private:
    std::atomic<bool> FDur{false};
    std::thread FIs;
};

// 20 MB of words, as a name or a news text.
QString YirmiMegabayt() {
    static const QString metin = QStringLiteral("Fren balatası ön takım ").repeated(20 * 1024 * 1024 / 23);
    return metin;
}

const QString KotuHtml = QStringLiteral("<span style=\"font-size:40px\">BUYUK</span><img src=\"/dev/zero\">");

}  // namespace

class TstKotuSunucu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void hepsiBirden();

private:
    QTemporaryDir FDir;
    std::unique_ptr<standin::Standin> FStandin;
};

void TstKotuSunucu::initTestCase() {
    FStandin = std::make_unique<standin::Standin>(
        standin::StandinConfig{.DbPath = FDir.filePath(QStringLiteral("zelvo.db")), .Port = 9090, .WebPort = 8080});
    QString hata;
    QVERIFY2(SabitPortaBaslat([&] { FStandin->Start(); }, &hata), qPrintable(hata));

    const QByteArray bomba = hostile::GifBomb(4000, 4000, 500);  // about 10 KB
    const QByteArray uzun = hostile::PlainGif(2, 30000);
    FStandin->Db().Write([&](standin::Session& s) {
        s.Run(QStringLiteral("UPDATE CARI SET CARIADI = ?, ADRES1 = ?, ILCE = ?"), {KotuHtml, KotuHtml, KotuHtml});
        s.Run(QStringLiteral("UPDATE SATICI SET ADI = ?"), {KotuHtml});
        s.Run(QStringLiteral("UPDATE AYAR SET DEGER = ? WHERE ANAHTAR = 'KAYANYAZI'"),
              {QStringLiteral("<b>Haber</b>") + KotuHtml + YirmiMegabayt()});
        // The first item a search for "balata" finds.
        s.Run(QStringLiteral("UPDATE STOK SET ADI = ? WHERE STOKNO = (SELECT MIN(STOKNO) FROM STOK WHERE instr(ARAMA, 'BALATA') > 0)"),
              {YirmiMegabayt()});
        s.Run(QStringLiteral("UPDATE AYAR SET VERI = ? WHERE ANAHTAR = 'BANNER1'"), {bomba});
        s.Run(QStringLiteral("UPDATE AYAR SET VERI = ? WHERE ANAHTAR = 'BANNER2'"), {uzun});
        s.Run(QStringLiteral("UPDATE AYAR SET VERI = ? WHERE ANAHTAR = 'BANNER3'"), {hostile::Claiming("BMP", 16000, 16000)});
        s.Run(QStringLiteral("UPDATE DUYURU SET BASLIK = ? WHERE REKLAM = 1"), {KotuHtml});
    });
    const std::string iki = "{\"columns\":[],\"rowCount\":2147483647,\"data\":[]}";
    FStandin->Server().SetCannedBody("OncekiSiparisler", iki);
    FStandin->Server().SetCannedBody("OncekiSiparisler2", iki);
    QStringList satirlar;
    for (int i = 0; i < 5000; ++i)
        satirlar << QStringLiteral("Sunucu hatası satır %1").arg(i);
    standin::TFault hataCok{standin::TFault::Kind::Error};
    hataCok.ErrorText = satirlar.join(QLatin1Char('\n'));
    FStandin->Server().SetFault("CariVadeGunGecmismiBul", hataCok);
    standin::TFault dongu{standin::TFault::Kind::Body};
    dongu.Body = std::make_shared<const std::string>(
        "<html><head><meta charset=\"utf-8\"><title>İletişim</title></head><body><script>"
        "setTimeout(function () { for (var i = 0; ; i++) { alert('a' + i); confirm('c' + i); prompt('p' + i); } }, 0);"
        "</script></body></html>");
    FStandin->Web().SetFault("/iletisim.html", dongu);
}

void TstKotuSunucu::hepsiBirden() {
    BellekBekcisi bekci;
    FStandin->RegisterWorkstation(BilgisayarIdAl(), QStringLiteral("BAYI"));
    QFile::remove(Tgirisform::AyarDosyasiYolu());
    SurecGozlem gozlem;
    KayitSunucu kutular;

    TForm1 w;
    Form1 = &w;
    GirisSurucusu giris(QStringLiteral("BAYI"));
    // The opening advertisements: their titles are looked at, then the viewer is closed.
    int reklam = 0;
    QStringList reklamBasliklari;
    QTimer reklamIzci;
    connect(&reklamIzci, &QTimer::timeout, [&] {
        auto* v = qobject_cast<Tacilisreklam*>(QApplication::activeModalWidget());
        if (!v || v->Yukleniyor())
            return;
        ++reklam;
        for (QLabel* l : v->findChildren<QLabel*>())
            if (l->text().contains(QStringLiteral("dev/zero")))
                reklamBasliklari << QString::number(int(l->textFormat()));
        QTest::keyClick(v, Qt::Key_Escape);
    });
    reklamIzci.start(30);
    w.FormCreate();
    giris.Durdur();
    QVERIFY2(gozlem.Sonlar.empty(), qPrintable(kutular.Metinler().join(QLatin1Char('|')).left(2000)));
    w.resize(1350, 700);
    w.show();
    QTRY_COMPARE_WITH_TIMEOUT(w.kullanicilbl->text(), QStringLiteral("BAYI"), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 60000);
    reklamIzci.stop();

    // Texts from the server are shown as they stand, as plain text.
    QVERIFY(w.cariadilbl->text().contains(QStringLiteral("<img src=\"/dev/zero\">")));
    for (QLabel* l : w.findChildren<QLabel*>())
        if (l->text().contains(QStringLiteral("dev/zero")))
            QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(l->objectName()));
    // The viewer was shown with the hostile titles, each as plain text.
    QVERIFY(reklam > 0);
    QVERIFY(!reklamBasliklari.isEmpty());
    for (const QString& bicim : reklamBasliklari)
        QCOMPARE(bicim, QString::number(int(Qt::PlainText)));

    // The over-tall banner leaves the window on the screen.
    const QRect alan = w.screen()->availableGeometry();
    QVERIFY2(w.frameGeometry().height() <= qMax(alan.height(), 768), qPrintable(QString::number(w.frameGeometry().height())));

    // The news line of 20 MB is laid out only in its beginning, its cut marked.
    QCOMPARE(w.kayanyazi->ItemCount(), 1);
    QVERIFY(w.kayanyazi->Item(0).Text.size() < 4 * Marquee::MaxTextLength);
    QVERIFY(w.kayanyazi->Item(0).Text.endsWith(QStringLiteral("…")));

    // A catalogue item named with 20 MB: the list keeps the whole name, and its cell and
    // its tool tip measure and show only the beginning.
    w.sPageControl1->SetActivePage(w.sstoklistesi);
    w.araedit->setText(QStringLiteral("balata"));
    QTest::keyClick(w.araedit, Qt::Key_Return);
    QTRY_VERIFY_WITH_TIMEOUT(!w.StokAraniyor() && w.stok->Active() && w.stok->RecordCount() > 0, 60000);
    QCOMPARE(w.cxGrid1->CellValue(0, QStringLiteral("ADI")).toString().size(), YirmiMegabayt().size());
    QTableView* liste = w.cxGrid1->View();
    const QModelIndex hucre = liste->model()->index(0, w.cxGrid1->ColumnByField(QStringLiteral("ADI"))->Index());
    liste->scrollTo(hucre);
    BoyamaSayaci listeBoyama(liste->viewport());
    w.grab();
    QVERIFY(listeBoyama.Sayi > 0);
    const QRect hucreYeri = liste->visualRect(hucre);
    QHelpEvent ipucu(QEvent::ToolTip, hucreYeri.center(), liste->viewport()->mapToGlobal(hucreYeri.center()));
    QApplication::sendEvent(liste->viewport(), &ipucu);
    QVERIFY(QToolTip::isVisible());
    const QString ipucuMetni = QToolTip::text();
    QVERIFY2(ipucuMetni.contains(QStringLiteral("Fren balatası ön takım")), qPrintable(ipucuMetni.left(200)));
    QVERIFY(ipucuMetni.size() < 64 * 1024);
    QToolTip::hideText();

    // The contact page asks alert, confirm and prompt without end: a few alerts show in
    // boxes that hold no window, and the program goes on.
    w.sPageControl1->SetActivePage(w.tab_iletisim);
    QTRY_VERIFY_WITH_TIMEOUT(w.WebBrowser1->ScriptDialogCount() > 300, 60000);
    QVERIFY(!QApplication::activeModalWidget());
    int uyari = 0;
    for (QWidget* t : QApplication::topLevelWidgets())
        if (t->objectName() == QLatin1String("webPageAlert") && t->isVisible()) {
            ++uyari;
            t->close();
        }
    // A hundred alerts were asked for: the most boxes a page may open are open.
    QCOMPARE(uyari, int(WebView::MaxAlertsPerPage));
    FStandin->Web().ClearFaults();

    // The previous orders' table that claims two billion rows is refused with a message.
    const size_t onceki = kutular.Kutular.size();
    w.sPageControl1->SetActivePage(w.sonceki);
    QTRY_VERIFY_WITH_TIMEOUT(kutular.Kutular.size() > onceki, 20000);
    QCOMPARE(kutular.Kutular.back().Text, kBaglantiKurulamiyor);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 60000);
    QVERIFY(w.cxGrid3->isEnabled());
    QVERIFY(w.gifoncekiler->isHidden());

    // Still usable: another tab loads its rows and paints them.
    w.sPageControl1->SetActivePage(w.ssepet);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && w.cxGrid2->isEnabled(), 60000);
    QVERIFY(w.sepet->Active() && w.sepet->RecordCount() > 0);
    BoyamaSayaci boyama(w.cxGrid2->View()->viewport());
    w.grab();
    QVERIFY(boyama.Sayi > 0);
    QVERIFY(gozlem.Sonlar.empty());

    Form1 = nullptr;
    const qint64 tepe = hostile::PeakKiB();
    qInfo("peak resident memory: %lld KiB", tepe);
    HOSTILE_MEMORY_BOUND(tepe > 0 && tepe < 1024 * 1024, qPrintable(QString::number(tepe)));
}

int main(int argc, char** argv) {
    TestEviKur();
    QApplication app(argc, argv);
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    TstKotuSunucu t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_kotusunucu.moc"
