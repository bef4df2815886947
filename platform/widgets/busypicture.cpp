/*
 * Spinner of twelve spokes in the palette's highlight colour, each fainter than the one before;
 * every 80 ms the timer turns the ring by one spoke (30 degrees) and repaints, and showEvent and
 * hideEvent start and stop that timer, so it runs only while the wheel is shown.
 */
#include "platform/widgets/busypicture.h"

#include <QPainter>

BusyPicture::BusyPicture(QWidget* parent) : QWidget(parent)
{
    // 24 x 24 in a layout; a form may place it at another size.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    resize(24, 24);
    FTimer.setInterval(80);
    connect(&FTimer, &QTimer::timeout, this, [this] {
        FAngle = (FAngle + 30) % 360;
        update();
    });
    hide();
}

void BusyPicture::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    FTimer.start();
}

void BusyPicture::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    FTimer.stop();
}

void BusyPicture::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(FAngle);
    // Leaves 2 px for the round caps: at 24 x 24, r is 10 and each spoke runs from 4.5 to 10 px
    // out from the centre.
    const qreal r = qMin(width(), height()) / 2.0 - 2;
    QColor c = palette().color(QPalette::Highlight);
    for (int i = 0; i < 12; ++i) {
        c.setAlphaF(1.0 - i / 12.0);
        p.setPen(QPen(c, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(0, -r * 0.45), QPointF(0, -r));
        p.rotate(-30);
    }
}
