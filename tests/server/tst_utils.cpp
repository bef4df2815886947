/*
 * Tests the helpers in server/utils.h. Message boxes are caught by a TRecordingPresenter and beeps
 * by a hook. Rounding is checked under two default locales, hex text is turned into memory
 * streams, and the dataset helpers run against tables built in memory. Each slot makes its own
 * recorder, hook or dataset. The only state shared between rows is the default locale, which
 * cleanup puts back to C. One slot shows a real modal QMessageBox and drives it from a timer, so
 * this binary runs with a GUI application.
 */
#include "server/utils.h"

#include "platform/data/clientdataset.h"
#include "platform/os/beep.h"
#include "platform/rtl/exception.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>

using gui::TRecordingPresenter;

namespace {

// yuvarla runs every row under both of these locales and expects the same doubles, so the rounding
// must not depend on the default decimal or group separator.
const QLocale kTr(QLocale::Turkish, QLocale::Turkey);
const QLocale kEn(QLocale::English, QLocale::UnitedStates);

// Records the beeps for its lifetime.
struct TBeeps {
    // The beep arguments in call order; tests compare the whole list, so a missing, extra or
    // reordered beep fails.
    QList<unsigned> Heard;
    // The hook SetBeepHook returned when this one was installed; the destructor puts it back, so a
    // test leaves the hook as it found it.
    os::TBeepHook Prev;
    TBeeps() { Prev = os::SetBeepHook([this](unsigned s) { Heard << s; }); }
    ~TBeeps() { os::SetBeepHook(Prev); }
};

// A basket: lines with their SEC values; empty list = an open basket without lines.
void FillBasket(TClientDataSet& ds, const QList<int>& sec)
{
    // STOKNO gets 100, 101, ... so the lines differ, and SEC takes the given values in order; with
    // an empty list the table has both columns but no rows.
    dbx::TDBXTable t;
    const int no = t.AddColumn("STOKNO", dbx::TFieldType::Integer);
    const int s = t.AddColumn("SEC", dbx::TFieldType::Integer);
    for (int i = 0; i < sec.size(); ++i) {
        const qsizetype r = t.AppendRow();
        t.SetInteger(r, no, 100 + i);
        t.SetInteger(r, s, sec[i]);
    }
    ds.SetTable(t);
}

}  // namespace

class TstUtils : public QObject {
    Q_OBJECT
private slots:
    // Runs after each test function, so the Turkish default set by yuvarla or floatAlanBicimle
    // does not reach later tests.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    // Rows give the dialog kind, a button mask, the default button, and the expected title, beeps,
    // captions in order and focused caption. In "default the box lacks", mbCancel is not in the
    // mask, so focus stays on the first button, Evet. The last row sets all twelve low bits with
    // mtCustom: all twelve captions come out in one fixed order, no beep is heard and the title is
    // "tst_utils".
    void mesajGosterBoxes_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<int>("def");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QList<unsigned>>("beeps");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QString>("focused");
        QTest::newRow("warning OK") << int(mtWarning) << 4u << int(mbOK) << "Uyarı" << QList<unsigned>{48}
                                    << QStringList{"Tamam"} << "Tamam";
        QTest::newRow("error OK") << int(mtError) << 4u << int(mbOK) << "Hata" << QList<unsigned>{16}
                                  << QStringList{"Tamam"} << "Tamam";
        QTest::newRow("information OK") << int(mtInformation) << 4u << int(mbOK) << "Bilgi" << QList<unsigned>{64}
                                        << QStringList{"Tamam"} << "Tamam";
        QTest::newRow("question default No") << int(mtConfirmation) << 3u << int(mbNo) << "Soru" << QList<unsigned>{32}
                                             << QStringList{"Evet", "Hayır"} << "Hayır";
        QTest::newRow("question default Yes") << int(mtConfirmation) << 3u << int(mbYes) << "Soru" << QList<unsigned>{32}
                                              << QStringList{"Evet", "Hayır"} << "Evet";
        QTest::newRow("default the box lacks changes nothing")
            << int(mtConfirmation) << 3u << int(mbCancel) << "Soru" << QList<unsigned>{32} << QStringList{"Evet", "Hayır"}
            << "Evet";
        QTest::newRow("every caption") << int(mtCustom) << 0xFFFu << int(mbHelp) << "tst_utils" << QList<unsigned>{}
                                       << QStringList{"Evet", "Hayır", "Tamam", "Vazgeç", "İptal", "Tekrar", "Atla",
                                                      "&All", "Tümüne Hayır", "Tümüne Evet", "Yardım", "&Close"}
                                       << "Yardım";
    }
    // The recorder takes the place of a dialog, so exactly one entry is expected and the whole box
    // description is checked field by field.
    void mesajGosterBoxes()
    {
        QFETCH(int, kind);
        QFETCH(unsigned, buttons);
        QFETCH(int, def);
        QFETCH(QString, title);
        QFETCH(QList<unsigned>, beeps);
        QFETCH(QStringList, captions);
        QFETCH(QString, focused);
        TRecordingPresenter rec;
        TBeeps beep;
        MesajGoster("Mesaj metni", TMsgDlgType(kind), buttons, TMsgDlgBtn(def));
        QCOMPARE(rec.Count(), 1);
        const TMessageBox box = rec.Entries()[0].Box;
        QCOMPARE(box.Origin, TMessageBox::TOrigin::MessageDialog);
        QCOMPARE(box.Title, title);
        QCOMPARE(box.Text, QString("Mesaj metni"));
        QCOMPARE(int(box.Type), kind);
        QStringList got;
        for (const TMessageButton& b : box.Buttons)
            got << b.Caption;
        QCOMPARE(got, captions);
        // FocusIndex is an index into Buttons; comparing the caption it points at checks both the
        // index and how the default button was chosen.
        QCOMPARE(box.Buttons.at(std::size_t(box.FocusIndex)).Caption, focused);
        QCOMPARE(beep.Heard, beeps);
        QVERIFY(!box.CentredOnScreen);
    }

    // Each row maps the modal result the user gave to the integer MesajGoster returns; "closed"
    // gives mrCancel and expects 2.
    void mesajGosterReturnsWindowsResults_data()
    {
        QTest::addColumn<int>("pressed");
        QTest::addColumn<int>("result");
        QTest::newRow("Yes") << int(mrYes) << 6;
        QTest::newRow("No") << int(mrNo) << 7;
        QTest::newRow("closed") << int(mrCancel) << 2;
    }
    void mesajGosterReturnsWindowsResults()
    {
        QFETCH(int, pressed);
        QFETCH(int, result);
        TRecordingPresenter rec;
        // Queues the modal result the recorder returns for the next box it is given.
        rec.Answer({pressed});
        QCOMPARE(MesajGoster("Silinsin mi?", mtConfirmation, mbYesNo, mbNo), result);
    }

    // The call runs on a QtConcurrent pool thread, yet the entry says it was shown on the main
    // thread, and the worker gets the answer 6. QTRY_VERIFY processes events while it polls, which
    // lets the main thread run the box. The confirmation beep is still heard exactly once.
    void mesajGosterOnAPoolThreadWaitsForTheMainThread()
    {
        TRecordingPresenter rec;
        TBeeps beep;
        rec.Answer({mrYes});
        QFuture<int> f = QtConcurrent::run([] { return MesajGoster("Arka plandan", mtConfirmation, mbYesNo, mbNo); });
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(f.result(), 6);
        QVERIFY(rec.Entries().at(0).OnMainThread);
        QCOMPARE(beep.Heard, QList<unsigned>{32});
    }

    // A real QMessageBox with font size 15. Every 20 ms the timer looks for an active modal box
    // that has focus. When it finds one, it stops, reads the title, font size, captions and
    // focused button, and clicks that button. The focused button is Hayır, so MesajGoster returns
    // 7, the same value the recorder test gives for mrNo.
    void realQuestionBoxFocusesNo()
    {
        TBeeps beep;
        SetMessageFontSize(15);
        QString title, focused;
        QStringList captions;
        int fontSize = 0;
        QTimer t;
        t.setInterval(20);
        connect(&t, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            // The box may not exist yet, or focus may not yet be given; the timer keeps firing and
            // tries again.
            if (!box || !QApplication::focusWidget())
                return;
            t.stop();
            title = box->windowTitle();
            fontSize = box->font().pointSize();
            for (QAbstractButton* b : box->buttons())
                captions << b->text();
            auto* fb = qobject_cast<QPushButton*>(QApplication::focusWidget());
            focused = fb ? fb->text() : QString();
            // Without a focused push button nothing is clicked and the box stays open.
            if (fb)
                fb->click();
        });
        t.start();
        QCOMPARE(MesajGoster("Programdan Çıkmak İstiyor musunuz ?", mtConfirmation, mbYesNo, mbNo), 7);
        QCOMPARE(title, QString("Soru"));
        QCOMPARE(focused, QString("Hayır"));
        QCOMPARE(fontSize, 15);
        // Sorting makes the caption check independent of the order in which the box lays out its
        // buttons.
        captions.sort();
        QCOMPARE(captions, (QStringList{"Evet", "Hayır"}));
    }

    // Each row gives the value, then its expected two-decimal and three-decimal results. The row
    // names describe the stored double: 2.675 and 1.005 lie just below the half and round down to
    // 2.67 and 1.0, while 999.995 lies above it and gives 1000.0. An exact half such as 0.125 goes
    // away from zero, to 0.13 or -0.13. 0.0005 gives 0.0 with two decimals and 0.001 with three,
    // and 1.5e20 comes back unchanged.
    void yuvarla_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<double>("two");
        QTest::addColumn<double>("three");
        QTest::newRow("2.675 lies below the half") << 2.675 << 2.67 << 2.675;
        QTest::newRow("0.125 away from zero") << 0.125 << 0.13 << 0.125;
        QTest::newRow("-0.125 away from zero") << -0.125 << -0.13 << -0.125;
        QTest::newRow("grouped thousands") << 1234.5678 << 1234.57 << 1234.568;
        QTest::newRow("millions") << 1234567.891 << 1234567.89 << 1234567.891;
        QTest::newRow("half of a thousandth") << 0.0005 << 0.0 << 0.001;
        QTest::newRow("zero") << 0.0 << 0.0 << 0.0;
        QTest::newRow("negative grouped") << -98765.4321 << -98765.43 << -98765.432;
        QTest::newRow("1.005 lies below the half") << 1.005 << 1.0 << 1.005;
        QTest::newRow("999.995 lies above the half") << 999.995 << 1000.0 << 999.995;
        QTest::newRow("below one rounds up to one") << 0.9996 << 1.0 << 1.0;
        QTest::newRow("tiny negative is zero") << -0.004 << 0.0 << -0.004;
        QTest::newRow("millions of three decimals") << 12345678.9876 << 12345678.99 << 12345678.988;
        QTest::newRow("beyond 18 digits goes by the general form") << 1.5e20 << 1.5e20 << 1.5e20;
    }
    void yuvarla()
    {
        QFETCH(double, value);
        QFETCH(double, two);
        QFETCH(double, three);
        // The same expected values hold under both the comma-decimal Turkish locale and the
        // dot-decimal English one.
        for (const QLocale& l : {kTr, kEn}) {
            QLocale::setDefault(l);
            QCOMPARE(Yuvarla(value), two);
            QCOMPARE(Yuvarla3(value), three);
        }
    }

    // Digits are read in pairs in either case. A trailing odd digit becomes a byte of its own, so
    // "ABC" gives AB then 0C. Empty text gives an empty stream, not a null pointer.
    void hexAkimaCevir_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("mixed case") << "FFD8ffe0" << QByteArray("\xFF\xD8\xFF\xE0", 4);
        QTest::newRow("odd length") << "ABC" << QByteArray("\xAB\x0C", 2);
        QTest::newRow("empty") << "" << QByteArray();
        QTest::newRow("single digit") << "7" << QByteArray("\x07", 1);
    }
    void hexAkimaCevir()
    {
        QFETCH(QString, hex);
        QFETCH(QByteArray, bytes);
        std::unique_ptr<TMemoryStream> s = HexAkimaCevir(hex);
        QVERIFY(s);
        // The stream comes back at position 0, so a caller can read it without seeking first.
        QCOMPARE(s->Position(), qint64(0));
        QCOMPARE(s->Bytes(), bytes);
    }

    // The error message quotes the failing pair, or a final single character, after a '$'. "FFG0"
    // fails on "G0" and "AB C" on " C". A sign and a non-Latin digit are refused as well.
    void hexAkimaCevirRejectsStrayCharacters_data()
    {
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("message");
        QTest::newRow("letter past F") << "FFG0" << "'$G0' is not a valid integer value";
        QTest::newRow("blank in a pair") << "AB C" << "'$ C' is not a valid integer value";
        QTest::newRow("last single character") << "ABz" << "'$z' is not a valid integer value";
        QTest::newRow("sign") << "-1" << "'$-1' is not a valid integer value";
        QTest::newRow("non-latin digit") << "A١" << "'$A١' is not a valid integer value";
    }
    void hexAkimaCevirRejectsStrayCharacters()
    {
        QFETCH(QString, hex);
        QFETCH(QString, message);
        // Only EConvertError is caught, so any other exception type leaves the slot and fails the
        // test; QFAIL catches a call that returns normally.
        try {
            HexAkimaCevir(hex);
            QFAIL("no error");
        } catch (const EConvertError& e) {
            QCOMPARE(e.ClassName(), QString("EConvertError"));
            QCOMPARE(e.Message(), message);
        }
    }

    // Test mode keeps the user's real configuration untouched. The zelvo folder is removed first,
    // so the first call has to create it. The second call must return the same path, keep the
    // ayar.ini written in between, and return a path with no trailing slash.
    void ayarKlasoruAlTwice()
    {
        QStandardPaths::setTestModeEnabled(true);
        const QString base = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
        QDir().mkpath(base);
        QDir(base + "/zelvo").removeRecursively();
        const QString first = AyarKlasoruAl();
        QCOMPARE(first, QDir::cleanPath(base) + "/zelvo");
        QVERIFY(QDir(first).exists());
        QFile ini(first + "/ayar.ini");
        QVERIFY(ini.open(QIODevice::WriteOnly));
        ini.write("[kullanici]\n");
        ini.close();
        QCOMPARE(AyarKlasoruAl(), first);
        QVERIFY(QFile::exists(first + "/ayar.ini"));
        QVERIFY(!first.endsWith('/'));
        QDir(first).removeRecursively();
    }

    // Only the shapes of the results are checked, since the values depend on the machine; any
    // exception fails the slot.
    void identityRoutinesNeverRaise()
    {
        const QString id = BilgisayarIdAl();
        QVERIFY(!id.contains(' '));
        QVERIFY(BilgisayarAdiAl().size() <= 15);
        QVERIFY(BilgisayarKullaniciAl().size() <= 15);
        QVERIFY(!IcipAl().isEmpty());
        const QString mac = MacAdresiAl();
        QVERIFY(mac.isEmpty() || mac.size() == 17);
        QVERIFY(!BelgelerKlasoruAl().isEmpty());
    }

    void seciliVarMi_data()
    {
        QTest::addColumn<QList<int>>("sec");
        QTest::addColumn<bool>("expected");
        QTest::addColumn<bool>("eof");
        QTest::addColumn<int>("recNo");
        QTest::newRow("none selected: after the last line") << QList<int>{0, 0} << false << true << 2;
        QTest::newRow("second selected: stays on it") << QList<int>{0, 1} << true << false << 2;
        QTest::newRow("first of several") << QList<int>{1, 0, 1} << true << false << 1;
        QTest::newRow("other values are not a selection") << QList<int>{2, -1, 1} << true << false << 3;
        QTest::newRow("empty basket") << QList<int>{} << false << true << 0;
    }
    void seciliVarMi()
    {
        QFETCH(QList<int>, sec);
        QFETCH(bool, expected);
        QFETCH(bool, eof);
        QFETCH(int, recNo);
        TClientDataSet ds;
        FillBasket(ds, sec);
        // Moving to the last line first shows that SeciliVarMi places the cursor itself rather
        // than starting from wherever it was left.
        ds.Last();
        QCOMPARE(SeciliVarMi(&ds), expected);
        QCOMPARE(ds.Eof(), eof);
        QCOMPARE(ds.RecNo(), recNo);
    }

    // An unopened dataset and nullptr both count as having no data; after FillBasket one line
    // makes VeriVarMi true, and closing it makes SeciliVarMi false.
    void closedOrMissingDataSetHasNoData()
    {
        TClientDataSet ds;
        QVERIFY(!VeriVarMi(&ds));
        QVERIFY(!SeciliVarMi(&ds));
        QVERIFY(!VeriVarMi(nullptr));
        FillBasket(ds, {0});
        QVERIFY(VeriVarMi(&ds));
        ds.Close();
        QVERIFY(!SeciliVarMi(&ds));
    }

    // Only Float fields get #,###,##0.00. TUTAR is a Currency field and keeps the "0.0" it was
    // given, and the string and integer fields stay without a format.
    void floatAlanBicimleFormatsOnlyFloatFields()
    {
        dbx::TDBXTable t;
        t.AddColumn("ADI", dbx::TFieldType::String, 40);
        t.AddColumn("FIYAT", dbx::TFieldType::Float);
        t.AddColumn("TUTAR", dbx::TFieldType::Currency);
        t.AddColumn("MIKTAR", dbx::TFieldType::Integer);
        t.AddColumn("KDV", dbx::TFieldType::Float);
        const qsizetype r = t.AppendRow();
        // Column 1 is FIYAT, so the single row holds 1234.5 there and leaves the other columns
        // empty.
        t.SetFloat(r, 1, 1234.5);
        TClientDataSet ds;
        ds.SetTable(t);
        ds.FieldByName("TUTAR")->SetDisplayFormat("0.0");
        FloatAlanBicimle(&ds);
        QCOMPARE(ds.FieldByName("FIYAT")->DisplayFormat(), QString("#,###,##0.00"));
        QCOMPARE(ds.FieldByName("KDV")->DisplayFormat(), QString("#,###,##0.00"));
        QCOMPARE(ds.FieldByName("TUTAR")->DisplayFormat(), QString("0.0"));  // a currency field is not a float field
        QCOMPARE(ds.FieldByName("ADI")->DisplayFormat(), QString());
        QCOMPARE(ds.FieldByName("MIKTAR")->DisplayFormat(), QString());
        // Under the Turkish locale the format groups with a dot and uses a decimal comma, so
        // 1234.5 shows as "1.234,50".
        QLocale::setDefault(kTr);
        ds.First();
        QCOMPARE(ds.FieldByName("FIYAT")->DisplayText(), QString("1.234,50"));
        // A null dataset is accepted and does nothing; reaching the end of the slot is the check.
        FloatAlanBicimle(nullptr);
    }
};

QTEST_MAIN(TstUtils)
#include "tst_utils.moc"
