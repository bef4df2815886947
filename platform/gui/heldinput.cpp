#include "platform/gui/heldinput.h"

#include "platform/rtl/log.h"

#include <QAbstractNativeEventFilter>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QInputEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QSet>
#include <QThread>

#include <algorithm>
#include <cstdlib>
#include <utility>

#if defined(Q_OS_WIN)
#include <windows.h>
#else
#include <time.h>
#endif
#if ZELVO_XCB
#include <QtGui/qguiapplication_platform.h>
#include <xcb/xcb.h>
#endif

namespace gui {

quint32 InputClockNow() noexcept
{
#if defined(Q_OS_WIN)
    return quint32(GetTickCount());
#else
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return quint32(quint64(t.tv_sec) * 1000u + quint64(t.tv_nsec) / 1000000u);
#endif
}

TInputClock InputClockFor(const QString& platformName, bool x11Built) noexcept
{
    if (platformName == QLatin1String("xcb")) return x11Built ? TInputClock::WindowSystem : TInputClock::None;
    return TInputClock::Direct;
}

namespace {

TInputClockHook& ClockHook()
{
    static TInputClockHook hook;
    return hook;
}

TInputMarkHook& MarkHook()
{
    static TInputMarkHook hook;
    return hook;
}

}  // namespace

TInputClockHook SetInputClockHook(TInputClockHook hook)
{
    return std::exchange(ClockHook(), std::move(hook));
}

TInputMarkHook SetInputMarkHook(TInputMarkHook hook)
{
    return std::exchange(MarkHook(), std::move(hook));
}

namespace {

#if ZELVO_XCB
constexpr bool kX11Built = true;
#else
constexpr bool kX11Built = false;
#endif

// Input stamped this long before a call began still counts as given during it: the
// handler that made the call held the window before its call went out.
constexpr quint32 kBefore = 1000;
// An X server answers a mark within milliseconds; one that has not come after this long is
// taken as lost, so that a broken connection cannot swallow input for good.
constexpr qint64 kMarkLost = 2000;

// A double click whose first click was dropped goes on as the press it is; QEvent keeps
// its type for its subclasses only.
struct TEventType : QEvent {
    static void Set(QEvent* e, QEvent::Type type) { e->*(&TEventType::t) = quint16(type); }
};

class THeldInput final : public QObject, public QAbstractNativeEventFilter {
public:
    using QObject::QObject;

    void CallEnded(qint64 heldMs)
    {
        const TInputClock clock = ClockHook() ? ClockHook()() : FClock;
        if (clock == TInputClock::None) {
            if (!FToldNone) qCWarning(lcZelvo) << "THeldInput: the window system's input clock cannot be read; held input is not dropped";
            FToldNone = true;
            return;
        }
        FSpan = quint32(std::clamp<qint64>(heldMs, 0, 0x40000000)) + kBefore;
        if (clock == TInputClock::WindowSystem) {
            // Without the X server's answer there is no end to compare its input with.
            if (!(MarkHook() ? MarkHook()() : SendMark())) return;
            ++FMarksOut;
            FMarkSent.start();
        } else {
            FEnd = InputClockNow();
        }
        FArmed = true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* e) override
    {
        const QEvent::Type t = e->type();
        if (t == QEvent::ShortcutOverride) {
            // Sent (to the window, then the focus widget) before a key may work a shortcut: an
            // accepted override sends the key on to the window instead, where it is dropped.
            if (!Stale(static_cast<QInputEvent*>(e)->timestamp())) return false;
            e->accept();
            return true;
        }
        if (!watched->isWindowType()) return false;
        switch (t) {
        case QEvent::MouseButtonPress: {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
            if (Stale(static_cast<QInputEvent*>(e)->timestamp())) {
                FDroppedButtons |= b;
                FPressDropped = true;
                return true;
            }
            FDroppedButtons &= ~Qt::MouseButtons(b);
            FNoDoubleClick = FPressDropped;
            FPressDropped = false;
            return false;
        }
        case QEvent::MouseButtonDblClick: {
            // Qt hands a double click's second press to the widgets as this event alone.
            const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
            const bool firstDropped = FNoDoubleClick;
            FNoDoubleClick = false;
            if (FDroppedButtons.testFlag(b) || Stale(static_cast<QInputEvent*>(e)->timestamp())) return true;
            if (firstDropped) TEventType::Set(e, QEvent::MouseButtonPress);  // the first click was dropped
            return false;
        }
        case QEvent::MouseButtonRelease: {
            const Qt::MouseButton b = static_cast<QMouseEvent*>(e)->button();
            if (!FDroppedButtons.testFlag(b)) return false;  // its press was delivered, so is the release
            FDroppedButtons &= ~Qt::MouseButtons(b);
            return true;
        }
        case QEvent::MouseMove:
            return (static_cast<QMouseEvent*>(e)->buttons() & FDroppedButtons) != Qt::NoButton
                || Stale(static_cast<QInputEvent*>(e)->timestamp());
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(e)->key();
            if (!Stale(static_cast<QInputEvent*>(e)->timestamp())) {
                FDroppedKeys.remove(key);  // a key held over the end: its release is this press's
                return false;
            }
            FDroppedKeys.insert(key);
            return true;
        }
        case QEvent::KeyRelease:
            return FDroppedKeys.remove(static_cast<QKeyEvent*>(e)->key());
        case QEvent::Wheel:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::TabletPress:
        case QEvent::TabletMove:
        case QEvent::TabletRelease:
            return Stale(static_cast<QInputEvent*>(e)->timestamp());
        default:
            return false;
        }
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
#if ZELVO_XCB
        if (FMarksOut == 0 || eventType != QByteArrayLiteral("xcb_generic_event_t")) return false;
        const auto* ev = static_cast<const xcb_generic_event_t*>(message);
        if ((ev->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) return false;
        const auto* pn = reinterpret_cast<const xcb_property_notify_event_t*>(ev);
        if (pn->window != FRoot || pn->atom != FAtom) return false;
        FEnd = pn->time;
        --FMarksOut;
#else
        Q_UNUSED(eventType);
        Q_UNUSED(message);
#endif
        return false;
    }

private:
    // Whether input stamped `stamp` was given while the last call held the window.
    bool Stale(quint64 stamp)
    {
        if (!FArmed || stamp == 0) return false;  // no time: sent by the program or a test itself
        if (FMarksOut > 0) {
            // The mark has not come back yet: all input before it is older than the end.
            if (FMarkSent.elapsed() <= kMarkLost) return true;
            qCWarning(lcZelvo) << "THeldInput: the X server did not answer the end-of-call mark";
            FMarksOut = 0;
            FArmed = false;
            return false;
        }
        const quint32 age = FEnd - quint32(stamp);
        if (age == 0 || age >= 0x80000000u) {
            // Given at or after the end: so is everything that follows.
            FArmed = false;
            return false;
        }
        return age <= FSpan;
    }

    // X11: asks the server for a property change whose notice carries the server's time.
    bool SendMark()
    {
#if ZELVO_XCB
        auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c) return false;
        if (FAtom == 0) {
            static const char kName[] = "_ZELVO_INPUT_MARK";
            xcb_intern_atom_reply_t* r = xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, sizeof kName - 1, kName), nullptr);
            if (!r) return false;
            FAtom = r->atom;
            std::free(r);
            // The root windows' property changes are what Qt itself listens to.
            FRoot = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        }
        xcb_change_property(c, XCB_PROP_MODE_APPEND, FRoot, FAtom, XCB_ATOM_INTEGER, 32, 0, nullptr);
        xcb_flush(c);
        return true;
#else
        return false;
#endif
    }

    const TInputClock FClock = InputClockFor(QGuiApplication::platformName(), kX11Built);
    bool FToldNone = false;
    bool FArmed = false;
    quint32 FEnd = 0;
    quint32 FSpan = 0;
    int FMarksOut = 0;
    QElapsedTimer FMarkSent;
    quint32 FAtom = 0;
    quint32 FRoot = 0;
    Qt::MouseButtons FDroppedButtons;
    bool FPressDropped = false;
    bool FNoDoubleClick = false;
    QSet<int> FDroppedKeys;
};

}  // namespace

void ForegroundCallEnded(qint64 heldMs) noexcept
{
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (!app || QThread::currentThread() != app->thread()) return;
    static QPointer<THeldInput> filter;
    try {
        if (!filter) {
            filter = new THeldInput(app);  // goes with the application
            app->installEventFilter(filter);
            app->installNativeEventFilter(filter.data());
        }
        filter->CallEnded(heldMs);
    } catch (...) {
        rtl::LogSwallowed("ForegroundCallEnded");
    }
}

}  // namespace gui
