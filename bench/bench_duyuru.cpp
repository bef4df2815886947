// The announcements tab with a heavy list: 50 announcements, each a JPEG of about 200 KB
// (400 KB of hexadecimal text on the wire).
//   BM_DuyuruYuklemeDurmasi  a whole load against an in-process server, the tab shown: the
//                            longest time the main thread did not come back to its event
//                            loop (counter max_stall_ms; goal: below 50 ms)
//   BM_SatirlarVeIlkBoyama   the main thread's part alone: rows replaced and the first
//                            screen of the grid painted
//   BM_IsParcasi             the work part (pool thread): fetch, hexadecimal decoding,
//                            picture decoding
// ZELVO_BENCH_AYRINTI=1 prints every gap of the event loop above 10 ms, to find a stall.
#include "ui/Unit1.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"
#include "server/beklesinu.h"
#include "server/mobilstokunit.h"
#include "server/servercontract.h"
#include "standin/core/standinserver.h"

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>

namespace {

constexpr int kDuyuru = 50;

// A 600 x 400 picture with enough detail that its JPEG is about 200 KB.
QByteArray Jpeg(int n)
{
    QImage im(600, 400, QImage::Format_RGB32);
    QRandomGenerator r(quint32(n) * 7919u + 1u);
    for (int y = 0; y < im.height(); ++y) {
        auto* satir = reinterpret_cast<QRgb*>(im.scanLine(y));
        for (int x = 0; x < im.width(); ++x) satir[x] = qRgb((x + n * 13) % 256, r.bounded(256), (y * 2) % 256);
    }
    QByteArray b;
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    im.save(&buf, "JPEG", 88);
    return b;
}

const std::vector<QString>& HexMetinler()
{
    static const std::vector<QString> v = [] {
        std::vector<QString> l;
        for (int i = 0; i < kDuyuru; ++i) l.push_back(QString::fromLatin1(Jpeg(i).toHex().toUpper()));
        return l;
    }();
    return v;
}

standin::TStandinServer& Sunucu()
{
    static standin::TStandinServer* s = [] {
        contract::Install();
        auto* srv = new standin::TStandinServer();
        srv->Handle("AcilisEkranlarVer2", [](standin::TCall& c) {
            TAcilisEkranlariki h;
            QList<TAcilisEkran*> liste;
            for (int i = 0; i < kDuyuru; ++i) {
                auto* e = new TAcilisEkran();
                e->SetSiraNo(i + 1);
                e->SetResim(HexMetinler()[size_t(i)]);
                e->SetBaslik(QStringLiteral("Duyuru %1").arg(i + 1));
                e->SetArama(QStringLiteral("FILTRE"));
                liste << e;
            }
            h.SetEkranlar(liste);
            c.ResultObject(&h);
        });
        srv->Start();
        return srv;
    }();
    return *s;
}

std::unique_ptr<TForm1> Pencere()
{
    auto f = std::make_unique<TForm1>();
    f->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    f->bagc->Params()[QStringLiteral("Port")] = QString::number(Sunucu().Port());
    f->resize(1350, 900);
    f->show();
    return f;
}

void BM_DuyuruYuklemeDurmasi(benchmark::State& state)
{
    auto f = Pencere();
    f->sPageControl1->SetActivePage(f->sTabSheetduyuru);
    while (f->DuyuruYukleniyor() || !GorevlerBitti()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    double enUzun = 0;
    for (auto _ : state) {
        f->sPageControl1->SetActivePage(f->sstoklistesi);
        QCoreApplication::processEvents();
        // Each turn of the event loop is timed; the longest gap is the stall the user feels.
        QElapsedTimer saat;
        qint64 onceki = 0;
        qint64 durma = 0;
        QTimer nabiz;
        nabiz.setInterval(1);
        QObject::connect(&nabiz, &QTimer::timeout, [&] {
            const qint64 simdi = saat.nsecsElapsed();
            if (qEnvironmentVariableIsSet("ZELVO_BENCH_AYRINTI") && simdi - onceki > 10000000)
                fprintf(stderr, "gap %.1f ms at %.1f ms (loading %d)\n", (simdi - onceki) / 1e6, simdi / 1e6, int(f->DuyuruYukleniyor()));
            durma = std::max(durma, simdi - onceki);
            onceki = simdi;
        });
        saat.start();
        nabiz.start();
        f->sPageControl1->SetActivePage(f->sTabSheetduyuru);
        while (f->DuyuruYukleniyor() || !GorevlerBitti()) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        // The first screen of the new rows is painted by the next turns of the loop.
        QElapsedTimer son;
        son.start();
        while (son.elapsed() < 100) QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        nabiz.stop();
        durma = std::max(durma, saat.nsecsElapsed() - onceki);
        enUzun = std::max(enUzun, durma / 1e6);
        state.SetIterationTime(saat.nsecsElapsed() / 1e9);
    }
    state.counters["max_stall_ms"] = enUzun;
    if (f->cxGridduyuruBandedDuyuru->RecordCountInView() != kDuyuru) state.SkipWithError("rows missing");
}

void BM_SatirlarVeIlkBoyama(benchmark::State& state)
{
    auto f = Pencere();
    f->sPageControl1->SetActivePage(f->sTabSheetduyuru);
    while (f->DuyuruYukleniyor() || !GorevlerBitti()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    std::unique_ptr<TSQLConnection> con(f->bagc->CloneConnection());
    const TForm1::TDuyuruSonucu hazir = TForm1::DuyurularAl(con.get());
    for (auto _ : state) {
        TForm1::TDuyuruSonucu sonuc = hazir;  // what the work part hands over
        QElapsedTimer saat;
        saat.start();
        f->cxGridduyuruBandedDuyuru->BeginUpdate();
        f->DuyuruSatirlariniYaz(sonuc);
        f->cxGridduyuruBandedDuyuru->EndUpdate();
        f->cxGridduyuruBandedDuyuru->View()->viewport()->repaint();
        state.SetIterationTime(saat.nsecsElapsed() / 1e9);
    }
}

void BM_IsParcasi(benchmark::State& state)
{
    auto f = Pencere();
    for (auto _ : state) {
        std::unique_ptr<TSQLConnection> con(f->bagc->CloneConnection());
        const TForm1::TDuyuruSonucu s = TForm1::DuyurularAl(con.get());
        benchmark::DoNotOptimize(s.Satirlar.size());
    }
    state.counters["bytes_per_picture"] = double(HexMetinler()[0].size() / 2);
}

}  // namespace

BENCHMARK(BM_DuyuruYuklemeDurmasi)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_SatirlarVeIlkBoyama)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_IsParcasi)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    HexMetinler();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
