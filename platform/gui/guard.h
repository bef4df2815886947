#pragma once
// No exception crosses the Qt event loop: every handler bound to a control, timer or
// network reply runs inside Guard, which sends an escaped exception to the default error
// display (a message box with the error's text) and lets the program go on.
#include <QApplication>
#include <QString>
#include <exception>
#include <functional>
#include <utility>

namespace gui {

// The text the user sees for an exception: an Exception's message, a standard
// exception's what(), else a fixed text.
QString ExceptionText(std::exception_ptr error);

// The default error display: a box with the error's text, the application's title, the
// error icon and one OK button. Shown by the main thread (the caller waits when it runs
// elsewhere). Never raises.
void ShowException(std::exception_ptr error) noexcept;

// Runs fn; an escaped exception goes to ShowException. Never raises.
void Guard(const std::function<void()>& fn) noexcept;

// Wraps a handler (slot, lambda, functor) so that calling it runs inside Guard:
//   connect(button, &QPushButton::clicked, this, gui::Guarded([this] { Kaydet(); }));
template <class F>
auto Guarded(F f)
{
    return [f = std::move(f)](auto&&... args) mutable {
        Guard([&] { f(std::forward<decltype(args)>(args)...); });
    };
}

// The application object of the program: an exception that escapes an event handler
// anyway is caught where Qt delivers the event and shown like any other.
class TGuardedApplication : public QApplication {
public:
    TGuardedApplication(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

}  // namespace gui
