#include "platform/widgets/webview.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <QWebEngineView>

WebView::WebView(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
}

void WebView::PrepareApplication()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
}

void WebView::Navigate(const QString& url)
{
    if (!FView) {
        FView = new QWebEngineView(this);
        layout()->addWidget(FView);
        connect(FView, &QWebEngineView::loadFinished, this, &WebView::DocumentComplete);
    }
    FView->load(QUrl::fromUserInput(url));
}

QString WebView::LocationURL() const { return FView ? FView->url().toString() : QString(); }

QString WebView::Title() const { return FView ? FView->title() : QString(); }
