/*
 * Drives TAsyncResim against a loopback HTTP server defined here and checks which addresses start
 * a download, which answers become the picture, and that errors, aborts and oversized bodies leave
 * the control usable. Where a test checks it, no box is presented. TPictureServer picks a canned
 * answer by request path and counts requests per path. It can also trickle a slow body on a 50 ms
 * timer and count clients that leave early. Tests register answers with Set, call SetUrl with
 * Url(...), and wait on a spy of the control's QNetworkAccessManager::finished, whose count adds
 * up across downloads. The last test checks PictureRect and painting without any network.
 */
#include "server/asyncresimu.h"

#include "tests/fixtures/hostile.h"
#include "tests/platform/gui/recordingpresenter.h"
#include "tests/standin/standinsunucu.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <map>

namespace {

// A small web server of the test on a loopback port: fixed answers by path, a count of
// the requests, and slow answers that trickle their body and notice a client that goes.
class TPictureServer : public QObject {
public:
    // One canned answer. Status goes verbatim into the status line, and Content-Length always
    // announces the whole Body, so a slow answer that is cut short looks incomplete to the client.
    struct TAnswer {
        QByteArray ContentType;
        QByteArray Body;
        int Status = 200;
        bool Slow = false;  // 1 KiB every 50 ms
    };

    // Listening on port 0 lets the system choose a free loopback port, which Url reads back. A
    // failed listen is recorded by QVERIFY and ends the constructor early.
    TPictureServer()
    {
        QVERIFY(FServer.listen(QHostAddress::LocalHost, 0));
        // Several connections can be pending when the signal is handled, so the loop takes every
        // one rather than only the first.
        connect(&FServer, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = FServer.nextPendingConnection())
                Serve(s);
        });
    }

    QString Url(const QString& path) const
    {
        return QStringLiteral("http://127.0.0.1:%1%2").arg(FServer.serverPort()).arg(path);
    }
    // A later Set for the same path replaces the earlier answer.
    void Set(const QString& path, TAnswer a) { FAnswers[path] = std::move(a); }
    // A path that was never requested counts 0.
    int Requests(const QString& path) const { return FRequests.value(path); }
    // Counted once per slow answer, by whichever handler first notices that the client is gone.
    // Both handlers stop the timer, so the other one does not count it again.
    int SlowAborted = 0;    // slow answers whose client went before the end
    // Slow answers whose last block was written before the client left.
    int SlowCompleted = 0;
    qsizetype SlowSent = 0;  // bytes of slow answers written so far

private:
    // The buffer is shared with the read handler, so headers split across several reads accumulate
    // until the blank line that ends them. Only the request line is parsed, and each connection
    // gets one answer.
    void Serve(QTcpSocket* s)
    {
        auto buffer = std::make_shared<QByteArray>();
        // The socket frees itself on disconnect. The slow path's QPointer then turns null, and its
        // timer, parented to the socket, goes with it.
        connect(s, &QTcpSocket::disconnected, s, &QObject::deleteLater);
        connect(s, &QTcpSocket::readyRead, this, [this, s, buffer] {
            buffer->append(s->readAll());
            if (!buffer->contains("\r\n\r\n"))
                return;
            // A request line such as "GET /p HTTP/1.1" splits into three parts, and the path is
            // the second.
            const QList<QByteArray> line = buffer->left(buffer->indexOf("\r\n")).split(' ');
            buffer->clear();
            // A request line with no space is counted under an empty path and answered as unknown.
            const QString path = line.size() > 1 ? QString::fromLatin1(line[1]) : QString();
            FRequests[path] += 1;
            const auto it = FAnswers.find(path);
            // Any path without an answer gets a 404 with an HTML page, which
            // notFoundKeepsThePicture relies on.
            TAnswer a = it == FAnswers.end() ? TAnswer{"text/html", "<html>yok</html>", 404, false} : it->second;
            QByteArray head = "HTTP/1.1 " + QByteArray::number(a.Status) + " X\r\nContent-Type: " + a.ContentType +
                              "\r\nContent-Length: " + QByteArray::number(a.Body.size()) + "\r\nConnection: close\r\n\r\n";
            // disconnectFromHost lets Qt write pending data before closing, so the whole body
            // arrives before the connection ends.
            if (!a.Slow) {
                s->write(head + a.Body);
                s->disconnectFromHost();
                return;
            }
            // The headers and the first 1 KiB go out at once; the timer writes the rest one block
            // per tick.
            s->write(head + a.Body.left(1024));
            // The count of bytes sent is shared by the timer and disconnect handlers, so either
            // can tell whether the body ended.
            auto sent = std::make_shared<qsizetype>(1024);
            auto* timer = new QTimer(s);
            // Tracks the socket across ticks. It becomes null once the socket's deferred deletion
            // has run.
            QPointer<QTcpSocket> guard(s);
            connect(timer, &QTimer::timeout, this, [this, guard, timer, sent, body = a.Body] {
                if (!guard || guard->state() != QAbstractSocket::ConnectedState) {
                    ++SlowAborted;
                    timer->stop();
                    return;
                }
                // mid past the end yields the shorter tail. For a 2500-byte body the ticks write
                // bytes 1024 to 2047, then the last 452, after which sent is 3072 and the answer
                // counts as completed.
                guard->write(body.mid(*sent, 1024));
                *sent += 1024;
                // Grows by a full block per tick and leaves out the first block written with the
                // headers, so three ticks give 3072.
                SlowSent += 1024;
                if (*sent >= body.size()) {
                    ++SlowCompleted;
                    timer->stop();
                    guard->disconnectFromHost();
                }
            });
            // Catches a client that leaves between ticks. After a completed answer, sent has
            // reached the size and the timer is stopped, so the server's own close is not counted
            // as an abort.
            connect(s, &QTcpSocket::disconnected, this, [this, timer, sent, size = a.Body.size()] {
                if (*sent < size && timer->isActive()) {
                    ++SlowAborted;
                    timer->stop();
                }
            });
            timer->start(50);
        });
    }

    QTcpServer FServer;
    std::map<QString, TAnswer> FAnswers;
    QHash<QString, int> FRequests;
};

// Writes the image into memory in the named Qt image format. The result is empty when no writer
// for that format is available.
QByteArray Encoded(const QImage& img, const char* format)
{
    QByteArray out;
    QBuffer b(&out);
    b.open(QIODevice::WriteOnly);
    img.save(&b, format);
    return out;
}

// RGB32 has no alpha channel, so the picture is fully opaque.
QImage Filled(int w, int h, QColor c)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(c);
    return img;
}

// True when the control's client has no request open (finished answers are freed): no
// answer can come any more.
bool NoRequestOpen(TAsyncResim& r)
{
    // The manager is the parent of the replies it creates, so an empty child list means none is
    // still alive.
    return r.HttpClient()->findChildren<QNetworkReply*>().isEmpty();
}

// Waits until the control's client has finished `n` requests in all.
bool WaitFinished(TAsyncResim&, QSignalSpy& spy, int n)
{
    // The spy counts every finished signal since it was made, so after one download a second one
    // is awaited with n = 2. The wait gives up after 10 s.
    return QTest::qWaitFor([&] { return spy.count() >= n; }, 10000);
}

// The explicit length is needed because the literal holds zero bytes that would otherwise end it.
// It serves as a GIF body that must not be shown.
const QByteArray kGif("GIF89a\x01\x00\x01\x00\x80\x00\x00\xff\xff\xff\x00\x00\x00!\xf9\x04\x01\x00\x00\x00\x00,"
                      "\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;",
                      43);

}  // namespace

class TstAsyncResim : public QObject {
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Several rows below send JPEG bodies, which would otherwise be empty and test nothing.
        QVERIFY(!Encoded(Filled(4, 4, Qt::red), "JPEG").isEmpty());  // the JPEG plugin is there
    }

    // Setting the same address twice must start one request and emit Changed once, and the address
    // must be kept.
    void sameAddressTwiceStartsOneDownload()
    {
        TPictureServer web;
        web.Set("/resimgoster.ashx?id=7", {"image/png", Encoded(Filled(40, 20, Qt::red), "PNG")});
        TAsyncResim r;
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        QSignalSpy changed(&r, &TAsyncResim::Changed);
        r.SetUrl(web.Url("/resimgoster.ashx?id=7"));
        r.SetUrl(web.Url("/resimgoster.ashx?id=7"));
        QVERIFY(WaitFinished(r, done, 1));
        QCOMPARE(r.Picture().size(), QSize(40, 20));
        QCOMPARE(changed.count(), 1);
        QTRY_VERIFY(NoRequestOpen(r));  // nothing more is on its way
        // The server's count, not the spy, proves the second SetUrl sent nothing.
        QCOMPARE(web.Requests("/resimgoster.ashx?id=7"), 1);
        QCOMPARE(r.Url(), web.Url("/resimgoster.ashx?id=7"));
    }

    // An empty address in between makes the old address new again, so setting it starts a second
    // request.
    void emptyAddressStartsNothingAndTheOldOneAgainDownloads()
    {
        TPictureServer web;
        web.Set("/a.png", {"image/png", Encoded(Filled(8, 8, Qt::blue), "PNG")});
        TAsyncResim r;
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        r.SetUrl(web.Url("/a.png"));
        QVERIFY(WaitFinished(r, done, 1));
        r.SetUrl(QString());
        QCOMPARE(r.Url(), QString());
        QTRY_VERIFY(NoRequestOpen(r));  // nothing more is on its way
        // Still one finished signal, so the empty address started no request of its own.
        QCOMPARE(done.count(), 1);
        r.SetUrl(web.Url("/a.png"));
        QVERIFY(WaitFinished(r, done, 2));
        QCOMPARE(web.Requests("/a.png"), 2);
    }

    // The rows expect the text after the first six characters of Content-Type, in any case, to be
    // png, jpg, jpeg or bmp, and the body to decode in that format. So "xxxxxxpng" passes and
    // "png" is too short. A parameter suffix or a GIF fails, and a PNG sent as image/jpeg is
    // rejected.
    void formatByContentType_data()
    {
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("shown");
        const QImage green = Filled(30, 10, Qt::green);
        QTest::newRow("image/PNG upper case") << QByteArray("image/PNG") << Encoded(green, "PNG") << true;
        QTest::newRow("image/jpg") << QByteArray("image/jpg") << Encoded(green, "JPEG") << true;
        QTest::newRow("image/jpeg") << QByteArray("image/jpeg") << Encoded(green, "JPEG") << true;
        QTest::newRow("image/bmp") << QByteArray("image/bmp") << Encoded(green, "BMP") << true;
        QTest::newRow("any six characters") << QByteArray("xxxxxxpng") << Encoded(green, "PNG") << true;
        QTest::newRow("image/gif ignored") << QByteArray("image/gif") << kGif << false;
        QTest::newRow("parameters ignored") << QByteArray("image/png; charset=binary") << Encoded(green, "PNG") << false;
        QTest::newRow("html error page") << QByteArray("text/html") << QByteArray("<html><body>Hata</body></html>") << false;
        QTest::newRow("short content type") << QByteArray("png") << Encoded(green, "PNG") << false;
        QTest::newRow("lying content type") << QByteArray("image/jpeg") << Encoded(green, "PNG") << false;
        QTest::newRow("broken body") << QByteArray("image/png") << QByteArray("\x89PNG\r\n\x1a\nbozuk veri") << false;
        QTest::newRow("empty body") << QByteArray("image/png") << QByteArray() << false;
        // Fifty MiB of one repeated byte under an image type must be rejected without being shown.
        QTest::newRow("50 MB of noise") << QByteArray("image/jpeg") << QByteArray(50 * 1024 * 1024, '\x5a') << false;
    }
    void formatByContentType()
    {
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(bool, shown);
        // Records every box presented while it exists, so Count stays at 0 only if no path of the
        // download shows a message.
        gui::TRecordingPresenter rec;
        TPictureServer web;
        web.Set("/p", {contentType, body});
        TAsyncResim r;
        const QImage old = Filled(5, 5, Qt::red);
        // An old picture is set first, so a rejected answer can be seen to leave it untouched and
        // emit no Changed.
        r.SetPicture(old);
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        QSignalSpy changed(&r, &TAsyncResim::Changed);
        r.SetUrl(web.Url("/p"));
        QVERIFY(WaitFinished(r, done, 1));
        if (shown) {
            QCOMPARE(r.Picture().size(), QSize(30, 10));
            QCOMPARE(changed.count(), 1);
        } else {
            QCOMPARE(r.Picture(), old);
            QCOMPARE(changed.count(), 0);
        }
        QCOMPARE(rec.Count(), 0);  // never a message
    }

    // Half of a valid JPEG. The test accepts either no picture or the full 64 by 64 one, and only
    // requires the control to come through.
    void truncatedJpegDoesNotBreakTheControl()
    {
        TPictureServer web;
        const QByteArray jpeg = Encoded(Filled(64, 64, Qt::darkCyan), "JPEG");
        web.Set("/t.jpg", {"image/jpeg", jpeg.left(jpeg.size() / 2)});
        TAsyncResim r;
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        r.SetUrl(web.Url("/t.jpg"));
        QVERIFY(WaitFinished(r, done, 1));
        QVERIFY(r.Picture().isNull() || r.Picture().size() == QSize(64, 64));
    }

    // A 404 answer must leave the earlier picture in place.
    void notFoundKeepsThePicture()
    {
        TPictureServer web;  // no answer set: 404 with an HTML page
        TAsyncResim r;
        r.SetPicture(Filled(3, 3, Qt::yellow));
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        r.SetUrl(web.Url("/resimgoster.ashx?id=0"));
        QVERIFY(WaitFinished(r, done, 1));
        QCOMPARE(r.Picture().size(), QSize(3, 3));
    }

    void refusedConnectionShowsNothing()
    {
        gui::TRecordingPresenter rec;
        quint16 port;
        {
            // The server closes when this scope ends, leaving a port that nothing listens on.
            QTcpServer s;
            QVERIFY(s.listen(QHostAddress::LocalHost, 0));
            port = s.serverPort();
        }
        TAsyncResim r;
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        r.SetUrl(QStringLiteral("http://127.0.0.1:%1/x.png").arg(port));
        // A refused connection still ends with a finished signal, and neither a picture nor a box
        // appears.
        QVERIFY(WaitFinished(r, done, 1));
        QVERIFY(r.Picture().isNull());
        QCOMPARE(rec.Count(), 0);
    }

    void addressesThatAreNoWebAddressChangeNothing_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("relative") << "resimgoster.ashx?id=5";
        QTest::newRow("no host") << "http://";
        QTest::newRow("unknown scheme") << "gopher://127.0.0.1/x.png";
        QTest::newRow("blanks and symbols") << " %%% :// ";
    }
    // The text is stored as given. A finished signal still arrives, and it leaves the picture
    // alone and presents no box.
    void addressesThatAreNoWebAddressChangeNothing()
    {
        QFETCH(QString, url);
        gui::TRecordingPresenter rec;
        TAsyncResim r;
        r.SetPicture(Filled(6, 6, Qt::cyan));
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        r.SetUrl(url);
        QCOMPARE(r.Url(), url);
        QVERIFY(WaitFinished(r, done, 1));
        QCOMPARE(r.Picture().size(), QSize(6, 6));
        QCOMPARE(rec.Count(), 0);
    }

    void destroyDuringASlowDownloadAborts()
    {
        TPictureServer web;
        // Two copies of a 600 by 600 BMP trickled at 1 KiB per 50 ms cannot finish during the
        // test. The content type is then changed to image/bmp.
        TPictureServer::TAnswer slow{"image/png", Encoded(Filled(600, 600, Qt::magenta), "BMP").repeated(2), 200, true};
        slow.ContentType = "image/bmp";
        web.Set("/yavas.bmp", slow);
        // Made on the heap so it can be deleted in the middle of the download.
        auto* r = new TAsyncResim;
        r->SetUrl(web.Url("/yavas.bmp"));
        QTRY_COMPARE(web.Requests("/yavas.bmp"), 1);
        QTRY_VERIFY(web.SlowSent >= 3 * 1024);  // a few blocks are on their way
        // Deleting the control while blocks are still coming must drop its connection, which the
        // server sees as one aborted slow answer.
        delete r;
        QTRY_COMPARE_WITH_TIMEOUT(web.SlowAborted, 1, 5000);
        // Whatever the deleted control's client had queued is delivered now and finds
        // nothing to touch.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // The slow answer never reached its end.
        QCOMPARE(web.SlowCompleted, 0);
    }

    void newAddressDuringADownloadWins()
    {
        TPictureServer web;
        // The padding adds 200 blocks, at least 10 s at 50 ms each, so the old download is still
        // running when the address changes.
        TPictureServer::TAnswer slow{"image/png", Encoded(Filled(300, 300, Qt::black), "PNG"), 200, true};
        slow.Body += QByteArray(200 * 1024, '\0');  // keep it running for a while
        web.Set("/eski.png", slow);
        web.Set("/yeni.png", {"image/png", Encoded(Filled(12, 34, Qt::white), "PNG")});
        TAsyncResim r;
        QSignalSpy changed(&r, &TAsyncResim::Changed);
        r.SetUrl(web.Url("/eski.png"));
        // Waiting until the old request reaches the server makes sure the switch happens during a
        // download, not before it starts.
        QTRY_COMPARE(web.Requests("/eski.png"), 1);
        r.SetUrl(web.Url("/yeni.png"));
        QTRY_COMPARE(changed.count(), 1);
        QCOMPARE(r.Picture().size(), QSize(12, 34));
        // The old download is dropped, and afterwards the picture is still the one from the new
        // address.
        QTRY_COMPARE_WITH_TIMEOUT(web.SlowAborted, 1, 5000);
        QCOMPARE(r.Picture().size(), QSize(12, 34));
    }

    // The stand-in's picture page answers with a body that never ends, or announces one far
    // larger than a picture: the download is cut off at the cap, the memory does not grow,
    // the old picture stays, and the next address loads as usual.
    void bodyBeyondTheCapIsCutOff_data()
    {
        QTest::addColumn<bool>("endless");
        QTest::newRow("endless") << true;
        QTest::newRow("announced 50 MB") << false;
    }
    void bodyBeyondTheCapIsCutOff()
    {
        QFETCH(bool, endless);
        gui::TRecordingPresenter rec;
        TStandinSunucu s;
        standin::TFault fault{endless ? standin::TFault::Kind::Endless : standin::TFault::Kind::Body};
        if (!endless) {
            auto body = std::make_shared<std::string>(size_t(50) << 20, '\0');
            body->replace(0, 3, "\xFF\xD8\xFF");
            fault.Body = body;
        }
        s.S->Web().SetFault("/resimgoster.ashx", fault);
        const QString base = QStringLiteral("http://127.0.0.1:%1/resimgoster.ashx?id=").arg(s.S->WebPort());
        TAsyncResim r;
        const QImage old = Filled(5, 5, Qt::red);
        r.SetPicture(old);
        QSignalSpy done(r.HttpClient(), &QNetworkAccessManager::finished);
        QSignalSpy changed(&r, &TAsyncResim::Changed);
        // The peak is reset just before the download, so grown measures only what the capped
        // download added.
        QVERIFY(hostile::ResetPeak());
        const qint64 before = hostile::PeakKiB();
        r.SetUrl(base + QStringLiteral("1"));
        QVERIFY(WaitFinished(r, done, 1));
        // Measured right after the first download finishes, before the second one can add memory
        // of its own.
        const qint64 grown = hostile::PeakKiB() - before;
        QCOMPARE(r.Picture(), old);
        QCOMPARE(changed.count(), 0);
        QTRY_VERIFY(NoRequestOpen(r));
        // With the fault gone the next address gets a real picture, which shows the cut-off left
        // the control working.
        s.S->Web().ClearFaults();
        // Ids 1 and 2 make two distinct addresses, so this SetUrl is not taken for a repeat of the
        // first.
        r.SetUrl(base + QStringLiteral("2"));
        QVERIFY(WaitFinished(r, done, 2));
        QCOMPARE(changed.count(), 1);
        QVERIFY(!r.Picture().isNull() && r.Picture() != old);
        QCOMPARE(rec.Count(), 0);
        // 32 × 1024 KiB is 32 MiB, below the 50 MiB body, so buffering the whole announced body
        // would break the bound.
        HOSTILE_MEMORY_BOUND(grown < 32 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(grown)));
    }

    // In a 200 by 100 control, a 40 by 40 picture scales by min(200/40, 100/40) = 2.5 to 100 by
    // 100 and is centred at x = 50. A 400 by 100 picture scales by min(0.5, 1) = 0.5 to 200 by 50
    // at y = 25, so small pictures are enlarged too.
    void pictureIsStretchedProportionallyAndCentred()
    {
        TAsyncResim r;
        r.resize(200, 100);
        r.SetPicture(Filled(40, 40, Qt::red));
        QCOMPARE(r.PictureRect(), QRect(50, 0, 100, 100));
        r.SetPicture(Filled(400, 100, Qt::red));
        QCOMPARE(r.PictureRect(), QRect(0, 25, 200, 50));
        QVERIFY(!r.autoFillBackground());
        QVERIFY(r.Stretch() && r.Proportional() && r.Center() && r.Transparent());
        QImage shot(r.size(), QImage::Format_ARGB32);
        shot.fill(Qt::transparent);
        r.render(&shot, QPoint(), QRegion(), QWidget::DrawChildren);  // no window ground: only what the control paints
        // The centre pixel lies inside the painted picture.
        QCOMPARE(shot.pixelColor(100, 50), QColor(Qt::red));
        QCOMPARE(shot.pixelColor(100, 5).alpha(), 0);  // outside the picture the ground shows
    }
};

// A full application object is needed because the last test resizes and renders the control.
QTEST_MAIN(TstAsyncResim)
#include "tst_asyncresim.moc"
