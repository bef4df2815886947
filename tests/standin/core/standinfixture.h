#pragma once
// A stand-in server on an ephemeral loopback port and a connection to it: the fixture of
// the tests of the server connection, the proxy and the stand-in core.
#include "platform/dbx/sqlconnection.h"
#include "server/servercontract.h"
#include "standin/core/standinserver.h"

#include <memory>

struct TStandinFixture {
    standin::TStandinServer Server;
    std::unique_ptr<TSQLConnection> Con = std::make_unique<TSQLConnection>();

    explicit TStandinFixture(bool open = true)
    {
        contract::Install();
        Server.Start();
        Con->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
        Con->Params()[QStringLiteral("Port")] = QString::number(Server.Port());
        if (open) Con->Open();
    }
};
