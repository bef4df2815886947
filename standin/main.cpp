// zelvo-standin: the distributor's application server and web site with sample data, on
// loopback. See README.md for the demo users.
#include "platform/os/identity.h"
#include "standin/standin.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QStringList>

#include <csignal>
#include <cstdio>
#include <iostream>
#include <mutex>
#include <pthread.h>

namespace {

// Printed on --help, and again after a missing option value, an invalid --fault or an unknown
// option. The fault kinds it lists for web paths match the kinds that ParseFault accepts for a
// leading '/'.
const char* const kUsage =
    "kullanim: zelvo-standin [secenekler]\n"
    "  --db PATH                    veritabani dosyasi (varsayilan: zelvo-standin.db); yoksa olusturulur ve doldurulur\n"
    "  --port N                     uygulama sunucusu portu (varsayilan 9090; 0 = bos bir port)\n"
    "  --web-port N                 web sitesi portu (varsayilan 8080; 0 = bos bir port, -1 = web sitesi yok)\n"
    "  --register-workstation ID    bu bilgisayar kimligini --user ile verilen kullaniciya kaydeder\n"
    "  --register-this-machine      bu makinenin kimligini (istemcinin kendi yontemiyle) --user'a kaydeder\n"
    "  --user NAME                  kaydedilecek kullanici (AHMET, YONETICI, BAYI, USTA, ESKI, AYSE)\n"
    "  --client-version N           BuyukGetir'in bildirdigi istemci surumu (varsayilan 1)\n"
    "  --fault METOT:TUR[:DEGER]    metoda hata enjekte eder; TUR: refuse, delay (DEGER ms), drop-body,\n"
    "                               malformed, error (DEGER metin), size-mismatch (DEGER fark),\n"
    "                               body (DEGER dosya: yanit o dosyanin icerigi), endless (hic bitmeyen\n"
    "                               govde), trickle (DEGER ms: her DEGER ms'de bir bayt)\n"
    "  --fault /YOL:TUR[:DEGER]     web sitesinin bir yoluna hata (/resimgoster.ashx, /exe/TarvikSetup.exe);\n"
    "                               TUR: delay, error, body, gzip-body (DEGER dosya, gzip diye etiketli), endless\n"
    "  --quiet                      istek basina gunluk satiri yazma\n";

// Splits a spec of the form NAME:KIND[:VALUE] into the target name, the fault kind and its
// argument. Any text after the second colon is joined back together, so a value with colons
// survives intact: "X:body:a:b" reads the file "a:b". Returns false on a missing name or kind, an
// unknown kind, a bad number or an unreadable file. "Login:delay:500" gives method "Login", kind
// Delay, DelayMs 500.
bool ParseFault(const QString& spec, std::string& method, standin::TFault& f)
{
    const QStringList p = spec.split(QLatin1Char(':'));
    // A spec without a colon, such as "Login", has no kind and is refused. The name check also
    // guarantees that method.front() below has a character to read.
    if (p.size() < 2 || p[0].isEmpty()) return false;
    method = p[0].toStdString();
    // The kind is compared in lower case, so "Delay" and "DELAY" are accepted as well.
    const QString kind = p[1].toLower();
    const QString arg = p.mid(2).join(QLatin1Char(':'));
    using K = standin::TFault::Kind;
    if (kind == QLatin1String("refuse")) f.kind = K::Refuse;
    else if (kind == QLatin1String("delay")) {
        f.kind = K::Delay;
        bool ok = false;
        f.DelayMs = arg.toInt(&ok);
        // An empty or non-numeric value makes toInt fail, so delay needs an explicit, non-negative
        // number of milliseconds.
        if (!ok || f.DelayMs < 0) return false;
    } else if (kind == QLatin1String("drop-body")) f.kind = K::DropBody;
    else if (kind == QLatin1String("malformed")) f.kind = K::MalformedJson;
    else if (kind == QLatin1String("error")) {
        f.kind = K::Error;
        // Without a value, ErrorText keeps whatever the default-constructed TFault holds.
        if (!arg.isEmpty()) f.ErrorText = arg;
    } else if (kind == QLatin1String("size-mismatch")) {
        f.kind = K::StreamSizeMismatch;
        // No success flag is checked here: a non-numeric value converts to 0.
        if (!arg.isEmpty()) f.SizeDelta = arg.toLongLong();
    } else if (kind == QLatin1String("body") || kind == QLatin1String("gzip-body")) {
        // The file is read once, here: the answer is exactly its bytes as they were.
        QFile file(arg);
        // An empty path or a file that cannot be opened is reported on stderr and the spec is
        // refused.
        if (arg.isEmpty() || !file.open(QIODevice::ReadOnly)) {
            std::cerr << "zelvo-standin: dosya okunamadi: " << arg.toStdString() << '\n';
            return false;
        }
        const QByteArray bytes = file.readAll();
        f.kind = K::Body;
        // The bytes are held in a shared_ptr to const, so copies of the TFault in the faults list
        // and in the servers share one buffer.
        f.Body = std::make_shared<const std::string>(bytes.constData(), size_t(bytes.size()));
        // gzip-body is the same Body kind with the Encoding label added. The bytes are not
        // compressed here; they are sent exactly as read from the file.
        if (kind == QLatin1String("gzip-body")) f.Encoding = "gzip";
    } else if (kind == QLatin1String("endless")) f.kind = K::Endless;
    else if (kind == QLatin1String("trickle")) {
        f.kind = K::Trickle;
        bool ok = false;
        f.DelayMs = arg.toInt(&ok);
        // trickle reuses DelayMs as the pause between single bytes, validated the same way as
        // delay.
        if (!ok || f.DelayMs < 0) return false;
    } else return false;
    // The web site takes a few of them.
    if (method.front() == '/' && f.kind != K::Delay && f.kind != K::Error && f.kind != K::Body && f.kind != K::Endless)
        return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    // Signals are taken by sigwait below; every thread started from here on inherits the mask.
    // A shell may start background jobs with SIGINT ignored; an ignored signal would never
    // reach sigwait, so both are put back to their default first.
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    // The mask is set before QCoreApplication and the servers start any thread, so every thread
    // inherits it. SIGINT and SIGTERM then stay pending for the sigwait below instead of running
    // their default action in some worker.
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    // Ignoring SIGPIPE makes a write to a peer that has closed its socket return an error instead
    // of ending the process.
    std::signal(SIGPIPE, SIG_IGN);

    QCoreApplication app(argc, argv);
    standin::StandinConfig cfg;
    // These defaults are the values the usage text announces.
    cfg.DbPath = QStringLiteral("zelvo-standin.db");
    cfg.Port = 9090;
    cfg.WebPort = 8080;
    QString workstation, user;
    bool quiet = false;
    std::vector<std::pair<std::string, standin::TFault>> faults;

    const QStringList args = app.arguments();
    // The loop starts at 1 to skip the program name.
    for (int i = 1; i < args.size(); ++i) {
        const QString a = args[i];
        // Consumes the following argument as this option's value by advancing i. When there is
        // none, it prints the usage and exits with status 2.
        auto next = [&]() -> QString {
            if (i + 1 >= args.size()) {
                std::cerr << "zelvo-standin: " << a.toStdString() << " bir deger bekliyor\n" << kUsage;
                std::exit(2);
            }
            return args[++i];
        };
        // The lower bound differs per option: --port accepts 0 (any free port) and --web-port
        // accepts -1 (no web site). Both are capped at 65535.
        auto number = [&](int lo) {
            bool ok = false;
            const int v = next().toInt(&ok);
            if (!ok || v < lo || v > 65535) {
                std::cerr << "zelvo-standin: " << a.toStdString() << " icin gecersiz sayi\n";
                std::exit(2);
            }
            return v;
        };
        if (a == QLatin1String("--db")) cfg.DbPath = next();
        else if (a == QLatin1String("--port")) cfg.Port = number(0);
        else if (a == QLatin1String("--web-port")) cfg.WebPort = number(-1);
        else if (a == QLatin1String("--register-workstation")) workstation = next();
        else if (a == QLatin1String("--register-this-machine")) {
            // The client's own identifier: the first disk's serial, else the adapter address.
            workstation = os::MachineIdentifier([] { return os::FirstDiskSerial(); },
                                                [] { return os::AdapterAddressByLanaWalk(os::SystemNetbios()); });
            // An empty identifier means neither source produced a value, so there is nothing to
            // register.
            if (workstation.isEmpty()) {
                std::cerr << "zelvo-standin: bu makinenin kimligi bulunamadi\n";
                return 1;
            }
        }
        else if (a == QLatin1String("--user")) user = next();
        else if (a == QLatin1String("--client-version")) {
            bool ok = false;
            // Any integer is accepted here; there is no range check.
            cfg.ClientVersion = next().toInt(&ok);
            if (!ok) {
                std::cerr << "zelvo-standin: --client-version icin gecersiz sayi\n";
                return 2;
            }
        } else if (a == QLatin1String("--fault")) {
            std::string m;
            standin::TFault f;
            if (!ParseFault(next(), m, f)) {
                // After next() has run, args[i] is the rejected spec itself, not the option name.
                std::cerr << "zelvo-standin: gecersiz --fault: " << args[i].toStdString() << '\n' << kUsage;
                return 2;
            }
            // Faults are only collected here; they are applied once the Standin object exists.
            faults.emplace_back(m, f);
        } else if (a == QLatin1String("--quiet")) quiet = true;
        else if (a == QLatin1String("--help") || a == QLatin1String("-h")) {
            std::cout << kUsage;
            return 0;
        } else {
            std::cerr << "zelvo-standin: bilinmeyen secenek " << a.toStdString() << '\n' << kUsage;
            return 2;
        }
    }
    // Registration needs both an identifier and a user. Giving exactly one of them is an error;
    // giving neither skips registration.
    if (workstation.isEmpty() != user.isEmpty()) {
        std::cerr << "zelvo-standin: --register-workstation ve --user birlikte verilmelidir\n";
        return 2;
    }

    // The mutex is static so the capture-less lambda can reach it. It keeps log lines from
    // concurrent threads whole. The timestamp is formatted before the lock is taken, to keep the
    // locked section short.
    static std::mutex logLock;
    // With --quiet, cfg.Log is left unset.
    if (!quiet)
        cfg.Log = [](const std::string& line) {
            const std::string t = QDateTime::currentDateTime().toString(QStringLiteral("HH:mm:ss.zzz")).toStdString();
            std::lock_guard lock(logLock);
            std::cout << t << ' ' << line << std::endl;
        };

    try {
        standin::Standin s(cfg);
        if (!workstation.isEmpty()) {
            // The registration runs before Start, so the identifier is already stored when the
            // servers begin accepting requests.
            s.RegisterWorkstation(workstation, user);
            std::cout << "zelvo-standin: " << workstation.toStdString() << " kimligi " << user.toUpper().toStdString()
                      << " kullanicisina kaydedildi\n";
        }
        for (const auto& [m, f] : faults) {
            // The same leading-'/' test as in ParseFault sends web paths to the web site and every
            // other name to the application server.
            if (m.front() == '/') s.Web().SetFault(m, f);
            else s.Server().SetFault(m, f);
        }
        s.Start();
        std::cout << "zelvo-standin: uygulama sunucusu 127.0.0.1:" << s.Port();
        // The ports come from the running Standin rather than from cfg, so a requested 0 is shown
        // as the port actually bound. With -1, the web site is not mentioned.
        if (cfg.WebPort >= 0) std::cout << ", web sitesi 127.0.0.1:" << s.WebPort();
        std::cout << ", veritabani " << cfg.DbPath.toStdString() << ", istemci surumu " << cfg.ClientVersion << std::endl;
        int sig = 0;
        // Blocks main until SIGINT or SIGTERM arrives. This works only because both signals were
        // blocked in every thread above.
        sigwait(&stopSignals, &sig);
        std::cout << "zelvo-standin: kapaniyor (" << (sig == SIGINT ? "SIGINT" : "SIGTERM") << ")" << std::endl;
        s.Stop();
    } catch (const Exception& e) {
        std::cerr << "zelvo-standin: " << e.Message().toStdString() << '\n';
        return 1;
    } catch (const std::exception& e) {
        std::cerr << "zelvo-standin: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
