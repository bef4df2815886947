#include "platform/os/folders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#ifdef Q_OS_WIN
#include <windows.h>
#include <shlobj.h>
#endif

namespace os {

namespace {

QString Clean(const QString& p) { return p.isEmpty() ? QString() : QDir::cleanPath(QDir::fromNativeSeparators(p)); }

constexpr QFile::Permissions kOwnerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

#ifndef Q_OS_WIN
// Makes `path` and every missing folder above it, each readable by the user alone; the
// folders that exist already are left as they are. A failure is not reported.
void MakePathOwnerOnly(const QString& path)
{
    if (path.isEmpty() || QFileInfo(path).isDir()) return;
    const QString parent = QFileInfo(path).path();
    if (parent != path) MakePathOwnerOnly(parent);
    QDir().mkdir(path, kOwnerOnly);
}
#endif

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
    // A fresh profile may have no configuration folder yet, while the Windows folder always
    // exists: it is made here, user-only as the base-directory rules want it.
    const QString folder = Clean(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    MakePathOwnerOnly(folder);
    return folder;
#endif
}

QString EnsureSubfolder(const QString& base, const QString& name)
{
    const QString path = base.isEmpty() ? name : QDir(base).filePath(name);
    QDir dir(path);
    if (!dir.exists())
        QDir().mkdir(path, kOwnerOnly);  // one level only: a missing base is not created
    return path;
}

}  // namespace os
