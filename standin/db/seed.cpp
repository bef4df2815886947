#include "standin/db/seed.h"

#include "standin/pictures.h"

#include <QStringList>

#include <array>
#include <cmath>
#include <cstdint>

namespace standin {

// Day count from the zero day QDate(1899, 12, 30), the same origin FromDelphiDate uses. That day
// gives 0, the next day 1 and the day before -1. Only whole days come out: the result never has a
// time fraction.
double DelphiDate(const QDate& d) { return double(d.toJulianDay() - QDate(1899, 12, 30).toJulianDay()); }
QDate FromDelphiDate(double v)
{
    // Dates come from the wire as well: a day outside the years 1 to 9999 (or no number at
    // all) is no date, rather than an overflowing conversion.
    if (!(v >= -693593 && v < 2958466)) return {};
    // floor drops a time fraction and moves a negative fraction to the earlier day. For example,
    // 1.75 gives the day after the origin, and -0.5 gives the day before it.
    return QDate(1899, 12, 30).addDays(qint64(std::floor(v)));
}

double Yuvarla(double v)
{
    const double scaled = v * 100.0;
    const double r = scaled >= 0 ? std::floor(scaled + 0.5 + 1e-9) : -std::floor(-scaled + 0.5 + 1e-9);
    return r / 100.0;
}

// Prices one line. Up to four discounts are applied one after another, each to what the previous
// one left, and only when positive. Every stored amount is rounded on its own. Example: price 100,
// quantity 2, discounts 10 and 5, VAT 20. Gross is 200, net goes 200 → 180 → 171, discount 29, net
// unit price 85.5, tax 34.2, total with tax 205.2.
SatirTutar HesaplaSatir(double fiyat, double miktar, double d1, double d2, double d3, double d4, double kdv)
{
    SatirTutar t;
    const double brut = fiyat * miktar;
    double h = brut;
    // Discounts compound rather than add: 10 then 5 removes 14.5 % of the gross, not 15 %.
    for (double d : {d1, d2, d3, d4})
        if (d > 0) h -= h * d / 100.0;
    t.Tutar = Yuvarla(brut);
    t.NetTutar = Yuvarla(h);
    // What the rounded net leaves of the gross: gross = net + discount to the kuruş, as
    // the basket and order totals add them up.
    t.IndirimTutar = Yuvarla(t.Tutar - t.NetTutar);
    // A zero quantity gives a net unit price of 0 instead of dividing by zero.
    t.NetBirimFiyat = miktar != 0 ? Yuvarla(t.NetTutar / miktar) : 0;
    // Tax is taken from the rounded net, and the total with tax from the two rounded values, so
    // net plus tax matches that total exactly.
    t.VergiTutari = Yuvarla(t.NetTutar * kdv / 100.0);
    t.KdvliTutar = Yuvarla(t.NetTutar + t.VergiTutari);
    return t;
}

// Display text of a discount chain: the positive rates joined by '+', each with up to six
// significant digits. (10, 5, 0, 0) gives "10+5", (12.5, 0, 0, 0) gives "12.5", and no positive
// rate gives an empty string.
QString IndirimYazi(double d1, double d2, double d3, double d4)
{
    QStringList parts;
    for (double d : {d1, d2, d3, d4})
        if (d > 0) parts << QString::number(d, 'g', 6);
    return parts.join(QLatin1Char('+'));
}

namespace {

// Small deterministic generator. The state advances by a fixed constant on each Next and the
// result is a mix of the new state, so one seed always yields one sequence. Every seeder relies on
// this to repeat the sample data from run to run.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Inclusive on both ends: Range(1, 6) returns 1 to 6. It is the remainder of one Next by the
    // span's size, so each call consumes exactly one draw.
    int Range(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }
    // Holds in about percent out of 100 calls. Chance(0) never holds and Chance(100) always does,
    // and each call still consumes one draw.
    bool Chance(int percent) { return Range(1, 100) <= percent; }
    // Returns a uniformly chosen element of a C array or any container with std::size, by
    // reference into it; one draw per call.
    template <class C>
    const auto& Pick(const C& c) { return c[size_t(Range(0, int(std::size(c)) - 1))]; }
};

// Schema of every table the seeders fill, run by CreateAndSeed before any insert. SEPET, SIPARIS,
// SIPARISSATIR and the other AUTOINCREMENT tables get their keys from the database; the seeders
// number the rest themselves. InsertStok and several other inserts go by position, so column order
// here must match them.
const char* const kSchema = R"SQL(
CREATE TABLE AYAR (ANAHTAR TEXT PRIMARY KEY, DEGER TEXT, VERI BLOB);
CREATE TABLE SATICI (SATICINO INTEGER PRIMARY KEY, ADI TEXT, TELEFON TEXT, MAIL TEXT);
CREATE TABLE CARI (CARINO INTEGER PRIMARY KEY, CARIKOD TEXT, CARIADI TEXT, SATICINO INTEGER,
  YETKILI TEXT, OZELKOD TEXT, ANAGRUP TEXT, ALTGRUP TEXT, KOD1 TEXT, KOD2 TEXT, KOD3 TEXT, KOD4 TEXT,
  KOD5 TEXT, ADRES1 TEXT, ADRES2 TEXT, ILCE TEXT, IL TEXT, ULKE TEXT, VERGIDAIRESI TEXT, VERGINO TEXT,
  TEL1 TEXT, TEL2 TEXT, FAX1 TEXT, FAX2 TEXT, GSM TEXT, EMAIL TEXT, INDIRIM REAL, VADE INTEGER,
  VADEKONTROLGUN INTEGER, VADEKONTROLAY INTEGER, GECIKENGUN INTEGER, GECIKENTUTAR REAL, DEVIR REAL);
CREATE TABLE KULLANICI (SIRANO INTEGER PRIMARY KEY, ADI TEXT UNIQUE, SIFRE TEXT, CARINO INTEGER,
  AKTIF INTEGER, MUSTERITIPI INTEGER, MAIL TEXT, SATICINO INTEGER);
CREATE TABLE ISTASYON (BILGISAYARID TEXT PRIMARY KEY, KULLANICINO INTEGER, KAYITTARIHI DATETIME);
CREATE TABLE STOK (STOKNO INTEGER PRIMARY KEY, KOD TEXT, BARKOD TEXT, BARKODNO INTEGER, OEM1 TEXT,
  OEM2 TEXT, OEM3 TEXT, OEM4 TEXT, OEMNO TEXT, ADI TEXT, DIGERADI TEXT, MARKA TEXT, MODEL TEXT,
  FINISHKOD TEXT, URETICIKODU TEXT, ANAGRUP TEXT, ALTGRUP TEXT, DEPARTMAN TEXT, DPKOD TEXT, PKOD TEXT,
  OZELKOD TEXT, BIRIM TEXT, KDV REAL, LISTEFIYAT REAL, IND1 REAL, IND2 REAL, IND3 REAL, IND4 REAL,
  KAMPFIYAT REAL, K INTEGER, Y INTEGER, DURUM INTEGER, DEPO2 TEXT, KALAN REAL, ALINANSIPARIS REAL,
  VERILENSIPARIS REAL, RESIM INTEGER, ARAMA TEXT);
CREATE INDEX STOK_K ON STOK(K);
CREATE INDEX STOK_Y ON STOK(Y);
CREATE TABLE SEPET (SIRANO INTEGER PRIMARY KEY AUTOINCREMENT, CARINO INTEGER, STOKNO INTEGER,
  BARKOD TEXT, STOKADI TEXT, MIKTAR REAL, KDV REAL, BIRIMFIYAT REAL, IND1 REAL, IND2 REAL, IND3 REAL,
  IND4 REAL, K INTEGER, TUTAR REAL, INDIRIMTUTAR REAL, NETTUTAR REAL, NETBIRIMFIYAT REAL,
  VERGITUTARI REAL, KDVLITUTAR REAL, SEC INTEGER, VERENIDNO INTEGER, VEREN TEXT, TARIH DATETIME,
  SAAT TEXT, ACIKLAMA TEXT);
CREATE INDEX SEPET_CARI ON SEPET(CARINO);
CREATE TABLE SEPETSILINEN (SIRANO INTEGER PRIMARY KEY AUTOINCREMENT, SEPETSIRANO INTEGER, CARINO INTEGER,
  VERENIDNO INTEGER, ACIKLAMA TEXT, TARIH DATETIME);
CREATE TABLE TESLIM (NO INTEGER PRIMARY KEY, ADI TEXT);
CREATE TABLE KARGOTUR (NO INTEGER PRIMARY KEY, ADI TEXT);
CREATE TABLE KARGOFIRMA (SIRANO INTEGER PRIMARY KEY, TURNO INTEGER, ADI TEXT, UYARI TEXT);
CREATE TABLE SIPARIS (IDNO INTEGER PRIMARY KEY AUTOINCREMENT, CARINO INTEGER, TARIH DATETIME, SAAT TEXT,
  KUR TEXT, KURTL REAL, VERENIDNO INTEGER, VEREN TEXT, TESLIMID INTEGER, KARGOID INTEGER,
  KARGOFIRMAID INTEGER, DURUMKOD INTEGER, VERENINNOTU TEXT, ALANNOTU TEXT, SATICINOTU TEXT);
CREATE INDEX SIPARIS_CARI ON SIPARIS(CARINO);
CREATE TABLE SIPARISSATIR (STOKHAR_NO INTEGER PRIMARY KEY AUTOINCREMENT, IDNO INTEGER, SEPETSIRANO INTEGER,
  CARINO INTEGER, STOKNO INTEGER, BARKOD TEXT, STOKADI TEXT, MIKTAR REAL, TESLIMEDILEN REAL, KALAN REAL,
  BIRIMFIYAT REAL, ILKFIYAT REAL, IND1 REAL, IND2 REAL, IND3 REAL, IND4 REAL, KDV REAL, TUTAR REAL,
  INDIRIMTUTAR REAL, NETTUTAR REAL, NETBIRIMFIYAT REAL, VERGITUTARI REAL, VERENIDNO INTEGER, VEREN TEXT,
  TARIH DATETIME, SAAT TEXT);
CREATE INDEX SIPARISSATIR_IDNO ON SIPARISSATIR(IDNO);
CREATE INDEX SIPARISSATIR_CARI ON SIPARISSATIR(CARINO, STOKNO);
CREATE TABLE FATURA (IDNO INTEGER PRIMARY KEY, CARINO INTEGER, EVRAKNO TEXT, TARIH DATETIME, TURADI TEXT,
  SATICIADI TEXT, VADE INTEGER, IRSALIYENO TEXT, SIPARISEVRAKNO TEXT, SIPARISTARIHI DATETIME,
  ACIKLAMA TEXT, TOPLAM REAL, TOPLAMINDIRIM REAL, MATRAH REAL, KDVTUTAR REAL, KDVDAHIL REAL);
CREATE INDEX FATURA_CARI ON FATURA(CARINO);
CREATE TABLE FATURASATIR (SIRANO INTEGER PRIMARY KEY, FATURAIDNO INTEGER, STOKNO INTEGER, MIKTAR REAL,
  BIRIMFIYAT REAL, IND1 REAL, IND2 REAL, KDV REAL, TUTAR REAL, INDIRIMTUTAR REAL, NETTUTAR REAL,
  VERGI REAL);
CREATE INDEX FATURASATIR_F ON FATURASATIR(FATURAIDNO);
CREATE TABLE TAHSILAT (IDNO INTEGER PRIMARY KEY, CARINO INTEGER, TARIH DATETIME, TURADI TEXT, CINS TEXT,
  EVRAKNO TEXT, VADE DATETIME, TUTAR REAL, ACIKLAMA TEXT, REF TEXT, SAAT TEXT, SANALPOSNO INTEGER);
CREATE INDEX TAHSILAT_CARI ON TAHSILAT(CARINO);
CREATE TABLE DUYURU (SIRANO INTEGER PRIMARY KEY, BASLIK TEXT, ARAMA TEXT, RESIM TEXT, REKLAM INTEGER);
CREATE TABLE MAIL (SIRANO INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, TUR TEXT, BILGISAYARID TEXT,
  BASLIK TEXT, ICERIK TEXT);
CREATE TABLE ARAMAKAYIT (SIRANO INTEGER PRIMARY KEY AUTOINCREMENT, TARIH DATETIME, KULLANICINO INTEGER,
  KOD TEXT, ADET INTEGER);
)SQL";

// One part type of the generated catalogue. Its group names, two product names and department are
// copied into a stock row. fiyatMin and fiyatMax are the list price range in whole units, which
// SeedStok draws from in hundredths.
struct ParcaTuru {
    const char* anagrup;
    const char* altgrup;
    const char* adi;
    const char* digeradi;
    const char* departman;
    int fiyatMin, fiyatMax;
};

// Each generated stock row picks one entry uniformly, so adding or reordering entries changes
// which type every row gets.
const ParcaTuru kTurler[] = {
    {"FREN SİSTEMİ", "BALATA", "ÖN FREN BALATASI", "DİSK BALATA ÖN TAKIM", "MEKANİK", 180, 1400},
    {"FREN SİSTEMİ", "BALATA", "ARKA FREN BALATASI", "DİSK BALATA ARKA TAKIM", "MEKANİK", 150, 1200},
    {"FREN SİSTEMİ", "DİSK", "FREN DİSKİ ÖN HAVALI", "AYNA ÖN", "MEKANİK", 600, 3800},
    {"FREN SİSTEMİ", "KAMPANA", "FREN KAMPANASI ARKA", "TAMBUR ARKA", "MEKANİK", 500, 2600},
    {"FREN SİSTEMİ", "MERKEZ", "FREN ANA MERKEZİ", "ANA MERKEZ", "MEKANİK", 900, 4200},
    {"FİLTRE", "YAĞ", "YAĞ FİLTRESİ", "MOTOR YAĞ SÜZGECİ", "BAKIM", 90, 650},
    {"FİLTRE", "HAVA", "HAVA FİLTRESİ", "MOTOR HAVA SÜZGECİ", "BAKIM", 120, 900},
    {"FİLTRE", "POLEN", "POLEN FİLTRESİ KARBONLU", "KABİN FİLTRESİ", "BAKIM", 110, 700},
    {"FİLTRE", "YAKIT", "YAKIT FİLTRESİ", "MAZOT FİLTRESİ", "BAKIM", 140, 1100},
    {"DEBRİYAJ", "SET", "DEBRİYAJ SETİ", "KAVRAMA SETİ", "MEKANİK", 2400, 12500},
    {"DEBRİYAJ", "RULMAN", "DEBRİYAJ BASKI RULMANI", "KAVRAMA RULMANI", "MEKANİK", 450, 2400},
    {"SÜSPANSİYON", "AMORTİSÖR", "ÖN AMORTİSÖR SAĞ", "ÖN AMORTİSÖR GAZLI", "MEKANİK", 900, 5200},
    {"SÜSPANSİYON", "AMORTİSÖR", "ARKA AMORTİSÖR", "ARKA AMORTİSÖR YAĞLI", "MEKANİK", 700, 4200},
    {"SÜSPANSİYON", "SALINCAK", "SALINCAK ALT SOL", "ALT TABLA SOL", "MEKANİK", 800, 3600},
    {"SÜSPANSİYON", "ROTİL", "ROTİL ALT", "ROTİL BAŞI", "MEKANİK", 250, 1300},
    {"DİREKSİYON", "ROT", "ROT BAŞI SAĞ", "ROT UCU SAĞ", "MEKANİK", 220, 1100},
    {"DİREKSİYON", "ROT", "ROT MİLİ İÇ", "Z ROT", "MEKANİK", 300, 1500},
    {"MOTOR", "TRİGER", "TRİGER SETİ DEVİRDAİMLİ", "EKSANTRİK KAYIŞ SETİ", "MOTOR", 1800, 9800},
    {"MOTOR", "SOĞUTMA", "DEVİRDAİM SU POMPASI", "SU POMPASI", "MOTOR", 600, 3400},
    {"MOTOR", "SOĞUTMA", "TERMOSTAT GÖVDELİ", "TERMOSTAT", "MOTOR", 250, 1600},
    {"MOTOR", "CONTA", "SİLİNDİR KAPAK CONTASI", "KAPAK CONTASI", "MOTOR", 350, 2100},
    {"MOTOR", "TAKOZ", "MOTOR KULAĞI SAĞ", "MOTOR TAKOZU SAĞ", "MOTOR", 400, 2200},
    {"ATEŞLEME", "BUJİ", "BUJİ İRİDYUM", "ATEŞLEME BUJİSİ", "ELEKTRİK", 120, 650},
    {"ATEŞLEME", "BOBİN", "ATEŞLEME BOBİNİ", "BOBİN", "ELEKTRİK", 700, 3200},
    {"ELEKTRİK", "SENSÖR", "ABS SENSÖRÜ ÖN SOL", "TEKER HIZ SENSÖRÜ", "ELEKTRİK", 350, 1900},
    {"ELEKTRİK", "SENSÖR", "OKSİJEN SENSÖRÜ", "LAMBDA SONDASI", "ELEKTRİK", 900, 4800},
    {"ELEKTRİK", "MARŞ", "MARŞ MOTORU", "STARTER", "ELEKTRİK", 2500, 9500},
    {"ELEKTRİK", "ŞARJ", "ŞARJ DİNAMOSU", "ALTERNATÖR", "ELEKTRİK", 3200, 12800},
    {"AYDINLATMA", "FAR", "FAR SAĞ ELEKTRİKLİ", "ÖN FAR SAĞ", "KAPORTA", 1500, 8800},
    {"AYDINLATMA", "STOP", "STOP LAMBASI SOL", "ARKA STOP SOL", "KAPORTA", 600, 3100},
    {"KAPORTA", "AYNA", "DİKİZ AYNASI SAĞ ISITMALI", "YAN AYNA SAĞ", "KAPORTA", 700, 3900},
    {"KAPORTA", "TAMPON", "ÖN TAMPON ASTARLI", "TAMPON ÖN", "KAPORTA", 1200, 5600},
    {"AKTARMA", "AKS", "AKS KÖRÜĞÜ İÇ", "AKS KÖRÜK TAKIMI", "MEKANİK", 150, 800},
    {"AKTARMA", "RULMAN", "TEKER RULMANI ÖN", "PORYA RULMANI", "MEKANİK", 350, 2100},
    {"KLİMA", "KOMPRESÖR", "KLİMA KOMPRESÖRÜ", "A/C KOMPRESÖR", "KLİMA", 5500, 19500},
    {"KLİMA", "RADYATÖR", "KALORİFER RADYATÖRÜ", "ISITICI PETEK", "KLİMA", 700, 3500},
    {"SOĞUTMA", "RADYATÖR", "MOTOR SU RADYATÖRÜ", "RADYATÖR", "MOTOR", 1400, 6900},
    {"EGZOZ", "SUSTURUCU", "EGZOZ ARKA SUSTURUCU", "ARKA EGZOZ", "MEKANİK", 700, 3300},
    {"SİLECEK", "SÜPÜRGE", "SİLECEK SÜPÜRGESİ MUZ TİP", "SİLECEK LASTİĞİ", "AKSESUAR", 90, 450},
    {"YAKIT", "ENJEKTÖR", "ENJEKTÖR MEMESİ", "ENJEKTÖR", "MOTOR", 1500, 7900},
};

// Vehicle models. The whole text becomes MODEL, and its first word is appended to the generated
// stock name ("RAVENA 1.4" adds "RAVENA").
const char* const kAraclar[] = {
    "RAVENA 1.4", "RAVENA 1.6 DİZEL", "TORKAN 2.0 TDI", "MELTEM 1.6", "VESTA KOMBİ 1.3", "ZAFİR 1.3 MULTİ",
    "LODOS VAN 2.2", "POYRAZ 4X4 2.5", "KARAYEL 1.5 DCİ", "ILGAZ PİCK-UP 2.4", "TUNA SEDAN 1.6", "KUZEY HB 1.2",
    "BORA PANELVAN 1.9", "SİRİUS 1.0 TURBO", "ÇINAR 1.8 LPG", "GÖKSU 2.0 HDİ", "DERYA 1.5 TSİ", "ATLAS KAMYONET",
};

// A brand. kisa prefixes both the stock code and the maker code of a generated row.
struct Marka {
    const char* adi;
    const char* kisa;
};
const Marka kMarkalar[] = {
    {"FRENMAK", "FM"}, {"DORVAK", "DV"}, {"KELTRA", "KT"}, {"SANMOR", "SM"}, {"OVALUX", "OX"}, {"TEKPAR", "TP"},
    {"YILDIZ OTO", "YO"}, {"ANATOLİX", "AX"}, {"BOZKURT PARÇA", "BP"}, {"EGEMAK", "EM"}, {"KORVİN", "KV"},
    {"MARTEKS", "MT"},
};

const char* const kOzelKod[] = {"İTHAL", "YERLİ", "ORİJİNAL", "MUADİL", "A SINIFI"};

// Builds a 13-digit barcode. The body is left-padded with zeros to 12 digits, and the check digit
// weights the digits 1, 3, 1, 3… from the left, then adds what brings the sum to a multiple of
// ten. Example: body 1 gives "000000000001", sum 1×3 = 3, check (10 − 3) % 10 = 7, barcode
// "0000000000017". A sum already divisible by ten gives 0 through the outer % 10.
QString Ean13(std::uint64_t body12)
{
    QString s = QString::number(body12).rightJustified(12, QLatin1Char('0'));
    int sum = 0;
    for (int i = 0; i < 12; ++i) sum += (s[i].digitValue()) * (i % 2 ? 3 : 1);
    return s + QString::number((10 - sum % 10) % 10);
}

// Random part number in one of four shapes, such as "3K7 512 804 M", a ten-digit number from
// 7700000000, "1234.56" or "K12-34567". The shapes take different numbers of draws, so the choice
// shifts every later draw of the row.
QString Oem(Rng& r)
{
    // Indexed by Range(0, 21), which covers its 22 letters and never reaches the terminating zero.
    static const char kAlpha[] = "ABCDEFGHJKLMNPRSTVWXYZ";
    switch (r.Range(0, 3)) {
    case 0:
        return QStringLiteral("%1%2%3 %4 %5 %6")
            .arg(r.Range(1, 9))
            .arg(QLatin1Char(kAlpha[r.Range(0, 21)]))
            .arg(r.Range(0, 9))
            .arg(r.Range(100, 999))
            .arg(r.Range(100, 999))
            .arg(QLatin1Char(kAlpha[r.Range(0, 21)]));
    case 1: return QString::number(7700000000ll + r.Range(0, 99999999));
    case 2: return QStringLiteral("%1.%2").arg(r.Range(1000, 9999)).arg(r.Range(10, 99));
    default:
        return QStringLiteral("%1%2-%3").arg(QLatin1Char(kAlpha[r.Range(0, 21)])).arg(r.Range(10, 99)).arg(r.Range(10000, 99999));
    }
}

// Keeps letters and digits only, so "41 06 015 43R" becomes "410601543R". InsertStok puts these
// forms next to the spelled ones in the ARAMA text.
QString Compact(const QString& s)
{
    QString r;
    for (QChar c : s)
        if (c.isLetterOrNumber()) r += c;
    return r;
}

// One catalogue row before insertion. The defaults are unit ADET, VAT 20, state 1 and a picture;
// rows keep them unless they set other values.
struct Stok {
    int no = 0;
    QString kod, barkod, oem1, oem2, oem3, oem4, adi, digeradi, marka, model, finish, uretici, anagrup, altgrup,
        departman, dpkod, pkod, ozelkod, birim = QStringLiteral("ADET"), depo2;
    double kdv = 20, liste = 0, i1 = 0, i2 = 0, i3 = 0, i4 = 0, kamp = 0, kalan = 0, alinan = 0, verilen = 0;
    int k = 0, y = 0, durum = 1, resim = 1;
};

// Writes a row by position in the STOK column order, so the value list must follow kSchema
// exactly. BARKODNO takes the stock number, and OEMNO repeats the first part number. ARAMA is the
// '|'-joined text of codes, names, brand, model and maker code plus their compacted forms, passed
// through Katla.
void InsertStok(Session& s, const Stok& t)
{
    const QString arama = Katla(QStringList{t.kod, t.barkod, t.oem1, t.oem2, t.oem3, t.oem4, t.adi, t.digeradi, t.marka,
                                            t.model, t.finish, t.uretici, Compact(t.kod), Compact(t.oem1), Compact(t.oem2),
                                            Compact(t.oem3), Compact(t.oem4), Compact(t.uretici)}
                                    .join(QLatin1Char('|')));
    s.Run(QStringLiteral("INSERT INTO STOK VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
          {t.no, t.kod, t.barkod, t.no, t.oem1, t.oem2, t.oem3, t.oem4, t.oem1, t.adi, t.digeradi, t.marka, t.model, t.finish,
           t.uretici, t.anagrup, t.altgrup, t.departman, t.dpkod, t.pkod, t.ozelkod, t.birim, t.kdv, t.liste, t.i1, t.i2,
           t.i3, t.i4, t.kamp, t.k, t.y, t.durum, t.depo2, t.kalan, t.alinan, t.verilen, t.resim, arama});
}

// Fills STOK with three fixed rows, then generated rows numbered 4 to ornek::kStokSayisi. It uses
// a generator with its own seed, so the catalogue does not depend on the draws of the other
// seeders.
void SeedStok(Session& s)
{
    Rng r(20240601);
    // Fixed rows first: the tests and the demo refer to them by number.
    {
        Stok t;
        t.no = ornek::kBalataStokNo;
        t.kod = QStringLiteral("FM-10001");
        t.barkod = QStringLiteral("8691234500017");
        t.oem1 = QString::fromLatin1(ornek::kBalataOem);
        t.oem2 = QStringLiteral("41 06 015 43R");
        t.adi = QStringLiteral("ÖN FREN BALATASI ŞAMANDIRALI");
        t.digeradi = QStringLiteral("DİSK BALATA ÖN TAKIM FİŞLİ");
        t.marka = QStringLiteral("FRENMAK");
        t.model = QStringLiteral("RAVENA 1.4 2015-2020");
        t.finish = QStringLiteral("1602839");
        t.uretici = QStringLiteral("FM 2391");
        t.anagrup = QStringLiteral("FREN SİSTEMİ");
        t.altgrup = QStringLiteral("BALATA");
        t.departman = QStringLiteral("MEKANİK");
        t.dpkod = QStringLiteral("D01");
        t.pkod = QStringLiteral("P00001");
        t.ozelkod = QStringLiteral("YERLİ");
        t.liste = 100;
        t.i1 = 10;
        t.i2 = 5;
        t.durum = 1;
        t.depo2 = QStringLiteral("VAR");
        t.kalan = 148;
        t.alinan = 12;
        t.verilen = 40;
        InsertStok(s, t);

        // The campaign row is a copy of the first, so it keeps every field not set here, such as
        // stock 148, depo2 "VAR", D01 and "YERLİ". Setting k = 1 with kamp 199.9 and both
        // discounts cleared makes 199.9 the price the line pricing uses.
        Stok c = t;
        c.no = ornek::kKampanyaStokNo;
        c.kod = QStringLiteral("DV-20002");
        c.barkod = QStringLiteral("8691234500024");
        c.oem1 = QStringLiteral("03L 115 562");
        c.oem2 = QStringLiteral("1109.AH");
        c.adi = QStringLiteral("YAĞ FİLTRESİ UZUN TİP GÜÇLENDİRİLMİŞ");
        c.digeradi = QStringLiteral("MOTOR YAĞ SÜZGECİ");
        c.marka = QStringLiteral("DORVAK");
        c.model = QStringLiteral("TORKAN 2.0 TDI");
        c.finish = QStringLiteral("1109144");
        c.uretici = QStringLiteral("DV 562");
        c.anagrup = QStringLiteral("FİLTRE");
        c.altgrup = QStringLiteral("YAĞ");
        c.departman = QStringLiteral("BAKIM");
        c.pkod = QStringLiteral("P00002");
        c.liste = 250;
        c.i1 = 0;
        c.i2 = 0;
        c.kamp = 199.9;
        c.k = 1;
        InsertStok(s, c);

        // Also copied from the first row. This one has y = 1, state 3, no picture and depo2 "YOK",
        // while kalan stays 148 from the copy and the campaign price stays 0.
        Stok n = t;
        n.no = ornek::kYeniStokNo;
        n.kod = QStringLiteral("KT-30003");
        n.barkod = QStringLiteral("8691234500031");
        n.oem1 = QStringLiteral("30 20 500 85R");
        n.oem2 = QString();
        n.adi = QStringLiteral("DEBRİYAJ SETİ ÜÇLÜ ÇİFT KÜTLELİ");
        n.digeradi = QStringLiteral("KAVRAMA SETİ");
        n.marka = QStringLiteral("KELTRA");
        n.model = QStringLiteral("KARAYEL 1.5 DCİ");
        n.finish = QStringLiteral("2050085");
        n.uretici = QStringLiteral("KT 8521");
        n.anagrup = QStringLiteral("DEBRİYAJ");
        n.altgrup = QStringLiteral("SET");
        n.pkod = QStringLiteral("P00003");
        n.liste = 3450;
        n.i1 = 15;
        n.i2 = 0;
        n.y = 1;
        n.durum = 3;
        n.resim = 0;
        n.depo2 = QStringLiteral("YOK");
        InsertStok(s, n);
    }

    // Draws happen in a fixed order per row. Adding, removing or reordering a draw here changes
    // every later generated row.
    for (int no = 4; no <= ornek::kStokSayisi; ++no) {
        const ParcaTuru& tur = r.Pick(kTurler);
        const Marka& mk = r.Pick(kMarkalar);
        Stok t;
        t.no = no;
        // Code is the brand's short name and 10000 + the number: row 4 of the brand with short
        // name "FM" gives "FM-10004".
        t.kod = QStringLiteral("%1-%2").arg(QLatin1String(mk.kisa)).arg(10000 + no);
        // By precedence, no × 7919 is reduced modulo 999999999 before the addition. The body
        // therefore keeps its fixed leading digits, and row 4 gives body 869000031676.
        t.barkod = Ean13(869000000000ull + std::uint64_t(no) * 7919 % 999999999);
        t.oem1 = Oem(r);
        if (r.Chance(60)) t.oem2 = Oem(r);
        if (r.Chance(30)) t.oem3 = Oem(r);
        if (r.Chance(10)) t.oem4 = Oem(r);
        t.model = QString::fromUtf8(r.Pick(kAraclar));
        t.adi = QString::fromUtf8(tur.adi) + QLatin1Char(' ') + t.model.section(QLatin1Char(' '), 0, 0);
        t.digeradi = QString::fromUtf8(tur.digeradi);
        t.marka = QString::fromUtf8(mk.adi);
        t.finish = QString::number(1000000 + r.Range(0, 8999999));
        t.uretici = QStringLiteral("%1 %2").arg(QLatin1String(mk.kisa)).arg(r.Range(100, 9999));
        t.anagrup = QString::fromUtf8(tur.anagrup);
        t.altgrup = QString::fromUtf8(tur.altgrup);
        t.departman = QString::fromUtf8(tur.departman);
        // Two-digit department code, D01 to D12.
        t.dpkod = QStringLiteral("D%1").arg(r.Range(1, 12), 2, 10, QLatin1Char('0'));
        t.pkod = QStringLiteral("P%1").arg(no, 5, 10, QLatin1Char('0'));
        t.ozelkod = QString::fromUtf8(r.Pick(kOzelKod));
        if (r.Chance(8)) t.birim = r.Chance(50) ? QStringLiteral("TAKIM") : QStringLiteral("SET");
        // List price with two decimals: the range is drawn in hundredths, so 180 to 1400 gives
        // 180.00 to 1400.00.
        t.liste = r.Range(tur.fiyatMin * 100, tur.fiyatMax * 100) / 100.0;
        // Repeated entries weight the draws: 10 is twice as likely as each other first discount,
        // and the second discount is 0 in half of its draws.
        static const int kI1[] = {0, 5, 10, 10, 15, 20, 25};
        static const int kI2[] = {0, 0, 0, 5, 5, 10};
        t.i1 = kI1[r.Range(0, 6)];
        // A second discount only on top of a first, and a third (always 3) only on top of a
        // second, in one of five such rows.
        t.i2 = t.i1 > 0 ? kI2[r.Range(0, 5)] : 0;
        t.i3 = (t.i2 > 0 && r.Chance(20)) ? 3 : 0;
        t.k = r.Chance(3) ? 1 : 0;
        // Campaign rows, about 3 in 100, sell at 70–90 % of the list price with every discount
        // cleared, so a line charges exactly the campaign price.
        if (t.k) {
            t.kamp = Yuvarla(t.liste * r.Range(70, 90) / 100.0);
            t.i1 = t.i2 = t.i3 = 0;
        }
        t.y = r.Chance(2) ? 1 : 0;
        // Weighted state: 1 comes up in five of eleven draws. Only state 1 rows get stock on hand
        // and may get depo2 "VAR".
        static const int kDurum[] = {1, 1, 1, 1, 1, 0, 0, 2, 3, 4, 5};
        t.durum = kDurum[r.Range(0, 10)];
        t.depo2 = (t.durum == 1 && r.Chance(50)) ? QStringLiteral("VAR") : QStringLiteral("YOK");
        t.kalan = t.durum == 1 ? r.Range(1, 400) : 0;
        t.alinan = r.Chance(30) ? r.Range(1, 60) : 0;
        t.verilen = r.Chance(30) ? r.Range(1, 120) : 0;
        t.resim = r.Chance(60) ? 1 : 0;
        InsertStok(s, t);
    }
}

// Account template with name, district and province; SeedCariler cycles through them.
struct CariTanim {
    const char* adi;
    const char* ilce;
    const char* il;
};
const CariTanim kCariler[] = {
    {"YILDIRIM OTO YEDEK PARÇA LTD. ŞTİ.", "Kadıköy", "İstanbul"},
    {"GÜNEŞ OTOMOTİV SAN. VE TİC. A.Ş.", "Çankaya", "Ankara"},
    {"ÖZKAN OTO PARÇA", "Bornova", "İzmir"},
    {"ÇAĞLAR MOTORLU ARAÇLAR LTD. ŞTİ.", "Nilüfer", "Bursa"},
    {"BAŞKENT OTO YEDEK PARÇA", "Yenimahalle", "Ankara"},
    {"EGE ROT BALANS VE YEDEK PARÇA", "Karşıyaka", "İzmir"},
    {"DOĞUŞ OTO ELEKTRİK", "Selçuklu", "Konya"},
    {"AKDENİZ FREN SİSTEMLERİ", "Muratpaşa", "Antalya"},
    {"KARADENİZ OTO MARKET", "Ortahisar", "Trabzon"},
    {"ŞAHİN KARDEŞLER OTOMOTİV", "Şahinbey", "Gaziantep"},
    {"ERCİYES YEDEK PARÇA", "Melikgazi", "Kayseri"},
    {"İLKADIM OTO SANAYİ", "İlkadım", "Samsun"},
    {"ODUNPAZARI DEBRİYAJ MERKEZİ", "Odunpazarı", "Eskişehir"},
    {"SEYHAN OTO AKSESUAR", "Seyhan", "Adana"},
    {"ÜSKÜDAR MOTOR YENİLEME", "Üsküdar", "İstanbul"},
    {"GÖLCÜK FİLTRE DÜNYASI", "Gölcük", "Kocaeli"},
    {"DENİZLİ OTO YAY", "Pamukkale", "Denizli"},
    {"MERSİN ŞANZIMAN", "Yenişehir", "Mersin"},
    {"TOROS AMORTİSÖR", "Tarsus", "Mersin"},
    {"ÇUKUROVA PARÇA DÜNYASI", "Ceyhan", "Adana"},
};

const char* const kIsimler[] = {"Ali Kaya", "Hüseyin Şen", "Fatma Güler", "Mustafa Aydın", "Elif Koç", "Murat Çınar",
                                "Gülşen Öztürk", "İbrahim Yıldız", "Serkan Doğan", "Şule Arslan"};

// Writes four salespeople, sixty accounts, six users and their six workstations. Accounts 1–20
// take the templates' names, and later ones reuse them with a branch suffix. The accounts draw
// from the shared generator, so the seeder order in CreateAndSeed fixes their values.
void SeedCariler(Session& s, Rng& r)
{
    s.Run(QStringLiteral("INSERT INTO SATICI VALUES (1,'Ahmet Yılmaz','0532 411 20 01','ahmet.yilmaz@zelvogroup.com.tr'),"
                         "(2,'Ayşe Demir','0533 512 30 02','ayse.demir@zelvogroup.com.tr'),"
                         "(3,'Mehmet Öztürk','0535 613 40 03','mehmet.ozturk@zelvogroup.com.tr'),"
                         "(4,'Zeynep Çelik','0542 714 50 04','zeynep.celik@zelvogroup.com.tr')"));
    const int n = 60;
    for (int no = 1; no <= n; ++no) {
        // Template index cycles: account 21 uses the first template again.
        const CariTanim& t = kCariler[size_t(no - 1) % std::size(kCariler)];
        QString adi = QString::fromUtf8(t.adi);
        // Branch number from the cycle: accounts 21–40 become "2. ŞUBE" and 41–60 "3. ŞUBE".
        if (no > int(std::size(kCariler))) adi = QStringLiteral("%1 %2. ŞUBE").arg(adi).arg((no - 1) / int(std::size(kCariler)) + 1);
        // Overdue accounts are 3 and every multiple of 7. Account 7 gets 10 + 7 % 40 = 17 late
        // days and 1500 + 7 × 317.35 = 3721.45 overdue.
        const bool gecikme = no == 3 || no % 7 == 0;
        // Values follow the CARI columns by position. The salesperson cycles 1–4, and account 7
        // gets code "120.01.007". Due days are 30 + 15 × (no % 4), so account 3 gets 75. The tax
        // number is empty for multiples of 9, and the discount is 0–20 in steps of 5.
        s.Run(QStringLiteral("INSERT INTO CARI VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
              {no, QStringLiteral("120.01.%1").arg(no, 3, 10, QLatin1Char('0')), adi, (no - 1) % 4 + 1,
               QString::fromUtf8(r.Pick(kIsimler)), no % 3 == 0 ? QStringLiteral("BAYİ") : QStringLiteral("SERVİS"),
               QStringLiteral("YURT İÇİ"), QString::fromUtf8(t.il).toUpper(), QStringLiteral("K%1").arg(no % 5),
               QString(), QString(), QString(), QString(),
               QStringLiteral("%1 Sanayi Sitesi %2. Blok No: %3").arg(QString::fromUtf8(t.ilce)).arg(r.Range(1, 9)).arg(r.Range(1, 80)),
               no % 2 ? QStringLiteral("%1 Cad.").arg(QString::fromUtf8(t.ilce)) : QString(), QString::fromUtf8(t.ilce),
               QString::fromUtf8(t.il), QStringLiteral("Türkiye"), QStringLiteral("%1 V.D.").arg(QString::fromUtf8(t.ilce)),
               no % 9 == 0 ? QString() : QString::number(1000000000ll + no * 7331),
               QStringLiteral("0%1 %2 %3 %4").arg(r.Range(212, 488)).arg(r.Range(200, 999)).arg(r.Range(10, 99)).arg(r.Range(10, 99)),
               QString(), QStringLiteral("0%1 %2 %3 %4").arg(r.Range(212, 488)).arg(r.Range(200, 999)).arg(r.Range(10, 99)).arg(r.Range(10, 99)),
               QString(), QStringLiteral("05%1 %2 %3 %4").arg(r.Range(30, 55)).arg(r.Range(200, 999)).arg(r.Range(10, 99)).arg(r.Range(10, 99)),
               QStringLiteral("info@cari%1.com.tr").arg(no), double(r.Range(0, 4) * 5), 30 + 15 * (no % 4), 60, 2,
               gecikme ? 10 + no % 40 : 0, gecikme ? Yuvarla(1500 + no * 317.35) : 0.0, double(r.Range(0, 50000))});
    }
    // Users of the workstations. Customer types: 1 the salesperson's user (works for the
    // salesperson's accounts), 2 the manager (every account, may change prices), 3 a dealer's
    // own staff, 4 a dealer without campaigns.
    s.Run(QStringLiteral(
        "INSERT INTO KULLANICI VALUES "
        "(1,'AHMET','1234',1,1,1,'ahmet.yilmaz@zelvogroup.com.tr',1),"
        "(2,'YONETICI','1234',2,1,2,'yonetim@zelvogroup.com.tr',2),"
        "(3,'BAYI','1234',3,1,3,'siparis@ozkanotoparca.com.tr',3),"
        "(4,'USTA','1234',4,1,4,'usta@caglarmotorlu.com.tr',4),"
        "(5,'ESKI','1234',5,0,3,'eski@baskentoto.com.tr',1),"
        "(6,'AYSE','5678',2,1,1,'ayse.demir@zelvogroup.com.tr',2)"));
    // KAYITTARIHI 0 is the zero day of DelphiDate.
    s.Run(QStringLiteral("INSERT INTO ISTASYON VALUES ('ZELVO-DEMO-1',1,0),('ZELVO-DEMO-2',2,0),('ZELVO-DEMO-3',3,0),"
                         "('ZELVO-DEMO-4',4,0),('ZELVO-DEMO-5',5,0),('ZELVO-DEMO-6',6,0)"));
}

// The pricing fields of one stock row that basket, order and invoice lines copy.
struct StokFiyat {
    QString barkod, adi;
    double liste, kamp, i1, i2, i3, i4, kdv;
    int k;
};
// Reads one stock row's pricing by number and takes the first result row, so the number must exist
// in STOK.
StokFiyat Fiyat(Session& s, int no)
{
    auto rows = s.Rows(QStringLiteral("SELECT BARKOD, ADI, LISTEFIYAT, KAMPFIYAT, IND1, IND2, IND3, IND4, KDV, K FROM STOK WHERE STOKNO=?"), {no});
    const auto& v = rows.at(0);
    return {v[0].toString(), v[1].toString(), v[2].toDouble(), v[3].toDouble(), v[4].toDouble(), v[5].toDouble(),
            v[6].toDouble(), v[7].toDouble(), v[8].toDouble(), v[9].toInt()};
}

// The totals of an invoice, summed over its lines.
struct FaturaToplam {
    // Gross, discount, net and tax, each a sum of already rounded line values; callers round the
    // sums again to drop floating drift.
    double toplam = 0, indirim = 0, matrah = 0, kdv = 0;
};

// Writes 1..enCokSatir random lines (each of 1..enCokMiktar pieces) of invoice `faturaNo`
// from line number `satirNo` on, and returns their totals.
FaturaToplam FaturaSatirlari(Session& s, Rng& r, int faturaNo, int& satirNo, int enCokSatir, int enCokMiktar)
{
    // satirNo is shared by reference, so line keys keep rising across invoices and across both
    // callers. The caller must pass the next free FATURASATIR key.
    FaturaToplam t;
    const int satir = r.Range(1, enCokSatir);
    for (int j = 0; j < satir; ++j) {
        const int no = r.Range(1, ornek::kStokSayisi);
        const StokFiyat f = Fiyat(s, no);
        // Campaign rows are priced at their campaign price, others at list price; baskets and
        // orders use the same rule.
        const double fiyat = f.k ? f.kamp : f.liste;
        const double miktar = r.Range(1, enCokMiktar);
        // FATURASATIR stores only IND1 and IND2, so the third and fourth discounts are passed as 0
        // and the stored totals match the stored rates.
        const SatirTutar st = HesaplaSatir(fiyat, miktar, f.i1, f.i2, 0, 0, f.kdv);
        s.Run(QStringLiteral("INSERT INTO FATURASATIR VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
              {satirNo++, faturaNo, no, miktar, fiyat, f.i1, f.i2, f.kdv, st.Tutar, st.IndirimTutar, st.NetTutar, st.VergiTutari});
        t.toplam += st.Tutar;
        t.indirim += st.IndirimTutar;
        t.matrah += st.NetTutar;
        t.kdv += st.VergiTutari;
    }
    return t;
}

// Fills baskets for accounts 1–20 and previous orders for all sixty. Each line is priced through
// Fiyat and HesaplaSatir from the stock row as it stands. Dates are day numbers counted back from
// bugun.
void SeedSepetVeSiparis(Session& s, Rng& r, double bugun)
{
    // Template for "H:MM" times. Hours 8–18 are unpadded and minutes 10–59 always have two digits,
    // e.g. "8:15".
    const QString saat = QStringLiteral("%1:%2");
    // Baskets of the first twenty accounts.
    for (int cari = 1; cari <= 20; ++cari) {
        // Account 4 always has an empty basket.
        const int lines = cari == 4 ? 0 : r.Range(1, 4);
        for (int i = 0; i < lines; ++i) {
            // Numbers from 4 on, the range the SeedStok loop generates.
            const int no = r.Range(4, ornek::kStokSayisi);
            const StokFiyat f = Fiyat(s, no);
            const double fiyat = f.k ? f.kamp : f.liste;
            const double miktar = r.Range(1, 6);
            const SatirTutar t = HesaplaSatir(fiyat, miktar, f.i1, f.i2, f.i3, f.i4, f.kdv);
            // Lines are entered as user 3 ("BAYI"), left unselected (SEC 0), and dated 0–5 days
            // back.
            s.Run(QStringLiteral("INSERT INTO SEPET (CARINO,STOKNO,BARKOD,STOKADI,MIKTAR,KDV,BIRIMFIYAT,IND1,IND2,IND3,IND4,K,"
                                 "TUTAR,INDIRIMTUTAR,NETTUTAR,NETBIRIMFIYAT,VERGITUTARI,KDVLITUTAR,SEC,VERENIDNO,VEREN,TARIH,SAAT,ACIKLAMA)"
                                 " VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {cari, no, f.barkod, f.adi, miktar, f.kdv, fiyat, f.i1, f.i2, f.i3, f.i4, f.k, t.Tutar, t.IndirimTutar,
                   t.NetTutar, t.NetBirimFiyat, t.VergiTutari, t.KdvliTutar, 0, 3, QStringLiteral("BAYI"),
                   bugun - r.Range(0, 5), saat.arg(r.Range(8, 18)).arg(r.Range(10, 59)), QString()});
        }
    }
    // Previous orders: every state appears, the demo dealer (account 3) has one of each.
    static const char* const kNotlar[] = {"Acil lazım, öğlene kadar gönderebilir misiniz?", "", "Faturayı şirket adına kesiniz.",
                                          "Kargo ücreti alıcıya.", ""};
    static const char* const kAlanNot[] = {"Siparişiniz alınmıştır.", "Eksik ürün tedarik ediliyor.", "", "Yarın sevk edilecek."};
    for (int cari = 1; cari <= 60; ++cari) {
        // Account 3 gets six orders in states 2 to 7 in turn. Other accounts get 0–4 orders in
        // random states 2–7.
        const int adet = cari == 3 ? 6 : r.Range(0, 4);
        for (int k = 0; k < adet; ++k) {
            const int durum = cari == 3 ? 2 + k : r.Range(2, 7);
            const double tarih = bugun - r.Range(1, 120);
            const int teslim = r.Range(1, 3), kargo = r.Range(1, 3);
            // The firm follows the cargo kind as in KARGOFIRMA's TURNO: kind 1 takes firms 1–3,
            // kind 2 firms 4–5, and kind 3 firm 6.
            const int firma = kargo == 1 ? r.Range(1, 3) : kargo == 2 ? r.Range(4, 5) : 6;
            s.Run(QStringLiteral("INSERT INTO SIPARIS (CARINO,TARIH,SAAT,KUR,KURTL,VERENIDNO,VEREN,TESLIMID,KARGOID,KARGOFIRMAID,"
                                 "DURUMKOD,VERENINNOTU,ALANNOTU,SATICINOTU) VALUES (?,?,?,'TL',1,?,?,?,?,?,?,?,?,?)"),
                  {cari, tarih, saat.arg(r.Range(8, 18)).arg(r.Range(10, 59)), 3, QStringLiteral("BAYI"), teslim, kargo, firma,
                   durum, QString::fromUtf8(r.Pick(kNotlar)), QString::fromUtf8(r.Pick(kAlanNot)),
                   r.Chance(30) ? QStringLiteral("Müşteriye ek iskonto tanındı.") : QString()});
            // IDNO comes from the database and is read straight after the order insert, so the
            // lines below point at this order.
            const qint64 idno = s.LastId();
            const int satir = r.Range(1, 5);
            for (int j = 0; j < satir; ++j) {
                // The first line of each of account 3's orders is the fixed balata row.
                const int no = (cari == 3 && j == 0) ? ornek::kBalataStokNo : r.Range(1, ornek::kStokSayisi);
                const StokFiyat f = Fiyat(s, no);
                const double fiyat = f.k ? f.kamp : f.liste;
                const double miktar = r.Range(1, 10);
                // Delivered amount by state: 7 delivers all and 5 half rounded down (7 pieces → 3
                // delivered, KALAN 4). Other states deliver none.
                const double teslimEdilen = durum == 7 ? miktar : durum == 5 ? std::floor(miktar / 2) : 0;
                const SatirTutar t = HesaplaSatir(fiyat, miktar, f.i1, f.i2, f.i3, f.i4, f.kdv);
                s.Run(QStringLiteral("INSERT INTO SIPARISSATIR (IDNO,SEPETSIRANO,CARINO,STOKNO,BARKOD,STOKADI,MIKTAR,TESLIMEDILEN,"
                                     "KALAN,BIRIMFIYAT,ILKFIYAT,IND1,IND2,IND3,IND4,KDV,TUTAR,INDIRIMTUTAR,NETTUTAR,NETBIRIMFIYAT,"
                                     "VERGITUTARI,VERENIDNO,VEREN,TARIH,SAAT) VALUES (?,0,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,3,'BAYI',?,?)"),
                      {idno, cari, no, f.barkod, f.adi, miktar, teslimEdilen, miktar - teslimEdilen, fiyat, fiyat, f.i1,
                       f.i2, f.i3, f.i4, f.kdv, t.Tutar, t.IndirimTutar, t.NetTutar, t.NetBirimFiyat, t.VergiTutari, tarih,
                       QStringLiteral("10:00")});
            }
        }
    }
}

// For each of the sixty accounts, writes 2–6 sales invoices with lines and 1–4 collections or
// payments. Invoices are numbered from 10001, movements from 50001 and virtual POS receipts from
// 1, running on across all accounts.
void SeedFaturaVeTahsilat(Session& s, Rng& r, double bugun)
{
    static const char* const kSatici[] = {"", "Ahmet Yılmaz", "Ayşe Demir", "Mehmet Öztürk", "Zeynep Çelik"};
    int faturaNo = 10001, tahsilatNo = 50001, sanalpos = 1;
    int satirNo = 1;
    for (int cari = 1; cari <= 60; ++cari) {
        const int faturalar = r.Range(2, 6);
        for (int k = 0; k < faturalar; ++k) {
            // Only the fourth invoice is a return, so only accounts that draw four or more
            // invoices have one.
            const bool iade = k == 3;
            const double tarih = bugun - r.Range(5, 180);
            // Lines are written first so the head row can take their totals, with up to six lines
            // of up to eight pieces each.
            const auto [toplam, indirim, matrah, kdv] = FaturaSatirlari(s, r, faturaNo, satirNo, 6, 8);
            // The document number is a prefix plus the number padded to six digits, so 10001 gives
            // "…010001". The order number is 9000 lower ("SİP1001"), and the order date two days
            // before the invoice. The salesperson name cycles with the account like SATICINO and
            // never takes the empty first entry.
            s.Run(QStringLiteral("INSERT INTO FATURA VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {faturaNo, cari, QStringLiteral("ZLV2026%1").arg(faturaNo, 6, 10, QLatin1Char('0')), tarih,
                   iade ? QStringLiteral("Satış İade Faturası") : QStringLiteral("Satış Faturası"),
                   QString::fromUtf8(kSatici[(cari - 1) % 4 + 1]), 30 + 15 * (cari % 4),
                   QStringLiteral("İRS%1").arg(faturaNo), QStringLiteral("SİP%1").arg(faturaNo - 9000), tarih - 2,
                   QString(), Yuvarla(toplam), Yuvarla(indirim), Yuvarla(matrah), Yuvarla(kdv), Yuvarla(matrah + kdv)});
            ++faturaNo;
        }
        const int tahsilatlar = r.Range(1, 4);
        for (int k = 0; k < tahsilatlar; ++k) {
            const int cins = r.Range(0, 3);
            // Kind 0 is a card, and account 3's first movement is forced to a card so the demo
            // dealer always has one. Otherwise kind 1 is cash, 2 a transfer, and 3 a payment
            // (Tediye) by transfer.
            const bool kart = cins == 0 || (cari == 3 && k == 0);
            const bool tediye = !kart && cins == 3;
            const double tarih = bugun - r.Range(1, 170);
            // Card movements fall due 30 days after their date and take the next virtual POS
            // number; others get 0. Amounts run from 500.00 to 25000.00.
            s.Run(QStringLiteral("INSERT INTO TAHSILAT VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
                  {tahsilatNo, cari, tarih, tediye ? QStringLiteral("Tediye") : QStringLiteral("Tahsilat"),
                   kart ? QStringLiteral("Kredi Kartı") : cins == 1 ? QStringLiteral("Nakit") : QStringLiteral("Havale/EFT"),
                   QStringLiteral("TH%1").arg(tahsilatNo), tarih + (kart ? 30 : 0), Yuvarla(r.Range(50000, 2500000) / 100.0),
                   kart ? QStringLiteral("Sanal POS tahsilatı") : tediye ? QStringLiteral("İade ödemesi") : QStringLiteral("Cari hesaba ödeme"),
                   QStringLiteral("R%1").arg(r.Range(100000, 999999)), QStringLiteral("%1:%2").arg(r.Range(9, 17)).arg(r.Range(10, 59)),
                   kart ? sanalpos++ : 0});
            ++tahsilatNo;
        }
    }
}

// Two years of the demo dealer's history (account 3), so that its statement scrolls and
// shows every kind of movement: sales invoices and their returns, purchase invoices (the
// distributor bought parts from the dealer: a credit), collections in cash, by transfer
// and by card (each card payment with its receipt), payments, and other kinds that open
// no document (cheques, transfers between accounts). A generator of its own, after every
// other table is filled, so the rest of the sample data stays as it was.
void SeedEkstreGecmisi(Session& s, double bugun)
{
    Rng r(20240611);
    const int cari = 3;
    // Numbers continue after the highest already written, so this must run after
    // SeedFaturaVeTahsilat.
    int faturaNo = int(s.Int(QStringLiteral("SELECT max(IDNO) FROM FATURA"))) + 1;
    int satirNo = int(s.Int(QStringLiteral("SELECT max(SIRANO) FROM FATURASATIR"))) + 1;
    int tahsilatNo = int(s.Int(QStringLiteral("SELECT max(IDNO) FROM TAHSILAT"))) + 1;
    int sanalpos = int(s.Int(QStringLiteral("SELECT max(SANALPOSNO) FROM TAHSILAT"))) + 1;
    for (int k = 0; k < 36; ++k) {
        // 200 to 720 days back, older than every date the other invoice seeder writes.
        const double tarih = bugun - 200 - r.Range(0, 520);
        // Purchase invoices fall at k = 4, 13, 22 and 31, and returns at k = 3, 10, 17 and 24. At
        // 31 both tests hold, and the purchase test is checked first. All other invoices are
        // sales.
        const char* tur = k % 9 == 4 ? "Alış Faturası" : k % 7 == 3 ? "Satış İade Faturası" : "Satış Faturası";
        const auto [toplam, indirim, matrah, kdv] = FaturaSatirlari(s, r, faturaNo, satirNo, 5, 6);
        s.Run(QStringLiteral("INSERT INTO FATURA VALUES (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
              {faturaNo, cari, QStringLiteral("ZLV2025%1").arg(faturaNo, 6, 10, QLatin1Char('0')), tarih, QString::fromUtf8(tur),
               QStringLiteral("Mehmet Öztürk"), 45, QStringLiteral("İRS%1").arg(faturaNo), QStringLiteral("SİP%1").arg(faturaNo - 9000),
               tarih - 2, QString(), Yuvarla(toplam), Yuvarla(indirim), Yuvarla(matrah), Yuvarla(kdv), Yuvarla(matrah + kdv)});
        ++faturaNo;
    }
    struct Tur {
        const char* turadi;
        const char* cins;
        const char* aciklama;
    };
    // Cycled by k % 6, so the 24 movements give four of each kind, including four card receipts
    // with new virtual POS numbers.
    const Tur turler[] = {
        {"Tahsilat", "Nakit", "Cari hesaba ödeme"},
        {"Tahsilat", "Havale/EFT", "Cari hesaba ödeme"},
        {"Tahsilat", "Kredi Kartı", "Sanal POS tahsilatı"},
        {"Tediye", "Havale/EFT", "İade ödemesi"},
        {"Çek Tahsilatı", "Çek", "Müşteri çeki"},
        {"Virman", "Virman", "Hesaplar arası aktarım"},
    };
    for (int k = 0; k < 24; ++k) {
        const Tur& t = turler[size_t(k % int(std::size(turler)))];
        // Compares the UTF-8 bytes of cins with the card kind's text.
        const bool kart = QByteArray(t.cins) == "Kredi Kartı";
        const double tarih = bugun - 200 - r.Range(0, 520);
        s.Run(QStringLiteral("INSERT INTO TAHSILAT VALUES (?,?,?,?,?,?,?,?,?,?,?,?)"),
              {tahsilatNo, cari, tarih, QString::fromUtf8(t.turadi), QString::fromUtf8(t.cins), QStringLiteral("TH%1").arg(tahsilatNo),
               tarih + (kart ? 30 : 0), Yuvarla(r.Range(400000, 6000000) / 100.0), QString::fromUtf8(t.aciklama),
               QStringLiteral("R%1").arg(r.Range(100000, 999999)), QStringLiteral("%1:%2").arg(r.Range(9, 17)).arg(r.Range(10, 59)),
               kart ? sanalpos++ : 0});
        ++tahsilatNo;
    }
}

// Writes the announcements numbered from 1 in table order with their REKLAM flag. Pictured ones
// store HexText of AnnouncementJpeg for their number, and the last one stores empty picture text.
void SeedDuyuru(Session& s)
{
    struct D {
        const char* baslik;
        const char* arama;
        int reklam;
        bool resimli = true;
    };
    // Every kind of search key: the two fixed keys, catalogue searches, an empty key,
    // blanks only, and an announcement without picture text.
    const D kDuyurular[] = {
        {"Kış Kampanyası Başladı", "#KAMPANYA#", 0},
        {"Yeni Gelen Ürünler", "#YENİ#", 0},
        {"Fren Balatalarında Özel Fiyatlar", "FREN BALATASI", 0},
        {"Bayram Tatili Sevkiyat Programı", "", 0},
        {"Depo Sayımı Nedeniyle Kısa Çalışma", "   ", 0},
        {"Şubat Ayı Kampanyalı Ürünler", "#KAMPANYA#", 1},
        {"Yeni Debriyaj Setleri Stokta", "#YENİ#", 1},
        {"Filtrelerde Büyük İndirim", "FILTRE", 1},
        {"Yeni Sipariş Saatleri", "FILTRE", 0, false},
    };
    int no = 1;
    for (const D& d : kDuyurular) {
        const QString baslik = QString::fromUtf8(d.baslik);
        s.Run(QStringLiteral("INSERT INTO DUYURU VALUES (?,?,?,?,?)"),
              {no, baslik, QString::fromUtf8(d.arama), d.resimli ? HexText(AnnouncementJpeg(no)) : QString(),
               d.reklam});
        ++no;
    }
}

}  // namespace

// Creates the schema and fills every table; today only sets the base of the date numbers, so one
// day always gives the same database. The order matters: stock comes before every seeder that
// prices lines. The shared generator r is consumed by accounts, then baskets and orders, then
// invoices. The statement history numbers its rows after the invoices.
void CreateAndSeed(Session& s, const QDate& today)
{
    s.Exec(kSchema);
    Rng r(19991231);
    const double bugun = DelphiDate(today);

    s.Run(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES ('KAYANYAZI', ?)"),
          {QStringLiteral("<b>Zelvo Group B2B</b> sistemine hoş geldiniz. <font color=\"#D00000\">Kış kampanyası</font> "
                          "başladı: seçili fren ve filtre ürünlerinde <i>%15'e varan ek indirim</i>. "
                          "Saat 16:00'ya kadar verilen siparişler aynı gün kargoda!")});
    // Banner images go in the blob column VERI, while the welcome text above sits in DEGER as
    // HTML.
    s.Run(QStringLiteral("INSERT INTO AYAR (ANAHTAR, VERI) VALUES ('BANNER1', ?), ('BANNER2', ?), ('BANNER3', ?)"),
          {MainBannerGif(), UpperBannerGif(), LowerBannerBmp()});

    s.Run(QStringLiteral("INSERT INTO TESLIM VALUES (1,'Depodan Teslim'),(2,'Adrese Teslim'),(3,'Servis Aracı ile')"));
    s.Run(QStringLiteral("INSERT INTO KARGOTUR VALUES (1,'Anlaşmalı Kargo'),(2,'Ambar'),(3,'Kurye')"));
    // The doubled quote is SQL's escape for an apostrophe. TURNO ties each firm to a KARGOTUR
    // kind, which the order seeder follows when choosing firms.
    s.Run(QStringLiteral(
        "INSERT INTO KARGOFIRMA VALUES "
        "(1,1,'Hızlı Kargo','Saat 16:00''dan sonra verilen siparişler ertesi gün çıkar.'),"
        "(2,1,'Yıldırım Kargo','Desi hesabı alıcıya aittir.'),"
        "(3,1,'Anadolu Kargo',''),"
        "(4,2,'Öztaş Ambarı','Sadece Ege bölgesine sevkiyat yapılır.'),"
        "(5,2,'Güven Nakliyat','Ağır parçalar için uygundur.'),"
        "(6,3,'Şehir İçi Kurye','Yalnızca şehir içi teslimat; teslim süresi 2 saattir.')"));

    // Stock first, because every later seeder prices its lines from STOK through Fiyat.
    SeedStok(s);
    SeedCariler(s, r);
    SeedSepetVeSiparis(s, r, bugun);
    SeedFaturaVeTahsilat(s, r, bugun);
    SeedDuyuru(s);
    SeedEkstreGecmisi(s, bugun);
}

}  // namespace standin
