// Input given while a server call of the GUI thread holds the window, on a real X server:
// a second client sends clicks and keys stamped with the X server's time, as the server
// itself would deliver them, while the main thread waits inside a wait scope as it does in
// a server call, and after the scope has closed. Where the window system's side fails (its
// clock cannot be read, the end-of-call mark does not go out), nothing is dropped.
#include "platform/gui/heldinput.h"
#include "platform/gui/waitcursor.h"
#include "platform/rtl/waitscope.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QVBoxLayout>

#include <cstdlib>
#include <memory>
#include <thread>
#include <xcb/xcb.h>

namespace {

// Another client of the display: the user's hand.
class TXKullanici {
public:
    TXKullanici()
    {
        FCon = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(FCon)) return;
        const xcb_screen_t* ekran = xcb_setup_roots_iterator(xcb_get_setup(FCon)).data;
        FRoot = ekran->root;
        // A window of its own whose property changes tell the server's time.
        FSaat = xcb_generate_id(FCon);
        const uint32_t maske = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(FCon, XCB_COPY_FROM_PARENT, FSaat, FRoot, 0, 0, 1, 1, 0, XCB_WINDOW_CLASS_INPUT_ONLY,
                          XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &maske);
        xcb_flush(FCon);
    }
    ~TXKullanici() { xcb_disconnect(FCon); }
    bool Hazir() const { return !xcb_connection_has_error(FCon); }

    // The server's time now.
    xcb_timestamp_t Zaman()
    {
        xcb_change_property(FCon, XCB_PROP_MODE_APPEND, FSaat, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(FCon);
        while (xcb_generic_event_t* e = xcb_wait_for_event(FCon)) {
            const bool bu = (e->response_type & 0x7f) == XCB_PROPERTY_NOTIFY;
            const xcb_timestamp_t t = bu ? reinterpret_cast<xcb_property_notify_event_t*>(e)->time : 0;
            std::free(e);
            if (bu) return t;
        }
        return 0;
    }

    void Fare(xcb_window_t w, QPoint yer, bool bas, xcb_timestamp_t t)
    {
        xcb_button_press_event_t e{};
        e.response_type = bas ? XCB_BUTTON_PRESS : XCB_BUTTON_RELEASE;
        e.detail = 1;
        e.time = t;
        e.root = FRoot;
        e.event = w;
        e.event_x = e.root_x = int16_t(yer.x());
        e.event_y = e.root_y = int16_t(yer.y());
        e.state = bas ? 0 : XCB_BUTTON_MASK_1;
        e.same_screen = 1;
        Gonder(w, &e);
    }

    void Tus(xcb_window_t w, xcb_keycode_t kod, bool bas, xcb_timestamp_t t, bool alt = false)
    {
        xcb_key_press_event_t e{};
        e.state = alt ? XCB_MOD_MASK_1 : 0;
        e.response_type = bas ? XCB_KEY_PRESS : XCB_KEY_RELEASE;
        e.detail = kod;
        e.time = t;
        e.root = FRoot;
        e.event = w;
        e.same_screen = 1;
        Gonder(w, &e);
    }

    // The key that gives `harf` without a modifier.
    xcb_keycode_t Kod(char harf)
    {
        const xcb_setup_t* s = xcb_get_setup(FCon);
        const int adet = s->max_keycode - s->min_keycode + 1;
        xcb_get_keyboard_mapping_reply_t* r =
            xcb_get_keyboard_mapping_reply(FCon, xcb_get_keyboard_mapping(FCon, s->min_keycode, uint8_t(adet)), nullptr);
        if (!r) return 0;
        const xcb_keysym_t* semboller = xcb_get_keyboard_mapping_keysyms(r);
        xcb_keycode_t kod = 0;
        for (int i = 0; i < adet && !kod; ++i)
            if (semboller[i * r->keysyms_per_keycode] == xcb_keysym_t(harf)) kod = xcb_keycode_t(s->min_keycode + i);
        std::free(r);
        return kod;
    }

    // Every request sent so far has been carried out by the server.
    void Esitle() { std::free(xcb_get_input_focus_reply(FCon, xcb_get_input_focus(FCon), nullptr)); }

private:
    void Gonder(xcb_window_t w, const void* olay)
    {
        // To the window's creator, the program, as the server would deliver it.
        xcb_send_event(FCon, 0, w, 0, static_cast<const char*>(olay));
        xcb_flush(FCon);
    }

    xcb_connection_t* FCon = nullptr;
    xcb_window_t FRoot = 0;
    xcb_window_t FSaat = 0;
};

// The window system's side of the filter failing as `ne` says ("saat", "isaret", or ""
// for nothing) while it lives.
class TAriza {
public:
    explicit TAriza(const QString& ne)
        : FSaat(gui::SetInputClockHook(ne == QLatin1String("saat") ? gui::TInputClockHook([] { return gui::TInputClock::None; })
                                                                     : gui::TInputClockHook())),
          FIsaret(gui::SetInputMarkHook(ne == QLatin1String("isaret") ? gui::TInputMarkHook([] { return false; })
                                                                        : gui::TInputMarkHook()))
    {
    }
    ~TAriza()
    {
        gui::SetInputClockHook(FSaat);
        gui::SetInputMarkHook(FIsaret);
    }
    TAriza(const TAriza&) = delete;
    TAriza& operator=(const TAriza&) = delete;

private:
    gui::TInputClockHook FSaat;
    gui::TInputMarkHook FIsaret;
};

}  // namespace

class TstHeldInput : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        if (QGuiApplication::platformName() != QStringLiteral("xcb")) QSKIP("needs an X server");
        gui::InstallWaitCursor();
    }

    // Input is compared only with the clock it was stamped with: on X11 that is the X
    // server's, which a build without the X11 part cannot read (it then drops nothing).
    void girdiSaati_data()
    {
        QTest::addColumn<QString>("platform");
        QTest::addColumn<bool>("x11");
        QTest::addColumn<int>("saat");
        using gui::TInputClock;
        QTest::newRow("X11") << "xcb" << true << int(TInputClock::WindowSystem);
        QTest::newRow("X11, kendi parcasi derlenmemis") << "xcb" << false << int(TInputClock::None);
        QTest::newRow("Wayland") << "wayland" << false << int(TInputClock::Direct);
        QTest::newRow("Windows") << "windows" << false << int(TInputClock::Direct);
        QTest::newRow("ekransiz (testler)") << "offscreen" << true << int(TInputClock::Direct);
    }

    void girdiSaati()
    {
        QFETCH(QString, platform);
        QFETCH(bool, x11);
        QTEST(int(gui::InputClockFor(platform, x11)), "saat");
    }

    void cagriSirasindakiGirdiDusurulur_data()
    {
        // What the user does during the call and after it, in order: "c" a click on the
        // counter, "p"/"r" only its press/release, a small letter a key, a capital one the
        // key with Alt ("S": the counter's shortcut); "~" the call's start, "|" its end.
        // "ariza": what fails on the window system's side: "saat" its input clock cannot be
        // read (a build without the X11 part on X11), "isaret" the end-of-call mark does not
        // go out. Either way there is no end to compare input with, so nothing is dropped.
        QTest::addColumn<QString>("girdi");
        QTest::addColumn<QString>("ariza");
        QTest::addColumn<int>("sayac");
        QTest::addColumn<QString>("metin");
        QTest::newRow("cagrida tik ve tus, sonra da") << "cx|yc" << "" << 1 << "y";
        QTest::newRow("yalniz cagridan sonra") << "|cy" << "" << 1 << "y";
        QTest::newRow("cagridan once basilan dugme cagrida birakilir") << "p~r|" << "" << 1 << "";
        QTest::newRow("cagrida basilan dugme sonra birakilir") << "~p|r" << "" << 0 << "";
        QTest::newRow("kisayol cagrida calismaz, sonra calisir") << "S|S" << "" << 1 << "";
        for (const char* ariza : {"saat", "isaret"}) {
            const QByteArray ad(ariza);
            QTest::newRow(ad + ": cagrida tik ve tus, sonra da") << "cx|yc" << ariza << 2 << "xy";
            QTest::newRow(ad + ": kisayol cagrida da calisir") << "S|S" << ariza << 2 << "";
        }
    }

    void cagriSirasindakiGirdiDusurulur()
    {
        QFETCH(QString, girdi);
        QFETCH(QString, ariza);
        const TAriza bozuk(ariza);
        TXKullanici el;
        QVERIFY(el.Hazir());
        QWidget w;
        auto* kutu = new QLineEdit(&w);
        auto* sayac = new QPushButton(QStringLiteral("&sayaç"), &w);
        auto* bitti = new QPushButton(QStringLiteral("bitti"), &w);
        for (QPushButton* b : {sayac, bitti}) b->setFocusPolicy(Qt::NoFocus);
        auto* duzen = new QVBoxLayout(&w);
        for (QWidget* c : std::initializer_list<QWidget*>{kutu, sayac, bitti}) duzen->addWidget(c);
        int tiklar = 0;
        bool son = false;
        connect(sayac, &QPushButton::clicked, this, [&] { ++tiklar; });
        connect(bitti, &QPushButton::clicked, this, [&] { son = true; });
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        kutu->setFocus();
        const auto pencere = xcb_window_t(w.winId());
        const QPoint sayacYeri = sayac->mapTo(&w, sayac->rect().center());
        const QPoint bittiYeri = bitti->mapTo(&w, bitti->rect().center());

        // One step of the user's input, stamped with the server's time when it is given.
        const auto ver = [&](QChar ne) {
            const xcb_timestamp_t t = el.Zaman();
            if (ne == u'c' || ne == u'p') el.Fare(pencere, sayacYeri, true, t);
            if (ne == u'c' || ne == u'r') el.Fare(pencere, sayacYeri, false, t);
            if (ne.isLetter() && ne != u'c' && ne != u'p' && ne != u'r') {
                const xcb_keycode_t k = el.Kod(char(ne.toLower().unicode()));
                el.Tus(pencere, k, true, t, ne.isUpper());
                el.Tus(pencere, k, false, t, ne.isUpper());
            }
            el.Esitle();
        };
        const qsizetype kesme = girdi.indexOf(u'|');
        const qsizetype cagriBasi = girdi.indexOf(u'~');
        const QString once = cagriBasi < 0 ? QString() : girdi.left(cagriBasi);
        const QString cagrida = girdi.mid(cagriBasi + 1, kesme - cagriBasi - 1);
        const QString sonra = girdi.mid(kesme + 1);
        for (QChar c : once) ver(c);
        QTRY_VERIFY(once.isEmpty() || sayac->isDown());
        {
            // The main thread waits as in a server call; the window system keeps the input.
            const rtl::TWaitScope cagri;
            std::thread kullanici([&] {
                for (QChar c : cagrida) ver(c);
                QThread::msleep(20);  // the answer comes a moment after the last input
            });
            kullanici.join();
        }
        // Everything given so far has been handled once a click given now has arrived,
        // and a shortcut's click (a moment after its key) is over once the button is up.
        const auto isle = [&] {
            const xcb_timestamp_t t = el.Zaman();
            el.Fare(pencere, bittiYeri, true, t);
            el.Fare(pencere, bittiYeri, false, t);
            QTRY_VERIFY(son);
            son = false;
            QTRY_VERIFY(!sayac->isDown());
        };
        QThread::msleep(20);  // the end's mark reaches the server before what follows
        isle();
        if (QTest::currentTestFailed()) return;
        for (QChar c : sonra) ver(c);
        isle();
        if (QTest::currentTestFailed()) return;
        QTEST(tiklar, "sayac");
        QTEST(kutu->text(), "metin");
    }
};

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    TstHeldInput t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_heldinput.moc"
