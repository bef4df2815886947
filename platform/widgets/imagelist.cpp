/*
 * Keeps pictures forced to the list's width and height, hands them out by index and draws them,
 * greyed through QIcon's disabled mode when not enabled.
 */
#include "platform/widgets/imagelist.h"

#include <QIcon>
#include <QPainter>

int TImageList::Add(const QPixmap& picture)
{
    QPixmap p = picture;
    // Null pictures are stored as they are, so they still take an index; Draw skips them.
    if (!p.isNull() && (p.width() != FWidth || p.height() != FHeight))
        p = p.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    FImages.append(p);
    return int(FImages.size()) - 1;
}

QPixmap TImageList::Picture(int index) const
{
    if (index < 0 || index >= FImages.size())
        return {};
    return FImages.at(index);
}

void TImageList::Draw(QPainter& canvas, int x, int y, int index, bool enabled) const
{
    if (index < 0 || index >= FImages.size() || FImages.at(index).isNull())
        return;
    if (enabled) {
        canvas.drawPixmap(x, y, FImages.at(index));
        return;
    }
    const QPixmap grey = QIcon(FImages.at(index)).pixmap(FImages.at(index).size(), QIcon::Disabled);
    canvas.drawPixmap(x, y, grey);
}
