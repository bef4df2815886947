/*
 * Draws the tab pictures in code. A table of 21 drawing functions, each drawing one glyph in 32 x
 * 32 coordinates, is run in index order. Each function paints its own transparent pixmap with the
 * same white 2-pixel round pen and faint white brush, and each pixmap is added to the list.
 */
#include "platform/widgets/tabicons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

const QColor kInk(0xFF, 0xFF, 0xFF);
// White at alpha 0x40 (64 of 255) is the brush, so each closed outline (rectangle, path, ellipse)
// gets a faint fill inside its white line; fillRect with kInk fills solid.
const QColor kFill(0xFF, 0xFF, 0xFF, 0x40);

void Page(QPainter& p)
{
    p.drawRoundedRect(QRectF(8, 4, 16, 24), 2, 2);
    // Text lines at y = 10, 14, 18 and 22, inside a page that runs from y 4 to 28.
    for (int y = 10; y <= 22; y += 4)
        p.drawLine(QPointF(11, y), QPointF(21, y));
}

void Shelves(QPainter& p)
{
    p.drawRect(QRectF(4, 5, 24, 22));
    // The shelf lines at 12.5 and 20 make three bays, and each filled box ends just above a line;
    // for example, the first box spans y 7 to 12.
    p.drawLine(QPointF(4, 12.5), QPointF(28, 12.5));
    p.drawLine(QPointF(4, 20), QPointF(28, 20));
    p.fillRect(QRectF(7, 7, 5, 5), kInk);
    p.fillRect(QRectF(14, 15, 7, 4.5), kInk);
    p.fillRect(QRectF(20, 22, 5, 4.5), kInk);
}

void Ledger(QPainter& p)
{
    p.drawRect(QRectF(6, 4, 20, 24));
    p.drawLine(QPointF(16, 4), QPointF(16, 28));
    for (int y = 9; y <= 24; y += 5) {
        p.drawLine(QPointF(8, y), QPointF(14, y));
        p.drawLine(QPointF(18, y), QPointF(24, y));
    }
}

void Clock(QPainter& p)
{
    p.drawEllipse(QPointF(16, 16), 11, 11);
    p.drawLine(QPointF(16, 16), QPointF(16, 9));
    p.drawLine(QPointF(16, 16), QPointF(21, 19));
}

void Megaphone(QPainter& p)
{
    QPainterPath path;
    path.moveTo(5, 13);
    path.lineTo(11, 13);
    path.lineTo(24, 6);
    path.lineTo(24, 26);
    path.lineTo(11, 19);
    path.lineTo(5, 19);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(9, 19), QPointF(11, 26));
    // Qt arc angles are in 1/16 degree, so this runs from -60 through 0 to +60 degrees: the right
    // side of the ellipse at x 24 to 30, a wave off the horn's mouth.
    p.drawArc(QRectF(24, 11, 6, 10), -60 * 16, 120 * 16);
}

void PercentTag(QPainter& p)
{
    QPainterPath tag;
    tag.moveTo(4, 16);
    tag.lineTo(13, 6);
    tag.lineTo(28, 6);
    tag.lineTo(28, 26);
    tag.lineTo(13, 26);
    tag.closeSubpath();
    p.drawPath(tag);
    p.drawEllipse(QPointF(17, 12), 2, 2);
    p.drawEllipse(QPointF(23, 20), 2, 2);
    p.drawLine(QPointF(24, 10), QPointF(16, 22));
}

void Scales(QPainter& p)
{
    p.drawLine(QPointF(16, 5), QPointF(16, 26));
    p.drawLine(QPointF(10, 27), QPointF(22, 27));
    p.drawLine(QPointF(6, 9), QPointF(26, 9));
    // Starting at 180 degrees and sweeping 180 counter-clockwise draws the lower half of each 8 x
    // 8 circle, a pan whose rim the lines below close at y 14.
    p.drawArc(QRectF(3, 10, 8, 8), 180 * 16, 180 * 16);
    p.drawArc(QRectF(21, 10, 8, 8), 180 * 16, 180 * 16);
    p.drawLine(QPointF(3, 14), QPointF(11, 14));
    p.drawLine(QPointF(21, 14), QPointF(29, 14));
}

void Basket(QPainter& p)
{
    QPainterPath body;
    body.moveTo(4, 12);
    body.lineTo(28, 12);
    body.lineTo(25, 26);
    body.lineTo(7, 26);
    body.closeSubpath();
    p.drawPath(body);
    p.drawLine(QPointF(9, 12), QPointF(14, 5));
    p.drawLine(QPointF(23, 12), QPointF(18, 5));
    for (int x = 11; x <= 21; x += 5)
        p.drawLine(QPointF(x, 15), QPointF(x, 23));
}

void Star(QPainter& p)
{
    QPainterPath star;
    for (int i = 0; i < 10; ++i) {
        const double r = i % 2 == 0 ? 12.0 : 5.0;
        // Ten points, 36 degrees apart, alternate between radius 12 and 5. -90 degrees points
        // straight up because y grows downwards, so point 0 is the top tip at (16, 5).
        const double a = -M_PI / 2 + i * M_PI / 5;
        const QPointF pt(16 + r * std::cos(a), 17 + r * std::sin(a));
        if (i == 0)
            star.moveTo(pt);
        else
            star.lineTo(pt);
    }
    star.closeSubpath();
    p.drawPath(star);
}

void Envelope(QPainter& p)
{
    p.drawRect(QRectF(4, 8, 24, 17));
    p.drawLine(QPointF(4, 8), QPointF(16, 18));
    p.drawLine(QPointF(28, 8), QPointF(16, 18));
}

} // namespace

void FillTabIcons(TImageList& images)
{
    using Draw = void (*)(QPainter&);
    Draw glyphs[21];
    // Every slot starts as the page so none is left unset; the nine assignments below replace
    // theirs.
    for (Draw& g : glyphs)
        g = Page;
    glyphs[0] = Shelves;
    glyphs[1] = Ledger;
    glyphs[3] = Clock;
    glyphs[5] = Megaphone;
    glyphs[6] = PercentTag;
    glyphs[7] = Scales;
    glyphs[8] = Basket;
    glyphs[10] = Star;
    glyphs[20] = Envelope;
    for (Draw g : glyphs) {
        QPixmap pix(32, 32);
        pix.fill(Qt::transparent);
        QPainter p(&pix);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kInk, 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(kFill);
        g(p);
        p.end();
        images.Add(pix);
    }
}
