#include "standin/standin.h"

#include "standin/db/seed.h"

#include <httplib.h>

#include <QDate>

namespace standin {

namespace {
constexpr size_t kIsciSayisi = 128;
}

Standin::Standin(StandinConfig config)
    : FConfig(std::move(config)),
      FDb(std::make_unique<Database>(FConfig.DbPath, [](Session& s) { CreateAndSeed(s); })),
      FMethods(std::make_unique<ServerMethods>(*FDb, ServerOptions{FConfig.ClientVersion})),
      FWeb(*FDb)
{
    FMethods->Register(FServer);
    auto log = FConfig.Log;
    FServer.SetExtraRoutes([log](httplib::Server& h) {
        // A client keeps its connection open between calls and each open connection holds
        // a worker, so the pool is sized for many dealers at once rather than for the cores.
        h.new_task_queue = [] { return new httplib::ThreadPool(kIsciSayisi); };
        // Answers go out in two writes (headers, body); without this the second one waits
        // for the client's delayed acknowledgement, some 40 ms a call.
        h.set_tcp_nodelay(true);
        // Answers that httplib makes by itself (a body over the size limit, a path or verb
        // that no route takes, a request it cannot parse) get the protocol's error form too.
        h.set_error_handler([](const httplib::Request& req, httplib::Response& res) {
            if (!res.body.empty()) return;
            std::string text;
            switch (res.status) {
            case 413: text = "Request too large"; break;
            case 404: text = "Not found: " + req.method + ' ' + req.path; break;
            case 405: text = "Method not allowed: " + req.method + ' ' + req.path; break;
            default: text = "Bad request (HTTP " + std::to_string(res.status) + ")";
            }
            std::string json = "{\"error\":\"";
            for (unsigned char ch : text) {
                if (ch == '"' || ch == '\\') json += '\\';
                json += ch < 0x20 ? ' ' : char(ch);
            }
            res.set_content(json + "\"}", "application/json; charset=utf-8");
        });
        if (log)
            h.set_logger([log](const httplib::Request& req, const httplib::Response& res) {
                // The method's name is the last part of the path; the answer's first bytes
                // tell a result from an error.
                const bool hata = res.body.rfind("{\"error\"", 0) == 0;
                log("app " + req.method + ' ' + req.path + ' ' + std::to_string(res.status) + ' '
                    + std::to_string(res.body.size()) + (hata ? " error" : ""));
            });
    });
    if (log) FWeb.SetLogger(log);
}

Standin::~Standin() { Stop(); }

void Standin::Start()
{
    FServer.Start(FConfig.Port, FConfig.Host);
    if (FConfig.WebPort >= 0) {
        try {
            FWeb.Start(FConfig.WebPort, FConfig.Host);
        } catch (...) {
            FServer.Stop();
            throw;
        }
    }
}

void Standin::Stop()
{
    FWeb.Stop();
    FServer.Stop();
}

void Standin::RegisterWorkstation(const QString& id, const QString& userName)
{
    if (id.trimmed().isEmpty()) throw EStandinError(QStringLiteral("Bilgisayar kimliği boş olamaz"));
    FDb->Write([&](Session& s) {
        const qint64 sirano =
            s.Int(QStringLiteral("SELECT SIRANO FROM KULLANICI WHERE ADI = ?"), {userName.trimmed().toUpper()}, -1);
        if (sirano < 0) throw EStandinError(QStringLiteral("Kullanıcı bulunamadı: %1").arg(userName));
        s.Run(QStringLiteral("INSERT OR REPLACE INTO ISTASYON (BILGISAYARID, KULLANICINO, KAYITTARIHI) VALUES (?,?,?)"),
              {id, sirano, DelphiDate(QDate::currentDate())});
    });
}

}  // namespace standin
