/*
 * Opens a DataSnap connection by a handshake GET of DSAdmin/GetPlatformName, taking it as open
 * only on HTTP 200 with a JSON object that has "result". It records each command it makes, closes
 * them all on Close and clears their connection pointer on destruction.
 */
#include "platform/dbx/dbxconnection.h"

#include "platform/dbx/dbxcommand.h"
#include "platform/dbx/dbxwire.h"
#include "platform/rtl/exception.h"

#include <algorithm>

TDBXConnection::TDBXConnection() = default;

TDBXConnection::~TDBXConnection()
{
    Close();
    // Close has already closed these commands; clearing the pointer keeps commands that outlive
    // the connection from reaching it.
    for (TDBXCommand* c : FCommands) c->FConnection = nullptr;
}

void TDBXConnection::Open(const dbx::TTransportSettings& settings, const QString& datasnapContext)
{
    if (FOpen) return;
    FTransport.Configure(settings);
    FContext = datasnapContext.toStdString();
    // The context is normalised to no leading and one trailing slash: "/datasnap" becomes
    // "datasnap/", giving "/datasnap/rest/…"; an empty context stays empty, giving "/rest/…".
    if (!FContext.empty() && FContext.front() == '/') FContext.erase(0, 1);
    if (!FContext.empty() && FContext.back() != '/') FContext += '/';

    std::string answer;
    // The handshake is small: a server that takes longer than the connect limit to answer
    // it counts as not answering, so that opening with retries stays quick.
    const long status = FTransport.Get(RestPath("DSAdmin/GetPlatformName"), answer,
                                       std::min(settings.ConnectTimeoutMs, settings.CommunicationTimeoutMs));
    rapidjson::Document doc;
    dbx::wire::Parse(doc, answer.data(), answer.size());
    const bool dataSnap = !doc.HasParseError() && doc.IsObject() && doc.HasMember("result");
    if (status != 200 || !dataSnap) {
        // Dropped before throwing, so a failed Open leaves FOpen false and no TCP connection.
        FTransport.Disconnect();
        if (!doc.HasParseError() && doc.IsObject() && doc.HasMember("error") && doc["error"].IsString())
            throw EDBXError(dbx::wire::ToQString(doc["error"]));
        throw EDBXError(QStringLiteral("The server at %1:%2 is not a DataSnap server (HTTP %3)")
                            .arg(settings.Host)
                            .arg(settings.Port)
                            .arg(status));
    }
    FOpen = true;
}

void TDBXConnection::Close()
{
    // Even when closed, registered commands are still closed here.
    if (!FOpen && FCommands.empty()) return;
    FOpen = false;
    // Commands stay registered (they unregister when destroyed) but are closed for good.
    for (TDBXCommand* c : FCommands) c->Close();
    FTransport.Release();
}

TDBXCommand* TDBXConnection::CreateCommand()
{
    if (!FOpen) throw EDBXError(QStringLiteral("Operation failed.  Connection was closed"));
    auto* c = new TDBXCommand(this);
    FCommands.insert(c);
    ++FCreated;
    return c;
}

std::string TDBXConnection::RestPath(const std::string& rest) const { return "/" + FContext + "rest/" + rest; }
