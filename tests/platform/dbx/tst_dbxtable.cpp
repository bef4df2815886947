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
        const int b = t.AddColumn("B", TFieldType::String);
        QVERIFY(t.IsNull(1, b));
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

    void packetHandsOverItsTableWithoutCopy()
    {
        TDBXTable t;
        t.AddColumn("A", TFieldType::Integer);
        t.AppendRow();
        dbx::TDataPacket p(std::move(t));
        QVERIFY(!p.IsNull());
        TDBXTable got = p.TakeTable();
        QCOMPARE(got.RowCount(), 1);
        QVERIFY(p.IsNull());
    }
};

QTEST_GUILESS_MAIN(TstDbxTable)
#include "tst_dbxtable.moc"
