// Pictures from outside: the four formats the client expects are read with their canvas
// and frame count; a header that claims a canvas or an animation out of reason, another
// format, or a format other than the one asked for is refused before anything is decoded.
#include "platform/gui/picturereader.h"
#include "tests/fixtures/hostile.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QTest>
#include <QtEndian>

namespace {

QByteArray Encoded(int w, int h, const char* format)
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    if (!image.save(&b, format)) qFatal("cannot write %s", format);
    return bytes;
}

quint32 Crc32(const char* p, int n)
{
    quint32 c = 0xFFFFFFFFu;
    for (int i = 0; i < n; ++i) {
        c ^= uchar(p[i]);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
    }
    return ~c;
}

// The same small picture with a header that claims w x h.
QByteArray Claiming(const char* format, int w, int h)
{
    QByteArray b = Encoded(8, 8, format);
    const QByteArray f(format);
    if (f == "PNG") {
        qToBigEndian<quint32>(quint32(w), b.data() + 16);
        qToBigEndian<quint32>(quint32(h), b.data() + 20);
        qToBigEndian<quint32>(Crc32(b.constData() + 12, 17), b.data() + 29);
    } else if (f == "BMP") {
        qToLittleEndian<qint32>(w, b.data() + 18);
        qToLittleEndian<qint32>(h, b.data() + 22);
    } else if (f == "JPEG") {
        const qsizetype sof = b.indexOf("\xFF\xC0");
        if (sof < 0) qFatal("no frame header");
        qToBigEndian<quint16>(quint16(h), b.data() + sof + 5);
        qToBigEndian<quint16>(quint16(w), b.data() + sof + 7);
    }
    return b;
}

}  // namespace

class TestPictureReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void readsTheExpectedFormats_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("frames");
        QTest::newRow("png") << Encoded(64, 100, "PNG") << QByteArray("png") << QSize(64, 100) << 1;
        QTest::newRow("jpeg") << Encoded(64, 100, "JPEG") << QByteArray("jpeg") << QSize(64, 100) << 1;
        QTest::newRow("bmp") << Encoded(64, 100, "BMP") << QByteArray("bmp") << QSize(64, 100) << 1;
        QTest::newRow("gif") << hostile::PlainGif(40, 60) << QByteArray("gif") << QSize(40, 60) << 1;
        QTest::newRow("tall gif") << hostile::PlainGif(2, 30000) << QByteArray("gif") << QSize(2, 30000) << 1;
        // The canvas, not the one-pixel frames, is what every frame decodes to.
        QTest::newRow("animation") << hostile::GifBomb(400, 100, 50) << QByteArray("gif") << QSize(400, 100) << 50;
        QTest::newRow("4096 x 4096") << Claiming("PNG", 4096, 4096) << QByteArray("png") << QSize(4096, 4096) << 1;
    }
    void readsTheExpectedFormats()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, format);
        QFETCH(QSize, size);
        QFETCH(int, frames);
        const gui::TPictureInfo info = gui::InspectPicture(bytes);
        QCOMPARE(info.Format, format);
        QCOMPARE(info.Size, size);
        QCOMPARE(info.Frames, frames);
        QCOMPARE(gui::InspectPicture(bytes, format.toUpper().constData()).Size, size);
    }

    void decodesTheFirstFrame()
    {
        gui::TPictureInfo info;
        const QImage image = gui::ReadPicture(hostile::GifBomb(400, 100, 50), nullptr, &info);
        QCOMPARE(image.size(), QSize(400, 100));
        QCOMPARE(info.Frames, 50);
        QCOMPARE(gui::ReadPicture(Encoded(64, 100, "JPEG"), "JPEG").size(), QSize(64, 100));
        QCOMPARE(gui::ReadPictureOrNull(Encoded(64, 100, "JPEG"), "JPEG").size(), QSize(64, 100));
    }

    void refusesBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("asked");
        QTest::newRow("gif: 4000 x 4000, 500 frames") << hostile::GifBomb(4000, 4000, 500) << QByteArray();
        QTest::newRow("gif: 5000 x 5000 canvas") << hostile::GifBomb(5000, 5000, 1) << QByteArray();
        QTest::newRow("gif: 2000 x 2000, 9 frames") << hostile::GifBomb(2000, 2000, 9) << QByteArray();
        QTest::newRow("png: 5000 x 4000") << Claiming("PNG", 5000, 4000) << QByteArray();
        QTest::newRow("png: 20000 x 20000") << Claiming("PNG", 20000, 20000) << QByteArray();
        QTest::newRow("png: 8192 x 2049") << Claiming("PNG", 8192, 2049) << QByteArray();
        QTest::newRow("bmp: 5000 x 5000") << Claiming("BMP", 5000, 5000) << QByteArray();
        QTest::newRow("jpeg: 5000 x 5000") << Claiming("JPEG", 5000, 5000) << QByteArray("JPEG");
        QTest::newRow("png asked as jpeg") << Encoded(8, 8, "PNG") << QByteArray("JPEG");
        QTest::newRow("jpeg asked as bmp") << Encoded(8, 8, "JPEG") << QByteArray("BMP");
        QTest::newRow("tiff") << Encoded(8, 8, "TIFF") << QByteArray();
        QTest::newRow("ico") << Encoded(8, 8, "ICO") << QByteArray();
        QTest::newRow("empty") << QByteArray() << QByteArray();
        QTest::newRow("text") << QByteArray("<html>resim yok</html>") << QByteArray();
        QTest::newRow("cut gif") << hostile::PlainGif(40, 60).left(9) << QByteArray();
        QTest::newRow("9 MB") << Encoded(8, 8, "PNG").append(QByteArray(9 << 20, '\0')) << QByteArray();
    }
    void refusesBeforeDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, asked);
        const char* format = asked.isEmpty() ? nullptr : asked.constData();
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, gui::InspectPicture(bytes, format));
        QVERIFY_THROWS_EXCEPTION(EInvalidGraphic, gui::ReadPicture(bytes, format));
        QVERIFY(gui::ReadPictureOrNull(bytes, format).isNull());
    }
};

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    TestPictureReader t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_picturereader.moc"
