// The small widgets of the forms: amount and number boxes, the scrolling line, banner
// pictures, the busy wheel, numbered radio groups, date boxes and the visual styles.
#include "platform/gui/messagedialog.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/label.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/radiogroup.h"
#include "platform/widgets/spinedit.h"
#include "platform/widgets/splitbutton.h"
#include "platform/widgets/stylemanager.h"
#include "tests/fixtures/hostile.h"
#include "tests/fixtures/textrecorder.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QStyle>
#include <QStyleOptionButton>
#include <QFile>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QPaintEngine>
#include <QTextDocument>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>
#include <limits>
#include <memory>

namespace {

// Reads a test file by name from the fixtures directory compiled into the build. A file that
// cannot be opened ends the whole run through qFatal instead of returning empty bytes, so no test
// goes on with nothing loaded.
QByteArray Fixture(const char* name)
{
    // The path is the directory, a slash and the name, for example the directory followed by
    // "/banner_anim.gif".
    QFile f(QStringLiteral(ZELVO_FIXTURES "/") + QLatin1String(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", name);
    return f.readAll();
}

// Writes the image into a byte array in the given format, as a file of that format would hold it.
// The loader then sees only content and no file name.
QByteArray Encoded(const QImage& image, const char* format)
{
    QByteArray bytes;
    // The buffer writes straight into bytes. It must be opened for writing before save can put
    // anything there.
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    image.save(&b, format);
    return bytes;
}

// Visits every pixel row by row and counts those that match accepts. A 40 x 40 image calls match
// 1600 times, and a null image, having no rows, gives 0.
int CountPixels(const QImage& image, const std::function<bool(QColor)>& match)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (match(image.pixelColor(x, y)))
                ++n;
    return n;
}

// An opaque, strong red with little green or blue. Pure red (255, 0, 0) passes, while a blended
// pixel such as (180, 40, 40) does not.
bool Red(QColor c) { return c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60; }

// Files on this disk that markup from outside may name: a red picture (a label or line
// that reads and draws it shows red) and a large file of zeros (whoever reads it reads
// megabytes).
class LocalFiles {
public:
    // Creates both files in a new temporary directory, which goes away with the object. Tests keep
    // a LocalFiles alive for as long as markup may name its paths.
    LocalFiles()
    {
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        // save picks the format from the ".png" suffix, so the file is a real 40 x 40 PNG of solid
        // red.
        red.save(Picture());
        QFile large(Large());
        large.open(QIODevice::WriteOnly);
        // 4 << 20 is 4,194,304 zero bytes (4 MiB) under a picture's name. Any reader that opens it
        // for the markup shows up in the read count.
        large.write(QByteArray(4 << 20, '\0'));
    }
    // Both paths are valid only while this object, and with it the directory, exists.
    QString Picture() const { return FDir.filePath(QStringLiteral("kirmizi.png")); }
    QString Large() const { return FDir.filePath(QStringLiteral("buyuk.png")); }

private:
    // The directory and both files in it are deleted when the object is destroyed.
    QTemporaryDir FDir;
};

// What this process has read so far through read calls (files, devices, sockets), from
// the system's count; -1 where there is none.
qint64 BytesRead()
{
    // /proc/self/io exists only on Linux. Elsewhere the open fails and -1 tells callers to skip
    // their byte bound.
    QFile f(QStringLiteral("/proc/self/io"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    // Finds the line such as "rchar: 123456", drops the six characters of "rchar:", and trims the
    // rest to give 123456. rchar counts bytes asked through read calls, including reads served
    // from cache.
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith("rchar:"))
            return line.mid(6).trimmed().toLongLong();
    // A file without an rchar line is treated like a missing file.
    return -1;
}

// Sets a default locale for one scope and puts the earlier one back on destruction. This happens
// even when a failing QCOMPARE returns early, so later tests see the locale they started with.
class LocaleScope {
public:
    // A default-constructed QLocale is the current default, so FOld must be taken before
    // setDefault replaces it.
    explicit LocaleScope(const QLocale& l) : FOld(QLocale()) { QLocale::setDefault(l); }
    ~LocaleScope() { QLocale::setDefault(FOld); }

private:
    QLocale FOld;
};

} // namespace

// Each private slot is one test, and a slot ending in _data feeds rows to the slot of the same
// name. QTEST_MAIN runs them in declaration order, so state left by one test (locale, style,
// presenter) is seen by the next unless it is restored.
class TestWidgets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // ---------------------------------------------------------------- currency edit
    void currencyShowsFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // In tr_TR the group separator is "." and the decimal sign is ",". So 1234567.891 at two
        // decimals shows as 1.234.567,89, while en_US swaps both signs.
        QTest::newRow("tr amount") << "tr_TR" << "#,###,##0.00" << 1234567.891 << "1.234.567,89";
        QTest::newRow("en amount") << "en_US" << "#,###,##0.00" << 1234567.891 << "1,234,567.89";
        QTest::newRow("tr zero") << "tr_TR" << "#,###,##0.00" << 0.0 << "0,00";
        // 0.125 is exact in binary, so this row tests the tie rule itself: half goes away from
        // zero, giving 0,13 rather than 0,12.
        QTest::newRow("tr half away") << "tr_TR" << "#,###,##0.00" << 0.125 << "0,13";
        // The part after ";" is the section for negatives. -1234.5 takes "-,0.00 TL" and shows
        // -1.234,50 TL.
        QTest::newRow("tr TL negative") << "tr_TR" << ",0.00 TL;-,0.00 TL" << -1234.5 << "-1.234,50 TL";
        // 99.999 rounds to 100.00, the carry reaching the integer part, and the positive section
        // adds " TL".
        QTest::newRow("en TL") << "en_US" << ",0.00 TL;-,0.00 TL" << 99.999 << "100.00 TL";
    }
    void currencyShowsFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, format);
        QFETCH(double, value);
        QFETCH(QString, text);
        // The locale is set before the edit is made, and the read-back check below also uses
        // QLocale(), which is this scoped default.
        LocaleScope scope{QLocale(locale)};
        CurrencyEdit e;
        e.SetDisplayFormat(format);
        e.SetValue(value);
        // The shown text must match exactly, separators and suffix included.
        QCOMPARE(e.text(), text);
        // The value itself is kept, not the rounded text.
        QCOMPARE(e.Value(), value);
        // Read back from its own text, it gives the shown amount.
        QCOMPARE(CurrencyEdit::ParseAmount(e.text(), QLocale()), QLocale(QLocale::C).toDouble(
            QString(text).remove(QRegularExpression(QStringLiteral("[^0-9,.-]")))
                .replace(QLocale(locale).groupSeparator(), QString())
                .replace(QLocale(locale).decimalPoint(), QStringLiteral("."))));
    }

    void currencyTypingKeepsFormat_data()
    {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("tr") << "tr_TR" << "1234,5" << 1234.5 << "1.234,50";
        QTest::newRow("en") << "en_US" << "1234.5" << 1234.5 << "1,234.50";
        QTest::newRow("tr with grouping typed") << "tr_TR" << "1.234,5" << 1234.5 << "1.234,50";
        // In tr_TR "." is the group separator, so typing "12.5" drops it and gives 125, not 12.5.
        QTest::newRow("tr dot is grouping") << "tr_TR" << "12.5" << 125.0 << "125,00";
        QTest::newRow("negative") << "en_US" << "-7.25" << -7.25 << "-7.25";
        // Characters that are no digits or signs are dropped while typing, so "a1b2" reads as 12.
        QTest::newRow("letters ignored") << "en_US" << "a1b2" << 12.0 << "12.00";
        // An empty box reads as 0 and is shown as "0.00" once Enter reformats it.
        QTest::newRow("empty") << "en_US" << "" << 0.0 << "0.00";
    }
    void currencyTypingKeepsFormat()
    {
        QFETCH(QString, locale);
        QFETCH(QString, typed);
        QFETCH(double, value);
        QFETCH(QString, shown);
        LocaleScope scope{QLocale(locale)};
        CurrencyEdit e;
        // The starting value 3 differs from every row's value, so typing must change the value and
        // emit ValueChanged.
        e.SetValue(3);
        // The spy is created after SetValue(3), so the signal from that call is not counted.
        QSignalSpy changed(&e, &CurrencyEdit::ValueChanged);
        e.show();
        e.setFocus();
        e.selectAll();
        // Select all followed by Backspace empties the box. The typed text then replaces "3"
        // instead of being appended to it.
        QTest::keyClick(&e, Qt::Key_Backspace);
        QTest::keyClicks(&e, typed);
        // While typing, the value follows the text.
        QCOMPARE(e.Value(), value);
        // At least one ValueChanged is required unless the typed value equals the starting 3.
        QVERIFY(changed.count() >= 1 || value == 3);
        // Enter reformats the typed text to the display format, for example "1234,5" to "1.234,50"
        // in tr_TR, while the value stays as typed.
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.text(), shown);
        QCOMPARE(e.Value(), value);
    }

    void currencyKeypadDecimalAndLimits()
    {
        LocaleScope scope{QLocale(QStringLiteral("tr_TR"))};
        CurrencyEdit e;
        // A maximum of 100 bounds both values set by code and values typed.
        e.SetMaxValue(100);
        e.show();
        e.setFocus();
        e.selectAll();
        QTest::keyClick(&e, Qt::Key_Backspace);
        QTest::keyClicks(&e, QStringLiteral("12"));
        // The keypad's period, marked by KeypadModifier, enters the locale's decimal comma in
        // tr_TR. So "12", keypad ".", "5" reads "12,5" (12.5), whereas a plain period would be
        // grouping as in the row above.
        QTest::keyClick(&e, Qt::Key_Period, Qt::KeypadModifier);
        QTest::keyClicks(&e, QStringLiteral("5"));
        QCOMPARE(e.text(), QStringLiteral("12,5"));
        QCOMPARE(e.Value(), 12.5);
        // 250 is above the maximum and is brought down to 100, shown as "100,00".
        e.SetValue(250);
        QCOMPARE(e.Value(), 100.0);
        QCOMPARE(e.text(), QStringLiteral("100,00"));
        e.selectAll();
        QTest::keyClicks(&e, QStringLiteral("150"));
        // Typed 150 is bounded the same way when Enter is pressed.
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(e.Value(), 100.0);
        QCOMPARE(e.text(), QStringLiteral("100,00"));
        // With only a maximum set, -5 comes back as 0.
        e.SetValue(-5);
        QCOMPARE(e.Value(), 0.0);
        // Without limits any amount goes.
        e.SetMaxValue(0);
        e.SetValue(-5);
        QCOMPARE(e.Value(), -5.0);
    }

    // A value that is no number is kept and shown as such, never as another number: not
    // when it is set, not through the limits, not when the box is left untouched.
    void currencyKeepsWhatIsNoNumber_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        // A NaN, whatever its sign bit, is shown as "NAN", and the infinities as "INF" and "-INF".
        QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << "NAN";
        QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << "INF";
        QTest::newRow("minus infinity") << -std::numeric_limits<double>::infinity() << "-INF";
    }
    void currencyKeepsWhatIsNoNumber()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        LocaleScope scope{QLocale(QStringLiteral("tr_TR"))};
        CurrencyEdit e;
        // Bounds of 0 to 100 are set so that any clamping would turn NaN or infinity into 0 or
        // 100, which the checks below refuse.
        e.SetMinValue(0);
        e.SetMaxValue(100);
        e.SetValue(value);
        // NaN never equals itself, so for NaN the value is checked with isnan instead of ==.
        const auto same = [&] { return std::isnan(value) ? std::isnan(e.Value()) : e.Value() == value; };
        QVERIFY(same());
        QCOMPARE(e.text(), text);
        // Enter, and leaving the box, without typing.
        QTest::keyClick(&e, Qt::Key_Return);
        // sendEvent hands the FocusOut straight to the edit. It runs the edit's leave handling
        // without moving real focus anywhere.
        QFocusEvent out(QEvent::FocusOut);
        QApplication::sendEvent(&e, &out);
        QVERIFY(same());
        QCOMPARE(e.text(), text);
        // Typing replaces it.
        e.selectAll();
        // After select all, typing "12" replaces the shown "NAN" or "INF", and the value becomes
        // 12.
        QTest::keyClicks(&e, QStringLiteral("12"));
        QCOMPARE(e.Value(), 12.0);
    }

    void currencyKeysReachTheForm()
    {
        LocaleScope scope{QLocale(QStringLiteral("en_US"))};
        CurrencyEdit e;
        e.SetValue(120);
        // Read-only blocks typing, yet key events still reach the form's handlers and SetValue
        // still works.
        e.SetReadOnly(true);
        QList<int> downs, ups;
        // key arrives by reference. Setting it to 0 swallows the key, so Enter never becomes
        // returnPressed, as the count of 0 below shows.
        connect(&e, &CurrencyEdit::KeyDown, this, [&downs](int& key, Qt::KeyboardModifiers) {
            downs << key;
            if (key == Qt::Key_Return)
                key = 0;  // the form swallows Enter
        });
        // Key-up of F4 divides the value by 1.2: 120 / 1.2 = 100, shown as "100.00" in en_US.
        connect(&e, &CurrencyEdit::KeyUp, this, [&ups, &e](int& key, Qt::KeyboardModifiers) {
            ups << key;
            if (key == Qt::Key_F4) {
                key = 0;
                e.SetValue(e.Value() / 1.2);  // even a read-only box takes the value by code
            }
        });
        // The spy watches the QLineEdit signal, so it sees what the base editor would report.
        QSignalSpy returns(&e, &QLineEdit::returnPressed);
        e.show();
        e.setFocus();
        QTest::keyClick(&e, Qt::Key_Return);
        QCOMPARE(returns.count(), 0);
        QTest::keyClicks(&e, QStringLiteral("9"));
        // In read-only mode the typed "9" leaves 120 as it was.
        QCOMPARE(e.Value(), 120.0);  // read-only: typing changes nothing
        QTest::keyClick(&e, Qt::Key_F4);
        QCOMPARE(e.text(), QStringLiteral("100.00"));
        QVERIFY(downs.contains(Qt::Key_Return));
        QVERIFY(ups.contains(Qt::Key_F4));
    }

    // ---------------------------------------------------------------- spin edit
    void spinEdit()
    {
        SpinEdit s;
        s.SetMinValue(1);
        s.SetMaxValue(1000);
        s.SetValue(1);
        QCOMPARE(s.Value(), 1);
        // 5000 above the maximum comes back as 1000.
        s.SetValue(5000);
        QCOMPARE(s.Value(), 1000);
        s.SetText(QStringLiteral("42"));
        QCOMPARE(s.Value(), 42);
        QCOMPARE(s.Text(), QStringLiteral("42"));
        // "x" reads as no number, so SetText leaves the value at 42.
        s.SetText(QStringLiteral("x"));
        QCOMPARE(s.Value(), 42);
        bool enter = false;
        // Enter is recorded and swallowed by zeroing key, as a form would do.
        connect(&s, &SpinEdit::KeyDown, this, [&enter](int& key, Qt::KeyboardModifiers) {
            if (key == Qt::Key_Return) {
                enter = true;
                key = 0;
            }
        });
        s.show();
        s.setFocus();
        QTest::keyClick(&s, Qt::Key_Return);
        QVERIFY(enter);
        // Key_Up steps the value by one, 42 to 43. This also shows that swallowing Enter did not
        // stop later keys.
        QTest::keyClick(&s, Qt::Key_Up);
        QCOMPARE(s.Value(), 43);
    }

    // ---------------------------------------------------------------- label
    void labelShowsOutsideTextAsItStands_data()
    {
        QTest::addColumn<bool>("made");  // made with the text, or given it afterwards
        QTest::newRow("made with the text") << true;
        QTest::newRow("given the text") << false;
    }
    void labelShowsOutsideTextAsItStands()
    {
        QFETCH(bool, made);
        // The red picture's path goes into an img tag, so rich text would draw it from the disk.
        const LocalFiles files;
        const QString text = QStringLiteral("<b>X</b><img src=\"%1\">").arg(files.Picture());
        // The fixture shows the fault: a bare QLabel draws the picture from the disk.
        QLabel bare(text);
        bare.resize(200, 60);
        // More than 100 of the picture's 1600 red pixels must reach the bare QLabel's grab before
        // the TLabel check below means anything.
        QVERIFY(CountPixels(bare.grab().toImage(), Red) > 100);

        // Both ways of giving the text are checked, through the constructor and through setText
        // afterwards.
        std::unique_ptr<TLabel> label(made ? new TLabel(text) : new TLabel());
        if (!made)
            label->setText(text);
        label->resize(label->sizeHint().expandedTo(QSize(200, 60)));
        // Plain text means "<b>" and "<img>" are shown as characters and never turned into bold or
        // a picture.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->text(), text);
        // No red pixel at all: nothing was read from the file.
        QCOMPARE(CountPixels(label->grab().toImage(), Red), 0);
        // The tags take their room as characters do.
        QVERIFY(label->sizeHint().width() >= label->fontMetrics().horizontalAdvance(text));
    }

    // A text of megabytes costs a label what its beginning costs: the label lays out and
    // paints at most kShownChars characters, ending in an ellipsis; text() gives the whole
    // text back, so that a form can build on it.
    void labelOfMegabytesLaysOutItsBeginning_data()
    {
        QTest::addColumn<QString>("piece");  // repeated into 20 million characters
        QTest::addColumn<bool>("wrap");
        QTest::newRow("words") << "Kadıköy Moda Caddesi " << false;
        QTest::newRow("words, wrapped") << "Kadıköy Moda Caddesi " << true;
        QTest::newRow("one word, wrapped") << "X" << true;
        QTest::newRow("lines") << "satır\n" << false;
    }
    void labelOfMegabytesLaysOutItsBeginning()
    {
        QFETCH(QString, piece);
        QFETCH(bool, wrap);
        // Whole repetitions only. "Kadıköy Moda Caddesi " has 21 characters, so 952,380 copies
        // give 19,999,980 characters, "satır\n" gives 19,999,998, and "X" gives exactly
        // 20,000,000.
        const QString big = piece.repeated(20'000'000 / piece.size());
        TLabel label;
        label.setWordWrap(wrap);
        label.setText(big);
        // QLabel::text() is not virtual, so calling it through the base reference gives what
        // QLabel holds, the laid-out part. TLabel's own text() gives the whole.
        const QString laidOut = static_cast<QLabel&>(label).text();
        QVERIFY(laidOut.size() <= kShownChars);
        QVERIFY(laidOut.endsWith(QChar(0x2026)));
        // Without its final ellipsis the laid-out part is a prefix of the whole text.
        QVERIFY(big.startsWith(laidOut.chopped(1)));
        QCOMPARE(label.text().size(), big.size());
        // A full comparison, beyond the size check, shows text() returns the very characters set.
        QVERIFY(label.text() == big);
        // The size hint is bounded to 800 x 600 before grabbing, so the grab's image stays small
        // whatever the label asks for.
        label.resize(label.sizeHint().boundedTo(QSize(800, 600)));
        QVERIFY(!label.grab().isNull());
        // Built on, as the card builds "district/province": the whole text and what follows.
        label.setText(label.text() + QStringLiteral("/İstanbul"));
        // "/İstanbul" is 9 characters, so the whole text grows by exactly 9 and ends with them.
        QVERIFY(label.text().endsWith(QStringLiteral("/İstanbul")) && label.text().size() == big.size() + 9);
        // The extended text is still past the bound, so the laid-out part is again cut to exactly
        // kShownChars.
        QCOMPARE(static_cast<QLabel&>(label).text().size(), kShownChars);
    }

    // What text() gives: a short text as it stands, and whatever was set last, also past TLabel.
    void labelTextIsTheLastTextSet()
    {
        // kShownChars + 1 characters is one past the bound, so QLabel gets a cut text while text()
        // returns all of it.
        const QString big = QStringLiteral("A").repeated(kShownChars + 1);
        TLabel label(big);
        QCOMPARE(label.text(), big);
        label.setText(QStringLiteral("kısa"));
        QCOMPARE(label.text(), QStringLiteral("kısa"));
        // A short text goes to QLabel whole, with no ellipsis.
        QCOMPARE(static_cast<QLabel&>(label).text(), QStringLiteral("kısa"));
        label.setText(big);
        // clear() must also forget the long text, or text() would return it.
        label.clear();
        QCOMPARE(label.text(), QString());
        label.setText(big);
        // Setting through the base skips TLabel's setText. text() must still report "başka", not
        // the long text kept before.
        static_cast<QLabel&>(label).setText(QStringLiteral("başka"));
        QCOMPARE(label.text(), QStringLiteral("başka"));
        label.setText(big);
        // setNum is another way around TLabel's setText, and text() follows it too.
        label.setNum(42);
        QCOMPARE(label.text(), QStringLiteral("42"));
        const QString exact = QStringLiteral("B").repeated(kShownChars);  // at the bound: whole
        label.setText(exact);
        // Exactly kShownChars characters are kept whole, without an ellipsis.
        QCOMPARE(static_cast<QLabel&>(label).text(), exact);
        // With a bound of 4 UTF-16 units counting the ellipsis, "ab" plus the ellipsis uses 3. The
        // next emoji's two units would make 5, and taking just its first unit would split the
        // pair, so the result stops at "ab…".
        QCOMPARE(ShownPart(QStringLiteral("ab") + QString::fromUcs4(U"😀").repeated(3), 4),
                 QStringLiteral("ab") + QChar(0x2026));  // a character outside the basic plane is not split
    }

    // A label that its form cuts at its width: no text widens the form, the text shows on
    // one line, cut with "…" where it goes on (beyond the width or the first line), and
    // text() keeps the whole.
    void labelCutAtWidthNeverWidensItsForm_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("start");  // what the painted line begins with
        QTest::addColumn<bool>("cut");
        QTest::newRow("short") << "Kış kampanyası" << "Kış kampanyası" << false;
        // 15 characters times 1,400,000 is 21,000,000 characters on one line, cut at the width.
        QTest::newRow("20 MB") << QStringLiteral("Kış kampanyası ").repeated(1'400'000) << "Kış kampanyası Kış" << true;
        QTest::newRow("no blanks") << QStringLiteral("Ş").repeated(20'000'000) << "ŞŞŞ" << true;
        // A line break counts as going on: only "Kış" is shown, followed by the ellipsis.
        QTest::newRow("lines") << "Kış\nkampanyası" << "Kış" << true;
        // "satır\r\n" is 7 characters, so 3,000,000 copies give 21,000,000. Only the first "satır"
        // shows.
        QTest::newRow("megabytes of lines") << QStringLiteral("satır\r\n").repeated(3'000'000) << "satır" << true;
        // A line end with nothing after it is no cut: "Kış" is shown without an ellipsis.
        QTest::newRow("a line end at the end") << "Kış\r\n" << "Kış" << false;
    }
    void labelCutAtWidthNeverWidensItsForm()
    {
        QFETCH(QString, text);
        QFETCH(QString, start);
        QFETCH(bool, cut);
        QWidget form;
        auto* layout = new QVBoxLayout(&form);
        // The label sits in a vertical layout above a stretch, so any width it asked for would
        // push the form's minimum size.
        auto* label = new TLabel(&form);
        label->SetCutAtWidth(true);
        layout->addWidget(label);
        layout->addStretch();
        // A one-line label in the same font gives the reference height for a single line.
        TLabel oneLine(QStringLiteral("Kış"));
        form.resize(300, 120);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        // The text is set after the form is shown, so the layout has to take the change while
        // visible.
        label->setText(text);
        layout->activate();
        // activate and processEvents apply any size request the label makes before the form is
        // measured.
        QCoreApplication::processEvents();
        // The form keeps the size it was given, so no text widened it.
        QCOMPARE(form.size(), QSize(300, 120));
        QVERIFY(form.minimumSizeHint().width() <= 300);
        QVERIFY(label->geometry().right() < 300);
        QCOMPARE(label->sizeHint().height(), oneLine.sizeHint().height());
        QVERIFY(label->text() == text);
        // The recorder has the label's size, and its Text() is taken as the line the label
        // painted.
        TTextRecorder painted(label->size());
        label->render(&painted);
        const QString line = painted.Text();
        QVERIFY2(line.startsWith(start), qPrintable(line.left(40)));
        // The painted line ends in the ellipsis exactly when the row expects a cut.
        QCOMPARE(line.endsWith(kEllipsis), cut);
        // The painted line, ellipsis included, fits inside the label's contents width.
        QVERIFY(label->fontMetrics().horizontalAdvance(line) <= label->contentsRect().width());
        if (!cut)
            QCOMPARE(line, start);
    }

    // ---------------------------------------------------------------- marquee
    void marqueeRunsStopsAndClears()
    {
        Marquee m;
        // A pixel-sized font keeps the item widths independent of the screen's resolution.
        QFont f(QStringLiteral("Arial"));
        f.setPixelSize(24);
        m.setFont(f);
        // The spacing goes between items, so two items span w0 + 5 + w1.
        m.SetItemSpacing(5);
        m.resize(300, 40);
        m.show();
        // An empty line has no content width.
        QCOMPARE(m.ContentWidth(), 0);
        m.Start();  // starting without items is allowed
        QVERIFY(m.Active());
        m.AddItem(QStringLiteral("Kampanya"));
        m.AddItem(QStringLiteral("Duyuru"));
        const int w0 = m.ItemImage(0).width();
        const int w1 = m.ItemImage(1).width();
        QVERIFY(w0 > 0 && w1 > 0);
        QCOMPARE(m.ContentWidth(), w0 + 5 + w1);
        // QTRY_VERIFY polls while events run, waiting for the line's timer to advance the offset.
        QTRY_VERIFY(m.Offset() > 0);
        m.Stop();
        QVERIFY(!m.Active());
        const int at = m.Offset();
        QCoreApplication::processEvents();  // a step already queued finds the line stopped
        QCOMPARE(m.Offset(), at);
        // A whole run brings the line back to its start.
        m.Step(m.width() + m.ContentWidth() - at);
        QCOMPARE(m.Offset(), 0);
        m.Clear();
        QCOMPARE(m.ItemCount(), 0);
        // Clear also resets the offset, not just the items.
        QCOMPARE(m.Offset(), 0);
        QCOMPARE(m.ContentWidth(), 0);
    }

    void marqueeRendersMarkup()
    {
        Marquee m;
        m.resize(400, 40);
        const QString text = QStringLiteral("<b>Yeni</b> <font color=\"#ff0000\">kampanya</font>");
        // The same string is added once as markup and once as plain text.
        m.AddItem(text, TMarqueeItemStyle::Html);
        m.AddItem(text, TMarqueeItemStyle::Text);
        // The same test as Red: strong, opaque red only.
        const auto red = [](QColor c) { return c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() < 60; };
        // The markup's red font colour must produce some red pixels.
        QVERIFY(CountPixels(m.ItemImage(0), red) > 5);
        QCOMPARE(CountPixels(m.ItemImage(1), red), 0);
        // Plain text shows the tags as they stand, so it is wider.
        QVERIFY(m.ItemImage(1).width() > m.ItemImage(0).width());
    }

    void marqueeMarkupLoadsNothing_data()
    {
        // %1: a red picture, %2: a large file, both on this disk.
        QTest::addColumn<QString>("markup");
        // %1 is the red picture, named by plain path, by file address, with a given size and as a
        // CSS background.
        QTest::newRow("picture by path") << "<b>Haber</b><img src=\"%1\">";
        QTest::newRow("picture by file address") << "<b>Haber</b><img src=\"file://%1\">";
        QTest::newRow("picture of a given size") << "<img src=\"%1\" width=\"40\" height=\"30\"><i>Haber</i>";
        QTest::newRow("background picture") << "<span style=\"background-image: url(%1)\">Haber Haber Haber</span>";
        // %2 names the 4 MiB file of zeros.
        QTest::newRow("large file") << "<b>Haber</b><img src=\"%2\">";
        // /dev/zero never ends, so a reader that opened it would read without limit.
        QTest::newRow("endless file") << "<b>Haber</b><img src=\"/dev/zero\">";
    }
    void marqueeMarkupLoadsNothing()
    {
        QFETCH(QString, markup);
        const LocalFiles files;
        Marquee m;
        m.resize(400, 40);
        // A first markup item is laid out before counting, so one-time loading does not add to the
        // bytes measured below.
        m.AddItem(QStringLiteral("<b>Haber</b>"), TMarqueeItemStyle::Html);
        QVERIFY(!m.ItemImage(0).isNull());  // fonts and the like are read before counting
        const qint64 before = BytesRead();
        // arg fills %1 and %2. Rows naming only one of them leave the other unused.
        m.AddItem(markup.arg(files.Picture(), files.Large()), TMarqueeItemStyle::Html);
        const QImage item = m.ItemImage(1);
        const qint64 read = BytesRead() - before;
        QVERIFY(item.width() > 0);  // the text itself is shown
        QCOMPARE(CountPixels(item, Red), 0);
        // Without a system read count (before is -1) the byte bound is skipped. Otherwise the
        // whole layout must read under 256 KiB, well below the 4 MiB file.
        if (before >= 0)
            QVERIFY2(read < 256 * 1024, qPrintable(QString::number(read)));
        // The line's own markup still works.
        m.AddItem(QStringLiteral("<font color=\"#ff0000\">Kampanya</font>"), TMarqueeItemStyle::Html);
        // Colour given in markup, which loads nothing, must still draw red.
        QVERIFY(CountPixels(m.ItemImage(2), Red) > 5);
    }

    void marqueeAsksNoResourceProvider()
    {
        // A provider set for all documents would hand out pictures by any name.
        QImage red(40, 40, QImage::Format_RGB32);
        red.fill(Qt::red);
        int asked = 0;
        // The provider counts every resource asked of it and would answer each with a red picture.
        QTextDocument::setDefaultResourceProvider([&](const QUrl&) {
            ++asked;
            return QVariant(red);
        });
        Marquee m;
        m.resize(400, 40);
        m.AddItem(QStringLiteral("<span style=\"background-image: url(zelvo:kirmizi)\">Haber Haber</span><img src=\"zelvo:x\">"),
                  TMarqueeItemStyle::Html);
        const QImage item = m.ItemImage(0);
        // The provider is removed before the checks, since a failing QCOMPARE returns at once and
        // would leave it installed for later tests.
        QTextDocument::setDefaultResourceProvider(nullptr);
        // The marquee's documents never asked the provider, not even for the zelvo: names.
        QCOMPARE(asked, 0);
        QCOMPARE(CountPixels(item, Red), 0);
    }

    void marqueeItemOfMegabytesIsBounded()
    {
        Marquee m;
        m.resize(400, 40);
        // "Kampanya " is 9 characters, so 60,000 copies give 540,000 characters on one line.
        m.AddItem(QStringLiteral("Kampanya ").repeated(60000));
        const QImage item = m.ItemImage(0);
        QVERIFY(!item.isNull());
        // 64 << 20 is 64 MiB, the bound for the item's picture.
        QVERIFY2(item.sizeInBytes() <= qsizetype(64) << 20, qPrintable(QString::number(item.sizeInBytes())));
        // With one item and no spacing after it, the content width equals that item's picture
        // width.
        QCOMPARE(m.ContentWidth(), item.width());
    }

    // A news text of megabytes is cut before it is laid out; markup is cut only where its
    // text runs, so nothing of a tag, an entity, a comment or a style block shows.
    void marqueeLongTextIsCut_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("markup");
        QTest::addColumn<bool>("cut");
        QTest::addColumn<QString>("shownStart");  // what the laid-out text begins with
        QTest::addColumn<QStringList>("neverShown");
        // 2,000,000 x characters, used inside tags, comments and attributes.
        const QString x = QString(2'000'000, QLatin1Char('x'));
        const qsizetype most = Marquee::MaxTextLength;
        // 9 characters times 300,000 gives 2,700,000 characters of words.
        QTest::newRow("words") << QStringLiteral("Kampanya ").repeated(300'000) << false << true
                               << QStringLiteral("Kampanya Kampanya") << QStringList();
        QTest::newRow("no blanks") << QStringLiteral("Ş").repeated(3'000'000) << false << true << QStringLiteral("ŞŞŞ")
                                   << QStringList();
        // Each car is a surrogate pair, so 1,000,001 cars are 2,000,002 UTF-16 units. The cut must
        // fall between pairs, which isValidUtf16 checks below.
        QTest::newRow("pairs of surrogates") << QStringLiteral("🚗").repeated(1'000'001) << false << true
                                             << QStringLiteral("🚗🚗") << QStringList();
        // Exactly MaxTextLength characters: kept whole and not cut.
        QTest::newRow("just within") << QString(most, QLatin1Char('K')) << false << false << QStringLiteral("KKK")
                                     << QStringList();
        QTest::newRow("markup") << QStringLiteral("<b>Yeni</b> <font color=\"#ff0000\">kampanya</font> ").repeated(200'000)
                                << true << true << QStringLiteral("Yeni kampanya Yeni") << QStringList{"<", ">", "font"};
        QTest::newRow("markup, no blanks") << QStringLiteral("<b>") + x + QStringLiteral("</b>") << true << true
                                           << QStringLiteral("xxx") << QStringList{"<", ">"};
        // "&amp;&lt;" lays out as "&<". A cut inside an entity would leave visible pieces such as
        // "&a" or "amp".
        QTest::newRow("markup, entities") << QStringLiteral("&amp;&lt;").repeated(500'000) << true << true
                                          << QStringLiteral("&<&<") << QStringList{"amp", "lt", ";", "&a", "&l"};
        // The whole tail is one tag whose title attribute holds two million x's. Cutting inside it
        // must drop the tag, so only "Haber " shows, without "son".
        QTest::newRow("markup, one long tag") << QStringLiteral("Haber <span title=\"") + x + QStringLiteral("\">son</span>")
                                              << true << true << QStringLiteral("Haber ") << QStringList{"<", "x", "son"};
        // An unclosed comment hides all that follows, so nothing after "Haber " may show.
        QTest::newRow("markup, unclosed comment") << QStringLiteral("Haber <!-- ") + x << true << true
                                                  << QStringLiteral("Haber ") << QStringList{"<", "x"};
        // "b{color:red}" is 12 characters, and 200,000 copies give 2,400,000 characters of style
        // block. The block's content and the later "son" must not surface.
        QTest::newRow("markup, style block") << QStringLiteral("<i>Haber</i><style>") + QStringLiteral("b{color:red}").repeated(200'000)
                                                    + QStringLiteral("</style>son")
                                             << true << true << QStringLiteral("Haber") << QStringList{"color", "{", "son"};
        // The text part is exactly MaxTextLength with 7 characters of tags around it. This is kept
        // whole, so the markup bound leaves room for such tags.
        QTest::newRow("markup, just within") << QStringLiteral("<b>") + QString(most, QLatin1Char('K')) + QStringLiteral("</b>")
                                             << true << false << QStringLiteral("KKK") << QStringList();
    }
    void marqueeLongTextIsCut()
    {
        QFETCH(QString, text);
        QFETCH(bool, markup);
        QFETCH(bool, cut);
        QFETCH(QString, shownStart);
        QFETCH(QStringList, neverShown);
        const QString ellipsis(QChar(0x2026));
        Marquee m;
        m.resize(400, 40);
        m.AddItem(text, markup ? TMarqueeItemStyle::Html : TMarqueeItemStyle::Text);
        // Item(0).Text is the text as stored after bounding, which is what the line lays out.
        const QString kept = m.Item(0).Text;
        // The +1 is room for the ellipsis added after a cut.
        QVERIFY2(kept.size() <= (markup ? Marquee::MaxMarkupLength : Marquee::MaxTextLength) + 1,
                 qPrintable(QString::number(kept.size())));
        // No surrogate may be left without its partner by the cut.
        QVERIFY(kept.isValidUtf16());
        if (!cut) {
            // Text within the bounds is stored exactly as given.
            QCOMPARE(kept, text);
            return;
        }
        QVERIFY(kept.endsWith(ellipsis));
        // What the line lays out: the text (or the markup's text) begins as the whole did,
        // is bounded and shows that it is cut.
        QTextDocument doc;
        // The kept text is laid out the way its style says, to see which characters would actually
        // be shown.
        if (markup)
            doc.setHtml(kept);
        else
            doc.setPlainText(kept);
        const QString shown = doc.toPlainText();
        QVERIFY2(shown.startsWith(shownStart), qPrintable(shown.left(40)));
        QVERIFY2(shown.endsWith(ellipsis), qPrintable(shown.right(40)));
        // The shown characters, ellipsis included, stay within MaxTextLength + 1 even when the
        // markup is longer.
        QVERIFY(shown.size() <= Marquee::MaxTextLength + 1);
        for (const QString& part : neverShown)
            QVERIFY2(!shown.contains(part), qPrintable(part + QStringLiteral(" in: ") + shown.right(60)));
        // The item's picture is that of a few thousand characters, not of the megabytes.
        const QImage item = m.ItemImage(0);
        QVERIFY(!item.isNull());
        // 16 << 20 is 16 MiB for the item picture of a cut text.
        QVERIFY2(item.sizeInBytes() <= qsizetype(16) << 20, qPrintable(QString::number(item.sizeInBytes())));
    }

    // A news text within the bounds is taken as it came: an "&" or a "<" anywhere in it is
    // no unfinished entity or tag to cut at, as it would be at the end of what is read of
    // a longer text.
    void marqueeShortMarkupIsKeptWhole_data()
    {
        QTest::addColumn<QString>("text");
        // Each row is short, so an "&" or "<" in it is kept as written, even one that ends the
        // text.
        QTest::newRow("& near the end") << "<b>Yeni</b> R&D";
        QTest::newRow("& at the end") << "Fren & Debriyaj &";
        QTest::newRow("& at the start") << "&Kampanya";
        QTest::newRow("& alone") << "&";
        QTest::newRow("& between blanks") << "Fren & Debriyaj";
        QTest::newRow("an entity whole") << "Fren &amp; Debriyaj";
        QTest::newRow("an entity at the end") << "Fren &amp;";
        QTest::newRow("an entity without its ;") << "Fren &amp";
        QTest::newRow("a number entity") << "Fiyat &#8378;";
        QTest::newRow("a number entity, open") << "Fiyat &#";
        QTest::newRow("< in the middle") << "a < b";
        QTest::newRow("< at the end") << "Fiyat <";
        QTest::newRow("< at the start") << "<100 TL";
        QTest::newRow("< alone") << "<";
        QTest::newRow("< and > apart") << "a < b, c > d";
        QTest::newRow("< and & together") << "<i>Yeni</i> a<b & c";
        QTest::newRow("an open tag at the end") << "Kampanya <b";
        QTest::newRow("an open comment at the end") << "Kampanya <!-- not";
        QTest::newRow("an open style block") << "<style>b{color:red}";
    }
    void marqueeShortMarkupIsKeptWhole()
    {
        QFETCH(QString, text);
        Marquee m;
        m.resize(400, 40);
        m.AddItem(text, TMarqueeItemStyle::Html);
        // The stored item and the static BoundedText agree, and for a short text both give the
        // text unchanged.
        QCOMPARE(m.Item(0).Text, text);
        QCOMPARE(Marquee::BoundedText(text, TMarqueeItemStyle::Html), text);
        QVERIFY(!m.ItemImage(0).isNull());
    }

    void marqueeOwnerDrawnItem()
    {
        Marquee m;
        m.resize(300, 50);
        m.show();
        int asked = 0;
        // The handler gets the item's image by reference and fills in a 120 x 50 green picture.
        connect(&m, &Marquee::DrawItem, this, [&asked](int index, QImage& bitmap) {
            QCOMPARE(index, 0);
            ++asked;
            bitmap = QImage(120, 50, QImage::Format_RGB32);
            bitmap.fill(QColor(0, 200, 0));
        });
        m.AddOwnerDrawItem();
        QCOMPARE(m.ItemImage(0).size(), QSize(120, 50));
        // Adding the item or asking for its image made exactly one call to the handler.
        QCOMPARE(asked, 1);
        // With a single owner-drawn item the content width is the width of that item's picture.
        QCOMPARE(m.ContentWidth(), 120);
        // Drawn once and kept.
        m.ItemImage(0);
        // Asked again, the kept picture is returned without drawing anew.
        QCOMPARE(asked, 1);
        m.Step(300);  // the picture has fully entered the line
        const QImage shot = m.grab().toImage();
        // (60, 25) is the middle of the 120 x 50 green picture once its left edge has reached the
        // line's left side.
        QCOMPARE(shot.pixelColor(60, 25), QColor(0, 200, 0));
        // Invalidate drops the kept pictures, so the next ItemImage asks the handler again, the
        // second time.
        m.Invalidate();
        m.ItemImage(0);
        QCOMPARE(asked, 2);
    }

    // ---------------------------------------------------------------- pictures
    void animatedGifSizesItself()
    {
        AnimatedPicture p;
        // In height mode the widget takes the picture's height and keeps the width the layout
        // gives it.
        p.SetAutoSize(TAutoSizeMode::Height);
        p.LoadFromBytes(Fixture("banner_anim.gif"));
        QVERIFY(p.IsAnimation());
        // The fixture animation has 2 frames of 40 x 12.
        QCOMPARE(p.FrameCount(), 2);
        QCOMPARE(p.PictureSize(), QSize(40, 12));
        QCOMPARE(p.height(), 12);
        QCOMPARE(p.minimumHeight(), 12);
        // Minimum and maximum height both equal 12, so no layout can stretch it.
        QCOMPARE(p.maximumHeight(), 12);
        p.resize(400, 12);
        QCOMPARE(p.width(), 400);  // the width stays the layout's
        p.show();
        // The first frame is taken after show, because the comparisons that follow need the
        // animation running.
        const QImage first = p.CurrentFrame();
        QTRY_VERIFY(p.CurrentFrame() != first);  // it plays
        QTRY_VERIFY(p.CurrentFrame() == first);  // and starts over, each frame decoded anew
        p.Stop();

        // The still picture is 30 x 60, so the height follows to 60 and it is no animation.
        p.LoadFromBytes(Fixture("banner_still.gif"));
        QVERIFY(!p.IsAnimation());
        QCOMPARE(p.height(), 60);
        p.Clear();
        // After Clear the widget is empty and its height is 0.
        QVERIFY(p.IsEmpty());
        QCOMPARE(p.height(), 0);

        AnimatedPicture both;
        both.SetAutoSize(TAutoSizeMode::Both);
        both.LoadFromBytes(Fixture("banner_anim.gif"));
        // In both-mode the widget takes the whole picture size, 40 x 12.
        QCOMPARE(both.size(), QSize(40, 12));
    }

    void stillPicturesByContent_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("bmp") << QByteArray("BMP");
        QTest::newRow("png") << QByteArray("PNG");
        QTest::newRow("jpeg") << QByteArray("JPEG");
    }
    void stillPicturesByContent()
    {
        QFETCH(QByteArray, format);
        QImage img(64, 100, QImage::Format_RGB32);
        img.fill(Qt::darkCyan);
        AnimatedPicture p;
        p.SetAutoSize(TAutoSizeMode::Height);
        // The bytes carry no file name, so the format must be known from their content.
        p.LoadFromBytes(Encoded(img, format.constData()));
        QCOMPARE(p.PictureSize(), QSize(64, 100));
        // In height mode the height follows the picture's 100.
        QCOMPARE(p.height(), 100);
    }

    void unreadablePictureKeepsTheOldOne_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("text") << QByteArray("<html>not a picture</html>");
        // The first 12 bytes of a valid GIF, a file cut short.
        QTest::newRow("cut gif") << Fixture("banner_anim.gif").left(12);
        QTest::newRow("ten bytes of bmp") << QByteArray("BM\x00\x00\x00\x00\x00\x00\x00\x00", 10);
    }
    void unreadablePictureKeepsTheOldOne()
    {
        QFETCH(QByteArray, bytes);
        AnimatedPicture p;
        p.SetAutoSize(TAutoSizeMode::Height);
        // A valid 30 x 60 picture is loaded first, so the checks can see whether it survives.
        p.LoadFromBytes(Fixture("banner_still.gif"));
        // Unreadable bytes must throw EInvalidGraphic. Another exception type, or none, fails the
        // test.
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, p.LoadFromBytes(bytes));
        QCOMPARE(p.PictureSize(), QSize(30, 60));
        // The widget keeps the old picture's size and height.
        QCOMPARE(p.height(), 60);
    }

    // A small file whose canvas, or canvas times frames, is out of reason is refused before
    // it is decoded: the old picture stays and the memory does not grow.
    void outsizedPictureRefused_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // 4000 x 4000 pixels at 4 bytes is 64 MB a frame, which 500 frames make 32 GB. The 1800 x
        // 1800 x 10 animation below is taken, at 32.4 million pixels over all frames, so 2000 x
        // 2000 x 9, at 36 million, is past the bound.
        QTest::newRow("4000 x 4000, 500 frames of one pixel") << hostile::GifBomb(4000, 4000, 500);
        // One 5000 x 5000 frame alone is 25 million pixels, far more than the 3.24 million of an
        // accepted 1800 x 1800 canvas.
        QTest::newRow("5000 x 5000 canvas, one frame") << hostile::GifBomb(5000, 5000, 1);
        QTest::newRow("2000 x 2000, 9 frames") << hostile::GifBomb(2000, 2000, 9);
    }
    void outsizedPictureRefused()
    {
        QFETCH(QByteArray, bytes);
        AnimatedPicture p;
        p.SetAutoSize(TAutoSizeMode::Height);
        p.LoadFromBytes(Fixture("banner_still.gif"));
        p.show();
        // The peak memory count is reset here, so the increase below measures only the refused
        // load.
        QVERIFY(hostile::ResetPeak());
        const qint64 before = hostile::PeakKiB();
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, p.LoadFromBytes(bytes));
        QTest::qWait(300);  // an animation that had been taken would play now
        // The rise in peak memory from before the load until after the wait.
        const qint64 grown = hostile::PeakKiB() - before;
        // A refused animation does not replace the still picture.
        QVERIFY(!p.IsAnimation());
        QCOMPARE(p.PictureSize(), QSize(30, 60));
        QCOMPARE(p.height(), 60);
        // The peak may grow by less than 32 MiB, counted as 32 * 1024 KiB.
        HOSTILE_MEMORY_BOUND(grown < 32 * 1024, qPrintable(QString::number(grown)));
    }

    // An animation within the bounds plays with one decoded frame at a time: its loops
    // keep no full frame each.
    void largeAnimationKeepsNoFrames()
    {
        AnimatedPicture p;
        const QByteArray gif = hostile::GifBomb(1800, 1800, 10);  // 13 MB a decoded frame
        p.resize(200, 200);
        p.show();
        // The peak is reset after the GIF bytes are built, so only loading and playing count.
        QVERIFY(hostile::ResetPeak());
        const qint64 before = hostile::PeakKiB();
        p.LoadFromBytes(gif);
        QVERIFY(p.IsAnimation());
        QCOMPARE(p.FrameCount(), 10);
        QCOMPARE(p.PictureSize(), QSize(1800, 1800));
        QTest::qWait(1000);  // some loops of ten frames
        const qint64 grown = hostile::PeakKiB() - before;
        // Keeping all ten frames at about 13 MB each would be about 130 MB. The bound of 72 MiB
        // leaves room for only a few.
        HOSTILE_MEMORY_BOUND(grown < 72 * 1024, qPrintable(QString::number(grown)));
    }

    // A box that sizes itself stays within its bound, whatever the picture's size, and
    // shows the whole picture inside it.
    void autoSizeStaysWithinItsBound_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<QSize>("box");
        const int height = int(TAutoSizeMode::Height), both = int(TAutoSizeMode::Both);
        // Bound 600 x 150; in height mode the width is the layout's (400).
        QTest::newRow("height: 2 x 30000") << height << QSize(2, 30000) << QSize(400, 150);
        // A picture within the bound sets its own height, 60.
        QTest::newRow("height: 40 x 60 as it is") << height << QSize(40, 60) << QSize(400, 60);
        // Scaled to height 150, the width is 2 x 150 / 30000 = 0.01, and the box keeps at least 1
        // pixel.
        QTest::newRow("both: 2 x 30000") << both << QSize(2, 30000) << QSize(1, 150);
        // Scaled to width 600 the factor is 0.2, so 100 becomes 20 and the box is 600 x 20.
        QTest::newRow("both: 3000 x 100") << both << QSize(3000, 100) << QSize(600, 20);
        // 300 x 100 fits within 600 x 150 and is taken as it is.
        QTest::newRow("both: 300 x 100 as it is") << both << QSize(300, 100) << QSize(300, 100);
    }
    void autoSizeStaysWithinItsBound()
    {
        QFETCH(int, mode);
        QFETCH(QSize, picture);
        QFETCH(QSize, box);
        AnimatedPicture p;
        // Centring is on, so the picture rectangle must stay inside the box even when the picture
        // is bigger than the box.
        p.SetCenter(true);
        p.SetAutoSize(TAutoSizeMode(mode));
        p.SetAutoSizeLimit(QSize(600, 150));
        // The width of 400 is what the layout gives. Height mode keeps it, both-mode replaces it.
        p.resize(400, 10);
        // PlainGif builds a GIF with the row's picture size.
        p.LoadFromBytes(hostile::PlainGif(picture.width(), picture.height()));
        QCOMPARE(p.PictureSize(), picture);
        QCOMPARE(p.size(), box);
        QVERIFY(p.sizeHint().height() <= 150);
        QVERIFY(p.sizeHint().width() <= 600);
        const QRect r = p.PictureRect();
        // The failure message shows the picture rectangle that fell outside.
        QVERIFY2(p.rect().contains(r), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height())));
    }

    void pictureRectModes_data()
    {
        QTest::addColumn<bool>("stretch");
        QTest::addColumn<bool>("proportional");
        QTest::addColumn<bool>("center");
        QTest::addColumn<QRect>("rect");
        // Picture 40 x 12 in a box of 200 x 100.
        QTest::newRow("plain") << false << false << false << QRect(0, 0, 40, 12);
        // Centred: ((200 - 40) / 2, (100 - 12) / 2) = (80, 44).
        QTest::newRow("centre") << false << false << true << QRect(80, 44, 40, 12);
        // Plain stretch fills the box, whatever the aspect ratio.
        QTest::newRow("stretch") << true << false << false << QRect(0, 0, 200, 100);
        // Proportional stretch scales by min(200 / 40, 100 / 12) = 5, giving 200 x 60, and
        // centring puts it at y = (100 - 60) / 2 = 20.
        QTest::newRow("stretch proportional centre") << true << true << true << QRect(0, 20, 200, 60);
        // Proportional without stretch never enlarges a smaller picture.
        QTest::newRow("proportional small stays") << false << true << false << QRect(0, 0, 40, 12);
    }
    void pictureRectModes()
    {
        QFETCH(bool, stretch);
        QFETCH(bool, proportional);
        QFETCH(bool, center);
        QFETCH(QRect, rect);
        AnimatedPicture p;
        // The 40 x 12 animation is loaded before sizing and modes are set, so PictureRect follows
        // later settings.
        p.LoadFromBytes(Fixture("banner_anim.gif"));
        p.resize(200, 100);
        p.SetStretch(stretch);
        p.SetProportional(proportional);
        p.SetCenter(center);
        QCOMPARE(p.PictureRect(), rect);
    }

    void busyPictureSpinsOnlyWhenShown()
    {
        QWidget host;
        auto* busy = new BusyPicture(&host);
        host.show();
        // The wheel starts hidden: showing its parent does not show it, and it does not spin.
        QVERIFY(!busy->isVisible());
        QVERIFY(!busy->Spinning());
        busy->show();
        // Showing the wheel starts it spinning at once.
        QVERIFY(busy->Spinning());
        const int a = busy->Angle();
        // The angle changes only when the wheel's timer runs, which QTRY_VERIFY allows by
        // processing events.
        QTRY_VERIFY(busy->Angle() != a);
        busy->hide();
        // Hiding the wheel stops its spinning.
        QVERIFY(!busy->Spinning());
    }

    void splitButtonMenu()
    {
        SplitButton b;
        QMenu menu;
        menu.addAction(QStringLiteral("Mail Gönder"));
        b.SetDropDownMenu(&menu);
        QCOMPARE(b.DropDownMenu(), &menu);
        // In MenuButtonPopup mode the main part of the button acts and the arrow part opens the
        // menu.
        QCOMPARE(b.popupMode(), QToolButton::MenuButtonPopup);
    }

    // ---------------------------------------------------------------- radio groups
    void radioGroupNumbers()
    {
        RadioGroup g;
        g.SetCaption(QStringLiteral("Teslim Durumu"));
        QSignalSpy clicks(&g, &RadioGroup::Clicked);
        g.SetItemIndex(1);  // no items: nothing to select
        QCOMPARE(g.ItemIndex(), -1);
        g.AddItem(QStringLiteral("Kargo ile"), 7);
        g.SetItemIndex(1);  // beyond the last item: the last one
        QCOMPARE(g.ItemIndex(), 0);
        // ItemNumber maps an index to the number given with AddItem: index 0 gives 7.
        QCOMPARE(g.ItemNumber(g.ItemIndex()), 7);
        // A selection by code that selects something emits Clicked. The first SetItemIndex, with
        // no items, emitted nothing.
        QCOMPARE(clicks.count(), 1);
        g.AddItem(QStringLiteral("Elden teslim"), 12);
        g.AddItem(QStringLiteral("Ambar"), 3);
        g.show();
        // A real mouse click on the third button selects index 2 and emits Clicked again.
        QTest::mouseClick(g.Button(2), Qt::LeftButton);
        QCOMPARE(g.ItemIndex(), 2);
        QCOMPARE(g.ItemNumber(2), 3);
        QCOMPARE(clicks.count(), 2);
        // An index past the items gives the number 0.
        QCOMPARE(g.ItemNumber(9), 0);
        // -1 unselects all, so no button stays checked.
        g.SetItemIndex(-1);
        QCOMPARE(g.ItemIndex(), -1);
        QVERIFY(!g.Button(2)->isChecked());
        g.Clear();
        QCOMPARE(g.Count(), 0);
        QCOMPARE(g.ItemIndex(), -1);
        // Clearing the items emits no Clicked.
        QCOMPARE(clicks.count(), 2);
    }

    // ---------------------------------------------------------------- dates
    void datePickerHoldsDays()
    {
        DatePicker d;
        // A new picker shows today.
        QCOMPARE(d.date(), QDate::currentDate());
        d.SetDateTime(45000.75);
        // As these assertions give them, day 45000 is 15 March 2023. Date() drops the fraction,
        // while DateTime() keeps the 0.75 of the day.
        QCOMPARE(d.date(), QDate(2023, 3, 15));
        QCOMPARE(d.Date(), 45000.0);
        QCOMPARE(d.DateTime(), 45000.75);
        QSignalSpy changed(&d, &DatePicker::Changed);
        d.SetDate(2.0);
        // Day 2.0 is 1 January 1900, and the change emits Changed once.
        QCOMPARE(d.date(), QDate(1900, 1, 1));
        QCOMPARE(changed.count(), 1);
        d.SetDate(std::numeric_limits<double>::quiet_NaN());
        // A NaN date is ignored, and the day stays 2.0.
        QCOMPARE(d.Date(), 2.0);
    }

    // ---------------------------------------------------------------- styles
    void styleManagerSelectsByName()
    {
        const QStringList names = TStyleManager::StyleNames();
        // Exactly four styles, all of which are named below.
        QCOMPARE(names.size(), 4);
        for (const char* n : {"Wedgewood Light", "Allports", "Zircon", "Kestravo"})
            QVERIFY2(names.contains(QString::fromLatin1(n)), n);
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), true));
        QCOMPARE(TStyleManager::ActiveStyleName(), QStringLiteral("Wedgewood Light"));
        // The applied style sets the application palette as well as a style sheet.
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#E9EEF2")));
        QVERIFY(qApp->styleSheet().contains(QStringLiteral("QPushButton")));
        // Names are matched without regard to case, and the active name reports the style's own
        // spelling.
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("zircon"), false));
        QCOMPARE(TStyleManager::ActiveStyleName(), QStringLiteral("Zircon"));
        // The default style is set back for the tests that follow.
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light")));
    }

    void styleManagerReportsUnknownStyle()
    {
        // The recorder keeps each message it is given and answers mrOk, so no dialog opens during
        // the test.
        struct Recorder : IMessagePresenter {
            QList<TMessageBox> boxes;
            int Present(const TMessageBox& box) override
            {
                boxes.append(box);
                return mrOk;
            }
        } recorder;
        // The previous presenter is kept and set back at the end.
        IMessagePresenter* old = SetMessagePresenter(&recorder);
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), true));
        QVERIFY(recorder.boxes.isEmpty());

        QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Carbon"), true));
        QCOMPARE(recorder.boxes.size(), 1);
        QCOMPARE(recorder.boxes[0].Text, TStyleManager::StyleNotFoundText(QStringLiteral("Carbon")));
        // The message for an unknown name is the style-not-found text for that name, shown as an
        // error.
        QCOMPARE(recorder.boxes[0].Type, mtError);
        // The look stays as it was.
        QCOMPARE(TStyleManager::ActiveStyleName(), QStringLiteral("Wedgewood Light"));
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(QStringLiteral("#E9EEF2")));

        // Without the dialog nothing is shown.
        QVERIFY(!TStyleManager::TrySetStyle(QStringLiteral("Carbon"), false));
        // An empty name also fails, without a message.
        QVERIFY(!TStyleManager::TrySetStyle(QString(), false));
        QCOMPARE(recorder.boxes.size(), 1);
        SetMessagePresenter(old);
    }

    void styleCheckBoxesShowTheirBox_data()
    {
        QTest::addColumn<QString>("style");
        // One row for each of the four style names.
        for (const char* n : {"Wedgewood Light", "Allports", "Zircon", "Kestravo"}) QTest::newRow(n) << QString::fromLatin1(n);
    }

    void styleCheckBoxesShowTheirBox()
    {
        // A check box over a picture (the login form's "Beni hatırla"): transparent itself,
        // on a dark ground. Its box is drawn, white inside, unchecked and checked.
        QFETCH(QString, style);
        QVERIFY(TStyleManager::TrySetStyle(style, false));
        // The ground colour #202020 that the owner paints, against which the box's edge must stand
        // out.
        const QColor zemin(0x20, 0x20, 0x20);
        QWidget owner;
        owner.setStyleSheet(QStringLiteral("background-color: #202020;"));
        QCheckBox box(QStringLiteral("Beni hatırla"), &owner);
        // The check box paints no ground of its own, so the owner's dark colour shows around its
        // indicator.
        box.setStyleSheet(QStringLiteral("background: transparent;"));
        box.move(10, 10);
        owner.resize(200, 50);
        for (bool checked : {false, true}) {
            box.setChecked(checked);
            const QImage im = owner.grab().toImage();
            QStyleOptionButton opt;
            opt.initFrom(&box);
            // The style gives the indicator's rectangle in box coordinates, and adding the box's
            // position puts it in the owner's grab.
            const QRect ind = box.style()->subElementRect(QStyle::SE_CheckBoxIndicator, &opt, &box).translated(box.pos());
            // At least 11 pixels wide, so the insets of 2 used below still leave an inside to
            // sample.
            QVERIFY(ind.width() >= 11);
            const int y = ind.center().y();
            // The edge is sampled on the indicator's left column, at its middle height.
            const QColor kenar = im.pixelColor(ind.left(), y);
            QVERIFY2(kenar != zemin, qPrintable(kenar.name()));  // the box's edge
            QCOMPARE(im.pixelColor(ind.left() + 2, ind.top() + 2), QColor(Qt::white));  // its inside
            int koyu = 0;  // the tick
            // Counts pixels darker than grey 100 inside the box, 2 pixels in from each side.
            // Checked needs more than 4 such tick pixels, unchecked needs none.
            for (int x = ind.left() + 2; x < ind.right() - 1; ++x)
                for (int yy = ind.top() + 2; yy < ind.bottom() - 1; ++yy)
                    if (qGray(im.pixel(x, yy)) < 100) ++koyu;
            QVERIFY2(checked ? koyu > 4 : koyu == 0, qPrintable(QString::number(koyu)));
        }
        // The default style is set back so later tests start from it.
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false));
    }
};

// QTEST_MAIN builds the QApplication these widget tests need and runs every test slot in order.
QTEST_MAIN(TestWidgets)
#include "tst_widgets.moc"
