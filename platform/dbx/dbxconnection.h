#pragma once
// The DBX-level connection to the application server: the transport, the DataSnap
// context and the commands made on it. TSQLConnection owns one for its whole life; it
// is "open" between a successful Open and Close.
#include "platform/dbx/dbxtransport.h"

#include <QString>
#include <set>
#include <string>

class TDBXCommand;

class TDBXConnection {
public:
    TDBXConnection();
    ~TDBXConnection();  // closes; commands still alive are detached and stay closed
    TDBXConnection(const TDBXConnection&) = delete;
    TDBXConnection& operator=(const TDBXConnection&) = delete;

    // Handshake with the server: raises the transport's error when nothing answers, or
    // EDBXError when what answers is not a DataSnap server. Stays closed on failure.
    void Open(const dbx::TTransportSettings& settings, const QString& datasnapContext);
    // Closes every command made on this connection and drops the TCP connection.
    void Close();
    bool IsOpen() const { return FOpen; }

    // A new command that the caller owns. Raises EDBXError on a closed connection.
    TDBXCommand* CreateCommand();

    // Paths on the server: "/" + context + "rest/" + rest.
    std::string RestPath(const std::string& rest) const;
    dbx::THttpTransport& Transport() { return FTransport; }
    int CommandsCreated() const { return FCreated; }  // made since construction (diagnostics)

private:
    friend class TDBXCommand;
    void Forget(TDBXCommand* c) { FCommands.erase(c); }

    dbx::THttpTransport FTransport;
    std::string FContext = "datasnap/";
    std::set<TDBXCommand*> FCommands;
    bool FOpen = false;
    int FCreated = 0;
};
