#include "platform/dbx/dbxtransport.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/waitscope.h"

#include <QByteArray>
#include <curl/curl.h>

#include <chrono>
#include <iterator>
#include <mutex>
#include <utility>
#include <vector>

namespace dbx {

namespace {
std::once_flag gCurlInit;

using TClock = std::chrono::steady_clock;

struct Sink {
    std::string* Out = nullptr;
    qint64 Limit = 0;
    bool TooLarge = false;
    IAnswerWatcher* Watcher = nullptr;
    // The silence limit: the call ends when nothing has moved (no byte of the answer
    // arrived, none of the request went out) for this long. An answer that keeps arriving
    // is never cut, however slowly it comes.
    TClock::duration Silence{};
    TClock::time_point LastByte = TClock::now();
    curl_off_t Received = 0, Sent = 0;
    bool Silent = false;
};

int WatchSilence(void* user, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow)
{
    auto* s = static_cast<Sink*>(user);
    const TClock::time_point now = TClock::now();
    if (dlnow != s->Received || ulnow != s->Sent) {
        s->Received = dlnow;
        s->Sent = ulnow;
        s->LastByte = now;
        return 0;
    }
    if (now - s->LastByte < s->Silence) return 0;
    s->Silent = true;
    return 1;  // makes libcurl stop with CURLE_ABORTED_BY_CALLBACK
}

// Reserves the whole body when the answer announces its length, so a large answer is
// received without regrowing (and copying) the buffer.
size_t ReadHeader(char* buffer, size_t size, size_t nitems, void* user)
{
    auto* s = static_cast<Sink*>(user);
    const size_t n = size * nitems;
    s->LastByte = TClock::now();
    static constexpr char kName[] = "content-length:";
    constexpr size_t kLen = sizeof kName - 1;
    if (n > kLen && qstrnicmp(buffer, kName, kLen) == 0) {
        const qint64 len = QByteArray(buffer + kLen, qsizetype(n - kLen)).trimmed().toLongLong();
        if (len > 0 && len <= s->Limit) {
            if (s->Watcher && s->Out->capacity() < size_t(len) + 1) s->Watcher->Moving();
            s->Out->reserve(size_t(len) + 1);  // +1: the parser's terminator
            if (s->Watcher) s->Watcher->Announced(size_t(len));
        }
    }
    return n;
}

size_t WriteBody(char* ptr, size_t size, size_t nmemb, void* user)
{
    auto* s = static_cast<Sink*>(user);
    const size_t n = size * nmemb;
    s->LastByte = TClock::now();
    if (qint64(s->Out->size() + n) > s->Limit) {
        s->TooLarge = true;
        return 0;  // makes libcurl stop with a write error
    }
    if (s->Watcher && s->Out->size() + n > s->Out->capacity()) s->Watcher->Moving();
    s->Out->append(ptr, n);
    if (s->Watcher) s->Watcher->Arrived(*s->Out);
    return n;
}

// Handles whose last request ended well, each with its open TCP connection, waiting for
// the next transport to the same server: a connection that is closed and opened again
// (every background call works on a fresh clone) then costs no new TCP connection. A
// handle is in here or with one transport, never both, so it is still used by one thread
// at a time. A connection the server has closed meanwhile is noticed by libcurl, which
// connects anew. Few are kept: one per call that can run at the same time.
class TIdleHandles {
public:
    CURL* Take(const std::string& key)
    {
        std::lock_guard lock(FMutex);
        for (auto it = FIdle.rbegin(); it != FIdle.rend(); ++it)
            if (it->first == key) {
                CURL* c = it->second;
                FIdle.erase(std::next(it).base());
                return c;
            }
        return nullptr;
    }
    void Give(std::string key, CURL* c)
    {
        CURL* dropped = nullptr;
        {
            std::lock_guard lock(FMutex);
            if (FIdle.size() >= kMax) {
                dropped = FIdle.front().second;
                FIdle.erase(FIdle.begin());
            }
            FIdle.emplace_back(std::move(key), c);
        }
        if (dropped) curl_easy_cleanup(dropped);
    }

    void DropAll()
    {
        std::vector<std::pair<std::string, CURL*>> idle;
        {
            std::lock_guard lock(FMutex);
            idle.swap(FIdle);
        }
        for (auto& [key, c] : idle) curl_easy_cleanup(c);
    }

private:
    static constexpr size_t kMax = 8;
    std::mutex FMutex;
    std::vector<std::pair<std::string, CURL*>> FIdle;  // oldest first
};

TIdleHandles& IdleHandles()
{
    static auto* idle = new TIdleHandles;  // never destroyed: handles may be given back at exit
    return *idle;
}
}  // namespace

struct THttpTransport::Impl {
    CURL* Curl = nullptr;  // taken by the first request after construction or a release
    curl_slist* Headers = nullptr;
    char Error[CURL_ERROR_SIZE] = {};
    bool Reusable = false;  // the last request ended well: its connection may serve another transport
    std::string Key;        // host:port of the last request

    // Hands a healthy connection on, drops any other; the handle is gone either way.
    void Let()
    {
        if (!Curl) return;
        if (Reusable) {
            // Nothing of this transport (error buffer, sink, headers, body) may stay known
            // to the handle once it is elsewhere; the reset keeps the live connection, and
            // every request sets all it needs.
            curl_easy_reset(Curl);
            IdleHandles().Give(Key, Curl);
        } else {
            curl_easy_cleanup(Curl);
        }
        Curl = nullptr;
        Reusable = false;
    }
};

THttpTransport::THttpTransport() : d(std::make_unique<Impl>())
{
    std::call_once(gCurlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    d->Headers = curl_slist_append(d->Headers, "Content-Type: application/json; charset=utf-8");
    d->Headers = curl_slist_append(d->Headers, "Accept: application/json");
    d->Headers = curl_slist_append(d->Headers, "Expect:");  // no 100-continue round trip
}

THttpTransport::~THttpTransport()
{
    d->Let();
    if (d->Headers) curl_slist_free_all(d->Headers);
}

void THttpTransport::Configure(const TTransportSettings& s) { FSettings = s; }

void DropIdleConnections() { IdleHandles().DropAll(); }

void THttpTransport::Disconnect()
{
    // The handle goes with its connection; the next request takes another, and the
    // settings are applied per request.
    d->Reusable = false;
    Release();
}

void THttpTransport::Release() { d->Let(); }

long THttpTransport::Get(const std::string& path, std::string& answer, long silenceLimitMs)
{
    return Perform(path, nullptr, answer, silenceLimitMs, nullptr);
}

long THttpTransport::Post(const std::string& path, const std::string& body, std::string& answer, IAnswerWatcher* watcher)
{
    return Perform(path, &body, answer, 0, watcher);
}

long THttpTransport::Perform(const std::string& path, const std::string* body, std::string& answer, long silenceLimitMs,
                             IAnswerWatcher* watcher)
{
    const long silenceMs = silenceLimitMs > 0 ? silenceLimitMs : FSettings.CommunicationTimeoutMs;
    const std::string key = FSettings.Host.toStdString() + ":" + std::to_string(FSettings.Port);
    if (!d->Curl) {
        // A connection left waiting by another transport to the same server saves a handshake.
        d->Curl = IdleHandles().Take(key);
        if (!d->Curl) d->Curl = curl_easy_init();
        if (!d->Curl) throw ETransportError(QStringLiteral("The HTTP transport could not be initialised"));
    }
    d->Reusable = false;
    CURL* c = d->Curl;
    answer.clear();
    const std::string url = "http://" + key + path;
    Sink sink{&answer, FSettings.MaxAnswerBytes, false, watcher};
    sink.Silence = std::chrono::milliseconds(std::max(1L, silenceMs));
    d->Error[0] = 0;

    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, d->Headers);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, d->Error);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &WriteBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &sink);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &ReadHeader);
    curl_easy_setopt(c, CURLOPT_HEADERDATA, &sink);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_NODELAY, 1L);
    curl_easy_setopt(c, CURLOPT_ACCEPT_ENCODING, nullptr);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, FSettings.ConnectTimeoutMs);
    // Silence limit: libcurl's low-speed limit is an average over its period, which cuts
    // an answer that comes slowly but steadily; the time since the last byte is what
    // counts here. libcurl calls this at least once a second, also while nothing comes.
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &WatchSilence);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &sink);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_PROXY, "");  // never through a proxy of the environment
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    if (body) {
        curl_easy_setopt(c, CURLOPT_POST, 1L);
        curl_easy_setopt(c, CURLOPT_POSTFIELDS, body->data());
        curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body->size()));
    } else {
        curl_easy_setopt(c, CURLOPT_HTTPGET, 1L);
    }

    CURLcode rc;
    {
        const rtl::TWaitScope wait;  // the caller's thread waits for the server
        rc = curl_easy_perform(c);
    }
    if (rc != CURLE_OK) {
        if (watcher) watcher->Moving();
        answer.clear();
        answer.shrink_to_fit();
        // The connection is in an unknown state after a failure: start afresh next time.
        const QString where = QStringLiteral("%1:%2").arg(FSettings.Host).arg(FSettings.Port);
        QString text;
        if (sink.TooLarge)
            text = QStringLiteral("The server's answer is larger than %1 bytes and was refused").arg(FSettings.MaxAnswerBytes);
        else if (rc == CURLE_OPERATION_TIMEDOUT || (rc == CURLE_ABORTED_BY_CALLBACK && sink.Silent))
            text = QStringLiteral("Communication timeout: the server at %1 did not answer within %2 seconds")
                       .arg(where)
                       .arg(std::max(1L, (silenceMs + 999) / 1000));
        else if (rc == CURLE_COULDNT_CONNECT)
            text = QStringLiteral("Connection refused: no server answers at %1").arg(where);
        else if (rc == CURLE_PARTIAL_FILE)
            text = QStringLiteral("Connection closed by the server before the answer was complete");
        else if (rc == CURLE_GOT_NOTHING)
            text = QStringLiteral("Connection closed by the server without an answer");
        else if (rc == CURLE_RECV_ERROR || rc == CURLE_SEND_ERROR)
            text = QStringLiteral("Connection reset while talking to the server at %1").arg(where);
        else
            text = QString::fromUtf8(d->Error[0] ? d->Error : curl_easy_strerror(rc));
        Disconnect();
        throw ETransportError(text);
    }
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    d->Reusable = true;
    d->Key = key;
    return status;
}

}  // namespace dbx
