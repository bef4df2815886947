#include "platform/widgets/webview.h"

#include <QCoreApplication>
#include <QQuickWidget>
#include <QVBoxLayout>
#include <QWebEngineView>

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

WebView::~WebView() { delete FPencere; }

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
        l->addWidget(FView);
        FPencere->resize(size());
        FPencere->winId();
        layout()->addWidget(QWidget::createWindowContainer(FPencere->windowHandle(), this));
        connect(FView, &QWebEngineView::loadFinished, this, &WebView::DocumentComplete);
    }
    FView->load(QUrl::fromUserInput(url));
}

void WebView::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    // The embedding moves and sizes the view's window, not the widget on it.
    if (FPencere) FPencere->resize(size());
}

QString WebView::LocationURL() const { return FView ? FView->url().toString() : QString(); }

QString WebView::Title() const { return FView ? FView->title() : QString(); }
