#include "platform/widgets/animatedpicture.h"

#include <QMovie>
#include <QPainter>

#include <algorithm>

AnimatedPicture::AnimatedPicture(QWidget* parent) : QWidget(parent) {}

AnimatedPicture::~AnimatedPicture()
{
    // The animation reads the buffer, which reads the bytes: free them in that order.
    FMovie.reset();
    FBuffer.reset();
    FData.reset();
}

AnimatedPicture::TDecoded AnimatedPicture::Decode(const QByteArray& data)
{
    TDecoded d;
    d.First = gui::ReadPicture(data, nullptr, &d.Info);
    if (d.Info.Frames > 1) d.Bytes = data;
    return d;
}

void AnimatedPicture::LoadFromBytes(const QByteArray& data) { SetPicture(Decode(data)); }

void AnimatedPicture::SetPicture(const TDecoded& picture)
{
    if (picture.First.isNull())
        throw EInvalidGraphic(QStringLiteral("Resim okunamadı"));
    if (picture.Info.Frames <= 1 || picture.Bytes.isEmpty()) {
        SetImage(picture.First);
        return;
    }
    // Built aside and taken over only when the animation opens.
    auto copy = std::make_unique<QByteArray>(picture.Bytes);
    auto buffer = std::make_unique<QBuffer>(copy.get());
    buffer->open(QIODevice::ReadOnly);
    auto movie = std::make_unique<QMovie>(buffer.get(), picture.Info.Format);
    // Every frame is decoded when it is due: a cache of full frames grows with canvas x
    // frames, which the picture's sender chooses.
    movie->setCacheMode(QMovie::CacheNone);
    if (!movie->isValid())
        throw EInvalidGraphic(QStringLiteral("GIF resmi okunamadı"));
    // The old animation goes before the buffer and the bytes it reads.
    FMovie.reset();
    FBuffer.reset();
    FData = std::move(copy);
    FBuffer = std::move(buffer);
    FStill = picture.First;
    FPictureSize = picture.Info.Size;
    FMovie = std::move(movie);
    connect(FMovie.get(), &QMovie::frameChanged, this, [this] { update(); });
    if (FAnimate)
        FMovie->start();
    ApplyAutoSize();
    update();
    Q_EMIT PictureChanged();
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

QImage AnimatedPicture::CurrentFrame() const
{
    if (FMovie) {
        QImage frame = FMovie->currentImage();
        if (!frame.isNull()) return frame;
    }
    return FStill;
}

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

void AnimatedPicture::SetAutoSizeLimit(const QSize& limit)
{
    FAutoSizeLimit = limit;
    ApplyAutoSize();
}

QSize AnimatedPicture::AutoBox() const
{
    if (IsEmpty()) return QSize(0, 0);
    QSize s = FPictureSize;
    if (FAutoSizeLimit.isEmpty()) return s;
    if (FAutoSize == TAutoSizeMode::Height) {
        s = s.boundedTo(FAutoSizeLimit);
    } else if (s.width() > FAutoSizeLimit.width() || s.height() > FAutoSizeLimit.height()) {
        s = s.scaled(FAutoSizeLimit, Qt::KeepAspectRatio).expandedTo(QSize(1, 1));
    }
    return s;
}

void AnimatedPicture::ApplyAutoSize()
{
    if (FAutoSize == TAutoSizeMode::None)
        return;
    const QSize s = AutoBox();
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
    } else if ((FProportional || FAutoSize != TAutoSizeMode::None)
               && (s.width() > box.width() || s.height() > box.height())) {
        // A box that sizes itself shows the whole picture also where its bound cut it.
        s = FPictureSize.scaled(box, Qt::KeepAspectRatio);
    }
    QPoint at(0, 0);
    if (FCenter)
        at = QPoint((box.width() - s.width()) / 2, (box.height() - s.height()) / 2);
    return QRect(at, s);
}

QSize AnimatedPicture::sizeHint() const
{
    return FAutoSize == TAutoSizeMode::None ? (IsEmpty() ? QSize(0, 0) : FPictureSize) : AutoBox();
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
