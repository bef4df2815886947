/*
 * Tests FormatFloat, which writes a double through a format string of digit placeholders,
 * grouping, quoted text and up to three sections. Tests ExactDecimal too, which gives the exact
 * decimal expansion of a double that the rounding works on. Each format row is checked under both
 * English and Turkish: the group and decimal marks come from the locale, while the format string
 * always uses ',' and '.'. Rounding is half away from zero on the exact binary value, which is why
 * 2.675 and 1.005 round down. Values too large for the fixed form fall back to the 15-digit
 * general text, and NaN and the infinities become fixed words.
 */
#include "platform/rtl/formatfloat.h"

#include <QTest>
#include <limits>

namespace {
// Turkish uses '.' to group and ',' as the decimal mark, the reverse of English, so swapped marks
// in a result show they came from the locale.
const QLocale kTr(QLocale::Turkish, QLocale::Turkey);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);
}  // namespace

class TstFormatFloat : public QObject {
    Q_OBJECT
private slots:
    // Digits holds the significant digits without leading zeros and IntLen places the point, the
    // value being 0.Digits × 10^IntLen. So 2.675 has IntLen 1, 1234 has 4, 0.125 has 0 and 0.0005
    // has -3.
    void exactDecimalOfDoubles_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("digits");
        QTest::addColumn<int>("intLen");
        // The double nearest 2.675 lies slightly below it, as the digits show, and this is what
        // later makes the format round it down.
        QTest::newRow("2.675 lies below") << 2.675 << "267499999999999982236431605997495353221893310546875" << 1;
        QTest::newRow("0.125 exact") << 0.125 << "125" << 0;
        QTest::newRow("0.0005") << 0.0005 << "5000000000000000104083408558608425664715468883514404296875" << -3;
        QTest::newRow("integer") << 1234.0 << "1234" << 4;
        QTest::newRow("2^70") << 1180591620717411303424.0 << "1180591620717411303424" << 22;
        // Zero has no significant digits and an IntLen of 0.
        QTest::newRow("zero") << 0.0 << "" << 0;
    }
    void exactDecimalOfDoubles()
    {
        QFETCH(double, value);
        QFETCH(QString, digits);
        QFETCH(int, intLen);
        const rtl::TExactDecimal d = rtl::ExactDecimal(value);
        QCOMPARE(QString::fromStdString(d.Digits), digits);
        QCOMPARE(d.IntLen, intLen);
    }

    void smallestDenormalIsExact()
    {
        const rtl::TExactDecimal d = rtl::ExactDecimal(std::numeric_limits<double>::denorm_min());
        // 4.94e-324 is 0.494…×10^-323, and since the expansion is exact it runs to 751 digits.
        QCOMPARE(d.IntLen, -323);  // 4.94...e-324
        QVERIFY(d.Digits.rfind("494065645841246544", 0) == 0);
        QCOMPARE(d.Digits.size(), std::size_t(751));
    }

    void formats_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("turkish");

        // '#' is an optional digit and '0' a required one; a ',' in the integer part turns on
        // grouping by three wherever it stands, and '.' places the decimal mark.
        const QString amount = QStringLiteral("#,###,##0.00");
        QTest::newRow("amount grouped") << amount << 1234567.891 << "1,234,567.89" << "1.234.567,89";
        QTest::newRow("amount more digits than places") << amount << 123456789012.345 << "123,456,789,012.35" << "123.456.789.012,35";
        // 999.999 rounds to 1000.00, and the new fourth integer digit gets a group mark.
        QTest::newRow("amount below thousand") << amount << 999.999 << "1,000.00" << "1.000,00";
        QTest::newRow("amount zero") << amount << 0.0 << "0.00" << "0,00";
        QTest::newRow("amount negative") << amount << -1234.5 << "-1,234.50" << "-1.234,50";
        // 0.125 is exact in binary, so it is a true half and rounds away from zero to 0.13, and
        // -0.125 likewise to -0.13.
        QTest::newRow("half away 0.125") << amount << 0.125 << "0.13" << "0,13";
        QTest::newRow("half away -0.125") << amount << -0.125 << "-0.13" << "-0,13";
        QTest::newRow("2.675 is below the half") << amount << 2.675 << "2.67" << "2,67";
        // 1.005 is stored slightly below the half, so it rounds down to 1.00.
        QTest::newRow("1.005 is below the half") << amount << 1.005 << "1.00" << "1,00";
        // A negative value that rounds to all zeros is written without a minus sign.
        QTest::newRow("negative rounding to zero has no sign") << amount << -0.001 << "0.00" << "0,00";

        // Two required integer digits pad small values with a leading zero, and grouping still
        // applies once the value has more digits.
        const QString total = QStringLiteral("#,###,##00.00");
        QTest::newRow("total leading zero") << total << 5.5 << "05.50" << "05,50";
        QTest::newRow("total zero") << total << 0.0 << "00.00" << "00,00";
        QTest::newRow("total grouped") << total << 1234.5 << "1,234.50" << "1.234,50";
        QTest::newRow("total negative") << total << -5.5 << "-05.50" << "-05,50";
        QTest::newRow("total millions") << total << 1234567.5 << "1,234,567.50" << "1.234.567,50";
        QTest::newRow("total tiny negative") << total << -0.001 << "00.00" << "00,00";
        QTest::newRow("amount half cent negative") << amount << -0.005 << "-0.01" << "-0,01";
        // 999.995 is stored slightly above the half, so it rounds up to 1000.00.
        QTest::newRow("amount 999.995 lies above the half") << amount << 999.995 << "1,000.00" << "1.000,00";
        QTest::newRow("amount 10^17") << amount << 1e17 << "100,000,000,000,000,000.00" << "100.000.000.000.000.000,00";
        // At 1e18 the fixed form gives way to the general 15-digit text.
        QTest::newRow("amount 10^18 in the general form") << amount << 1e18 << "1E18" << "1E18";

        // With no '0' before the point, a zero integer part prints nothing, leaving the decimal
        // mark and the decimals.
        const QString round2 = QStringLiteral("#,###,##.00");
        QTest::newRow("no integer digit") << round2 << 0.125 << ".13" << ",13";
        QTest::newRow("no integer digit negative") << round2 << -0.125 << "-.13" << "-,13";
        QTest::newRow("no integer digit zero") << round2 << 0.0 << ".00" << ",00";
        QTest::newRow("round2 grouped") << round2 << 1234.5678 << "1,234.57" << "1.234,57";
        QTest::newRow("round3") << QStringLiteral("#,###,##.000") << 0.0005 << ".001" << ",001";
        // When rounding makes the integer part 1, that digit is written even though the format
        // requires none.
        QTest::newRow("no integer digit rounds up to one") << round2 << 0.999 << "1.00" << "1,00";
        QTest::newRow("no integer digit tiny negative") << round2 << -0.004 << ".00" << ",00";
        QTest::newRow("round3 grouped") << QStringLiteral("#,###,##.000") << 1234.0005 << "1,234.001" << "1.234,001";

        // ';' separates the sections for positive, negative and zero values. The negative section
        // carries its own '-' and gets the value without its sign.
        const QString currency = QStringLiteral(",0.00 TL;-,0.00 TL");
        QTest::newRow("currency") << currency << 1234.5 << "1,234.50 TL" << "1.234,50 TL";
        QTest::newRow("currency negative section") << currency << -1234.5 << "-1,234.50 TL" << "-1.234,50 TL";
        QTest::newRow("currency zero") << currency << 0.0 << "0.00 TL" << "0,00 TL";
        // -0.004 rounds to zero, and with no zero section it is written through the first section,
        // without a sign.
        QTest::newRow("currency tiny negative") << currency << -0.004 << "0.00 TL" << "0,00 TL";
        QTest::newRow("currency millions") << currency << 1234567.891 << "1,234,567.89 TL" << "1.234.567,89 TL";
        QTest::newRow("currency half cent negative") << currency << -0.005 << "-0.01 TL" << "-0,01 TL";

        QTest::newRow("optional decimals dropped") << "0.##" << 1.0 << "1" << "1";
        QTest::newRow("optional decimals kept") << "0.##" << 1.5 << "1.5" << "1,5";
        // A lone '#' writes no digit at all for zero.
        QTest::newRow("hash of zero is empty") << "#" << 0.0 << "" << "";
        // With a third section, zero is written through it, and quoted text is copied as it
        // stands.
        QTest::newRow("zero section") << "0.00;(0.00);'sıfır'" << 0.0 << "sıfır" << "sıfır";
        QTest::newRow("own negative section") << "0.00;(0.00);'sıfır'" << -3.0 << "(3.00)" << "(3,00)";
        // An empty negative section falls back to the first section, which then adds a '-' itself.
        QTest::newRow("empty negative section uses first") << "0.00;;x" << -3.0 << "-3.00" << "-3,00";
        // Only three sections are read, so the fourth is ignored.
        QTest::newRow("fourth section is never read") << "0;-0;z;w" << 0.0 << "z" << "z";
        QTest::newRow("quoted separators are text") << "0 \"#,.;\"" << 7.0 << "7 #,.;" << "7 #,.;";
        QTest::newRow("integer half away") << "0" << 2.5 << "3" << "3";
        QTest::newRow("integer half away negative") << "0" << -2.5 << "-3" << "-3";
        // Twenty decimals go past the exact value's precision: 18 significant digits are kept and
        // the places after them are written as zeros.
        QTest::newRow("18 significant digits") << "0.00000000000000000000" << 0.1 + 0.2
                                                << "0.30000000000000004400" << "0,30000000000000004400";
        // The smallest denormal rounds to zero at two decimals.
        QTest::newRow("denormal") << "0.00" << std::numeric_limits<double>::denorm_min() << "0.00" << "0,00";
        // A value too large for the fixed form uses the general text, with the locale's decimal
        // mark.
        QTest::newRow("huge falls back to general") << "0.00" << 1.7976931348623157e308
                                                     << "1.79769313486232E308" << "1,79769313486232E308";
        // An empty format gives the general text: plain for 1.5, the exponent form for 0.000001.
        QTest::newRow("empty format") << "" << 1.5 << "1.5" << "1,5";
        QTest::newRow("empty format small") << "" << 0.000001 << "1E-6" << "1E-6";
        QTest::newRow("nan") << "0.00" << std::numeric_limits<double>::quiet_NaN() << "NAN" << "NAN";
        QTest::newRow("minus infinity") << "0.00" << -std::numeric_limits<double>::infinity() << "-INF" << "-INF";
    }
    void formats()
    {
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, english);
        QFETCH(QString, turkish);
        QCOMPARE(FormatFloat(format, value, kEn), english);
        QCOMPARE(FormatFloat(format, value, kTr), turkish);
    }

    // The two-argument call uses QLocale's default, so changing the default changes the marks;
    // afterwards the default is set to the C locale.
    void defaultLocaleIsUsed()
    {
        QLocale::setDefault(kTr);
        QCOMPARE(FormatFloat(QStringLiteral("#,###,##0.00"), 1234.5), QStringLiteral("1.234,50"));
        QLocale::setDefault(kEn);
        QCOMPARE(FormatFloat(QStringLiteral("#,###,##0.00"), 1234.5), QStringLiteral("1,234.50"));
        QLocale::setDefault(QLocale::c());
    }
};

QTEST_GUILESS_MAIN(TstFormatFloat)
#include "tst_formatfloat.moc"
