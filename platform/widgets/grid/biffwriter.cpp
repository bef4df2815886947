/*
 * Builds an Excel 97-2003 workbook in memory. AddSheet, Style, SetColumnWidth and the Write calls
 * only collect sheets, cells, formats, styles and interned strings. WorkbookStream serialises all
 * of these in one pass: global records, the shared string table with its index, then each sheet,
 * patching each sheet's offset into its entry once that offset is known. Save wraps the stream
 * with CompoundFile.
 */
#include "platform/widgets/grid/biffwriter.h"

#include "platform/rtl/textcut.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace xls {

namespace {
constexpr int kMaxRecordData = 8224;  // BIFF8 limit of one record's data
constexpr int kBuiltinXfs = 16;       // 15 style XFs and the default cell XF
constexpr int kBoldFont = 5;          // font index 4 does not exist in BIFF

// Little-endian appender: u16(0x1234) adds 0x34 then 0x12, u32 writes its low half first, and f64
// writes the double's raw bit pattern in the same way.
class Bytes {
public:
    QByteArray b;
    void u8(int v) { b.append(char(quint8(v))); }
    void u16(int v)
    {
        u8(v & 0xFF);
        u8((v >> 8) & 0xFF);
    }
    void u32(quint32 v)
    {
        u16(int(v & 0xFFFF));
        u16(int(v >> 16));
    }
    void f64(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        u32(quint32(bits & 0xFFFFFFFFu));
        u32(quint32(bits >> 32));
    }
    void utf16(const QString& s)
    {
        for (QChar c : s) u16(c.unicode());
    }
    // "Short" unicode string: 8-bit length, flags, UTF-16 characters.
    void shortString(const QString& s)
    {
        // The length is a single byte counted in UTF-16 units, so only short texts come here:
        // sheet names cut to 31 units, and the font name.
        u8(int(s.size()));
        u8(1);
        utf16(s);
    }
    // Unicode string with a 16-bit length.
    void longString(const QString& s)
    {
        u16(int(s.size()));
        u8(1);
        utf16(s);
    }
};

// Of the UTF-16 units of `s` from `at` on, how many fit into `room` units without ending
// between the two halves of a surrogate pair.
qsizetype WholeUnits(const QString& s, qsizetype at, qsizetype room)
{
    // Example: s holds 'a' and one emoji (units a, high, low), at 0, room 2. Take is 2, but unit 1
    // is a high surrogate followed by a low one, so 1 is returned and the pair moves on whole.
    qsizetype take = std::min(room, s.size() - at);
    if (take > 0 && at + take < s.size() && s.at(at + take - 1).isHighSurrogate() && s.at(at + take).isLowSurrogate())
        --take;
    return take;
}

// Each record is a 4-byte header (type, data length) followed by the data; the offsets into record
// data computed elsewhere add these 4 bytes.
void Record(QByteArray& out, int type, const QByteArray& data)
{
    Bytes h;
    h.u16(type);
    h.u16(int(data.size()));
    out += h.b;
    out += data;
}

QByteArray Bof(int kind)
{
    Bytes d;
    d.u16(0x0600);
    d.u16(kind);
    d.u16(0x0DBB);
    d.u16(0x07CC);
    d.u32(0);
    d.u32(6);
    return d.b;
}

QByteArray XfRecord(int font, int format, bool style, int usedAttr)
{
    Bytes d;
    d.u16(font);
    d.u16(format);
    d.u16(style ? 0xFFF5 : 0x0001);  // locked; style XFs have no parent
    d.u8(0x20);                      // general alignment, bottom
    d.u8(0);
    d.u8(0);
    d.u8(usedAttr);
    d.u32(0);
    d.u32(0);
    d.u16(0x20C0);  // pattern colours: automatic
    return d.b;
}
}  // namespace

TBiffWorkbook::TBiffWorkbook() = default;

int TBiffWorkbook::AddSheet(const QString& name)
{
    // Cut to 31 whole characters, then each listed character becomes '_'; a name left empty is
    // built from the sheet's 1-based position, so the third sheet becomes Sayfa3.
    QString n = WholeCharsHead(name, 31).toString();
    for (QChar bad : {u':', u'\\', u'/', u'?', u'*', u'[', u']'}) n.replace(bad, u'_');
    if (n.isEmpty()) n = QStringLiteral("Sayfa%1").arg(FSheets.size() + 1);
    FSheets.push_back(Sheet{n, {}, {}});
    return int(FSheets.size()) - 1;
}

// Formats are numbered from 164 and XFs from 16, each in order of first use, and each combination
// is made once. The first call Style("0.00", true) creates format 164 and returns XF 16; a later
// identical call returns 16 again.
int TBiffWorkbook::Style(const QString& numberFormat, bool bold)
{
    int format = 0;
    if (!numberFormat.isEmpty()) {
        auto it = std::find(FFormats.begin(), FFormats.end(), numberFormat);
        if (it == FFormats.end()) {
            FFormats.push_back(numberFormat);
            it = FFormats.end() - 1;
        }
        format = 164 + int(it - FFormats.begin());
    }
    const int font = bold ? kBoldFont : 0;
    // No format and no bold is the default cell XF, index 15, after the 15 style XFs.
    if (format == 0 && font == 0) return 15;
    for (size_t i = 0; i < FXfs.size(); ++i)
        if (FXfs[i].font == font && FXfs[i].format == format) return kBuiltinXfs + int(i);
    FXfs.push_back(Xf{font, format});
    return kBuiltinXfs + int(FXfs.size()) - 1;
}

void TBiffWorkbook::SetColumnWidth(int sheet, int col, double characters)
{
    // A later width for the same column replaces the earlier one; at() throws std::out_of_range
    // for an unknown sheet index.
    FSheets.at(size_t(sheet)).widths[col] = characters;
}

quint32 TBiffWorkbook::Intern(const QString& s)
{
    // Every call is counted, repeats included, while FStrings and FStringIndex hold each distinct
    // text once; both counts head the shared string table.
    ++FStringRefs;
    auto it = FStringIndex.find(s);
    if (it != FStringIndex.end()) return it->second;
    const auto i = quint32(FStrings.size());
    FStrings.push_back(s);
    FStringIndex.emplace(s, i);
    return i;
}

void TBiffWorkbook::WriteString(int sheet, int row, int col, const QString& text, int style)
{
    // A cell holds at most 32767 characters in Excel: a longer text is cut where a
    // character ends, and shows the cut.
    QString kept = ShownPart(text, kMaxCellChars);
    // A lone half of a surrogate pair is no text: readers refuse the whole file for it.
    if (!kept.isValidUtf16()) {
        for (qsizetype i = 0; i < kept.size(); ++i) {
            if (kept.at(i).isHighSurrogate() && i + 1 < kept.size() && kept.at(i + 1).isLowSurrogate())
                ++i;
            else if (kept.at(i).isSurrogate())
                kept[i] = QChar::ReplacementCharacter;
        }
    }
    FSheets.at(size_t(sheet)).cells.push_back(Cell{row, col, style < 0 ? 15 : style, true, 0.0, Intern(kept)});
}

void TBiffWorkbook::WriteNumber(int sheet, int row, int col, double value, int style)
{
    if (!std::isfinite(value)) {
        // NaN and the infinities go in as their QString::number text, such as "nan" or "inf".
        WriteString(sheet, row, col, QString::number(value), style);
        return;
    }
    FSheets.at(size_t(sheet)).cells.push_back(Cell{row, col, style < 0 ? 15 : style, false, value, 0});
}

QByteArray TBiffWorkbook::WorkbookStream() const
{
    QByteArray out;
    // ---- globals
    Record(out, 0x0809, Bof(0x0005));
    {
        Bytes d;
        d.u16(1200);  // strings are UTF-16
        Record(out, 0x0042, d.b);
    }
    {
        Bytes d;
        d.u16(0);
        d.u16(0);
        d.u16(0x4000);
        d.u16(0x2000);
        d.u16(0x0038);
        d.u16(0);
        d.u16(0);
        d.u16(1);
        d.u16(0x0258);
        Record(out, 0x003D, d.b);
    }
    for (int i = 0; i < 5; ++i) {
        Bytes d;
        d.u16(200);  // 10 points
        d.u16(i == 4 ? 1 : 0);
        d.u16(0x7FFF);
        d.u16(i == 4 ? 700 : 400);  // the fifth record is font index 5: bold
        d.u16(0);
        d.u8(0);
        d.u8(0);
        d.u8(0);
        d.u8(0);
        d.shortString(QStringLiteral("Arial"));
        Record(out, 0x0031, d.b);
    }
    for (size_t i = 0; i < FFormats.size(); ++i) {
        Bytes d;
        d.u16(164 + int(i));
        d.longString(FFormats[i]);
        Record(out, 0x041E, d.b);
    }
    for (int i = 0; i < 15; ++i) Record(out, 0x00E0, XfRecord(0, 0, true, i == 0 ? 0x00 : 0xF4));
    Record(out, 0x00E0, XfRecord(0, 0, false, 0x00));
    for (const Xf& x : FXfs) Record(out, 0x00E0, XfRecord(x.font, x.format, false, 0xFC));
    {
        Bytes d;
        d.u16(0x8000);  // built-in style "Normal" on XF 0
        d.u8(0);
        d.u8(0xFF);
        Record(out, 0x0293, d.b);
    }
    std::vector<int> sheetPosFields;  // where each BOUNDSHEET's stream offset goes
    for (const Sheet& s : FSheets) {
        Bytes d;
        d.u32(0);
        d.u16(0);
        d.shortString(s.name);
        // The +4 skips the record header: the offset field is the first four data bytes, written
        // as 0 here and filled in when the sheet's turn comes below.
        sheetPosFields.push_back(int(out.size()) + 4);
        Record(out, 0x0085, d.b);
    }

    // ---- shared strings, split into CONTINUE records where they do not fit. A string's
    // header (length and flags) and each character stay whole within one record: a
    // surrogate pair split across two records would leave each record's piece no text
    // (readers decode piece by piece and refuse the file).
    {
        std::vector<QByteArray> records;
        struct Anchor {
            size_t record;
            int offset;
        };
        std::vector<Anchor> anchors;
        // One anchor per bucket strings, with at least 8 per bucket: 100 strings give 8 and 20000
        // give 20.
        const int bucket = std::max(8, int(std::ceil(double(FStrings.size()) / 1000.0)));
        Bytes cur;
        cur.u32(FStringRefs);
        cur.u32(quint32(FStrings.size()));
        for (size_t i = 0; i < FStrings.size(); ++i) {
            const QString& s = FStrings[i];
            const int first = int(WholeUnits(s, 0, 2)) * 2;  // the first character's bytes
            // Checked before each string: its 3 header bytes plus the 2 or 4 bytes of its first
            // character (0 for an empty string) must still fit, otherwise the current record is
            // closed first.
            if (cur.b.size() + 3 + first > kMaxRecordData) {
                records.push_back(cur.b);
                cur.b.clear();
            }
            // An anchor records where the string's header starts: the record index and the byte
            // offset within that record's data.
            if (i % size_t(bucket) == 0) anchors.push_back({records.size(), int(cur.b.size())});
            cur.u16(int(s.size()));
            cur.u8(1);
            int done = 0;
            const int n = int(s.size());
            while (done < n) {
                // Room is counted in UTF-16 units. When it is 0, or when only half a pair would
                // fit, take is 0 and the loop just opens a new record.
                const int room = (kMaxRecordData - int(cur.b.size())) / 2;
                const int take = int(WholeUnits(s, done, room));
                cur.utf16(s.mid(done, take));
                done += take;
                if (done < n) {
                    records.push_back(cur.b);
                    cur.b.clear();
                    cur.u8(1);  // a continued string repeats its flags
                }
            }
        }
        records.push_back(cur.b);
        std::vector<int> recordStart;
        for (size_t i = 0; i < records.size(); ++i) {
            recordStart.push_back(int(out.size()));
            Record(out, i == 0 ? 0x00FC : 0x003C, records[i]);
        }
        Bytes ext;
        ext.u16(bucket);
        for (const Anchor& a : anchors) {
            // Each anchor is written as an absolute stream position (record start plus header plus
            // offset) and as its position within the record, header included.
            ext.u32(quint32(recordStart[a.record] + 4 + a.offset));
            ext.u16(4 + a.offset);
            ext.u16(0);
        }
        Record(out, 0x00FF, ext.b);
    }
    Record(out, 0x000A, QByteArray());

    // ---- sheets
    for (size_t si = 0; si < FSheets.size(); ++si) {
        const Sheet& s = FSheets[si];
        const quint32 pos = quint32(out.size());
        // Fills the field reserved in this sheet's entry above with the offset where the sheet's
        // records begin.
        qToLittleEndian<quint32>(pos, reinterpret_cast<uchar*>(out.data() + sheetPosFields[si]));
        Record(out, 0x0809, Bof(0x0010));
        for (const auto& [col, width] : s.widths) {
            Bytes d;
            d.u16(col);
            d.u16(col);
            // The width is in 1/256 of a character, so 12 characters give 3072.
            d.u16(quint16(std::clamp(width * 256.0, 0.0, double(0xFF00))));  // clamped before converting
            d.u16(15);
            d.u16(0);
            d.u16(0);
            Record(out, 0x007D, d.b);
        }
        // For a sheet with no cells both stay -1, so the dimensions written are 0 rows and 0
        // columns.
        int lastRow = -1, lastCol = -1;
        for (const Cell& c : s.cells) {
            lastRow = std::max(lastRow, c.row);
            lastCol = std::max(lastCol, c.col);
        }
        {
            Bytes d;
            d.u32(0);
            d.u32(quint32(lastRow + 1));
            d.u16(0);
            d.u16(lastCol + 1);
            d.u16(0);
            Record(out, 0x0200, d.b);
        }
        // Sorted into row-then-column order on a copy, since the method is const; stable_sort
        // keeps cells written twice at one place in their writing order.
        std::vector<Cell> cells = s.cells;
        std::stable_sort(cells.begin(), cells.end(),
                         [](const Cell& a, const Cell& b) { return a.row != b.row ? a.row < b.row : a.col < b.col; });
        for (const Cell& c : cells) {
            Bytes d;
            d.u16(c.row);
            d.u16(c.col);
            d.u16(c.xf);
            if (c.text) {
                d.u32(c.sst);
                Record(out, 0x00FD, d.b);
            } else {
                d.f64(c.number);
                Record(out, 0x0203, d.b);
            }
        }
        {
            Bytes d;
            d.u16(si == 0 ? 0x06B6 : 0x00B6);  // grid lines, headers, zeros; the first sheet selected
            d.u16(0);
            d.u16(0);
            d.u32(0x40);
            d.u16(0);
            d.u16(0);
            d.u32(0);
            Record(out, 0x023E, d.b);
        }
        Record(out, 0x000A, QByteArray());
    }
    return out;
}

QByteArray TBiffWorkbook::Save() const { return CompoundFile(WorkbookStream()); }

// Layout: a 512-byte header, then the workbook sectors, one directory sector, the FAT sectors and
// the DIF sectors, in that order; sector n starts at byte 512 * (n + 1).
QByteArray CompoundFile(const QByteArray& workbookStream)
{
    constexpr int S = 512;
    constexpr quint32 kFree = 0xFFFFFFFF, kEnd = 0xFFFFFFFE, kFatSect = 0xFFFFFFFD, kDifSect = 0xFFFFFFFC;
    QByteArray wb = workbookStream;
    // Streams below 4096 bytes would belong in the mini stream: pad instead.
    if (wb.size() < 4096) wb.append(4096 - wb.size(), '\0');
    if (wb.size() % S) wb.append(S - wb.size() % S, '\0');
    const quint32 W = quint32(wb.size() / S);
    const quint32 D = 1;
    quint32 F = 1, X = 0;
    // The FAT must map every sector, itself and the DIF sectors included, at 128 entries per
    // sector. The header lists 109 FAT sectors and each DIF sector 127 more, so the loop repeats
    // until the counts settle. Example with W = 20000: F goes from 1 to 157 with X 1, then to 158
    // with X 1, and then stays there.
    for (;;) {
        const quint32 total = W + D + F + X;
        const quint32 needF = (total + 127) / 128;
        const quint32 needX = needF > 109 ? (needF - 109 + 126) / 127 : 0;
        if (needF == F && needX == X) break;
        F = needF;
        X = needX;
    }
    const quint32 dirSector = W, fatStart = W + D, difStart = W + D + F;

    std::vector<quint32> fat(size_t(F) * 128, kFree);
    // The workbook fills sectors 0 to W-1 as one chain: each sector points to the next, and the
    // last points to kEnd.
    for (quint32 i = 0; i < W; ++i) fat[i] = (i + 1 < W) ? i + 1 : kEnd;
    fat[dirSector] = kEnd;
    for (quint32 i = 0; i < F; ++i) fat[fatStart + i] = kFatSect;
    for (quint32 i = 0; i < X; ++i) fat[difStart + i] = kDifSect;

    // The header is exactly one sector: 76 bytes of fields plus 109 four-byte FAT sector slots.
    Bytes h;
    h.b.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    h.b.append(16, '\0');
    h.u16(0x003E);
    h.u16(0x0003);
    h.u16(0xFFFE);
    h.u16(9);
    h.u16(6);
    h.b.append(6, '\0');
    h.u32(0);
    h.u32(F);
    h.u32(dirSector);
    h.u32(0);
    h.u32(4096);
    h.u32(kEnd);
    h.u32(0);
    h.u32(X ? difStart : kEnd);
    h.u32(X);
    for (quint32 i = 0; i < 109; ++i) h.u32(i < F ? fatStart + i : kFree);

    Bytes dir;
    // Each entry is 128 bytes, so the four entries written below fill the single directory sector.
    auto entry = [&dir](const QString& name, int type, quint32 child, quint32 start, quint32 size) {
        QByteArray n(64, '\0');
        // The name is stored as UTF-16, at most 31 units so that a terminating zero always
        // remains; the length field counts that zero, so "Workbook" gives 18.
        for (int i = 0; i < name.size() && i < 31; ++i) {
            n[2 * i] = char(name[i].unicode() & 0xFF);
            n[2 * i + 1] = char(name[i].unicode() >> 8);
        }
        dir.b += n;
        dir.u16(name.isEmpty() ? 0 : int(name.size() + 1) * 2);
        dir.u8(type);
        dir.u8(1);  // black
        dir.u32(0xFFFFFFFF);
        dir.u32(0xFFFFFFFF);
        dir.u32(child);
        dir.b.append(16, '\0');  // class id
        dir.u32(0);              // state bits
        dir.b.append(16, '\0');  // times
        dir.u32(start);
        dir.u32(size);
        dir.u32(0);
    };
    // Child 1 links the root to the Workbook entry, which is entry 1; the two unnamed entries only
    // fill the sector.
    entry(QStringLiteral("Root Entry"), 5, 1, kEnd, 0);
    entry(QStringLiteral("Workbook"), 2, 0xFFFFFFFF, 0, quint32(wb.size()));
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);
    entry(QString(), 0, 0xFFFFFFFF, 0, 0);

    Bytes fatBytes;
    for (quint32 v : fat) fatBytes.u32(v);
    Bytes dif;
    // Each DIF sector holds the FAT sector numbers after the first 109, 127 per sector, and ends
    // with the number of the next DIF sector or with kEnd.
    for (quint32 d = 0; d < X; ++d) {
        for (quint32 i = 0; i < 127; ++i) {
            const quint32 k = 109 + d * 127 + i;
            dif.u32(k < F ? fatStart + k : kFree);
        }
        dif.u32(d + 1 < X ? difStart + d + 1 : kEnd);
    }

    QByteArray file;
    file.reserve(S + wb.size() + S + fatBytes.b.size() + dif.b.size());
    file += h.b;
    file += wb;
    file += dir.b;
    file += fatBytes.b;
    file += dif.b;
    return file;
}

}  // namespace xls
