#pragma once
// Handing a document or web address to the program the user associated with it, and
// starting a program. Both can be replaced, so that tests see what would be opened.
#include <QString>
#include <QStringList>
#include <QUrl>
#include <functional>

namespace os {

// Opens a local file (absolute path) or a web address with its associated program.
// Returns false when nothing could be started.
bool ShellOpen(const QString& fileOrUrl);
bool ShellOpenUrl(const QUrl& url);
// Starts a program detached from this one.
bool StartProgram(const QString& program, const QStringList& arguments = {});

using TShellOpenHook = std::function<bool(const QUrl&)>;
using TStartProgramHook = std::function<bool(const QString&, const QStringList&)>;
// Installs a replacement (an empty function restores the system's); returns the previous one.
TShellOpenHook SetShellOpenHook(TShellOpenHook hook);
TStartProgramHook SetStartProgramHook(TStartProgramHook hook);

}  // namespace os
