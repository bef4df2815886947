// The grid with a server-sized list: 20,000 rows of 40 columns.
//   BM_DecodePacket        JSON table of the wire -> record table (what the transport does)
//   BM_AssignAndFirstPaint Data := packet on a dataset bound to a shown grid, first screen painted
//   BM_ScrollToEnd         page by page from the first to the last row, each page painted
//   BM_BestFit             best fit of the 40 columns (the rows on screen and an even sample)
//   BM_LoadMemory          resident memory that one load adds, against the packet's size
#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxwire.h"
#include "platform/widgets/grid/datagrid.h"

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {
constexpr int kRows = 20000;
constexpr int kCols = 40;

// Builds the shared test table: columns 0–19 are strings, 20–29 floats, 30–37 integers and 38–39
// DateTime, named ALAN0 to ALAN39 to match the column definitions in Bound. The DateTime cells are
// written with SetFloat as a day count, 45000 plus r % 400.
dbx::TDBXTable MakeTable()
{
    using dbx::TFieldType;
    dbx::TDBXTable t;
    for (int c = 0; c < kCols; ++c) {
        const TFieldType type = c < 20 ? TFieldType::String
                                : c < 30 ? TFieldType::Float
                                : c < 38 ? TFieldType::Integer
                                         : TFieldType::DateTime;
        t.AddColumn(QStringLiteral("ALAN%1").arg(c), type);
    }
    t.Reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
        // The row is appended first, so the Set calls below can address it by its index r.
        t.AppendRow();
        for (int c = 0; c < kCols; ++c) {
            if (c < 20)
                t.SetString(r, c, QStringLiteral("PARÇA %1-%2 ÖN").arg(r).arg(c));
            else if (c < 30)
                t.SetFloat(r, c, r * 1.25 + c);
            else if (c < 38)
                t.SetInteger(r, c, r * 7 + c);
            else
                t.SetFloat(r, c, 45000.0 + r % 400);
        }
    }
    return t;
}

const std::string& PacketJson()
{
    // A function-local static, so the table is built and encoded once, on first use, and every
    // benchmark reads the same text; building it is never inside a timed loop.
    static const std::string json = dbx::wire::EncodeTable(MakeTable());
    return json;
}

dbx::TDBXTable Decode(const std::string& json)
{
    rapidjson::Document doc;
    // Parsed with the wire's own flags, the same way the transport decodes a packet.
    doc.Parse<dbx::wire::kParseFlags>(json.data(), json.size());
    return dbx::wire::ReadTable(doc, QStringLiteral("bench"));
}

// Returns the value in kB of one /proc/self/status line. For "VmRSS:   123456 kB", everything
// after the key, trimmed, is "123456 kB"; its first space-separated word gives 123456. Returns 0
// if the file cannot be opened or no line starts with key.
long StatusKb(const char* key)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(strlen(key))).trimmed().split(' ').first().toLong();
    return 0;
}

// A shown 1280×800 grid with one 110-wide column per table column: columns 20–37 (floats and
// integers) are numbers and the rest are text. The columns are added before SetDataSet binds the
// dataset.
struct Bound {
    TClientDataSet ds;
    DataGrid grid;
    Bound()
    {
        grid.resize(1280, 800);
        grid.show();
        for (int i = 0; i < kCols; ++i) {
            TGridColumnDef d;
            d.Name = QStringLiteral("ALAN%1").arg(i);
            d.Field = d.Name;
            d.Width = 110;
            d.Kind = (i >= 20 && i < 38) ? TColumnKind::Number : TColumnKind::Text;
            grid.AddColumn(d);
        }
        grid.SetDataSet(&ds);
    }
    // Same size as the grid, so render draws the viewport in full.
    QImage canvas{1280, 800, QImage::Format_RGB32};
    // Renders the grid's rows as they are on screen (a forced paint of the viewport).
    void Paint() { grid.View()->viewport()->render(&canvas); }
};

void BM_DecodePacket(benchmark::State& state)
{
    const std::string& json = PacketJson();
    for (auto _ : state) benchmark::DoNotOptimize(Decode(json));
    // Packet size in decimal megabytes (1e6 bytes).
    state.counters["packet_MB"] = double(json.size()) / 1e6;
}

void BM_AssignAndFirstPaint(benchmark::State& state)
{
    // Decoded once, outside timing. Each iteration copies this table while timing is paused, so
    // only SetData, the display formats and the paint are measured.
    const dbx::TDBXTable decoded = Decode(PacketJson());
    Bound b;
    for (auto _ : state) {
        state.PauseTiming();
        dbx::TDataPacket packet{dbx::TDBXTable(decoded)};
        state.ResumeTiming();
        b.ds.SetData(std::move(packet));
        // The formats are applied after each SetData, to the fields the dataset has once it holds
        // the packet; the timed paint then includes that float formatting.
        for (int i = 0; i < b.ds.FieldCount(); ++i)
            if (b.ds.Fields(i)->ClassName() == QLatin1String("TFloatField")) b.ds.Fields(i)->SetDisplayFormat("#,###,##0.00");
        b.Paint();
    }
}

void BM_ScrollToEnd(benchmark::State& state)
{
    Bound b;
    b.ds.SetData(dbx::TDataPacket(Decode(PacketJson())));
    for (int i = 0; i < b.ds.FieldCount(); ++i)
        if (b.ds.Fields(i)->ClassName() == QLatin1String("TFloatField")) b.ds.Fields(i)->SetDisplayFormat("#,###,##0.00");
    QScrollBar* bar = b.grid.View()->verticalScrollBar();
    int pages = 0;
    for (auto _ : state) {
        pages = 0;
        // Each iteration starts from the top and steps one page at a time until the bar reaches
        // its maximum. QScrollBar clamps the last step to the maximum, which ends the loop.
        bar->setValue(0);
        while (bar->value() < bar->maximum()) {
            bar->setValue(bar->value() + bar->pageStep());
            b.Paint();
            ++pages;
        }
    }
    state.counters["pages"] = pages;
    // Pages over all iterations as a rate, inverted into time per page: 2 iterations of 500 pages
    // in 4 s gives 4 ms per page.
    state.counters["time_per_page"] = benchmark::Counter(double(pages) * double(state.iterations()),
                                                       benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Resident memory after freed heap went back to the system.
double RssMb()
{
    // Hands free heap back to the system first, so VmRSS does not count memory that was already
    // released.
    malloc_trim(0);
    return double(StatusKb("VmRSS:")) / 1024.0;
}

void BM_BestFit(benchmark::State& state)
{
    Bound b;
    b.ds.SetData(dbx::TDataPacket(Decode(PacketJson())));
    for (auto _ : state) b.grid.BestFit();
}

void BM_LoadMemory(benchmark::State& state)
{
    const std::string& json = PacketJson();
    for (auto _ : state) {
        // A new window for each iteration, painted empty before the baseline, so start already
        // includes the window and its first paint.
        auto b = std::make_unique<Bound>();
        b->Paint();
        const double start = RssMb();
        dbx::TDataPacket packet(Decode(json));
        const double decoded = RssMb();
        b->ds.SetData(std::move(packet));
        b->Paint();
        const double bound = RssMb();
        state.counters["packet_json_MB"] = double(json.size()) / 1e6;
        state.counters["records_MB"] = decoded - start;      // the decoded record table
        state.counters["grid_adds_MB"] = bound - decoded;    // dataset, model and first paint on top
        state.counters["records_per_json"] = (bound - start) * 1e6 / 1048576.0 * 1048576.0 / double(json.size());
        // VmHWM is the process's peak resident size since it started, not the peak of this load
        // alone.
        state.counters["peak_MB"] = double(StatusKb("VmHWM:")) / 1024.0;
    }
}
}  // namespace

// Runs first, in registration order, and only once.
BENCHMARK(BM_LoadMemory)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DecodePacket)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AssignAndFirstPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BestFit)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScrollToEnd)->Unit(benchmark::kMillisecond)->Iterations(2);

int main(int argc, char** argv)
{
    // Set before QApplication is constructed, because that is when the platform is chosen; the
    // grid can then be shown without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
