#pragma once
// The embedded browser of the forms. The web engine starts only at the first Navigate, so
// a form that holds a browser it never shows costs nothing (and needs no display).
// Programs that use it set Qt::AA_ShareOpenGLContexts before creating the application
// (WebView::PrepareApplication()).
#include <QUrl>
#include <QWidget>

class QWebEngineView;

class WebView : public QWidget {
    Q_OBJECT
public:
    explicit WebView(QWidget* parent = nullptr);
    ~WebView() override;

    static void PrepareApplication();

    // Opens `url` (a text without scheme is taken as http).
    void Navigate(const QString& url);
    QString LocationURL() const;
    QString Title() const;
    bool EngineStarted() const { return FView != nullptr; }
    QWebEngineView* View() const { return FView; }

Q_SIGNALS:
    void DocumentComplete(bool ok);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    QWebEngineView* FView = nullptr;
    QWidget* FPencere = nullptr;  // the view's own window, shown inside this widget
};
