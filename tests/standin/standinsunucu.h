#pragma once
// The whole stand-in (database, TServerMethods1, web site) on ephemeral loopback ports
// with a database of its own, and client connections to it through the real proxy.
#include "platform/dbx/sqlconnection.h"
#include "server/proxim.h"
#include "standin/standin.h"

#include <QTemporaryDir>

#include <memory>

struct TStandinSunucu {
    QTemporaryDir Dir;
    std::unique_ptr<standin::Standin> S;

    explicit TStandinSunucu(const QString& dbPath = {})
    {
        contract::Install();
        Ac(dbPath.isEmpty() ? Dir.filePath(QStringLiteral("zelvo.db")) : dbPath);
    }
    void Ac(const QString& path)
    {
        standin::StandinConfig c;
        c.DbPath = path;
        S = std::make_unique<standin::Standin>(c);
        S->Start();
    }
    void Kapat() { S.reset(); }

    std::unique_ptr<TSQLConnection> Baglanti() const
    {
        auto con = std::make_unique<TSQLConnection>();
        con->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
        con->Params()[QStringLiteral("Port")] = QString::number(S->Port());
        con->Open();
        return con;
    }
};

// A proxy that leaves every result to the caller (instance-owner flag false), so a test
// can keep readers and streams in smart pointers.
struct TIstemci {
    std::unique_ptr<TSQLConnection> Con;
    std::unique_ptr<TServerMethods1Client> P;
    explicit TIstemci(const TStandinSunucu& s) : Con(s.Baglanti()), P(new TServerMethods1Client(Con->DBXConnection(), false)) {}
    TServerMethods1Client* operator->() const { return P.get(); }
};
