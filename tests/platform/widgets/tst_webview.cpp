// The embedded browser: no engine until the first page, then pages load and report; a
// page's script dialogs never hold the program.
#include "platform/widgets/webview.h"

#include "tests/fixtures/pencereizleme.h"

#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QWebEngineView>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>

namespace {

// The page's alert boxes that are open.
int AlertBoxes()
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QMessageBox*>(w) && w->isVisible())
            ++n;
    return n;
}

QString Page(const QString& html)
{
    return QStringLiteral("data:text/html;charset=utf-8,") + QString::fromLatin1(QUrl::toPercentEncoding(html));
}

}  // namespace

class TestWebView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void navigatesLazily()
    {
        WebView w;
        w.resize(400, 300);
        w.show();
        QVERIFY(!w.EngineStarted());
        QSignalSpy done(&w, &WebView::DocumentComplete);
        w.Navigate(QStringLiteral("data:text/html,<html><head><title>Zelvo</title></head><body>İletişim</body></html>"));
        QVERIFY(w.EngineStarted());
        QVERIFY(done.wait(60000));
        QCOMPARE(done.first().first().toBool(), true);
        QCOMPARE(w.Title(), QStringLiteral("Zelvo"));
        QVERIFY(w.LocationURL().startsWith(QStringLiteral("data:")));
    }

    // A page shown inside a window leaves that window's own drawing as it was: Qt would
    // otherwise composite the whole window with OpenGL from then on, and without a GPU
    // every repaint of it (a scrolling line) would cost a software-rendered frame. The
    // page is drawn all the same, at the browser's size.
    void holdingWindowKeepsItsDrawing()
    {
        QWidget pencere;
        pencere.resize(500, 400);
        auto* w = new WebView(&pencere);
        w->setGeometry(10, 20, 400, 300);
        pencere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pencere));
        QCOMPARE(pencere.windowHandle()->surfaceType(), QSurface::RasterSurface);
        QSignalSpy done(w, &WebView::DocumentComplete);
        w->Navigate(QStringLiteral("data:text/html,<html><body style='background:rgb(0,128,255)'></body></html>"));
        QVERIFY(done.wait(60000));
        QCOMPARE(pencere.windowHandle()->surfaceType(), QSurface::RasterSurface);
        QCOMPARE(w->View()->size(), QSize(400, 300));
        // The page's colour reaches the screen inside the browser's area.
        const QPoint orta = w->mapToGlobal(QPoint(200, 150));
        QTRY_COMPARE_WITH_TIMEOUT(pencere.screen()->grabWindow(0, orta.x(), orta.y(), 1, 1).toImage().pixelColor(0, 0),
                                  QColor(0, 128, 255), 20000);
    }

    // A page that asks for a dialog in a loop (a contact page, a request form): no window
    // becomes modal, at most a few boxes open, the page gets "cancelled" answers, and while
    // it goes on asking without end, timers fire and the window repaints.
    void scriptDialogsNeverHold_data()
    {
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("answer");  // what the page gets, as a text
        QTest::addColumn<int>("boxes");
        QTest::newRow("alert") << "alert('Uyarı ' + i)" << "undefined" << int(WebView::MaxAlertsPerPage);
        QTest::newRow("confirm") << "confirm('Emin misiniz? ' + i)" << "false" << 0;
        QTest::newRow("prompt") << "prompt('Adınız? ' + i, 'Ali')" << "null" << 0;
    }
    void scriptDialogsNeverHold()
    {
        QFETCH(QString, call);
        QFETCH(QString, answer);
        QFETCH(int, boxes);
        QWidget pencere;
        pencere.resize(600, 500);
        auto* canvas = new QWidget(&pencere);
        canvas->setGeometry(0, 0, 600, 100);
        BoyamaSayaci paints(canvas);
        auto* w = new WebView(&pencere);
        w->setGeometry(0, 100, 600, 400);
        pencere.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pencere));
        ModalBekcisi watch;

        // 200 times, then the page tells how many answers were not "cancelled".
        w->Navigate(Page(QStringLiteral("<script>var other = 0; for (var i = 0; i < 200; i++) if (String(%1) !== '%2') ++other;"
                                        " document.title = 'bitti ' + other;</script>")
                             .arg(call, answer)));
        QTRY_COMPARE_WITH_TIMEOUT(w->Title(), QStringLiteral("bitti 0"), 60000);
        QCOMPARE(watch.Modal, 0);
        QCOMPARE(w->ScriptDialogCount(), 200);
        QCOMPARE(AlertBoxes(), boxes);
        for (QWidget* box : QApplication::topLevelWidgets())
            if (auto* m = qobject_cast<QMessageBox*>(box)) {
                QCOMPARE(m->objectName(), QStringLiteral("webPageAlert"));
                QCOMPARE(m->windowModality(), Qt::NonModal);
                QCOMPARE(m->textFormat(), Qt::PlainText);
                QVERIFY(m->text().startsWith(QStringLiteral("Uyarı ")));
            }

        // Without end: the window goes on.
        w->Navigate(Page(QStringLiteral("<script>document.title = 'dongu';"
                                        " setTimeout(function () { for (var i = 0; ; i++) %1; }, 0);</script>")
                             .arg(call)));
        QTRY_COMPARE_WITH_TIMEOUT(w->Title(), QStringLiteral("dongu"), 60000);
        QTRY_VERIFY_WITH_TIMEOUT(w->ScriptDialogCount() > 500, 60000);
        const int ticked = watch.Tik;
        const int painted = paints.Sayi;
        const int asked = w->ScriptDialogCount();
        canvas->update();
        QTRY_VERIFY_WITH_TIMEOUT(paints.Sayi > painted, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(watch.Tik >= ticked + 20, 10000);
        QVERIFY(w->ScriptDialogCount() > asked);  // still asking all the while
        QCOMPARE(watch.Modal, 0);
        QCOMPARE(AlertBoxes(), boxes);  // those of the first page are all there may be
    }

    // A page that asks to be kept when it is left (after the user touched it) is left all
    // the same when the program opens another page, without a question.
    void pageThatAsksToStayIsLeft()
    {
        ModalBekcisi watch;
        WebView w;
        w.resize(400, 300);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.Navigate(Page(QStringLiteral("<body style='margin:0'><div style='width:400px;height:300px'"
                                       " onclick=\"document.title = 'dokunuldu'\"></div><script>"
                                       "window.onbeforeunload = function (e) { e.preventDefault(); e.returnValue = 'kal'; return 'kal'; };"
                                       "document.title = 'hazir';</script></body>")));
        QTRY_COMPARE_WITH_TIMEOUT(w.Title(), QStringLiteral("hazir"), 60000);
        QWidget* input = w.View()->focusProxy();
        QVERIFY(input);
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                QTest::mouseClick(input, Qt::LeftButton, {}, QPoint(200, 150));
                return w.Title() == QLatin1String("dokunuldu");
            }(),
            30000);
        w.Navigate(Page(QStringLiteral("<script>document.title = 'sonraki';</script>")));
        QTRY_COMPARE_WITH_TIMEOUT(w.Title(), QStringLiteral("sonraki"), 60000);
        QCOMPARE(watch.Modal, 0);
        QCOMPARE(AlertBoxes(), 0);
    }

    // A long text of a page shows cut, as plain text.
    void alertTextIsBounded()
    {
        ModalBekcisi watch;
        WebView w;
        w.resize(400, 300);
        w.show();
        w.Navigate(Page(QStringLiteral("<script>alert('<b>Kalın</b> ' + 'Ş'.repeat(5000) + '\\n' + 'satır\\n'.repeat(100));"
                                       " document.title = 'bitti';</script>")));
        QTRY_COMPARE_WITH_TIMEOUT(w.Title(), QStringLiteral("bitti"), 60000);
        QCOMPARE(watch.Modal, 0);
        QCOMPARE(AlertBoxes(), 1);
        auto* box = w.findChild<QMessageBox*>(QStringLiteral("webPageAlert"));
        QVERIFY(box);
        const QString text = box->text();
        QVERIFY2(text.startsWith(QStringLiteral("<b>Kalın</b> ŞŞŞ")), qPrintable(text.left(40)));
        QVERIFY(text.size() <= 2000);
        QVERIFY(text.split(QLatin1Char('\n')).size() <= 20);
        QVERIFY(text.endsWith(QChar(0x2026)));
        box->close();
    }
};

int main(int argc, char** argv)
{
    WebView::PrepareApplication();
    QApplication app(argc, argv);
    TestWebView t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_webview.moc"
