#include "platform/widgets/animatedpicture.h"

#include <QImageReader>
#include <QMovie>
#include <QPainter>

AnimatedPicture::AnimatedPicture(QWidget* parent) : QWidget(parent) {}

AnimatedPicture::~AnimatedPicture()
{
    // The animation reads the buffer, which reads the bytes: free them in that order.
    FMovie.reset();
    FBuffer.reset();
    FData.reset();
}

void AnimatedPicture::LoadFromBytes(const QByteArray& data)
{
    if (data.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Resim verisi boş"));
    // Built aside and taken over only when the picture reads well.
    auto copy = std::make_unique<QByteArray>(data);
    auto buffer = std::make_unique<QBuffer>(copy.get());
    buffer->open(QIODevice::ReadOnly);
    QImageReader probe(buffer.get());
    const QByteArray format = probe.format();
    if (format.isEmpty())
        throw EInvalidGraphic(QStringLiteral("Resim biçimi tanınmıyor"));

    if (format == "gif") {
        buffer->seek(0);
        auto movie = std::make_unique<QMovie>(buffer.get(), format);
        movie->setCacheMode(QMovie::CacheAll);
        if (!movie->isValid() || !movie->jumpToFrame(0) || movie->currentImage().isNull())
            throw EInvalidGraphic(QStringLiteral("GIF resmi okunamadı"));
        if (movie->frameCount() > 1) {
            // The old animation goes before the buffer and the bytes it reads.
            FMovie.reset();
            FBuffer.reset();
            FStill = QImage();
            FData = std::move(copy);
            FBuffer = std::move(buffer);
            FPictureSize = movie->currentImage().size();
            FMovie = std::move(movie);
            connect(FMovie.get(), &QMovie::frameChanged, this, [this] { update(); });
            if (FAnimate)
                FMovie->start();
            ApplyAutoSize();
            update();
            Q_EMIT PictureChanged();
            return;
        }
        SetImage(movie->currentImage());
        return;
    }
    buffer->seek(0);
    QImage image;
    if (!image.load(buffer.get(), format.constData()) || image.isNull())
        throw EInvalidGraphic(QStringLiteral("Resim okunamadı"));
    SetImage(image);
}

void AnimatedPicture::SetImage(const QImage& image)
{
    FMovie.reset();
    FBuffer.reset();
    FData.reset();
    FStill = image;
    FPictureSize = image.size();
    ApplyAutoSize();
    update();
    Q_EMIT PictureChanged();
}

void AnimatedPicture::Clear() { SetImage(QImage()); }

bool AnimatedPicture::IsEmpty() const { return !FMovie && FStill.isNull(); }

int AnimatedPicture::FrameCount() const
{
    if (FMovie)
        return FMovie->frameCount();
    return FStill.isNull() ? 0 : 1;
}

bool AnimatedPicture::IsAnimation() const { return FMovie != nullptr; }

QImage AnimatedPicture::CurrentFrame() const { return FMovie ? FMovie->currentImage() : FStill; }

void AnimatedPicture::SetAnimate(bool animate)
{
    FAnimate = animate;
    if (!FMovie)
        return;
    if (animate && FMovie->state() != QMovie::Running)
        FMovie->start();
    else if (!animate)
        FMovie->setPaused(true);
}

void AnimatedPicture::SetAutoSize(TAutoSizeMode mode)
{
    FAutoSize = mode;
    ApplyAutoSize();
}

void AnimatedPicture::ApplyAutoSize()
{
    if (FAutoSize == TAutoSizeMode::None)
        return;
    const QSize s = IsEmpty() ? QSize(0, 0) : FPictureSize;
    setFixedHeight(s.height());
    if (FAutoSize == TAutoSizeMode::Both) {
        // As wide as the picture, but a row of a layout too narrow for it may take some of
        // that width: the picture is a banner, the row's other controls carry the content.
        setMinimumWidth(0);
        setMaximumWidth(s.width());
        resize(s.width(), height());
    }
    updateGeometry();
}

QRect AnimatedPicture::PictureRect() const
{
    if (IsEmpty() || FPictureSize.isEmpty())
        return {};
    QSize s = FPictureSize;
    const QSize box = size();
    if (FStretch) {
        s = FProportional ? FPictureSize.scaled(box, Qt::KeepAspectRatio) : box;
    } else if (FProportional && (s.width() > box.width() || s.height() > box.height())) {
        s = FPictureSize.scaled(box, Qt::KeepAspectRatio);
    }
    QPoint at(0, 0);
    if (FCenter)
        at = QPoint((box.width() - s.width()) / 2, (box.height() - s.height()) / 2);
    return QRect(at, s);
}

QSize AnimatedPicture::sizeHint() const
{
    return IsEmpty() ? QSize(0, 0) : FPictureSize;
}

void AnimatedPicture::paintEvent(QPaintEvent*)
{
    const QImage frame = CurrentFrame();
    if (frame.isNull())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(PictureRect(), frame);
}
