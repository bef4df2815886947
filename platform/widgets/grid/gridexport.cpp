/*
 * Exports a data grid to an Excel workbook and returns the file name it wrote. Collect first turns
 * the grid into a Sheet, which is a column list with types and number formats plus rows of cells:
 * a header, group and data rows in view order, and an optional footer, with a parallel bold flag
 * per row. ExportGridToExcel then hands the Sheet to one of two writers, chosen by the file's
 * suffix. The .xls writer goes through the BIFF writer and splits long lists over several sheets.
 * The .xlsx writer builds the workbook with libxlsxwriter in a temporary folder, reads the zip
 * back and checks every member before rtl::SaveWhole stores it; every failure throws through
 * CannotWrite.
 */
#include "platform/widgets/grid/gridexport.h"

#include "platform/widgets/grid/biffwriter.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/rtl/textcut.h"
#include "platform/rtl/wholesave.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <xlsxwriter.h>
#include <zlib.h>

#include <cmath>
#include <functional>
#include <memory>

namespace {

// Wraps text as an Excel format literal in double quotes, e.g. TL becomes "TL". Inner double
// quotes are dropped, since they would end the literal early. Empty text gives no literal at all.
QString QuoteLiteral(const QString& text)
{
    if (text.isEmpty()) return QString();
    QString t = text;
    t.remove(u'"');
    return u'"' + t + u'"';
}

// Rebuilds one format section from its first run of digit placeholders plus the text before and
// after it. Example: #,##0.00 TL gives minInt 1, grouping, maxFrac 2 and minFrac 2, which yields
// #,##0.00" TL".
QString ExcelSection(const QString& s)
{
    QString prefix, suffix;
    int minInt = 0, minFrac = 0, maxFrac = 0;
    bool grouping = false, inDigits = false, afterDigits = false, afterPoint = false, hasDigits = false;
    for (int i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == u'"' || c == u'\'') {
            // A quote with no closing partner takes the rest of the section as literal text.
            const int end = s.indexOf(c, i + 1);
            const QString lit = s.mid(i + 1, (end < 0 ? s.size() : end) - i - 1);
            // A literal after digits ends the run, so any later placeholders count as suffix text.
            if (inDigits) afterDigits = true, inDigits = false;
            (afterDigits ? suffix : prefix) += lit;
            // Jumps to the closing quote; the loop's ++i then steps past it.
            i = end < 0 ? int(s.size()) : end;
            continue;
        }
        // Only the first run of placeholders is read; once it has ended, 0 # , . are plain suffix
        // characters.
        if ((c == u'0' || c == u'#' || c == u',' || c == u'.') && !afterDigits) {
            inDigits = hasDigits = true;
            if (c == u'.') afterPoint = true;
            else if (c == u',') grouping = true;
            else if (afterPoint) {
                ++maxFrac;
                // minFrac is the position of the last 0 after the point, so .#0 gives .00 and .0#
                // stays .0#.
                if (c == u'0') minFrac = maxFrac;
            } else if (c == u'0')
                ++minInt;
            continue;
        }
        if (inDigits) afterDigits = true, inDigits = false;
        (afterDigits ? suffix : prefix) += c;
    }
    // A section with no placeholder, e.g. a text shown for zero, becomes one quoted literal.
    if (!hasDigits) return QuoteLiteral(prefix + suffix);
    QString integer;
    if (grouping) {
        // Pads the integer to four places so the comma can sit before the last three. With minInt
        // 1, ### plus 0 becomes #,##0; with minInt 0 it becomes #,###.
        integer = QString(std::max(0, 4 - minInt), u'#') + QString(minInt, u'0');
        integer.insert(integer.size() - 3, u',');
    } else {
        integer = minInt > 0 ? QString(minInt, u'0') : QStringLiteral("#");
    }
    QString frac;
    if (maxFrac > 0) frac = u'.' + QString(minFrac, u'0') + QString(maxFrac - minFrac, u'#');
    return QuoteLiteral(prefix) + integer + frac + QuoteLiteral(suffix);
}

// Empty cells are skipped by both writers, so they stay blank in the workbook.
enum class CellKind { Empty, Text, Number };
struct CellOut {
    CellKind kind = CellKind::Empty;
    QString text;
    double number = 0;
    QString format;  // Excel number format of a number cell
};

bool IsNumeric(dbx::TFieldType t)
{
    using dbx::TFieldType;
    return t == TFieldType::Integer || t == TFieldType::LargeInt || t == TFieldType::Float || t == TFieldType::Currency;
}

// What one column writes into its cells.
struct ColumnOut {
    // The grid column whose caption, width and values this entry stands for.
    const TGridColumn* column;
    dbx::TFieldType type = dbx::TFieldType::String;
    // False when the column has no field (FieldIndex below 0); all its data cells then stay empty.
    bool hasField = false;
    // An empty format means the cell gets no number format of its own.
    QString numberFormat;
};

// Date columns take the field's display format, with each nn turned into mm and no further
// translation. Without one, the records are scanned and the time format is chosen as soon as any
// valid value has a nonzero time of day.
QString DateFormatFor(const TField* f, const DataGrid& grid, const std::vector<int>& records)
{
    if (f && !f->DisplayFormat().isEmpty()) {
        QString fmt = f->DisplayFormat();
        fmt.replace(QLatin1String("nn"), QLatin1String("mm"));
        return fmt;
    }
    // Dates without a time of day get a date format; others show the time too.
    for (int r : records) {
        const QVariant v = grid.RecordValue(r, f ? f->FieldName() : QString());
        if (v.isValid() && v.toDateTime().time().msecsSinceStartOfDay() != 0) return QStringLiteral("dd.mm.yyyy hh:mm:ss");
    }
    return QStringLiteral("dd.mm.yyyy");
}

// Picks a cell for one record. A DateTime value becomes a day count via DaysFromDateTime and a
// numeric value becomes a double, both carrying the column's format. Any other type is written as
// the text the grid shows for it.
CellOut CellFor(const DataGrid& grid, const ColumnOut& co, int record)
{
    CellOut out;
    if (!co.hasField || co.column->Kind() == TColumnKind::PictureBytes) return out;
    const QVariant v = grid.RecordValue(record, co.column);
    if (!v.isValid()) return out;
    using dbx::TFieldType;
    if (co.type == TFieldType::DateTime) {
        if (!v.toDateTime().isValid()) return out;  // a value that is no date
        out.kind = CellKind::Number;
        out.number = DaysFromDateTime(v.toDateTime());
        out.format = co.numberFormat;
        return out;
    }
    if (IsNumeric(co.type)) {
        // NaN and infinities have no cell of their own in either workbook format (an .xlsx
        // with them is refused by Excel): they stay empty, as a null does.
        if (!std::isfinite(v.toDouble())) return out;
        out.kind = CellKind::Number;
        out.number = v.toDouble();
        out.format = co.numberFormat;
        return out;
    }
    out.kind = CellKind::Text;
    out.text = grid.RecordText(record, co.column);
    return out;
}

// The sheet as rows of cells: header, group and data rows, footer.
struct Sheet {
    std::vector<ColumnOut> columns;
    std::vector<std::vector<CellOut>> rows;
    std::vector<bool> bold;
};

// Every push to rows is matched by a push to bold, so the two vectors stay index-aligned for both
// writers.
Sheet Collect(const DataGrid& grid)
{
    Sheet s;
    // Unbound grids have no dataset, so every column's type comes from its first value.
    TClientDataSet* ds = grid.Unbound() ? nullptr : grid.DataSet();
    const std::vector<int> records = grid.RecordsInViewOrder();
    for (TGridColumn* c : grid.VisibleColumns()) {
        ColumnOut co{c};
        co.hasField = c->FieldIndex() >= 0;
        if (co.hasField) {
            // With no records the probe is invalid, which falls to the String default.
            const QVariant probe = records.empty() ? QVariant() : grid.RecordValue(records.front(), c);
            const TField* f = ds && ds->Active() ? ds->FindField(c->FieldName()) : nullptr;
            if (f) {
                co.type = f->DataType();
            } else {
                // Unbound rows: the type follows the first value.
                switch (probe.typeId()) {
                case QMetaType::Int:
                case QMetaType::LongLong: co.type = dbx::TFieldType::LargeInt; break;
                case QMetaType::Double: co.type = dbx::TFieldType::Float; break;
                case QMetaType::QDateTime: co.type = dbx::TFieldType::DateTime; break;
                // Invalid, boolean, string and any other value types are written as text.
                default: co.type = dbx::TFieldType::String;
                }
            }
            // Only columns found in an active dataset get a number format from their display
            // format. Unbound numeric columns keep no format except the Currency default.
            if (co.type == dbx::TFieldType::DateTime)
                co.numberFormat = DateFormatFor(f, grid, records);
            else if (f && IsNumeric(co.type))
                co.numberFormat = ExcelNumberFormat(f->DisplayFormat());
            if (co.type == dbx::TFieldType::Currency && co.numberFormat.isEmpty())
                co.numberFormat = QStringLiteral("#,##0.00");
        }
        s.columns.push_back(co);
    }
    std::vector<CellOut> header;
    for (const ColumnOut& co : s.columns) header.push_back(CellOut{CellKind::Text, co.column->Caption(), 0, {}});
    s.rows.push_back(std::move(header));
    s.bold.push_back(true);
    for (const DataGrid::ExportLine& line : grid.ExportLines()) {
        std::vector<CellOut> row(s.columns.size());
        if (line.GroupRow) {
            // The group text goes into the first column; the rest of the row stays empty.
            if (!row.empty()) row[0] = CellOut{CellKind::Text, line.Text, 0, {}};
            s.rows.push_back(std::move(row));
            s.bold.push_back(true);
            continue;
        }
        for (size_t i = 0; i < s.columns.size(); ++i) row[i] = CellFor(grid, s.columns[i], line.Record);
        s.rows.push_back(std::move(row));
        s.bold.push_back(false);
    }
    // The footer's summaries, as numbers under their columns.
    std::vector<CellOut> footer(s.columns.size());
    bool anyFooter = false;
    if (grid.Options().Footer) {
        for (size_t i = 0; i < s.columns.size(); ++i) {
            const TGridColumn* c = s.columns[i].column;
            // Summaries are looked up by the column's name, or by its field name when the column
            // has no name.
            const QString key = c->Name().isEmpty() ? c->FieldName() : c->Name();
            const QVariant v = grid.FooterValue(key);
            if (!v.isValid() || !std::isfinite(v.toDouble())) continue;
            anyFooter = true;
            footer[i].kind = CellKind::Number;
            footer[i].number = v.toDouble();
            // A LongLong summary is written without the column's format, so an integer summary
            // under a date column is not shown as a date.
            if (v.typeId() != QMetaType::LongLong) footer[i].format = s.columns[i].numberFormat;
        }
    }
    // The footer row is added only when at least one column has a finite summary.
    if (anyFooter) {
        s.rows.push_back(std::move(footer));
        s.bold.push_back(true);
    }
    return s;
}

QString WithExtension(const QString& fileName)
{
    const QFileInfo fi(fileName);
    if (fi.suffix().isEmpty()) return fileName + QStringLiteral(".xls");
    return fileName;
}

// Throws with the path in native separators and the reason in parentheses.
[[noreturn]] void CannotWrite(const QString& fileName, const QString& why)
{
    throw Exception(QStringLiteral("Dosya yazılamadı: %1 (%2)").arg(QDir::toNativeSeparators(fileName), why));
}

void WriteXls(const Sheet& s, const QString& fileName)
{
    xls::TBiffWorkbook wb;
    // Too many columns throws before anything is written.
    if (s.columns.size() > size_t(xls::kMaxColumns))
        CannotWrite(fileName, QStringLiteral("en fazla %1 kolon yazılabilir").arg(xls::kMaxColumns));
    // A sheet holds 65536 rows: longer lists go on to further sheets, each with the header.
    const int perSheet = xls::kMaxRows - 1;
    const int dataRows = int(s.rows.size()) - 1;
    int sheet = -1, sheetRow = 0;
    const int boldStyle = wb.Style(QString(), true);
    auto newSheet = [&] {
        // sheet starts at -1, so the name number (previous value plus 2) makes the first sheet
        // Sayfa1.
        sheet = wb.AddSheet(QStringLiteral("Sayfa%1").arg(sheet + 2));
        for (size_t c = 0; c < s.columns.size(); ++c) {
            // The grid width divided by 7, never below 4; e.g. a width of 140 becomes 20.
            wb.SetColumnWidth(sheet, int(c), std::max(4.0, s.columns[c].column->Width() / 7.0));
            wb.WriteString(sheet, 0, int(c), s.rows[0][c].text, boldStyle);
        }
        sheetRow = 1;
    };
    newSheet();
    for (int r = 1; r <= dataRows; ++r) {
        // sheetRow passes perSheet only after the current sheet's last row is filled.
        if (sheetRow > perSheet) newSheet();
        const bool bold = s.bold[size_t(r)];
        for (size_t c = 0; c < s.rows[size_t(r)].size(); ++c) {
            const CellOut& cell = s.rows[size_t(r)][c];
            if (cell.kind == CellKind::Text)
                wb.WriteString(sheet, sheetRow, int(c), cell.text, bold ? boldStyle : -1);
            else if (cell.kind == CellKind::Number)
                wb.WriteNumber(sheet, sheetRow, int(c), cell.number, wb.Style(cell.format, bold));
        }
        ++sheetRow;
    }
    QString why;
    if (!rtl::SaveWhole(fileName, wb.Save(), &why)) CannotWrite(fileName, why);
}

// A zip member's bytes, unpacked a block at a time into `take`; false when they are no
// valid stored or deflated data of the announced size and checksum.
bool Unpack(const char* data, quint32 packedSize, quint16 method, quint32 size, quint32 crc,
            const std::function<void(const char*, qint64)>& take)
{
    // Method 0 is stored data, which must be as long as announced and match the CRC before it is
    // handed on.
    if (method == 0) {
        if (packedSize != size || quint32(crc32(0, reinterpret_cast<const Bytef*>(data), packedSize)) != crc) return false;
        take(data, packedSize);
        return true;
    }
    // Only stored and deflated members are accepted.
    if (method != 8) return false;
    z_stream z{};
    // Negative window bits read raw deflate data without a zlib header, which is how zip members
    // hold it.
    if (inflateInit2(&z, -MAX_WBITS) != Z_OK) return false;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data));
    z.avail_in = packedSize;
    char out[65536];
    uLong sum = crc32(0, nullptr, 0);
    quint64 total = 0;
    int rc = Z_OK;
    // inflate keeps returning Z_OK while it makes progress. Input that runs out before the stream
    // ends gives another code, which fails the final check.
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(out);
        z.avail_out = sizeof out;
        rc = inflate(&z, Z_NO_FLUSH);
        const qint64 got = qint64(sizeof out - z.avail_out);
        if (got > 0) {
            sum = crc32(sum, reinterpret_cast<const Bytef*>(out), uInt(got));
            total += quint64(got);
            // Blocks reach take before the whole member is verified, so the caller can trust them
            // only once Unpack returns true.
            take(out, got);
        }
    }
    inflateEnd(&z);
    return rc == Z_STREAM_END && total == size && quint32(sum) == crc;
}

// libxlsxwriter writes each part of the workbook to a temporary file and packs what it
// reads back, without asking whether that file took every byte: on a full disk it packs
// cut parts into a well-formed zip and reports success. So the workbook is read back
// before it is saved: every member must unpack with its checksum, and every XML part must
// end with the close of its root element (a cut part cannot).
bool WorkbookWhole(const QByteArray& zip)
{
    // Little-endian readers for the zip headers.
    const auto u16 = [&zip](qsizetype at) { return quint16(quint8(zip[at]) | quint8(zip[at + 1]) << 8); };
    const auto u32 = [&u16](qsizetype at) { return quint32(u16(at)) | quint32(u16(at + 2)) << 16; };
    // The end record: 22 bytes, a comment of up to 65535 after it.
    qsizetype end = -1;
    // Searches backward from the last place a 22-byte end record fits, at most 65535 comment bytes
    // further. A buffer shorter than 22 bytes finds nothing.
    for (qsizetype at = zip.size() - 22; at >= 0 && at >= zip.size() - 22 - 65535; --at)
        if (u32(at) == 0x06054b50) {
            end = at;
            break;
        }
    if (end < 0) return false;
    // The end record holds the entry count at offset 10, the directory size at 12 and its offset
    // at 16. An empty directory, or one running into the end record, is refused.
    const int entries = u16(end + 10);
    qsizetype at = u32(end + 16);
    if (entries == 0 || at + qsizetype(u32(end + 12)) > end) return false;
    for (int e = 0; e < entries; ++e) {
        // Each central header is 46 bytes, followed by the name, the extra field and the comment
        // whose lengths it holds.
        if (at + 46 > end || u32(at) != 0x02014b50) return false;
        const quint16 method = u16(at + 10), nameLength = u16(at + 28);
        const quint32 crc = u32(at + 16), packed = u32(at + 20), size = u32(at + 24), local = u32(at + 42);
        const QByteArray name = zip.mid(at + 46, nameLength);
        at += 46 + nameLength + u16(at + 30) + u16(at + 32);
        // The local header has its own name and extra lengths at offsets 26 and 28, which can
        // differ from the central header's. The data starts after them.
        if (qsizetype(local) + 30 > end || u32(local) != 0x04034b50) return false;
        const qsizetype data = qsizetype(local) + 30 + u16(local + 26) + u16(local + 28);
        if (data + qsizetype(packed) > end) return false;
        // Only .xml and .rels members are parsed; any other member is checked by checksum alone.
        const bool xml = name.endsWith(".xml") || name.endsWith(".rels");
        QXmlStreamReader reader;
        int depth = 0;
        bool rootClosed = false, malformed = false;
        // Data arrives in blocks, so a premature end between blocks is expected and only other
        // parse errors count. The root is closed when the element depth falls back to 0.
        const auto take = [&](const char* p, qint64 n) {
            if (!xml || rootClosed || malformed) return;
            reader.addData(QByteArray::fromRawData(p, n));
            while (!reader.atEnd() && !rootClosed) {
                const auto token = reader.readNext();
                if (token == QXmlStreamReader::StartElement) ++depth;
                else if (token == QXmlStreamReader::EndElement && --depth == 0) rootClosed = true;
            }
            if (reader.hasError() && reader.error() != QXmlStreamReader::PrematureEndOfDocumentError) malformed = true;
        };
        if (!Unpack(zip.constData() + data, packed, method, size, crc, take)) return false;
        if (xml && (!rootClosed || malformed)) return false;
    }
    return true;
}

void WriteXlsx(const Sheet& s, const QString& fileName)
{
    // libxlsxwriter writes the file itself: into a folder of its own with its temporary
    // parts, read back and checked, and then saved in the target's place whole or not at all.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/zelvo-export-XXXXXX"));
    if (!work.isValid()) CannotWrite(fileName, work.errorString());
    const QString temp = work.filePath(QStringLiteral("kitap.xlsx"));
    // options.tmpdir points into this buffer, so it must outlive the workbook until
    // workbook_close.
    QByteArray workDir = QFile::encodeName(work.path());
    lxw_workbook_options options{};
    options.tmpdir = workDir.data();
    lxw_workbook* wb = workbook_new_opt(QFile::encodeName(temp).constData(), &options);
    if (!wb) CannotWrite(fileName, QStringLiteral("workbook"));
    lxw_worksheet* ws = workbook_add_worksheet(wb, "Sayfa1");
    lxw_format* bold = workbook_add_format(wb);
    format_set_bold(bold);
    std::map<std::pair<QString, bool>, lxw_format*> formats;
    // One lxw_format per distinct pair of format and boldness. An empty format uses the shared
    // bold format, or none.
    auto formatFor = [&](const QString& numberFormat, bool isBold) -> lxw_format* {
        if (numberFormat.isEmpty()) return isBold ? bold : nullptr;
        auto key = std::make_pair(numberFormat, isBold);
        auto it = formats.find(key);
        if (it != formats.end()) return it->second;
        lxw_format* f = workbook_add_format(wb);
        format_set_num_format(f, numberFormat.toUtf8().constData());
        if (isBold) format_set_bold(f);
        formats.emplace(key, f);
        return f;
    };
    for (size_t c = 0; c < s.columns.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), std::max(4.0, s.columns[c].column->Width() / 7.0), nullptr);
    for (size_t r = 0; r < s.rows.size(); ++r) {
        // Rows past libxlsxwriter's limit are dropped; this writer has no further sheets.
        if (r >= size_t(LXW_ROW_MAX)) break;
        const bool isBold = s.bold[r];
        for (size_t c = 0; c < s.rows[r].size(); ++c) {
            const CellOut& cell = s.rows[r][c];
            if (cell.kind == CellKind::Text)
                // A cell holds at most 32767 characters and libxlsxwriter would drop a longer text
                // whole: it keeps its beginning, cut where a character ends, and shows the cut.
                worksheet_write_string(ws, lxw_row_t(r), lxw_col_t(c),
                                       ShownPart(cell.text, xls::kMaxCellChars).toUtf8().constData(),
                                       isBold ? bold : nullptr);
            else if (cell.kind == CellKind::Number && std::isfinite(cell.number))
                worksheet_write_number(ws, lxw_row_t(r), lxw_col_t(c), cell.number, formatFor(cell.format, isBold));
        }
    }
    // workbook_close writes the file and frees the workbook; an error from it throws.
    const lxw_error err = workbook_close(wb);
    if (err != LXW_NO_ERROR) CannotWrite(fileName, QString::fromUtf8(lxw_strerror(err)));
    QFile written(temp);
    if (!written.open(QIODevice::ReadOnly)) CannotWrite(fileName, written.errorString());
    const QByteArray bytes = written.readAll();
    written.close();
    if (!WorkbookWhole(bytes)) CannotWrite(fileName, QStringLiteral("çalışma kitabının parçaları eksik yazıldı"));
    QString why;
    if (!rtl::SaveWhole(fileName, bytes, &why)) CannotWrite(fileName, why);
}

}  // namespace

// Splits a display format on semicolons outside quotes, translates each section and joins them
// again. For example, #,##0.00;(#,##0.00) gives two translated sections. Quotes stay in the
// section text for ExcelSection. An empty format gives an empty string, meaning no format.
QString ExcelNumberFormat(const QString& displayFormat)
{
    if (displayFormat.isEmpty()) return QString();
    QStringList sections;
    QString cur;
    QChar quote;
    for (QChar c : displayFormat) {
        if (!quote.isNull()) {
            if (c == quote) quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            sections << cur;
            cur.clear();
            continue;
        }
        cur += c;
    }
    sections << cur;
    QStringList out;
    for (const QString& s : sections) out << ExcelSection(s);
    return out.join(u';');
}

// Returns the name actually written, which may have .xls added. Only a case-insensitive xlsx
// suffix picks the .xlsx writer; every other suffix gets the .xls writer.
QString ExportGridToExcel(const DataGrid& grid, const QString& fileName)
{
    const QString name = WithExtension(fileName);
    const Sheet s = Collect(grid);
    if (QFileInfo(name).suffix().compare(QLatin1String("xlsx"), Qt::CaseInsensitive) == 0)
        WriteXlsx(s, name);
    else
        WriteXls(s, name);
    return name;
}
