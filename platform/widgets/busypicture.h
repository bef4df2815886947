#pragma once
// The small spinning wheel that a tab shows while its list loads. Hidden at creation; it
// turns while it is visible.
#include <QTimer>
#include <QWidget>

class BusyPicture : public QWidget {
    Q_OBJECT
public:
    explicit BusyPicture(QWidget* parent = nullptr);
    QSize sizeHint() const override { return QSize(24, 24); }
    bool Spinning() const { return FTimer.isActive(); }
    int Angle() const { return FAngle; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QTimer FTimer;
    int FAngle = 0;
};
