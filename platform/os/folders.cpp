#include "platform/os/folders.h"

#include <QDir>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shlobj.h>
#endif

namespace os {

namespace {

QString Clean(const QString& p) { return p.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(p)); }

#ifdef Q_OS_WIN
QString ShellFolder(int csidl)
{
    wchar_t buf[MAX_PATH] = {};
    if (FAILED(SHGetFolderPathW(nullptr, csidl, nullptr, SHGFP_TYPE_CURRENT, buf)))
        return {};
    return Clean(QString::fromWCharArray(buf));
}
#endif

}  // namespace

QString DocumentsFolder()
{
#ifdef Q_OS_WIN
    return ShellFolder(CSIDL_PERSONAL);  // 5
#else
    return Clean(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
#endif
}

QString DownloadsFolder() { return Clean(QStandardPaths::writableLocation(QStandardPaths::DownloadLocation)); }

QString AppDataFolder()
{
#ifdef Q_OS_WIN
    return ShellFolder(CSIDL_APPDATA);  // 26
#else
    return Clean(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
#endif
}

QString EnsureSubfolder(const QString& base, const QString& name)
{
    const QString path = base.isEmpty() ? name : QDir(base).filePath(name);
    QDir dir(path);
    if (!dir.exists())
        QDir().mkdir(path);  // one level only: a missing base is not created
    return path;
}

}  // namespace os
