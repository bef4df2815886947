#pragma once
// A list of equally sized pictures addressed by index, as tab controls and menus use them.
// Pictures of another size are scaled to the list's size when they are added.
#include <QList>
#include <QPixmap>

class QPainter;

class TImageList {
public:
    TImageList(int width = 16, int height = 16) : FWidth(width), FHeight(height) {}

    int Width() const { return FWidth; }
    int Height() const { return FHeight; }
    int Count() const { return int(FImages.size()); }

    // Returns the index of the new picture.
    int Add(const QPixmap& picture);
    void Clear() { FImages.clear(); }
    QPixmap Picture(int index) const;
    // Draws picture `index` with its top left corner at (x, y); an index outside the list
    // draws nothing. A disabled picture is drawn greyed.
    void Draw(QPainter& canvas, int x, int y, int index, bool enabled = true) const;

private:
    int FWidth;
    int FHeight;
    QList<QPixmap> FImages;
};
