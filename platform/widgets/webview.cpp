#include "platform/widgets/webview.h"

#include "platform/gui/messagedialog.h"
#include "platform/rtl/log.h"
#include "platform/rtl/textcut.h"

#include <QCoreApplication>
#include <QMessageBox>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// An alert's text is the page's: shown as plain text, at most this much of it.
constexpr qsizetype kAlertChars = 1000;
constexpr qsizetype kAlertLineChars = 100;
constexpr int kAlertLines = 15;
// Dialogs of one page that are logged one by one; the rest only as a count.
constexpr int kLoggedDialogs = 20;

QString Bounded(const QString& text)
{
    const QStringView head = WholeCharsHead(text, kAlertChars);
    bool cut = head.size() < text.size();
    QStringList lines;
    for (QStringView line : head.split(u'\n')) {
        if (lines.size() == kAlertLines) {
            cut = true;
            break;
        }
        if (line.endsWith(u'\r'))
            line.chop(1);
        lines << ShownPart(line.toString(), kAlertLineChars);
    }
    if (cut && !lines.last().endsWith(kEllipsis))
        lines.last() += kEllipsis;
    return lines.join(QLatin1Char('\n'));
}

QString OriginText(const QUrl& origin)
{
    const QString name = origin.host().isEmpty() ? origin.toDisplayString() : origin.host();
    return WholeCharsHead(name, 80).toString();
}

const char* KindName(int kind)
{
    static const char* const names[] = {"alert", "confirm", "prompt"};
    return names[kind];
}

}  // namespace

class WebView::Page final : public QWebEnginePage {
public:
    Page(WebView* owner, QObject* parent) : QWebEnginePage(parent), FOwner(owner) {}

protected:
    void javaScriptAlert(const QUrl& origin, const QString& text) override
    {
        FOwner->ScriptDialog(TScriptDialog::Alert, origin, text);
    }

    bool javaScriptConfirm(const QUrl& origin, const QString& text) override
    {
        // The engine asks this, in its own words, when a page that asked for it is left.
        if (text == QCoreApplication::translate("QWebEnginePage", "Are you sure you want to leave this page? "
                                                                  "Changes that you made may not be saved."))
            return true;
        FOwner->ScriptDialog(TScriptDialog::Confirm, origin, text);
        return false;
    }

    bool javaScriptPrompt(const QUrl& origin, const QString& text, const QString&, QString*) override
    {
        FOwner->ScriptDialog(TScriptDialog::Prompt, origin, text);
        return false;
    }

private:
    WebView* FOwner;
};

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebView::~WebView()
{
    PageStarted();  // logs what the last page had dropped
    delete FPencere;
}

void WebView::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebView::Navigate(const QString& url)
{
    if (!FView) {
        // The view lives in a window of its own, shown inside this widget. A web view turns
        // the window that holds it to OpenGL composition for good, and without a GPU every
        // later repaint of the main window (its news line scrolls all the time) would then
        // cost a whole software-rendered frame. The view's window must be an OpenGL one
        // from its creation (made one later, after it is embedded, it shows nothing): a
        // texture-drawn child that is there from the start sees to that.
        FPencere = new QWidget(nullptr, Qt::FramelessWindowHint);
        auto* l = new QVBoxLayout(FPencere);
        l->setContentsMargins(0, 0, 0, 0);
        auto* gl = new QQuickWidget(FPencere);
        gl->hide();
        FView = new QWebEngineView(FPencere);
        auto* page = new Page(this, FView);
        FView->setPage(page);
        connect(page, &QWebEnginePage::loadStarted, this, &WebView::PageStarted);
        l->addWidget(FView);
        FPencere->resize(size());
        FPencere->winId();
        layout()->addWidget(QWidget::createWindowContainer(FPencere->windowHandle(), this));
        connect(FView, &QWebEngineView::loadFinished, this, &WebView::DocumentComplete);
    }
    FView->load(QUrl::fromUserInput(url));
}

void WebView::ScriptDialog(TScriptDialog kind, const QUrl& origin, const QString& text)
{
    ++FDialogs;
    if (kind == TScriptDialog::Alert) {
        FAlerts.removeAll(QPointer<QWidget>());
        if (FAlertsShown < MaxAlertsPerPage && FAlerts.size() < MaxAlertsPerPage) {
            ++FAlertsShown;
            ShowAlert(origin, text);
            return;
        }
    }
    const int dropped = FDialogs - FAlertsShown;
    if (dropped <= kLoggedDialogs) {
        qCWarning(lcZelvo).noquote().nospace()
            << "web page " << OriginText(origin) << ": script " << KindName(int(kind))
            << (kind == TScriptDialog::Alert ? " not shown: " : " answered as cancelled: ") << Bounded(text);
        if (dropped == kLoggedDialogs)
            qCWarning(lcZelvo).noquote().nospace()
                << "web page " << OriginText(origin) << ": further script dialogs are dropped and counted";
    }
}

void WebView::ShowAlert(const QUrl& origin, const QString& text)
{
    auto* box = new QMessageBox(QMessageBox::Information, OriginText(origin), Bounded(text), QMessageBox::Ok, this);
    box->setObjectName(QStringLiteral("webPageAlert"));
    box->setTextFormat(Qt::PlainText);
    box->setFont(MessageFont());
    box->setWindowModality(Qt::NonModal);
    box->setAttribute(Qt::WA_DeleteOnClose);
    FAlerts << box;
    box->show();
}

void WebView::PageStarted()
{
    const int dropped = FDialogs - FAlertsShown;
    if (dropped > kLoggedDialogs)
        qCWarning(lcZelvo).noquote().nospace() << "web page left: " << dropped << " script dialogs in all were dropped";
    FDialogs = 0;
    FAlertsShown = 0;
}

void WebView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The embedding moves and sizes the view's window, not the widget on it.
    if (FPencere) FPencere->resize(size());
}

QString WebView::LocationURL() const { return FView ? FView->url().toString() : QString(); }

QString WebView::Title() const { return FView ? FView->title() : QString(); }
