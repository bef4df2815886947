#pragma once
// The whole stand-in in one object: the database, the application server (TServerMethods1
// on the protocol core) and the web site. zelvo-standin runs one; tests run one in-process
// on ephemeral ports with a database of their own.
//
//   standin::Standin s({.DbPath = dir.filePath("zelvo.db")});
//   s.Start();                       // ports 0: ephemeral
//   conn.Params()["Port"] = QString::number(s.Port());
//   s.Server().SetFault("SepetVer2", {standin::TFault::Kind::Error});
//   s.Web().SetFault("/resimgoster.ashx", {standin::TFault::Kind::Endless});
#include "standin/core/standinserver.h"
#include "standin/db/sqlitedb.h"
#include "standin/servermethods.h"
#include "standin/web/website.h"

#include <QString>

#include <functional>
#include <memory>
#include <string>

namespace standin {

struct StandinConfig {
    QString DbPath;          // created and seeded when it holds no database yet
    int Port = 0;            // application server; 0 = ephemeral
    int WebPort = 0;         // web site; 0 = ephemeral, -1 = no web site
    int ClientVersion = 1;   // the version BuyukGetir announces
    std::string Host = "127.0.0.1";
    std::function<void(const std::string&)> Log;  // one line per request; none = quiet
};

class Standin {
public:
    explicit Standin(StandinConfig config);
    ~Standin();
    Standin(const Standin&) = delete;
    Standin& operator=(const Standin&) = delete;

    void Start();
    void Stop();
    int Port() const { return FServer.Port(); }
    int WebPort() const { return FWeb.Port(); }

    TStandinServer& Server() { return FServer; }
    WebSite& Web() { return FWeb; }
    Database& Db() { return *FDb; }
    ServerMethods& Methods() { return *FMethods; }

    // Registers a workstation identifier for a user (by user name, letter case ignored);
    // raises EStandinError when there is no such user.
    void RegisterWorkstation(const QString& id, const QString& userName);

private:
    StandinConfig FConfig;
    std::unique_ptr<Database> FDb;
    std::unique_ptr<ServerMethods> FMethods;
    TStandinServer FServer;
    WebSite FWeb;
};

// Widens the queue of connections waiting on the sockets that listen on a port of this
// process to the system's maximum.
void GenisKuyruk(int port);

}  // namespace standin
