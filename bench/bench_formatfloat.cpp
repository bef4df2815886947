// A grid of a few thousand rows formats every float cell with "#,###,##0.00" each time it
// paints: the formatter must stay in the range of Qt's own number formatting.
#include "platform/rtl/formatfloat.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

std::vector<double> Amounts()
{
    std::vector<double> v;
    double x = 0.37;
    for (int i = 0; i < 1024; ++i) {
        x = x * 7.31 + 0.129;
        if (x > 2e6)
            x /= 997.0;
        v.push_back(i % 5 == 0 ? -x : x);
    }
    return v;
}

void BM_FormatFloatAmount(benchmark::State& state)
{
    const std::vector<double> values = Amounts();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    const QString format = QStringLiteral("#,###,##0.00");
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(FormatFloat(format, values[i++ & 1023], tr));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FormatFloatAmount);

void BM_QLocaleToString(benchmark::State& state)
{
    const std::vector<double> values = Amounts();
    const QLocale tr(QLocale::Turkish, QLocale::Turkey);
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tr.toString(values[i++ & 1023], 'f', 2));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_QLocaleToString);

}  // namespace

BENCHMARK_MAIN();
