#pragma once
// A read-only picture box: the picture fitted into the box (never enlarged beyond its own
// size), a zoom bar along the bottom, a click signal. It takes no keyboard focus, so the
// keys stay with the form that holds it.
#include <QImage>
#include <QWidget>

class QSlider;

class ImageBox : public QWidget {
    Q_OBJECT
public:
    explicit ImageBox(QWidget* parent = nullptr);

    void SetImage(const QImage& image);
    const QImage& Image() const { return FImage; }
    void Clear() { SetImage(QImage()); }
    // Zoom in percent of the fitted size (100 to 400).
    int Zoom() const;
    void SetZoom(int percent);
    QSlider* ZoomBar() const { return FZoom; }
    // The rectangle the picture is drawn into (widget coordinates).
    QRect PictureRect() const;

Q_SIGNALS:
    void Clicked();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    QImage FImage;
    QSlider* FZoom = nullptr;
};
