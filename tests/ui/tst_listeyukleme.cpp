// The list-load routine on its own: one load at a time, one more after it for the showings
// made meanwhile; a failed load reports its failure first and the waiting load starts when
// the failure's box is closed, one box at a time.
#include "ui/listeyukleme.h"

#include "yardim_test.h"

#include "server/beklesinu.h"
#include "server/utils.h"

#include <QTest>
#include <algorithm>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
// How a load goes wrong. Baslatilamaz: it cannot even start (its start throws).
enum THata { Yok, Uygulanamaz, IsHataVerir, BaglantiYok, BaglantiVeHata, Baslatilamaz };

const QString kIsHatasi = QStringLiteral("Sunucu hatası");
const QString kUygulanamadi = QStringLiteral("Liste uygulanamadı");
const QString kBaslatilamadi = QStringLiteral("Bağlantı kopyalanamadı");

// What the user saw when a box came: its text and how far the loads had got.
struct TKutuAni {
    QString Metin;
    int Baslayan;   // loads started
    int Biten;      // loads whose completion had applied their data
};
}  // namespace

class TstListeYukleme : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void basarisizlikOnceBildirilir_data();
    void basarisizlikOnceBildirilir();
    void bekleyenBaslatilamaz_data();
    void bekleyenBaslatilamaz();
    void yuklenirkenGosterimlerTekYukleme();
    void sahibiGidinceTamamlamaDuser();
    void kutuAcikkenPencereGider();

private:
    // A showing of the list whose load returns `deger` (read when the load starts); load n
    // (counted from 1) goes wrong as Hatalar[n - 1] says.
    void Goster(zui::TListeYukleme& y, int deger);
    // Every box stays open, with the window's events running, until whatever runs beside
    // it has ended; `KutuAcikken` (when set) acts while box number i (from 0) is open.
    void KutulariIzle();

    std::unique_ptr<KayitSunucu> Kutular;
    std::vector<THata> Hatalar;
    std::atomic<int> Isler{0};       // work parts run
    std::atomic<int> CalisanIs{0};   // work parts running now
    std::atomic<int> EnCokIs{0};     // the most that ran at once
    int Baslayan = 0;                // loads started (main thread)
    int Biten = 0;                   // loads whose completion ran
    int EnCokYolda = 0;              // the most loads started and not completed at once
    std::vector<int> Uygulanan;      // data applied, in order
    int AcikKutu = 0;                // boxes open now
    int EnCokAcikKutu = 0;           // the most boxes open at once
    std::vector<TKutuAni> Anlar;     // every box, in order
    std::function<void(int)> KutuAcikken;
};

void TstListeYukleme::init()
{
    Kutular = std::make_unique<KayitSunucu>();
    Hatalar.clear();
    Isler = 0;
    CalisanIs = 0;
    EnCokIs = 0;
    Baslayan = 0;
    Biten = 0;
    EnCokYolda = 0;
    Uygulanan.clear();
    AcikKutu = 0;
    EnCokAcikKutu = 0;
    Anlar.clear();
    KutuAcikken = nullptr;
    KutulariIzle();
}

void TstListeYukleme::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    // One load at a time throughout, and never two boxes at once.
    QCOMPARE(EnCokIs.load(), std::min(Isler.load(), 1));
    QVERIFY(EnCokYolda <= 1);
    QVERIFY(EnCokAcikKutu <= 1);
    Kutular.reset();
}

void TstListeYukleme::KutulariIzle()
{
    Kutular->Gosterildi = [this](const TMessageBox& b) {
        const int sira = int(Anlar.size());
        Anlar.push_back({b.Text, Baslayan, Biten});
        EnCokAcikKutu = std::max(EnCokAcikKutu, ++AcikKutu);
        if (KutuAcikken) KutuAcikken(sira);
        // A real box runs the window's events until the user closes it: here until every
        // task has ended but the completions that wait for their open boxes.
        QCoreApplication::processEvents();
        QTRY_VERIFY_WITH_TIMEOUT(BekleyenGorevSayisi() <= AcikKutu, 20000);
        --AcikKutu;
    };
}

void TstListeYukleme::Goster(zui::TListeYukleme& y, int deger)
{
    using TSonuc = zui::TYuklemeSonucu<int>;
    y.Goster<int>(
        [this, deger]() -> std::function<TSonuc()> {
            const int no = Baslayan + 1;
            const THata hata = no <= int(Hatalar.size()) ? Hatalar[size_t(no - 1)] : Yok;
            if (hata == Baslatilamaz) throw std::runtime_error(kBaslatilamadi.toStdString());
            ++Baslayan;
            EnCokYolda = std::max(EnCokYolda, Baslayan - Biten);
            return [this, deger, hata] {
                const int n = ++CalisanIs;
                int e = EnCokIs.load();
                while (n > e && !EnCokIs.compare_exchange_weak(e, n)) {}
                ++Isler;
                TSonuc r;
                if (hata == BaglantiYok || hata == BaglantiVeHata) r.BaglantiYok = true;
                if (hata == BaglantiVeHata) r.Hata = std::make_exception_ptr(std::runtime_error(kIsHatasi.toStdString()));
                if (hata == Yok || hata == Uygulanamaz) r.Veri = hata == Uygulanamaz ? -deger : deger;
                --CalisanIs;
                if (hata == IsHataVerir) throw std::runtime_error(kIsHatasi.toStdString());
                return r;
            };
        },
        [this](TSonuc& s) {
            ++Biten;
            if (s.Veri && *s.Veri < 0) throw std::runtime_error(kUygulanamadi.toStdString());
            if (s.Veri) Uygulanan.push_back(*s.Veri);
        });
}

void TstListeYukleme::basarisizlikOnceBildirilir_data()
{
    QTest::addColumn<int>("hata");
    QTest::addColumn<bool>("kutudaGosterilir");  // the second showing comes while the box is open
    QTest::addColumn<QStringList>("kutular");    // what the first load's failure shows, in order
    const struct {
        const char* ad;
        THata hata;
        QStringList kutular;
    } satirlar[] = {
        {"veri uygulanamaz", Uygulanamaz, {kUygulanamadi}},
        {"iş hata verir", IsHataVerir, {kIsHatasi}},
        {"bağlantı kurulamaz", BaglantiYok, {kBaglantiKurulamiyor}},
        {"bağlantı kurulamaz ve hata", BaglantiVeHata, {kBaglantiKurulamiyor, kIsHatasi}},
    };
    for (const auto& s : satirlar) {
        QTest::newRow(qPrintable(QStringLiteral("%1, yüklenirken gösterilir").arg(QString::fromUtf8(s.ad))))
            << int(s.hata) << false << s.kutular;
        QTest::newRow(qPrintable(QStringLiteral("%1, kutu açıkken gösterilir").arg(QString::fromUtf8(s.ad))))
            << int(s.hata) << true << s.kutular;
    }
}

void TstListeYukleme::basarisizlikOnceBildirilir()
{
    // The first load fails; the list is shown again while it runs, or while its failure's
    // box is open. The failure is reported first, with nothing running; the waiting load
    // starts when the (last) box is closed and fills the list.
    QFETCH(int, hata);
    QFETCH(bool, kutudaGosterilir);
    QFETCH(QStringList, kutular);
    QObject sahip;
    zui::TListeYukleme y(&sahip);
    Hatalar = {THata(hata)};
    std::vector<bool> kutudaCalisiyor;
    KutuAcikken = [&](int sira) {
        kutudaCalisiyor.push_back(y.Calisiyor());
        if (kutudaGosterilir && sira == 0) {
            Goster(y, 2);
            QVERIFY(y.Bekleyen());
        }
    };
    Goster(y, 1);
    if (!kutudaGosterilir) {
        Goster(y, 2);  // while the failing load runs
        QVERIFY(y.Bekleyen());
    }
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && !y.Calisiyor(), 20000);
    QCOMPARE(Isler.load(), 2);
    QCOMPARE(Uygulanan, std::vector<int>{2});
    QCOMPARE(Kutular->Metinler(), kutular);
    for (const TKutuAni& a : Anlar) {
        QCOMPARE(a.Baslayan, 1);  // the waiting load had not started...
        QCOMPARE(a.Biten, 1);     // ...and nothing ran beside the box
    }
    // The routine counts as busy while the boxes are open, so a showing then waits too.
    QCOMPARE(kutudaCalisiyor, std::vector<bool>(size_t(kutular.size()), true));
    QVERIFY(!y.Bekleyen());
}

void TstListeYukleme::bekleyenBaslatilamaz_data()
{
    QTest::addColumn<int>("ilkHata");
    QTest::addColumn<QStringList>("kutular");
    QTest::newRow("ilk yükleme başarılı") << int(Yok) << QStringList{kBaslatilamadi};
    QTest::newRow("ilk yükleme hata verir") << int(IsHataVerir) << QStringList{kIsHatasi, kBaslatilamadi};
    QTest::newRow("ilk yüklemede bağlantı yok") << int(BaglantiYok) << QStringList{kBaglantiKurulamiyor, kBaslatilamadi};
}

void TstListeYukleme::bekleyenBaslatilamaz()
{
    // The waiting load throws while it starts: its error is shown after the first load's
    // failure, never lost, and a showing made while that box is open starts after it.
    QFETCH(int, ilkHata);
    QFETCH(QStringList, kutular);
    QObject sahip;
    zui::TListeYukleme y(&sahip);
    Hatalar = {THata(ilkHata), Baslatilamaz};
    KutuAcikken = [&](int sira) {
        if (sira == kutular.size() - 1) {
            QVERIFY(y.Calisiyor());
            Hatalar = {};  // the next start goes through
            Goster(y, 3);
            QVERIFY(y.Bekleyen());
        }
    };
    Goster(y, 1);
    Goster(y, 2);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && !y.Calisiyor(), 20000);
    QCOMPARE(Kutular->Metinler(), kutular);
    QCOMPARE(int(Kutular->Kutular.back().Origin), int(TMessageBox::TOrigin::ErrorDisplay));
    for (const TKutuAni& a : Anlar) QCOMPARE(a.Baslayan, 1);
    QCOMPARE(Baslayan, 2);
    QCOMPARE(Uygulanan, ilkHata == Yok ? (std::vector<int>{1, 3}) : std::vector<int>{3});
}

void TstListeYukleme::yuklenirkenGosterimlerTekYukleme()
{
    QObject sahip;
    zui::TListeYukleme y(&sahip);
    Goster(y, 10);
    QVERIFY(y.Calisiyor());
    Goster(y, 20);
    Goster(y, 30);  // the latest showing's inputs are the waiting load's
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && !y.Calisiyor(), 20000);
    QCOMPARE(Isler.load(), 2);
    QCOMPARE(Uygulanan, (std::vector<int>{10, 30}));
    QVERIFY(!y.Bekleyen());
    // Shown again after everything has completed: a load of its own.
    Goster(y, 40);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && !y.Calisiyor(), 20000);
    QCOMPARE(Uygulanan, (std::vector<int>{10, 30, 40}));
    QCOMPARE(int(Kutular->Kutular.size()), 0);
}

void TstListeYukleme::sahibiGidinceTamamlamaDuser()
{
    auto sahip = std::make_unique<QObject>();
    auto y = std::make_unique<zui::TListeYukleme>(sahip.get());
    Hatalar = {IsHataVerir};
    Goster(*y, 1);
    Goster(*y, 2);
    y.reset();  // the window and its routine go while the load runs
    sahip.reset();
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    QCOMPARE(Isler.load(), 1);  // no waiting load of a closed window
    QVERIFY(Uygulanan.empty());
    QCOMPARE(int(Kutular->Kutular.size()), 0);  // the error went to the log
}

void TstListeYukleme::kutuAcikkenPencereGider()
{
    // The window goes while the failure's first box is open: the error that would follow
    // goes to the log, and no waiting load starts for it.
    auto sahip = std::make_unique<QObject>();
    auto y = std::make_unique<zui::TListeYukleme>(sahip.get());
    Hatalar = {BaglantiVeHata};
    KutuAcikken = [&](int) {
        y.reset();
        sahip.reset();
    };
    Goster(*y, 1);
    Goster(*y, 2);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    QCOMPARE(Kutular->Metinler(), QStringList{kBaglantiKurulamiyor});
    QCOMPARE(Isler.load(), 1);
    QCOMPARE(Baslayan, 1);
}

QTEST_MAIN(TstListeYukleme)
#include "tst_listeyukleme.moc"
