#pragma once
// A stretch of time during which a thread waits for something outside the program (a
// server call). Layers that make such calls open a scope; the GUI observes the scopes and
// shows the wait cursor while one holds its own thread (gui::InstallWaitCursor).
namespace rtl {

// Told true when a scope opens and false when it closes, on the thread that waits.
using TWaitObserver = void (*)(bool waiting);
// Installs the observer (nullptr: none); returns the previous one.
TWaitObserver SetWaitObserver(TWaitObserver observer) noexcept;

class TWaitScope {
public:
    TWaitScope() noexcept;
    ~TWaitScope();  // closes also when the wait ends by an error
    TWaitScope(const TWaitScope&) = delete;
    TWaitScope& operator=(const TWaitScope&) = delete;

private:
    TWaitObserver FObserver;
};

}  // namespace rtl
