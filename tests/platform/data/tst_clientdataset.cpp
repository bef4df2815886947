/*
 * Tests of TClientDataSet's cursor, edit states, field classes, value conversions, display
 * formatting, loading from packets, tables and readers, and of the TDataSetModel view over it.
 * Each slot builds its own dataset, mostly from the three rows Lines() returns, so no state passes
 * between tests apart from the default locale. init resets that locale to Turkish before each run,
 * and some data-driven tests set another one for their row. Writes to fields only work between
 * Edit, Append or Insert and the matching Post or Cancel, and several checks depend on that order.
 */
#include "platform/data/clientdataset.h"
#include "platform/data/datasetmodel.h"
#include "platform/data/displayformat.h"
#include "platform/dbx/dbxreader.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>
#include <QtConcurrent>

#include <limits>

using dbx::TFieldType;

namespace {
// Three basket-like lines: SIRANO, STOKADI, MIKTAR (float), SEC (integer).
dbx::TDBXTable Lines()
{
    dbx::TDBXTable t;
    t.AddColumn("SIRANO", TFieldType::Integer);
    t.AddColumn("STOKADI", TFieldType::String, 100);
    t.AddColumn("MIKTAR", TFieldType::Float);
    t.AddColumn("SEC", TFieldType::Integer);
    // The names hold non-ASCII Turkish letters, so every test that reads them back also checks
    // UTF-8 handling and case-sensitive matching of such letters.
    const char* names[] = {"FREN BALATASI", "YAĞ FİLTRESİ", "SİLECEK"};
    for (int i = 0; i < 3; ++i) {
        const auto r = t.AppendRow();
        t.SetInteger(r, 0, 10 + i);
        t.SetString(r, 1, QString::fromUtf8(names[i]));
        // MIKTAR becomes 1.5, 3.0 and 4.5, and SIRANO becomes 10, 11 and 12;
        // locateFindsFirstExactMatch relies on 3.0 being the second row.
        t.SetFloat(r, 2, 1.5 * (i + 1));
        t.SetInteger(r, 3, 0);
    }
    return t;
}

// Leaves the cursor at Eof on the last record, because Next past the end keeps RecNo. On an empty
// dataset First already gives Eof, so the result is an empty list.
QStringList Walk(TClientDataSet& ds)
{
    QStringList seen;
    ds.First();
    while (!ds.Eof()) {
        seen << ds.FieldByName("STOKADI")->AsString();
        ds.Next();
    }
    return seen;
}
}  // namespace

class TstClientDataSet : public QObject {
    Q_OBJECT
private slots:
    // QTest calls this before each test function and each data row, so a row that changes the
    // default locale affects only itself.
    void init() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void cursorWalksEveryRecordOnce()
    {
        TClientDataSet ds;
        QVERIFY(!ds.Active());
        QCOMPARE(ds.RecordCount(), 0);
        ds.SetData(dbx::TDataPacket(Lines()));
        QVERIFY(ds.Active());
        QCOMPARE(ds.RecordCount(), 3);
        // Bof is true as soon as data arrives. Eof only becomes true after a Next on the last
        // record, and RecNo never goes beyond RecordCount.
        QCOMPARE(ds.RecNo(), 1);
        QVERIFY(ds.Bof() && !ds.Eof());
        ds.Next();
        ds.Next();
        QCOMPARE(ds.RecNo(), 3);
        QVERIFY(!ds.Eof());  // on the last record, not past it
        ds.Next();
        QVERIFY(ds.Eof());
        QCOMPARE(ds.RecNo(), 3);
        ds.Prior();
        QCOMPARE(ds.RecNo(), 2);
        QVERIFY(!ds.Eof() && !ds.Bof());
        // Unlike reaching the last record with Next, Last sets Eof at once.
        ds.Last();
        QVERIFY(ds.Eof());
        ds.First();
        // Prior on the first record sets Bof and keeps RecNo at 1.
        ds.Prior();
        QVERIFY(ds.Bof());
        QCOMPARE(ds.RecNo(), 1);
        QCOMPARE(Walk(ds), (QStringList{"FREN BALATASI", "YAĞ FİLTRESİ", "SİLECEK"}));

        // Rows go but the fields and the active state stay, so RecNo reports 0 and every field
        // reads as null.
        ds.EmptyDataSet();
        QVERIFY(ds.Active());
        QCOMPARE(ds.RecordCount(), 0);
        QVERIFY(ds.Bof() && ds.Eof());
        QCOMPARE(ds.RecNo(), 0);
        QVERIFY(ds.FieldByName("STOKADI")->IsNull());
        QCOMPARE(Walk(ds), QStringList());
        // Close drops the field list as well, so FieldCount falls to 0.
        ds.Close();
        QVERIFY(!ds.Active());
        QCOMPARE(ds.FieldCount(), 0);
    }

    void editRules()
    {
        TClientDataSet ds;
        ds.SetData(dbx::TDataPacket(Lines()));
        TField* sec = ds.FieldByName("SEC");
        // Writing outside edit or insert mode is refused.
        QVERIFY_THROWS_EXCEPTION(EDatabaseError, sec->SetAsInteger(1));

        // Cancel throws away the buffered write, so SEC reads its stored 0 again.
        ds.Edit();
        QCOMPARE(ds.State(), TDataSetState::dsEdit);
        sec->SetAsInteger(1);
        ds.Cancel();
        QCOMPARE(sec->AsInteger(), 0);

        ds.Edit();
        sec->SetAsInteger(1);
        ds.Post();
        QCOMPARE(ds.State(), TDataSetState::dsBrowse);
        QCOMPARE(sec->AsInteger(), 1);

        // Moving the cursor posts a pending edit.
        ds.Edit();
        ds.FieldByName("STOKADI")->SetAsString("DEĞİŞTİ");
        // Next while in dsEdit posts the change first; First then returns to record 1 to read it
        // back.
        ds.Next();
        ds.First();
        QCOMPARE(ds.FieldByName("STOKADI")->AsString(), QStringLiteral("DEĞİŞTİ"));

        // Append adds at the end; Cancel takes the new record away again.
        ds.Append();
        // The count rises before any Post, the cursor moves to the new row, and all its fields
        // start out null.
        QCOMPARE(ds.RecordCount(), 4);
        QCOMPARE(ds.RecNo(), 4);
        QVERIFY(ds.FieldByName("SIRANO")->IsNull());
        ds.Cancel();
        QCOMPARE(ds.RecordCount(), 3);
        // After cancelling an Append, the cursor falls back to the former last record.
        QCOMPARE(ds.RecNo(), 3);

        // Insert puts the record before the current one.
        ds.SetRecNo(2);
        // The new row takes position 2, and the cursor stays on it after Post; the row with SIRANO
        // 11 moves down to record 3.
        ds.Insert();
        ds.FieldByName("SIRANO")->SetAsInteger(99);
        ds.Post();
        QCOMPARE(ds.RecordCount(), 4);
        QCOMPARE(ds.RecNo(), 2);
        ds.Next();
        QCOMPARE(ds.FieldByName("SIRANO")->AsInteger(), 11);

        // Editing an empty dataset starts a new record.
        ds.EmptyDataSet();
        // With no record to edit, Edit switches to dsInsert instead.
        ds.Edit();
        QCOMPARE(ds.State(), TDataSetState::dsInsert);
        ds.FieldByName("SIRANO")->SetAsInteger(1);
        ds.Post();
        QCOMPARE(ds.RecordCount(), 1);

        // Deleting the only row leaves Eof true.
        ds.Delete();
        QCOMPARE(ds.RecordCount(), 0);
        QVERIFY(ds.Eof());
    }

    void fieldsByNameAndClass()
    {
        dbx::TDBXTable t;
        const TFieldType types[] = {TFieldType::String, TFieldType::Integer, TFieldType::LargeInt,
                                    TFieldType::Float, TFieldType::Currency, TFieldType::DateTime,
                                    TFieldType::Boolean, TFieldType::Memo, TFieldType::Blob};
        // Columns F0 to F8 get the types in array order, so index i matches classes[i] below.
        for (int i = 0; i < 9; ++i) t.AddColumn(QStringLiteral("F%1").arg(i), types[i]);
        TClientDataSet ds;
        ds.SetData(dbx::TDataPacket(std::move(t)));
        const QStringList classes{"TStringField", "TIntegerField", "TLargeintField", "TFloatField", "TCurrencyField",
                                  "TDateTimeField", "TBooleanField", "TMemoField", "TBlobField"};
        // Each TFieldType maps to exactly one field class.
        for (int i = 0; i < 9; ++i) QCOMPARE(ds.Fields(i)->ClassName(), classes[i]);
        QCOMPARE(ds.FieldByName("f3"), ds.Fields(3));  // names are found whatever their case
        // A missed lookup gives nullptr from FindField, while FieldByName throws an EDatabaseError
        // that names the missing field.
        QCOMPARE(ds.FindField("YOK"), nullptr);
        try {
            ds.FieldByName("DEPO2");
            QFAIL("no error");
        } catch (const Exception& e) {
            QCOMPARE(e.ClassName(), QStringLiteral("EDatabaseError"));
            QCOMPARE(e.Message(), QStringLiteral("Field 'DEPO2' not found"));
        }
    }

    void floatsReadAsIntegersRoundHalfToEven()
    {
        TClientDataSet ds;
        // IDNO is a float field read as an integer, and ADET is an integer field written with a
        // float; both must round the same way.
        ds.AddFieldDef("IDNO", TFieldType::Float);
        ds.AddFieldDef("ADET", TFieldType::Integer);
        ds.CreateDataSet();
        ds.Append();
        // Ties go to the even neighbour (2.5 to 2, 3.5 to 4, -2.5 to -2), and other values go to
        // the nearest whole number (41.9999 to 42).
        const struct {
            double in;
            int out;
        } cases[] = {{2.5, 2}, {3.5, 4}, {-2.5, -2}, {41.9999, 42}, {1e3, 1000}};
        for (const auto& c : cases) {
            ds.FieldByName("IDNO")->SetAsFloat(c.in);
            QCOMPARE(ds.FieldByName("IDNO")->AsInteger(), c.out);
            ds.FieldByName("ADET")->SetAsFloat(c.in);
            QCOMPARE(ds.FieldByName("ADET")->AsInteger(), c.out);
        }
        // The float field stores NaN, and only reading it as an integer fails; the Post after
        // shows that the stored NaN itself is accepted.
        ds.FieldByName("IDNO")->SetAsFloat(std::numeric_limits<double>::quiet_NaN());
        QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("IDNO")->AsInteger());
        ds.Post();
    }

    // Text that is no number and floats without an integer value raise EConvertError in
    // every reading and writing road of the record store and the fields; never an
    // undefined conversion, never a silent 0.
    void conversionsThatCannotSucceedRaise_data()
    {
        // isInteger means the trimmed text parses as a 64-bit whole number; isFloat means it
        // parses as a finite double.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isInteger");
        QTest::addColumn<bool>("isFloat");
        QTest::newRow("letters") << "on iki" << false << false;
        QTest::newRow("empty") << "" << false << false;
        QTest::newRow("blanks") << "   " << false << false;
        QTest::newRow("fraction") << "1.5" << false << true;
        // This row is refused even though init set the Turkish locale, so text parsing does not
        // use the locale's comma decimal separator.
        QTest::newRow("comma decimal") << "1,5" << false << false;
        QTest::newRow("number then letters") << "12abc" << false << false;
        QTest::newRow("nan") << "nan" << false << false;
        QTest::newRow("infinity") << "inf" << false << false;
        // 1e400 is beyond the double range, so it is refused rather than turned into infinity.
        QTest::newRow("beyond double") << "1e400" << false << false;
        // 2^63 is one past the qint64 maximum, so it is not an integer, but it is still a valid
        // double.
        QTest::newRow("beyond int64") << "9223372036854775808" << false << true;
        // 2^31 fits the 64-bit store; only a text field's 32-bit AsInteger refuses it, which is
        // checked at the end.
        QTest::newRow("beyond int32") << "2147483648" << true << true;
        QTest::newRow("whole with blanks") << " 42 " << true << true;
        QTest::newRow("negative") << "-7" << true << true;
    }
    void conversionsThatCannotSucceedRaise()
    {
        QFETCH(QString, text);
        QFETCH(bool, isInteger);
        QFETCH(bool, isFloat);
        dbx::TDBXTable t;
        // AddColumn returns the new column's index, so s, i and f are 0, 1 and 2.
        const int s = t.AddColumn("S", TFieldType::String);
        const int i = t.AddColumn("I", TFieldType::Integer);
        const int f = t.AddColumn("F", TFieldType::Float);
        t.AppendRow();
        t.SetString(0, s, text);
        if (isInteger) {
            // Table reads return 64-bit values, and blanks around the digits are accepted, as the
            // " 42 " row shows.
            QCOMPARE(t.AsInteger(0, s), text.trimmed().toLongLong());
            t.SetString(0, i, text);
            QCOMPARE(t.AsInteger(0, i), text.trimmed().toLongLong());
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, t.AsInteger(0, s));
            // The write into the integer cell throws before it stores anything.
            QVERIFY_THROWS_EXCEPTION(EConvertError, t.SetString(0, i, text));
            QVERIFY(t.IsNull(0, i));  // a failed write leaves the cell as it was
        }
        if (isFloat) {
            QCOMPARE(t.AsFloat(0, s), text.trimmed().toDouble());
        } else {
            QVERIFY_THROWS_EXCEPTION(EConvertError, t.AsFloat(0, s));
            QVERIFY_THROWS_EXCEPTION(EConvertError, t.SetString(0, f, text));
            QVERIFY(t.IsNull(0, f));
        }

        // The same through the fields of a dataset.
        TClientDataSet ds;
        // Loads the same row, so the field reads below see exactly the cells checked above.
        ds.SetTable(t);
        if (!isInteger) {
            QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("S")->AsInteger());
            ds.Edit();
            // Appending "x" makes the text fail for every row that reaches here, including "1.5"
            // and the numeric overflow rows.
            QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("I")->SetAsString(text + "x"));
            ds.Cancel();
        }
        if (!isFloat) QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("S")->AsFloat());
        // A text field's AsInteger is a 32-bit value; AsLargeInt takes the whole range.
        const qint64 whole = text.trimmed().toLongLong();
        // For non-integer rows toLongLong gives 0, so the checks are guarded by isInteger. For
        // "2147483648", one above INT_MAX, AsInteger throws while AsLargeInt returns the full
        // value.
        if (isInteger && (whole > INT_MAX || whole < INT_MIN)) {
            QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("S")->AsInteger());
            QCOMPARE(ds.FieldByName("S")->AsLargeInt(), whole);
        } else if (isInteger) {
            QCOMPARE(ds.FieldByName("S")->AsInteger(), int(whole));
        }
    }

    void floatsWithoutIntegerValueRaise_data()
    {
        QTest::addColumn<double>("value");
        QTest::newRow("nan") << std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("+inf") << std::numeric_limits<double>::infinity();
        QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
        // 2^63 is exactly representable as a double, yet it is one above the qint64 maximum; -1e19
        // lies below the minimum.
        QTest::newRow("2^63") << 9223372036854775808.0;
        QTest::newRow("-1e19") << -1e19;
        QTest::newRow("1e300") << 1e300;
    }
    void floatsWithoutIntegerValueRaise()
    {
        QFETCH(double, value);
        dbx::TDBXTable t;
        const int f = t.AddColumn("F", TFieldType::Float);
        const int i = t.AddColumn("I", TFieldType::LargeInt);
        const int b = t.AddColumn("B", TFieldType::Boolean);
        t.AppendRow();
        t.SetFloat(0, f, value);
        // Reading the float cell as an integer needs a value inside the qint64 range.
        QVERIFY_THROWS_EXCEPTION(EConvertError, t.AsInteger(0, f));
        // A failed write into the LargeInt cell leaves it null.
        QVERIFY_THROWS_EXCEPTION(EConvertError, t.SetFloat(0, i, value));
        QVERIFY(t.IsNull(0, i));
        // A QVariant holding a double goes through the same range check as SetFloat.
        QVERIFY_THROWS_EXCEPTION(EConvertError, t.SetValue(0, i, QVariant(value)));
        t.SetFloat(0, b, value);  // a flag is set by any value other than 0
        QVERIFY(t.AsBoolean(0, b));

        TClientDataSet ds;
        ds.SetTable(t);
        // Both the 32-bit and the 64-bit field reads refuse these values.
        QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("F")->AsInteger());
        QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("F")->AsLargeInt());
        ds.Edit();
        // The field write throws inside edit mode too, and Cancel then leaves the cell null as
        // before.
        QVERIFY_THROWS_EXCEPTION(EConvertError, ds.FieldByName("I")->SetAsFloat(value));
        ds.Cancel();
        QVERIFY(ds.FieldByName("I")->IsNull());

        // The largest floats that do have a 64-bit value still convert, cut towards zero.
        t.SetFloat(0, f, -9223372036854775808.0);
        // -2^63 is exactly qint64's minimum, so it converts.
        QCOMPARE(t.AsInteger(0, f), std::numeric_limits<qint64>::min());
        // The table read truncates, so -2.75 gives -2, whereas a TField's AsInteger rounds to the
        // nearest value (41.9999 to 42 above).
        t.SetFloat(0, f, -2.75);
        QCOMPARE(t.AsInteger(0, f), qint64(-2));
    }

    void dateTimeFieldsRoundTrip()
    {
        TClientDataSet ds;
        ds.AddFieldDef("TARIH", TFieldType::DateTime);
        ds.CreateDataSet();
        ds.Append();
        // A leap day checks that February 29 survives the day-count conversion.
        const QDateTime when(QDate(2024, 2, 29), QTime(13, 45, 10));
        ds.FieldByName("TARIH")->SetAsDateTime(when);
        ds.Post();
        QCOMPARE(ds.FieldByName("TARIH")->AsDateTime(), when);
        // The cell holds a float count of days, the same number DaysFromDateTime gives.
        QCOMPARE(ds.Table().AsFloat(0, 0), DaysFromDateTime(when));
        // Day 0 is 1899-12-30, so 2 days give 1900-01-01, and .75 of a day is 18:00.
        QCOMPARE(DateTimeFromDays(2.75), QDateTime(QDate(1900, 1, 1), QTime(18, 0)));
        // The whole part -1 gives 1899-12-29, and the fraction .25 adds 6:00 forward instead of
        // subtracting from midnight.
        QCOMPARE(DateTimeFromDays(-1.25), QDateTime(QDate(1899, 12, 29), QTime(6, 0)));
        QVERIFY(!DateTimeFromDays(1e300).isValid());  // no date: no crash, no text
        QVERIFY(!DateTimeFromDays(std::numeric_limits<double>::quiet_NaN()).isValid());
        // In this format "mm" is the month and "nn" the minutes, and the seconds are dropped.
        ds.FieldByName("TARIH")->SetDisplayFormat("dd.mm.yyyy hh:nn");
        QCOMPARE(ds.FieldByName("TARIH")->DisplayText(), QStringLiteral("29.02.2024 13:45"));
    }

    void dateTimeWithoutFormatShowsRegionalDateAndTime_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QDateTime>("value");
        QTest::addColumn<QString>("text");
        const QDateTime ogleden(QDate(2026, 12, 12), QTime(15, 8, 53));
        const QDateTime sabah(QDate(2026, 3, 5), QTime(9, 5, 7));
        const QDateTime gun(QDate(2026, 3, 5), QTime(0, 0));
        const QLocale tr(QLocale::Turkish, QLocale::Turkey);
        const QLocale c = QLocale::c();
        const QLocale us(QLocale::English, QLocale::UnitedStates);
        // The wall-clock time as stored: no zone name, no month names, no shift.
        QTest::newRow("tr time") << tr << ogleden << QStringLiteral("12.12.2026 15:08:53");
        // Turkish short dates leave the day unpadded (5.03) but keep two-digit months and
        // zero-padded times.
        QTest::newRow("tr morning") << tr << sabah << QStringLiteral("5.03.2026 09:05:07");
        // A midnight value shows the date alone.
        QTest::newRow("tr date only") << tr << gun << QStringLiteral("5.03.2026");
        QTest::newRow("C time") << c << ogleden << QStringLiteral("12.12.2026 15:08:53");
        QTest::newRow("C date only") << c << gun << QStringLiteral("05.03.2026");
        // en_US uses its own short date with a two-digit year and a 12-hour clock.
        QTest::newRow("en_US time") << us << ogleden << QStringLiteral("12/12/26 3:08:53 PM");
    }

    void dateTimeWithoutFormatShowsRegionalDateAndTime()
    {
        QFETCH(QLocale, locale);
        QFETCH(QDateTime, value);
        QFETCH(QString, text);
        // Overrides the Turkish default that init set, for this row only.
        QLocale::setDefault(locale);
        TClientDataSet ds;
        ds.AddFieldDef("TARIH", TFieldType::DateTime);
        ds.CreateDataSet();
        ds.Append();
        ds.FieldByName("TARIH")->SetAsDateTime(value);
        ds.Post();
        // DisplayText, AsString and FieldDisplayText with an empty format must all agree.
        QCOMPARE(ds.FieldByName("TARIH")->DisplayText(), text);
        QCOMPARE(ds.FieldByName("TARIH")->AsString(), text);
        QCOMPARE(FieldDisplayText(ds.Table(), 0, 0, QString()), text);
    }

    void locateFindsFirstExactMatch()
    {
        TClientDataSet ds;
        auto t = Lines();
        // A fourth row repeats SIRANO 11, so the Locate below must stop at the earlier match,
        // record 2.
        const auto r = t.AppendRow();
        t.SetInteger(r, 0, 11);
        t.SetString(r, 1, "İKİNCİ 11");
        ds.SetData(dbx::TDataPacket(std::move(t)));
        QVERIFY(ds.Locate("SIRANO", 11));
        QCOMPARE(ds.RecNo(), 2);
        QVERIFY(ds.Locate("STOKADI", QStringLiteral("SİLECEK")));
        QCOMPARE(ds.RecNo(), 3);
        QVERIFY(!ds.Locate("STOKADI", QStringLiteral("silecek")));  // exact: case matters
        QCOMPARE(ds.RecNo(), 3);                                     // a miss keeps the cursor
        // 1.5 * 2 puts 3.0 on the second row.
        QVERIFY(ds.Locate("MIKTAR", 3.0));
        QCOMPARE(ds.RecNo(), 2);
        // A text key "12" matches the integer 12 in record 3.
        QVERIFY(ds.Locate("SIRANO", QStringLiteral("12")));
        QCOMPARE(ds.RecNo(), 3);
    }

    void displayTextFollowsFormatAndLocale_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("tr grouped") << "tr_TR" << "#,###,##0.00" << 1234567.891 << "1.234.567,89";
        QTest::newRow("en grouped") << "en_US" << "#,###,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("tr small") << "tr_TR" << "#,###,##0.00" << 0.5 << "0,50";
        // 0.125 is exact in binary, so it is a true tie and rounds up to 0,13.
        QTest::newRow("tr half away from zero") << "tr_TR" << "#,###,##0.00" << 0.125 << "0,13";
        // The double nearest to 2.675 is slightly below it, so it rounds down to 2,67.
        QTest::newRow("tr exact value below half") << "tr_TR" << "#,###,##0.00" << 2.675 << "2,67";
        QTest::newRow("tr negative") << "tr_TR" << "#,###,##0.00" << -1500.0 << "-1.500,00";
        // Two zeros before the decimal point force at least two integer digits, which turns 5.5
        // into 05,50.
        QTest::newRow("two integer digits") << "tr_TR" << "#,###,##00.00" << 5.5 << "05,50";
        // The section after ';' formats negative values, and its own minus sign is the only one
        // shown.
        QTest::newRow("currency edit") << "tr_TR" << ",0.00 TL;-,0.00 TL" << -12.5 << "-12,50 TL";
        QTest::newRow("zero") << "en_US" << "#,###,##0.00" << 0.0 << "0.00";
    }
    void displayTextFollowsFormatAndLocale()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        // Turns names such as "tr_TR" into the locale that sets the separators.
        QLocale::setDefault(QLocale(locale));
        TClientDataSet ds;
        ds.AddFieldDef("TUTAR", TFieldType::Float);
        // Open with only field definitions starts an empty dataset that accepts Append.
        ds.Open();
        ds.Append();
        ds.FieldByName("TUTAR")->SetAsFloat(value);
        ds.Post();
        ds.FieldByName("TUTAR")->SetDisplayFormat(format);
        QCOMPARE(ds.FieldByName("TUTAR")->DisplayText(), text);
        ds.Edit();
        // Once the value is null, the text is empty whatever the format.
        ds.FieldByName("TUTAR")->Clear();
        ds.Post();
        QCOMPARE(ds.FieldByName("TUTAR")->DisplayText(), QString());
    }

    void dataPacketIsTakenOver()
    {
        dbx::TDataPacket p(Lines());
        TClientDataSet ds;
        ds.SetData(p);  // a second holder: the dataset gets a copy, the caller keeps its packet
        QVERIFY(!p.IsNull());
        QCOMPARE(ds.RecordCount(), 3);
        // A moved-in packet gives the same three records.
        ds.SetData(std::move(p));
        QCOMPARE(ds.RecordCount(), 3);
        ds.SetData(dbx::TDataPacket());  // a null packet closes the dataset
        QVERIFY(!ds.Active());
    }

    // A table of more rows than an int counts is refused by every way in, before a row
    // is copied, and the dataset keeps what it held: its record count, the cursor and the
    // views' row counts are ints. Such a table (without columns, so it costs no memory)
    // used to be taken, and a reader's copy of it ran on for good.
    void tableBeyondTheRecordCountIsRefused_data()
    {
        QTest::addColumn<int>("way");
        QTest::newRow("data packet") << 0;
        QTest::newRow("table") << 1;
        QTest::newRow("reader copy") << 2;
    }
    void tableBeyondTheRecordCountIsRefused()
    {
        QFETCH(int, way);
        dbx::TDBXTable huge;
        // 2147483648 rows, one more than INT_MAX; the message check below looks for this number.
        huge.ResizeRows(qsizetype(std::numeric_limits<int>::max()) + 1);
        TClientDataSet ds;
        ds.SetData(dbx::TDataPacket(Lines()));
        // Moves to record 2, so that a refused load can be seen to keep the cursor.
        ds.Next();
        // Built before the try, so that way 2 has a source to copy from.
        TDBXReader reader(huge);
        try {
            if (way == 0) ds.SetData(dbx::TDataPacket(huge));
            if (way == 1) ds.SetTable(huge);
            if (way == 2) ds.CopyFromReader(&reader);
            QFAIL("the table was taken");
        } catch (const EDatabaseError& e) {
            QVERIFY2(e.Message().contains(QStringLiteral("2147483648")), qPrintable(e.Message()));
        }
        QCOMPARE(ds.RecordCount(), 3);
        QCOMPARE(ds.RecNo(), 2);
        QCOMPARE(ds.FieldCount(), 4);

        // The largest count an int holds is taken.
        huge.ResizeRows(std::numeric_limits<int>::max());
        // INT_MAX rows is the boundary that is still accepted.
        ds.SetTable(huge);
        QCOMPARE(ds.RecordCount(), std::numeric_limits<int>::max());
    }

    void modelStaysQuietWhileControlsDisabled()
    {
        TClientDataSet ds;
        ds.SetData(dbx::TDataPacket(Lines()));
        TDataSetModel model;
        model.SetDataSet(&ds);
        // Rows are records and columns are fields, so index(1, 1) is STOKADI of the second record;
        // the header gives the field name.
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(model.columnCount(), 4);
        QCOMPARE(model.index(1, 1).data().toString(), QStringLiteral("YAĞ FİLTRESİ"));
        QCOMPARE(model.headerData(2, Qt::Horizontal).toString(), QStringLiteral("MIKTAR"));

        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        QSignalSpy inserts(&model, &QAbstractItemModel::rowsInserted);
        QSignalSpy changes(&model, &QAbstractItemModel::dataChanged);

        ds.Append();
        ds.FieldByName("SIRANO")->SetAsInteger(40);
        ds.Post();
        // One posted Append gives exactly one rowsInserted and one dataChanged.
        QCOMPARE(inserts.count(), 1);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(model.rowCount(), 4);

        inserts.clear();
        changes.clear();
        // Disabling is counted, so two calls need two EnableControls before the model hears
        // anything.
        ds.DisableControls();
        ds.DisableControls();
        QVERIFY(ds.ControlsDisabled());
        ds.First();
        while (!ds.Eof()) {
            ds.Edit();
            ds.FieldByName("SEC")->SetAsInteger(1);
            ds.Post();
            ds.Next();
        }
        ds.Append();
        ds.Post();
        ds.EnableControls();
        // After one enable the count is still one, so every edit, the Append and the Post stay
        // silent.
        QCOMPARE(resets.count() + inserts.count() + changes.count(), 0);  // still one level down
        // The last enable sends a single modelReset in place of the held-back row signals.
        ds.EnableControls();
        QVERIFY(!ds.ControlsDisabled());
        QCOMPARE(resets.count(), 1);
        QCOMPARE(inserts.count() + changes.count(), 0);
        QCOMPARE(model.rowCount(), 5);
        ds.EnableControls();  // an extra enable does nothing
        QCOMPARE(resets.count(), 1);

        // Detached and attached again: the data source can be none and back.
        model.SetDataSet(nullptr);
        // With no dataset the model reports 0 rows; attaching again reads the 5 rows.
        QCOMPARE(model.rowCount(), 0);
        model.SetDataSet(&ds);
        QCOMPARE(model.rowCount(), 5);
    }

    void backgroundLoadNeverSignalsOffTheModelThread()
    {
        TClientDataSet ds;
        TDataSetModel model;
        model.SetDataSet(&ds);
        // The model lives on the test thread, which is where its signals must be emitted.
        QThread* modelThread = model.thread();
        int offThread = 0;
        // Direct connections run this lambda on the emitting thread, so it counts any signal sent
        // from a pool thread.
        auto count = [&] {
            if (QThread::currentThread() != modelThread) ++offThread;
        };
        connect(&model, &QAbstractItemModel::modelAboutToBeReset, this, count, Qt::DirectConnection);
        connect(&model, &QAbstractItemModel::rowsAboutToBeInserted, this, count, Qt::DirectConnection);
        connect(&model, &QAbstractItemModel::dataChanged, this, count, Qt::DirectConnection);

        // The loader's steps on a pool thread, the model (wrongly) still attached.
        QtConcurrent::run([&ds] {
            // The pool thread changes the dataset while the model is attached, to check that none
            // of these steps emits on that thread.
            ds.DisableControls();
            ds.SetData(dbx::TDataPacket(Lines()));
            ds.FieldByName("STOKADI");
            ds.EnableControls();
            ds.Append();
            ds.Post();
        }).waitForFinished();
        // No model signal came from the pool thread.
        QCOMPARE(offThread, 0);
        // QTRY_COMPARE processes events while it waits, so the model's update must arrive through
        // the test thread's event loop.
        QTRY_COMPARE(model.rowCount(), 4);
        // Once it has caught up, the model is no longer stale.
        QVERIFY(!model.Stale());

        // The regular road: detach, load on the pool, attach.
        model.SetDataSet(nullptr);
        // With no model attached, the load has no view to notify.
        QtConcurrent::run([&ds] {
            ds.DisableControls();
            ds.SetData(dbx::TDataPacket(Lines()));
            ds.EnableControls();
        }).waitForFinished();
        // Attaching after the load reads the three fresh rows.
        model.SetDataSet(&ds);
        QCOMPARE(model.rowCount(), 3);
        QCOMPARE(offThread, 0);
    }

    void readerCopyTakesReaderColumns()
    {
        TDBXReader reader(Lines());
        TClientDataSet ds;
        // With no field definitions, the reader's columns and types become the fields.
        ds.CopyFromReader(&reader);
        QCOMPARE(ds.FieldCount(), 4);
        QCOMPARE(ds.Fields(2)->ClassName(), QStringLiteral("TFloatField"));
        QCOMPARE(ds.RecordCount(), 3);
        // The copy ends with the cursor on the last record.
        QCOMPARE(ds.RecNo(), 3);  // as after the last posted row
        QCOMPARE(Walk(ds), (QStringList{"FREN BALATASI", "YAĞ FİLTRESİ", "SİLECEK"}));

        // A second copy replaces the rows; it never adds to them.
        TDBXReader again(Lines());
        // The rows are replaced, so the count stays 3 and does not become 6.
        ds.CopyFromReader(&again);
        QCOMPARE(ds.RecordCount(), 3);
    }

    void readerCopyMatchesDeclaredFieldsByName()
    {
        dbx::TDBXTable t;
        t.AddColumn("tarih", TFieldType::String);   // a date as text; declared as a date
        t.AddColumn("TUTAR", TFieldType::String);   // a number as text; declared as float
        t.AddColumn("EKSTRA", TFieldType::Integer); // nobody declared it
        t.AddColumn("IDNO", TFieldType::Integer);   // declared as float
        auto r = t.AppendRow();
        t.SetString(r, 0, "2024-05-17");
        t.SetString(r, 1, "1250.75");
        t.SetInteger(r, 2, 7);
        t.SetInteger(r, 3, 42);
        r = t.AppendRow();  // a row of nulls stays a row of nulls

        TClientDataSet ds;
        // Declared fields come first, in declaration order, and undeclared reader columns follow,
        // so EKSTRA becomes field 4 of 5.
        ds.AddFieldDef("SATICIADI", TFieldType::String, 50);  // not in the result
        ds.AddFieldDef("IDNO", TFieldType::Float);
        // The reader's "tarih" matches TARIH because names are compared case-insensitively.
        ds.AddFieldDef("TARIH", TFieldType::DateTime);
        ds.AddFieldDef("TUTAR", TFieldType::Float);
        TDBXReader reader(std::move(t));
        ds.CopyFromReader(&reader);

        QCOMPARE(ds.FieldCount(), 5);
        QCOMPARE(ds.Fields(0)->FieldName(), QStringLiteral("SATICIADI"));
        QCOMPARE(ds.Fields(4)->FieldName(), QStringLiteral("EKSTRA"));
        QCOMPARE(ds.FieldByName("IDNO")->ClassName(), QStringLiteral("TFloatField"));
        QCOMPARE(ds.RecordCount(), 2);
        ds.First();
        QVERIFY(ds.FieldByName("SATICIADI")->IsNull());
        // The integer 42 is stored in the field declared as float.
        QCOMPARE(ds.FieldByName("IDNO")->AsFloat(), 42.0);
        // The text "2024-05-17" becomes a date at midnight.
        QCOMPARE(ds.FieldByName("TARIH")->AsDateTime(), QDateTime(QDate(2024, 5, 17), QTime(0, 0)));
        QCOMPARE(ds.FieldByName("TUTAR")->AsFloat(), 1250.75);
        QCOMPARE(ds.FieldByName("EKSTRA")->AsInteger(), 7);
        ds.Next();
        QVERIFY(ds.FieldByName("TUTAR")->IsNull());

        // A value that is no number for its declared field: an error, the old rows stay.
        dbx::TDBXTable bad;
        bad.AddColumn("TUTAR", TFieldType::String);
        bad.SetString(bad.AppendRow(), 0, "on iki");
        TDBXReader badReader(std::move(bad));
        // The bad row throws, and the two rows loaded before remain.
        QVERIFY_THROWS_EXCEPTION(EConvertError, ds.CopyFromReader(&badReader));
        QCOMPARE(ds.RecordCount(), 2);
    }

    void readerFloatsIntoDeclaredIntegersRoundHalfToEven()
    {
        dbx::TDBXTable t;
        t.AddColumn("ADET", TFieldType::Float);
        // The reader has float cells; the declared integer field converts them.
        for (double v : {2.5, 3.5, -0.5, 7.0}) t.SetFloat(t.AppendRow(), 0, v);
        TClientDataSet ds;
        ds.AddFieldDef("ADET", TFieldType::Integer);
        TDBXReader reader(t);
        ds.CopyFromReader(&reader);
        QList<int> seen;
        for (ds.First(); !ds.Eof(); ds.Next()) seen << ds.FieldByName("ADET")->AsInteger();
        // Ties go to the even neighbour: 2.5 to 2, 3.5 to 4, -0.5 to 0.
        QCOMPARE(seen, (QList<int>{2, 4, 0, 7}));

        // A float without an integer value cannot become one: an error, nothing copied.
        t.SetFloat(t.AppendRow(), 0, std::numeric_limits<double>::infinity());
        // The fifth row holds infinity, so the whole copy fails and the four rows loaded before
        // remain.
        TDBXReader bad(std::move(t));
        QVERIFY_THROWS_EXCEPTION(EConvertError, ds.CopyFromReader(&bad));
        // Still the four rows from the first copy.
        QCOMPARE(ds.RecordCount(), 4);
    }

    void textsSurviveManyRewrites()
    {
        // Rewriting texts again and again (the record store compacts its text pool on the
        // way), with rows inserted and deleted in between: every record keeps its own text.
        TClientDataSet ds;
        ds.AddFieldDef("NO", TFieldType::Integer);
        ds.AddFieldDef("ACIKLAMA", TFieldType::Memo);
        ds.CreateDataSet();
        // The start texts repeat i % 7 times, so every seventh row starts out empty.
        for (int i = 0; i < 200; ++i) {
            ds.Append();
            ds.FieldByName("NO")->SetAsInteger(i);
            ds.FieldByName("ACIKLAMA")->SetAsString(QStringLiteral("satır %1 ").arg(i).repeated(i % 7));
            ds.Post();
        }
        // Each round rewrites every text, then deletes one record and inserts a new one, so the
        // count stays at 200.
        for (int round = 0; round < 30; ++round) {
            ds.First();
            while (!ds.Eof()) {
                const int no = ds.FieldByName("NO")->AsInteger();
                ds.Edit();
                ds.FieldByName("ACIKLAMA")->SetAsString(QStringLiteral("tur %1 kayıt %2 ğüşıöç").arg(round).arg(no));
                ds.Post();
                ds.Next();
            }
            // The record deleted moves one place further on each round.
            ds.SetRecNo(round + 1);
            ds.Delete();
            // The inserted row gets NO 1000+round and no text; the next round's pass rewrites that
            // text.
            ds.Insert();
            ds.FieldByName("NO")->SetAsInteger(1000 + round);
            ds.Post();
        }
        QCOMPARE(ds.RecordCount(), 200);
        ds.First();
        while (!ds.Eof()) {
            const int no = ds.FieldByName("NO")->AsInteger();
            const QString text = ds.FieldByName("ACIKLAMA")->AsString();
            // NO 1029 was inserted after the final rewrite pass, so only that row has no text.
            if (no >= 1000)
                QVERIFY(no == 1029 ? text.isEmpty() : text == QStringLiteral("tur %1 kayıt %2 ğüşıöç").arg(29).arg(no));
            else
                QCOMPARE(text, QStringLiteral("tur 29 kayıt %1 ğüşıöç").arg(no));
            ds.Next();
        }
    }

    void modelForgetsDestroyedDataSet()
    {
        TDataSetModel model;
        {
            // The dataset is destroyed at the end of this block while the model still points at
            // it.
            TClientDataSet ds;
            ds.SetData(dbx::TDataPacket(Lines()));
            model.SetDataSet(&ds);
            QCOMPARE(model.rowCount(), 3);
        }
        // The model dropped its pointer when the dataset went, so it reports no rows.
        QCOMPARE(model.DataSet(), nullptr);
        QCOMPARE(model.rowCount(), 0);
    }
};

// Runs the tests under a QCoreApplication, with no GUI, which is enough for the model, its signals
// and the event loop QTRY_COMPARE uses.
QTEST_GUILESS_MAIN(TstClientDataSet)
#include "tst_clientdataset.moc"
