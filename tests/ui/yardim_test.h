#pragma once
// Test fixtures of the forms' tests: a message presenter that records every box and
// answers from a script, the observed ends of the program and started programs, the
// folder of the screenshots, a hand on the next modal window and the main window of the
// sample dealer; and those of every layer's window tests (the paint counter and the modal
// window's watch, tests/fixtures/pencereizleme.h).
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/messagedialog.h"
#include "platform/gui/processend.h"
#include "platform/os/beep.h"
#include "platform/os/shell.h"
#include "server/baglantiu.h"
#include "ui/Unit1.h"
#include "ui/girisformu.h"

#include "tests/fixtures/pencereizleme.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QStringList>
#include <QTemporaryDir>
#include <QTimer>
#include <deque>
#include <exception>
#include <functional>
#include <memory>
#include <vector>

class KayitSunucu : public IMessagePresenter {
public:
    KayitSunucu() { FOnceki = SetMessagePresenter(this); }
    ~KayitSunucu() override { SetMessagePresenter(FOnceki); }

    int Present(const TMessageBox& box) override {
        Kutular.push_back(box);
        if (Gosterildi)
            Gosterildi(box);
        if (!Cevaplar.empty()) {
            const int c = Cevaplar.front();
            Cevaplar.pop_front();
            return c;
        }
        if (box.FocusIndex >= 0 && box.FocusIndex < int(box.Buttons.size()))
            return box.Buttons[size_t(box.FocusIndex)].ModalResult;
        return mrOk;
    }
    QStringList Metinler() const {
        QStringList l;
        for (const auto& b : Kutular)
            l << b.Text;
        return l;
    }

    std::vector<TMessageBox> Kutular;
    std::deque<int> Cevaplar;
    std::function<void(const TMessageBox&)> Gosterildi;

private:
    IMessagePresenter* FOnceki = nullptr;
};

// Ends of the program, started programs, opened addresses and beeps, observed.
class SurecGozlem {
public:
    SurecGozlem() {
        FSon = gui::SetProcessEndHook([this](int code) { Sonlar.push_back(code); });
        FBaslat = os::SetStartProgramHook([this](const QString& p, const QStringList& a) {
            Baslatilan.push_back({p, a});
            return true;
        });
        FAc = os::SetShellOpenHook([this](const QUrl& u) {
            Acilan.push_back(u);
            return Acilir;
        });
        FBip = os::SetBeepHook([this](unsigned b) { Bipler.push_back(b); });
    }
    ~SurecGozlem() {
        gui::SetProcessEndHook(FSon);
        os::SetStartProgramHook(FBaslat);
        os::SetShellOpenHook(FAc);
        os::SetBeepHook(FBip);
    }
    std::vector<int> Sonlar;
    std::vector<std::pair<QString, QStringList>> Baslatilan;
    std::vector<QUrl> Acilan;
    std::vector<unsigned> Bipler;
    // What opening a file or address reports: false as when no program is associated with
    // the file's type (the attempt is still recorded in Acilan).
    bool Acilir = true;

private:
    gui::TProcessEndHook FSon;
    os::TStartProgramHook FBaslat;
    os::TShellOpenHook FAc;
    os::TBeepHook FBip;
};

// Starts a server on the client's fixed port. Another test program on this machine may
// hold that port for a while (the stand-in does not share a port), so `baslat` is tried
// again every half second until it succeeds or `ms` have passed; false with the last
// error's text in `hata` when it never did.
inline bool SabitPortaBaslat(const std::function<void()>& baslat, QString* hata = nullptr, int ms = 240000) {
    QElapsedTimer sure;
    sure.start();
    for (;;) {
        try {
            baslat();
            return true;
        } catch (const std::exception& e) {
            if (hata)
                *hata = QString::fromUtf8(e.what());
        }
        if (sure.elapsed() > ms)
            return false;
        QThread::msleep(500);
    }
}

// A home of its own for the test program: the settings, Downloads and configuration
// folders all lie under a temporary folder. Call before the application object exists.
inline QString TestEviKur() {
    static QTemporaryDir ev;
    qputenv("HOME", ev.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", (ev.path() + QStringLiteral("/.config")).toUtf8());
    qputenv("XDG_DATA_HOME", (ev.path() + QStringLiteral("/.local/share")).toUtf8());
    qunsetenv("XDG_DOWNLOAD_DIR");
    QDir().mkpath(ev.path() + QStringLiteral("/.config"));
    QDir().mkpath(ev.path() + QStringLiteral("/Downloads"));
    // The access-request form's browser may start in these tests (also as root in CI).
    if (qEnvironmentVariableIsEmpty("QTWEBENGINE_CHROMIUM_FLAGS"))
        qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    return ev.path();
}

#ifdef ZELVO_ARTIFACT_DIR
// The folder the tests leave their screenshots in (made when missing), and a file in it.
inline QString ArtifactDir() {
    const QString d = QStringLiteral(ZELVO_ARTIFACT_DIR);
    QDir().mkpath(d);
    return d;
}
inline QString Artifakt(const QString& ad) { return QDir(ArtifactDir()).filePath(ad); }
#endif

// Runs `fn` on the first modal window of type T once it is open (polled from the loop).
template <class T>
void ModaldaYap(std::function<void(T*)> fn) {
    auto* t = new QTimer();
    t->setInterval(30);
    QObject::connect(t, &QTimer::timeout, t, [t, fn] {
        if (auto* w = qobject_cast<T*>(QApplication::activeModalWidget())) {
            t->stop();
            t->deleteLater();
            fn(w);
        }
    });
    t->start();
}

// The main window of the sample dealer BAYI (account 3, customer type 3), calling the
// stand-in on `port`, on a screen 1920 pixels wide; not shown yet. The caller owns it and
// sets what its tests need beyond this (user number, account name, modal dialogs, size).
inline TForm1* BayiPenceresi(int port) {
    auto* f = new TForm1();
    f->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    f->bagc->Params()[QStringLiteral("Port")] = QString::number(port);
    f->sbilgi = std::make_unique<TSonucBilgisi>();
    f->sbilgi->SetADI(QStringLiteral("BAYI"));
    f->sbilgi->SetCARINO(3);
    f->sbilgi->SetMusteriTipi(3);
    f->MusteriTipiUygula(3);
    f->EkranGenisligi = [] { return 1920; };
    return f;
}

// Logs in through the login form when it shows, as a user types: the name in lower case,
// the password, then Giriş. A login that has not gone through within a minute is
// cancelled, so that FormCreate returns and the test reports it.
class GirisSurucusu {
public:
    explicit GirisSurucusu(QString kullanici, QString sifre = QStringLiteral("1234"))
        : FKullanici(std::move(kullanici)), FSifre(std::move(sifre)) {
        FSure.start();
        QObject::connect(&FIzci, &QTimer::timeout, [this] { Bak(); });
        FIzci.start(20);
    }
    void Durdur() { FIzci.stop(); }

private:
    void Bak() {
        for (QWidget* t : QApplication::topLevelWidgets()) {
            auto* g = qobject_cast<Tgirisform*>(t);
            if (!g || !g->isVisible())
                continue;
            if (FYapildi && FSure.elapsed() > 60000) {
                g->done(QDialog::Rejected);
            } else if (!FYapildi) {
                FYapildi = true;
                QTest::keyClicks(g->findChild<QLineEdit*>(QStringLiteral("adi")), FKullanici.toLower());
                QTest::keyClicks(g->findChild<QLineEdit*>(QStringLiteral("sifre")), FSifre);
                g->findChild<QPushButton*>(QStringLiteral("Button1"))->click();
            }
        }
    }

    QString FKullanici, FSifre;
    QTimer FIzci;
    QElapsedTimer FSure;
    bool FYapildi = false;
};
