// Processor time of the idle main window, logged in as the dealer BAYI against the
// stand-in (its sample database, the fixed ports), in three phases of 5 s each: before the
// contact tab was ever shown, while it shows its page, and after going back to the stock
// list. Prints the main thread's and the whole process's share of one core. Not a test:
// run it by hand, under a display without a GPU as a user would:
//   unshare -n sh -c 'ip link set lo up && xvfb-run -a -s "-screen 0 1920x1080x24" build/bench/bench_bosta'
#include "ui/Unit1.h"
#include "ui/girisformu.h"

#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "platform/widgets/webview.h"
#include "server/utils.h"
#include "standin/standin.h"
#include "zelvo_hosts.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <QHash>

#include <algorithm>
#include <cstdio>
#include <vector>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// ZELVO_BENCH_AYRINTI=1: which widgets painted how often in each phase.
class TBoyamaSayaci : public QObject {
public:
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint || e->type() == QEvent::UpdateRequest) {
            QString ad = QString::fromLatin1(o->metaObject()->className()) + QLatin1Char(' ') + o->objectName();
            if (auto* w = qobject_cast<QWidget*>(o); w && w->parentWidget())
                ad += QStringLiteral(" in ") + w->parentWidget()->objectName();
            if (e->type() == QEvent::UpdateRequest) ad += QStringLiteral(" [update request]");
            ++Sayilar[ad];
        }
        return false;
    }
    void Yaz()
    {
        std::vector<std::pair<int, QString>> l;
        for (auto it = Sayilar.cbegin(); it != Sayilar.cend(); ++it) l.push_back({it.value(), it.key()});
        std::sort(l.rbegin(), l.rend());
        for (size_t i = 0; i < l.size() && i < 12; ++i) std::printf("    %6d  %s\n", l[i].first, qPrintable(l[i].second));
        Sayilar.clear();
    }
    QHash<QString, int> Sayilar;
};
TBoyamaSayaci* gSayac = nullptr;

// utime + stime of a /proc stat file, in clock ticks.
long long Tik(const QString& yol)
{
    QFile f(yol);
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray s = f.readAll();
    const QList<QByteArray> p = s.mid(s.lastIndexOf(')') + 2).split(' ');
    return p.value(11).toLongLong() + p.value(12).toLongLong();  // fields 14 and 15
}

// The event loop runs for `ms` and sleeps whenever nothing is to be done.
void Bekle(int ms)
{
    QEventLoop d;
    QTimer::singleShot(ms, &d, &QEventLoop::quit);
    d.exec();
}

void Olc(const char* evre, long anaIplik)
{
    const QString ana = QStringLiteral("/proc/self/task/%1/stat").arg(anaIplik);
    const long long a0 = Tik(ana), p0 = Tik(QStringLiteral("/proc/self/stat"));
    QElapsedTimer t;
    t.start();
    Bekle(5000);
    const double sn = t.elapsed() / 1000.0, hz = double(sysconf(_SC_CLK_TCK));
    std::printf("%-28s main thread %5.1f %%   process %5.1f %%\n", evre, 100.0 * double(Tik(ana) - a0) / hz / sn,
                100.0 * double(Tik(QStringLiteral("/proc/self/stat")) - p0) / hz / sn);
    if (gSayac) gSayac->Yaz();
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS")) qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox");
    WebView::PrepareApplication();
    QApplication app(argc, argv);
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    const long anaIplik = long(syscall(SYS_gettid));

    QTemporaryDir dizin;
    const QString web = QStringLiteral(ZELVO_WEB_HOST);
    standin::Standin s({.DbPath = dizin.filePath(QStringLiteral("zelvo.db")), .Port = 9090,
                        .WebPort = web.contains(QLatin1Char(':')) ? web.section(QLatin1Char(':'), -1).toInt() : 80});
    s.Start();
    s.RegisterWorkstation(BilgisayarIdAl(), QStringLiteral("BAYI"));

    Form1 = new TForm1();
    Form1->ModalGoster = [](QDialog*) { return int(QDialog::Rejected); };  // the opening advertisements
    QTimer giris;
    QObject::connect(&giris, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* g = qobject_cast<Tgirisform*>(w);
            if (!g || !g->isVisible()) continue;
            giris.stop();
            g->findChild<QLineEdit*>(QStringLiteral("adi"))->setText(QStringLiteral("BAYI"));
            g->findChild<QLineEdit*>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
            g->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
        }
    });
    giris.start(50);
    Form1->FormCreate();
    Form1->showMaximized();
    std::printf("logged in\n");
    std::fflush(stdout);
    Bekle(5000);  // the start-up loads
    if (qEnvironmentVariableIntValue("ZELVO_BENCH_AYRINTI")) {
        gSayac = new TBoyamaSayaci;
        app.installEventFilter(gSayac);
    }
    Olc("before the contact tab", anaIplik);
    Form1->sPageControl1->SetActivePage(Form1->tab_iletisim);
    Bekle(6000);  // the engine starts and loads the page
    Olc("contact tab shown", anaIplik);
    if (const QString resim = qEnvironmentVariable("ZELVO_BENCH_RESIM"); !resim.isEmpty())
        QGuiApplication::primaryScreen()->grabWindow(0).save(resim);  // the screen as the user sees it
    Form1->sPageControl1->SetActivePage(Form1->sstoklistesi);
    Bekle(2000);
    Olc("back on the stock list", anaIplik);
    return 0;
}
