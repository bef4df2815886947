// Load on the whole stand-in server: 50 clients, each on its own connection, repeat a
// dealer's loop (search, add a basket line, reload the basket) for a bounded time on
// loopback. Prints requests per second and the latency percentiles; any failed request
// fails the run. ZELVO_BENCH_SECONDS sets the time (default 30).
#include "platform/dbx/sqlconnection.h"
#include "server/proxim.h"
#include "standin/standin.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Ten search terms. Client i on loop k uses (i + k) % 10, so the clients start on different terms
// and each one cycles through all ten.
const char* const kAramalar[] = {"BALATA", "FILTRE RAVENA", "AMORTISOR", "7701208145", "DEBRIYAJ SETI", "ROT BASI",
                                 "FM-1", "YAG FILTRESI TORKAN", "SU POMPASI", "BUJI"};

void BM_StandinYuk(benchmark::State& state)
{
    // The client count, from Arg(50) at registration.
    const int clients = int(state.range(0));
    const double seconds = std::getenv("ZELVO_BENCH_SECONDS") ? std::atof(std::getenv("ZELVO_BENCH_SECONDS")) : 30.0;
    contract::Install();
    QTemporaryDir dir;
    standin::StandinConfig cfg;
    // A new database file in a temporary directory, which is removed when dir goes out of scope at
    // the end of the function.
    cfg.DbPath = dir.filePath(QStringLiteral("bench.db"));
    cfg.WebPort = -1;
    standin::Standin server(cfg);
    server.Start();

    for (auto _ : state) {
        // Shared by every client thread of this iteration: stop is only read relaxed by the loop,
        // failures is atomic, and latencies is guarded by lock.
        std::atomic<bool> stop{false};
        std::atomic<long> failures{0};
        std::mutex lock;
        std::vector<double> latencies;  // milliseconds
        std::vector<std::thread> threads;
        const auto start = Clock::now();
        for (int i = 0; i < clients; ++i)
            threads.emplace_back([&, i] {
                // Each client gathers its own samples and merges them once at the end under the
                // lock, so the request loop takes no lock.
                std::vector<double> mine;
                try {
                    TSQLConnection con;
                    con.Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
                    con.Params()[QStringLiteral("Port")] = QString::number(server.Port());
                    con.Open();
                    TServerMethods1Client p(con.DBXConnection(), false);
                    // Fetched once per client. Each call takes its record, so every request gets a
                    // new copy made with Kopyala.
                    std::unique_ptr<TSonucBilgisi> b(p.BuyukGetir(QStringLiteral("ZELVO-DEMO-2")));
                    // Accounts 1 to 60: client 61 gets 2.
                    const int carino = 1 + i % 60;  // the manager may work for every account
                    b->SetCARINO(carino);
                    for (int k = 0; !stop.load(std::memory_order_relaxed); ++k) {
                        auto kopya = std::make_unique<TSonucBilgisi>();  // the call takes its record
                        kopya->Kopyala(*b);
                        auto t0 = Clock::now();
                        const dbx::TDataPacket found =
                            p.StokAraGetir(QString::fromLatin1(kAramalar[(i + k) % 10]), std::move(kopya));
                        auto t1 = Clock::now();
                        mine.push_back(std::chrono::duration<double, std::milli>(t1 - t0).count());
                        // A stock number in 1..20000: i = 3, k = 2 gives (23757 + 62) % 20000 =
                        // 3819, so 3820.
                        const int stokno = 1 + (i * 7919 + k * 31) % 20000;
                        auto kopya2 = std::make_unique<TSonucBilgisi>();
                        kopya2->Kopyala(*b);
                        // Taken again, so the stock number and copy above are not counted in the
                        // add's latency.
                        t1 = Clock::now();
                        // A result other than 1 counts as a failure, but the loop keeps going.
                        if (p.SepetEkle2(std::move(kopya2), carino, stokno, QString(), QString(), 1, 20, 10, 0, b->Sirano(), 0, 0, 0, 0) != 1)
                            failures++;
                        auto t2 = Clock::now();
                        mine.push_back(std::chrono::duration<double, std::milli>(t2 - t1).count());
                        const dbx::TDataPacket basket = p.SepetVer2(carino);
                        auto t3 = Clock::now();
                        mine.push_back(std::chrono::duration<double, std::milli>(t3 - t2).count());
                        // Three samples per loop, one per request. A null packet counts as a
                        // failure.
                        if (found.IsNull() || basket.IsNull()) failures++;
                    }
                } catch (const std::exception& e) {
                    // An exception ends only that client, counted as one failure; the samples it
                    // took before then are still merged.
                    std::fprintf(stderr, "client %d: %s\n", i, e.what());
                    failures++;
                }
                std::lock_guard g(lock);
                latencies.insert(latencies.end(), mine.begin(), mine.end());
            });
        // The main thread sleeps for the whole run, then raises stop; clients finish their current
        // loop first, so elapsed is slightly above seconds.
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        stop = true;
        for (auto& t : threads) t.join();
        const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        std::sort(latencies.begin(), latencies.end());
        // Nearest-rank on the sorted samples at index floor(q × (n − 1)): for n = 1001, p99 is
        // index 990. Returns 0 when there are no samples.
        auto pct = [&](double q) { return latencies.empty() ? 0.0 : latencies[size_t(q * double(latencies.size() - 1))]; };
        // Requests per second: every sample is one completed request.
        const double rps = double(latencies.size()) / elapsed;
        std::printf("stand-in: %d clients, %.1f s, %zu requests, %.0f requests/s, p50 %.2f ms, p99 %.2f ms, max %.2f ms, "
                    "failed %ld\n",
                    clients, elapsed, latencies.size(), rps, pct(0.5), pct(0.99), latencies.empty() ? 0.0 : latencies.back(),
                    failures.load());
        state.counters["requests_per_s"] = rps;
        state.counters["p99_ms"] = pct(0.99);
        state.counters["failed"] = double(failures.load());
        // Any failure marks the benchmark as errored after its figures are printed.
        if (failures.load() > 0) state.SkipWithError("some requests failed");
    }
}
// One iteration with 50 clients, timed by wall clock, because the work runs on the client and
// server threads, not the benchmark's.
BENCHMARK(BM_StandinYuk)->Arg(50)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv)
{
    // The Qt application object exists before any benchmark starts the server or opens
    // connections.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
