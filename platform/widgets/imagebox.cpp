/*
 * Shows one picture fitted above a zoom slider and signals left clicks released inside the box.
 * The slider's value, 100 to 400 percent, is the only zoom state: changing it or the image
 * repaints, and each paint derives the drawing rectangle from it through PictureRect.
 */
#include "platform/widgets/imagebox.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSlider>

namespace {
constexpr int kZoomBarHeight = 20;
}

ImageBox::ImageBox(QWidget* parent) : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setCursor(Qt::PointingHandCursor);
    FZoom = new QSlider(Qt::Horizontal, this);
    FZoom->setObjectName(QStringLiteral("zoom"));
    FZoom->setRange(100, 400);
    FZoom->setValue(100);
    FZoom->setFocusPolicy(Qt::NoFocus);
    FZoom->setCursor(Qt::ArrowCursor);
    connect(FZoom, &QSlider::valueChanged, this, [this] { update(); });
}

void ImageBox::SetImage(const QImage& image)
{
    FImage = image;
    update();
}

int ImageBox::Zoom() const { return FZoom->value(); }

void ImageBox::SetZoom(int percent) { FZoom->setValue(percent); }

QRect ImageBox::PictureRect() const
{
    const QRect area(0, 0, width(), std::max(0, height() - kZoomBarHeight));
    if (FImage.isNull() || area.isEmpty()) return {};
    QSize s = FImage.size();
    // Only a picture larger than the area shrinks, keeping its shape: 800x400 into 400x300 gives
    // 400x200, and zoom 200 then makes it 800x400, centred and overhanging the area.
    if (s.width() > area.width() || s.height() > area.height()) s.scale(area.size(), Qt::KeepAspectRatio);
    s = s * (FZoom->value() / 100.0);
    return QRect(area.center().x() - s.width() / 2 + 1, area.center().y() - s.height() / 2 + 1, s.width(), s.height());
}

void ImageBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    if (FImage.isNull()) return;
    // The clip keeps a zoomed picture off the slider strip.
    p.setClipRect(0, 0, width(), std::max(0, height() - kZoomBarHeight));
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(PictureRect(), FImage);
}

void ImageBox::mouseReleaseEvent(QMouseEvent* e)
{
    if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint())) Q_EMIT Clicked();
}

void ImageBox::resizeEvent(QResizeEvent*)
{
    FZoom->setGeometry(width() / 4, height() - kZoomBarHeight, width() / 2, kZoomBarHeight);
}
