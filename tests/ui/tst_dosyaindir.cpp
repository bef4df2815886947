// The update download against a web server of the test: message, progress text, the
// saved and started setup, every failed answer ending with the error box and no file,
// redirects followed only where the address points, and https with its certificate checked.
#include "ui/dosyaindiru.h"
#include "zelvo_hosts.h"

#include "yardim_test.h"
#include "tests/fixtures/fulldisk.h"
#include "tests/fixtures/hostile.h"
#include "tests/standin/standinsunucu.h"

#include <httplib.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509v3.h>
#include <zlib.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <cerrno>
#include <memory>
#include <thread>

namespace {

// Finds a child widget by its object name; a missing child aborts the whole run through qFatal
// instead of failing one check.
template <class T>
T* Bul(QObject* o, const char* ad) {
    T* w = o->findChild<T*>(QString::fromLatin1(ad));
    if (!w)
        qFatal("no child %s", ad);
    return w;
}

// A cpp-httplib server that binds a free port on the given address and listens on its own thread;
// the destructor stops it and joins that thread.
class WebSunucu {
public:
    // An http server on `ev` (any address of the loopback range).
    explicit WebSunucu(const char* ev = "127.0.0.1") : WebSunucu(std::make_unique<httplib::Server>(), "http", ev) {}
    // An https server with the certificate and key of these files.
    WebSunucu(const QString& sertifika, const QString& anahtar)
        : WebSunucu(std::make_unique<httplib::SSLServer>(QFile::encodeName(sertifika).constData(),
                                                         QFile::encodeName(anahtar).constData()),
                    "https", "127.0.0.1") {}
    ~WebSunucu() {
        // stop has to come first: otherwise listen_after_bind never returns and join blocks for
        // good.
        FSrv->stop();
        FIs.join();
    }
    httplib::Server& Srv() { return *FSrv; }
    int Port() const { return FPort; }
    QString Adres(const char* yol = "/exe/TarvikSetup.exe") const {
        return QStringLiteral("%1://%2:%3%4").arg(QLatin1String(FSema), QLatin1String(FEv)).arg(FPort).arg(QLatin1String(yol));
    }

private:
    WebSunucu(std::unique_ptr<httplib::Server> srv, const char* sema, const char* ev)
        : FSrv(std::move(srv)), FSema(sema), FEv(ev) {
        FPort = FSrv->bind_to_any_port(ev);
        // The thread captures this, so the object must stay where it is; FSrv is already set by
        // the initializer list when the thread starts.
        FIs = std::thread([this] { FSrv->listen_after_bind(); });
        // A server that could not bind never runs: wait a bounded time only.
        for (int i = 0; i < 10000 && !FSrv->is_running(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }

    std::unique_ptr<httplib::Server> FSrv;
    // Kept as pointers, not copies: the strings passed in must outlive the server, and every
    // caller here passes a string literal.
    const char* FSema;
    const char* FEv;
    int FPort = 0;
    // Joined in the destructor after stop, so the listening thread never outlives FSrv.
    std::thread FIs;
};

// A self-signed certificate for the address 127.0.0.1 and its key, as PEM files in `klasor`.
bool SertifikaYaz(const QString& klasor, QString* sertifikaYolu, QString* anahtarYolu) {
    *sertifikaYolu = QDir(klasor).filePath(QStringLiteral("sunucu.crt"));
    *anahtarYolu = QDir(klasor).filePath(QStringLiteral("sunucu.key"));
    // An EC key on the P-256 curve; if it or the certificate cannot be created, nothing is signed
    // or written and false is returned.
    EVP_PKEY* anahtar = EVP_EC_gen("P-256");
    X509* x = X509_new();
    bool oldu = anahtar && x;
    if (oldu) {
        // The value 2 is zero-based and selects X.509 version 3, which the
        // subject-alternative-name extension requires.
        X509_set_version(x, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(x), 1);
        // Valid from an hour ago until a day from now, so a small clock difference does not reject
        // it.
        X509_gmtime_adj(X509_getm_notBefore(x), -3600);
        X509_gmtime_adj(X509_getm_notAfter(x), 24 * 3600);
        X509_set_pubkey(x, anahtar);
        X509_NAME* ad = X509_get_subject_name(x);
        X509_NAME_add_entry_by_txt(ad, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
        // The subject is also the issuer, which makes the certificate self-signed.
        X509_set_issuer_name(x, ad);
        X509V3_CTX ctx;
        X509V3_set_ctx_nodb(&ctx);
        // The certificate acts as both its own issuer and subject when the extension is built.
        X509V3_set_ctx(&ctx, x, x, nullptr, nullptr, 0);
        // Only the IP address is listed as an alternative name, so a request to localhost does not
        // match it, which the "baska ad" row relies on.
        X509_EXTENSION* san = X509V3_EXT_conf_nid(nullptr, &ctx, NID_subject_alt_name, "IP:127.0.0.1");
        // Each step runs only if the one before succeeded; X509_add_ext adds a copy, so the
        // extension is freed right after either way.
        oldu = san && X509_add_ext(x, san, -1) == 1 && X509_sign(x, anahtar, EVP_sha256()) > 0;
        X509_EXTENSION_free(san);
    }
    if (oldu) {
        BIO* b = BIO_new_file(QFile::encodeName(*sertifikaYolu).constData(), "w");
        oldu = b && PEM_write_bio_X509(b, x) == 1;
        BIO_free(b);
        b = BIO_new_file(QFile::encodeName(*anahtarYolu).constData(), "w");
        // The key is written without a cipher, so the https server can load it with no passphrase;
        // oldu stays false if writing the certificate already failed.
        oldu = oldu && b && PEM_write_bio_PrivateKey(b, anahtar, nullptr, nullptr, 0, nullptr, nullptr) == 1;
        BIO_free(b);
    }
    // Both free calls accept null, so they also cover the paths where creation failed.
    X509_free(x);
    EVP_PKEY_free(anahtar);
    return oldu;
}

// Bytes cycling through A to Z: boy 28 gives "ABC…ZAB". Nonzero and position-dependent, so a
// truncated, shifted or zero-filled copy fails the comparison.
QByteArray Kurulum(int boy) {
    QByteArray b(boy, '\0');
    for (int i = 0; i < boy; ++i)
        b[i] = char('A' + i % 26);
    return b;
}

// `govde` repeated `kez` times, gzip-encoded a block at a time (a gigabyte of zeros is a
// megabyte here and is never held whole).
QByteArray Gzip(const QByteArray& govde, int kez = 1) {
    z_stream z{};
    // Level 9, and a window-bits value of 31 (15 plus 16) selects the gzip wrapper rather than raw
    // zlib.
    if (deflateInit2(&z, 9, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        qFatal("deflateInit2");
    QByteArray gz;
    char cikti[65536];
    for (int i = 0; i < kez; ++i) {
        const bool son = i == kez - 1;
        // Every round feeds the same govde again, so the output is one gzip stream of kez copies.
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(govde.constData()));
        z.avail_in = uInt(govde.size());
        int rc = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(cikti);
            // Each pass offers a fresh 64 KiB buffer and appends only the part deflate filled.
            z.avail_out = sizeof cikti;
            rc = deflate(&z, son ? Z_FINISH : Z_NO_FLUSH);
            gz.append(cikti, qsizetype(sizeof cikti - z.avail_out));
        } while (z.avail_out == 0 || (son && rc != Z_STREAM_END));
    }
    deflateEnd(&z);
    return gz;
}

// What lies in the Downloads folder under the setup's name or a temporary name beside it.
QStringList KurulumDosyalari() {
    // For a target name X, this matches files named X* and .X* in the same folder; QDir::Hidden is
    // needed for the dot-prefixed names on Unix.
    const QFileInfo hedef(Tdosyaindir::HedefYolu());
    return hedef.dir().entryList({hedef.fileName() + QLatin1Char('*'), QStringLiteral(".") + hedef.fileName() + QLatin1Char('*')},
                                 QDir::Files | QDir::Hidden);
}

}  // namespace

class TstDosyaIndir : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init();
    void mesaj_data();
    void mesaj();
    void ilerlemeMetni_data();
    void ilerlemeMetni();
    void basariliIndirme();
    void uzunlukBilinmeden();
    void sikistirilmisGovde();
    void reddedilenGovdeler_data();
    void reddedilenGovdeler();
    void buyukKurulumDosyayaAkar();
    void gosterilinceBaslar();
    void eskiDosyaSilinemez();
    void diskDolu();
    void basarisiz_data();
    void basarisiz();
    void yonlendirmeler_data();
    void yonlendirmeler();
    void https_data();
    void https();

private:
    QString Hedef() const { return Tdosyaindir::HedefYolu(); }
};

// Runs before each test function: a setup left by an earlier test is removed, and the default
// address is cleared so every dialog starts from the built-in address.
void TstDosyaIndir::init() {
    QFile::remove(Hedef());
    Tdosyaindir::SetVarsayilanAdres(QString());
}

void TstDosyaIndir::mesaj_data() {
    QTest::addColumn<int>("surum");
    QTest::addColumn<QString>("sonSatir");
    // The version number is placed in front of "-1"; with 0 the line is still shown, as "0-1".
    QTest::newRow("2") << 2 << QStringLiteral("Version: 2-1");
    QTest::newRow("0") << 0 << QStringLiteral("Version: 0-1");
}

void TstDosyaIndir::mesaj() {
    QFETCH(int, surum);
    QFETCH(QString, sonSatir);
    Tdosyaindir d(nullptr, surum);
    QCOMPARE(d.windowTitle(), QStringLiteral("Dosya İndir"));
    QCOMPARE(Bul<QLabel>(&d, "sLabel1")->text(), QStringLiteral("Zelvo Group B2B Programının\r\nYeni versiyonu indirilecektir\r\n"
                                                   "Lütfen Bekleyiniz...!\r\n") + sonSatir);
    QCOMPARE(Bul<QLabel>(&d, "bilgi")->text(), QStringLiteral("bilgi"));
    QCOMPARE(d.Adres(), QStringLiteral(ZELVO_UPDATE_SCHEME) + QStringLiteral("://") + QStringLiteral(ZELVO_UPDATE_HOST)
                            + QStringLiteral("/exe/TarvikSetup.exe"));
    // The build must configure the update scheme as http or https.
    QVERIFY(QStringLiteral(ZELVO_UPDATE_SCHEME) == QLatin1String("http") || QStringLiteral(ZELVO_UPDATE_SCHEME) == QLatin1String("https"));
    QVERIFY(!d.Basladi());
}

void TstDosyaIndir::ilerlemeMetni_data() {
    QTest::addColumn<QString>("yerel");
    QTest::addColumn<qint64>("toplam");
    QTest::addColumn<qint64>("okunan");
    QTest::addColumn<QString>("metin");
    const qint64 mb = 1024 * 1024;
    // 1 MiB of 8 MiB is 12.50 percent; the locale supplies the decimal comma, and the percent sign
    // comes before the number.
    QTest::newRow("tr") << "tr_TR" << 8 * mb << mb << QStringLiteral("Bilgi: %12,50  İndirilen: 1,00/8,00 Mb");
    QTest::newRow("en") << "en_US" << 8 * mb << mb << QStringLiteral("Bilgi: %12.50  İndirilen: 1.00/8.00 Mb");
    // No thousands separators, two decimals.
    QTest::newRow("buyuk") << "en_US" << 3000 * mb << 3000 * mb << QStringLiteral("Bilgi: %100.00  İndirilen: 3000.00/3000.00 Mb");
    // With no total known, the label keeps its initial text and the bar stays at 0, so nothing is
    // divided by zero.
    QTest::newRow("uzunluk yok") << "tr_TR" << qint64(0) << qint64(5000) << QStringLiteral("bilgi");
}

void TstDosyaIndir::ilerlemeMetni() {
    QFETCH(QString, yerel);
    QFETCH(qint64, toplam);
    QFETCH(qint64, okunan);
    QFETCH(QString, metin);
    // Captured before the change and restored right after the call, so a failing check below
    // cannot leave the locale set for later rows.
    const QLocale onceki;
    QLocale::setDefault(QLocale(yerel));
    Tdosyaindir d(nullptr, 2);
    bool abort = false;
    d.NetHTTPClient1ReceiveData(toplam, okunan, abort);
    QLocale::setDefault(onceki);
    QCOMPARE(Bul<QLabel>(&d, "bilgi")->text(), metin);
    QVERIFY(!abort);
    if (toplam > 0) {
        QVERIFY(Bul<QProgressBar>(&d, "ProgressBar1")->maximum() > 0);
        // Compared as a ratio because the bar's maximum is not the byte count; 3000 MiB does not
        // even fit in an int.
        QCOMPARE(double(Bul<QProgressBar>(&d, "ProgressBar1")->value()) / Bul<QProgressBar>(&d, "ProgressBar1")->maximum(), double(okunan) / double(toplam));
    } else {
        QCOMPARE(Bul<QProgressBar>(&d, "ProgressBar1")->value(), 0);
    }
}

void TstDosyaIndir::basariliIndirme() {
    SurecGozlem gozlem;
    KayitSunucu kutular;
    // An older setup lies in Downloads; it is gone before the request arrives.
    {
        // Left in a nested scope, so the file is closed before the dialog tries to delete it.
        QFile eski(Hedef());
        QVERIFY(eski.open(QIODevice::WriteOnly));
        eski.write("eski kurulum");
    }
    WebSunucu web;
    // 3 MiB plus 17 bytes, an odd length, so the body ends part of the way through any
    // power-of-two buffer.
    const QByteArray govde = Kurulum(3 * 1024 * 1024 + 17);
    std::atomic<bool> eskiVardi{true};
    std::atomic<int> istek{0};
    std::string ua, accept, dil, kodlama;
    // Runs on the server's thread, hence the atomics; the strings are read only after FormActivate
    // has returned.
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request& req, httplib::Response& res) {
        ++istek;
        eskiVardi = QFile::exists(Hedef());
        ua = req.get_header_value("User-Agent");
        accept = req.get_header_value("Accept");
        dil = req.get_header_value("Accept-Language");
        kodlama = req.get_header_value("Accept-Encoding");
        res.set_content(govde.constData(), size_t(govde.size()), "application/octet-stream");
    });
    // Redirects are followed.
    web.Srv().Get("/yonlen", [&](const httplib::Request&, httplib::Response& res) {
        res.set_redirect(web.Adres().toStdString());
    });

    Tdosyaindir d(nullptr, 2);
    d.SetAdres(web.Adres("/yonlen"));
    // FormActivate returns only after the download, the save and the start, since the checks below
    // follow it at once.
    d.FormActivate();

    QCOMPARE(istek.load(), 1);
    QVERIFY(!eskiVardi);
    QCOMPARE(QString::fromStdString(ua), QStringLiteral("Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 "
                                                        "(KHTML, like Gecko) Chrome/60.0.3112.32 Safari/537.36"));
    QCOMPARE(accept, std::string("text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8"));
    QCOMPARE(dil, std::string("en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4"));
    // Only the program's own bytes are asked for: no compression.
    QCOMPARE(kodlama, std::string("identity"));

    QFile f(Hedef());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), govde);
    // The saved setup must be executable by its owner before it is started.
    QVERIFY(QFile::permissions(Hedef()) & QFileDevice::ExeOwner);
    QVERIFY(Bul<QLabel>(&d, "bilgi")->text().startsWith(QStringLiteral("Bilgi: %100")));
    QCOMPARE(Bul<QProgressBar>(&d, "ProgressBar1")->value(), Bul<QProgressBar>(&d, "ProgressBar1")->maximum());

    QCOMPARE(gozlem.Baslatilan.size(), size_t(1));
    QCOMPARE(gozlem.Baslatilan[0].first, Hedef());
    QCOMPARE(gozlem.Baslatilan[0].second, QStringList{QStringLiteral("/silent")});
    // Exactly one program end is recorded, with the value 0, after the setup was started with
    // "/silent".
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    QVERIFY(kutular.Kutular.empty());

    // A second activation starts nothing.
    d.FormActivate();
    QCOMPARE(istek.load(), 1);
    QCOMPARE(gozlem.Baslatilan.size(), size_t(1));
}

void TstDosyaIndir::uzunlukBilinmeden() {
    SurecGozlem gozlem;
    KayitSunucu kutular;
    WebSunucu web;
    const QByteArray govde = Kurulum(200000);
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        // Chunked: no content length.
        res.set_chunked_content_provider("application/octet-stream", [&](size_t, httplib::DataSink& sink) {
            // 200000 bytes sent in four chunks of 50000, so the client never learns the total and
            // must treat the length as unknown, as in the "uzunluk yok" row.
            for (int i = 0; i < govde.size(); i += 50000)
                sink.write(govde.constData() + i, size_t(qMin(50000, int(govde.size() - i))));
            sink.done();
            return true;
        });
    });
    Tdosyaindir d(nullptr, 2);
    d.SetAdres(web.Adres());
    d.FormActivate();
    // With no total, the label and the bar stay as they were at the start, as ilerlemeMetni shows.
    QCOMPARE(Bul<QLabel>(&d, "bilgi")->text(), QStringLiteral("bilgi"));
    QCOMPARE(Bul<QProgressBar>(&d, "ProgressBar1")->value(), 0);
    QFile f(Hedef());
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), govde);
    QCOMPARE(gozlem.Baslatilan.size(), size_t(1));
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
}

void TstDosyaIndir::sikistirilmisGovde() {
    // A gzip-encoded answer could unpack to any size: it is refused like a failed request
    // (it was asked for without compression), nothing is saved or started.
    SurecGozlem gozlem;
    KayitSunucu kutular;
    const QByteArray gz = Gzip(Kurulum(300000));
    WebSunucu web;
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        res.set_header("Content-Encoding", "gzip");
        res.set_content(gz.constData(), size_t(gz.size()), "application/octet-stream");
    });
    Tdosyaindir d(nullptr, 2);
    d.SetAdres(web.Adres());
    d.FormActivate();
    QVERIFY(!QFile::exists(Hedef()));
    QVERIFY(gozlem.Baslatilan.empty());
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    QCOMPARE(kutular.Kutular.size(), size_t(1));
    // The error text names the encoding header that caused the refusal.
    QVERIFY2(kutular.Kutular[0].Text.contains(QStringLiteral("Content-Encoding: gzip")), qPrintable(kutular.Kutular[0].Text));
}

void TstDosyaIndir::reddedilenGovdeler_data() {
    QTest::addColumn<QString>("hal");
    QTest::addColumn<QString>("hataIcerir");
    QTest::newRow("gzip, 1 MB that unpacks to 1 GB") << "gzip" << QStringLiteral("Content-Encoding: gzip");
    QTest::newRow("a body that never ends") << "sonsuz" << QStringLiteral("izin verilen boyutu aşıyor");
    QTest::newRow("announced beyond the cap") << "buyuk" << QStringLiteral("izin verilen boyutu aşıyor");
}

void TstDosyaIndir::reddedilenGovdeler() {
    // The stand-in's setup path answers with a hostile body: the download is cut off before
    // the memory grows, the error box ends the program, and no file, complete or not, is
    // left under the setup's name or beside it, and nothing is started.
    QFETCH(QString, hal);
    QFETCH(QString, hataIcerir);
    SurecGozlem gozlem;
    KayitSunucu kutular;
    TStandinSunucu s;
    standin::TFault f{standin::TFault::Kind::Body};
    if (hal == QLatin1String("gzip")) {
        // 1 MiB of zeros repeated 1024 times unpacks to 1 GiB, while the compressed body stays
        // small.
        f.Body = std::make_shared<const std::string>(Gzip(QByteArray(1 << 20, '\0'), 1024).toStdString());
        f.Encoding = "gzip";
    } else if (hal == QLatin1String("sonsuz")) {
        f.kind = standin::TFault::Kind::Endless;
    } else {
        // 6 MiB of body against the 4 MiB cap set below.
        f.Body = std::make_shared<const std::string>(size_t(6) << 20, 'M');
    }
    s.S->Web().SetFault("/exe/TarvikSetup.exe", f);
    // The cap is set only for this test and reset to 0 before any check can end the test early.
    Tdosyaindir::SetEnBuyukBoy(qint64(4) << 20);
    QVERIFY(hostile::ResetPeak());
    // The peak memory is reset and read before the dialog exists, so artis measures only what the
    // download added, in KiB.
    const qint64 once = hostile::PeakKiB();
    Tdosyaindir d(nullptr, 2);
    d.SetAdres(QStringLiteral("http://127.0.0.1:%1/exe/TarvikSetup.exe").arg(s.S->WebPort()));
    d.FormActivate();
    Tdosyaindir::SetEnBuyukBoy(0);
    const qint64 artis = hostile::PeakKiB() - once;
    QCOMPARE(KurulumDosyalari(), QStringList());
    QVERIFY(gozlem.Baslatilan.empty());
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    QCOMPARE(kutular.Kutular.size(), size_t(1));
    QVERIFY2(kutular.Kutular[0].Text.startsWith(QStringLiteral("Hata Oluştu !\r\nHata: ")), qPrintable(kutular.Kutular[0].Text));
    QVERIFY2(kutular.Kutular[0].Text.contains(hataIcerir), qPrintable(kutular.Kutular[0].Text));
    // 32 × 1024 KiB is 32 MiB, well below the gigabyte the gzip row would unpack to.
    HOSTILE_MEMORY_BOUND(artis < 32 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(artis)));
}

void TstDosyaIndir::buyukKurulumDosyayaAkar() {
    // A setup of 64 MB goes to its file as it arrives: the memory does not grow by its size,
    // and the file under the setup's name is the whole body.
    SurecGozlem gozlem;
    KayitSunucu kutular;
    TStandinSunucu s;
    standin::TFault f{standin::TFault::Kind::Body};
    // 64 MiB of zeros with one letter at the start of each 4096-byte block: block 0 gets A, block
    // 25 gets Z, block 26 A again, so a block written in the wrong place shows up.
    auto govde = std::make_shared<std::string>(size_t(64) << 20, '\0');
    for (size_t i = 0; i < govde->size(); i += 4096)
        (*govde)[i] = char('A' + (i / 4096) % 26);
    f.Body = govde;
    s.S->Web().SetFault("/exe/TarvikSetup.exe", f);
    QVERIFY(hostile::ResetPeak());
    const qint64 once = hostile::PeakKiB();
    Tdosyaindir d(nullptr, 2);
    d.SetAdres(QStringLiteral("http://127.0.0.1:%1/exe/TarvikSetup.exe").arg(s.S->WebPort()));
    d.FormActivate();
    const qint64 artis = hostile::PeakKiB() - once;
    QVERIFY2(kutular.Kutular.empty(), qPrintable(kutular.Metinler().join(QLatin1Char('|'))));
    // Exactly one file remains, under the setup's own name; no temporary file is left beside it.
    QCOMPARE(KurulumDosyalari(), QStringList{QFileInfo(Hedef()).fileName()});
    QFile dosya(Hedef());
    QCOMPARE(dosya.size(), qint64(govde->size()));
    QVERIFY(dosya.open(QIODevice::ReadOnly));
    QVERIFY(dosya.readAll() == QByteArray::fromStdString(*govde));
    QCOMPARE(gozlem.Baslatilan.size(), size_t(1));
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    // The growth must stay under 32 MiB, half the size of the body.
    HOSTILE_MEMORY_BOUND(artis < 32 * 1024, qPrintable(QStringLiteral("%1 KiB").arg(artis)));
}

void TstDosyaIndir::gosterilinceBaslar() {
    SurecGozlem gozlem;
    KayitSunucu kutular;
    WebSunucu web;
    std::atomic<int> istek{0};
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        ++istek;
        res.set_content("MZ-kurulum", "application/octet-stream");
    });
    // Set just for the constructor and cleared right after; the check below shows the dialog keeps
    // the address it read when it was built.
    Tdosyaindir::SetVarsayilanAdres(web.Adres());
    Tdosyaindir d(nullptr, 2);
    Tdosyaindir::SetVarsayilanAdres(QString());
    QCOMPARE(d.Adres(), web.Adres());
    // Shown modally by the login; the download runs as soon as the dialog is up and the
    // observed end of the program closes it. (Should it not start, the test closes the
    // dialog after a minute.)
    QTimer::singleShot(60000, &d, [&d] { d.done(QDialog::Rejected); });
    d.exec();
    QCOMPARE(istek.load(), 1);
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    QCOMPARE(gozlem.Baslatilan.size(), size_t(1));
}

void TstDosyaIndir::eskiDosyaSilinemez() {
    // Something that cannot be deleted stands where the setup goes: the default error box,
    // no request, the dialog stays open and the program goes on.
    SurecGozlem gozlem;
    KayitSunucu kutular;
    // A non-empty directory at the setup's path, which deleting a file cannot remove.
    QVERIFY(QDir().mkpath(Hedef() + QStringLiteral("/dolu")));
    WebSunucu web;
    std::atomic<int> istek{0};
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        ++istek;
        res.set_content("MZ-kurulum", "application/octet-stream");
    });
    Tdosyaindir d(nullptr, 2);
    d.SetAdres(web.Adres());
    d.show();
    // Waits up to 10 seconds for the error box; the result is checked only after the cleanup
    // below.
    const bool kutuGeldi = QTest::qWaitFor([&] { return !kutular.Kutular.empty(); }, 10000);
    // The attempt has ended (it runs once per dialog); what it left queued runs now.
    QVERIFY(d.Basladi());
    QCoreApplication::processEvents();
    const bool acik = d.isVisible();
    // The dialog is closed and the directory removed before any check, so a failure here does not
    // block the next test's init.
    d.done(QDialog::Rejected);
    QDir(Hedef()).removeRecursively();
    QVERIFY(kutuGeldi);
    QCOMPARE(kutular.Kutular.size(), size_t(1));
    QCOMPARE(kutular.Kutular[0].Origin, TMessageBox::TOrigin::ErrorDisplay);
    QVERIFY2(kutular.Kutular[0].Text.contains(QStringLiteral("ZelvoSetup.exe")), qPrintable(kutular.Kutular[0].Text));
    QVERIFY(acik);
    // No request was made, because the attempt stopped when the old file could not be deleted.
    QCOMPARE(istek.load(), 0);
    QVERIFY(gozlem.Sonlar.empty());
    QVERIFY(gozlem.Baslatilan.empty());
}

void TstDosyaIndir::diskDolu() {
    // A setup of 9,900 bytes on a disk that takes 4,096: what reached the disk is never
    // started. The save's error names the file and the system's reason, nothing is left
    // under the setup's name or beside it, the dialog stays open and the program goes on.
    SurecGozlem gozlem;
    KayitSunucu kutular;
    {
        QFile eski(Hedef());
        QVERIFY(eski.open(QIODevice::WriteOnly));
        eski.write("eski kurulum");
    }
    WebSunucu web;
    std::atomic<int> istek{0};
    const QByteArray govde = Kurulum(9900);
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        ++istek;
        res.set_content(govde.constData(), size_t(govde.size()), "application/octet-stream");
    });
    Tdosyaindir d(nullptr, 2);
    d.SetAdres(web.Adres());
    bool kutuGeldi = false;
    {
        // The full disk is limited to this scope, so the limit is lifted before the checks and the
        // cleanup.
        TFullDisk disk(4096);
        QVERIFY(disk.Active());
        d.show();
        kutuGeldi = QTest::qWaitFor([&] { return !kutular.Kutular.empty(); }, 20000);
    }
    QVERIFY(d.Basladi());
    QCoreApplication::processEvents();
    const bool acik = d.isVisible();
    d.done(QDialog::Rejected);
    QVERIFY(kutuGeldi);
    // The request itself succeeded; only the save failed.
    QCOMPARE(istek.load(), 1);
    QVERIFY(gozlem.Baslatilan.empty());
    QVERIFY(gozlem.Sonlar.empty());
    QVERIFY(acik);
    QCOMPARE(KurulumDosyalari(), QStringList());
    QCOMPARE(kutular.Kutular.size(), size_t(1));
    QCOMPARE(kutular.Kutular[0].Origin, TMessageBox::TOrigin::ErrorDisplay);
    // The message shows the target path with native separators, then the system's text for EFBIG
    // in parentheses.
    QCOMPARE(kutular.Kutular[0].Text, QStringLiteral("Dosya kaydedilemedi: %1 (%2)")
                                          .arg(QDir::toNativeSeparators(Hedef()), qt_error_string(EFBIG)));
}

void TstDosyaIndir::basarisiz_data() {
    QTest::addColumn<QString>("durum");
    QTest::addColumn<QString>("hataIcerir");
    // An empty hataIcerir checks only that something follows the fixed prefix.
    QTest::newRow("baglanti yok") << "kapali" << QString();
    QTest::newRow("404 hata sayfasi") << "404" << QStringLiteral("404");
    QTest::newRow("500") << "500" << QStringLiteral("500");
    QTest::newRow("bos govde") << "bos" << QString();
    QTest::newRow("yarim govde") << "yarim" << QString();
}

void TstDosyaIndir::basarisiz() {
    QFETCH(QString, durum);
    QFETCH(QString, hataIcerir);
    SurecGozlem gozlem;
    KayitSunucu kutular;
    auto web = std::make_unique<WebSunucu>();
    web->Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        if (durum == QLatin1String("404")) {
            res.status = 404;
            res.set_content("<html>Bulunamadi</html>", "text/html");
        } else if (durum == QLatin1String("500")) {
            res.status = 500;
            res.set_content("<html>Sunucu hatasi</html>", "text/html");
        } else if (durum == QLatin1String("bos")) {
            res.set_content("", "application/octet-stream");
        } else {
            // Announces 100000 bytes, sends 10 and drops the connection.
            res.set_content_provider(100000, "application/octet-stream",
                                     [](size_t, size_t, httplib::DataSink& sink) {
                                         sink.write("0123456789", 10);
                                         return false;
                                     });
        }
    });
    const QString adres = web->Adres();
    // The address is taken while the server still exists, because it contains the server's port.
    if (durum == QLatin1String("kapali"))
        web.reset();  // nothing listens there any more

    Tdosyaindir d(nullptr, 2);
    d.SetAdres(adres);
    d.FormActivate();

    QVERIFY(!QFile::exists(Hedef()));
    QCOMPARE(KurulumDosyalari(), QStringList());  // no temporary file left beside it either
    QVERIFY(gozlem.Baslatilan.empty());
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    QCOMPARE(kutular.Kutular.size(), size_t(1));
    const TMessageBox& kutu = kutular.Kutular[0];
    QCOMPARE(kutu.Type, mtError);
    // An error box with a single button.
    QCOMPARE(kutu.Buttons.size(), size_t(1));
    QVERIFY2(kutu.Text.startsWith(QStringLiteral("Hata Oluştu !\r\nHata: ")), qPrintable(kutu.Text));
    QVERIFY(kutu.Text.size() > QStringLiteral("Hata Oluştu !\r\nHata: ").size());
    if (!hataIcerir.isEmpty())
        QVERIFY2(kutu.Text.contains(hataIcerir), qPrintable(kutu.Text));
}

void TstDosyaIndir::yonlendirmeler_data() {
    // %1: the download's own port; %2: another port on the same address; %3: the port of
    // a server on 127.0.0.2. An empty error: the redirect is followed.
    QTest::addColumn<QString>("konum");
    QTest::addColumn<QString>("hata");
    const QString baska = QStringLiteral("başka bir adrese yönlendirildi");
    QTest::newRow("ayni sunucu, tam adres") << "http://127.0.0.1:%1/exe/Yeni.exe" << QString();
    QTest::newRow("ayni sunucu, koke gore") << "/exe/Yeni.exe" << QString();
    // Relative to the folder of /exe/TarvikSetup.exe, so it resolves to /exe/Yeni.exe.
    QTest::newRow("ayni sunucu, klasore gore") << "Yeni.exe" << QString();
    // /ara answers 301 with "exe/Yeni.exe", which resolves against the root to /exe/Yeni.exe: two
    // hops on the same server.
    QTest::newRow("ayni sunucu, iki adim") << "/ara" << QString();
    QTest::newRow("baska sunucu") << "http://127.0.0.2:%3/exe/Yeni.exe" << baska;
    QTest::newRow("baska sunucu, semaya gore") << "//127.0.0.2:%3/exe/Yeni.exe" << baska;
    QTest::newRow("baska port") << "http://127.0.0.1:%2/exe/Yeni.exe" << baska;
    // Same address, but the host is compared by name, so localhost counts as another server.
    QTest::newRow("ayni adres baska adla") << "http://localhost:%1/exe/Yeni.exe" << baska;
    QTest::newRow("https") << "https://127.0.0.1:%1/exe/Yeni.exe" << baska;
    QTest::newRow("ftp") << "ftp://127.0.0.1:%1/exe/Yeni.exe" << baska;
    // Points back to itself, so the chain never ends until the client's redirect limit stops it.
    QTest::newRow("bitmeyen") << "/exe/TarvikSetup.exe" << QStringLiteral("Çok fazla yönlendirme");
}

void TstDosyaIndir::yonlendirmeler() {
    // Only where the address points: a redirect elsewhere is a failed request, and the
    // other server is never asked; nothing is saved or started.
    QFETCH(QString, konum);
    QFETCH(QString, hata);
    SurecGozlem gozlem;
    KayitSunucu kutular;
    WebSunucu web;
    WebSunucu baskaPort;
    WebSunucu baskaSunucu("127.0.0.2");
    std::atomic<int> baskaIstek{0};
    for (WebSunucu* b : {&baskaPort, &baskaSunucu})
        b->Srv().Get(R"(/.*)", [&](const httplib::Request&, httplib::Response& res) {
            ++baskaIstek;
            res.set_content("#!/bin/sh\necho baska\n", "application/octet-stream");
        });
    // QString(konum) is a copy, since replace changes the string in place; the placeholders become
    // the ports of the three servers.
    const std::string hedef = QString(konum)
                                  .replace(QStringLiteral("%1"), QString::number(web.Port()))
                                  .replace(QStringLiteral("%2"), QString::number(baskaPort.Port()))
                                  .replace(QStringLiteral("%3"), QString::number(baskaSunucu.Port()))
                                  .toStdString();
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        res.status = 302;
        res.set_header("Location", hedef);
        res.set_content("<html>Tasindi</html>", "text/html");
    });
    web.Srv().Get("/ara", [](const httplib::Request&, httplib::Response& res) {
        res.status = 301;
        res.set_header("Location", "exe/Yeni.exe");
    });
    web.Srv().Get("/exe/Yeni.exe", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("MZ-yeni-kurulum", "application/octet-stream");
    });

    Tdosyaindir d(nullptr, 2);
    d.SetAdres(web.Adres());
    d.FormActivate();

    // Holds in every row, including those that fail: the other servers are never asked.
    QCOMPARE(baskaIstek.load(), 0);
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    if (hata.isEmpty()) {
        QVERIFY2(kutular.Kutular.empty(), qPrintable(kutular.Metinler().join(QLatin1Char('|'))));
        QFile f(Hedef());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("MZ-yeni-kurulum"));
        QCOMPARE(gozlem.Baslatilan.size(), size_t(1));
        QCOMPARE(gozlem.Baslatilan[0].second, QStringList{QStringLiteral("/silent")});
        // On success the test stops here; the checks below are only for refused redirects.
        return;
    }
    QCOMPARE(KurulumDosyalari(), QStringList());
    QVERIFY(gozlem.Baslatilan.empty());
    QCOMPARE(kutular.Kutular.size(), size_t(1));
    const TMessageBox& kutu = kutular.Kutular[0];
    QCOMPARE(kutu.Type, mtError);
    QVERIFY2(kutu.Text.startsWith(QStringLiteral("Hata Oluştu !\r\nHata: ")), qPrintable(kutu.Text));
    QVERIFY2(kutu.Text.contains(hata), qPrintable(kutu.Text));
}

void TstDosyaIndir::https_data() {
    QTest::addColumn<QString>("durum");
    QTest::addColumn<QString>("hata");  // empty: saved and started
    QTest::newRow("guvenilen sertifika") << "guvenilen" << QString();
    QTest::newRow("guvenilmeyen sertifika") << "guvenilmeyen" << QStringLiteral("sertifikası doğrulanamadı");
    QTest::newRow("sertifika baska ad icin") << "baska ad" << QStringLiteral("sertifikası doğrulanamadı");
    QTest::newRow("http'ye yonlendirme") << "http'ye" << QStringLiteral("başka bir adrese yönlendirildi");
}

void TstDosyaIndir::https() {
    // Over https the host's certificate is checked: a certificate the client does not
    // trust, or one for another name, fails the request; a redirect to http is refused.
    QFETCH(QString, durum);
    QFETCH(QString, hata);
    SurecGozlem gozlem;
    KayitSunucu kutular;
    QTemporaryDir klasor;
    QString sertifika, anahtar;
    QVERIFY(SertifikaYaz(klasor.path(), &sertifika, &anahtar));
    WebSunucu web(sertifika, anahtar);
    // False if the certificate or key files could not be loaded.
    QVERIFY(web.Srv().is_valid());
    WebSunucu duz;
    std::atomic<int> duzIstek{0};
    duz.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        ++duzIstek;
        res.set_content("#!/bin/sh\necho duz\n", "application/octet-stream");
    });
    web.Srv().Get("/exe/TarvikSetup.exe", [&](const httplib::Request&, httplib::Response& res) {
        if (durum == QLatin1String("http'ye")) {
            res.status = 302;
            // The https server redirects to the plain http server, which must never receive the
            // request.
            res.set_header("Location", duz.Adres().toStdString());
            return;
        }
        res.set_content("MZ-guvenli-kurulum", "application/octet-stream");
    });
    // In the "guvenilmeyen" row the self-signed certificate is not added, so the client has
    // nothing that vouches for it.
    if (durum != QLatin1String("guvenilmeyen"))
        Tdosyaindir::SetGuvenilenSertifikalar(sertifika);
    Tdosyaindir d(nullptr, 2);
    // localhost reaches the same server, but the certificate lists only 127.0.0.1.
    d.SetAdres(durum == QLatin1String("baska ad") ? QStringLiteral("https://localhost:%1/exe/TarvikSetup.exe").arg(web.Port())
                                                  : web.Adres());
    d.FormActivate();
    // Reset before any check, so the trusted certificate does not carry over into later rows.
    Tdosyaindir::SetGuvenilenSertifikalar(QString());

    QCOMPARE(duzIstek.load(), 0);
    QCOMPARE(gozlem.Sonlar, std::vector<int>{0});
    if (hata.isEmpty()) {
        QVERIFY2(kutular.Kutular.empty(), qPrintable(kutular.Metinler().join(QLatin1Char('|'))));
        QFile f(Hedef());
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("MZ-guvenli-kurulum"));
        QCOMPARE(gozlem.Baslatilan.size(), size_t(1));
        return;
    }
    QCOMPARE(KurulumDosyalari(), QStringList());
    QVERIFY(gozlem.Baslatilan.empty());
    QCOMPARE(kutular.Kutular.size(), size_t(1));
    QVERIFY2(kutular.Kutular[0].Text.startsWith(QStringLiteral("Hata Oluştu !\r\nHata: ")), qPrintable(kutular.Kutular[0].Text));
    QVERIFY2(kutular.Kutular[0].Text.contains(hata), qPrintable(kutular.Kutular[0].Text));
}

int main(int argc, char** argv) {
    TestEviKur();
    QApplication app(argc, argv);
    TstDosyaIndir t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_dosyaindir.moc"
