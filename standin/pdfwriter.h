#pragma once
// A small PDF 1.4 writer for the reports and card-payment receipts: A4 pages of Helvetica
// text and lines, one content stream a page, a cross-reference table with exact offsets.
// Text is written in the Turkish Windows code page, with the font's encoding naming the six
// letters that code page adds (Ğ ğ İ ı Ş ş), so Turkish texts come out whole.
#include <QByteArray>
#include <QString>
#include <vector>

namespace standin {

class PdfWriter {
public:
    static constexpr double kWidth = 595;   // A4 in points
    static constexpr double kHeight = 842;

    void NewPage();
    // Text whose baseline starts at (x, y), y counted from the top of the page.
    void Text(double x, double y, double size, const QString& text, bool bold = false);
    // Right-aligned text ending at x (width estimated from Helvetica's average advance).
    void TextRight(double x, double y, double size, const QString& text, bool bold = false);
    void Line(double x1, double y1, double x2, double y2, double width = 0.5);
    int PageCount() const { return int(FPages.size()); }
    QByteArray Finish(const QString& title);

private:
    std::vector<QByteArray> FPages;
};

}  // namespace standin
