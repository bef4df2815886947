// Double <-> text of the wire: 15 significant digits, full stop, exponent form outside
// the plain range, independent of the regional settings.
#include "platform/rtl/exception.h"
#include "platform/rtl/floattext.h"

#include "tests/platform/rtl/turkishlocale.h"

#include <QtTest>
#include <limits>

class TstFloatText : public QObject {
    Q_OBJECT
private slots:
    void write_data();
    void write();
    void writeUnderTurkishLocale();
    void notFinite();
    void read_data();
    void read();
    void roundTrip_data();
    void roundTrip();
    void textToDoubleRaises();
};

// The rows show the rules: at most 15 significant digits, trailing zeros dropped, zero of either
// sign as "0", and an upper-case E with no plus sign or leading exponent zeros.
void TstFloatText::write_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("text");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("negative zero") << -0.0 << "0";
    QTest::newRow("whole") << 20.0 << "20";
    QTest::newRow("half") << 12.5 << "12.5";
    QTest::newRow("tenth") << 0.1 << "0.1";
    QTest::newRow("negative") << -3.75 << "-3.75";
    QTest::newRow("1E20") << 1e20 << "1E20";
    QTest::newRow("1.5E-7") << 1.5e-7 << "1.5E-7";
    QTest::newRow("-2.5E15") << -2.5e15 << "-2.5E15";
    QTest::newRow("15 digits before the point") << 999999999999999.0 << "999999999999999";
    // 10^15 has 16 integer digits, more than the 15 significant digits allowed, so the exponent
    // form is used.
    QTest::newRow("16 digits before the point") << 1000000000000000.0 << "1E15";
    // Rounding to 15 digits gives 1000000000000000, which has 16 digits and so switches to the
    // exponent form.
    QTest::newRow("rounds up into exponent form") << 999999999999999.9 << "1E15";
    QTest::newRow("0.00001 stays plain") << 0.00001 << "0.00001";
    QTest::newRow("0.0000123 stays plain") << 0.0000123 << "0.0000123";
    // Magnitudes from 0.00001 upward stay plain; anything smaller switches to the exponent form.
    QTest::newRow("below 0.00001") << 0.0000099 << "9.9E-6";
    QTest::newRow("one third") << 1.0 / 3.0 << "0.333333333333333";
    QTest::newRow("two thirds rounds") << 2.0 / 3.0 << "0.666666666666667";
    // 0.1 + 0.2 is stored as 0.30000000000000004, and rounding to 15 digits removes the noise.
    QTest::newRow("sum with binary noise") << 0.1 + 0.2 << "0.3";
    QTest::newRow("money") << 1234567.89 << "1234567.89";
    QTest::newRow("large exponent") << 1.7976931348623157e308 << "1.79769313486232E308";
    QTest::newRow("smallest denormal") << 4.9406564584124654e-324 << "4.94065645841247E-324";
    QTest::newRow("int max") << 2147483647.0 << "2147483647";
    QTest::newRow("hundred") << 100.0 << "100";
}

void TstFloatText::write()
{
    QFETCH(double, value);
    QFETCH(QString, text);
    QCOMPARE(rtl::DoubleToText(value), text);
    // The std::string form used on the wire must match the QString form character for character.
    QCOMPARE(QString::fromStdString(rtl::DoubleToWireText(value)), text);
}

void TstFloatText::writeUnderTurkishLocale()
{
    QString a, b, c, d;
    bool ok = false, comma = false;
    double parsed = 0;
    {
        // The results are only stored inside the scope and compared after it closes, so a failing
        // comparison cannot leave the Turkish locale in place.
        TurkishLocaleScope turkish;
        comma = TurkishLocaleScope::CommaActive();
        a = rtl::DoubleToText(0.1);
        b = rtl::DoubleToText(1234.5);
        c = rtl::DoubleToText(1.5e-7);
        d = rtl::DoubleToText(0.1 + 0.2);  // seventeen shortest digits: the rounding path
        ok = rtl::TryTextToDouble(u"12.5", parsed);
    }
    // When no C locale with a comma could be set, the test still runs but only covers Qt's default
    // locale, and it says so in a warning.
    if (!comma)
        qWarning("no Turkish C locale could be made: only Qt's default locale was Turkish");
    QCOMPARE(a, QStringLiteral("0.1"));
    QCOMPARE(b, QStringLiteral("1234.5"));
    QCOMPARE(c, QStringLiteral("1.5E-7"));
    QCOMPARE(d, QStringLiteral("0.3"));
    QVERIFY(ok);
    QCOMPARE(parsed, 12.5);
}

void TstFloatText::notFinite()
{
    // Non-finite values are written as fixed upper-case words.
    QCOMPARE(rtl::DoubleToText(std::numeric_limits<double>::quiet_NaN()), QStringLiteral("NAN"));
    QCOMPARE(rtl::DoubleToText(std::numeric_limits<double>::infinity()), QStringLiteral("INF"));
    QCOMPARE(rtl::DoubleToText(-std::numeric_limits<double>::infinity()), QStringLiteral("-INF"));
}

// Accepted: ASCII digits with an optional sign, a point with digits on at least one side, and an
// exponent of either case. Refused: anything else, including spaces, a comma, inf/nan words, hex
// and out-of-range values.
void TstFloatText::read_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("whole") << "20" << true << 20.0;
    QTest::newRow("fraction") << "12.5" << true << 12.5;
    QTest::newRow("plus sign") << "+1.5" << true << 1.5;
    QTest::newRow("minus") << "-0.25" << true << -0.25;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("exponent") << "1E20" << true << 1e20;
    QTest::newRow("small exponent") << "1.5E-7" << true << 1.5e-7;
    QTest::newRow("lower-case exponent") << "2e+3" << true << 2000.0;
    QTest::newRow("comma") << "12,5" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("sign only") << "-" << false << 0.0;
    QTest::newRow("point only") << "." << false << 0.0;
    QTest::newRow("space") << " 1" << false << 0.0;
    QTest::newRow("trailing text") << "1x" << false << 0.0;
    QTest::newRow("exponent without digits") << "1E" << false << 0.0;
    QTest::newRow("inf") << "inf" << false << 0.0;
    QTest::newRow("nan") << "NAN" << false << 0.0;
    QTest::newRow("hex") << "0x10" << false << 0.0;
    // 1E400 is beyond the double range, so it is refused instead of being read as infinity.
    QTest::newRow("overflow") << "1E400" << false << 0.0;
    QTest::newRow("two signs") << "+-1" << false << 0.0;
    QTest::newRow("non-ASCII digit") << QString::fromUtf8("\xd9\xa1") << false << 0.0;
}

void TstFloatText::read()
{
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double parsed = -1;
    QCOMPARE(rtl::TryTextToDouble(text, parsed), ok);
    // On failure the value left in parsed is not checked.
    if (ok)
        QCOMPARE(parsed, value);
}

void TstFloatText::roundTrip_data()
{
    QTest::addColumn<double>("value");
    // Each value has at most 15 significant digits, so its 15-digit text must read back to the
    // same double. The row names use 17 digits to show the exact stored value.
    for (double v : {0.1, 12.34, 99.99, 1e-5, 123456789012345.0, 1.25e-300, 5e300, -7.000001})
        QTest::newRow(qPrintable(QString::number(v, 'g', 17))) << v;
}

void TstFloatText::roundTrip()
{
    // Fifteen digits bring back every value that has at most fifteen.
    QFETCH(double, value);
    double back = 0;
    // TryTextToDouble must accept everything DoubleToText writes.
    QVERIFY(rtl::TryTextToDouble(rtl::DoubleToText(value), back));
    QCOMPARE(back, value);
}

void TstFloatText::textToDoubleRaises()
{
    // TextToDouble is the raising form: it returns the value on success and on failure throws
    // EConvertError with the text quoted in the message.
    QCOMPARE(rtl::TextToDouble(u"3.5"), 3.5);
    try {
        rtl::TextToDouble(u"3,5");
        // Reached only when no exception was thrown.
        QFAIL("no exception");
    } catch (const EConvertError& e) {
        QCOMPARE(e.Message(), QStringLiteral("'3,5' is not a valid floating point value"));
    }
}

QTEST_GUILESS_MAIN(TstFloatText)
#include "tst_floattext.moc"
