/*
 * Routes opening and starting requests through replaceable hooks: each call copies its hook under
 * gHookLock and runs it after the lock is released, so a hook may itself install another without
 * deadlock. Without a hook, ShellOpenUrl uses the desktop services when a GUI application exists,
 * otherwise false on Windows and xdg-open elsewhere.
 */
#include "platform/os/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QProcess>

#ifdef ZELVO_OS_WIDGETS
#include <QDesktopServices>
#include <QGuiApplication>
#endif

namespace os {

namespace {
QMutex gHookLock;
TShellOpenHook gOpenHook;
TStartProgramHook gStartHook;

QUrl ToUrl(const QString& s)
{
    const QUrl u(s);
    // "C:/x" parses with the scheme "c"; a scheme of one letter is a drive, not a protocol.
    if (u.isValid() && u.scheme().size() > 1)
        return u;
    return QUrl::fromLocalFile(QDir::fromNativeSeparators(s));
}
}  // namespace

bool ShellOpenUrl(const QUrl& url)
{
    TShellOpenHook hook;
    {
        QMutexLocker l(&gHookLock);
        hook = gOpenHook;
    }
    if (hook)
        return hook(url);
#ifdef ZELVO_OS_WIDGETS
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return QDesktopServices::openUrl(url);
#endif
#ifdef Q_OS_WIN
    return false;
#else
    return QProcess::startDetached(QStringLiteral("xdg-open"), {url.toString()});
#endif
}

bool ShellOpen(const QString& fileOrUrl) { return ShellOpenUrl(ToUrl(fileOrUrl)); }

bool StartProgram(const QString& program, const QStringList& arguments)
{
    TStartProgramHook hook;
    {
        QMutexLocker l(&gHookLock);
        hook = gStartHook;
    }
    if (hook)
        return hook(program, arguments);
    // The result only tells whether the process was launched, not how it ends.
    return QProcess::startDetached(program, arguments);
}

TShellOpenHook SetShellOpenHook(TShellOpenHook hook)
{
    QMutexLocker l(&gHookLock);
    std::swap(hook, gOpenHook);
    return hook;
}

TStartProgramHook SetStartProgramHook(TStartProgramHook hook)
{
    QMutexLocker l(&gHookLock);
    std::swap(hook, gStartHook);
    return hook;
}

}  // namespace os
