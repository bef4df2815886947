#include "platform/gui/picturereader.h"

#include "platform/rtl/log.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace gui {

namespace {

QString Text(const char* s) { return QString::fromUtf8(s); }

QByteArray Normalised(QByteArray format)
{
    format = format.toLower();
    if (format == "jpg") return QByteArrayLiteral("jpeg");
    return format;
}

bool Taken(const QByteArray& format)
{
    return format == "gif" || format == "png" || format == "jpeg" || format == "bmp";
}

int U16(const QByteArray& b, qsizetype at) { return uchar(b[at]) | (uchar(b[at + 1]) << 8); }

// Walks a GIF's blocks without decoding a pixel. Qt's reader reports the first frame's
// size for a canvas far larger than its frames, but decodes every frame onto the whole
// canvas: the canvas is taken here from the screen descriptor and every frame's extent.
void ScanGif(const QByteArray& b, TPictureInfo& info)
{
    const qsizetype n = b.size();
    if (n < 13) throw EInvalidGraphic(Text("GIF resmi okunamadı"));
    int width = U16(b, 6);
    int height = U16(b, 8);
    qsizetype at = 13;
    if (uchar(b[10]) & 0x80) at += 3 * (qsizetype(2) << (uchar(b[10]) & 7));
    int frames = 0;
    // Sub-blocks: a length byte, that many bytes, until a length of 0 (or the end).
    auto skipSubBlocks = [&] {
        while (at < n) {
            const int len = uchar(b[at]);
            at += 1 + len;
            if (len == 0) return;
        }
    };
    while (at < n) {
        const uchar block = uchar(b[at++]);
        if (block == 0x3B) break;  // trailer
        if (block == 0x21) {       // extension: label, sub-blocks
            ++at;
            skipSubBlocks();
        } else if (block == 0x2C) {  // image: descriptor, local colours, code size, data
            if (at + 9 > n) break;
            width = std::max(width, U16(b, at) + U16(b, at + 4));
            height = std::max(height, U16(b, at + 2) + U16(b, at + 6));
            const uchar packed = uchar(b[at + 8]);
            at += 9;
            if (packed & 0x80) at += 3 * (qsizetype(2) << (packed & 7));
            ++at;  // LZW code size
            skipSubBlocks();
            ++frames;
        } else {
            break;  // not a block: the reader stops here as well
        }
    }
    info.Size = QSize(width, height);
    info.Frames = std::max(1, frames);
}

}  // namespace

TPictureInfo InspectPicture(const QByteArray& bytes, const char* format)
{
    if (bytes.isEmpty()) throw EInvalidGraphic(Text("Resim verisi boş"));
    if (bytes.size() > kMaxPictureBytes) throw EPictureTooLarge(Text("Resim dosyası çok büyük"));
    QByteArray copy = bytes;  // shares the bytes; QBuffer wants a non-const array
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    TPictureInfo info;
    // The format by content, also when a format is asked for: that one only is taken.
    info.Format = Normalised(QImageReader::imageFormat(&buffer));
    if (!Taken(info.Format) || (format && Normalised(format) != info.Format))
        throw EInvalidGraphic(Text("Resim biçimi tanınmıyor"));
    if (info.Format == "gif") {
        ScanGif(bytes, info);
    } else {
        buffer.seek(0);
        QImageReader reader(&buffer, info.Format);
        info.Size = reader.size();
    }
    if (!info.Size.isValid() || info.Size.isEmpty()) throw EInvalidGraphic(Text("Resim boyutu okunamadı"));
    const qint64 pixels = qint64(info.Size.width()) * info.Size.height();
    if (pixels > kMaxPicturePixels)
        throw EPictureTooLarge(QStringLiteral("Resim çok büyük: %1 x %2").arg(info.Size.width()).arg(info.Size.height()));
    if (pixels * info.Frames > kMaxAnimationPixels)
        throw EPictureTooLarge(QStringLiteral("Animasyon çok büyük: %1 x %2, %3 kare")
                                  .arg(info.Size.width())
                                  .arg(info.Size.height())
                                  .arg(info.Frames));
    return info;
}

QImage ReadPicture(const QByteArray& bytes, const char* format, TPictureInfo* info)
{
    const TPictureInfo checked = InspectPicture(bytes, format);
    QByteArray copy = bytes;
    QBuffer buffer(&copy);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, checked.Format);
    reader.setAutoDetectImageFormat(false);
    QImage image = reader.read();
    // A decoder that disagrees with the header about the size is not trusted either.
    if (image.isNull() || image.width() > checked.Size.width() || image.height() > checked.Size.height())
        throw EInvalidGraphic(Text("Resim okunamadı"));
    if (info) *info = checked;
    return image;
}

QImage ReadPictureOrNull(const QByteArray& bytes, const char* format) noexcept
{
    try {
        return ReadPicture(bytes, format);
    } catch (...) {
        rtl::LogSwallowed("ReadPicture");
        return {};
    }
}

}  // namespace gui
