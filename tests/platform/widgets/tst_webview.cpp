// The embedded browser: no engine until the first page, then pages load and report.
#include "platform/widgets/webview.h"

#include <QApplication>
#include <QScreen>
#include <QWebEngineView>
#include <QWindow>
#include <QSignalSpy>
#include <QTest>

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
};

int main(int argc, char** argv)
{
    WebView::PrepareApplication();
    QApplication app(argc, argv);
    TestWebView t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_webview.moc"
