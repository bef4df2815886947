// The .xls writer's texts: the shared-string records (SST with its CONTINUE records) never
// split a character across two records, a text beyond a cell's 32,767 characters is cut
// where a character ends and shows the cut, and the file opens. Read back twice: by a
// reader of the records here, which decodes each record's piece on its own as readers
// do, and by python3-xlrd.
#include "platform/widgets/grid/biffwriter.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

namespace {

// The shared strings of a workbook stream as a reader of BIFF8 takes them: the SST record
// and the CONTINUE records after it, a string's characters going on in the next record
// after a flags byte of their own. Each record's piece of a string must be text by
// itself (PiecesAreText: every one was).
struct TSharedStrings {
    QStringList Strings;
    bool PiecesAreText = true;
    int Records = 0;
};

TSharedStrings ReadSharedStrings(const QByteArray& stream)
{
    QList<QByteArray> records;  // SST, then its CONTINUEs
    for (qsizetype at = 0; at + 4 <= stream.size();) {
        const auto* p = reinterpret_cast<const uchar*>(stream.constData() + at);
        const int type = qFromLittleEndian<quint16>(p);
        const int size = qFromLittleEndian<quint16>(p + 2);
        const QByteArray data = stream.mid(at + 4, size);
        if (type == 0x00FC || (type == 0x003C && !records.isEmpty()))
            records << data;
        else if (!records.isEmpty())
            break;
        at += 4 + size;
    }
    TSharedStrings r;
    r.Records = int(records.size());
    if (records.isEmpty())
        return r;
    int rec = 0;
    qsizetype pos = 8;
    const auto u8 = [&]() { return quint8(records[rec].at(pos++)); };
    const auto u16 = [&]() {
        const quint16 v = qFromLittleEndian<quint16>(reinterpret_cast<const uchar*>(records[rec].constData() + pos));
        pos += 2;
        return v;
    };
    const quint32 unique = qFromLittleEndian<quint32>(reinterpret_cast<const uchar*>(records[0].constData() + 4));
    for (quint32 i = 0; i < unique; ++i) {
        if (pos >= records[rec].size()) {  // a string that begins a record: no flags byte before it
            ++rec;
            pos = 0;
        }
        int left = u16();
        quint8 flags = u8();
        QString s;
        for (;;) {
            QString piece;
            while (left > 0 && pos < records[rec].size()) {
                if (flags & 1) {
                    piece += QChar(u16());
                } else {
                    piece += QChar(u8());
                }
                --left;
            }
            r.PiecesAreText = r.PiecesAreText && piece.isValidUtf16();
            s += piece;
            if (left == 0)
                break;
            if (++rec >= records.size())
                return r;  // cut short: the strings read so far
            pos = 0;
            flags = u8();
        }
        r.Strings << s;
    }
    return r;
}

// The cells' values as python3-xlrd reads the file; empty when it cannot.
QStringList XlrdTexts(const QString& file, int rows)
{
    QStringList cells;
    for (int row = 0; row < rows; ++row) cells << QStringLiteral("0,%1,0").arg(row);
    QProcess p;
    p.start(QStringLiteral(ZELVO_PYTHON3), QStringList{QStringLiteral(ZELVO_XLS_DUMP), file} + cells);
    if (!p.waitForFinished(120000) || p.exitCode() != 0) {
        qWarning() << p.readAllStandardError().right(300);
        return {};
    }
    const QJsonObject read = QJsonDocument::fromJson(p.readAllStandardOutput()).object()[QStringLiteral("cells")].toObject();
    QStringList texts;
    for (const QString& c : cells) texts << read[c].toObject()[QStringLiteral("value")].toString();
    return texts;
}

const QString kPair = QStringLiteral("😀");
const QString kEllipsis(QChar(0x2026));

}  // namespace

class TstBiffWriter : public QObject {
    Q_OBJECT
private slots:
    void textsComeBackWhole_data();
    void textsComeBackWhole();
};

void TstBiffWriter::textsComeBackWhole_data()
{
    QTest::addColumn<QStringList>("texts");  // one a row, in column 0
    QTest::addColumn<QStringList>("read");   // what comes back
    // 9,000 pictures take three records; the texts before them move where the records end
    // within them, so that each record ends once after a first half and once after a whole.
    const QString pictures = kPair.repeated(9000);
    for (int before = 0; before < 4; ++before) {
        const QString first = QString(before, u'a');
        QTest::addRow("pairs over records, %d before", before) << QStringList{first, pictures} << QStringList{first, pictures};
    }
    QTest::newRow("pairs after a letter over records")
        << QStringList{QStringLiteral("b") + pictures, QStringLiteral("son")}
        << QStringList{QStringLiteral("b") + pictures, QStringLiteral("son")};
    // Strings that begin where a record is all but full: a picture as their first character.
    QStringList many;
    for (int i = 0; i < 3000; ++i) many << kPair + QString::number(i);
    QTest::newRow("short strings beginning with a pair") << many << many;
    // The cell's limit: 32,767 units; a pair across it is left out whole, and the cut shows.
    QTest::newRow("pairs beyond a cell") << QStringList{kPair.repeated(20000)}
                                        << QStringList{kPair.repeated(16383) + kEllipsis};
    QTest::newRow("letters beyond a cell") << QStringList{QString(32767, u'ş') + QStringLiteral("FAZLA")}
                                          << QStringList{QString(32766, u'ş') + kEllipsis};
    QTest::newRow("a letter with its mark at the limit")
        << QStringList{QString(32765, u'x') + QStringLiteral("e\u0301e\u0301")}
        << QStringList{QString(32765, u'x') + kEllipsis};
    QTest::newRow("just a cell") << QStringList{QString(32767, u'ş')} << QStringList{QString(32767, u'ş')};
    // A lone half is no character: it is shown as one that is not there.
    QTest::newRow("a lone half") << QStringList{QStringLiteral("a") + QChar(0xD83D) + QStringLiteral("b")}
                                 << QStringList{QStringLiteral("a\uFFFDb")};
}

void TstBiffWriter::textsComeBackWhole()
{
    QFETCH(QStringList, texts);
    QFETCH(QStringList, read);
    xls::TBiffWorkbook wb;
    const int sheet = wb.AddSheet(QStringLiteral("Sayfa1"));
    for (int row = 0; row < texts.size(); ++row) wb.WriteString(sheet, row, 0, texts[row]);

    const TSharedStrings sst = ReadSharedStrings(wb.WorkbookStream());
    QVERIFY(sst.PiecesAreText);
    QCOMPARE(sst.Strings.size(), read.size());
    for (int i = 0; i < read.size(); ++i) QVERIFY2(sst.Strings[i] == read[i], qPrintable(QString::number(i)));

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("metin.xls"));
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QVERIFY(f.write(wb.Save()) > 0);
    f.close();
    const QStringList byXlrd = XlrdTexts(file, int(read.size()));
    QCOMPARE(byXlrd.size(), read.size());
    for (int i = 0; i < read.size(); ++i) QVERIFY2(byXlrd[i] == read[i], qPrintable(QString::number(i)));
}

QTEST_APPLESS_MAIN(TstBiffWriter)
#include "tst_biffwriter.moc"
