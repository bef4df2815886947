/*
 * Draws the sample pictures with QPainter, taking colours, sizes and positions from a seeded
 * generator, so a given number always gives the same picture. Raster images are encoded through
 * QImage, while GIF and BMP are encoded by hand. EncodeGif writes the header, the palette, the
 * loop block and one LZW-compressed image per frame. Lzw passes its codes to BitWriter, which
 * packs them into bytes low bit first. StripeFrames and the lower banner build palette-index
 * arrays that the encoders use directly, so each palette needs an entry for every index the
 * drawing uses.
 */
#include "standin/pictures.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <array>
#include <cmath>
#include <cstdint>

namespace standin {

namespace {

// splitmix64: a small deterministic generator for the drawings.
struct Rng {
    std::uint64_t s;
    explicit Rng(std::uint64_t seed) : s(seed * 0x9E3779B97F4A7C15ull + 12345) {}
    std::uint64_t Next()
    {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Both ends are inclusive and hi must not be below lo. Range(90, 170) takes Next() modulo 81.
    int Range(int lo, int hi) { return lo + int(Next() % std::uint64_t(hi - lo + 1)); }
};

// Encodes into an in-memory buffer. For PNG, a quality of -1 keeps Qt's default.
QByteArray Save(const QImage& img, const char* format, int quality)
{
    QByteArray out;
    QBuffer buf(&out);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format, quality);
    return out;
}

// A part-like drawing: a disc, a bracket or a filter can on a soft background.
QImage DrawItem(int stokno)
{
    Rng r(std::uint64_t(stokno) + 7);
    QImage img(240, 180, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 0, 180);
    bg.setColorAt(0, QColor(245, 246, 248));
    bg.setColorAt(1, QColor(205, 210, 218));
    p.fillRect(img.rect(), bg);
    // Colours are drawn from the generator in call order, so adding or moving a Range call changes
    // every colour after it for the same number.
    const QColor metal(r.Range(90, 170), r.Range(90, 170), r.Range(100, 180));
    // A negative stock number gives a negative remainder, which matches none of the first three
    // kinds and so draws the pad set.
    const int kind = stokno % 4;
    p.setPen(QPen(metal.darker(160), 3));
    if (kind == 0) {  // brake disc
        p.setBrush(metal);
        p.drawEllipse(QPointF(120, 90), 70, 70);
        p.setBrush(metal.lighter(130));
        p.drawEllipse(QPointF(120, 90), 30, 30);
        // Five dark holes sit on a circle of radius 18 around the centre, 72 degrees apart.
        for (int i = 0; i < 5; ++i) {
            const double a = i * 2 * M_PI / 5;
            p.setBrush(QColor(60, 60, 60));
            p.drawEllipse(QPointF(120 + 18 * std::cos(a), 90 + 18 * std::sin(a)), 4, 4);
        }
    } else if (kind == 1) {  // filter can
        p.setBrush(QColor(r.Range(150, 230), r.Range(20, 80), r.Range(20, 60)));
        p.drawRoundedRect(QRectF(75, 30, 90, 120), 14, 14);
        p.setBrush(metal);
        p.drawRect(QRectF(70, 22, 100, 16));
    } else if (kind == 2) {  // control arm
        QPainterPath path;
        path.moveTo(40, 130);
        path.lineTo(120, 50);
        path.lineTo(200, 120);
        path.lineTo(180, 140);
        path.lineTo(120, 85);
        path.lineTo(60, 150);
        path.closeSubpath();
        p.setBrush(metal);
        p.drawPath(path);
        p.setBrush(QColor(40, 40, 40));
        p.drawEllipse(QPointF(50, 140), 14, 14);
        p.drawEllipse(QPointF(190, 130), 14, 14);
    } else {  // pad set
        p.setBrush(QColor(70, 70, 75));
        for (int i = 0; i < 2; ++i) p.drawRoundedRect(QRectF(40 + i * 85, 55, 75, 70), 20, 20);
        p.setBrush(metal);
        p.drawRect(QRectF(40, 120, 160, 10));
    }
    p.end();
    return img;
}

}  // namespace

// Both formats encode the same drawing. JPEG is saved at quality 70.
QByteArray ItemPictureJpeg(int stokno) { return Save(DrawItem(stokno), "JPEG", 70); }
QByteArray ItemPicturePng(int stokno) { return Save(DrawItem(stokno), "PNG", -1); }

QByteArray AnnouncementJpeg(int index)
{
    Rng r(std::uint64_t(index) * 31 + 3);
    QImage img(600, 400, QImage::Format_RGB32);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient bg(0, 0, 600, 400);
    bg.setColorAt(0, QColor::fromHsv(r.Range(0, 359), 180, 220));
    bg.setColorAt(1, QColor::fromHsv(r.Range(0, 359), 200, 120));
    p.fillRect(img.rect(), bg);
    p.setPen(Qt::NoPen);
    // Seven translucent white circles. Their positions start at -40, so some hang over the edges
    // of the picture.
    for (int i = 0; i < 7; ++i) {
        p.setBrush(QColor(255, 255, 255, r.Range(40, 110)));
        const int d = r.Range(40, 180);
        p.drawEllipse(r.Range(-40, 560), r.Range(-40, 360), d, d);
    }
    p.setBrush(QColor(255, 255, 255, 200));
    p.drawRoundedRect(QRectF(60, 260, 480, 90), 18, 18);
    p.end();
    return Save(img, "JPEG", 60);
}

// ---- GIF -------------------------------------------------------------------------------

namespace {

class BitWriter {
public:
    // New code bits go above the pending ones, and whole bytes leave from the bottom. A 3-bit code
    // followed by a 5-bit code fills exactly one byte. Codes here are at most 12 bits and fewer
    // than 8 bits are ever pending, so the 32-bit accumulator does not overflow.
    void Put(unsigned code, int bits)
    {
        FAcc |= std::uint32_t(code) << FBits;
        FBits += bits;
        while (FBits >= 8) {
            FOut.push_back(char(FAcc & 0xFF));
            FAcc >>= 8;
            FBits -= 8;
        }
    }
    QByteArray Finish()
    {
        // The last partial byte is flushed with zeros in its high bits.
        if (FBits > 0) FOut.push_back(char(FAcc & 0xFF));
        FAcc = 0;
        FBits = 0;
        return FOut;
    }

private:
    QByteArray FOut;
    std::uint32_t FAcc = 0;
    int FBits = 0;
};

// LZW with the GIF rules: codes grow from minCode+1 bits up to 12, a clear code when the
// table is full.
QByteArray Lzw(const std::vector<unsigned char>& px, int minCode)
{
    // The clear and end codes follow the palette codes. With minCode 3, clear is 8, end is 9 and
    // the first new string gets code 10.
    const unsigned clear = 1u << minCode;
    const unsigned eoi = clear + 1;
    // The entry at cur * 256 + k holds the code for string cur followed by byte k. Every added
    // code is above eoi, so 0 can mean "none".
    std::vector<std::uint16_t> table(size_t(4096) * 256, 0);  // (code, byte) -> code, 0 = none
    int codeSize = minCode + 1;
    unsigned maxCode = eoi;
    BitWriter w;
    w.Put(clear, codeSize);
    // Empty pixel data still makes a valid stream: just the clear code and the end code.
    if (px.empty()) {
        w.Put(eoi, codeSize);
        return w.Finish();
    }
    unsigned cur = px[0];
    for (size_t i = 1; i < px.size(); ++i) {
        const unsigned k = px[i];
        std::uint16_t& slot = table[size_t(cur) * 256 + k];
        // The current string plus k is already known, so the match grows and nothing is emitted
        // yet.
        if (slot) {
            cur = slot;
            continue;
        }
        // Emits the longest match found and gives the string extended by k the next code.
        w.Put(cur, codeSize);
        slot = std::uint16_t(++maxCode);
        // The code width grows once the newest code no longer fits. With minCode 3 codes start at
        // 4 bits and become 5 bits when code 16 is assigned.
        if (maxCode >= (1u << codeSize)) ++codeSize;
        // At 4095 every 12-bit code is taken. The clear code is sent, the table is emptied and the
        // width starts over.
        if (maxCode == 4095) {
            w.Put(clear, codeSize);
            std::fill(table.begin(), table.end(), 0);
            codeSize = minCode + 1;
            maxCode = eoi;
        }
        cur = k;
    }
    // After the loop the last pending match is still unwritten. It goes out before the end code.
    w.Put(cur, codeSize);
    w.Put(eoi, codeSize);
    return w.Finish();
}

void Le16(QByteArray& b, int v)
{
    b.push_back(char(v & 0xFF));
    b.push_back(char((v >> 8) & 0xFF));
}
void Le32(QByteArray& b, unsigned v)
{
    for (int i = 0; i < 4; ++i) b.push_back(char((v >> (8 * i)) & 0xFF));
}

}  // namespace

QByteArray EncodeGif(int width, int height, const std::vector<unsigned int>& paletteRgb,
                     const std::vector<GifFrame>& frames)
{
    // Picks the smallest width, up to 8, whose table holds the palette. Six colours give 3 bits
    // and an 8-entry table. Palettes larger than 256 entries are cut to 256.
    int bits = 1;
    while ((1 << bits) < int(paletteRgb.size()) && bits < 8) ++bits;
    const int entries = 1 << bits;
    QByteArray g("GIF89a");
    Le16(g, width);
    Le16(g, height);
    // The flags say a global table is present, and store the table size and colour resolution as
    // bits - 1.
    g.push_back(char(0x80 | ((bits - 1) << 4) | (bits - 1)));  // global table, its size
    g.push_back(char(0));                                     // background
    g.push_back(char(0));                                     // aspect
    for (int i = 0; i < entries; ++i) {
        // Table entries beyond the given palette are filled with black.
        const unsigned c = i < int(paletteRgb.size()) ? paletteRgb[size_t(i)] : 0;
        g.push_back(char((c >> 16) & 0xFF));
        g.push_back(char((c >> 8) & 0xFF));
        g.push_back(char(c & 0xFF));
    }
    // Loop for ever.
    g.append("\x21\xFF\x0BNETSCAPE2.0\x03\x01\x00\x00\x00", 19);
    // GIF needs an LZW minimum code size of at least 2, so one-bit palettes use 2.
    const int minCode = bits < 2 ? 2 : bits;
    for (const auto& f : frames) {
        g.append("\x21\xF9\x04", 3);
        g.push_back(char(0x04));  // leave the frame in place
        Le16(g, f.DelayCs);
        // These two zeros are the transparent index, which is unused because the flags set no
        // transparency, and the extension's terminator.
        g.push_back(char(0));
        g.push_back(char(0));
        // The image descriptor covers the whole canvas from 0,0. Its zero flags mean no local
        // table and no interlacing.
        g.push_back(char(0x2C));
        Le16(g, 0);
        Le16(g, 0);
        Le16(g, width);
        Le16(g, height);
        g.push_back(char(0));
        g.push_back(char(minCode));
        const QByteArray data = Lzw(f.Pixels, minCode);
        // The data goes out in sub-blocks of at most 255 bytes, each led by its length. For
        // example, 600 bytes become 255, 255 and 90. A zero-length block then ends the image.
        for (qsizetype i = 0; i < data.size(); i += 255) {
            const qsizetype n = std::min<qsizetype>(255, data.size() - i);
            g.push_back(char(n));
            g.append(data.constData() + i, n);
        }
        g.push_back(char(0));
    }
    g.push_back(char(0x3B));
    return g;
}

QByteArray EncodeBmp(int width, int height, const std::vector<unsigned int>& paletteRgb,
                     const std::vector<unsigned char>& pixels)
{
    // Rows are padded to a multiple of 4 bytes: a width of 240 stays 240, while 241 becomes 244.
    const int stride = (width + 3) & ~3;
    const unsigned colours = 256;
    // A 14-byte file header and a 40-byte info header come first, then 256 four-byte palette
    // entries, so pixel data starts at byte 1078.
    const unsigned offset = 54 + colours * 4;
    const unsigned dataSize = unsigned(stride * height);
    QByteArray b("BM");
    Le32(b, offset + dataSize);
    Le32(b, 0);
    Le32(b, offset);
    Le32(b, 40);
    Le32(b, unsigned(width));
    Le32(b, unsigned(height));  // positive: bottom row first
    Le16(b, 1);
    Le16(b, 8);
    Le32(b, 0);  // no compression
    Le32(b, dataSize);
    Le32(b, 2835);
    Le32(b, 2835);
    Le32(b, colours);
    Le32(b, 0);
    // Palette entries are written as blue, green, red and a zero byte. Entries past the given
    // palette are black.
    for (unsigned i = 0; i < colours; ++i) {
        const unsigned c = i < paletteRgb.size() ? paletteRgb[i] : 0;
        b.push_back(char(c & 0xFF));
        b.push_back(char((c >> 8) & 0xFF));
        b.push_back(char((c >> 16) & 0xFF));
        b.push_back(char(0));
    }
    // The caller's rows come top first, so they are written from the last row upward, each padded
    // to the stride.
    for (int y = height - 1; y >= 0; --y) {
        b.append(reinterpret_cast<const char*>(pixels.data()) + size_t(y) * size_t(width), width);
        for (int p = width; p < stride; ++p) b.push_back(char(0));
    }
    return b;
}

namespace {

// Animated stripes with a travelling light: cheap to draw in palette indexes.
std::vector<GifFrame> StripeFrames(int w, int h, int frames, int bands)
{
    std::vector<GifFrame> out;
    for (int f = 0; f < frames; ++f) {
        GifFrame fr;
        fr.DelayCs = 15;
        fr.Pixels.resize(size_t(w) * size_t(h));
        // The light moves right from frame to frame. With width 409 and 6 frames, frame 3 puts it
        // at x = 204.
        const int lightX = (f * w) / frames;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Bands are 24 pixels wide along x + y and shift by 6 pixels per frame.
                int idx = ((x + y + f * 6) / 24) % bands;  // diagonal bands 0..bands-1
                const int dx = x - lightX;
                if (dx > -30 && dx < 30 && y > h / 4 && y < 3 * h / 4) idx = bands;  // the light
                // The frame rows are checked last, so they cover the light. Indexes bands and
                // bands + 1 are used, so the palette needs bands + 2 entries.
                if (y < 4 || y >= h - 4) idx = bands + 1;                              // frame
                fr.Pixels[size_t(y) * size_t(w) + size_t(x)] = static_cast<unsigned char>(idx);
            }
        out.push_back(std::move(fr));
    }
    return out;
}

}  // namespace

QByteArray MainBannerGif()
{
    // Six entries: four band colours, the light and the frame.
    const std::vector<unsigned int> pal{0xB71C1C, 0xC62828, 0xD32F2F, 0xE53935, 0xFFEB3B, 0x212121};
    return EncodeGif(409, 100, pal, StripeFrames(409, 100, 6, 4));
}

QByteArray UpperBannerGif()
{
    const std::vector<unsigned int> pal{0x0D47A1, 0x1565C0, 0x1976D2, 0xFFFFFF, 0x263238};
    return EncodeGif(800, 60, pal, StripeFrames(800, 60, 4, 3));
}

QByteArray LowerBannerBmp()
{
    const int w = 240, h = 40;
    std::vector<unsigned int> pal;
    // 32 gradient entries come first. x * 32 / w maps x from 0 to 239 onto 0 to 31, and index 32
    // is the yellow of the blocks.
    for (unsigned i = 0; i < 32; ++i) pal.push_back(((40 + i * 5) << 16) | ((90 + i * 3) << 8) | 170);
    pal.push_back(0xFFD600);
    std::vector<unsigned char> px(size_t(w) * size_t(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            unsigned char idx = static_cast<unsigned char>((x * 32) / w);
            // The blocks are 20 pixels wide, one every 60 pixels (x 0–19, 60–79, and so on), in
            // rows 13 to 27.
            if ((x / 20) % 3 == 0 && y > 12 && y < 28) idx = 32;
            px[size_t(y) * size_t(w) + size_t(x)] = idx;
        }
    return EncodeBmp(w, h, pal, px);
}

// Two upper-case digits per byte, so bytes 0x0A and 0xFF become "0AFF".
QString HexText(const QByteArray& bytes) { return QString::fromLatin1(bytes.toHex().toUpper()); }

}  // namespace standin
