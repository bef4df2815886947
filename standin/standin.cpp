#include "standin/standin.h"

#include "standin/db/seed.h"

#include <httplib.h>

#include <QDate>

#ifdef __linux__
#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <cstdlib>
#endif

namespace standin {

void GenisKuyruk(int port)
{
#ifdef __linux__
    // The HTTP library listens with a queue of five connections: a burst of clients
    // connecting at once overflows it and some of them are reset. Listening again on the
    // bound socket only changes the length of its queue. The library does not hand out its
    // socket, so it is found among the process's descriptors by its port.
    DIR* dir = ::opendir("/proc/self/fd");
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(e->d_name, &end, 10);
        if (end == e->d_name || *end != '\0' || fd == ::dirfd(dir)) continue;
        int dinliyor = 0;
        socklen_t n = sizeof dinliyor;
        if (::getsockopt(int(fd), SOL_SOCKET, SO_ACCEPTCONN, &dinliyor, &n) != 0 || !dinliyor) continue;
        sockaddr_storage a{};
        socklen_t an = sizeof a;
        if (::getsockname(int(fd), reinterpret_cast<sockaddr*>(&a), &an) != 0) continue;
        const int p = a.ss_family == AF_INET    ? ntohs(reinterpret_cast<const sockaddr_in*>(&a)->sin_port)
                      : a.ss_family == AF_INET6 ? ntohs(reinterpret_cast<const sockaddr_in6*>(&a)->sin6_port)
                                                : -1;
        if (p == port) ::listen(int(fd), SOMAXCONN);
    }
    ::closedir(dir);
#else
    (void)port;
#endif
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
    GenisKuyruk(FServer.Port());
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
