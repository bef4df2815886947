/*
 * Holds the connection's parameters by name, with defaults set by the constructor, turns them into
 * transport settings at each Open, and copies them into clones. Open reads the map every time it
 * actually opens, so edits to Params() take effect at the next Open of a closed connection.
 */
#include "platform/dbx/sqlconnection.h"

#include "platform/rtl/exception.h"

namespace {
// Gives the parsed value only when the text, trimmed, is a positive whole number; empty,
// non-numeric, zero or negative text gives fallback, e.g. " 5000 " gives 5000 and "0" or "abc"
// gives fallback.
long NumberParam(const QMap<QString, QString>& p, const char* key, long fallback)
{
    bool ok = false;
    const long v = p.value(QLatin1String(key)).trimmed().toLong(&ok);
    return ok && v > 0 ? v : fallback;
}
}  // namespace

TSQLConnection::TSQLConnection() : FDBX(std::make_unique<TDBXConnection>())
{
    FParams.insert(QStringLiteral("CommunicationProtocol"), QStringLiteral("tcp/ip"));
    FParams.insert(QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/"));
    FParams.insert(QStringLiteral("Filters"), QStringLiteral("{}"));
}

TSQLConnection::~TSQLConnection() { Close(); }

void TSQLConnection::Open()
{
    // An open connection keeps the settings it was opened with; parameters changed since then
    // apply only after Close and Open.
    if (FDBX->IsOpen()) return;
    const QString proto = FParams.value(QStringLiteral("CommunicationProtocol")).trimmed().toLower();
    // An empty or missing protocol is accepted like "http" and "tcp/ip".
    if (!proto.isEmpty() && proto != QLatin1String("http") && proto != QLatin1String("tcp/ip"))
        throw EDBXError(QStringLiteral("Communication protocol %1 is not supported").arg(proto));
    dbx::TTransportSettings s;
    s.Host = FParams.value(QStringLiteral("HostName")).trimmed();
    if (s.Host.isEmpty()) s.Host = QStringLiteral("localhost");
    bool ok = false;
    s.Port = FParams.value(QStringLiteral("Port")).trimmed().toInt(&ok);
    // An unreadable port or one outside 1..65535 falls back to 211, e.g. "70000" gives 211.
    if (!ok || s.Port <= 0 || s.Port > 65535) s.Port = 211;
    // The fallbacks are the defaults already in TTransportSettings, so bad or missing text leaves
    // them unchanged.
    s.ConnectTimeoutMs = NumberParam(FParams, "ConnectTimeout", s.ConnectTimeoutMs);
    s.CommunicationTimeoutMs = NumberParam(FParams, "CommunicationTimeout", s.CommunicationTimeoutMs);
    {
        bool okSize = false;
        const qint64 v = FParams.value(QStringLiteral("MaxAnswerSize")).trimmed().toLongLong(&okSize);
        if (okSize && v > 0) s.MaxAnswerBytes = v;
    }
    // The default matters when the "DatasnapContext" entry was removed from Params().
    FDBX->Open(s, FParams.value(QStringLiteral("DatasnapContext"), QStringLiteral("datasnap/")));
}

void TSQLConnection::Close() { FDBX->Close(); }

std::unique_ptr<TSQLConnection> TSQLConnection::CloneConnection()
{
    auto c = std::make_unique<TSQLConnection>();
    c->ConnectionName = ConnectionName;
    c->DriverName = DriverName;
    c->LoginPrompt = false;
    c->FParams = FParams;
    // Opened only after every field is copied; if Open throws, the clone is freed by its
    // unique_ptr and the exception reaches the caller.
    if (Connected()) c->Open();
    return c;
}
