// The demo road: the stand-in with its sample database on the client's fixed port, this
// workstation registered for a demo user, the real login, and the main window's header
// filled by the start-up job.
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/girisformu.h"

#include "yardim_test.h"

#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "standin/standin.h"

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QThreadPool>
#include <QTimer>

class TstDemo : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void demoKullanicisi_data();
    void demoKullanicisi();

private:
    QTemporaryDir FDir;
    std::unique_ptr<standin::Standin> FStandin;
};

void TstDemo::initTestCase() {
    FStandin = std::make_unique<standin::Standin>(
        standin::StandinConfig{.DbPath = FDir.filePath(QStringLiteral("zelvo.db")), .Port = 9090, .WebPort = -1});
    QString hata;
    // A failed start ends the whole test case, and the reason SabitPortaBaslat wrote into hata
    // becomes the failure message.
    const bool basladi = SabitPortaBaslat([&] { FStandin->Start(); }, &hata);
    QVERIFY2(basladi, qPrintable(hata));
}

void TstDemo::demoKullanicisi_data() {
    QTest::addColumn<QString>("kullanici");
    QTest::addColumn<int>("tip");
    // tip is the customer type the main window must report after logging in as that user; with 4
    // the campaign tab is also hidden.
    QTest::newRow("BAYI") << "BAYI" << 3;
    QTest::newRow("USTA") << "USTA" << 4;
}

void TstDemo::demoKullanicisi() {
    QFETCH(QString, kullanici);
    QFETCH(int, tip);
    FStandin->RegisterWorkstation(BilgisayarIdAl(), kullanici);
    // Each row logs in without a settings file left behind by an earlier row.
    QFile::remove(Tgirisform::AyarDosyasiYolu());
    SurecGozlem gozlem;
    KayitSunucu kutular;

    TForm1 w;
    Form1 = &w;
    GirisSurucusu giris(kullanici);
    // The opening advertisements come after the start-up job: looked at, then closed.
    int reklamGosterimi = 0;
    QTimer reklamIzci;
    // Polls every 30 ms for a modal advertisement that has finished loading; each one found is
    // counted, saved as a picture and closed with Escape, so the modal loop does not wait for a
    // person.
    connect(&reklamIzci, &QTimer::timeout, [&] {
        auto* v = qobject_cast<Tacilisreklam*>(QApplication::activeModalWidget());
        if (!v || v->Yukleniyor())
            return;
        ++reklamGosterimi;
        v->grab().save(Artifakt(QStringLiteral("demo_acilis_%1.png").arg(kullanici)));
        QTest::keyClick(v, Qt::Key_Escape);
    });
    reklamIzci.start(30);
    w.FormCreate();
    giris.Durdur();
    // No program end may have been recorded during the start; if one was, the texts of the message
    // boxes shown become the failure message.
    QVERIFY2(gozlem.Sonlar.empty(), qPrintable(kutular.Metinler().join(QLatin1Char('|'))));
    QCOMPARE(w.sbilgi->MusteriTipi(), tip);
    w.resize(1350, 700);
    w.show();
    // The header labels are filled later, so they are polled for up to 20 seconds.
    QTRY_COMPARE_WITH_TIMEOUT(w.kullanicilbl->text(), kullanici, 20000);
    QVERIFY(!w.cariadilbl->text().isEmpty());
    QVERIFY(w.saticilbl->text().contains(QStringLiteral(" Telefonu: ")));
    // Longer than the bare template, so a phone number or an email was filled in.
    QVERIFY(w.saticilbl->text().size() > QStringLiteral(" Telefonu:  email: ").size());
    QCOMPARE(w.skampanyali->TabVisible(), tip != 4);
    // The start-up job ends with the tab badges.
    QTRY_VERIFY_WITH_TIMEOUT(w.sTabbakiyeler->Caption().endsWith(QStringLiteral("=Bakiyeler")), 20000);
    QTRY_COMPARE_WITH_TIMEOUT(reklamGosterimi, 1, 20000);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 60000);
    // Still exactly one after every job has finished, so no advertisement appeared late.
    QCOMPARE(reklamGosterimi, 1);
    QVERIFY2(kutular.Kutular.empty(), qPrintable(kutular.Metinler().join(QLatin1Char('|'))));
    QVERIFY(w.grab().save(Artifakt(QStringLiteral("demo_%1.png").arg(kullanici))));
    // Cleared before w goes out of scope, so the global does not point at a destroyed window.
    Form1 = nullptr;
}

int main(int argc, char** argv) {
    TestEviKur();
    QApplication app(argc, argv);
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    TstDemo t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_demo.moc"
