// The catalogue search as the dealer sees it: from Enter in the search box of the real main
// window (offscreen) to the first painted row of a 20,000-item result from the stand-in,
// with the main thread's longest stall while the search runs; the call alone up to the
// dataset-ready table; the heap that the records of the answer take; and the bare HTTP
// transfer of the same answer, the floor everything is measured against. The run ends
// with the ratios, measured side by side in this one run (medians of the iterations):
//   call to a dataset-ready table / bare transfer   goal <= 2
//   Enter to the first painted row / bare transfer  goal <= 3
//   record memory / answer size                     goal <= 1.5
//   longest main-thread stall during the search     goal <= 20 ms
// and, without a goal, Enter to the end of the window's frame that painted those rows
// (what the dealer waits for: the window shows the rows when the frame is complete).
#include "ui/Unit1.h"

#include "heapsettings.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxtransport.h"
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/grid/datagrid.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/servercontract.h"
#include "standin/core/standinserver.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kRows = 20000;

// Iteration times (ms) of each measurement, for the ratios printed at the end.
struct Olcumler {
    std::vector<double> Aktarim, Cagri, Enter, Kare;
    double EnUzunDurma = -1;
    double KayitOrani = -1;
} gOlcum;

double Ortanca(std::vector<double> v)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Ms(std::chrono::steady_clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Bytes in use on the heap, over all of the allocator's arenas (the decoding threads have
// arenas of their own) and its mapped blocks: exact, unlike the resident size.
double HeapBytes()
{
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks) + double(m.hblkhd);
}

// A stock list shaped like the server's: the fields the stock grid shows.
dbx::TDBXTable StokListesi(int rows)
{
    using FT = dbx::TFieldType;
    dbx::TDBXTable t;
    const std::pair<const char*, FT> kolonlar[] = {
        {"STOK_STOKNO", FT::Integer}, {"DURUM", FT::Integer},   {"DEPO2", FT::String},    {"OEM1", FT::String},
        {"OEM2", FT::String},         {"OEM3", FT::String},     {"BARKOD", FT::String},   {"ADI", FT::String},
        {"OEM4", FT::String},         {"FINISHKOD", FT::String}, {"URETICIKODU", FT::String}, {"RESIM", FT::Integer},
        {"BARKOD_BARKODNO", FT::Integer}, {"DIGERADI", FT::String}, {"DPKOD", FT::String}, {"OEMNO", FT::String},
        {"BIRIM", FT::String},        {"MARKA", FT::String},    {"MODEL", FT::String},    {"ANAGRUP", FT::String},
        {"OZELKOD", FT::String},      {"KALAN", FT::Float},     {"PKOD", FT::String},     {"KDV", FT::Float},
        {"ALINANSIPARIS", FT::Float}, {"VERILENSIPARIS", FT::Float}, {"LISTEFIYAT1", FT::Float}, {"KAMPFIYAT", FT::Float},
        {"FIYAT", FT::Float},         {"Y", FT::Integer},       {"K", FT::Integer},       {"INDIRIMYAZI", FT::String},
        {"NETFIYAT", FT::Float},      {"KDVDAHIL", FT::Float},  {"IND1", FT::Float},      {"IND2", FT::Float},
    };
    for (const auto& [ad, tip] : kolonlar) t.AddColumn(QString::fromLatin1(ad), tip, tip == FT::String ? 60 : 0);
    t.ResizeRows(rows);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < t.ColumnCount(); ++c) {
            switch (t.Column(c).Type) {
            case FT::Integer: t.SetInteger(r, c, c == 0 ? r + 1 : (r + c) % 6); break;
            case FT::Float: t.SetFloat(r, c, (r % 997) * 1.25 + c); break;
            default:
                if (t.Column(c).Name == QLatin1String("ADI"))
                    t.SetString(r, c, QStringLiteral("ÖN FREN BALATASI DİSK TİPİ %1").arg(r % 311));
                else if (t.Column(c).Name == QLatin1String("DEPO2"))
                    t.SetString(r, c, QStringLiteral("VAR"));
                else
                    t.SetString(r, c, QStringLiteral("K%1-%2").arg(c).arg(r % 1000));
            }
        }
    return t;
}

struct Kurulum {
    standin::TStandinServer Server;
    // Two answers one row apart, taken in turn by the searches from Enter: like a dealer's
    // searches, each one's count differs from the last, so the stock tab's caption changes
    // every time.
    std::string Body, Body2;
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    std::unique_ptr<TForm1> Form;

    Kurulum()
    {
        contract::Install();
        Body = "{\"result\":[" + dbx::wire::EncodeTable(StokListesi(kRows)) + "]}";
        Body2 = "{\"result\":[" + dbx::wire::EncodeTable(StokListesi(kRows - 1)) + "]}";
        Server.SetCannedBody("StokAraGetir", Body);
        Server.Start();
        Kutular = std::make_unique<gui::TRecordingPresenter>();
        Form = std::make_unique<TForm1>();
        Form->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
        Form->bagc->Params()[QStringLiteral("Port")] = QString::number(Server.Port());
        Form->sbilgi = std::make_unique<TSonucBilgisi>();
        Form->sbilgi->SetCARINO(3);
        Form->sbilgi->SetMusteriTipi(3);
        Form->resize(1350, 760);
        Form->show();
        (void)QTest::qWaitForWindowExposed(Form.get());
    }
};

Kurulum& TheSetup()
{
    static Kurulum k;
    return k;
}

// Notes when the grid's rows have first been painted once the search has completed (the
// box is enabled again and the grid bound to its dataset). The paint is delivered from
// here, so that the moment taken is the end of the painting itself, not the moment the
// event loop happens to come back to the benchmark.
class TBoyamaGozcusu : public QObject {
public:
    TForm1* Form = nullptr;
    bool Boyandi = false;
    std::chrono::steady_clock::time_point Ne;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (Icinde || Boyandi || e->type() != QEvent::Paint || !Form->araedit->isEnabled() || !Form->cxGrid1->DataSet())
            return false;
        Icinde = true;
        QCoreApplication::sendEvent(o, e);
        Icinde = false;
        Ne = std::chrono::steady_clock::now();
        Boyandi = true;
        return true;
    }

private:
    bool Icinde = false;
};

// Notes when the window's frame that painted those rows is complete: the window shows the
// rows only then, after the parts painted after the grid's cells (header, scroll bar,
// footer). A figure without a goal, for where the dealer's time goes.
class TKareGozcusu : public QObject {
public:
    const TBoyamaGozcusu* Satirlar = nullptr;
    bool Bitti = false;
    std::chrono::steady_clock::time_point Ne;
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (Icinde || Bitti || e->type() != QEvent::UpdateRequest) return false;
        Icinde = true;
        QCoreApplication::sendEvent(o, e);
        Icinde = false;
        if (Satirlar->Boyandi) {
            Ne = std::chrono::steady_clock::now();
            Bitti = true;
        }
        return true;
    }

private:
    bool Icinde = false;
};

void BM_AraEnterdenIlkSatira(benchmark::State& state)
{
    Kurulum& k = TheSetup();
    TForm1* f = k.Form.get();
    TBoyamaGozcusu gozcu;
    gozcu.Form = f;
    f->cxGrid1->View()->viewport()->installEventFilter(&gozcu);
    TKareGozcusu kare;
    kare.Satirlar = &gozcu;
    f->installEventFilter(&kare);
    double enUzunDurma = 0;
    for (auto _ : state) {
        gozcu.Boyandi = false;
        const bool ikinci = gOlcum.Enter.size() % 2 == 1;
        k.Server.SetCannedBody("StokAraGetir", ikinci ? k.Body2 : k.Body);
        // The main thread's heartbeat: the longest gap between two ticks is the stall.
        QElapsedTimer saat;
        qint64 son = 0;
        double durma = 0;
        QTimer nabiz;
        nabiz.setInterval(1);
        QObject::connect(&nabiz, &QTimer::timeout, [&] {
            const qint64 simdi = saat.nsecsElapsed();
            durma = std::max(durma, double(simdi - son) / 1e6);
            son = simdi;
        });
        f->araedit->setText(QStringLiteral("FREN"));
        const auto bas = std::chrono::steady_clock::now();
        saat.start();
        nabiz.start();
        QTest::keyClick(f->araedit, Qt::Key_Return);
        gozcu.Boyandi = false;  // only paints after the search has started count
        kare.Bitti = false;
        son = saat.nsecsElapsed();
        QElapsedTimer sinir;
        sinir.start();
        // The loop sleeps between events, as the program's own event loop does: polling
        // without waiting kept a core busy that the search's own threads need. The
        // heartbeat wakes it every millisecond.
        while (!f->araedit->isEnabled() && sinir.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!f->araedit->isEnabled()) {
            state.SkipWithError("the search did not complete");
            break;
        }
        while (!gozcu.Boyandi && sinir.elapsed() < 60000) QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        if (!gozcu.Boyandi) {
            state.SkipWithError("the grid was not painted");
            break;
        }
        const auto bit = gozcu.Ne;
        nabiz.stop();
        state.SetIterationTime(std::chrono::duration<double>(bit - bas).count());
        gOlcum.Enter.push_back(Ms(bit - bas));
        if (kare.Bitti) gOlcum.Kare.push_back(Ms(kare.Ne - bas));
        if (f->stok->RecordCount() != (ikinci ? kRows - 1 : kRows)) state.SkipWithError("wrong row count");
        enUzunDurma = std::max(enUzunDurma, durma);
    }
    f->cxGrid1->View()->viewport()->removeEventFilter(&gozcu);
    f->removeEventFilter(&kare);
    k.Server.SetCannedBody("StokAraGetir", k.Body);
    gOlcum.EnUzunDurma = std::max(gOlcum.EnUzunDurma, enUzunDurma);
    state.counters["max_stall_ms"] = enUzunDurma;
    state.counters["answer_MiB"] = double(k.Body.size()) / (1024.0 * 1024.0);
}

void BM_AraCevapAktarimi(benchmark::State& state)
{
    Kurulum& k = TheSetup();
    dbx::THttpTransport http;
    dbx::TTransportSettings ts;
    ts.Host = QStringLiteral("127.0.0.1");
    ts.Port = k.Server.Port();
    http.Configure(ts);
    const std::string request = R"({"_parameters":["FREN",null]})";
    std::string answer;
    for (auto _ : state) {
        const auto bas = std::chrono::steady_clock::now();
        http.Post("/datasnap/rest/TServerMethods1/StokAraGetir", request, answer);
        gOlcum.Aktarim.push_back(Ms(std::chrono::steady_clock::now() - bas));
        if (answer.size() != k.Body.size()) state.SkipWithError("short answer");
        benchmark::DoNotOptimize(answer);
    }
    state.counters["answer_MiB"] = double(k.Body.size()) / (1024.0 * 1024.0);
}

// The search's call on its own: request, transfer and decoding up to the table that the
// stock dataset takes over (no window, no dataset).
dbx::TDBXTable StokAra(TSQLConnection& con)
{
    TServerMethods1Client p(con.DBXConnection());
    auto bilgi = std::make_unique<TSonucBilgisi>();
    bilgi->SetCARINO(3);
    bilgi->SetMusteriTipi(3);
    dbx::TDataPacket packet = p.StokAraGetir(QStringLiteral("FREN"), std::move(bilgi));
    return packet.TakeTable();
}

void BM_AraCagridanTabloya(benchmark::State& state)
{
    Kurulum& k = TheSetup();
    TSQLConnection con;
    con.Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    con.Params()[QStringLiteral("Port")] = QString::number(k.Server.Port());
    con.Open();
    dbx::TDBXTable table;
    for (auto _ : state) {
        const auto bas = std::chrono::steady_clock::now();
        table = StokAra(con);
        gOlcum.Cagri.push_back(Ms(std::chrono::steady_clock::now() - bas));
        if (table.RowCount() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
        // Dropping the previous result is the dataset's business, not the call's.
        state.PauseTiming();
        table = dbx::TDBXTable();
        state.ResumeTiming();
    }
    state.counters["answer_MiB"] = double(k.Body.size()) / (1024.0 * 1024.0);
}

// Heap that the records of one answer keep once a dataset holds them, against the
// answer's size.
void BM_KayitBellegi(benchmark::State& state)
{
    Kurulum& k = TheSetup();
    TSQLConnection con;
    con.Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    con.Params()[QStringLiteral("Port")] = QString::number(k.Server.Port());
    con.Open();
    for (auto _ : state) {
        TClientDataSet ds;
        malloc_trim(0);
        const double once = HeapBytes();
        ds.SetData(dbx::TDataPacket(StokAra(con)));
        const double sonra = HeapBytes();
        if (ds.RecordCount() != kRows) state.SkipWithError("wrong row count");
        gOlcum.KayitOrani = (sonra - once) / double(k.Body.size());
        state.counters["records_MiB"] = (sonra - once) / (1024.0 * 1024.0);
        state.counters["records_per_answer"] = gOlcum.KayitOrani;
    }
    state.counters["answer_MiB"] = double(k.Body.size()) / (1024.0 * 1024.0);
}

}  // namespace

// Transfer first and last around the others, so that the floor is measured under the same
// conditions as what is compared with it.
BENCHMARK(BM_AraCevapAktarimi)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AraCagridanTabloya)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_AraEnterdenIlkSatira)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_KayitBellegi)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_AraCevapAktarimi)->Unit(benchmark::kMillisecond);

void OranlariYaz()
{
    const double aktarim = Ortanca(gOlcum.Aktarim);
    if (aktarim <= 0) return;
    std::printf("\nRatios of this run (medians; bare transfer of the %.1f MiB answer = %.2f ms):\n",
                double(TheSetup().Body.size()) / (1024.0 * 1024.0), aktarim);
    if (!gOlcum.Cagri.empty())
        std::printf("  call to a dataset-ready table / bare transfer   %6.2f  (goal <= 2)\n", Ortanca(gOlcum.Cagri) / aktarim);
    if (!gOlcum.Enter.empty())
        std::printf("  Enter to the first painted row / bare transfer  %6.2f  (goal <= 3)\n", Ortanca(gOlcum.Enter) / aktarim);
    if (!gOlcum.Kare.empty())
        std::printf("  Enter to the end of that frame / bare transfer  %6.2f  (no goal: the window shows the rows then)\n",
                    Ortanca(gOlcum.Kare) / aktarim);
    if (gOlcum.KayitOrani >= 0)
        std::printf("  record memory / answer size                     %6.2f  (goal <= 1.5)\n", gOlcum.KayitOrani);
    if (gOlcum.EnUzunDurma >= 0)
        std::printf("  longest main-thread stall during the search     %6.2f ms  (goal <= 20)\n", gOlcum.EnUzunDurma);
}

int main(int argc, char** argv)
{
    KeepLargeStoresInHeap();  // as the program does
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    OranlariYaz();
    benchmark::Shutdown();
    TheSetup().Form.reset();
    return 0;
}
