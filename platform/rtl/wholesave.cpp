#include "platform/rtl/wholesave.h"

#include <QtGlobal>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <unistd.h>
#endif

namespace rtl {

TWholeSave::TWholeSave(const QString& path) : FFile(path) {}

TWholeSave::~TWholeSave() { Cancel(); }

bool TWholeSave::Fail(const QString& why)
{
    // Qt says "Unknown error" where the system gave no reason (a short flush).
    if (FError.isEmpty())
        FError = why.isEmpty() || why == QLatin1String("Unknown error") ? QStringLiteral("yazma hatası") : why;
    return false;
}

bool TWholeSave::Open(QFileDevice::Permissions permissions)
{
    // Unbuffered: each write reaches the file or says it failed; none waits for a flush.
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return Fail(FFile.errorString());
    if (permissions && !FFile.setPermissions(permissions))
        return Fail(FFile.errorString());
    return true;
}

bool TWholeSave::Write(const char* data, qint64 size)
{
    if (FEnded || Failed() || !FFile.isOpen())
        return Fail(FFile.errorString());
    // A write the disk takes in part is written on: the next one fails with the reason.
    while (size > 0) {
        const qint64 written = FFile.write(data, size);
        if (written <= 0)
            return Fail(FFile.errorString());
        data += written;
        size -= written;
    }
    return true;
}

bool TWholeSave::Commit()
{
    if (FEnded || !FFile.isOpen())
        return Fail(FFile.errorString());
    if (!Failed()) {
        if (!FFile.flush() || FFile.error() != QFileDevice::NoError)
            Fail(FFile.errorString());
#ifdef Q_OS_UNIX
        // A file system may refuse blocks only when they go to the disk (network and
        // delayed-allocation file systems); the commit's own sync ignores that.
        else if (::fsync(FFile.handle()) != 0 && errno != EINVAL)
            Fail(qt_error_string(errno));
#endif
    }
    if (Failed()) {
        Cancel();
        return false;
    }
    FEnded = true;
    if (!FFile.commit())
        return Fail(FFile.errorString());
    return true;
}

void TWholeSave::Cancel()
{
    if (FEnded || !FFile.isOpen())
        return;
    FEnded = true;
    FFile.cancelWriting();
    FFile.commit();  // with the writing cancelled this removes the temporary file
}

bool SaveWhole(const QString& path, const QByteArray& bytes, QString* error, QFileDevice::Permissions permissions)
{
    TWholeSave save(path);
    const bool ok = save.Open(permissions) && save.Write(bytes) && save.Commit();
    if (!ok && error)
        *error = save.ErrorString();
    return ok;
}

}  // namespace rtl
