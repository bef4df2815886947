// Text from the network is parsed safely on the client and on the stand-in: numbers with
// hundreds of digits are refused, every number is converted by our own exact conversion.
#include "platform/dbx/dbxcolumnreaders.h"
#include "platform/dbx/dbxcommand.h"
#include "platform/dbx/dbxwire.h"
#include "platform/dbx/dbxtransport.h"
#include "server/proxim.h"
#include "tests/standin/core/standinfixture.h"

#include <QElapsedTimer>
#include <QSemaphore>
#include <QTest>

#include <chrono>
#include <thread>

#include <cstring>

namespace {
std::string LongFraction(int zeros) { return "0." + std::string(size_t(zeros), '0') + "1"; }

// Everything a one-column table holds, exactly: nulls, integers, the bits of each double,
// every UTF-16 code unit of each text.
QString Fingerprint(const dbx::TDBXTable& t)
{
    QString out = QString::number(t.RowCount()) + u':';
    for (int c = 0; c < t.ColumnCount(); ++c)
        for (qsizetype r = 0; r < t.RowCount(); ++r) {
            const QVariant v = t.Value(r, c);
            if (!v.isValid()) out += QStringLiteral("null");
            else if (v.typeId() == QMetaType::Double) {
                const double d = v.toDouble();
                quint64 bits = 0;
                std::memcpy(&bits, &d, sizeof bits);
                out += QString::number(bits, 16);
            } else if (v.typeId() == QMetaType::QString) {
                for (QChar ch : v.toString()) out += QString::number(ch.unicode(), 16) + u'.';
            } else {
                out += v.toString();
            }
            out += u'|';
        }
    return out;
}

// One answer of StokAraGetir holding a one-column table, every column split off: the
// values or the error, as the command gives them.
QString ReadColumn(const QByteArray& type, int rows, const QByteArray& column)
{
    const std::string body = "{\"result\":[{\"columns\":[{\"name\":\"A\",\"type\":\"" + type.toStdString() +
                             "\"}],\"rowCount\":" + std::to_string(rows) + ",\"data\":[" + column.toStdString() + "]}]}";
    auto c = TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.StokAraGetir"));
    try {
        c->DecodeAnswer(200, body, 0);
        return Fingerprint(c->Parameters()[2]->Value().AsVariant().Table());
    } catch (const Exception& e) {
        return e.ClassName() + QStringLiteral(": ") + e.Message();
    }
}
// The column as the general reader alone reads it.
QString ReadColumnGenerally(const QByteArray& type, int rows, const QByteArray& column)
{
    dbx::wire::SetColumnShortCut(false);
    const QString r = ReadColumn(type, rows, column);
    dbx::wire::SetColumnShortCut(true);
    return r;
}

// A column of `count` values, `odd` at `at` and plain(k) everywhere else.
template <class F>
QByteArray ColumnWith(int count, int at, const QByteArray& odd, F plain)
{
    QByteArray column = "[";
    for (int k = 0; k < count; ++k) column += (k ? "," : "") + (k == at ? odd : plain(k));
    return column + "]";
}
}  // namespace

class TstDbxWire : public QObject {
    Q_OBJECT
private slots:
    void overlongNumbersAreFound_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("safe");
        QTest::newRow("plain values") << QByteArray("{\"result\":[12.5,-3,1E20,1.5E-7,true,null]}") << true;
        QTest::newRow("100 digits") << QByteArray("[" + QByteArray(100, '7') + "]") << true;
        QTest::newRow("101 digits") << QByteArray("[" + QByteArray(101, '7') + "]") << false;
        QTest::newRow("400 zeros after the point") << QByteArray(("[" + LongFraction(400) + "]").c_str()) << false;
        QTest::newRow("digits inside a string") << QByteArray("[\"" + QByteArray(500, '9') + "\"]") << true;
        QTest::newRow("escaped quote keeps the string open")
            << QByteArray("[\"a\\\"" + QByteArray(500, '9') + "\"]") << true;
        QTest::newRow("separated numbers") << QByteArray("[" + QByteArray(90, '1') + "," + QByteArray(90, '2') + "]")
                                           << true;
    }
    void overlongNumbersAreFound()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, safe);
        QCOMPARE(dbx::wire::NumbersAreSafe(text.constData(), size_t(text.size())), safe);
        rapidjson::Document doc;
        dbx::wire::Parse(doc, text.constData(), size_t(text.size()));
        QCOMPARE(!doc.HasParseError(), safe);
    }

    // Numbers are read by our own conversion: exact, of the kind a caller checks for, and
    // never through RapidJSON's full-precision path (all-zero fractions of a few dozen
    // digits reach undefined behaviour there).
    void numbersAreReadExactly_data()
    {
        QTest::addColumn<QByteArray>("number");
        QTest::addColumn<QString>("kind");  // int, int64, uint64, double
        QTest::addColumn<double>("value");
        QTest::newRow("int") << QByteArray("-2147483648") << "int" << -2147483648.0;
        QTest::newRow("int64") << QByteArray("9007199254740993") << "int64" << 9007199254740992.0;
        QTest::newRow("uint64") << QByteArray("18446744073709551615") << "uint64" << 18446744073709551615.0;
        QTest::newRow("beyond 64 bits") << QByteArray("18446744073709551616") << "double" << 18446744073709551616.0;
        QTest::newRow("0.1") << QByteArray("0.1") << "double" << 0.1;
        QTest::newRow("shortest text of a double") << QByteArray("0.30000000000000004") << "double"
                                                   << 0.30000000000000004;
        QTest::newRow("all-zero fraction") << QByteArray("0." + QByteArray(90, '0')) << "double" << 0.0;
        QTest::newRow("negative zero fraction") << QByteArray("-0." + QByteArray(40, '0')) << "double" << 0.0;
        QTest::newRow("many digits") << QByteArray("1." + QByteArray(60, '0') + "1") << "double" << 1.0;
        QTest::newRow("1.5E-7") << QByteArray("1.5E-7") << "double" << 1.5e-7;
        QTest::newRow("below the smallest double") << QByteArray("1e-400") << "double" << 0.0;
        QTest::newRow("largest double") << QByteArray("1.7976931348623157e308") << "double" << 1.7976931348623157e308;
    }
    void numbersAreReadExactly()
    {
        QFETCH(QByteArray, number);
        QFETCH(QString, kind);
        QFETCH(double, value);
        for (bool insitu : {false, true}) {
            QByteArray text = "[" + number + "]";
            rapidjson::Document doc;
            const rapidjson::ParseResult r = insitu ? dbx::wire::ParseInsitu(doc, text.data())
                                                    : dbx::wire::Parse(doc, text.constData(), size_t(text.size()));
            QVERIFY(!r.IsError());
            QVERIFY(!doc.HasParseError());
            const rapidjson::Value& v = doc[0];
            if (kind == "int") QVERIFY(v.IsInt());
            else if (kind == "int64") QVERIFY(v.IsInt64() && !v.IsInt());
            else if (kind == "uint64") QVERIFY(v.IsUint64() && !v.IsInt64());
            else QVERIFY(v.IsDouble());
            QVERIFY2(v.GetDouble() == value, qPrintable(QString::number(v.GetDouble(), 'g', 17)));  // exact, not fuzzy
        }
    }

    void badTextGivesTheParsersError_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<int>("code");
        QTest::addColumn<int>("offset");
        QTest::newRow("too big") << QByteArray("[1, 1e400]") << int(rapidjson::kParseErrorNumberTooBig) << 4;
        QTest::newRow("overlong") << QByteArray("[1, " + QByteArray(101, '1') + "]") << int(rapidjson::kParseErrorNumberTooBig) << 4;
        QTest::newRow("missing value") << QByteArray("[1,]") << int(rapidjson::kParseErrorValueInvalid) << 3;
        QTest::newRow("truncated") << QByteArray("{\"result\":[") << int(rapidjson::kParseErrorValueInvalid) << 11;
    }
    void badTextGivesTheParsersError()
    {
        QFETCH(QByteArray, text);
        QFETCH(int, code);
        QFETCH(int, offset);
        rapidjson::Document doc;
        const rapidjson::ParseResult r = dbx::wire::Parse(doc, text.constData(), size_t(text.size()));
        QCOMPARE(int(r.Code()), code);
        QCOMPARE(int(r.Offset()), offset);
        QVERIFY(doc.HasParseError());
    }

    // A command reads an answer the same way whether its tables' columns are split off
    // the answer (large answers) or parsed with the rest.
    void splitAndWholeAnswersReadAlike()
    {
        contract::Install();
        const std::string body =
            "{\"result\":[{\"columns\":[{\"name\":\"STOKNO\",\"type\":\"Integer\",\"size\":4},{\"name\":\"ADI\",\"type\":\"String\",\"size\":40},"
            "{\"name\":\"FIYAT\",\"type\":\"Float\",\"size\":8}],\"rowCount\":3,\"data\":[[1,null,3],[\"a]\\\"[\",\"\",null],[0.1,1E20,-0.0]]}]}";
        QString first;
        for (size_t threshold : {dbx::wire::kSplitThreshold, size_t(0)}) {
            auto c = TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.StokAraGetir"));
            c->DecodeAnswer(200, body, threshold);
            const dbx::TDataPacket packet = c->Parameters()[2]->Value().AsVariant();
            QVERIFY(!packet.IsNull());
            const dbx::TDBXTable& t = packet.Table();
            QCOMPARE(t.RowCount(), 3);
            QString all;
            for (qsizetype r = 0; r < 3; ++r)
                for (int col = 0; col < 3; ++col) all += (t.IsNull(r, col) ? QStringLiteral("null") : t.AsString(r, col)) + '|';
            QCOMPARE(t.AsString(0, 1), QStringLiteral("a]\"["));
            QCOMPARE(t.AsFloat(0, 2), 0.1);
            if (first.isEmpty()) first = all;
            else QCOMPARE(all, first);
        }
        // Texts of every length with brackets, braces, quotes and backslashes anywhere: the
        // scan that finds the columns skips them whole wherever they fall.
        {
            dbx::TDBXTable t;
            t.AddColumn(QStringLiteral("NO"), dbx::TFieldType::Integer);
            t.AddColumn(QStringLiteral("ADI"), dbx::TFieldType::String);
            t.AddColumn(QStringLiteral("NOT"), dbx::TFieldType::Memo);
            // Long plain texts with now and then a bracket in them: whole blocks of only
            // letters and quotes, and a bracket after an odd or even count of quotes.
            t.AddColumn(QStringLiteral("ACIKLAMA"), dbx::TFieldType::String);
            const QString parts[] = {QStringLiteral("]"), QStringLiteral("["), QStringLiteral("\""),
                                     QStringLiteral("\\"), QStringLiteral("{}"), QStringLiteral("Ğ"),
                                     QStringLiteral("x"), QStringLiteral("\\\""), QStringLiteral("|")};
            constexpr int kParts = int(std::size(parts));
            t.ResizeRows(400);
            for (int r = 0; r < 400; ++r) {
                t.SetInteger(r, 0, r);
                QString a, b;
                for (int k = 0; k < r % 97; ++k) a += parts[(r * 7 + k * 3) % kParts];
                for (int k = 0; k < r % 13; ++k) b += parts[(r + k) % kParts] + QStringLiteral("abc");
                t.SetString(r, 1, a);
                if (r % 5) t.SetString(r, 2, b);
                QString c(r % 150, QLatin1Char('x'));
                if (r % 7 == 0 && !c.isEmpty()) c[r % c.size()] = r % 2 ? QLatin1Char(']') : QLatin1Char('[');
                t.SetString(r, 3, c);
            }
            const std::string table = "{\"result\":[" + dbx::wire::EncodeTable(t) + "]}";
            // Both widths of the scan's words, too; the scan finds every column (a scan
            // that lost its way would leave the answer unsplit, read as a whole).
            for (bool wide : {true, false}) {
                dbx::wire::SetWideScan(wide);
                std::string text = table, skeleton;
                dbx::wire::TDetachedColumns columns;
                QVERIFY(dbx::wire::SplitAnswer(text, skeleton, columns, QString(), 0));
                QCOMPARE(columns.Regions.size(), size_t(4));
                for (size_t threshold : {dbx::wire::kSplitThreshold, size_t(0)}) {
                    auto c = TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.StokAraGetir"));
                    c->DecodeAnswer(200, table, threshold);
                    const QString got = Fingerprint(c->Parameters()[2]->Value().AsVariant().Table());
                    dbx::wire::SetWideScan(true);
                    QCOMPARE(got, Fingerprint(t));
                    dbx::wire::SetWideScan(wide);
                }
            }
            dbx::wire::SetWideScan(true);
        }
        // A column's end at every place of the scan's 64-byte blocks.
        for (int pad = 0; pad < 64; ++pad) {
            dbx::TDBXTable t;
            t.AddColumn(QStringLiteral("A"), dbx::TFieldType::String);
            t.AddColumn(QStringLiteral("B"), dbx::TFieldType::String);
            t.ResizeRows(3);
            t.SetString(0, 0, QString(100 + pad, QLatin1Char('a')));
            for (int r = 0; r < 3; ++r) t.SetString(r, 1, QString(100, QLatin1Char('b')));
            const std::string table = "{\"result\":[" + dbx::wire::EncodeTable(t) + "]}";
            for (bool wide : {true, false}) {
                dbx::wire::SetWideScan(wide);
                std::string text = table, skeleton;
                dbx::wire::TDetachedColumns columns;
                const bool split = dbx::wire::SplitAnswer(text, skeleton, columns, QString(), 0);
                dbx::wire::SetWideScan(true);
                QVERIFY2(split, qPrintable(QStringLiteral("%1 bytes of padding").arg(pad)));
                QCOMPARE(columns.Regions.size(), size_t(2));
                for (const auto& r : columns.Regions) QVERIFY(table[r.Begin] == '[' && table[r.End] == ']');
            }
        }
        // A column whose values are fewer than the row count fails either way.
        for (size_t threshold : {dbx::wire::kSplitThreshold, size_t(0)}) {
            auto c = TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.StokAraGetir"));
            QVERIFY_THROWS_EXCEPTION(EDBXProtocolError,
                c->DecodeAnswer(200, "{\"result\":[{\"columns\":[{\"name\":\"A\",\"type\":\"Integer\"}],\"rowCount\":2,\"data\":[[1]]}]}", threshold));
        }
        // A command of no connection only decodes.
        auto c = TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.EchoString"));
        QVERIFY_THROWS_EXCEPTION(EDBXError, c->ExecuteUpdate());
        QVERIFY_THROWS_EXCEPTION(EDBXError, TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.Yok")));
    }

    // Split-off columns are read by a one-pass reader where it can, by the general reader
    // otherwise: both give the same values and the same errors for every column text.
    void splitColumnsReadAlikeByBothReaders_data()
    {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<int>("rows");
        QTest::addColumn<QByteArray>("column");
        QTest::addColumn<bool>("valid");
        auto row = [](const char* name, const char* type, int rows, const QByteArray& column, bool valid) {
            QTest::newRow(name) << QByteArray(type) << rows << column << valid;
        };
        row("integers", "Integer", 5, "[1,-2,null,2147483647,-2147483648]", true);
        row("spaces between values", "Integer", 2, "[ 1 ,\n\t2\r ]", true);
        row("empty column", "Integer", 0, "[]", true);
        row("32-bit range", "Integer", 1, "[2147483648]", false);
        row("64-bit", "LargeInt", 3, "[9223372036854775807,-9223372036854775808,123456789012345678]", true);
        row("beyond 64 bits", "LargeInt", 1, "[9223372036854775808]", false);
        row("fraction in an integer", "Integer", 1, "[1.0]", false);
        row("exponent in an integer", "Integer", 1, "[1e2]", false);
        row("leading zero", "Integer", 1, "[01]", false);
        row("minus alone", "Integer", 1, "[-]", false);
        row("trailing comma", "Integer", 1, "[1,]", false);
        row("fewer values", "Integer", 3, "[1,2]", false);
        row("more values", "Integer", 1, "[1,2]", false);
        row("nested array", "Integer", 1, "[[1]]", false);
        row("object", "String", 1, "[{}]", false);
        row("text in a number column", "Float", 1, "[\"1\"]", false);
        row("number in a text column", "String", 1, "[1]", false);
        row("floats", "Float", 12,
            "[0.1,1E20,-0.0,1.5e-7,4.35,0.30000000000000004,123456.25,-0.000001,1e22,1e23,5e-324,0]", true);
        row("beyond the exact short cut", "Float", 6,
            "[9007199254740993,9007199254740992.5,123456789012345678901234,1.00000000000000000001,2.5e-23,0.1e-22]", true);
        row("many digits", "Float", 5,
            "[0.0000000000000000000001,12345678901234567890,1234567890123456789,9007199254740992e-22,1e-22]", true);
        row("three-digit exponent", "Float", 1, "[1.7976931348623157e308]", true);
        row("beyond a double", "Float", 1, "[1e309]", false);
        row("below a double", "Float", 1, "[1e-400]", false);
        row("not a number", "Float", 1, "[NaN]", true);
        row("infinity", "DateTime", 2, "[Infinity,-Infinity]", true);
        row("long number", "Float", 1, "[0." + QByteArray(60, '0') + "1]", true);
        row("longer number near the end", "Float", 2, "[1," + QByteArray(200, '1') + "]", true);
        // Wrong values among right ones, so that the column's last value is a right one.
        row("leading zero among others", "Integer", 3, "[1,01,2]", false);
        row("numbers run together", "Float", 2, "[1.5-2,3]", false);
        row("null run on", "Integer", 2, "[nulll,1]", false);
        row("fraction without digits among others", "Float", 3, "[1,2.,3]", false);
        row("nulls among numbers", "Float", 4, "[null,1.25,null,-7]", true);
        row("long integer among short ones", "LargeInt", 3, "[1," + QByteArray(100, '2') + ",3]", false);
        row("money and dates", "Currency", 2, "[1234.5,null]", true);
        row("dates", "DateTime", 2, "[45000.5,-1.25]", true);
        row("flags", "Boolean", 3, "[true,false,null]", true);
        row("number in a flag column", "Boolean", 1, "[1]", false);
        row("broken literal", "Boolean", 1, "[tru]", false);
        row("texts", "String", 4, "[\"a\",\"\",null,\"\xc3\x96N FREN \xc4\xb0\"]", true);
        row("escapes", "String", 2, "[\"a\\\"b\\\\c\\/\\b\\f\\n\\r\\t\",\"\\u00e9\\u20AC\\u0000x\"]", true);
        row("surrogate pair", "Memo", 1, "[\"\\ud83d\\ude00\"]", true);
        row("lone low surrogate", "String", 1, "[\"\\udc00\"]", true);
        row("lone high surrogate", "String", 1, "[\"\\ud800x\"]", false);
        row("bad escape", "String", 1, "[\"\\x\"]", false);
        row("bad hex", "String", 1, "[\"\\u00g0\"]", false);
        row("control character", "String", 1, "[\"a\x01b\"]", false);
        row("not UTF-8", "String", 1, "[\"\xff\xfe\xc3\"]", true);
        row("long texts", "String", 3,
            "[\"0123456789abcdef\\\"0123456789abcdef0123\",\"" + QByteArray(40, 'x') + "\xc4\x9f\",\"" + QByteArray(15, 'y') + "\"]",
            true);
        row("unterminated text", "String", 1, "[\"abc]", false);
        row("blobs", "Blob", 2, "[\"AAEC\",null]", true);
        // Around the limits of the short cuts for the plainest values.
        row("seven and eight digits", "Integer", 7, "[1234567,12345678,-1234567,-12345678,-0,0,9999999]", true);
        row("eight digits beyond 32 bits", "Integer", 1, "[99999999999]", false);
        row("seven digits on each side", "Float", 9,
            "[1234567.1234567,12345678.5,1.12345678,-0.0,-0.5,0.25,7,-1234567,9999999.9999999]", true);
        row("zero with digits", "Float", 1, "[01.5]", false);
        row("point without digits", "Float", 2, "[0.,1]", false);
        row("space after a number", "Float", 2, "[1.5 ,2\t]", true);
        row("text lengths", "String", 6,
            "[\"" + QByteArray(15, 'a') + "\",\"" + QByteArray(16, 'b') + "\",\"" + QByteArray(17, 'c') + "\",\"" +
                QByteArray(32, 'd') + "\",\"" + QByteArray(31, 'e') + "\\n\",\"" + QByteArray(20, 'f') + "\x1f\"]",
            false);
        row("texts and spaces", "String", 3,
            "[\"" + QByteArray(20, 'a') + "\" ,\n\"" + QByteArray(16, 'b') + "\"  , \"\xc3\x96\" ]", true);
        row("a quote after a block", "String", 1, "[\"" + QByteArray(16, 'q') + "\\\"\"]", true);
    }
    void splitColumnsReadAlikeByBothReaders()
    {
        QFETCH(QByteArray, type);
        QFETCH(int, rows);
        QFETCH(QByteArray, column);
        QFETCH(bool, valid);
        contract::Install();
        const QString general = ReadColumnGenerally(type, rows, column);
        const QString shortCut = ReadColumn(type, rows, column);
        QCOMPARE(shortCut, general);
        QCOMPARE(!general.startsWith(QStringLiteral("EDBX")), valid);

        // The same values many times over: most of them then come far enough from the
        // column's end for the short cuts on whole words and on 64-byte blocks to take them.
        if (column.size() < 3) return;
        const QByteArray values = column.mid(1, column.size() - 2);
        QByteArray many = "[" + values;
        for (int k = 1; k < 40; ++k) many += "," + values;
        many += "]";
        const QString generalMany = ReadColumnGenerally(type, rows * 40, many);
        QCOMPARE(ReadColumn(type, rows * 40, many), generalMany);
        QCOMPARE(!generalMany.startsWith(QStringLiteral("EDBX")), valid);
    }

    // Long columns of texts are read by the same index where their texts hold no escape
    // or control character: one odd value anywhere among plain ones reads alike by both
    // readers, valid or not, wherever it falls in the blocks, whatever the texts' lengths.
    void oddTextAnywhereInALongColumnReadsAlike()
    {
        contract::Install();
        const QByteArray odd[] = {"\"a\\\"b\"", "\"a\x01b\"", "\"tab\tx\"", "null", "nul", "nulll", "1", "\"\"",
                                  "\"" + QByteArray(100, 'u') + "\"", "\"a\" ", " \"a\"", "\"ab,c\"", "\"[x],\"",
                                  "true", "\"\xc3\x96\xc4\x9e\"", "\"a\"\"b\"", "\"a\",", "\"\\u0041\"", "\"x", "\"a\"\n"};
        for (const char* type : {"String", "Memo"})
            for (const QByteArray& x : odd)
                for (int at = 0; at < 40; at += (at < 24 ? 1 : 5))
                    for (int length : {3, 14, 40}) {
                        const QByteArray column = ColumnWith(50, at, x, [&](int k) {
                            return k % 3 == 2 ? QByteArray("null")
                                              : "\"" + QByteArray((k * 7) % length + 1, 'a' + k % 26) + "\"";
                        });
                        // Also stated as fewer rows than it holds.
                        for (int rows : {50, 20})
                            QVERIFY2(ReadColumn(type, rows, column) == ReadColumnGenerally(type, rows, column),
                                     column.constData());
                    }
    }

    // Long columns of numbers are read 64 bytes at a time where they hold nothing but
    // numbers and nulls: one odd value anywhere among plain ones reads alike by both
    // readers, valid or not, wherever it falls in those blocks.
    void oddNumberAnywhereInALongColumnReadsAlike()
    {
        contract::Install();
        const QByteArray odd[] = {"01", "1.5-2", "nulll", "nul", "2.", "-", "1e5", "1E+5", "null", "-0", "-0.0",
                                  "1234567", "12345678", "0.1234567", "0.12345678", "1.", ".5", "1..2", "--1",
                                  "9999999.9999999", "\"1\"", "true", " 1", "1 ", "NaN", "-Infinity", "1/2",
                                  "", QByteArray(100, '3'), "5." + QByteArray(30, '5'), "00.5", "0.5", "-0.5",
                                  "1.2.3", "12.3.", "1234.567", "123456.7", "-123456.7", "1234567.8", ".55", "5.-5",
                                  "0.000001", "-.5", "1.5e", "10.05", "7.0"};
        for (const char* type : {"Integer", "Float"})
            for (const QByteArray& x : odd)
                for (int at = 0; at < 48; at += (at < 30 ? 1 : 7)) {
                    const bool integers = type[0] == 'I';
                    const QByteArray column = ColumnWith(60, at, x, [&](int k) {
                        return QByteArray(integers ? (k % 2 ? "-12" : "12") : (k % 2 ? "-12.5" : "12.5"));
                    });
                    for (int rows : {60, 20})
                        QVERIFY2(ReadColumn(type, rows, column) == ReadColumnGenerally(type, rows, column),
                                 column.constData());
                }
        // Among values of one digit each, which are read 32 at a time: the odd value breaks
        // a run of them anywhere, and the runs are taken up again after it.
        for (const char* type : {"Integer", "Float"})
            for (const QByteArray& x : odd)
                for (int at = 0; at < 150; at += (at < 70 ? 1 : 13)) {
                    const QByteArray column =
                        ColumnWith(150, at, x, [](int k) { return QByteArray::number(k * 7 % 10); });
                    for (int rows : {150, 149, 151, 40})
                        QVERIFY2(ReadColumn(type, rows, column) == ReadColumnGenerally(type, rows, column),
                                 column.constData());
                }
    }

    // A large answer's columns are read while it arrives: the call gives exactly what
    // reading the complete answer gives, values and errors alike, also where the columns
    // are not what their header says or come before it.
    void largeAnswerReadWhileArrivingReadsAlike_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("plain") << QString();
        QTest::newRow("not a number in a float column") << QStringLiteral("nan");
        QTest::newRow("text in a number column") << QStringLiteral("kind");
        QTest::newRow("a value short") << QStringLiteral("short");
        QTest::newRow("data before columns") << QStringLiteral("order");
        QTest::newRow("row count beyond the text") << QStringLiteral("rows");
    }
    void largeAnswerReadWhileArrivingReadsAlike()
    {
        QFETCH(QString, change);
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("NO"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("ADI"), dbx::TFieldType::String, 60);
        t.AddColumn(QStringLiteral("FIYAT"), dbx::TFieldType::Float);
        t.AddColumn(QStringLiteral("VAR"), dbx::TFieldType::Boolean);
        t.ResizeRows(60000);
        for (int r = 0; r < 60000; ++r) {
            t.SetInteger(r, 0, r);
            if (r % 7) t.SetString(r, 1, QStringLiteral("ÖN FREN BALATASI \"%1\" [%2]").arg(r % 311).arg(r));
            t.SetFloat(r, 2, r * 1.25 + 0.1);
            t.SetBoolean(r, 3, r % 3 == 0);
        }
        std::string body = "{\"result\":[" + dbx::wire::EncodeTable(t) + "]}";
        auto replace = [&](const std::string& from, const std::string& to) {
            const size_t at = body.find(from);
            QVERIFY(at != std::string::npos);
            body.replace(at, from.size(), to);
        };
        if (change == "nan") replace("[0.1,", "[NaN,");
        else if (change == "kind") replace("[0,1,", "[\"0\",1,");
        else if (change == "short") replace("[0,1,", "[1,");
        else if (change == "rows") replace("\"rowCount\":60000", "\"rowCount\":99999999");
        else if (change == "order") {
            const size_t columns = body.find("\"columns\"");
            const size_t data = body.find(",\"data\"");
            QVERIFY(columns != std::string::npos && data != std::string::npos);
            const std::string header = body.substr(columns, data - columns);
            body.erase(columns, data - columns + 1);
            body.insert(body.size() - 3, "," + header);
        }
        QVERIFY(body.size() > dbx::wire::kSplitThreshold);
        auto outcome = [](auto&& read) -> QString {
            try {
                return Fingerprint(read());
            } catch (const Exception& e) {
                return e.ClassName() + QStringLiteral(": ") + e.Message();
            }
        };
        const QString whole = outcome([&] {
            auto c = TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.StokAraGetir"));
            c->DecodeAnswer(200, body);
            return c->Parameters()[2]->Value().AsVariant().Table();
        });
        TStandinFixture f;
        f.Server.SetCannedBody("StokAraGetir", body);
        const QString called = outcome([&] {
            TServerMethods1Client p(f.Con->DBXConnection());
            return p.StokAraGetir(QStringLiteral("FREN"), nullptr).Table();
        });
        QCOMPARE(called, whole);
        if (change.isEmpty()) QCOMPARE(called, Fingerprint(t));
        else if (change == "nan" || change == "order") QVERIFY(!called.startsWith(QStringLiteral("EDBX")));
        else QVERIFY(called.startsWith(QStringLiteral("EDBXProtocolError")));
    }

    // A large answer cut short while its columns are being read fails as a broken
    // transfer, at once and without waiting on its readers; the next call reads it whole.
    void largeAnswerCutShortFailsThenReadsWhole()
    {
        dbx::TDBXTable t;
        t.AddColumn(QStringLiteral("NO"), dbx::TFieldType::Integer);
        t.AddColumn(QStringLiteral("ADI"), dbx::TFieldType::String, 60);
        t.AddColumn(QStringLiteral("FIYAT"), dbx::TFieldType::Float);
        t.ResizeRows(80000);
        for (int r = 0; r < 80000; ++r) {
            t.SetInteger(r, 0, r);
            t.SetString(r, 1, QStringLiteral("DISK %1").arg(r % 977));
            t.SetFloat(r, 2, (r % 5000) * 0.25);
        }
        const std::string body = "{\"result\":[" + dbx::wire::EncodeTable(t) + "]}";
        QVERIFY(body.size() > dbx::wire::kSplitThreshold);
        TStandinFixture f;
        f.Server.SetCannedBody("StokAraGetir", body);
        standin::TFault cut;
        cut.kind = standin::TFault::Kind::DropBody;
        cut.Times = 1;
        f.Server.SetFault("StokAraGetir", cut);
        TServerMethods1Client p(f.Con->DBXConnection());
        QElapsedTimer clock;
        clock.start();
        QString failure;
        try {
            p.StokAraGetir(QStringLiteral("FREN"), nullptr);
        } catch (const Exception& e) {
            failure = e.ClassName();
        }
        QVERIFY(!failure.isEmpty());
        QVERIFY(failure != QLatin1String("EDBXProtocolError"));
        QVERIFY(clock.elapsed() < 5000);
        QCOMPARE(Fingerprint(p.StokAraGetir(QStringLiteral("FREN"), nullptr).Table()), Fingerprint(t));
    }

    // A table's row count is refused when the answer cannot hold it, by the table reader
    // and the data packet alike, whole or with its columns split off: a table without
    // columns and a huge count used to be taken, and every loop over its rows ran on.
    void rowCountMustMatchWhatTheAnswerHolds_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<qint64>("rows");  // -1: refused as a protocol error
        const QByteArray noColumns = "{\"columns\":[],\"data\":[],\"rowCount\":";
        const QByteArray oneColumn = "{\"columns\":[{\"name\":\"A\",\"type\":\"Integer\"}],\"rowCount\":";
        QTest::newRow("no columns, no rows") << noColumns + "0}" << qint64(0);
        QTest::newRow("no columns, one row") << noColumns + "1}" << qint64(-1);
        QTest::newRow("no columns, 2^31-1 rows") << noColumns + "2147483647}" << qint64(-1);
        QTest::newRow("no columns, 2^62 rows") << noColumns + "4611686018427387904}" << qint64(-1);
        QTest::newRow("no columns, 2^64-1 rows") << noColumns + "18446744073709551615}" << qint64(-1);
        QTest::newRow("a column, its rows") << oneColumn + "3,\"data\":[[1,null,3]]}" << qint64(3);
        QTest::newRow("a column, 2^62 rows") << oneColumn + "4611686018427387904,\"data\":[[1,2]]}" << qint64(-1);
        QTest::newRow("a column, 2^31 rows") << oneColumn + "2147483648,\"data\":[[1,2]]}" << qint64(-1);
        QTest::newRow("a column, 2^64-1 rows") << oneColumn + "18446744073709551615,\"data\":[[1,2]]}" << qint64(-1);
        QTest::newRow("a negative count") << noColumns + "-1}" << qint64(-1);
    }
    void rowCountMustMatchWhatTheAnswerHolds()
    {
        QFETCH(QByteArray, table);
        QFETCH(qint64, rows);
        contract::Install();
        struct TWay {
            const char* Method;
            int Result;  // the table's parameter
        };
        for (const TWay way : {TWay{"OncekiSiparisler", 1}, TWay{"StokAraGetir", 2}})
            for (size_t threshold : {dbx::wire::kSplitThreshold, size_t(0)}) {
                const QString at = QStringLiteral("%1, threshold %2").arg(QLatin1String(way.Method)).arg(threshold);
                auto c = TDBXCommand::ForAnswersOf(QStringLiteral("TServerMethods1.") + QLatin1String(way.Method));
                const std::string body = "{\"result\":[" + table.toStdString() + "]}";
                if (rows < 0) {
                    try {
                        c->DecodeAnswer(200, body, threshold);
                        QFAIL(qPrintable(at + QStringLiteral(": the table was taken")));
                    } catch (const EDBXProtocolError& e) {
                        QVERIFY2(e.Message().contains(QStringLiteral("rowCount")) || e.Message().contains(QStringLiteral("values")),
                                 qPrintable(at + QStringLiteral(": ") + e.Message()));
                    }
                    continue;
                }
                c->DecodeAnswer(200, body, threshold);
                TDBXValue& v = c->Parameters()[way.Result]->Value();
                const qsizetype got = v.DataType() == dbx::TDBXDataType::Table ? v.GetDBXReader(true)->Table().RowCount()
                                                                                : v.AsVariant().Table().RowCount();
                QCOMPARE(got, qsizetype(rows));
            }
    }

    // The columns of a table are read by the calling thread and the column readers: each
    // exactly once, the first error raised to the caller, and a caller whose readers are
    // all busy with other answers reads every column itself instead of waiting for them.
    void columnsAreReadOnceByTheCallerAndTheReaders()
    {
        std::vector<std::atomic<int>> calls(1000);
        dbx::wire::ForEachParallel(calls.size(), 4, [&](size_t k) { ++calls[k]; });
        for (const auto& c : calls) QCOMPARE(c.load(), 1);

        std::atomic<int> made{0};
        try {
            // Each column takes a millisecond, so the readers cannot all have run through
            // the thousand before the error of the eleventh stops them, on any machine load.
            dbx::wire::ForEachParallel(1000, 4, [&](size_t k) {
                ++made;
                if (k == 10) throw EDBXProtocolError(QStringLiteral("column 10"));
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            });
            QFAIL("no exception");
        } catch (const EDBXProtocolError& e) {
            QCOMPARE(e.Message(), QStringLiteral("column 10"));
        }
        QVERIFY(made.load() < 1000);

        auto started = std::make_shared<QSemaphore>(), release = std::make_shared<QSemaphore>();
        const size_t most = dbx::wire::TColumnReaders::Most();
        for (size_t i = 0; i < most; ++i)
            dbx::wire::TColumnReaders::Get().Post([started, release] {
                started->release();
                release->acquire();
            });
        const bool held = started->tryAcquire(int(most), 20000);  // every reader is held
        std::vector<int> alone(50, 0);
        if (held) dbx::wire::ForEachParallel(alone.size(), 4, [&](size_t k) { ++alone[k]; });
        release->release(int(most));
        QVERIFY(held);
        QCOMPARE(alone, std::vector<int>(50, 1));
    }

    void answerWithAnOverlongNumberIsAProtocolError()
    {
        TStandinFixture f;
        f.Server.SetCannedBody("AcilisReklamAdet", "{\"result\":[" + LongFraction(400) + "]}");
        TServerMethods1Client p(f.Con->DBXConnection());
        QVERIFY_THROWS_EXCEPTION(EDBXProtocolError, p.AcilisReklamAdet());
    }

    void nestingIsBounded_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("a record's depth") << 8 << true;
        QTest::newRow("the limit") << int(dbx::wire::kMaxNestingDepth) << true;
        QTest::newRow("one more") << int(dbx::wire::kMaxNestingDepth) + 1 << false;
        QTest::newRow("a million") << 1000000 << false;
    }
    void nestingIsBounded()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        const std::string text = std::string(size_t(depth), '[') + std::string(size_t(depth), ']');
        rapidjson::Document doc;
        const rapidjson::ParseResult r = dbx::wire::Parse(doc, text.data(), text.size());
        QCOMPARE(!r.IsError(), accepted);
        QCOMPARE(!doc.HasParseError(), accepted);
    }

    void deeplyNestedRequestIsRefusedAndTheServerGoesOn()
    {
        TStandinFixture f;
        f.Server.Handle("SepetSecimGuncelle", [](standin::TCall&) {});
        dbx::THttpTransport http;
        dbx::TTransportSettings s;
        s.Host = QStringLiteral("127.0.0.1");
        s.Port = f.Server.Port();
        s.CommunicationTimeoutMs = 20000;
        http.Configure(s);
        std::string answer;
        const std::string deep = std::string(1000000, '[') + std::string(1000000, ']');
        const long status =
            http.Post("/datasnap/rest/TServerMethods1/SepetSecimGuncelle", "{\"_parameters\":[" + deep + ",1]}", answer);
        QVERIFY(status != 200);
        QVERIFY(answer.find("\"error\"") != std::string::npos);
        TServerMethods1Client p(f.Con->DBXConnection());
        p.SepetSecimGuncelle(5, 1);
    }

    void requestWithAnOverlongNumberIsRefusedAndTheServerGoesOn()
    {
        TStandinFixture f;
        f.Server.Handle("SepetSecimGuncelle", [](standin::TCall&) {});
        dbx::THttpTransport http;
        dbx::TTransportSettings s;
        s.Host = QStringLiteral("127.0.0.1");
        s.Port = f.Server.Port();
        s.CommunicationTimeoutMs = 5000;
        http.Configure(s);
        std::string answer;
        const long status = http.Post("/datasnap/rest/TServerMethods1/SepetSecimGuncelle",
                                      "{\"_parameters\":[" + LongFraction(400) + ",1]}", answer);
        QVERIFY(status != 200);
        QVERIFY(answer.find("\"error\"") != std::string::npos);
        TServerMethods1Client p(f.Con->DBXConnection());
        p.SepetSecimGuncelle(5, 1);  // the server still serves well-formed calls
    }
};

QTEST_GUILESS_MAIN(TstDbxWire)
#include "tst_dbxwire.moc"
