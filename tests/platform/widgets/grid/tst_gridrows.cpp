// The grid's rows (filter, sort, groups) over a plain table: no widget, no item model.
#include "platform/widgets/grid/gridrows.h"

#include <QTest>

#include <limits>

namespace {
// Records of an order list: seller, quantity (null: invalid), line number.
// Texts as a grid shows them: quantities with two decimals, nulls empty.
class TTable : public TGridRowSource {
public:
    enum { Seller, Quantity, Line };
    std::vector<std::vector<QVariant>> rows;

    int RecordCount() const override { return int(rows.size()); }
    int ColumnCount() const override { return 3; }
    QVariant Value(int record, int column) const override { return rows.at(size_t(record)).at(size_t(column)); }
    QString Text(int record, int column) const override
    {
        const QVariant v = Value(record, column);
        if (!v.isValid()) return QString();
        return column == Quantity ? QString::number(v.toDouble(), 'f', 2) : v.toString();
    }
};

TTable Orders()
{
    TTable t;
    const QVariant none;
    t.rows = {
        {"MEHMET", 10.0, 1}, {"AHMET", 2.0, 2}, {"ZEYNEP", none, 3}, {"AHMET", 9.0, 4},
        {"MEHMET", 2.0, 5},  {"AHMET", 100.0, 6},
    };
    return t;
}

// The records of the rows in view order (group rows as -1 - group, footers as -100 - group).
QList<int> Layout(const TGridRows& rows)
{
    QList<int> out;
    for (int r = 0; r < rows.RowCount(); ++r) {
        const auto e = rows.At(r);
        out << (e.Kind == TGridRows::TKind::Data ? e.Ref : e.Kind == TGridRows::TKind::Group ? -1 - e.Ref : -100 - e.Ref);
    }
    return out;
}

QList<int> RecordsOf(const TGridRows& rows)
{
    const auto v = rows.Records();
    return QList<int>(v.begin(), v.end());
}
}  // namespace

class TstGridRows : public QObject {
    Q_OBJECT
private slots:
    void recordsOneToOneWithNothingSet()
    {
        TTable t = Orders();
        TGridRows rows(t);
        rows.Compute();
        QCOMPARE(Layout(rows), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(RecordsOf(rows), (QList<int>{0, 1, 2, 3, 4, 5}));
        QCOMPARE(rows.ViewOfRecord(4), 4);
        QCOMPARE(rows.ViewOfRecord(6), -1);
        QCOMPARE(rows.ViewOfRecord(-1), -1);
        QCOMPARE(rows.RecordCountInView(), 6);
        QCOMPARE(rows.At(6).Ref, -1);
        // The source loses records before the next Compute: rows it no longer has give none.
        t.rows.resize(3);
        QCOMPARE(rows.RowCount(), 6);
        QCOMPARE(rows.At(2).Ref, 2);
        QCOMPARE(rows.At(3).Ref, -1);
        rows.Compute();
        QCOMPARE(rows.RowCount(), 3);
    }

    void sortsByRawValueWithNullsFirstAndKeepsEqualsInOrder_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<bool>("descending");
        QTest::addColumn<QList<int>>("order");
        // 2.0 sorts before 10.0 and 100.0 (by value, not by text); the null comes first.
        QTest::newRow("quantity up") << int(TTable::Quantity) << false << QList<int>{2, 1, 4, 3, 0, 5};
        QTest::newRow("quantity down") << int(TTable::Quantity) << true << QList<int>{5, 0, 3, 1, 4, 2};
        QTest::newRow("seller up, equal sellers in source order") << int(TTable::Seller) << false
                                                                  << QList<int>{1, 3, 5, 0, 4, 2};
        QTest::newRow("no column: the source's order") << -1 << true << QList<int>{0, 1, 2, 3, 4, 5};
        QTest::newRow("unknown column: the source's order") << 7 << false << QList<int>{0, 1, 2, 3, 4, 5};
    }

    void sortsByRawValueWithNullsFirstAndKeepsEqualsInOrder()
    {
        QFETCH(int, column);
        QFETCH(bool, descending);
        QFETCH(QList<int>, order);
        TTable t = Orders();
        TGridRows rows(t);
        rows.SetSort(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
        rows.Compute();
        QCOMPARE(RecordsOf(rows), order);
        QCOMPARE(Layout(rows), order);
        for (int v = 0; v < order.size(); ++v) QCOMPARE(rows.ViewOfRecord(order[v]), v);
    }

    void notANumberSortsWithTheNulls()
    {
        TTable t = Orders();
        t.rows[4][TTable::Quantity] = std::numeric_limits<double>::quiet_NaN();
        TGridRows rows(t);
        rows.SetSort(TTable::Quantity, Qt::AscendingOrder);
        rows.Compute();
        QCOMPARE(RecordsOf(rows), (QList<int>{2, 4, 1, 3, 0, 5}));
        QVERIFY(CompareGridValues(QVariant(), QVariant(1.0)) < 0);
        QCOMPARE(CompareGridValues(QVariant(), QVariant()), 0);
        QVERIFY(CompareGridValues(QVariant(2), QVariant(10.5)) < 0);
    }

    void filtersByDisplayedTextsOnSeveralColumns()
    {
        TTable t = Orders();
        TGridRows rows(t);
        rows.SetFilter(TTable::Seller, {"AHMET", "ZEYNEP"});
        rows.Compute();
        QVERIFY(rows.Filtered() && rows.HasFilter(TTable::Seller) && !rows.HasFilter(TTable::Quantity));
        QCOMPARE(rows.FilterValues(TTable::Seller), (QStringList{"AHMET", "ZEYNEP"}));
        QCOMPARE(Layout(rows), (QList<int>{1, 2, 3, 5}));
        QCOMPARE(rows.ViewOfRecord(0), -1);
        QCOMPARE(rows.ViewOfRecord(3), 2);
        // Texts, not values: the quantity 9 shows as "9.00"; the null as an empty text.
        rows.SetFilter(TTable::Quantity, {"9.00", ""});
        rows.SetSort(TTable::Line, Qt::DescendingOrder);
        rows.Compute();
        QCOMPARE(Layout(rows), (QList<int>{3, 2}));
        QCOMPARE(rows.RecordCountInView(), 2);
        // A filter on a column the source does not have filters nothing.
        rows.SetFilter(TTable::Quantity, {});
        rows.SetFilter(9, {"x"});
        rows.Compute();
        QCOMPARE(rows.RecordCountInView(), 4);
        rows.ClearFilters();
        rows.Compute();
        QVERIFY(!rows.Filtered());
        QCOMPARE(rows.RecordCountInView(), 6);
        // Every text of the column, filtered or not, once each, in value order.
        rows.SetFilter(TTable::Seller, {"MEHMET"});
        rows.Compute();
        QCOMPARE(rows.DistinctTexts(TTable::Quantity), (QStringList{"", "2.00", "9.00", "10.00", "100.00"}));
        QCOMPARE(rows.DistinctTexts(5), QStringList());
    }

    void groupsInValueOrderWithFootersAndCollapse()
    {
        TTable t = Orders();
        TGridRows rows(t);
        rows.SetGroupColumn(TTable::Seller);
        rows.SetSort(TTable::Quantity, Qt::DescendingOrder);
        rows.Compute();
        QCOMPARE(rows.GroupCount(), 3);
        QCOMPARE(rows.Group(0).Text, QStringLiteral("AHMET"));
        QCOMPARE(rows.Group(2).Text, QStringLiteral("ZEYNEP"));
        // Group rows, then their records in sort order.
        QCOMPARE(Layout(rows), (QList<int>{-1, 5, 3, 1, -2, 0, 4, -3, 2}));
        QCOMPARE(rows.ViewRowOfGroup(1), 4);
        QCOMPARE(rows.ViewOfRecord(4), 6);

        rows.SetGroupFooters(true);
        rows.Flatten();
        QCOMPARE(Layout(rows), (QList<int>{-1, 5, 3, 1, -100, -2, 0, 4, -101, -3, 2, -102}));

        rows.SetExpanded(0, false);
        rows.Flatten();
        QCOMPARE(Layout(rows), (QList<int>{-1, -100, -2, 0, 4, -101, -3, 2, -102}));
        QCOMPARE(rows.ViewOfRecord(5), -1);
        QCOMPARE(rows.ViewOfRecord(0), 3);
        // What an export writes: every record, groups expanded.
        QCOMPARE(RecordsOf(rows), (QList<int>{5, 3, 1, 0, 4, 2}));
        rows.SetAllExpanded(false);
        rows.Flatten();
        QCOMPARE(Layout(rows), (QList<int>{-1, -100, -2, -101, -3, -102}));
        QCOMPARE(rows.RecordCountInView(), 6);

        // Groups of numbers go by value: 2 < 9 < 10 < 100, the null first.
        rows.SetGroupColumn(TTable::Quantity);
        rows.SetGroupFooters(false);
        rows.Compute();
        QStringList texts;
        for (int g = 0; g < rows.GroupCount(); ++g) texts << rows.Group(g).Text;
        QCOMPARE(texts, (QStringList{"", "2.00", "9.00", "10.00", "100.00"}));
        QCOMPARE(rows.Group(1).Records, (std::vector<int>{1, 4}));
        QVERIFY(rows.Group(1).Expanded);

        // Forgetting the settings gives the records one to one again.
        rows.ResetSettings();
        rows.Compute();
        QCOMPARE(rows.GroupCount(), 0);
        QCOMPARE(rows.ViewRowOfGroup(0), -1);
        QCOMPARE(Layout(rows), (QList<int>{0, 1, 2, 3, 4, 5}));
    }

    void emptySource()
    {
        TTable t;
        TGridRows rows(t);
        rows.SetGroupColumn(TTable::Seller);
        rows.SetFilter(TTable::Seller, {"AHMET"});
        rows.Compute();
        QCOMPARE(rows.RowCount(), 0);
        QCOMPARE(rows.GroupCount(), 0);
        QVERIFY(rows.Records().empty());
        QCOMPARE(rows.At(0).Ref, -1);
    }
};

QTEST_GUILESS_MAIN(TstGridRows)
#include "tst_gridrows.moc"
