#pragma once
// The embedded browser of the forms. The web engine starts only at the first Navigate, so
// a form that holds a browser it never shows costs nothing (and needs no display).
// Programs that use it set Qt::AA_ShareOpenGLContexts before creating the application
// (WebView::PrepareApplication()).
//
// A page's script dialogs never hold the program (the engine's own would be modal boxes,
// one after the other for as long as the page asks): the first few alerts of a page show
// in boxes that block no window (named "webPageAlert", the page's text as plain text,
// bounded), further ones are dropped and logged; confirm and prompt would need a blocking
// answer and are answered as cancelled (false, null) without asking. The question the
// engine asks before a page is left is answered "leave": where the browser goes is the
// program's choice, not the page's.
#include <QList>
#include <QPointer>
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

    // Alert boxes a page shows at most (and that are ever open at once).
    static constexpr int MaxAlertsPerPage = 3;
    // Script dialogs (alert, confirm, prompt) the page now shown has asked for.
    int ScriptDialogCount() const { return FDialogs; }

Q_SIGNALS:
    void DocumentComplete(bool ok);

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    class Page;
    enum class TScriptDialog { Alert, Confirm, Prompt };
    void ScriptDialog(TScriptDialog kind, const QUrl& origin, const QString& text);
    void ShowAlert(const QUrl& origin, const QString& text);
    void PageStarted();

    QWebEngineView* FView = nullptr;
    QWidget* FPencere = nullptr;  // the view's own window, shown inside this widget
    int FDialogs = 0;             // of the page now shown
    int FAlertsShown = 0;         // of the page now shown
    QList<QPointer<QWidget>> FAlerts;  // the alert boxes still open
};
