// The account statement of 50,000 rows, as the statement tab loads it:
//   Decode        the server's answer body into the table (what the command does)
//   BakiyePass    the running balance and mark over the answer's table, as the load's
//                 work part computes it
//   BakiyePassDataset  the same over the dataset (EkstreBakiyeHesapla, after a failed load)
//   ShowToPaint   showing the tab until the grid has painted its first row with the
//                 balances, against a stand-in answering the same body; the counter
//                 max_stall_ms is the longest gap of a 2 ms timer of the window's event
//                 loop while the load ran.
// Goals: BakiyePass under 10 % of Decode; max_stall_ms under 50.
#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/servercontract.h"
#include "standin/core/standinserver.h"
#include "ui/Unit1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QTableView>
#include <QTimer>
#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// Checked by both Decode and ShowToPaint against the loaded row count.
constexpr int kRows = 50000;

// Eleven columns; BAKIYE is 0.0 and D a single blank in every row, so the answer carries no
// precomputed balance or mark.
dbx::TDBXTable EkstreTablosu()
{
    using FT = dbx::TFieldType;
    dbx::TDBXTable t;
    t.AddColumn(QStringLiteral("CARINO"), FT::Integer);
    t.AddColumn(QStringLiteral("TARIH"), FT::DateTime);
    t.AddColumn(QStringLiteral("TURADI"), FT::String, 40);
    t.AddColumn(QStringLiteral("EVRAK"), FT::String, 20);
    t.AddColumn(QStringLiteral("BORC"), FT::Float);
    t.AddColumn(QStringLiteral("ALACAK"), FT::Float);
    t.AddColumn(QStringLiteral("KUR"), FT::String, 4);
    t.AddColumn(QStringLiteral("BAKIYE"), FT::Float);
    t.AddColumn(QStringLiteral("D"), FT::String, 1);
    t.AddColumn(QStringLiteral("IDNO"), FT::Integer);
    t.AddColumn(QStringLiteral("ACIKLAMA"), FT::String, 100);
    // Rows are sized once up front and then filled by index.
    t.ResizeRows(kRows);
    for (int r = 0; r < kRows; ++r) {
        // Two rows in three are invoices with a debit and no credit, every third (r % 3 == 0) a
        // collection with only a credit, e.g. row 0 has ALACAK 150 and row 1 has BORC 101.37.
        const bool fatura = r % 3 != 0;
        t.SetInteger(r, 0, 3);
        // TARIH is written as a number that changes every 40 rows.
        t.SetFloat(r, 1, 45000 + r / 40);
        t.SetString(r, 2, fatura ? QStringLiteral("Satış Faturası") : QStringLiteral("Tahsilat"));
        // Six-digit zero-padded document number, e.g. row 42 gives ZLV2026000042.
        t.SetString(r, 3, QStringLiteral("ZLV2026%1").arg(r, 6, 10, QLatin1Char('0')));
        t.SetFloat(r, 4, fatura ? 100 + (r % 997) * 1.37 : 0.0);
        t.SetFloat(r, 5, fatura ? 0.0 : 150 + (r % 613) * 2.11);
        t.SetString(r, 6, QStringLiteral("TL"));
        t.SetFloat(r, 7, 0.0);
        t.SetString(r, 8, QStringLiteral(" "));
        t.SetInteger(r, 9, 10000 + r);
        t.SetString(r, 10, fatura ? QStringLiteral("Fatura ZLV2026%1").arg(r) : QStringLiteral("Cari hesaba ödeme"));
    }
    return t;
}

// Shared fixture: the server answers the statement call with the encoded body, and one main form,
// pointed at its port, is shown and given one event pass before any benchmark measures it.
struct Setup {
    standin::TStandinServer Server;
    std::string Body;
    TForm1* Form = nullptr;
    Setup()
    {
        contract::Install();
        Body = "{\"result\":[" + dbx::wire::EncodeTable(EkstreTablosu()) + "]}";
        Server.SetCannedBody("CariEkstreVer", Body);
        Server.Start();
        Form = new TForm1();
        Form->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
        Form->bagc->Params()[QStringLiteral("Port")] = QString::number(Server.Port());
        Form->sbilgi = std::make_unique<TSonucBilgisi>();
        // The same CARINO 3 that every row of the table carries.
        Form->sbilgi->SetCARINO(3);
        Form->sbilgi->SetMusteriTipi(3);
        Form->resize(1350, 760);
        Form->show();
        QCoreApplication::processEvents();
    }
};

Setup& TheSetup()
{
    static Setup s;
    return s;
}

// Splits the answer, parses what text remains in place and reads the table, handing ReadTable the
// detached columns only when a split happened. The body is taken by value because in-situ parsing
// writes into the buffer and doc points into it until return.
dbx::TDBXTable Decode(std::string body)
{
    std::string skeleton;
    dbx::wire::TDetachedColumns detached;
    const bool split = dbx::wire::SplitAnswer(body, skeleton, detached, QStringLiteral("bench"));
    std::string& text = split ? skeleton : body;
    // In-situ parsing reads up to a terminator inside the writable text.
    text.push_back('\0');
    rapidjson::Document doc;
    doc.ParseInsitu<dbx::wire::kParseFlags>(text.data());
    return dbx::wire::ReadTable(doc["result"][0], QStringLiteral("bench"), split ? &detached : nullptr);
}

void BM_Ekstre_Decode(benchmark::State& state)
{
    Setup& s = TheSetup();
    for (auto _ : state) {
        // The body is copied outside the timing, since Decode consumes its copy.
        state.PauseTiming();
        std::string body = s.Body;
        state.ResumeTiming();
        dbx::TDBXTable t = Decode(std::move(body));
        if (t.RowCount() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(t);
        state.PauseTiming();
        // Dropping the table is kept outside the timing too, so only decoding is measured.
        t = dbx::TDBXTable();
        state.ResumeTiming();
    }
    state.counters["answer_MiB"] = double(s.Body.size()) / (1024.0 * 1024.0);
}

void BM_Ekstre_BakiyePass(benchmark::State& state)
{
    Setup& s = TheSetup();
    // Decoded once; each iteration copies it untimed so every timed pass starts from the same
    // unbalanced table.
    const dbx::TDBXTable kaynak = Decode(s.Body);
    for (auto _ : state) {
        state.PauseTiming();
        dbx::TDBXTable t = kaynak;
        state.ResumeTiming();
        TForm1::BakiyeHesapla(t);
        benchmark::DoNotOptimize(t);
    }
}

void BM_Ekstre_BakiyePassDataset(benchmark::State& state)
{
    Setup& s = TheSetup();
    const dbx::TDBXTable t = Decode(s.Body);
    // The grid is detached for the loop so the timing does not include the view following the
    // dataset's changes, and attached again afterwards.
    s.Form->cxGrid5->SetDataSet(nullptr);
    for (auto _ : state) {
        state.PauseTiming();
        s.Form->EKSTRE->SetTable(t);
        state.ResumeTiming();
        s.Form->EkstreBakiyeHesapla();
    }
    s.Form->cxGrid5->SetDataSet(s.Form->EKSTRE);
}

// Paints of the grid's rows after the load has re-attached the view.
class TBoyaGozcusu : public QObject {
public:
    // Set by any Paint on the watched viewport; the benchmark clears it before each wait.
    bool Boyandi = false;
    bool eventFilter(QObject*, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) Boyandi = true;
        return false;
    }
};

void BM_Ekstre_ShowToPaint(benchmark::State& state)
{
    Setup& s = TheSetup();
    TForm1* f = s.Form;
    TBoyaGozcusu gozcu;
    f->cxGrid5->View()->viewport()->installEventFilter(&gozcu);
    double enUzun = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Switching away first, untimed, makes each switch back start the load again.
        f->sPageControl1->SetActivePage(f->sstoklistesi);
        QCoreApplication::processEvents();
        gozcu.Boyandi = false;
        QElapsedTimer saat;
        qint64 onceki = 0;
        double durak = 0;
        QTimer nabiz;
        nabiz.setInterval(2);
        // Each tick records the gap since the previous one; a gap far above 2 ms means the main
        // thread was away from its loop that long.
        QObject::connect(&nabiz, &QTimer::timeout, [&] {
            const qint64 simdi = saat.nsecsElapsed();
            durak = std::max(durak, (simdi - onceki) / 1e6);
            onceki = simdi;
        });
        state.ResumeTiming();
        saat.start();
        nabiz.start();
        f->sPageControl1->SetActivePage(f->sccariekstre);
        // Until the load has completed and the grid has painted its rows since.
        bool bitti = false;
        while (!bitti) {
            // Sleeps up to 5 ms when nothing is queued instead of spinning.
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
            // The load counts as done when the grid is enabled and GorevlerBitti holds; with no
            // paint seen yet, a synchronous repaint is forced so the wait ends on a paint after
            // the load.
            if (f->cxGrid5->isEnabled() && GorevlerBitti()) {
                if (!gozcu.Boyandi) {
                    gozcu.Boyandi = false;
                    f->cxGrid5->View()->viewport()->repaint();
                }
                bitti = gozcu.Boyandi;
            }
        }
        nabiz.stop();
        state.PauseTiming();
        if (f->EKSTRE->RecordCount() != kRows) state.SkipWithError("wrong row count");
        const qint64 simdi = saat.nsecsElapsed();
        // The gap from the last tick to the end counts too, so a stall just before the finish is
        // not lost.
        enUzun = std::max({enUzun, durak, (simdi - onceki) / 1e6});
        state.ResumeTiming();
    }
    f->cxGrid5->View()->viewport()->removeEventFilter(&gozcu);
    state.counters["max_stall_ms"] = enUzun;
}

}  // namespace

BENCHMARK(BM_Ekstre_Decode)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ekstre_BakiyePass)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Ekstre_BakiyePassDataset)->Unit(benchmark::kMillisecond)->UseRealTime();
// Five iterations, each a full load of 50,000 rows through the window.
BENCHMARK(BM_Ekstre_ShowToPaint)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

int main(int argc, char** argv)
{
    // Offscreen only when no platform is set, so the benchmark can also be watched on a real
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
