#pragma once
// Input given while a server call of the GUI thread holds the window.
//
// Such a call freezes the window: the window system keeps what the user clicks, turns and
// types meanwhile, and the event loop would hand it over after the call, to a window that
// by then shows the call's answer (a list that was empty when Seç was pressed, a search's
// rows under a state button's click). That input is dropped instead: the end of every
// such call is marked in the window system's own clock, and mouse, wheel, key and touch
// input that reaches a window stamped before the mark is thrown away. Input given after
// the mark acts as usual, and so do events that the program or a test sends to a widget
// itself (they do not come through a window, or carry no time).
//
// Decisions taken here:
// - X11: the mark is the time the X server gives a property change of the program's own,
//   asked for when the call ends; the answer comes behind every input event the server
//   produced before it, so input that arrives before the answer is dropped as well.
// - Elsewhere the input clock is read directly: Windows' tick count (the time of its
//   window messages), else the monotonic clock in milliseconds (Wayland compositors
//   stamp input with it; tests stamp theirs with InputClockNow).
// - On X11 no other clock will do: the X server's times start at its own start. A program
//   built without the X11 part (the configure refuses that on Linux) that finds itself on
//   X11 drops nothing: the filter stands aside rather than compare unrelated clocks.
// - Only input stamped within the call's duration (and a second before it) counts as
//   given during the call, so input from another clock is never dropped by mistake.
// - A release, a move with the button held and a double click belong to the press they
//   follow: when the press was dropped they are dropped too, and the second press of a
//   double click whose first press was dropped is only a press.
#include <QString>
#include <QtGlobal>

#include <functional>

namespace gui {

// Told by the wait observer on the GUI thread: a server call that held the window for
// heldMs milliseconds has just ended.
void ForegroundCallEnded(qint64 heldMs) noexcept;

// The input clock where the program reads it directly (not on X11), in milliseconds;
// comparisons use it modulo 2^32, as the window systems' own stamps wrap.
quint32 InputClockNow() noexcept;

// The clock that input on the window system `platformName` (QGuiApplication's platform
// name) is stamped with, as far as this build can read it.
enum class TInputClock {
    WindowSystem,  // asked of the X server
    Direct,        // read directly (InputClockNow)
    None,          // not readable here: held input is not dropped
};
TInputClock InputClockFor(const QString& platformName, bool x11Built) noexcept;

// Tests put these in place of the window system's side: the clock the filter takes input
// to be stamped with (instead of InputClockFor this platform and build), and the mark of a
// call's end on the X server (true when it went out). An empty hook restores the real one;
// the previous hook is returned.
using TInputClockHook = std::function<TInputClock()>;
TInputClockHook SetInputClockHook(TInputClockHook hook);
using TInputMarkHook = std::function<bool()>;
TInputMarkHook SetInputMarkHook(TInputMarkHook hook);

}  // namespace gui
