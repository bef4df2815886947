// The embedded browser: no engine until the first page, then pages load and report.
#include "platform/widgets/webview.h"

#include <QApplication>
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
};

int main(int argc, char** argv)
{
    WebView::PrepareApplication();
    QApplication app(argc, argv);
    TestWebView t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_webview.moc"
