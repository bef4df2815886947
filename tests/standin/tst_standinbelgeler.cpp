// The stand-in's own writers: GIF (LZW with table resets), 8-bit BMP and PDF (exact
// cross-reference offsets), checked by decoding what they write.
#include "standin/db/seed.h"
#include "standin/db/sqlitedb.h"
#include "standin/pdfwriter.h"
#include "standin/pictures.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <limits>

#include <random>

// Runs each private slot as a Qt test case. The GIF, BMP and PDF checks never trust the writers'
// own view: they decode the bytes with Qt's image readers or by scanning the PDF text.
class TestStandinBelgeler : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Noise defeats the dictionary, so the code table fills and is reset many times; every
    // frame must still decode to exactly the indexes written.
    void gifGidisDonus_data()
    {
        QTest::addColumn<int>("renk");
        QTest::addColumn<int>("en");
        QTest::addColumn<int>("boy");
        // Odd widths and heights such as 37 by 11 keep the image from lining up with any power of
        // two.
        QTest::newRow("2 renk") << 2 << 37 << 11;
        QTest::newRow("16 renk") << 16 << 120 << 90;
        QTest::newRow("256 renk gürültü") << 256 << 300 << 200;
        // A 1 by 1 frame is the smallest input the encoder must handle.
        QTest::newRow("tek piksel") << 4 << 1 << 1;
    }
    void gifGidisDonus()
    {
        QFETCH(int, renk);
        QFETCH(int, en);
        QFETCH(int, boy);
        // The seed comes from the row's values, so each row's noise is the same on every run. For
        // example, 256 colours and a width of 300 give seed 256300.
        std::mt19937 rng(uint32_t(renk * 1000 + en));
        std::vector<unsigned int> pal;
        // Builds each entry as 0xRRGGBB: red is i*37 mod 256, green is i*91 mod 256 and blue is
        // 255-i. For example, i=2 gives 0x4AB6FD. Blue alone differs for every i below 256, so a
        // decoded colour names exactly one index.
        for (int i = 0; i < renk; ++i) pal.push_back((unsigned(i * 37) & 0xFF) << 16 | (unsigned(i * 91) & 0xFF) << 8 | unsigned(255 - i));
        // Three frames, so the reader must find three images rather than one.
        std::vector<standin::GifFrame> frames(3);
        for (auto& f : frames) {
            f.Pixels.resize(size_t(en) * size_t(boy));
            // Taking the value modulo renk keeps every index inside the palette.
            for (auto& p : f.Pixels) p = static_cast<unsigned char>(rng() % unsigned(renk));
        }
        const QByteArray gif = standin::EncodeGif(en, boy, pal, frames);
        // The reader only reads from the buffer, so casting away const leaves gif as written.
        QBuffer buf(const_cast<QByteArray*>(&gif));
        QImageReader reader(&buf, "gif");
        QCOMPARE(reader.imageCount(), 3);
        for (const auto& f : frames) {
            // Frames come back in the order they were written. Converting to RGB32 and masking off
            // the alpha byte leaves 0xRRGGBB, which matches the palette's form.
            const QImage img = reader.read().convertToFormat(QImage::Format_RGB32);
            QVERIFY(!img.isNull());
            QCOMPARE(img.size(), QSize(en, boy));
            for (int y = 0; y < boy; ++y)
                for (int x = 0; x < en; ++x)
                    QCOMPARE(img.pixel(x, y) & 0xFFFFFFu, pal[f.Pixels[size_t(y) * size_t(en) + size_t(x)]]);
        }
    }

    void bmpGidisDonus()
    {
        const int en = 13, boy = 7;  // rows padded to four bytes
        std::vector<unsigned int> pal{0x000000, 0xFF0000, 0x00FF00, 0x0000FF, 0x123456};
        std::vector<unsigned char> px(size_t(en * boy));
        // (i*7)%5 cycles through indexes 0 to 4, so every palette entry is used and neighbouring
        // pixels differ.
        for (int i = 0; i < en * boy; ++i) px[size_t(i)] = static_cast<unsigned char>((i * 7) % 5);
        QImage img;
        QVERIFY(img.loadFromData(standin::EncodeBmp(en, boy, pal, px), "BMP"));
        QCOMPARE(img.size(), QSize(en, boy));
        for (int y = 0; y < boy; ++y)
            for (int x = 0; x < en; ++x) QCOMPARE(img.pixel(x, y) & 0xFFFFFFu, pal[px[size_t(y * en + x)]]);
    }

    // Every cross-reference entry points at its object; startxref at the table.
    void pdfCaprazReferans()
    {
        standin::PdfWriter w;
        w.NewPage();
        // The text holds Turkish letters, round brackets and a backslash, which must be re-encoded
        // or escaped in the PDF string.
        w.Text(40, 40, 12, QStringLiteral("Şirket (Ltd.) \\ Ğ ğ İ ı Ş ş Ç ç Ö ö Ü ü"), true);
        w.Line(40, 50, 500, 50);
        w.NewPage();
        w.TextRight(550, 60, 10, QStringLiteral("1.234,56"));
        const QByteArray pdf = w.Finish(QStringLiteral("Deneme"));
        QVERIFY(pdf.startsWith("%PDF-1.4"));
        QVERIFY(pdf.endsWith("%%EOF\n"));
        // lastIndexOf finds the final startxref, which is the one a reader uses.
        const qsizetype sx = pdf.lastIndexOf("startxref\n");
        // "startxref\n" is 10 bytes long, so the next line holds the table's byte offset.
        const qsizetype xref = pdf.mid(sx + 10).split('\n').first().toLongLong();
        QVERIFY(pdf.mid(xref).startsWith("xref\n0 "));
        const QList<QByteArray> lines = pdf.mid(xref).split('\n');
        // lines[0] is "xref" and lines[1] is the subsection header "0 N". Its second field is the
        // number of entries.
        const int count = lines[1].split(' ')[1].toInt();
        // One free entry, six more objects and two for each of the two pages: 11 entries in all.
        QCOMPARE(count, 1 + 6 + 2 * 2);
        for (int i = 1; i < count; ++i) {
            // Entry i sits at lines[2 + i] because entry 0 is at lines[2].
            const QByteArray e = lines[2 + i];
            QCOMPARE(e.size(), 19);  // 20 bytes with the line feed
            // The first ten bytes of an entry are the zero-padded offset of its object.
            const qsizetype off = e.left(10).toLongLong();
            // The offset must land exactly on "i 0 obj"; if it does not, the entry's text is
            // printed.
            QVERIFY2(pdf.mid(off).startsWith(QByteArray::number(i) + " 0 obj\n"), e.constData());
        }
        // Turkish letters in the Turkish code page, brackets escaped.
        QVERIFY(pdf.contains("\xDE" "irket \\(Ltd.\\) \\\\ \xD0 \xF0 \xDD \xFD \xDE \xFE"));
        // Stream lengths match their streams.
        const QRegularExpression len(QStringLiteral("/Length (\\d+) >>\nstream\n"));
        // fromLatin1 maps each byte to one character, so capturedEnd is also a byte offset into
        // pdf.
        auto it = len.globalMatch(QString::fromLatin1(pdf));
        int streams = 0;
        while (it.hasNext()) {
            const auto m = it.next();
            const qsizetype start = m.capturedEnd();
            // Skipping /Length bytes past "stream\n" must land exactly on "endstream".
            QVERIFY(pdf.mid(start + m.captured(1).toLongLong()).startsWith("endstream"));
            ++streams;
        }
        QCOMPARE(streams, 2);
    }

    void tarihler()
    {
        // The whole part counts days; in this case the date maps to 46368 with no fraction.
        QCOMPARE(standin::DelphiDate(QDate(2026, 12, 12)), 46368.0);
        // The time of day in the fraction is dropped.
        QCOMPARE(standin::FromDelphiDate(46368.75), QDate(2026, 12, 12));
        // Negative values round down to the earlier day.
        QCOMPARE(standin::FromDelphiDate(-0.5), QDate(1899, 12, 29));
        // Both ends of the year range 1 to 9999 survive a round trip.
        QCOMPARE(standin::FromDelphiDate(standin::DelphiDate(QDate(1, 1, 1))), QDate(1, 1, 1));
        QCOMPARE(standin::FromDelphiDate(standin::DelphiDate(QDate(9999, 12, 31)) + 0.9), QDate(9999, 12, 31));
        // Values past either end, NaN and infinity give an invalid QDate.
        for (double v : {1e308, -1e308, std::nan(""), std::numeric_limits<double>::infinity(),
                         standin::DelphiDate(QDate(9999, 12, 31)) + 1, standin::DelphiDate(QDate(1, 1, 1)) - 1})
            QVERIFY(!standin::FromDelphiDate(v).isValid());
    }

    void satirTutari_data()
    {
        QTest::addColumn<double>("fiyat");
        QTest::addColumn<double>("miktar");
        QTest::addColumn<double>("d1");
        QTest::addColumn<double>("d2");
        QTest::addColumn<double>("kdv");
        QTest::addColumn<double>("indirim");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("vergi");
        // Gross 300; 10% off gives 270, and 5% more gives 256.5. The discount is 43.5 and 20% VAT
        // is 51.3.
        QTest::newRow("10+5, %20") << 100.0 << 3.0 << 10.0 << 5.0 << 20.0 << 43.5 << 256.5 << 51.3;
        // 19.99*7 = 139.93, and 20% of that is 27.986, which rounds to 27.99.
        QTest::newRow("iskontosuz") << 19.99 << 7.0 << 0.0 << 0.0 << 20.0 << 0.0 << 139.93 << 27.99;
        // The negative first discount is skipped: gross 100, only 10% off gives 90 with a discount
        // of 10, and 10% VAT is 9.
        QTest::newRow("eksi iskonto atlanır") << 50.0 << 2.0 << -10.0 << 10.0 << 10.0 << 10.0 << 90.0 << 9.0;
        // 0.125 rounds half away from zero to 0.13.
        QTest::newRow("yarım kuruş yukarı") << 0.125 << 1.0 << 0.0 << 0.0 << 0.0 << 0.0 << 0.13 << 0.0;
        // Net and discount both end in half a kuruş: the discount is what the rounded net
        // leaves of the gross, so the two still add up to the gross.
        QTest::newRow("yarım kuruş iskonto") << 0.15 << 1.0 << 50.0 << 0.0 << 20.0 << 0.07 << 0.08 << 0.02;
    }
    void satirTutari()
    {
        QFETCH(double, fiyat);
        QFETCH(double, miktar);
        QFETCH(double, d1);
        QFETCH(double, d2);
        QFETCH(double, kdv);
        // The arguments are price, quantity, the two discounts, two zeros and the VAT rate.
        const standin::SatirTutar t = standin::HesaplaSatir(fiyat, miktar, d1, d2, 0, 0, kdv);
        QTEST(t.IndirimTutar, "indirim");
        QTEST(t.NetTutar, "net");
        QTEST(t.VergiTutari, "vergi");
        // These hold for every row. In the last row, gross 0.15 minus discount 0.07 gives net
        // 0.08.
        QCOMPARE(t.KdvliTutar, standin::Yuvarla(t.NetTutar + t.VergiTutari));
        QCOMPARE(standin::Yuvarla(t.Tutar - t.IndirimTutar), t.NetTutar);
    }

    // Texts beyond the statement cache still run, each prepared for its one use (a leak or
    // a statement used after its end shows under the sanitizers); a bad text raises.
    void cokSorgu()
    {
        QTemporaryDir dir;
        // The callback receives a session and creates the schema.
        standin::Database db(dir.filePath(QStringLiteral("t.db")),
                             [](standin::Session& s) { s.Exec("CREATE TABLE AYAR (ANAHTAR TEXT PRIMARY KEY, DEGER TEXT, VERI BLOB)"); });
        // Three times the cache size, so statements are evicted and new texts keep arriving.
        const int n = int(standin::Session::kCacheMax) * 3;
        db.Write([&](standin::Session& s) {
            for (int i = 0; i < n; ++i)
                s.Run(QStringLiteral("INSERT INTO AYAR (ANAHTAR, DEGER) VALUES ('K%1', ?)").arg(i), {QString::number(i * 7)});
        });
        db.Read([&](standin::Session& s) {
            // A second round reruns texts that have long since left the cache.
            for (int round = 0; round < 2; ++round)
                for (int i = 0; i < n; ++i)
                    QCOMPARE(s.Text(QStringLiteral("SELECT DEGER FROM AYAR WHERE ANAHTAR = 'K%1'").arg(i)), QString::number(i * 7));
            // Malformed SQL surfaces as EDatabaseError.
            QVERIFY_THROWS_EXCEPTION(standin::EDatabaseError, s.Int(QStringLiteral("SELECT FROM WHERE")));
        });
    }

    // A write that fails half-way leaves nothing behind; a new connection sees what was
    // committed; the schema is made once.
    void veritabaniIslemi()
    {
        QTemporaryDir dir;
        const QString yol = dir.filePath(QStringLiteral("t.db"));
        // Counts how often the schema callback runs across both connections.
        int olusturma = 0;
        auto olustur = [&](standin::Session& s) {
            ++olusturma;
            s.Exec("CREATE TABLE AYAR (ANAHTAR TEXT PRIMARY KEY, DEGER TEXT, VERI BLOB)");
        };
        {
            standin::Database db(yol, olustur);
            db.Write([](standin::Session& s) { s.Run(QStringLiteral("INSERT INTO AYAR (ANAHTAR) VALUES ('A')")); });
            // The caller's own exception type comes out of Write, and row B is rolled back with
            // it.
            QVERIFY_THROWS_EXCEPTION(standin::EStandinError, db.Write([](standin::Session& s) {
                s.Run(QStringLiteral("INSERT INTO AYAR (ANAHTAR) VALUES ('B')"));
                throw standin::EStandinError(QStringLiteral("yarıda"));
            }));
            // A key conflict surfaces as EDatabaseError and takes row C down with it.
            QVERIFY_THROWS_EXCEPTION(standin::EDatabaseError, db.Write([](standin::Session& s) {
                s.Run(QStringLiteral("INSERT INTO AYAR (ANAHTAR) VALUES ('C')"));
                s.Run(QStringLiteral("INSERT INTO AYAR (ANAHTAR) VALUES ('A')"));  // duplicate key
            }));
            // Only A, from the first Write, remains.
            QCOMPARE(db.Read([](standin::Session& s) { return s.Int(QStringLiteral("SELECT count(*) FROM AYAR")); }), 1);
            // Reads run on connections of their own and refuse to write.
            QVERIFY_THROWS_EXCEPTION(standin::EDatabaseError,
                                     db.Read([](standin::Session& s) { s.Run(QStringLiteral("DELETE FROM AYAR")); }));
        }
        // Reopening the same file must not run the schema callback again.
        standin::Database again(yol, olustur);
        QCOMPARE(olusturma, 1);
        QCOMPARE(again.Read([](standin::Session& s) { return s.Text(QStringLiteral("SELECT ANAHTAR FROM AYAR")); }), QStringLiteral("A"));
        // SQLite's integrity_check answers "ok" for a sound file.
        QCOMPARE(again.Read([](standin::Session& s) { return s.Text(QStringLiteral("PRAGMA integrity_check")); }), QStringLiteral("ok"));
    }

    void katlama()
    {
        // Turkish letters fold to plain uppercase ASCII. Dotted and dotless i both become I.
        QCOMPARE(standin::Katla(QStringLiteral("şamandıralı ĞÜŞİÖÇ ğüşiöç ı i İ I")), QStringLiteral("SAMANDIRALI GUSIOC GUSIOC I I I I"));
        // ASCII letters are upcased; digits, spaces and hyphens pass through unchanged.
        QCOMPARE(standin::Katla(QStringLiteral("fm-10001 1J0 698")), QStringLiteral("FM-10001 1J0 698"));
    }
};

// Creates a QCoreApplication without a GUI and runs every test slot.
QTEST_GUILESS_MAIN(TestStandinBelgeler)
#include "tst_standinbelgeler.moc"
