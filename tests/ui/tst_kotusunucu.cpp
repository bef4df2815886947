// A login against a server that sends every hostile answer a review found at once: rich
// text with local pictures in the account, seller, news line and advertisement texts, a
// GIF whose frames fill a 4000 x 4000 canvas 500 times, an over-tall banner, a picture
// whose header claims gigabytes, a table that claims two billion rows and an error of
// thousands of lines. The client must stay up, usable and under 1 GiB; a watchdog ends
// the program before the machine does when it does not.
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/girisformu.h"

#include "yardim_test.h"

#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "standin/standin.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <thread>

namespace {

// A field of /proc/self/status in KiB ("VmRSS", "VmHWM"), 0 when it cannot be read.
qint64 DurumKiB(const char* alan) {
    FILE* f = std::fopen("/proc/self/status", "r");
    if (!f)
        return 0;
    char satir[256];
    qint64 deger = 0;
    const size_t n = std::strlen(alan);
    while (std::fgets(satir, sizeof satir, f)) {
        if (std::strncmp(satir, alan, n) == 0 && satir[n] == ':') {
            deger = std::atoll(satir + n + 1);
            break;
        }
    }
    std::fclose(f);
    return deger;
}

// Ends the program when it holds more than 1.5 GiB: a picture or answer that runs away
// would otherwise take the machine down before the test could report it.
class BellekBekcisi {
public:
    BellekBekcisi() : FIs([this] {
        while (!FDur.load()) {
            if (DurumKiB("VmRSS") > 1536 * 1024) {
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

void Le16(QByteArray& b, int v) {
    b.append(char(v & 0xff));
    b.append(char((v >> 8) & 0xff));
}
void Le32(QByteArray& b, quint32 v) {
    for (int i = 0; i < 4; ++i)
        b.append(char((v >> (8 * i)) & 0xff));
}

// About 10 KB: a 4000 x 4000 canvas and 500 frames of one pixel each.
QByteArray GifBombasi() {
    QByteArray b("GIF89a");
    Le16(b, 4000);
    Le16(b, 4000);
    b.append(char(0x80)).append(char(0)).append(char(0));  // two-colour global table
    b.append("\x00\x00\x00\xff\xff\xff", 6);
    b.append("\x21\xff\x0bNETSCAPE2.0\x03\x01\x00\x00\x00", 19);  // loop for ever
    for (int i = 0; i < 500; ++i) {
        b.append("\x21\xf9\x04\x00\x02\x00\x00\x00", 8);  // 20 ms a frame
        b.append(char(0x2c));
        Le16(b, i % 4000);
        Le16(b, i / 4000);
        Le16(b, 1);
        Le16(b, 1);
        b.append(char(0));
        b.append("\x02\x02\x44\x01\x00", 5);  // clear, pixel 0, end
    }
    b.append(char(0x3b));
    return b;
}

QByteArray PngOlarak(const QImage& i) {
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    i.save(&buf, "PNG");
    return b;
}

// A bitmap whose header claims 16000 x 16000 pixels (about 1 GB) and holds none.
QByteArray DevBmp() {
    QByteArray b("BM");
    Le32(b, 54);
    Le32(b, 0);
    Le32(b, 54);
    Le32(b, 40);
    Le32(b, 16000);
    Le32(b, 16000);
    Le16(b, 1);
    Le16(b, 24);
    Le32(b, 0);
    Le32(b, 16000u * 16000u * 3u);
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, 0);
    Le32(b, 0);
    return b;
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
        standin::StandinConfig{.DbPath = FDir.filePath(QStringLiteral("zelvo.db")), .Port = 9090, .WebPort = -1});
    QString hata;
    QVERIFY2(SabitPortaBaslat([&] { FStandin->Start(); }, &hata), qPrintable(hata));

    const QByteArray bomba = GifBombasi();
    const QByteArray uzun = PngOlarak([] {
        QImage i(2, 30000, QImage::Format_RGB32);
        i.fill(Qt::darkBlue);
        return i;
    }());
    FStandin->Db().Write([&](standin::Session& s) {
        s.Run(QStringLiteral("UPDATE CARI SET CARIADI = ?, ADRES1 = ?, ILCE = ?"), {KotuHtml, KotuHtml, KotuHtml});
        s.Run(QStringLiteral("UPDATE SATICI SET ADI = ?"), {KotuHtml});
        s.Run(QStringLiteral("UPDATE AYAR SET DEGER = ? WHERE ANAHTAR = 'KAYANYAZI'"),
              {QStringLiteral("<b>Haber</b>") + KotuHtml});
        s.Run(QStringLiteral("UPDATE AYAR SET VERI = ? WHERE ANAHTAR = 'BANNER1'"), {bomba});
        s.Run(QStringLiteral("UPDATE AYAR SET VERI = ? WHERE ANAHTAR = 'BANNER2'"), {uzun});
        s.Run(QStringLiteral("UPDATE AYAR SET VERI = ? WHERE ANAHTAR = 'BANNER3'"), {DevBmp()});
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
}

void TstKotuSunucu::hepsiBirden() {
    BellekBekcisi bekci;
    FStandin->RegisterWorkstation(BilgisayarIdAl(), QStringLiteral("BAYI"));
    QFile::remove(Tgirisform::AyarDosyasiYolu());
    SurecGozlem gozlem;
    KayitSunucu kutular;

    TForm1 w;
    Form1 = &w;
    bool yapildi = false;
    QElapsedTimer sure;
    sure.start();
    QTimer izci;
    connect(&izci, &QTimer::timeout, [&] {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* g = qobject_cast<Tgirisform*>(t);
            if (!g || !g->isVisible())
                continue;
            if (yapildi && sure.elapsed() > 60000) {
                g->done(QDialog::Rejected);
            } else if (!yapildi) {
                yapildi = true;
                QTest::keyClicks(g->findChild<QLineEdit*>(QStringLiteral("adi")), QStringLiteral("bayi"));
                QTest::keyClicks(g->findChild<QLineEdit*>(QStringLiteral("sifre")), QStringLiteral("1234"));
                g->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            }
        }
    });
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
    izci.start(20);
    w.FormCreate();
    izci.stop();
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
    for (const QString& bicim : reklamBasliklari)
        QCOMPARE(bicim, QString::number(int(Qt::PlainText)));

    // The over-tall banner leaves the window on the screen.
    const QRect alan = w.screen()->availableGeometry();
    QVERIFY2(w.frameGeometry().height() <= qMax(alan.height(), 768), qPrintable(QString::number(w.frameGeometry().height())));

    // The previous orders' table that claims two billion rows is refused with a message.
    const size_t onceki = kutular.Kutular.size();
    w.sPageControl1->SetActivePage(w.sonceki);
    QTRY_VERIFY_WITH_TIMEOUT(kutular.Kutular.size() > onceki, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 60000);
    QTest::qWait(500);

    // Still usable: another tab shows and paints.
    w.sPageControl1->SetActivePage(w.ssepet);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 60000);
    QVERIFY(!w.grab().isNull());
    QVERIFY(gozlem.Sonlar.empty());

    const qint64 tepe = DurumKiB("VmHWM");
    qInfo("peak resident memory: %lld KiB", tepe);
    QVERIFY2(tepe > 0 && tepe < 1024 * 1024, qPrintable(QString::number(tepe)));
    Form1 = nullptr;
}

int main(int argc, char** argv) {
    TestEviKur();
    QApplication app(argc, argv);
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    TstKotuSunucu t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_kotusunucu.moc"
