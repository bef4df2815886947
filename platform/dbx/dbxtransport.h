#pragma once
// HTTP/1.1 transport of a server connection: one libcurl easy handle, so the TCP
// connection stays open between calls (keep-alive). Used by one thread at a time.
#include <QString>
#include <memory>
#include <string>

namespace dbx {

struct TTransportSettings {
    QString Host;
    int Port = 0;
    // Limits. The server may take long for a big answer, but a server that accepts the
    // connection and then stays silent must not hold a call forever: a call fails when no
    // byte has arrived for CommunicationTimeoutMs.
    long ConnectTimeoutMs = 15000;
    long CommunicationTimeoutMs = 120000;
    qint64 MaxAnswerBytes = qint64(1) << 30;  // 1 GiB: a bigger answer is refused, not buffered
};

class THttpTransport {
public:
    THttpTransport();
    ~THttpTransport();
    THttpTransport(const THttpTransport&) = delete;
    THttpTransport& operator=(const THttpTransport&) = delete;

    void Configure(const TTransportSettings& s);
    const TTransportSettings& Settings() const { return FSettings; }

    // Sends one request to `path` (starting with '/') and returns the answer's status;
    // the body lands in `answer`. Transport failures raise ETransportError with a text
    // that names what went wrong (refused, time-out, broken answer, too large).
    // `silenceLimitMs` > 0 replaces the settings' CommunicationTimeoutMs for this request.
    long Get(const std::string& path, std::string& answer, long silenceLimitMs = 0);
    long Post(const std::string& path, const std::string& body, std::string& answer);

    // Drops the TCP connection (the next request opens a new one).
    void Disconnect();

private:
    long Perform(const std::string& path, const std::string* body, std::string& answer, long silenceLimitMs);
    struct Impl;
    std::unique_ptr<Impl> d;
    TTransportSettings FSettings;
};

}  // namespace dbx
