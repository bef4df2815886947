#pragma once
// The distributor's web site as the client meets it: product pictures
// (resimgoster.ashx?id=<stock number>), the contact page, the access-request form whose
// posts are kept in the database, the home page and the setup download.
#include "standin/core/standinserver.h"
#include "standin/db/sqlitedb.h"

#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>

#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace httplib {
class Server;
}

namespace standin {

class WebSite {
public:
    explicit WebSite(Database& db);
    ~WebSite();  // stops
    WebSite(const WebSite&) = delete;
    WebSite& operator=(const WebSite&) = delete;

    // Listens on host:port (0 = an ephemeral port); raises std::runtime_error when the port
    // cannot be bound.
    void Start(int port = 0, const std::string& host = "127.0.0.1");
    void Stop();
    int Port() const { return FPort; }
    // Called once per request with a ready log line.
    void SetLogger(std::function<void(const std::string&)> log) { FLog = std::move(log); }

    // A fault on every request of a path ("/resimgoster.ashx", "/exe/TarvikSetup.exe"):
    // Delay, Error (status 500 with the text), Body and Endless; the path is matched
    // without the query.
    void SetFault(const std::string& path, TFault fault);
    void ClearFaults();

    // The setup program served as exe/TarvikSetup.exe: on this platform a shell script that
    // writes its arguments to $ZELVO_SETUP_MARKER, or to "ZelvoSetup.calisti" beside itself.
    static QByteArray SetupScript();

private:
    void Routes();
    bool Wait(int ms);  // false when stopping

    std::mutex FFaultLock;
    std::map<std::string, TFault> FFaults;
    std::mutex FStopLock;
    std::condition_variable FStopCv;
    std::atomic<bool> FStopping{false};

    Database& FDb;
    std::unique_ptr<httplib::Server> FHttp;
    std::thread FThread;
    int FPort = 0;
    std::function<void(const std::string&)> FLog;
};

}  // namespace standin
