/*
 * Tests TDBXTable: typed cells start null, a column added late covers existing rows, non-numeric
 * text raises EConvertError on numeric reads, and texts survive row edits and pool rewrites.
 * TDataPacket hands its table over through TakeTable and is null afterwards.
 */
#include "platform/dbx/dbxtable.h"
#include "platform/rtl/exception.h"

#include <QTest>

using dbx::TDBXTable;
using dbx::TFieldType;

class TstDbxTable : public QObject {
    Q_OBJECT
private slots:
    void rowsStartNullAndTakeValues()
    {
        TDBXTable t;
        // Only the string column is given a size, 40 here.
        const int ad = t.AddColumn("ADI", TFieldType::String, 40);
        const int no = t.AddColumn("STOKNO", TFieldType::Integer);
        const int fi = t.AddColumn("FIYAT", TFieldType::Float);
        QCOMPARE(t.AppendRow(), 0);
        QVERIFY(t.IsNull(0, ad) && t.IsNull(0, no) && t.IsNull(0, fi));
        QCOMPARE(t.AsString(0, ad), QString());
        QCOMPARE(t.AsFloat(0, fi), 0.0);
        t.SetString(0, ad, QStringLiteral("FREN BALATASI ÖN"));
        t.SetInteger(0, no, 42);
        t.SetFloat(0, fi, 12.5);
        QCOMPARE(t.AsString(0, ad), QStringLiteral("FREN BALATASI ÖN"));
        QCOMPARE(t.AsInteger(0, no), 42);
        QCOMPARE(t.AsFloat(0, fi), 12.5);
        QCOMPARE(t.IndexOf("stokno"), no);  // names are found whatever their case
        QCOMPARE(t.IndexOf("YOK"), -1);
    }

    void columnAddedLaterCoversExistingRows()
    {
        TDBXTable t;
        t.AddColumn("A", TFieldType::Integer);
        t.AppendRow();
        t.AppendRow();
        // Rows 0 and 1 already exist, so column B must reach back and give both of them a null
        // cell.
        const int b = t.AddColumn("B", TFieldType::String);
        QVERIFY(t.IsNull(1, b));
        // RemoveRow then InsertRow take the count from 2 to 1 and back to 2.
        t.RemoveRow(0);
        QCOMPARE(t.RowCount(), 1);
        t.InsertRow(0);
        QCOMPARE(t.RowCount(), 2);
    }

    void textThatIsNoNumberRaisesConvertError()
    {
        TDBXTable t;
        const int c = t.AddColumn("X", TFieldType::String);
        t.AppendRow();
        t.SetString(0, c, "abc");
        QVERIFY_THROWS_EXCEPTION(EConvertError, t.AsFloat(0, c));
        QVERIFY_THROWS_EXCEPTION(EConvertError, t.AsInteger(0, c));
    }

    // Texts are kept as UTF-8; every text reads back exactly as it was set, also one
    // that has no UTF-8 form, and texts of a column handed over whole stay right through
    // the edits that follow.
    void textsReadBackAsSetThroughEdits()
    {
        TDBXTable t;
        const int c = t.AddColumn("ADI", TFieldType::String);
        t.ResizeRows(4);
        TDBXTable::TColumnData d;
        // TextStart holds one more offset than there are rows: row k's bytes run from TextStart[k]
        // to TextStart[k+1], so the null row 1 has the empty range 8 to 8.
        d.Null = {0, 1, 0, 0};
        const std::string utf8 = "ÖN FRENxİĞ";
        d.Text.assign(utf8.begin(), utf8.end());
        d.TextStart = {0, 8, 8, 9, quint32(utf8.size())};  // "ÖN FREN", null, "x", "İĞ" (UTF-8 bytes)
        t.TakeColumn(c, std::move(d));
        QCOMPARE(t.AsString(0, c), QStringLiteral("ÖN FREN"));
        QVERIFY(t.IsNull(1, c));
        QCOMPARE(t.AsString(2, c), QStringLiteral("x"));
        QCOMPARE(t.AsString(3, c), QStringLiteral("İĞ"));
        t.ResizeRows(4);  // the same size: nothing changes
        QCOMPARE(t.AsString(3, c), QStringLiteral("İĞ"));
        // A lone high surrogate has no UTF-8 form, yet want expects it back unchanged.
        const QString lone = QStringLiteral("a") + QChar(0xD800) + QStringLiteral("b");
        t.SetString(1, c, lone);
        t.InsertRow(0);
        t.SetString(0, c, QStringLiteral("yeni"));
        // After InsertRow(0), the rows are yeni, ÖN FREN, lone, x, İĞ, so index 3 is "x".
        t.RemoveRow(3);  // "x"
        t.AppendRow();
        // A single 0xFF byte is no valid UTF-8, and it reads back as U+FFFD.
        t.SetText(4, c, "\xff", 1);
        const QStringList want{QStringLiteral("yeni"), QStringLiteral("ÖN FREN"), lone, QStringLiteral("İĞ"),
                               QString(QChar(0xFFFD))};
        for (int r = 0; r < want.size(); ++r) QCOMPARE(t.AsString(r, c), want[r]);
        // Many rewrites compact the pool without losing a text.
        for (int k = 0; k < 2000; ++k) t.SetString(k % 5, c, want[k % 5] + QString::number(k));
        // Row r is last written at k = 1995 + r, the largest k below 2000 with k % 5 == r, e.g.
        // row 4 at 1999.
        for (int r = 0; r < 5; ++r) QCOMPARE(t.AsString(r, c), want[r] + QString::number(1995 + r));
    }

    void packetHandsOverItsTableWithoutCopy()
    {
        TDBXTable t;
        t.AddColumn("A", TFieldType::Integer);
        t.AppendRow();
        dbx::TDataPacket p(std::move(t));
        // The packet holds the moved table until TakeTable, and is null after it.
        QVERIFY(!p.IsNull());
        TDBXTable got = p.TakeTable();
        QCOMPARE(got.RowCount(), 1);
        QVERIFY(p.IsNull());
    }
};

QTEST_GUILESS_MAIN(TstDbxTable)
#include "tst_dbxtable.moc"
