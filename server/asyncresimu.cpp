#include "server/asyncresimu.h"

#include "platform/gui/guard.h"
#include "platform/gui/picturereader.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>

namespace {
constexpr qint64 kOkumaTamponu = 256 * 1024;
}

TAsyncResim::TAsyncResim(QWidget* parent)
    : QLabel(parent),
      FHTTPClient(std::make_unique<QNetworkAccessManager>()),
      iptal(std::make_shared<std::atomic<bool>>(false))
{
    setAutoFillBackground(false);  // transparent: the form shows through
    setAlignment(Qt::AlignCenter);
}

TAsyncResim::~TAsyncResim()
{
    iptal->store(true);
    // The transfer stops now; nothing of a late reply can reach this control any more.
    DropRequest();
    FHTTPClient.reset();
}

void TAsyncResim::SetUrl(const QString& url)
{
    if (url == FUrl)
        return;
    FUrl = url;
    ResimIste();
}

void TAsyncResim::SetPicture(const QImage& picture)
{
    FPicture = picture;
    update();
    Q_EMIT Changed();
}

void TAsyncResim::DropRequest()
{
    if (QNetworkReply* old = FHTTPRequest.data()) {
        disconnect(old, nullptr, this, nullptr);
        old->abort();
        old->deleteLater();
    }
    FHTTPRequest.clear();
}

void TAsyncResim::ResimIste()
{
    if (FUrl.isEmpty())
        return;
    // Only the newest address may set the picture: an older download still running stops.
    DropRequest();
    QNetworkReply* reply = FHTTPClient->get(QNetworkRequest(QUrl(FUrl)));
    FHTTPRequest = reply;
    FGelen.clear();
    // The transfer waits while this much is unread, so what the server sends is never
    // held beyond the cap below.
    reply->setReadBufferSize(kOkumaTamponu);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] { gui::Guard([&] { BasliklarGeldi(reply); }); });
    connect(reply, &QNetworkReply::readyRead, this, [this, reply] { gui::Guard([&] { VeriGeliyor(reply); }); });
    connect(reply, &QNetworkReply::finished, this, [this, reply] { gui::Guard([&] { Geldi(reply); }); });
}

void TAsyncResim::BasliklarGeldi(QNetworkReply* reply)
{
    // A picture announced larger than any picture taken is not fetched at all.
    bool var = false;
    const qint64 boy = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(&var);
    if (var && boy > gui::kMaxPictureBytes)
        reply->abort();
}

bool TAsyncResim::Biriktir(QNetworkReply* reply)
{
    // Collected here as it arrives, up to the cap: a body that never ends, or one far
    // larger than a picture, is cut off and changes nothing.
    FGelen += reply->read(gui::kMaxPictureBytes + 1 - FGelen.size());
    if (FGelen.size() <= gui::kMaxPictureBytes)
        return true;
    FGelen = QByteArray();
    return false;
}

void TAsyncResim::VeriGeliyor(QNetworkReply* reply)
{
    if (iptal->load() || !Biriktir(reply))
        reply->abort();
}

void TAsyncResim::Geldi(QNetworkReply* reply)
{
    reply->deleteLater();
    if (FHTTPRequest == reply)
        FHTTPRequest.clear();
    if (reply->error() == QNetworkReply::OperationCanceledError || !Biriktir(reply))
        return;
    QByteArray content;
    content.swap(FGelen);
    if (content.size() <= 0)
        return;  // no content (also no connection, unknown host): nothing changes
    const QString contentType = QString::fromLatin1(reply->rawHeader("Content-Type"));
    if (ResimYukle(contentType, content))
        Q_EMIT Changed();
}

bool TAsyncResim::ResimYukle(const QString& contentType, const QByteArray& content)
{
    // The first six characters are the length of "image/", whatever they are.
    const QString t = contentType.mid(6).toLower();
    const char* format = nullptr;
    if (t == QLatin1String("png"))
        format = "PNG";
    else if (t == QLatin1String("bmp"))
        format = "BMP";
    else if (t == QLatin1String("jpeg") || t == QLatin1String("jpg"))
        format = "JPEG";
    else
        return false;
    // A picture out of reason is refused before it is decoded.
    QImage picture = gui::ReadPictureOrNull(content, format);
    if (picture.isNull())
        return false;
    FPicture = std::move(picture);
    update();
    return true;
}

QRect TAsyncResim::PictureRect() const
{
    if (FPicture.isNull())
        return {};
    const QRect area = contentsRect();
    QSize size = FPicture.size();
    size.scale(area.size(), Qt::KeepAspectRatio);  // stretched, proportional
    QRect r(QPoint(0, 0), size);
    r.moveCenter(area.center());  // centred
    return r;
}

void TAsyncResim::paintEvent(QPaintEvent* event)
{
    if (FPicture.isNull()) {
        QLabel::paintEvent(event);
        return;
    }
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(PictureRect(), FPicture);
}
