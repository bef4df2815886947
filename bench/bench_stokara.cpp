// A catalogue search over loopback: StokAraGetir answering a 20,000-row, 40-column data
// packet. Measures the call up to the dataset-ready table against the bare HTTP transfer
// of the same answer bytes, and reports the size of the answer and the peak memory.
#include "platform/dbx/dbxtransport.h"
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/sqlconnection.h"
#include "server/proxim.h"
#include "standin/core/standinserver.h"

#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Row count of the canned answer; BM_StokAraGetir_CallToTable fails the run when the decoded table
// has any other count.
constexpr int kRows = 20000;

// Builds the same table on every call because each cell value depends only on its row and column,
// so the encoded answer body is identical from run to run.
dbx::TDBXTable CatalogueTable()
{
    using dbx::TFieldType;
    dbx::TDBXTable t;
    // 40 columns shaped like a stock list: codes and names, prices, stock numbers, flags.
    const TFieldType kinds[40] = {
        TFieldType::Integer,  TFieldType::String,   TFieldType::String,  TFieldType::String,   TFieldType::String,
        TFieldType::String,   TFieldType::Float,    TFieldType::Float,   TFieldType::Float,    TFieldType::Float,
        TFieldType::Currency, TFieldType::Currency, TFieldType::Integer, TFieldType::Integer,  TFieldType::Integer,
        TFieldType::String,   TFieldType::String,   TFieldType::String,  TFieldType::DateTime, TFieldType::Boolean,
        TFieldType::Float,    TFieldType::Float,    TFieldType::Float,   TFieldType::Float,    TFieldType::Integer,
        TFieldType::String,   TFieldType::String,   TFieldType::String,  TFieldType::String,   TFieldType::Integer,
        TFieldType::Integer,  TFieldType::Float,    TFieldType::Float,   TFieldType::Boolean,  TFieldType::String,
        TFieldType::String,   TFieldType::DateTime, TFieldType::Integer, TFieldType::Float,    TFieldType::String,
    };
    // String columns are declared with size 60 and all other types with size 0.
    for (int c = 0; c < 40; ++c)
        t.AddColumn(QStringLiteral("ALAN%1").arg(c), kinds[c], kinds[c] == TFieldType::String ? 60 : 0);
    // The rows are sized before the loop so that every cell already exists when the Set calls
    // below address it by row and column.
    t.ResizeRows(kRows);
    for (int r = 0; r < kRows; ++r)
        for (int c = 0; c < 40; ++c) {
            switch (kinds[c]) {
            // Each integer is unique per cell, e.g. row 2, column 0 gives 14.
            case TFieldType::Integer: t.SetInteger(r, c, r * 7 + c); break;
            case TFieldType::Float:
            // Float and currency values repeat every 997 rows, e.g. row 1000, column 6: (1000 %
            // 997) * 1.25 + 0.06 = 3.81.
            case TFieldType::Currency: t.SetFloat(r, c, (r % 997) * 1.25 + c / 100.0); break;
            // A date-time is stored as a day count, and the fraction 0.5 is a time of day of 12:00
            // as DateTimeFromDays reads it.
            case TFieldType::DateTime: t.SetFloat(r, c, 45000 + (r % 365) + 0.5); break;
            // Booleans alternate along both the rows and the columns.
            case TFieldType::Boolean: t.SetBoolean(r, c, (r + c) % 2); break;
            default:
                // Column 1 is a zero-padded code, e.g. row 42 gives "STK-000042". Columns 1 and 2
                // are never null, while other string cells with (r + c) % 9 == 0 are null, e.g.
                // row 6, column 3.
                if (c == 1) t.SetString(r, c, QStringLiteral("STK-%1").arg(r, 6, 10, QLatin1Char('0')));
                else if (c == 2) t.SetString(r, c, QStringLiteral("ÖN FREN BALATASI DİSK TİPİ %1").arg(r % 311));
                else if ((r + c) % 9 == 0) t.SetNull(r, c);
                else t.SetString(r, c, QStringLiteral("Değer %1-%2").arg(c).arg(r % 1000));
            }
        }
    return t;
}

// Holds the loopback server and the exact answer bytes that all three benchmarks share.
struct Setup {
    standin::TStandinServer Server;
    std::string Body;
    Setup()
    {
        contract::Install();
        // The table is wrapped as the first element of "result", which is the path
        // BM_StokAraGetir_DecodeOnly reads back through doc["result"][0].
        Body = "{\"result\":[" + dbx::wire::EncodeTable(CatalogueTable()) + "]}";
        Server.SetCannedBody("StokAraGetir", Body);
        Server.Start();
    }
};

Setup& TheSetup()
{
    // A function-local static is built once, on the first call from whichever benchmark runs
    // first, and outside any timed loop.
    static Setup s;
    return s;
}

double PeakRssMiB()
{
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    // getrusage reports ru_maxrss in kilobytes on Linux, so dividing by 1024 gives MiB. The value
    // is the whole process's peak and includes the setup's table and body.
    return double(u.ru_maxrss) / 1024.0;
}

void BM_StokAraGetir_CallToTable(benchmark::State& state)
{
    Setup& s = TheSetup();
    // The connection is opened once, before the loop, so connecting is not part of the measured
    // time.
    TSQLConnection con;
    con.Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    con.Params()[QStringLiteral("Port")] = QString::number(s.Server.Port());
    con.Open();
    dbx::TDBXTable table;
    for (auto _ : state) {
        {
            // The proxy lives only inside this scope, so its construction and destruction are
            // timed with each call.
            TServerMethods1Client p(con.DBXConnection());
            dbx::TDataPacket packet = p.StokAraGetir(QStringLiteral("FREN"), std::make_unique<TSonucBilgisi>());
            table = packet.TakeTable();  // what the client dataset takes over
        }
        // Only the row count is checked, which is enough to catch a truncated or misread answer.
        if (table.RowCount() != kRows) state.SkipWithError("wrong row count");
        benchmark::DoNotOptimize(table);
        // Dropping the previous result is the dataset's business, not the call's.
        state.PauseTiming();
        table = dbx::TDBXTable();
        state.ResumeTiming();
    }
    state.counters["answer_MiB"] = double(s.Body.size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_MiB"] = PeakRssMiB();
    // Bytes processed are counted as the answer's size for each iteration, so the throughput
    // compares directly with BM_StokAraGetir_BareTransfer.
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.Body.size()));
}

void BM_StokAraGetir_BareTransfer(benchmark::State& state)
{
    Setup& s = TheSetup();
    dbx::THttpTransport http;
    dbx::TTransportSettings ts;
    ts.Host = QStringLiteral("127.0.0.1");
    ts.Port = s.Server.Port();
    http.Configure(ts);
    // Sends the same parameters the proxy call passes: the search text "FREN" and a null second
    // argument.
    const std::string request = R"({"_parameters":["FREN",null]})";
    std::string answer;
    for (auto _ : state) {
        http.Post("/datasnap/rest/TServerMethods1/StokAraGetir", request, answer);
        // Comparing the size with Body catches any transfer that delivered fewer or more bytes
        // than the server holds.
        if (answer.size() != s.Body.size()) state.SkipWithError("short answer");
        benchmark::DoNotOptimize(answer);
    }
    state.counters["answer_MiB"] = double(s.Body.size()) / (1024.0 * 1024.0);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(s.Body.size()));
}

void BM_StokAraGetir_DecodeOnly(benchmark::State& state)
{
    Setup& s = TheSetup();
    for (auto _ : state) {
        // What the command does with the answer once it has arrived.
        state.PauseTiming();
        // A fresh copy is needed each iteration because ParseInsitu writes into the buffer it
        // parses; the copy is taken while timing is paused.
        std::string body = s.Body;
        state.ResumeTiming();
        std::string skeleton;
        dbx::wire::TDetachedColumns detached;
        // When the answer is split, only the skeleton is parsed and the detached columns are
        // handed to ReadTable; otherwise the whole body is parsed.
        const bool split = dbx::wire::SplitAnswer(body, skeleton, detached, QStringLiteral("bench"));
        std::string& text = split ? skeleton : body;
        // ParseInsitu reads up to a terminating NUL, which std::string::data() does not promise to
        // be part of the parsed text.
        text.push_back('\0');
        rapidjson::Document doc;
        doc.ParseInsitu<dbx::wire::kParseFlags>(text.data());
        dbx::TDBXTable t = dbx::wire::ReadTable(doc["result"][0], QStringLiteral("bench"), split ? &detached : nullptr);
        benchmark::DoNotOptimize(t);
        state.PauseTiming();
        t = dbx::TDBXTable();
        state.ResumeTiming();
    }
}

}  // namespace

// Real time is used because the calls wait on the server over loopback, and CPU time of the
// benchmark thread alone would miss that wait.
BENCHMARK(BM_StokAraGetir_BareTransfer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StokAraGetir_CallToTable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StokAraGetir_DecodeOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
