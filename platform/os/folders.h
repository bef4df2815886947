#pragma once
// The user's folders the client writes to. Paths use '/' on every platform (QDir's form).
#include <QString>

namespace os {

// The user's documents folder; empty when the platform names none.
QString DocumentsFolder();
// The user's downloads folder; empty when the platform names none.
QString DownloadsFolder();
// Where per-user settings live: the roaming application-data folder on Windows, the
// configuration folder (~/.config) elsewhere, created (user-only) when missing; empty when
// the platform names none.
QString AppDataFolder();

// base + "/" + name, created (one level, user-only) when missing; a failure to create is
// not reported. Without a trailing separator.
QString EnsureSubfolder(const QString& base, const QString& name);

}  // namespace os
