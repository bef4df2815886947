// Pictures from outside: the four formats the client expects are read with their canvas
// and frame count; a header that claims a canvas or an animation out of reason, another
// format, or a format other than the one asked for is refused before anything is decoded.
#include "platform/gui/picturereader.h"
#include "tests/fixtures/hostile.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QTest>

namespace {

// Real encoder output for a plain w by h picture; if the installed plugins cannot write a format,
// qFatal ends the whole run.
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

}  // namespace

class TestPictureReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // 4096 x 4096, or 16,777,216 pixels, is the largest canvas any row accepts, while the tall GIF
    // shows that one long side alone is no reason to refuse a 60,000-pixel picture.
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
        QTest::newRow("4096 x 4096") << hostile::Claiming("PNG", 4096, 4096) << QByteArray("png") << QSize(4096, 4096) << 1;
    }
    // Each picture is read twice, once with the format detected and once with it named in upper
    // case. Both must give the same canvas, even though detection reports the name in lower case.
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

    // One picture the size of the canvas comes back, while the optional info still counts all 50
    // frames.
    void decodesTheFirstFrame()
    {
        gui::TPictureInfo info;
        const QImage image = gui::ReadPicture(hostile::GifBomb(400, 100, 50), nullptr, &info);
        QCOMPARE(image.size(), QSize(400, 100));
        QCOMPARE(info.Frames, 50);
        QCOMPARE(gui::ReadPicture(Encoded(64, 100, "JPEG"), "JPEG").size(), QSize(64, 100));
        QCOMPARE(gui::ReadPictureOrNull(Encoded(64, 100, "JPEG"), "JPEG").size(), QSize(64, 100));
    }

    // Frames count against the limit too: 400 x 100 x 50 is 2,000,000 pixels and passes, but 2000
    // x 2000 x 9 is 36,000,000 and is refused, though a single such frame is under the accepted
    // 4096 x 4096.
    void refusesBeforeDecoding_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QByteArray>("asked");
        QTest::addColumn<QString>("error");
        const QString large = QStringLiteral("EPictureTooLarge"), invalid = QStringLiteral("EInvalidGraphic");
        QTest::newRow("gif: 4000 x 4000, 500 frames") << hostile::GifBomb(4000, 4000, 500) << QByteArray() << large;
        QTest::newRow("gif: 5000 x 5000 canvas") << hostile::GifBomb(5000, 5000, 1) << QByteArray() << large;
        QTest::newRow("gif: 2000 x 2000, 9 frames") << hostile::GifBomb(2000, 2000, 9) << QByteArray() << large;
        QTest::newRow("png: 5000 x 4000") << hostile::Claiming("PNG", 5000, 4000) << QByteArray() << large;
        QTest::newRow("png: 20000 x 20000") << hostile::Claiming("PNG", 20000, 20000) << QByteArray() << large;
        QTest::newRow("png: 8192 x 2049") << hostile::Claiming("PNG", 8192, 2049) << QByteArray() << large;
        QTest::newRow("bmp: 5000 x 5000") << hostile::Claiming("BMP", 5000, 5000) << QByteArray() << large;
        QTest::newRow("jpeg: 5000 x 5000") << hostile::Claiming("JPEG", 5000, 5000) << QByteArray("JPEG") << large;
        // 9 << 20 appends 9,437,184 zero bytes to an 8 x 8 PNG, so the input's size alone is
        // refused.
        QTest::newRow("9 MB") << Encoded(8, 8, "PNG").append(QByteArray(9 << 20, '\0')) << QByteArray() << large;
        // A sound picture in a format other than the one asked for is invalid; it is not read as
        // what it really is.
        QTest::newRow("png asked as jpeg") << Encoded(8, 8, "PNG") << QByteArray("JPEG") << invalid;
        QTest::newRow("jpeg asked as bmp") << Encoded(8, 8, "JPEG") << QByteArray("BMP") << invalid;
        QTest::newRow("tiff") << Encoded(8, 8, "TIFF") << QByteArray() << invalid;
        QTest::newRow("ico") << Encoded(8, 8, "ICO") << QByteArray() << invalid;
        QTest::newRow("empty") << QByteArray() << QByteArray() << invalid;
        QTest::newRow("text") << QByteArray("<html>resim yok</html>") << QByteArray() << invalid;
        // Nine bytes hold the six-byte GIF signature and only part of the canvas size that follows
        // it.
        QTest::newRow("cut gif") << hostile::PlainGif(40, 60).left(9) << QByteArray() << invalid;
    }
    // Inspecting and fully reading must refuse with the same class. Since only EInvalidGraphic is
    // caught, the too-large refusal must derive from it, and ClassName tells the two apart. If
    // nothing is thrown, thrown stays empty and the comparison fails.
    void refusesBeforeDecoding()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QByteArray, asked);
        QFETCH(QString, error);
        const char* format = asked.isEmpty() ? nullptr : asked.constData();
        for (int step = 0; step < 2; ++step) {
            QString thrown;
            try {
                if (step == 0)
                    gui::InspectPicture(bytes, format);
                else
                    gui::ReadPicture(bytes, format);
            } catch (const EInvalidGraphic& e) {
                thrown = e.ClassName();
            }
            QCOMPARE(thrown, error);
        }
        // The OrNull variant turns each of these refusals into a null image instead of an
        // exception.
        QVERIFY(gui::ReadPictureOrNull(bytes, format).isNull());
    }
};

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    TestPictureReader t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_picturereader.moc"
