#include "dosyaindiru.h"
#include "ui_dosyaindiru.h"
#include "diyalogyardimci.h"


#include "platform/gui/guard.h"
#include "platform/gui/messagedialog.h"
#include "platform/gui/processend.h"
#include "platform/os/folders.h"
#include "unit1_yardimci.h"
#include "platform/os/shell.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/wholesave.h"
#include "zelvo_hosts.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QShowEvent>
#include <QStandardPaths>
#include <QTimer>

#include <curl/curl.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <optional>

namespace {

constexpr int kBuSurum = 1;  // this client's own version

const char* const kAccept =
    "Accept: text/html,application/xhtml+xml,application/xml;q=0.9,image/webp,image/apng,*/*;q=0.8";
const char* const kAcceptLanguage = "Accept-Language: en-US,tr-TR;q=0.8,tr;q=0.6,en;q=0.4";
// The setup is saved byte for byte as it comes: no compression is offered.
const char* const kAcceptEncoding = "Accept-Encoding: identity";
constexpr qint64 kEnBuyukKurulum = qint64(512) * 1024 * 1024;
constexpr int kEnCokYonlendirme = 20;
const char* const kUserAgent =
    "Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36 (KHTML, like Gecko) "
    "Chrome/60.0.3112.32 Safari/537.36";

QString& VarsayilanAdres() {
    static QString adres;
    return adres;
}

// The largest setup taken when the server announces no size (or a larger one).
qint64 gEnBuyukBoy = kEnBuyukKurulum;

// Certificates trusted for https in place of the system's; empty: the system's.
QString& GuvenilenSertifikalar() {
    static QString dosya;
    return dosya;
}

struct Indirme {
    Tdosyaindir* form = nullptr;
    rtl::TWholeSave* dosya = nullptr;  // the setup goes to its file as it arrives
    qint64 yazilan = 0;
    // The final answer's (after redirects) status line and headers.
    QByteArray durumSatiri;
    QByteArray kodlama;           // Content-Encoding
    qint64 duyurulanBoy = -1;     // Content-Length; -1 when not given
    QByteArray konum;             // Location
    QString red;                  // why the body was refused; empty = not refused
    bool yazmaHatasi = false;     // the file could not take the body
    curl_off_t sonOkunan = -1;
};

long DurumKodu(const QByteArray& satir) {
    const QList<QByteArray> p = satir.split(' ');
    return p.size() > 1 ? p[1].toLong() : 0;
}

size_t GovdeYaz(char* p, size_t size, size_t n, void* user) {
    auto* d = static_cast<Indirme*>(user);
    const qint64 boy = qint64(size * n);
    const long kod = DurumKodu(d->durumSatiri);
    // An error page is no setup: nothing of it goes to the file (the status is reported).
    if (kod < 200 || kod > 299)
        return 0;
    // A compressed body could unpack to any size: only the program's own bytes are taken.
    if (!d->kodlama.isEmpty() && d->kodlama != "identity") {
        d->red = QStringLiteral("Sıkıştırılmış yanıt kabul edilmiyor (Content-Encoding: %1)")
                     .arg(QString::fromLatin1(d->kodlama).left(40));
        return 0;
    }
    const qint64 sinir = d->duyurulanBoy >= 0 ? std::min(d->duyurulanBoy, gEnBuyukBoy) : gEnBuyukBoy;
    if (d->duyurulanBoy > gEnBuyukBoy || d->yazilan + boy > sinir) {
        d->red = QStringLiteral("İndirilen dosya izin verilen boyutu aşıyor (%1 bayt)").arg(sinir);
        return 0;
    }
    if (!d->dosya->Write(p, boy)) {
        d->yazmaHatasi = true;
        return 0;
    }
    d->yazilan += boy;
    return size * n;
}

size_t BaslikOku(char* p, size_t size, size_t n, void* user) {
    auto* d = static_cast<Indirme*>(user);
    const QByteArray satir = QByteArray(p, static_cast<qsizetype>(size * n)).trimmed();
    if (satir.startsWith("HTTP/")) {
        // A new answer (the next one after a redirect): its own headers only.
        d->durumSatiri = satir;
        d->kodlama.clear();
        d->konum.clear();
        d->duyurulanBoy = -1;
        return size * n;
    }
    const qsizetype ikiNokta = satir.indexOf(':');
    if (ikiNokta <= 0)
        return size * n;
    const QByteArray ad = satir.left(ikiNokta).trimmed().toLower();
    const QByteArray deger = satir.mid(ikiNokta + 1).trimmed();
    if (ad == "content-encoding") {
        d->kodlama = deger.toLower();
    } else if (ad == "location") {
        d->konum = deger;
    } else if (ad == "content-length") {
        bool oldu = false;
        const qint64 v = deger.toLongLong(&oldu);
        d->duyurulanBoy = oldu && v >= 0 ? v : -1;
    }
    return size * n;
}

int Ilerleme(void* user, curl_off_t dltotal, curl_off_t dlnow, curl_off_t, curl_off_t) {
    auto* d = static_cast<Indirme*>(user);
    bool abort = false;
    if (dlnow != d->sonOkunan) {
        d->sonOkunan = dlnow;
        d->form->NetHTTPClient1ReceiveData(dltotal, dlnow, abort);
    } else {
        // No new data: the window still has to stay painted and movable.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    }
    return abort ? 1 : 0;
}

// Where an address points: scheme, host and port (the scheme's own port when none is
// given), as libcurl reads it.
struct Kaynak {
    QString sema, sunucu;
    long port = 0;
    bool operator==(const Kaynak&) const = default;
};

std::optional<Kaynak> KaynakAl(CURLU* u) {
    char* sema = nullptr;
    char* sunucu = nullptr;
    char* port = nullptr;
    std::optional<Kaynak> k;
    if (curl_url_get(u, CURLUPART_SCHEME, &sema, 0) == CURLUE_OK
        && curl_url_get(u, CURLUPART_HOST, &sunucu, 0) == CURLUE_OK
        && curl_url_get(u, CURLUPART_PORT, &port, CURLU_DEFAULT_PORT) == CURLUE_OK)
        k = Kaynak{QString::fromUtf8(sema).toLower(), QString::fromUtf8(sunucu).toLower(), std::atol(port)};
    curl_free(sema);
    curl_free(sunucu);
    curl_free(port);
    return k;
}

// `adres` resolved against `taban` (a Location may be relative), as libcurl would follow
// it; empty when it is no address.
QByteArray Coz(const QByteArray& taban, const QByteArray& adres, std::optional<Kaynak>* kaynak) {
    CURLU* u = curl_url();
    QByteArray sonuc;
    if (u && curl_url_set(u, CURLUPART_URL, taban.constData(), 0) == CURLUE_OK
        && curl_url_set(u, CURLUPART_URL, adres.constData(),
                        CURLU_NON_SUPPORT_SCHEME | CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK) {
        char* tam = nullptr;
        if (curl_url_get(u, CURLUPART_URL, &tam, 0) == CURLUE_OK) {
            sonuc = tam;
            *kaynak = KaynakAl(u);
        }
        curl_free(tam);
    }
    curl_url_cleanup(u);
    return sonuc;
}

// An address from outside, shown in a message: bounded.
QString Gosterim(const QByteArray& adres) {
    const QString a = QString::fromUtf8(adres.left(200));
    return adres.size() > 200 ? a + QChar(0x2026) : a;
}

// "HTTP/1.1 404 Not Found" -> "404 Not Found"
QString DurumMetni(const QByteArray& satir, long kod) {
    const int bosluk = satir.indexOf(' ');
    if (bosluk > 0)
        return QString::fromLatin1(satir.mid(bosluk + 1)).trimmed();
    return QString::number(kod);
}

}  // namespace

Tdosyaindir::Tdosyaindir(QWidget* AOwner, int _y) : QDialog(AOwner), ui(new Ui::Tdosyaindir) {
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(543, 309);
    ui->sLabel1->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 27, false));
    ui->bilgi->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 13, true));
    ui->sLabel1->setText(QStringLiteral("Zelvo Group B2B Programının\r\nYeni versiyonu indirilecektir\r\n"
                                        "Lütfen Bekleyiniz...!\r\nVersion: ")
                         + QString::number(_y) + QLatin1Char('-') + QString::number(kBuSurum));
    FAdres = VarsayilanAdres().isEmpty() ? QStringLiteral(ZELVO_UPDATE_SCHEME "://" ZELVO_UPDATE_HOST "/exe/TarvikSetup.exe")
                                         : VarsayilanAdres();
    basladi = false;
}

Tdosyaindir::~Tdosyaindir() = default;

void Tdosyaindir::SetVarsayilanAdres(const QString& adres) { VarsayilanAdres() = adres; }

void Tdosyaindir::SetEnBuyukBoy(qint64 boy) { gEnBuyukBoy = boy > 0 ? boy : kEnBuyukKurulum; }

void Tdosyaindir::SetGuvenilenSertifikalar(const QString& dosya) { GuvenilenSertifikalar() = dosya; }

QString Tdosyaindir::HedefYolu() {
    QString klasor = os::DownloadsFolder();
    if (klasor.isEmpty())
        klasor = QDir::homePath();
    QDir().mkpath(klasor);
    return QDir(klasor).filePath(QStringLiteral("ZelvoSetup.exe"));
}

bool Tdosyaindir::event(QEvent* e) {
    if (e->type() == QEvent::WindowActivate)
        gui::Guard([this] { FormActivate(); });
    return QDialog::event(e);
}

void Tdosyaindir::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // Window managers (and the offscreen platform) do not always activate a new dialog;
    // the download must start all the same once the dialog is up.
    QTimer::singleShot(0, this, [this] { gui::Guard([this] { FormActivate(); }); });
}

void Tdosyaindir::closeEvent(QCloseEvent* e) {
    // Every outcome of a running download ends the program; the dialog stays until then.
    if (FIndiriliyor) {
        e->ignore();
        return;
    }
    QDialog::closeEvent(e);
}

void Tdosyaindir::reject() {
    // Esc, like the close box, waits for the running download.
    if (FIndiriliyor)
        return;
    QDialog::reject();
}

void Tdosyaindir::FormActivate() { Indir(); }

void Tdosyaindir::Indir() {
    if (basladi)
        return;
    basladi = true;

    const QString hedef = HedefYolu();
    if (QFile::exists(hedef) && !QFile::remove(hedef))
        throw Exception(QStringLiteral("EInOutError"),
                        QStringLiteral("Dosya silinemedi: %1").arg(QDir::toNativeSeparators(hedef)));

    // Written to a temporary name beside the target as it arrives; only a complete,
    // successful answer that the disk took whole becomes the target, so a half-written
    // file is never there to be started.
    rtl::TWholeSave dosya(hedef);
    if (!dosya.Open())
        throw Exception(QStringLiteral("EFCreateError"),
                        QStringLiteral("Dosya kaydedilemedi: %1 (%2)")
                            .arg(QDir::toNativeSeparators(hedef), dosya.ErrorString()));

    // The setup comes only from where the address points: the scheme, host and port that
    // every redirect must keep.
    QByteArray adres = FAdres.toUtf8();
    std::optional<Kaynak> kaynak;
    adres = Coz(adres, adres, &kaynak);
    if (!kaynak || (kaynak->sema != QLatin1String("http") && kaynak->sema != QLatin1String("https"))) {
        dosya.Cancel();
        NetHTTPClient1RequestError(QStringLiteral("Geçersiz indirme adresi (http ya da https olmalı): ") + FAdres.left(200));
        return;
    }
    const QByteArray sema = kaynak->sema.toLatin1();

    Indirme d;
    d.form = this;
    d.dosya = &dosya;
    char hataMetni[CURL_ERROR_SIZE] = {0};
    CURL* curl = curl_easy_init();
    if (!curl) {
        dosya.Cancel();
        NetHTTPClient1RequestError(QStringLiteral("HTTP istemcisi başlatılamadı"));
        return;
    }
    curl_slist* basliklar = nullptr;
    basliklar = curl_slist_append(basliklar, kAccept);
    basliklar = curl_slist_append(basliklar, kAcceptLanguage);
    basliklar = curl_slist_append(basliklar, kAcceptEncoding);
    curl_easy_setopt(curl, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, basliklar);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, kUserAgent);
    // Only the address's own scheme. Redirects are followed here, one by one, and only
    // where the address itself points; an https host's certificate is always checked.
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, sema.constData());
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    const QByteArray sertifikalar = QFile::encodeName(GuvenilenSertifikalar());
    if (!sertifikalar.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, sertifikalar.constData());
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, 60000L);
    // Response time-out: no byte for 60 s ends the request (the whole download may take longer).
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, 60L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, hataMetni);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &GovdeYaz);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &d);
    curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &BaslikOku);
    curl_easy_setopt(curl, CURLOPT_HEADERDATA, &d);
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &Ilerleme);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &d);

    FIndiriliyor = true;
    CURLcode rc = CURLE_OK;
    long kod = 0;
    for (int yonlendirme = 0;; ++yonlendirme) {
        curl_easy_setopt(curl, CURLOPT_URL, adres.constData());
        rc = curl_easy_perform(curl);
        kod = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &kod);
        // A redirect's body is never taken (the write stops it); its Location is.
        if (kod < 300 || kod > 399 || d.konum.isEmpty())
            break;
        std::optional<Kaynak> hedefKaynak;
        const QByteArray sonraki = Coz(adres, d.konum, &hedefKaynak);
        if (sonraki.isEmpty() || !hedefKaynak) {
            d.red = QStringLiteral("Geçersiz yönlendirme adresi: ") + Gosterim(d.konum);
        } else if (*hedefKaynak != *kaynak) {
            d.red = QStringLiteral("İndirme başka bir adrese yönlendirildi (%1); kurulum yalnızca %2://%3:%4 adresinden alınır")
                        .arg(Gosterim(sonraki), kaynak->sema, kaynak->sunucu)
                        .arg(kaynak->port);
        } else if (yonlendirme == kEnCokYonlendirme) {
            d.red = QStringLiteral("Çok fazla yönlendirme (en çok %1)").arg(kEnCokYonlendirme);
        }
        if (!d.red.isEmpty())
            break;
        adres = sonraki;
    }
    FIndiriliyor = false;
    curl_easy_cleanup(curl);
    curl_slist_free_all(basliklar);

    // Only a complete, successful answer is the setup program: an error page, a refused,
    // an empty or a cut-off body, or one from elsewhere, must never be saved and started.
    if (d.yazmaHatasi || !d.red.isEmpty() || rc != CURLE_OK || kod < 200 || kod > 299 || d.yazilan == 0) {
        // The temporary file goes now: the error box below ends the program.
        dosya.Cancel();
    }
    if (d.yazmaHatasi)
        throw Exception(QStringLiteral("EFCreateError"),
                        QStringLiteral("Dosya kaydedilemedi: %1 (%2)")
                            .arg(QDir::toNativeSeparators(hedef), dosya.ErrorString()));
    if (!d.red.isEmpty()) {
        NetHTTPClient1RequestError(d.red);
        return;
    }
    if (kod != 0 && (kod < 200 || kod > 299)) {
        NetHTTPClient1RequestError(QStringLiteral("Sunucu hata döndürdü: ") + DurumMetni(d.durumSatiri, kod));
        return;
    }
    if (rc != CURLE_OK) {
        const QString metin = hataMetni[0] ? QString::fromUtf8(hataMetni).trimmed()
                                           : QString::fromUtf8(curl_easy_strerror(rc));
        NetHTTPClient1RequestError(rc == CURLE_PEER_FAILED_VERIFICATION
                                       ? QStringLiteral("Sunucunun sertifikası doğrulanamadı (%1)").arg(metin)
                                       : metin);
        return;
    }
    if (d.yazilan == 0) {
        NetHTTPClient1RequestError(QStringLiteral("Sunucudan boş yanıt geldi"));
        return;
    }
    // A setup that did not reach the disk whole is never started: the save's error, as
    // for a write that failed while the body arrived.
    if (!dosya.Commit())
        throw Exception(QStringLiteral("EFCreateError"),
                        QStringLiteral("Dosya kaydedilemedi: %1 (%2)")
                            .arg(QDir::toNativeSeparators(hedef), dosya.ErrorString()));
    KurulumuCalistir(hedef);
}

void Tdosyaindir::KurulumuCalistir(const QString& path) {
#ifndef Q_OS_WIN
    QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
#endif
    os::StartProgram(path, {QStringLiteral("/silent")});
    gui::ProcessEnd(0);
    reject();  // reached only when the end of the program is observed
}

void Tdosyaindir::NetHTTPClient1ReceiveData(qint64 AContentLength, qint64 AReadCount, bool& Abort) {
    Q_UNUSED(Abort);
    if (AContentLength > 0) {
        const double yuzde = double(AReadCount) / double(AContentLength) * 100.0;
        QLocale yerel;
        yerel.setNumberOptions(QLocale::OmitGroupSeparator);
        auto f = [&](double v) { return yerel.toString(v, 'f', 2); };
        ui->bilgi->setText(QStringLiteral("Bilgi: %") + f(yuzde) + QStringLiteral("  İndirilen: ")
                           + f(double(AReadCount) / 1024 / 1024) + QLatin1Char('/')
                           + f(double(AContentLength) / 1024 / 1024) + QStringLiteral(" Mb"));
        // The bar takes int: very large files are shown in kilobytes.
        const qint64 bolen = AContentLength > INT_MAX ? 1024 : 1;
        ui->ProgressBar1->setMaximum(int(AContentLength / bolen));
        ui->ProgressBar1->setValue(int(qMin(AReadCount, AContentLength) / bolen));
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
}

void Tdosyaindir::NetHTTPClient1RequestError(const QString& AError) {
    ShowMessageBox(CreateMessageDialog(QStringLiteral("Hata Oluştu !\r\nHata: ") + AError, mtError, mbOKOnly));
    gui::ProcessEnd(0);
    reject();  // reached only when the end of the program is observed
}
