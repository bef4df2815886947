#pragma once
// A small writer of Excel 97-2003 workbooks (BIFF8 records in a compound file): text
// cells through the shared string table, numbers with number formats, a bold header
// font, column widths. Enough for the grids' exports, nothing more.
#include <QByteArray>
#include <QString>
#include <map>
#include <vector>

namespace xls {

constexpr int kMaxRows = 65536;
constexpr int kMaxColumns = 256;
// The most characters (UTF-16 units) a cell holds. A longer text keeps its beginning,
// never cut inside a character, and ends with "…" within the limit.
constexpr int kMaxCellChars = 32767;

class TBiffWorkbook {
public:
    TBiffWorkbook();

    int AddSheet(const QString& name);  // returns the sheet index; names are cut to 31 characters
    // A cell style: number format (FormatFloat-like Excel code, "" for General), bold font.
    int Style(const QString& numberFormat, bool bold = false);
    void SetColumnWidth(int sheet, int col, double characters);
    void WriteString(int sheet, int row, int col, const QString& text, int style = -1);
    void WriteNumber(int sheet, int row, int col, double value, int style = -1);

    QByteArray WorkbookStream() const;  // the BIFF8 record stream
    QByteArray Save() const;            // the whole .xls file

private:
    struct Cell {
        int row, col, xf;
        bool text;
        double number;
        quint32 sst;
    };
    struct Sheet {
        QString name;
        std::vector<Cell> cells;
        std::map<int, double> widths;
    };
    struct Xf {
        int font, format;
    };
    quint32 Intern(const QString& s);

    std::vector<Sheet> FSheets;
    std::vector<QString> FStrings;
    std::map<QString, quint32> FStringIndex;
    quint32 FStringRefs = 0;
    std::vector<QString> FFormats;  // custom formats, numbered from 164
    std::vector<Xf> FXfs;           // cell styles after the 16 built-in ones
};

// Wraps one stream named "Workbook" into an OLE2 compound file (512-byte sectors).
QByteArray CompoundFile(const QByteArray& workbookStream);

}  // namespace xls
