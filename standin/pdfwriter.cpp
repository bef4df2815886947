/*
 * Builds a PDF document in memory. Text, TextRight and Line append drawing operators to the byte
 * string of the last page, and create a first page when there is none. Coordinates arrive counted
 * from the top of the page and are flipped against kHeight as they are written. Finish then wraps
 * the page strings in numbered objects, adds the fonts, the encoding and an info dictionary, and
 * writes a cross-reference table of byte offsets. Finish reads the pages without clearing them.
 */
#include "standin/pdfwriter.h"

namespace standin {

namespace {

// Printable ASCII passes through unchanged and the listed letters map to single code-page bytes.
// Every other character, including tabs and newlines, becomes '?'.
QByteArray Cp1254(const QString& s)
{
    QByteArray out;
    out.reserve(s.size());
    for (QChar ch : s) {
        const ushort u = ch.unicode();
        char c = '?';
        if (u >= 0x20 && u < 0x7F) c = char(u);
        else switch (u) {
            case 0x00C7: c = char(0xC7); break;  // Ç
            case 0x00E7: c = char(0xE7); break;  // ç
            case 0x00D6: c = char(0xD6); break;  // Ö
            case 0x00F6: c = char(0xF6); break;  // ö
            case 0x00DC: c = char(0xDC); break;  // Ü
            case 0x00FC: c = char(0xFC); break;  // ü
            case 0x011E: c = char(0xD0); break;  // Ğ
            case 0x011F: c = char(0xF0); break;  // ğ
            case 0x0130: c = char(0xDD); break;  // İ
            case 0x0131: c = char(0xFD); break;  // ı
            case 0x015E: c = char(0xDE); break;  // Ş
            case 0x015F: c = char(0xFE); break;  // ş
            case 0x00E2: c = char(0xE2); break;  // â
            case 0x00B0: c = char(0xB0); break;  // °
            default: break;
            }
        // A parenthesis or backslash would end or break a PDF literal string, so each one gets a
        // backslash before it.
        if (c == '(' || c == ')' || c == '\\') out.push_back('\\');
        out.push_back(c);
    }
    return out;
}

// Always two fixed decimals, so 10 is written as "10.00".
QByteArray Num(double v) { return QByteArray::number(v, 'f', 2); }

}  // namespace

void PdfWriter::NewPage() { FPages.emplace_back(); }

void PdfWriter::Text(double x, double y, double size, const QString& text, bool bold)
{
    if (FPages.empty()) NewPage();
    QByteArray& p = FPages.back();
    // F1 and F2 are the names Finish binds to the regular and bold fonts. On the 842-point page, y
    // = 100 from the top becomes 742.00.
    p += "BT /" + QByteArray(bold ? "F2 " : "F1 ") + Num(size) + " Tf " + Num(x) + ' ' + Num(kHeight - y) + " Td ("
         + Cp1254(text) + ") Tj ET\n";
}

void PdfWriter::TextRight(double x, double y, double size, const QString& text, bool bold)
{
    // The width is a guess: characters times size times a factor. Ten characters at size 10 give
    // 52 points (58 when bold), so the text starts 52 points left of x.
    const double w = text.size() * size * (bold ? 0.58 : 0.52);
    Text(x - w, y, size, text, bold);
}

void PdfWriter::Line(double x1, double y1, double x2, double y2, double width)
{
    if (FPages.empty()) NewPage();
    // Sets the stroke width, moves to the first point, draws to the second and strokes the line,
    // with both y values flipped.
    FPages.back() += Num(width) + " w " + Num(x1) + ' ' + Num(kHeight - y1) + " m " + Num(x2) + ' '
                     + Num(kHeight - y2) + " l S\n";
}

QByteArray PdfWriter::Finish(const QString& title)
{
    // An unused writer still produces a valid document with one blank page.
    if (FPages.empty()) NewPage();
    const int n = int(FPages.size());
    // Objects: 1 catalog, 2 pages, 3 encoding, 4 font, 5 bold font, 6 info, then a page and
    // its content per page.
    std::vector<QByteArray> objs;
    objs.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    QByteArray kids;
    // Page i is object 7 + 2i and its content stream is 8 + 2i. With two pages the kids are 7 and
    // 9 and the contents are 8 and 10.
    for (int i = 0; i < n; ++i) kids += QByteArray::number(7 + 2 * i) + " 0 R ";
    objs.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(n) + " >>");
    // The differences name glyphs at 208, 221, 222, 240, 253 and 254, the same bytes Cp1254 writes
    // for those six letters.
    objs.push_back("<< /Type /Encoding /BaseEncoding /WinAnsiEncoding /Differences [208 /Gbreve 221 /Idotaccent "
                   "/Scedilla 240 /gbreve 253 /dotlessi /scedilla] >>");
    objs.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding 3 0 R >>");
    objs.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding 3 0 R >>");
    objs.push_back("<< /Title (" + Cp1254(title) + ") /Producer (zelvo-standin) >>");
    for (int i = 0; i < n; ++i) {
        objs.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 595 842] /Resources << /Font << /F1 4 0 R /F2 5 0 R "
                       ">> >> /Contents "
                       + QByteArray::number(8 + 2 * i) + " 0 R >>");
        const QByteArray& c = FPages[size_t(i)];
        objs.push_back("<< /Length " + QByteArray::number(c.size()) + " >>\nstream\n" + c + "endstream");
    }

    QByteArray out("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    std::vector<qsizetype> offsets;
    for (size_t i = 0; i < objs.size(); ++i) {
        // Each offset is where "N 0 obj" starts, counted from the first byte of the file, which is
        // what the cross-reference table needs.
        offsets.push_back(out.size());
        out += QByteArray::number(qsizetype(i + 1)) + " 0 obj\n" + objs[i] + "\nendobj\n";
    }
    const qsizetype xref = out.size();
    out += "xref\n0 " + QByteArray::number(qsizetype(objs.size() + 1)) + "\n0000000000 65535 f \n";
    // Every entry is exactly 20 bytes: a ten-digit zero-padded offset plus " 00000 n \n". The free
    // entry for object 0 is why Size is one more than the object count.
    for (qsizetype off : offsets) out += QByteArray::number(off).rightJustified(10, '0') + " 00000 n \n";
    out += "trailer\n<< /Size " + QByteArray::number(qsizetype(objs.size() + 1)) + " /Root 1 0 R /Info 6 0 R >>\nstartxref\n"
           + QByteArray::number(xref) + "\n%%EOF\n";
    return out;
}

}  // namespace standin
