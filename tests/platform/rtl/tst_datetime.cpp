// Days since 30 December 1899 with the time of day as fraction.
#include "platform/rtl/datetime.h"

#include <QtTest>
#include <limits>

class TstDateTime : public QObject {
    Q_OBJECT
private slots:
    void toQDateTime_data();
    void toQDateTime();
    void fromQDateTime();
    void outOfRange();
};

// The integer part counts days from 30 December 1899 and the fraction is the share of 24 hours, so
// 45366.75 is day 45366 at 18:00.
void TstDateTime::toQDateTime_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QDateTime>("expected");
    QTest::newRow("day 0") << 0.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0));
    QTest::newRow("day 1") << 1.0 << QDateTime(QDate(1899, 12, 31), QTime(0, 0));
    QTest::newRow("noon") << 2.5 << QDateTime(QDate(1900, 1, 1), QTime(12, 0));
    QTest::newRow("2024-03-15 18:00") << 45366.75 << QDateTime(QDate(2024, 3, 15), QTime(18, 0));
    // -1.25 goes one day back to 29 December, then its .25 is counted forward as 06:00 rather than
    // backward.
    QTest::newRow("negative: time still forward") << -1.25 << QDateTime(QDate(1899, 12, 29), QTime(6, 0));
    // The fraction leaves less than a millisecond to midnight, so rounding carries the result into
    // the next day.
    QTest::newRow("rounds to the millisecond") << 45366.0 + 0.9999999999
                                              << QDateTime(QDate(2024, 3, 16), QTime(0, 0));
    // 1/86400 of a day is exactly one second.
    QTest::newRow("one second") << 1.0 / 86400.0 << QDateTime(QDate(1899, 12, 30), QTime(0, 0, 1));
}

void TstDateTime::toQDateTime()
{
    QFETCH(double, value);
    QFETCH(QDateTime, expected);
    // The separate date and time conversions must agree with the whole conversion for every row.
    QCOMPARE(rtl::DateTimeToQDateTime(value), expected);
    QCOMPARE(rtl::DateTimeToDate(value), expected.date());
    QCOMPARE(rtl::DateTimeToTime(value), expected.time());
}

void TstDateTime::fromQDateTime()
{
    QCOMPARE(rtl::QDateTimeToDateTime(QDateTime(QDate(2024, 3, 15), QTime(18, 0))), 45366.75);
    QCOMPARE(rtl::QDateTimeToDateTime(QDateTime(QDate(1899, 12, 29), QTime(6, 0))), -1.25);
    QCOMPARE(rtl::DateToDateTime(QDate(1899, 12, 30)), 0.0);
    QCOMPARE(rtl::TimeToDateTime(QTime(6, 0)), 0.25);
    // An invalid QDateTime converts to 0.0, the same value as the epoch itself.
    QCOMPARE(rtl::QDateTimeToDateTime(QDateTime()), 0.0);
    const QDateTime t(QDate(2026, 12, 12), QTime(13, 5, 7, 123));
    // This round trip with milliseconds shows no precision is lost at this distance from the
    // epoch.
    QCOMPARE(rtl::DateTimeToQDateTime(rtl::QDateTimeToDateTime(t)), t);
}

void TstDateTime::outOfRange()
{
    // NaN and values beyond any QDate give an invalid result instead of a wrapped date.
    QVERIFY(!rtl::DateTimeToQDateTime(std::numeric_limits<double>::quiet_NaN()).isValid());
    QVERIFY(!rtl::DateTimeToQDateTime(1e300).isValid());
    QVERIFY(!rtl::DateTimeToDate(-1e300).isValid());
}

QTEST_GUILESS_MAIN(TstDateTime)
#include "tst_datetime.moc"
