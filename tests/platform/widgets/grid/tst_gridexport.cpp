// Excel export of the grid, checked with readers that are not ours: python3-xlrd for
// .xls (BIFF8) and unzip with the workbook's XML for .xlsx.
#include "gridfixture.h"
#include "platform/widgets/grid/biffwriter.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridexport.h"
#include "tests/fixtures/fulldisk.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <limits>

namespace {
using K = TColumnKind;

// Runs the Python dump script on the file, followed by any "sheet,row,col" keys whose cells it
// should report under "cells". If the run exceeds 120 s or exits non-zero, stderr is logged and an
// empty object is returned. Output that is not a JSON object also yields an empty object, so a
// failed read shows up as a failed comparison rather than a crash.
QJsonObject XlsDump(const QString& file, const QStringList& cells = {})
{
    QProcess p;
    p.start(QStringLiteral(ZELVO_PYTHON3), QStringList{QStringLiteral(ZELVO_XLS_DUMP), file} + cells);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError();
        return {};
    }
    return QJsonDocument::fromJson(p.readAllStandardOutput()).object();
}

// Streams one archive member to stdout with unzip -p. The exit code is not checked: a missing
// member or a failed run gives an empty or partial array, which callers test with isEmpty or
// contains.
QByteArray Unzip(const QString& file, const QString& member)
{
    QProcess p;
    p.start(QStringLiteral(ZELVO_UNZIP), {QStringLiteral("-p"), file, member});
    p.waitForFinished(60000);
    return p.readAllStandardOutput();
}

// Walks dump.sheets[sheet].rows[row][col]. An index past the dump's arrays gives an undefined
// value, so the result is an empty object whose fields read as 0, false or empty.
QJsonObject At(const QJsonObject& dump, int sheet, int row, int col)
{
    return dump["sheets"].toArray()[sheet].toObject()["rows"].toArray()[row].toArray()[col].toObject();
}

// Cell type codes as the dump reports them in "type"; the tests compare against these rather than
// literals.
[[maybe_unused]] constexpr int kText = 1, kNumber = 2, kDate = 3, kEmpty = 0;

// Two of these columns shape what gets exported. colSec is hidden, so only eight columns are
// written. colFiyat has no Field, so its cells stay empty. colSirano has no Caption, so its header
// cell shows the field name SIRANO.
void Columns(DataGrid& g)
{
    g.AddColumns({
        {.Name = "colSirano", .Field = "SIRANO", .Width = 50, .Kind = K::Number},
        {.Name = "colSatici", .Field = "SATICIADI", .Caption = "Satıcı", .Width = 90},
        {.Name = "colStokadi", .Field = "STOKADI", .Caption = "Stok Açıklama", .Width = 160},
        {.Name = "colMiktar", .Field = "MIKTAR", .Caption = "Miktar", .Width = 70, .Kind = K::Number},
        {.Name = "colNettutar", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 90, .Kind = K::Number},
        {.Name = "colSec", .Field = "SEC", .Caption = "Seç", .Visible = false, .Kind = K::CheckBox},
        {.Name = "colDurum", .Field = "DURUM", .Caption = "Durum", .Width = 50, .Kind = K::PictureByValue},
        {.Name = "colTarih", .Field = "TARIH", .Caption = "Tarih", .Width = 80},
        {.Name = "colFiyat", .Caption = "Fiyat Bilgisi", .Width = 120},  // drawn by a hook: no value
    });
}
}  // namespace

// init runs before every test and rebuilds the grid, so grouping, filters and edits made by one
// test do not carry into the next. The temporary directory lives as long as the object, and each
// test writes under its own file name.
class TstGridExport : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // Filled by gridfixture::Load in each init; tests that edit it rely on that reload.
    TClientDataSet ds;
    std::unique_ptr<DataGrid> grid;

private slots:
    // The locale is set before the data is loaded and the grid is built, so any locale-dependent
    // text follows it. The footer is enabled with a count on colSirano and a sum on colMiktar;
    // together with the caption row and six data lines, it is the eighth row the export tests read
    // at index 7. The dataset is attached last, once columns and options are in place.
    void init()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        gridfixture::Load(ds);
        grid = std::make_unique<DataGrid>();
        Columns(*grid);
        TGridOptions o;
        o.Footer = true;
        grid->SetOptions(o);
        grid->SetFooterSummaries({{.Column = "colSirano", .Kind = TSummaryKind::Count},
                                  {.Column = "colMiktar", .Kind = TSummaryKind::Sum}});
        grid->SetDataSet(&ds);
    }

    // Each row maps a grid display format to the Excel format expected for it. Extra grouping
    // digits collapse to a single "#,##" group while the count of forced integer digits is kept
    // (00 stays 00). Literal text is quoted. An empty format stays empty.
    void excelFormatsFromDisplayFormats_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QString>("excel");
        QTest::newRow("amounts") << "#,###,##0.00" << "#,##0.00";
        QTest::newRow("two integer digits") << "#,###,##00.00" << "#,#00.00";
        QTest::newRow("currency text") << ",0.00 TL;-,0.00 TL" << "#,##0.00\" TL\";\"-\"#,##0.00\" TL\"";
        QTest::newRow("plain") << "0.###" << "0.###";
        QTest::newRow("none") << "" << "";
    }
    void excelFormatsFromDisplayFormats()
    {
        QFETCH(QString, display);
        QFETCH(QString, excel);
        QCOMPARE(ExcelNumberFormat(display), excel);
    }

    // Row 0 holds the captions and rows 1–6 the data lines in source order. After colNettutar,
    // column indexes shift down by one because the hidden Seç column is skipped: Durum is at 5,
    // Tarih at 6 and Fiyat Bilgisi at 7.
    void xlsReadBackByXlrd()
    {
        const QString file = dir.filePath("liste.xls");
        QCOMPARE(ExportGridToExcel(*grid, file), file);
        const QJsonObject d = XlsDump(file);
        QVERIFY(!d.isEmpty());
        const QJsonObject sheet = d["sheets"].toArray()[0].toObject();
        QCOMPARE(d["sheets"].toArray().size(), 1);
        QCOMPARE(sheet["nrows"].toInt(), 8);  // captions, six lines, footer
        QCOMPARE(sheet["ncols"].toInt(), 8);  // visible columns; the hidden "Seç" is not written
        const QStringList captions{"SIRANO", "Satıcı", "Stok Açıklama", "Miktar", "Net Tutar", "Durum", "Tarih", "Fiyat Bilgisi"};
        for (int c = 0; c < captions.size(); ++c) {
            QCOMPARE(At(d, 0, 0, c)["value"].toString(), captions[c]);
            QVERIFY(At(d, 0, 0, c)["bold"].toBool());
        }
        QCOMPARE(At(d, 0, 1, 0)["type"].toInt(), kNumber);
        QCOMPARE(At(d, 0, 1, 0)["value"].toDouble(), 1.0);
        QCOMPARE(At(d, 0, 1, 1)["value"].toString(), QStringLiteral("AHMET"));
        QCOMPARE(At(d, 0, 1, 2)["value"].toString(), QStringLiteral("FREN BALATASI ÖN"));
        QCOMPARE(At(d, 0, 1, 3)["type"].toInt(), kNumber);
        QCOMPARE(At(d, 0, 1, 3)["format"].toString(), QStringLiteral("#,##0.00"));
        QCOMPARE(At(d, 0, 1, 4)["value"].toDouble(), 1234.5);
        QCOMPARE(At(d, 0, 4, 4)["type"].toInt(), kEmpty);  // a null stays an empty cell
        QCOMPARE(At(d, 0, 1, 5)["value"].toDouble(), 1.0);  // the picture's value
        QCOMPARE(At(d, 0, 1, 6)["type"].toInt(), kDate);
        QCOMPARE(At(d, 0, 1, 6)["value"].toDouble(), 45296.0);  // 5 January 2024
        QCOMPARE(At(d, 0, 1, 6)["format"].toString(), QStringLiteral("dd.mm.yyyy"));
        QCOMPARE(At(d, 0, 1, 7)["type"].toInt(), kEmpty);
        QCOMPARE(At(d, 0, 7, 0)["value"].toDouble(), 6.0);   // footer: count
        QCOMPARE(At(d, 0, 7, 3)["value"].toDouble(), 28.0);  // footer: sum
        QCOMPARE(At(d, 0, 6, 2)["value"].toString(), QStringLiteral("ŞANZIMAN YAĞI"));
    }

    // Cell values sit in sheet1.xml, texts in sharedStrings.xml and number formats in styles.xml,
    // so each part is checked separately. D2 is the fourth visible column (Miktar) on row 2, the
    // first data line after the captions. A number cell carries s= but no t= attribute. E5 is the
    // null net amount on the fourth data line, the same cell xlrd reports as empty at row 4,
    // column 4.
    void xlsxReadBackFromItsXml()
    {
        const QString file = dir.filePath("liste.xlsx");
        QCOMPARE(ExportGridToExcel(*grid, file), file);
        const QByteArray sheet = Unzip(file, "xl/worksheets/sheet1.xml");
        const QString strings = QString::fromUtf8(Unzip(file, "xl/sharedStrings.xml"));
        const QByteArray styles = Unzip(file, "xl/styles.xml");
        QVERIFY(!sheet.isEmpty());
        QCOMPARE(sheet.count("<row "), 8);
        QVERIFY(strings.contains(QStringLiteral("Stok Açıklama")));
        QVERIFY(strings.contains(QStringLiteral("FREN BALATASI ÖN")));
        // Miktar of the first line: a number cell (no t="s") with a number format style.
        const QRegularExpression d2(QStringLiteral("<c r=\"D2\" s=\"(\\d+)\"><v>2</v></c>"));
        // On failure, the message shows the first 2000 bytes of the sheet XML.
        QVERIFY2(d2.match(QString::fromUtf8(sheet)).hasMatch(), sheet.left(2000).constData());
        QVERIFY(sheet.contains("<c r=\"E2\" s=\""));
        QVERIFY(sheet.contains("<v>1234.5</v>"));
        QVERIFY(!sheet.contains("r=\"E5\""));  // the null net amount
        QVERIFY(styles.contains("formatCode=\"#,##0.00\""));
        QVERIFY(styles.contains("formatCode=\"dd.mm.yyyy\""));
    }

    // With no extension given, .xls is appended, and the returned path is the one actually
    // written.
    void nameWithoutExtensionGetsXls()
    {
        const QString written = ExportGridToExcel(*grid, dir.filePath("sepet"));
        QCOMPARE(written, dir.filePath("sepet.xls"));
        QVERIFY(QFile::exists(written));
        QCOMPARE(XlsDump(written)["sheets"].toArray()[0].toObject()["nrows"].toInt(), 8);
    }

    // Only the first record is changed, so row 2 (value 10) still reads normally. The footer sum
    // includes the NaN and is therefore written as an empty cell too.
    void numbersWithoutValueStayEmptyCells()
    {
        // A float that is no number (NaN, infinity) cannot be a cell of either format.
        ds.First();
        ds.Edit();
        ds.FieldByName("MIKTAR")->SetAsFloat(std::numeric_limits<double>::quiet_NaN());
        ds.FieldByName("NETTUTAR")->SetAsFloat(std::numeric_limits<double>::infinity());
        ds.Post();
        const QString xls = dir.filePath("nan.xls");
        ExportGridToExcel(*grid, xls);
        const QJsonObject d = XlsDump(xls);
        QCOMPARE(At(d, 0, 1, 3)["type"].toInt(), kEmpty);
        QCOMPARE(At(d, 0, 1, 4)["type"].toInt(), kEmpty);
        QCOMPARE(At(d, 0, 2, 3)["value"].toDouble(), 10.0);
        QCOMPARE(At(d, 0, 7, 3)["type"].toInt(), kEmpty);  // the footer's sum over a NaN

        const QString xlsx = dir.filePath("nan.xlsx");
        ExportGridToExcel(*grid, xlsx);
        const QByteArray sheet = Unzip(xlsx, "xl/worksheets/sheet1.xml");
        QVERIFY(!sheet.isEmpty());
        QVERIFY(!sheet.contains("r=\"D2\""));
        QVERIFY(!sheet.contains("r=\"E2\""));
        // Checked case-insensitively, so neither spelling of NaN or infinity appears anywhere in
        // the sheet XML.
        QVERIFY(!sheet.toLower().contains("nan") && !sheet.toLower().contains("inf"));
    }

    // The grid is collapsed before exporting, yet the export writes every filtered record. Row 1
    // is the first group row, rows 2–4 its three records, row 5 the second group and row 6 its
    // single record. The footer count at row 7 counts only the four filtered records.
    void groupsAreExportedExpanded()
    {
        grid->SetGroupColumn("colSatici");
        grid->FullCollapse();
        grid->SetFilter("colSatici", {"AHMET", "ZEYNEP"});
        const QString file = dir.filePath("gruplu.xls");
        ExportGridToExcel(*grid, file);
        const QJsonObject d = XlsDump(file);
        QCOMPARE(d["sheets"].toArray()[0].toObject()["nrows"].toInt(), 1 + 2 + 4 + 1);
        QCOMPARE(At(d, 0, 1, 0)["value"].toString(), QStringLiteral("Satıcı : AHMET"));
        QCOMPARE(At(d, 0, 2, 2)["value"].toString(), QStringLiteral("FREN BALATASI ÖN"));
        QCOMPARE(At(d, 0, 5, 0)["value"].toString(), QStringLiteral("Satıcı : ZEYNEP"));
        QCOMPARE(At(d, 0, 7, 0)["value"].toDouble(), 4.0);  // the count of the filtered rows
    }

    // A sheet holds 65536 rows, and the first is used for captions, so sheet 0 takes records
    // 0–65534 at rows 1–65535. Sheet 1 repeats the captions and holds the remaining 4465 records,
    // giving 4466 rows. Record i therefore sits at row i+1 on sheet 0 and at row i−65534 on sheet
    // 1; 69999 lands at row 4465. The long text is record 3, so it appears at row 4.
    void longTextsAndManyRowsSpanRecordsAndSheets()
    {
        // Strings beyond one record (CONTINUE records) and more rows than one sheet holds.
        dbx::TDBXTable t;
        t.AddColumn("METIN", dbx::TFieldType::Memo);
        t.AddColumn("NO", dbx::TFieldType::Integer);
        const int rows = 70000;
        const QString longText = QString(9000, u'ç') + QStringLiteral("SON");
        for (int i = 0; i < rows; ++i) {
            const auto r = t.AppendRow();
            t.SetString(r, 0, i == 3 ? longText : QStringLiteral("Satır %1 açıklaması").arg(i));
            t.SetInteger(r, 1, i);
        }
        TClientDataSet big;
        big.SetData(dbx::TDataPacket(std::move(t)));
        DataGrid g;
        g.SetDataSet(&big);  // no declared columns: one per field
        const QString file = dir.filePath("buyuk.xls");
        ExportGridToExcel(g, file);
        const QJsonObject d = XlsDump(file, {"0,4,0", "0,65535,1", "1,0,0", "1,1,1", "1,4465,0", "0,2,0"});
        const QJsonArray sheets = d["sheets"].toArray();
        QCOMPARE(sheets.size(), 2);
        QCOMPARE(sheets[0].toObject()["nrows"].toInt(), 65536);
        QCOMPARE(sheets[1].toObject()["nrows"].toInt(), 1 + rows - 65535);
        const QJsonObject cells = d["cells"].toObject();
        QCOMPARE(cells["0,4,0"].toObject()["value"].toString(), longText);
        QCOMPARE(cells["0,2,0"].toObject()["value"].toString(), QStringLiteral("Satır 1 açıklaması"));
        QCOMPARE(cells["0,65535,1"].toObject()["value"].toDouble(), 65534.0);
        QCOMPARE(cells["1,0,0"].toObject()["value"].toString(), QStringLiteral("METIN"));
        QCOMPARE(cells["1,1,1"].toObject()["value"].toDouble(), 65535.0);
        QCOMPARE(cells["1,4465,0"].toObject()["value"].toString(), QStringLiteral("Satır 69999 açıklaması"));
    }

    // The text is 32765 ş, then an emoji taking two UTF-16 units, then FAZLA: 32772 units in all.
    // Keeping room for "…" within 32767 leaves 32766 units, and that limit would fall inside the
    // emoji. The emoji is dropped whole, so the cell holds 32765 ş plus "…", 32766 units.
    void textsBeyondACellAreCutNotDropped()
    {
        // Excel's cell holds 32767 characters: a longer memo keeps its beginning, ending in
        // "…" within the limit so that the cut shows, in both formats. The cut falls between
        // the two halves of no pair: the emoji at the limit is left out whole.
        ds.First();
        ds.Edit();
        ds.FieldByName("STOKADI")->SetAsString(QString(32765, u'ş') + QStringLiteral("\U0001F697FAZLA"));
        ds.Post();
        const QString xlsx = dir.filePath("uzun.xlsx");
        ExportGridToExcel(*grid, xlsx);
        QVERIFY(QString::fromUtf8(Unzip(xlsx, "xl/sharedStrings.xml"))
                    .contains(u'>' + QString(32765, u'ş') + QChar(0x2026) + u'<'));
        QVERIFY(Unzip(xlsx, "xl/worksheets/sheet1.xml").contains("<c r=\"C2\""));
        const QString xls = dir.filePath("uzun.xls");
        ExportGridToExcel(*grid, xls);
        QCOMPARE(XlsDump(xls, {"0,1,2"})["cells"].toObject()["0,1,2"].toObject()["value"].toString(),
                 QString(32765, u'ş') + QChar(0x2026));
    }

    // The parent folders do not exist, so both formats throw Exception and nothing appears at the
    // target path.
    void unwritablePlaceRaisesAndLeavesNothing()
    {
        const QString file = dir.filePath("yok/klasor/liste.xls");
        QVERIFY_THROWS_EXCEPTION(Exception, ExportGridToExcel(*grid, file));
        QVERIFY(!QFile::exists(file));
        QVERIFY_THROWS_EXCEPTION(Exception, ExportGridToExcel(*grid, dir.filePath("yok/klasor/liste.xlsx")));
    }

    void fullDiskKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("rows");       // 0: the fixture's grid; else a grid of that many lines
        QTest::addColumn<bool>("packedFits");  // the disk takes the packed workbook, not its parts
        QTest::newRow("xls") << "dolu.xls" << 0 << false;
        QTest::newRow("xlsx larger than the disk") << "dolu.xlsx" << 0 << false;
        QTest::newRow("xlsx whose parts the disk cut") << "kesik.xlsx" << 3000 << true;
    }
    void fullDiskKeepsTheOldFile()
    {
        // An export over an earlier one on a disk that runs out of room: the error names the
        // file and why, and the earlier file stays byte for byte. libxlsxwriter writes its
        // parts to files of their own and packs whatever of them reached the disk.
        QFETCH(QString, name);
        QFETCH(int, rows);
        QFETCH(bool, packedFits);
        TClientDataSet big;
        std::unique_ptr<DataGrid> bigGrid;
        if (rows > 0) {
            dbx::TDBXTable t;
            t.AddColumn("METIN", dbx::TFieldType::String);
            t.AddColumn("NO", dbx::TFieldType::Integer);
            for (int i = 0; i < rows; ++i) {
                const auto r = t.AppendRow();
                t.SetString(r, 0, QStringLiteral("Satır %1 açıklaması").arg(i));
                t.SetInteger(r, 1, i);
            }
            big.SetData(dbx::TDataPacket(std::move(t)));
            bigGrid = std::make_unique<DataGrid>();
            bigGrid->SetDataSet(&big);
        }
        const DataGrid& g = bigGrid ? *bigGrid : *grid;
        const QString file = dir.filePath(name);
        ExportGridToExcel(g, file);
        QFile earlier(file);
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        const QByteArray old = earlier.readAll();
        earlier.close();
        const qint64 limit = packedFits ? old.size() + 4096 : old.size() / 2;
        if (packedFits) QVERIFY(Unzip(file, "xl/worksheets/sheet1.xml").size() > limit);

        QString message;
        {
            // The limit is held only inside these braces, so it is lifted before the old file is
            // read back.
            TFullDisk disk{rlim_t(limit)};
            QVERIFY(disk.Active());
            try {
                ExportGridToExcel(g, file);
            } catch (const Exception& e) {
                message = e.Message();
            }
        }
        // The error must be this prefix with the native path, then a non-empty reason, then ")".
        const QString prefix = QStringLiteral("Dosya yazılamadı: ") + QDir::toNativeSeparators(file) + QStringLiteral(" (");
        QVERIFY2(message.startsWith(prefix) && message.size() > prefix.size() + 1 && message.endsWith(u')'),
                 qPrintable(message));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QVERIFY(earlier.readAll() == old);
        // Only the target file remains afterwards: no leftover copy of the name and no hidden
        // temporary file from the export.
        QCOMPARE(QDir(dir.path()).entryList({u'*' + name + u'*'}, QDir::Files | QDir::Hidden), QStringList{name});
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral(".zelvo-export*")}, QDir::Files | QDir::Hidden).isEmpty());
    }

    // 8 MiB is 16384 sectors of 512 bytes. A FAT sector maps 128 sectors, so at least 128 FAT
    // sectors are needed, more than the 109 the header can list. That forces at least one DIFAT
    // sector.
    void compoundFileLayout()
    {
        // Beyond 109 FAT sectors the compound file needs DIFAT sectors: check the header.
        const QByteArray big(8 * 1024 * 1024, 'x');
        const QByteArray f = xls::CompoundFile(big);
        QCOMPARE(f.left(8), QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8));
        // Reads a little-endian 32-bit field from the header at the given offset.
        const auto u32 = [&f](int at) { return quint32(quint8(f[at])) | quint32(quint8(f[at + 1])) << 8 |
                                               quint32(quint8(f[at + 2])) << 16 | quint32(quint8(f[at + 3])) << 24; };
        const quint32 fatSectors = u32(44), difatSectors = u32(72);
        QVERIFY(fatSectors > 109);
        QVERIFY(difatSectors >= 1);
        QCOMPARE(qsizetype(f.size()) % 512, 0);
        // Every sector is counted by the FAT.
        QVERIFY(quint64(fatSectors) * 128 >= quint64(f.size() / 512 - 1));
    }
};

QTEST_MAIN(TstGridExport)
#include "tst_gridexport.moc"
