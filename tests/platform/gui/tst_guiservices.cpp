/*
 * Exercises the GUI services: the buttons, focus and titles CreateMessageDialog builds, how
 * ShowMessageBox, Synchronize, Queue and Guard move work and errors to the main thread, and how
 * real QMessageBox windows answer keys, clicks, title-bar closes and long texts.
 * TRecordingPresenter replaces the real presenter in tests that only need to see which boxes were
 * asked for and to script their answers. OnNextBox drives a real modal box by polling for it from
 * a timer, and TLogRecorder collects the client's log lines. main builds a TGuardedApplication,
 * which the test of exceptions escaping an event handler relies on.
 */
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/gui/messagedialog.h"
#include "platform/gui/processend.h"
#include "platform/gui/qttranslations.h"
#include "platform/rtl/exception.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QDialogButtonBox>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QThreadPool>
#include <QTranslator>
#include <QTimer>
#include <QtConcurrent/QtConcurrentRun>
#include <atomic>
#include <memory>
#include <stdexcept>

using gui::TRecordingPresenter;

namespace {

// Throws out of event handling for QEvent::User so the test can show that an exception escaping an
// event handler is caught; every other event goes to QObject.
class TThrowsOnEvent : public QObject {
public:
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::User)
            throw EDBXError(QStringLiteral("olay içinde hata"));
        return QObject::event(e);
    }
};

// Runs `check` on the next modal box that opens, then lets it be closed by `act`.
void OnNextBox(std::function<void(QMessageBox*)> act)
{
    // Heap-allocated and unparented because the box opens later, inside the caller's modal loop;
    // the timer deletes itself once it has found a box.
    auto* timer = new QTimer;
    // Polls every 20 ms, since the box exists only after ShowMessageBox has entered its loop.
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            // Stopped before act runs, because act may spin events itself (QTRY_VERIFY) and the
            // timer must not find the same box again.
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

// The client's log while it lives.
class TLogRecorder {
public:
    TLogRecorder()
    {
        // The handler is a captureless lambda turned into a function pointer, so it reaches Lines
        // through this static pointer; only one recorder may be alive at a time.
        gLines = &Lines;
        FOld = qInstallMessageHandler([](QtMsgType, const QMessageLogContext& c, const QString& m) {
            // Only messages of the client's logging category are kept; the category is checked for
            // null first.
            if (gLines && c.category && QByteArray(c.category) == "zelvo.client") *gLines << m;
        });
    }
    ~TLogRecorder()
    {
        // The previous handler is restored before the pointer is cleared.
        qInstallMessageHandler(FOld);
        gLines = nullptr;
    }
    QStringList Lines;

private:
    static inline QStringList* gLines = nullptr;
    QtMessageHandler FOld;
};

}  // namespace

class TstGuiServices : public QObject {
    Q_OBJECT
private slots:
    // focus and cancel are indexes into the expected buttons, cancel being -1 when no button is
    // the cancel one; the last row shows OK comes first even when the flags name Help first.
    void platformDialogDefaults_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<unsigned>("buttons");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QStringList>("captions");
        QTest::addColumn<QList<int>>("results");
        QTest::addColumn<int>("focus");
        QTest::addColumn<int>("cancel");
        QTest::newRow("warning OK") << int(mtWarning) << mbOKOnly << "Warning" << QStringList{"OK"} << QList<int>{1} << 0 << 0;
        QTest::newRow("question yes no") << int(mtConfirmation) << mbYesNo << "Confirmation"
                                         << QStringList{"&Yes", "&No"} << QList<int>{6, 7} << 0 << 1;
        QTest::newRow("yes no cancel") << int(mtError) << mbYesNoCancel << "Error"
                                       << QStringList{"&Yes", "&No", "Cancel"} << QList<int>{6, 7, 2} << 0 << 2;
        QTest::newRow("abort retry ignore") << int(mtInformation) << (MsgBtn(mbAbort) | MsgBtn(mbRetry) | MsgBtn(mbIgnore))
                                            << "Information" << QStringList{"&Abort", "&Retry", "&Ignore"}
                                            << QList<int>{3, 4, 5} << 0 << -1;
        // mtCustom's expected title is the test program's name rather than a type word.
        QTest::newRow("ok first even when asked last") << int(mtCustom) << (MsgBtn(mbHelp) | MsgBtn(mbOK))
                                                       << "tst_guiservices" << QStringList{"OK", "&Help"}
                                                       << QList<int>{1, 9} << 0 << 0;
    }
    void platformDialogDefaults()
    {
        QFETCH(int, type);
        QFETCH(unsigned, buttons);
        QFETCH(QString, title);
        QFETCH(QStringList, captions);
        QFETCH(QList<int>, results);
        QFETCH(int, focus);
        QFETCH(int, cancel);
        // CreateMessageDialog only builds the box description; nothing is shown, so the fields can
        // be compared directly.
        const TMessageBox box = CreateMessageDialog("metin", TMsgDlgType(type), buttons);
        QCOMPARE(box.Title, title);
        QStringList gotCaptions;
        QList<int> gotResults;
        for (const TMessageButton& b : box.Buttons) {
            gotCaptions << b.Caption;
            gotResults << b.ModalResult;
        }
        QCOMPARE(gotCaptions, captions);
        QCOMPARE(gotResults, results);
        QCOMPARE(box.FocusIndex, focus);
        QCOMPARE(box.CancelIndex, cancel);
    }

    // ShowMessageBox on a pool thread blocks until the main thread has presented the box;
    // QTRY_VERIFY keeps the main loop running so that can happen, and the recorded entry shows
    // where it was shown.
    void boxesAskedOnAPoolThreadAreShownByTheMainThread()
    {
        TRecordingPresenter rec;
        // The scripted answer is what the worker's ShowMessageBox must return.
        rec.Answer({mrNo});
        QFuture<int> f = QtConcurrent::run([] {
            return ShowMessageBox(CreateMessageDialog("soru", mtConfirmation, mbYesNo));
        });
        QTRY_VERIFY(f.isFinished());
        QCOMPARE(f.result(), int(mrNo));
        QCOMPARE(rec.Count(), 1);
        QVERIFY(rec.Entries()[0].OnMainThread);
    }

    void synchronizeRunsOnTheMainThreadAndCarriesErrorsBack()
    {
        std::atomic<bool> ranOnMain{false};
        QString caught;
        // Both Synchronize calls block the worker until the main thread has run them; the second
        // one's exception is rethrown in the worker, where it is caught.
        QFuture<void> f = QtConcurrent::run([&] {
            gui::Synchronize([&] { ranOnMain = gui::IsMainThread(); });
            try {
                gui::Synchronize([] { throw EConvertError(QStringLiteral("geri gelen hata")); });
            } catch (const Exception& e) {
                caught = e.Message();
            }
        });
        // QTRY_VERIFY processes main-thread events, which is what lets the worker's Synchronize
        // calls run.
        QTRY_VERIFY(f.isFinished());
        QVERIFY(ranOnMain);
        QCOMPARE(caught, QString("geri gelen hata"));
        QCOMPARE(gui::SynchronizeResult([] { return 42; }), 42);  // direct on the main thread
    }

    void guardSendsEscapedErrorsToTheErrorDisplay_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("text");
        QTest::newRow("client exception") << 0 << "Sunucu hatası";
        QTest::newRow("standard exception") << 1 << "bad thing";
        // Anything that is neither a client nor a standard exception, here an int, is shown with
        // this fixed text.
        QTest::newRow("anything else") << 2 << "Beklenmeyen bir hata oluştu";
    }
    void guardSendsEscapedErrorsToTheErrorDisplay()
    {
        QFETCH(int, kind);
        QFETCH(QString, text);
        TRecordingPresenter rec;
        // Guard catches what escapes the lambda and sends it to the error display as one error box
        // with a single button.
        gui::Guard([&] {
            if (kind == 0)
                throw EDBXError(text);
            if (kind == 1)
                throw std::runtime_error(text.toStdString());
            throw 42;
        });
        QCOMPARE(rec.Count(), 1);
        const TMessageBox box = rec.Entries()[0].Box;
        QCOMPARE(box.Origin, TMessageBox::TOrigin::ErrorDisplay);
        QCOMPARE(box.Text, text);
        QCOMPARE(box.Type, mtError);
        QCOMPARE(box.Buttons.size(), std::size_t(1));
    }

    // Guarded wraps a handler so it keeps its parameters; a throw inside is shown as a box instead
    // of reaching the caller.
    void guardedHandlersTakeTheirArguments()
    {
        TRecordingPresenter rec;
        int sum = 0;
        auto h = gui::Guarded([&](int a, int b) {
            sum = a + b;
            if (sum > 10)
                throw Exception(QStringLiteral("çok büyük"));
        });
        h(2, 3);
        QCOMPARE(sum, 5);
        QCOMPARE(rec.Count(), 0);
        h(20, 3);
        QCOMPARE(rec.Texts(), QStringList{"çok büyük"});
    }

    void queuedWorkRunsLaterOnTheMainThreadGuarded()
    {
        TRecordingPresenter rec;
        std::atomic<bool> ranOnMain{false};
        QFuture<void> f = QtConcurrent::run([&] {
            gui::Queue(this, [&] { ranOnMain = gui::IsMainThread(); });
            gui::Queue(this, [] { throw Exception(QStringLiteral("kuyrukta hata")); });
        });
        // The QTRY macros below process events until both queued jobs have run; the throwing job
        // must end up as a recorded box, not escape.
        f.waitForFinished();
        QTRY_VERIFY(ranOnMain);
        QTRY_COMPARE(rec.Texts(), QStringList{"kuyrukta hata"});
    }

    void queuedWorkOfADestroyedReceiverNeverRuns()
    {
        bool ran = false, later = false;
        auto receiver = std::make_unique<QObject>();
        gui::Queue(receiver.get(), [&] { ran = true; });
        gui::Queue(this, [&] { later = true; });  // queued after it: its end shows the first one's
        // The receiver dies before any events are processed, so its job is still waiting in the
        // queue.
        receiver.reset();
        QTRY_VERIFY(later);
        QVERIFY(!ran);
    }

    void guardedApplicationCatchesHandlerErrors()
    {
        TRecordingPresenter rec;
        TThrowsOnEvent obj;
        // Nothing here catches the exception; only the TGuardedApplication built in main turns it
        // into a box.
        QCoreApplication::postEvent(&obj, new QEvent(QEvent::User));
        QTRY_COMPARE(rec.Texts(), QStringList{"olay içinde hata"});
    }

    void processEndIsObservable()
    {
        QList<int> codes;
        // SetProcessEndHook returns the hook it replaces; with this hook installed, ProcessEnd
        // hands its code over and the test keeps running.
        auto prev = gui::SetProcessEndHook([&](int c) { codes << c; });
        gui::ProcessEnd(0);
        gui::ProcessEnd(3);
        gui::SetProcessEndHook(prev);
        QCOMPARE(codes, (QList<int>{0, 3}));
    }

    void realBoxHasTheFontFocusAndResults()
    {
        // The font size is a setting that CreateMessageDialog reads when it builds a box.
        SetMessageFontSize(15);
        TMessageBox box = CreateMessageDialog("Emin misiniz?", mtConfirmation, mbYesNoCancel);
        QCOMPARE(box.Font.pointSize(), 15);
        // FocusOn moves the focus to the No button and reports whether the box has one.
        QVERIFY(box.FocusOn(mbNo));
        QString focused;
        int fontSize = 0;
        OnNextBox([&](QMessageBox* mb) {
            fontSize = mb->font().pointSize();
            // Focus is given after the box opens, so it is waited for rather than read at once.
            QTRY_VERIFY(QApplication::focusWidget() != nullptr);
            if (auto* b = qobject_cast<QPushButton*>(QApplication::focusWidget()))
                focused = b->text();
            QTest::keyClick(mb, Qt::Key_Return);  // Enter presses the focused button
        });
        QCOMPARE(ShowMessageBox(box), int(mrNo));
        QCOMPARE(focused, QString("&No"));
        QCOMPARE(fontSize, 15);

        OnNextBox([](QMessageBox* mb) { QTest::keyClick(mb, Qt::Key_Escape); });
        QCOMPARE(ShowMessageBox(box), int(mrCancel));  // Esc presses Cancel

        // Yes is found by its caption and clicked, just like a mouse click.
        OnNextBox([](QMessageBox* mb) {
            for (QAbstractButton* b : mb->buttons())
                if (b->text() == "&Yes")
                    b->click();
        });
        QCOMPARE(ShowMessageBox(box), int(mrYes));
    }

    // Closing from the title bar answers mrCancel even for boxes with no Cancel button and none
    // that answers Esc.
    void closingTheBoxFromItsTitleBarAnswersCancel_data()
    {
        QTest::addColumn<unsigned>("buttons");
        QTest::newRow("yes no") << mbYesNo;
        QTest::newRow("ok only") << mbOKOnly;
        QTest::newRow("no escape button") << (MsgBtn(mbAbort) | MsgBtn(mbRetry) | MsgBtn(mbIgnore));
    }
    void closingTheBoxFromItsTitleBarAnswersCancel()
    {
        QFETCH(unsigned, buttons);
        const TMessageBox box = CreateMessageDialog("Kapat", mtConfirmation, buttons);
        // The close is posted to the box, so it happens from the box's own event loop after the
        // timer's slot has returned.
        OnNextBox([](QMessageBox* mb) { QTimer::singleShot(0, mb, [mb] { mb->close(); }); });
        QCOMPARE(ShowMessageBox(box), int(mrCancel));
    }

    // Texts marked cut must be shortened to end in U+2026, with the whole text logged once; the
    // others are shown unchanged and log nothing.
    void longMessageFitsTheScreen_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cut");
        QStringList lines;
        for (int i = 1; i <= 5000; ++i)
            lines << QStringLiteral("%1. satır: TServerMethods1.SiparisKaydet içinde hata").arg(i);
        QTest::newRow("5000 lines") << lines.join(QLatin1Char('\n')) << true;
        QTest::newRow("one line of a million characters") << QString(1000000, QLatin1Char('x')) << true;
        QTest::newRow("a million characters in words") << QStringLiteral("hata ").repeated(200000) << true;
        QTest::newRow("a paragraph that fits wrapped") << QStringLiteral("Sipariş kaydedilemedi. ").repeated(20) << false;
        QTest::newRow("a few lines") << QStringLiteral("Bağlantı kurulamadı\nTekrar deneyin") << false;
    }
    void longMessageFitsTheScreen()
    {
        QFETCH(QString, text);
        QFETCH(bool, cut);
        SetMessageFontSize(15);
        TLogRecorder log;
        QRect area, frame, ok;
        QString shown;
        bool okVisible = false;
        OnNextBox([&](QMessageBox* mb) {
            area = mb->screen()->availableGeometry();
            frame = mb->frameGeometry();
            // The OK button is found by an object name built from the mbOK value.
            auto* b = mb->findChild<QPushButton*>(QStringLiteral("mb%1").arg(int(mbOK)));
            ok = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
            okVisible = b->isVisible();
            shown = mb->text();
            b->click();
        });
        QCOMPARE(ShowMessageBox(CreateErrorBox(text)), int(mrOk));
        // The box's frame, title bar included, must lie within the screen's available area; on
        // failure the frame's geometry is printed.
        QVERIFY2(area.contains(frame), qPrintable(QStringLiteral("%1,%2 %3x%4").arg(frame.x()).arg(frame.y()).arg(frame.width()).arg(frame.height())));
        QVERIFY(okVisible);
        QVERIFY(frame.contains(ok));
        if (cut) {
            QVERIFY(shown.size() < text.size());
            QVERIFY(shown.endsWith(QChar(0x2026)));
            QCOMPARE(log.Lines.size(), 1);
            QVERIFY(log.Lines[0].endsWith(text));  // the whole text
        } else {
            QCOMPARE(shown, text);
            QVERIFY(log.Lines.isEmpty());
        }
    }

    // ShowMessage builds a plain message: one OK button, with the box centred on the screen.
    void plainMessageIsOneOkOnTheScreenCentre()
    {
        TRecordingPresenter rec;
        ShowMessage("Bağlantı reddedildi");
        const TMessageBox box = rec.Entries().at(0).Box;
        QCOMPARE(box.Origin, TMessageBox::TOrigin::PlainMessage);
        QVERIFY(box.CentredOnScreen);
        QCOMPARE(box.Text, QString("Bağlantı reddedildi"));
        QCOMPARE(box.Buttons.size(), std::size_t(1));
        QCOMPARE(box.Buttons[0].ModalResult, int(mrOk));
    }

    void qtSpeaksTheDesktopsLanguage()
    {
        // Before: Qt's English texts and the platform's captions.
        QCOMPARE(CreatePlainMessage("x").Buttons.at(0).Caption, QString("OK"));
        // Returns the translator it installed, or null when Qt has no texts for the locale; the
        // Turkish files must be on the system.
        QTranslator* tr = gui::LoadQtTranslations(QLocale(QLocale::Turkish, QLocale::Turkey));
        QVERIFY2(tr, "Qt's Turkish translation is installed (qt6-translations-l10n)");
        QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
        QCOMPARE(buttons.button(QDialogButtonBox::Cancel)->text(), QString("İptal"));
        QCOMPARE(buttons.button(QDialogButtonBox::Ok)->text(), QString("Tamam"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "Look in:"), QString("Arama konumu:"));
        QCOMPARE(QCoreApplication::translate("QLineEdit", "&Paste"), QString("Ya&pıştır"));
        // The plain message box and the error display keep no English button either.
        QCOMPARE(CreatePlainMessage("x").Buttons.at(0).Caption, QString("Tamam"));
        QCOMPARE(CreateErrorBox("x").Buttons.at(0).Caption, QString("Tamam"));
        // Removed and deleted so later checks and tests see the English texts again.
        QCoreApplication::removeTranslator(tr);
        delete tr;
        // A language Qt has no texts for keeps the English ones.
        QTranslator* none = gui::LoadQtTranslations(QLocale(QLocale::Zulu));
        QVERIFY(!none);
        QCOMPARE(CreatePlainMessage("x").Buttons.at(0).Caption, QString("OK"));
    }
};

int main(int argc, char** argv)
{
    // Built in place of QTEST_MAIN's application, so exceptions from event handlers are caught by
    // the guarded application while the widgets still get an application to run in.
    gui::TGuardedApplication app(argc, argv);
    TstGuiServices t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_guiservices.moc"
