// Writing and reading a TMobilSepetler of 10,000 lines, next to the time RapidJSON alone
// needs to parse the same text (reading into objects should stay within twice that).
#include "platform/dbx/jsonmarshal.h"
#include "server/mobilstokunit.h"

#include <benchmark/benchmark.h>

namespace {

// Used both to build the basket and to check the count read back in BM_Read.
constexpr int Lines = 10000;

// Fills every field of each line. Many values vary with i, such as the quantity 1 + i % 12, PKod i
// % 97 and the stock numbers, so the text is not one line repeated. Each new TMobilSepet pointer
// is passed to list->Add.
std::unique_ptr<TMobilSepetler> MakeBasket()
{
    auto list = std::make_unique<TMobilSepetler>();
    for (int i = 0; i < Lines; ++i) {
        auto* s = new TMobilSepet;
        s->SetKARGOID(2);
        s->SetStokNo(100000 + i);
        // i / 7.0 divides in double: i = 10 gives 45366 + 1.4286 ≈ 45367.43, over 300 distinct
        // dates.
        s->SetTARIH(45366.0 + (i % 300) / 7.0);
        s->SetSIRANO(i + 1);
        s->SetCARIADI(QStringLiteral("Öztürk Oto Yedek Parça Ltd. Şti."));
        s->SetVERILISTARIHI(45367.5);
        s->SetDurum(i % 6);
        s->SetMIKTAR(1 + i % 12);
        s->SetVERENIDNO(17);
        // The amounts scale with the quantity: i = 13 gives quantity 2 and 299.8.
        s->SetNETTUTAR(149.9 * (1 + i % 12));
        s->SetKDVLITUTAR(179.88 * (1 + i % 12));
        s->SetKDV(20);
        s->SetSAAT(QStringLiteral("14:35"));
        s->SetVERGITUTARI(29.98);
        s->SetPKod(QStringLiteral("P%1").arg(i % 97));
        s->SetMODEL(QStringLiteral("Fiat Doblo 1.3 Multijet"));
        s->SetINDIRIMTUTAR(12.5);
        s->SetSTOK_STOKNO(100000 + i);
        s->SetBIRIMFIYAT(149.9);
        s->SetSEC(1);
        s->SetOEM1(QStringLiteral("46423512"));
        s->SetOEM2(QStringLiteral("0986494512"));
        s->SetAnaGrup(QStringLiteral("FREN SİSTEMİ"));
        s->SetMARKA(QStringLiteral("BOSCH"));
        s->SetVEREN(QStringLiteral("mehmet"));
        s->SetSTOKADI(QStringLiteral("ÖN FREN BALATASI %1").arg(i));
        s->SetCARINO(4501);
        s->SetVERENSIRANO(3);
        s->SetINDIRIMORANI1(10);
        s->SetINDIRIMORANI2(5);
        s->SetKUR(QStringLiteral("TL"));
        s->SetSIPARISNO(0);
        s->SetIDNO(880000 + i);
        s->SetOzelKod(QStringLiteral("OK-%1").arg(i % 13));
        s->SetKURTL(1);
        s->SetBarkod(QStringLiteral("8690000%1").arg(100000 + i));
        s->SetTUTAR(149.9 * (1 + i % 12));
        s->SetURETICIKODU(QStringLiteral("0 986 494 %1").arg(i % 1000));
        s->SetKalan(i % 40);
        s->SetCARIKOD(QStringLiteral("120.01.004"));
        s->SetNETBIRIMFIYAT(134.91);
        s->SetOemNo(QStringLiteral("46423512"));
        s->SetTESLIMID(1);
        s->SetResimVar(i % 2);
        list->Add(s);
    }
    return list;
}

const std::string& Text()
{
    // Built and marshalled once, on first call, by an immediately invoked lambda; the basket
    // itself is released once the text exists.
    static const std::string text = [] {
        auto basket = MakeBasket();
        return TJSONMarshal().Marshal(basket.get());
    }();
    return text;
}

void BM_Write(benchmark::State& state)
{
    auto basket = MakeBasket();
    size_t bytes = 0;
    for (auto _ : state) {
        // A new marshaller each iteration; the byte total feeds the throughput counter.
        std::string text = TJSONMarshal().Marshal(basket.get());
        bytes += text.size();
        benchmark::DoNotOptimize(text);
    }
    state.SetBytesProcessed(int64_t(bytes));
    state.counters["text_MB"] = double(Text().size()) / 1e6;
}

void BM_Read(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        auto obj = TJSONUnMarshal().Unmarshal(std::string_view(text));
        // Reads the top object as a TMobilSepetler; a count other than Lines marks the run as
        // failed instead of timing a short read.
        if (static_cast<TMobilSepetler*>(obj.get())->Count() != Lines)
            state.SkipWithError("wrong count");
        benchmark::DoNotOptimize(obj);
    }
    // Throughput is the text size times the iterations, the same measure the parse benchmarks use,
    // so the figures compare directly.
    state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
}

// Only the walk into objects, on a document parsed once.
void BM_ReadFromDocument(benchmark::State& state)
{
    const std::string& text = Text();
    rapidjson::Document doc;
    // Parsed once, outside the loop; only the Unmarshal of the parsed document is timed.
    ParseJSON(text, doc);
    for (auto _ : state) {
        auto obj = TJSONUnMarshal().Unmarshal(doc);
        benchmark::DoNotOptimize(obj);
    }
    state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
}

// The parse that reading does (full-precision numbers, no recursion).
void BM_ParseOnly(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        // A new document each iteration, so every parse starts empty and its allocation is timed
        // too.
        rapidjson::Document doc;
        ParseJSON(text, doc);
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
}

// RapidJSON's default parse, the fastest it goes.
void BM_ParseOnlyDefaultFlags(benchmark::State& state)
{
    const std::string& text = Text();
    for (auto _ : state) {
        rapidjson::Document doc;
        doc.Parse(text.data(), text.size());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(int64_t(text.size()) * state.iterations());
}

}  // namespace

// Run in this order, each with millisecond units.
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Read)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadFromDocument)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseOnlyDefaultFlags)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
