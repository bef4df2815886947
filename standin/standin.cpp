#include "standin/standin.h"

#include "standin/db/seed.h"

#include <httplib.h>

#include <QDate>

#include <sys/socket.h>

namespace standin {

void GenisKuyruk(int socket)
{
    // The HTTP library listens with a queue of five connections: a burst of clients
    // connecting at once overflows it and some of them are reset. Listening again on the
    // bound socket only changes the length of its queue.
    if (socket >= 0) ::listen(socket, SOMAXCONN);
}

Standin::Standin(StandinConfig config)
    : FConfig(std::move(config)),
      FDb(std::make_unique<Database>(FConfig.DbPath, [](Session& s) { CreateAndSeed(s); })),
      FMethods(std::make_unique<ServerMethods>(*FDb, ServerOptions{FConfig.ClientVersion})),
      FWeb(*FDb)
{
    FMethods->Register(FServer);
    auto log = FConfig.Log;
    FServer.SetExtraRoutes([this, log](httplib::Server& h) {
        // The listening socket is kept so that Start can widen its queue of waiting
        // connections (Listen below).
        h.set_socket_options([this](socket_t sock) {
            httplib::default_socket_options(sock);
            FDinleyen = int(sock);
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
    FDinleyen = -1;
    FServer.Start(FConfig.Port, FConfig.Host);
    GenisKuyruk(FDinleyen);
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
