#pragma once
// HTTP/1.1 transport of a server connection: one libcurl easy handle, so the TCP
// connection stays open between calls (keep-alive), and a healthy connection that is let
// go serves the next transport to the same server. Used by one thread at a time.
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

// Told of an answer's body while it arrives, on the thread that makes the request.
class IAnswerWatcher {
public:
    virtual ~IAnswerWatcher() = default;
    // The server announced the body's length; the body has room for all of it.
    virtual void Announced(size_t length) = 0;
    // More of the body has arrived: body's bytes are final up to body.size().
    virtual void Arrived(const std::string& body) = 0;
    // The body's buffer is about to move or be freed: nothing may point into it any more.
    virtual void Moving() = 0;
};

// Closes the connections that wait for a next transport. A server running in this very
// process (the stand-in of tests and benchmarks) calls it when it stops, as the end of a
// real server would close them; otherwise its workers would wait on them until their
// keep-alive time runs out.
void DropIdleConnections();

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
    // `watcher` is told of the answer's body while it arrives.
    long Post(const std::string& path, const std::string& body, std::string& answer, IAnswerWatcher* watcher = nullptr);

    // Drops the TCP connection (the next request opens a new one).
    void Disconnect();
    // Lets the TCP connection go: one whose last request ended well waits for the next
    // transport to the same server (this one's next request included); any other is
    // dropped as by Disconnect.
    void Release();

private:
    long Perform(const std::string& path, const std::string* body, std::string& answer, long silenceLimitMs,
                 IAnswerWatcher* watcher);
    struct Impl;
    std::unique_ptr<Impl> d;
    TTransportSettings FSettings;
};

}  // namespace dbx
