#pragma once
// A picture box for banners: an animated GIF plays (QMovie), a still picture (GIF with one
// frame, BMP, PNG, JPEG; recognised by content) is shown as it is. The picture is drawn
// stretched, proportional and/or centred like a form's image control, and the box can
// size itself to the picture (both sides, or only its height when its width comes from
// the layout), within a bound that keeps the window around it usable.
//
// The picture comes from outside: its canvas and frame count are checked before it is
// decoded (platform/gui/picturereader.h), and an animation decodes each frame as it is
// shown instead of keeping every full frame.
#include "platform/gui/picturereader.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QWidget>

#include <memory>

class QMovie;

// Height: as high as the picture. Both: as high as the picture and as wide as it where the
// layout has room (a narrower row may make it narrower, never wider).
enum class TAutoSizeMode { None, Height, Both };

class AnimatedPicture : public QWidget {
    Q_OBJECT
public:
    explicit AnimatedPicture(QWidget* parent = nullptr);
    ~AnimatedPicture() override;

    // A picture checked and its first frame decoded, ready to be shown: made by Decode on
    // any thread (a loader's pool thread), taken by SetPicture on the main thread.
    struct TDecoded {
        QByteArray Bytes;
        QImage First;
        gui::TPictureInfo Info;
    };
    // Raises EInvalidGraphic for bytes that hold no readable picture or one whose size is
    // out of reason.
    static TDecoded Decode(const QByteArray& data);
    void SetPicture(const TDecoded& picture);
    // Decode and SetPicture. Bytes that hold no readable picture raise EInvalidGraphic and
    // leave the current picture as it was.
    void LoadFromBytes(const QByteArray& data);
    void SetImage(const QImage& image);
    // Empties the box (with auto-size its height becomes 0).
    void Clear();

    bool IsEmpty() const;
    QSize PictureSize() const { return FPictureSize; }
    int FrameCount() const;
    bool IsAnimation() const;
    // The frame on screen now.
    QImage CurrentFrame() const;

    bool Animate() const { return FAnimate; }
    // Plays (true) or stops (false) an animation; a still picture is unaffected.
    void SetAnimate(bool animate);
    void Start() { SetAnimate(true); }
    void Stop() { SetAnimate(false); }

    bool Stretch() const { return FStretch; }
    void SetStretch(bool v) { FStretch = v; update(); }
    bool Proportional() const { return FProportional; }
    void SetProportional(bool v) { FProportional = v; update(); }
    bool Center() const { return FCenter; }
    void SetCenter(bool v) { FCenter = v; update(); }
    TAutoSizeMode AutoSize() const { return FAutoSize; }
    void SetAutoSize(TAutoSizeMode mode);
    // The largest size auto-size gives the box (an empty size: no bound). A larger picture
    // is fitted into it, keeping its proportions.
    QSize AutoSizeLimit() const { return FAutoSizeLimit; }
    void SetAutoSizeLimit(const QSize& limit);

    // Where the picture is drawn inside the box.
    QRect PictureRect() const;
    QSize sizeHint() const override;

Q_SIGNALS:
    void PictureChanged();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void ApplyAutoSize();
    QSize AutoBox() const;

    std::unique_ptr<QMovie> FMovie;
    std::unique_ptr<QBuffer> FBuffer;
    std::unique_ptr<QByteArray> FData;
    QImage FStill;  // a still picture, or an animation's first frame until it plays
    QSize FPictureSize;
    bool FAnimate = true;
    bool FStretch = false;
    bool FProportional = false;
    bool FCenter = false;
    TAutoSizeMode FAutoSize = TAutoSizeMode::None;
    QSize FAutoSizeLimit;
};
