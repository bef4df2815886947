// Reads any bytes as a picture from outside: they are refused, or read within the bounds,
// and what is read decodes to no more than the canvas its header gave.
#include "platform/gui/picturereader.h"

#include <QCoreApplication>

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    // The image plugins (GIF, JPEG) are found through the application object.
    static QCoreApplication app(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    gui::TPictureInfo info;
    QImage image;
    try {
        image = gui::ReadPicture(bytes, nullptr, &info);
    } catch (const EInvalidGraphic&) {
        return 0;
    }
    const qint64 pixels = qint64(info.Size.width()) * info.Size.height();
    if (image.isNull() || pixels <= 0 || pixels > gui::kMaxPicturePixels || info.Frames < 1
        || pixels * info.Frames > gui::kMaxAnimationPixels || image.width() > info.Size.width()
        || image.height() > info.Size.height()) {
        std::fprintf(stderr, "read beyond its bounds: %dx%d, %d frames, image %dx%d\n", info.Size.width(),
                     info.Size.height(), info.Frames, image.width(), image.height());
        std::abort();
    }
    return 0;
}
