/*
 * Serves the sample web site through cpp-httplib on its own thread. It has fixed HTML pages, a
 * request form whose posts are stored in the MAIL table, item pictures drawn on demand and a setup
 * download. Faults set with SetFault are checked before any route and can delay, fail or replace
 * an answer. Wait lets those delays end early when Stop runs. Start builds a fresh server,
 * registers the routes, binds and then listens on the thread. Stop, which the destructor also
 * runs, wakes waiters, stops the server and joins the thread.
 */
#include "standin/web/website.h"

#include "standin/core/faultbody.h"
#include "standin/db/seed.h"
#include "standin/pictures.h"
#include "standin/standin.h"

#include <httplib.h>

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>

#include <chrono>
#include <stdexcept>
#include <string_view>

namespace standin {

namespace {

QString Html(const QString& s) { return s.toHtmlEscaped(); }

// Only the title is escaped. The body is inserted as given, so callers must escape any request
// text they put in it.
std::string Sayfa(const QString& baslik, const QString& govde)
{
    const QString html = QStringLiteral(
                             "<!DOCTYPE html>\n<html lang=\"tr\"><head><meta charset=\"utf-8\"><title>%1</title>"
                             "<style>body{font-family:Tahoma,Arial,sans-serif;margin:0;background:#f4f5f7;color:#222}"
                             "header{background:#b71c1c;color:#fff;padding:14px 28px;font-size:22px;font-weight:bold}"
                             "nav a{color:#fff;margin-right:18px;font-size:14px}main{padding:24px 28px;max-width:900px}"
                             "label{display:block;margin-top:10px;font-weight:bold}input,textarea{width:420px;padding:5px}"
                             "button{margin-top:16px;padding:8px 24px;background:#b71c1c;color:#fff;border:0;font-weight:bold}"
                             "</style></head><body><header>Zelvo Group <nav style=\"display:inline;margin-left:40px\">"
                             "<a href=\"/\">Ana Sayfa</a><a href=\"/iletisim.html\">İletişim</a></nav></header>"
                             "<main>%2</main></body></html>\n")
                             .arg(Html(baslik), govde);
    return html.toStdString();
}

QString Param(const httplib::Request& req, const char* name)
{
    // A missing parameter gives the same empty string as an empty value.
    return req.has_param(name) ? QString::fromStdString(req.get_param_value(name)) : QString();
}

}  // namespace

WebSite::WebSite(Database& db) : FDb(db) {}

WebSite::~WebSite() { Stop(); }

QByteArray WebSite::SetupScript()
{
    // The download is a shell script. It writes its arguments, one per line, to a marker file next
    // to itself, or to ZELVO_SETUP_MARKER when that is set, and exits 0.
    return QByteArrayLiteral(
        "#!/bin/sh\n"
        "# Zelvo B2B kurulum programi. Bu platformda kurulum yapmaz; calistigini ve aldigi\n"
        "# parametreleri bir isaret dosyasina yazar.\n"
        "marker=\"${ZELVO_SETUP_MARKER:-$(dirname \"$0\")/ZelvoSetup.calisti}\"\n"
        "printf '%s\\n' \"$@\" > \"$marker\"\n"
        "exit 0\n");
}

void WebSite::SetFault(const std::string& path, TFault fault)
{
    std::lock_guard lock(FFaultLock);
    // Each path holds one fault, so setting it again replaces the previous fault.
    FFaults[path] = std::move(fault);
}

void WebSite::ClearFaults()
{
    std::lock_guard lock(FFaultLock);
    FFaults.clear();
}

bool WebSite::Wait(int ms)
{
    std::unique_lock lock(FStopLock);
    // Returns true after the full time if the site is still running. It returns false as soon as
    // Stop sets FStopping, so pending delays end at shutdown.
    FStopCv.wait_for(lock, std::chrono::milliseconds(ms), [&] { return FStopping.load(); });
    return !FStopping.load();
}

void WebSite::Routes()
{
    httplib::Server& h = *FHttp;
    // Faults come before the routes.
    h.set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        // The fault is copied under the lock, so waiting and answering happen without holding
        // FFaultLock.
        std::optional<TFault> f;
        {
            std::lock_guard lock(FFaultLock);
            auto it = FFaults.find(req.path);
            if (it == FFaults.end()) return httplib::Server::HandlerResponse::Unhandled;
            f = it->second;
            // Times counts down the answers: Times 2 faults two requests and then removes the
            // entry. Times 0 or less stays until ClearFaults.
            if (it->second.Times > 0 && --it->second.Times == 0) FFaults.erase(it);
        }
        auto wait = [this](int ms) { return Wait(ms); };
        // A given body is served as what its path is: a picture, a page (so that a page of
        // the test's own shows in the browser instead of being downloaded), or bytes.
        const auto ends = [&](std::string_view tail) {
            return req.path.size() >= tail.size() && req.path.compare(req.path.size() - tail.size(), tail.size(), tail) == 0;
        };
        // For example, "/" and "/formmailgonder.aspx" count as HTML, while "/exe/TarvikSetup.exe"
        // counts as plain bytes.
        const std::string fallback = req.path == "/resimgoster.ashx"                               ? "image/jpeg"
                                     : ends("/") || ends(".html") || ends(".htm") || ends(".aspx") ? "text/html; charset=utf-8"
                                                                                                   : "application/octet-stream";
        switch (f->kind) {
        case TFault::Kind::Delay:
            // After the delay, Unhandled lets the normal route answer. If Stop came during the
            // wait, the request ends with nothing more set.
            if (!Wait(f->DelayMs)) return httplib::Server::HandlerResponse::Handled;
            return httplib::Server::HandlerResponse::Unhandled;
        case TFault::Kind::Error:
            res.status = 500;
            res.set_content(f->ErrorText.toStdString(), "text/plain; charset=utf-8");
            return httplib::Server::HandlerResponse::Handled;
        case TFault::Kind::Body:
            // The type from the body's first bytes, without a copy of a body of many megabytes.
            FaultAnswer(*f, res, {}, f->Body ? GuessContentType(*f->Body, fallback) : fallback, wait);
            return httplib::Server::HandlerResponse::Handled;
        case TFault::Kind::Endless:
            FaultAnswer(*f, res, {}, fallback, wait);
            return httplib::Server::HandlerResponse::Handled;
        default:
            return httplib::Server::HandlerResponse::Unhandled;
        }
    });
    h.Get("/", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Sayfa(QStringLiteral("Zelvo Group"),
                              QStringLiteral("<h1>Zelvo Group Otomotiv Yedek Parça</h1>"
                                             "<p>1998'den bu yana binlerce bayimize 20.000'i aşkın kalemde yedek parça tedarik ediyoruz.</p>"
                                             "<p>B2B sipariş programımızı kullanmak için bayi kaydınızı yaptırınız.</p>"
                                             "<p><a href=\"/exe/TarvikSetup.exe\">B2B programını indir</a></p>")),
                        "text/html; charset=utf-8");
    });
    h.Get("/iletisim.html", [](const httplib::Request&, httplib::Response& res) {
        res.set_content(Sayfa(QStringLiteral("İletişim"),
                              // The address and telephone that the client's login form gives.
                              QStringLiteral("<h1>İletişim</h1><p><b>Zelvo Group Otomotiv San. ve Tic. A.Ş.</b><br>"
                                             "Organize Sanayi Bölgesi 12. Cadde No: 4<br>Nilüfer / BURSA</p>"
                                             "<p>Tel: 0 (224) 000 00 00<br>"
                                             "E-posta: <a href=\"mailto:siparis@zelvogroup.com.tr\">siparis@zelvogroup.com.tr</a></p>"
                                             "<p>Çalışma saatleri: Hafta içi 08:30 - 18:00, Cumartesi 09:00 - 14:00</p>")),
                        "text/html; charset=utf-8");
    });
    h.Get("/formmailgonder.aspx", [](const httplib::Request& req, httplib::Response& res) {
        const QString id = Param(req, "id"), carino = Param(req, "carino"), kullanici = Param(req, "kullanici");
        res.set_content(
            Sayfa(QStringLiteral("Zelvo Group B2B İstek Formu"),
                  QStringLiteral("<h1>B2B Kullanıcı İstek Formu</h1><p>Bu bilgisayar sistemimizde kayıtlı değil. Bilgilerinizi "
                                 "gönderin, temsilcimiz sizi arasın.</p><p>Bilgisayar ID: <b>%1</b></p>"
                                 "<form method=\"post\" action=\"/formmailgonder.aspx\">"
                                 "<input type=\"hidden\" name=\"id\" value=\"%1\"><input type=\"hidden\" name=\"carino\" value=\"%2\">"
                                 "<input type=\"hidden\" name=\"kullanici\" value=\"%3\">"
                                 "<label>Firma Adı</label><input name=\"firma\" required>"
                                 "<label>Yetkili</label><input name=\"yetkili\" required>"
                                 "<label>Telefon</label><input name=\"telefon\" required>"
                                 "<label>E-posta</label><input name=\"mail\" type=\"email\">"
                                 "<label>Adres</label><textarea name=\"adres\" rows=\"3\"></textarea>"
                                 "<label>Not</label><textarea name=\"not\" rows=\"3\"></textarea>"
                                 "<br><button type=\"submit\">Gönder</button></form>")
                      .arg(Html(id), Html(carino), Html(kullanici))),
            "text/html; charset=utf-8");
    });
    h.Post("/formmailgonder.aspx", [this](const httplib::Request& req, httplib::Response& res) {
        QJsonObject o;
        for (const char* k : {"id", "carino", "kullanici", "firma", "yetkili", "telefon", "mail", "adres", "not"})
            o.insert(QString::fromLatin1(k), Param(req, k).left(4000));
        // Only the firm name and the telephone are required here. The other required marks exist
        // only in the form.
        if (o.value(QStringLiteral("firma")).toString().trimmed().isEmpty()
            || o.value(QStringLiteral("telefon")).toString().trimmed().isEmpty()) {
            res.status = 400;
            res.set_content(Sayfa(QStringLiteral("Eksik bilgi"),
                                  QStringLiteral("<h1>Eksik bilgi</h1><p>Firma adı ve telefon boş olamaz.</p>"
                                                 "<p><a href=\"javascript:history.back()\">Geri dön</a></p>")),
                            "text/html; charset=utf-8");
            return;
        }
        const QDateTime now = QDateTime::currentDateTime();
        FDb.Write([&](Session& s) {
            // The time is stored as a day number plus the fraction of the day, so 18:00 adds 0.75.
            s.Run(QStringLiteral("INSERT INTO MAIL (TARIH, TUR, BILGISAYARID, BASLIK, ICERIK) VALUES (?,?,?,?,?)"),
                  {DelphiDate(now.date()) + now.time().msecsSinceStartOfDay() / 86400000.0, QStringLiteral("formmailgonder"),
                   o.value(QStringLiteral("id")).toString(), QStringLiteral("B2B İstek Formu"),
                   QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))});
        });
        res.set_content(Sayfa(QStringLiteral("Teşekkürler"),
                              QStringLiteral("<h1>İsteğiniz alındı</h1><p>Temsilcimiz en kısa sürede sizinle iletişime geçecektir.</p>")),
                        "text/html; charset=utf-8");
    });
    h.Get("/resimgoster.ashx", [this](const httplib::Request& req, httplib::Response& res) {
        bool ok = false;
        // The id is trimmed before parsing. A non-number id answers 404 without reading the
        // database.
        const int id = Param(req, "id").trimmed().toInt(&ok);
        const bool var = ok && FDb.Read([&](Session& s) {
            // Only a stock row with RESIM equal to 1 has a picture.
            return s.Int(QStringLiteral("SELECT RESIM FROM STOK WHERE STOKNO = ?"), {id}) == 1;
        });
        if (!var) {
            res.status = 404;
            res.set_content("Resim bulunamadı", "text/plain; charset=utf-8");
            return;
        }
        // Some pictures of the site are PNG, the rest JPEG.
        if (id % 5 == 0) {
            // Ids divisible by 5, such as 10, get PNG. Others, such as 12, get JPEG.
            const QByteArray png = ItemPicturePng(id);
            res.set_content(png.toStdString(), "image/png");
        } else {
            const QByteArray jpg = ItemPictureJpeg(id);
            res.set_content(jpg.toStdString(), "image/jpeg");
        }
    });
    h.Get("/exe/TarvikSetup.exe", [](const httplib::Request&, httplib::Response& res) {
        // The attachment header makes a browser save the download instead of showing it.
        res.set_header("Content-Disposition", "attachment; filename=\"TarvikSetup.exe\"");
        res.set_content(SetupScript().toStdString(), "application/octet-stream");
    });
    h.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        // A body already set by a handler, such as the picture's 404 text, is kept. Only empty
        // error answers get a page.
        if (!res.body.empty()) return;
        const QString baslik = res.status == 404   ? QStringLiteral("Sayfa bulunamadı")
                               : res.status == 413 ? QStringLiteral("İstek çok büyük")
                                                   : QStringLiteral("Hatalı istek");
        res.set_content(Sayfa(baslik, QStringLiteral("<h1>%1</h1>").arg(baslik)), "text/html; charset=utf-8");
    });
    h.set_exception_handler([](const httplib::Request&, httplib::Response& res, std::exception_ptr) {
        res.status = 500;
        // Any exception from a route gets the same fixed 500 text.
        res.set_content("Sunucu hatası", "text/plain; charset=utf-8");
    });
    h.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // Unlike the path, the target includes the query string.
        if (FLog) FLog("web " + req.method + ' ' + req.target + ' ' + std::to_string(res.status) + ' ' + std::to_string(res.body.size()));
    });
}

void WebSite::Start(int port, const std::string& host)
{
    // Stopping first lets Start be called again on a running site. The flag is cleared only after
    // that.
    Stop();
    FStopping = false;
    FHttp = std::make_unique<httplib::Server>();
    // Bodies are limited to 1 MiB, and a larger request gets the 413 page from the error handler.
    FHttp->set_payload_max_length(size_t(1) << 20);
    FHttp->set_read_timeout(10, 0);
    FHttp->set_tcp_nodelay(true);
    Routes();
    int bound = port;
    // Port 0 lets the library pick a free port and return it. A failed bind leaves a value of zero
    // or less.
    if (port == 0) bound = FHttp->bind_to_any_port(host);
    else if (!FHttp->bind_to_port(host, port)) bound = -1;
    if (bound <= 0) {
        FHttp.reset();
        throw std::runtime_error("web site: cannot listen on " + host + ":" + std::to_string(port));
    }
    FPort = bound;
    // Widens the queue of pending connections on the bound socket.
    GenisKuyruk(bound);
    httplib::Server* s = FHttp.get();
    // The thread holds a raw pointer to the server, which is why Stop joins before FHttp is reset.
    FThread = std::thread([s] { s->listen_after_bind(); });
    // Polls for up to about two seconds until the server is listening. It returns after that even
    // if the server never started.
    for (int i = 0; i < 2000 && !s->is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

void WebSite::Stop()
{
    {
        // The flag is set under FStopLock so a Wait between checking it and sleeping cannot miss
        // the notify.
        std::lock_guard lock(FStopLock);
        FStopping = true;
    }
    FStopCv.notify_all();
    // stop() makes listen_after_bind return, which lets the join finish.
    if (FHttp) FHttp->stop();
    if (FThread.joinable()) FThread.join();
    FHttp.reset();
}

}  // namespace standin
