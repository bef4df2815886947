// The salesperson's two big lists over loopback, each answered by a canned table:
//   BM_CariListesi_Transfer     bare HTTP transfer of the 10,000-account answer
//   BM_CariListesi_IlkSatir     "Tüm Carileri Listeler": call, dataset, best fit, card, first paint
//   BM_Bakiyeler_Transfer       bare HTTP transfer of the 5,000-line balances answer
//   BM_Bakiyeler_IlkSatirToplam BakiyeAlalim: call, dataset, totals, footer, first paint
//   BM_Bellek                   resident memory each loaded dataset holds (what goes when its
//                               records are dropped), against its answer; and what the two
//                               loaded forms add in all
// Goal: each "IlkSatir" under its transfer plus 50 ms; each dataset below 3x its answer.
#include "ui/bakiyesiparisleru.h"
#include "ui/seccariu.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxtransport.h"
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/grid/datagrid.h"
#include "server/baglantiu.h"
#include "server/servercontract.h"
#include "standin/core/standinserver.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <benchmark/benchmark.h>
#include <malloc.h>

namespace {

using FT = dbx::TFieldType;
// Row counts of the two canned answers; the IlkSatir benchmarks check each loaded dataset's
// RecordCount against these, so changing one changes both the answer and its check.
constexpr int kCari = 10000;
constexpr int kBakiye = 5000;

// Builds the account list answer: an integer CARINO, a float TLBAKIYE, 25 text columns and 10
// integer columns, 10,000 rows. The fill loop writes by column index, so CARINO must stay at 0,
// TLBAKIYE at 1 and the text columns from 2 on, in the same order as they are added.
dbx::TDBXTable CariTablosu()
{
    dbx::TDBXTable t;
    const char* metin[] = {"CARIKOD", "CARIADI", "SATICISI", "DURUM", "OZELKOD", "KOD1", "KOD2", "KOD3", "KOD4", "KOD5",
                           "TEL1", "TEL2", "ILCE", "IL", "GSM", "YETKILI", "VERGIDAIRESI", "VERGINO", "ADRES1", "ADRES2",
                           "ANAGRUP", "ALTGRUP", "FAX1", "FAX2", "EMAIL"};
    t.AddColumn(QStringLiteral("CARINO"), FT::Integer);
    t.AddColumn(QStringLiteral("TLBAKIYE"), FT::Float);
    for (const char* n : metin) t.AddColumn(QString::fromLatin1(n), FT::String);
    for (const char* n : {"SEPET", "INDIRIM", "VADE", "VADEKONTROLGUN", "VADEKONTROLAY", "ALINDI", "ONAYLANDI", "GORULDU",
                          "HAZIRLANDI", "PARCALIHAZIRLANDI"})
        t.AddColumn(QString::fromLatin1(n), FT::Integer);
    // Reserved once so the 10,000 AppendRow calls below do not regrow the row store.
    t.Reserve(kCari);
    for (int r = 0; r < kCari; ++r) {
        t.AppendRow();
        t.SetInteger(r, 0, r + 1);
        // The balance repeats every 9973 rows and spans negative and positive values, e.g. row 0
        // gives -5000 and row 1000 gives 1000 * 13.37 - 5000 = 8370.
        t.SetFloat(r, 1, (r % 9973) * 13.37 - 5000);
        int c = 2;
        for (const char* n : metin) {
            const QString ad = QString::fromLatin1(n);
            // Three columns get row-unique text, two of them with non-ASCII letters; the others
            // get short "XXXX n" strings, and a cell is null where (r + c) % 7 == 0, so the nulls
            // shift column by column from row to row, e.g. row 0 column 7 (KOD1) is null.
            if (ad == QLatin1String("CARIKOD")) t.SetString(r, c, QStringLiteral("120.01.%1").arg(r, 5, 10, QLatin1Char('0')));
            else if (ad == QLatin1String("CARIADI")) t.SetString(r, c, QStringLiteral("ÖZKAN OTO YEDEK PARÇA LTD. ŞTİ. %1").arg(r));
            else if (ad == QLatin1String("ADRES1")) t.SetString(r, c, QStringLiteral("Kadıköy Sanayi Sitesi %1. Blok No: %2").arg(r % 40).arg(r % 300));
            else if ((r + c) % 7 == 0) t.SetNull(r, c);
            else t.SetString(r, c, QStringLiteral("%1 %2").arg(ad.left(4)).arg(r % 1000));
            // Advanced once per text column, so after this loop c is 27, the first of the integer
            // columns.
            ++c;
        }
        // The trailing integer columns hold 0..11 from (r * 7 + c) % 12, e.g. row 1 column 27
        // gives 34 % 12 = 10.
        for (; c < t.ColumnCount(); ++c) t.SetInteger(r, c, (r * 7 + c) % 12);
    }
    return t;
}

// Balances answer: two DateTime columns, 13 integer, 19 float and 25 text columns, 5,000 rows,
// filled below by a running index c in the same order the columns are added here.
dbx::TDBXTable BakiyeTablosu()
{
    dbx::TDBXTable t;
    const char* tam[] = {"SIRANO", "SIPARISNO", "AKTAR", "STOKNO", "VERENIDNO", "TESLIMID", "KARGOID", "IDNO",
                         "VERENSIRANO", "STOK_STOKNO", "STOKHAR_NO", "DURUM", "CARINO"};
    const char* sayi[] = {"MIKTAR", "BIRIMFIYAT", "ILKFIYAT", "TUTAR", "INDIRIMORANI1", "INDIRIMORANI2", "INDIRIMORANI3",
                          "INDIRIMORANI4", "INDIRIMTUTAR", "NETBIRIMFIYAT", "KDV", "VERGITUTARI", "NETTUTAR", "KURTL",
                          "TESLIMEDILEN", "KALAN", "ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"};
    const char* metin[] = {"BARKOD", "FINISHKOD", "OEMNO", "STOKADI", "INDIRIMYAZI", "KUR", "SAAT", "ACIKLAMA", "VEREN",
                           "CARIKOD", "CARIADI", "OEM1", "OEM2", "OEM3", "OEM4", "URETICIKODU", "DIGERADI", "DPKOD", "MARKA",
                           "MODEL", "ANAGRUP", "OZELKOD", "PKOD", "TESLIM", "KARGO"};
    t.AddColumn(QStringLiteral("VERILISTARIHI"), FT::DateTime);
    t.AddColumn(QStringLiteral("TARIH"), FT::DateTime);
    for (const char* n : tam) t.AddColumn(QString::fromLatin1(n), FT::Integer);
    for (const char* n : sayi) t.AddColumn(QString::fromLatin1(n), FT::Float);
    for (const char* n : metin) t.AddColumn(QString::fromLatin1(n), FT::String);
    t.Reserve(kBakiye);
    for (int r = 0; r < kBakiye; ++r) {
        t.AppendRow();
        int c = 0;
        // Both DateTime columns are written through SetFloat, cycling through 200 values.
        t.SetFloat(r, c++, 46000 + r % 200);
        t.SetFloat(r, c++, 46000 + r % 200);
        // Index 11 of tam is DURUM, kept in 0..5; every other integer column gets r * 3 + i.
        for (size_t i = 0; i < std::size(tam); ++i) t.SetInteger(r, c++, i == 11 ? r % 6 : r * 3 + int(i));
        for (size_t i = 0; i < std::size(sayi); ++i) t.SetFloat(r, c++, (r % 997) * 1.25 + double(i));
        // Index 3 of metin is STOKADI and gets a long name with non-ASCII letters; the rest get a
        // three-letter prefix and r % 1000, e.g. "BAR-42" for BARKOD in row 42.
        for (size_t i = 0; i < std::size(metin); ++i)
            t.SetString(r, c++, i == 3 ? QStringLiteral("ÖN FREN BALATASI DİSK TİPİ %1").arg(r % 311)
                                       : QStringLiteral("%1-%2").arg(QString::fromLatin1(metin[i]).left(3)).arg(r % 1000));
    }
    return t;
}

struct Kurulum {
    standin::TStandinServer Sunucu;
    std::string CariCevap, BakiyeCevap;
    TSQLConnection Con;
    TSonucBilgisi Bilgi;
    Kurulum()
    {
        contract::Install();
        // The bodies stay here as strings so the Transfer benchmarks can check each answer's
        // length and report its size.
        CariCevap = "{\"result\":[" + dbx::wire::EncodeTable(CariTablosu()) + "]}";
        BakiyeCevap = "{\"result\":[" + dbx::wire::EncodeTable(BakiyeTablosu()) + "]}";
        Sunucu.SetCannedBody("CariAra", CariCevap);
        Sunucu.SetCannedBody("BakiyelerVer2", BakiyeCevap);
        Sunucu.SetCannedBody("SiparisAytintisiDip", "{\"result\":[null]}");
        Sunucu.Start();
        // The port is read after Start, once the server has bound one.
        Con.Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
        Con.Params()[QStringLiteral("Port")] = QString::number(Sunucu.Port());
        Bilgi.SetADI(QStringLiteral("AHMET"));
        Bilgi.SetMusteriTipi(1);
        Bilgi.SetCARINO(12);
    }
};

// Function-local static: built on the first call, after main has created the QApplication, and
// shared by every benchmark in the run.
Kurulum& K()
{
    static Kurulum k;
    return k;
}

// Times the bare HTTP post with no decoding; boy is the expected answer length, and any other
// length marks the benchmark as failed.
void Aktar(benchmark::State& state, const char* yontem, const std::string& request, size_t boy)
{
    dbx::THttpTransport http;
    dbx::TTransportSettings ts;
    ts.Host = QStringLiteral("127.0.0.1");
    ts.Port = K().Sunucu.Port();
    http.Configure(ts);
    std::string cevap;
    for (auto _ : state) {
        http.Post(std::string("/datasnap/rest/TServerMethods1/") + yontem, request, cevap);
        if (cevap.size() != boy) state.SkipWithError("short answer");
        benchmark::DoNotOptimize(cevap);
    }
    // Reported next to the time so the transfer can be read as throughput.
    state.counters["answer_MiB"] = double(boy) / (1024.0 * 1024.0);
}

// repaint paints synchronously, and processEvents then runs whatever that paint queued, so a
// measured iteration includes the first paint.
void Boya(QWidget* w)
{
    w->repaint();
    QApplication::processEvents();
}

void BM_CariListesi_Transfer(benchmark::State& state)
{
    Aktar(state, "CariAra", R"({"_parameters":[null,""]})", K().CariCevap.size());
}

void BM_CariListesi_IlkSatir(benchmark::State& state)
{
    // The dialog is shown and painted once before the loop, so its first-show work stays outside
    // the timing; each iteration is one list load plus the grid's paint.
    Tseccari d(nullptr);
    d.bag = &K().Con;
    d.bilgim = &K().Bilgi;
    d.resize(1400, 800);
    d.show();
    Boya(&d);
    for (auto _ : state) {
        d.sBitBtn2Click();
        Boya(d.cxGrid1);
        if (d.CARILER->RecordCount() != kCari) state.SkipWithError("wrong row count");
    }
}

void BM_Bakiyeler_Transfer(benchmark::State& state)
{
    Aktar(state, "BakiyelerVer2", R"({"_parameters":[12]})", K().BakiyeCevap.size());
}

void BM_Bakiyeler_IlkSatirToplam(benchmark::State& state)
{
    // Same shape as the account list; the check also needs the general total's label filled, so
    // the totals step is part of what each iteration must complete.
    Tbakiyesiparisler f(nullptr);
    f.bagim = &K().Con;
    f.bilgi = &K().Bilgi;
    f.resize(1400, 800);
    f.show();
    Boya(&f);
    for (auto _ : state) {
        f.BakiyeAlalim();
        Boya(f.cxGrid2);
        if (f.bakiyesepet->RecordCount() != kBakiye || f.geneltoplaml->text().isEmpty()) state.SkipWithError("not loaded");
    }
}

// Returns the first number after the key in /proc/self/status, in kB, e.g. "VmRSS:   123456 kB"
// gives 123456; 0 when the file cannot be read or the key is absent.
long StatusKb(const char* anahtar)
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& l : f.readAll().split('\n'))
        if (l.startsWith(anahtar)) return l.mid(int(strlen(anahtar))).trimmed().split(' ').value(0).toLong();
    return 0;
}

double RssMb()
{
    // Free heap memory is handed back to the system before reading VmRSS, so freed records show as
    // a drop in resident memory instead of staying in the heap's free lists.
    malloc_trim(0);
    return double(StatusKb("VmRSS:")) / 1024.0;
}

void BM_Bellek(benchmark::State& state)
{
    // A first load of each warms what any first load sets up once (fonts, metrics,
    // caches); the measured loads are the second ones, into forms of their own.
    {
        Tseccari d(nullptr);
        d.bag = &K().Con;
        d.bilgim = &K().Bilgi;
        d.sBitBtn2Click();
        Tbakiyesiparisler f(nullptr);
        f.bagim = &K().Con;
        f.bilgi = &K().Bilgi;
        f.BakiyeAlalim();
    }
    // One iteration only; every figure is a difference of the whole process's resident memory.
    for (auto _ : state) {
        Tseccari d(nullptr);
        d.bag = &K().Con;
        d.bilgim = &K().Bilgi;
        Tbakiyesiparisler f(nullptr);
        f.bagim = &K().Con;
        f.bilgi = &K().Bilgi;
        // Taken after both forms exist but before either loads, so forms_loaded_MiB counts only
        // what loading adds.
        const double once = RssMb();
        d.sBitBtn2Click();
        f.BakiyeAlalim();
        const double yuklu = RssMb();
        // What each dataset holds: the memory that goes when its records are dropped.
        d.CARILER->Close();
        const double cariSonra = RssMb();
        f.bakiyesepet->Close();
        const double bakiyeSonra = RssMb();
        const double cariMb = double(K().CariCevap.size()) / 1048576.0, bakiyeMb = double(K().BakiyeCevap.size()) / 1048576.0;
        state.counters["forms_loaded_MiB"] = yuklu - once;  // datasets, grids, first paint on top
        state.counters["cari_answer_MiB"] = cariMb;
        state.counters["cari_dataset_MiB"] = yuklu - cariSonra;
        // E.g. a 30 MiB drop against a 10 MiB answer gives 3.0, the goal's limit.
        state.counters["cari_ratio"] = (yuklu - cariSonra) / cariMb;
        state.counters["bakiye_answer_MiB"] = bakiyeMb;
        state.counters["bakiye_dataset_MiB"] = cariSonra - bakiyeSonra;
        state.counters["bakiye_ratio"] = (cariSonra - bakiyeSonra) / bakiyeMb;
    }
}

}  // namespace

// Benchmarks run in registration order, so this one runs first.
BENCHMARK(BM_Bellek)->Iterations(1)->Unit(benchmark::kMillisecond);
// Wall-clock time, since the answer is produced on the server's side, not by the measuring
// thread's processor time.
BENCHMARK(BM_CariListesi_Transfer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_CariListesi_IlkSatir)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bakiyeler_Transfer)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Bakiyeler_IlkSatirToplam)->Unit(benchmark::kMillisecond)->UseRealTime();

int main(int argc, char** argv)
{
    // Set before QApplication is built, which chooses its platform then; offscreen lets the forms
    // be created and painted without a display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Number and date formatting in the forms follow the Turkish locale, not the machine's.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // QApplication has already taken its own arguments; Initialize then parses and removes the
    // --benchmark flags.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
