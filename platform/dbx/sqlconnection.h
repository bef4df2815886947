#pragma once
// The DataSnap connection component: driver parameters by name, Open/Close, clones.
//
// Parameters (Params()):
//   "CommunicationProtocol"  "http" or "tcp/ip" (both mean DataSnap REST over HTTP/1.1)
//   "HostName", "Port"       the application server
//   "DatasnapContext"        path prefix of the server, "datasnap/" by default
//   "Filters", "DSProxyPort" kept and copied to clones; the transport does not use them
//   "ConnectTimeout"         ms to establish the TCP connection, and the longest wait for
//                            the answer to Open's handshake (default 15000)
//   "CommunicationTimeout"   ms of silence after which a call fails (default 120000);
//                            a server that accepts and never answers cannot hold a call
//                            longer than this
//   "MaxAnswerSize"          largest answer body in bytes (default 1 GiB)
#include "platform/dbx/dbxconnection.h"

#include <QMap>
#include <QString>
#include <memory>

class TSQLConnection {
public:
    TSQLConnection();
    ~TSQLConnection();  // closes
    TSQLConnection(const TSQLConnection&) = delete;
    TSQLConnection& operator=(const TSQLConnection&) = delete;

    QString ConnectionName = QStringLiteral("DataSnapCONNECTION");
    QString DriverName = QStringLiteral("DataSnap");
    bool LoginPrompt = false;

    QMap<QString, QString>& Params() { return FParams; }
    const QMap<QString, QString>& Params() const { return FParams; }

    // Makes the handshake request. Raises the transport's error (an Exception) when
    // nothing answers; a failed Open leaves the connection closed. Opening an open
    // connection does nothing.
    void Open();
    // Closes every command made on the connection. Closing a closed connection does nothing.
    void Close();
    bool Connected() const { return FDBX->IsOpen(); }
    void SetConnected(bool on) { on ? Open() : Close(); }

    // A new connection with the same driver, name and parameters and the login prompt
    // off, owned by the caller; opened when this one is open.
    std::unique_ptr<TSQLConnection> CloneConnection();

    // The DBX-level connection for proxies; nullptr while closed.
    TDBXConnection* DBXConnection() { return FDBX->IsOpen() ? FDBX.get() : nullptr; }

private:
    QMap<QString, QString> FParams;
    std::unique_ptr<TDBXConnection> FDBX;
};
