#pragma once
// Pictures that come from outside (server streams, the web site): their canvas and frame
// count are read from the header and checked before a single pixel is decoded, so a small
// file that claims a huge canvas or thousands of frames is refused instead of eating the
// memory. Only the raster formats the client expects are taken (GIF, PNG, JPEG, BMP);
// the other image plugins installed on a machine never see bytes from outside.
//
// Thread-safe: the loaders inspect and decode on their pool threads, and the main thread
// only takes the decoded picture.
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

ZELVO_EXCEPTION(EInvalidGraphic, Exception)
// A readable picture refused for its size (bytes, canvas, canvas x frames).
ZELVO_EXCEPTION(EPictureTooLarge, EInvalidGraphic)

namespace gui {

// The largest canvas (width x height) of a picture from outside: 4096 x 4096, 64 MB once
// decoded.
constexpr qint64 kMaxPicturePixels = qint64(4096) * 4096;
// The largest canvas x frame count of an animation: one loop of it decodes as many pixels.
constexpr qint64 kMaxAnimationPixels = qint64(32) * 1024 * 1024;
// The largest picture file taken from outside.
constexpr qint64 kMaxPictureBytes = qint64(8) * 1024 * 1024;

struct TPictureInfo {
    QByteArray Format;  // "gif", "png", "jpeg" or "bmp"
    QSize Size;         // the canvas
    int Frames = 1;
};

// Format (by content when `format` is null, else only that one), canvas and frame count
// of a picture, read without decoding it. Raises EInvalidGraphic when the bytes hold no
// picture of the four formats, EPictureTooLarge when its size is out of reason.
TPictureInfo InspectPicture(const QByteArray& bytes, const char* format = nullptr);

// InspectPicture, then the first frame decoded. Raises EInvalidGraphic.
QImage ReadPicture(const QByteArray& bytes, const char* format = nullptr, TPictureInfo* info = nullptr);

// ReadPicture for the loaders that leave the old picture as it was: a null image for
// anything refused or unreadable (the reason goes to the log).
QImage ReadPictureOrNull(const QByteArray& bytes, const char* format = nullptr) noexcept;

}  // namespace gui
