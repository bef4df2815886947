// The list-load routine on its own: one load at a time, one more after it for the showings
// made meanwhile, and that load started before a failure of the finished one is reported.
#include "ui/listeyukleme.h"

#include "tests/platform/gui/recordingpresenter.h"
#include "server/beklesinu.h"

#include <QTest>
#include <atomic>
#include <memory>
#include <stdexcept>
#include <vector>

namespace {
enum THata { Yok, Uygulanamaz, IsHataVerir, BaglantiYok };
}  // namespace

class TstListeYukleme : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void basarisizYuklemedeBekleyenOnceBaslar_data();
    void basarisizYuklemedeBekleyenOnceBaslar();
    void yuklenirkenGosterimlerTekYukleme();
    void sahibiGidinceTamamlamaDuser();

private:
    // A showing of a list whose load returns `deger` (read when the load starts); the first
    // load fails as `hata` says.
    void Goster(zui::TListeYukleme& y, int deger, THata hata = Yok);

    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    std::atomic<int> Isler{0};   // work parts run
    int Baslayan = 0;            // loads started (main thread)
    std::vector<int> Uygulanan;  // data applied, in order
    int KutudaCalisiyor = -1;    // whether a load ran when the first box came
};

void TstListeYukleme::init()
{
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    Isler = 0;
    Baslayan = 0;
    Uygulanan.clear();
    KutudaCalisiyor = -1;
}

void TstListeYukleme::cleanup()
{
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    Kutular.reset();
}

void TstListeYukleme::Goster(zui::TListeYukleme& y, int deger, THata hata)
{
    using TSonuc = zui::TYuklemeSonucu<int>;
    y.Goster<int>(
        [this, deger, hata]() -> std::function<TSonuc()> {
            const bool ilk = ++Baslayan == 1;
            return [this, deger, hata, ilk] {
                ++Isler;
                TSonuc r;
                if (ilk && hata == IsHataVerir) throw std::runtime_error("Sunucu hatası");
                if (ilk && hata == BaglantiYok) {
                    r.BaglantiYok = true;
                    return r;
                }
                r.Veri = ilk && hata == Uygulanamaz ? -deger : deger;
                return r;
            };
        },
        [this](TSonuc& s) {
            if (s.Veri && *s.Veri < 0) throw std::runtime_error("Liste uygulanamadı");
            if (s.Veri) Uygulanan.push_back(*s.Veri);
        });
}

void TstListeYukleme::basarisizYuklemedeBekleyenOnceBaslar_data()
{
    QTest::addColumn<int>("hata");
    QTest::newRow("veri uygulanamaz") << int(Uygulanamaz);
    QTest::newRow("iş hata verir") << int(IsHataVerir);
    QTest::newRow("bağlantı kurulamaz") << int(BaglantiYok);
}

void TstListeYukleme::basarisizYuklemedeBekleyenOnceBaslar()
{
    QFETCH(int, hata);
    QObject sahip;
    zui::TListeYukleme y(&sahip);
    Kutular->OnPresent = [&](const TMessageBox&, int) {
        if (KutudaCalisiyor < 0) KutudaCalisiyor = y.Calisiyor() ? 1 : 0;
        return -1;
    };
    Goster(y, 1, THata(hata));
    Goster(y, 2);  // while the failing load runs
    QVERIFY(y.Bekleyen());
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && !y.Calisiyor(), 20000);
    QCOMPARE(Isler.load(), 2);
    QCOMPARE(Uygulanan, std::vector<int>{2});
    QCOMPARE(Kutular->Count(), 1);  // the failure, reported once
    QCOMPARE(KutudaCalisiyor, 1);   // after the waiting load had started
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
    QCOMPARE(Kutular->Count(), 0);
}

void TstListeYukleme::sahibiGidinceTamamlamaDuser()
{
    auto sahip = std::make_unique<QObject>();
    auto y = std::make_unique<zui::TListeYukleme>(sahip.get());
    Goster(*y, 1, IsHataVerir);
    Goster(*y, 2);
    y.reset();  // the window and its routine go while the load runs
    sahip.reset();
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    QCOMPARE(Isler.load(), 1);  // no waiting load of a closed window
    QVERIFY(Uygulanan.empty());
    QCOMPARE(Kutular->Count(), 0);  // the error went to the log
}

QTEST_MAIN(TstListeYukleme)
#include "tst_listeyukleme.moc"
