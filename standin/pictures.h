#pragma once
// Pictures and documents of the sample data, made on the spot and deterministic: the same
// number always gives the same bytes. Item pictures and announcements are JPEG (Qt's
// writer), the header banners animated GIF (an encoder of our own, so the frames and the
// loop are exactly ours), the lower banner a Windows bitmap.
#include <QByteArray>
#include <QString>

#include <vector>

namespace standin {

// A small picture of an auto part for the stock number (JPEG, a few KB).
QByteArray ItemPictureJpeg(int stokno);
// The same picture as PNG, which the web site serves for some items.
QByteArray ItemPicturePng(int stokno);
// An announcement or opening advertisement picture (JPEG, about 600 x 400).
QByteArray AnnouncementJpeg(int index);

// One frame of an indexed-colour animation: width * height palette indexes.
struct GifFrame {
    std::vector<unsigned char> Pixels;
    int DelayCs = 20;  // hundredths of a second
};
// GIF89a with a global palette of up to 256 RGB entries and a looping animation.
QByteArray EncodeGif(int width, int height, const std::vector<unsigned int>& paletteRgb,
                     const std::vector<GifFrame>& frames);
// An uncompressed 8-bit Windows bitmap: a palette of 0xRRGGBB and one index a pixel, top
// row first.
QByteArray EncodeBmp(int width, int height, const std::vector<unsigned int>& paletteRgb,
                     const std::vector<unsigned char>& pixels);

// The three banners: main (409 x 100, animated), upper (wide, 60 high, animated), lower
// (bitmap, 40 high).
QByteArray MainBannerGif();
QByteArray UpperBannerGif();
QByteArray LowerBannerBmp();

// Hexadecimal text of bytes, two upper-case digits a byte, as the server sends pictures.
QString HexText(const QByteArray& bytes);

}  // namespace standin
