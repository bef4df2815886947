#pragma once
// Saving a file whole or not at all. Every file the client writes (the settings, the Excel
// exports, the PDF documents, the update's setup) goes through here, so that no save can
// report success for a file the disk did not take.
//
// Decisions taken here:
// - QSaveFile alone is not enough on Qt 6.4: a buffered write whose final flush fails (a
//   full disk) still commits, and the old file is replaced by the part that reached the
//   disk; an unbuffered write that the disk takes only in part returns the short count
//   without an error, and commits all the same. So the file is opened unbuffered, a short
//   write is written on until the whole has gone or the system says why it cannot (its
//   own text: "No space left on device"), and the error state, the flush and the sync to
//   the disk are checked before the commit. Any failure cancels the save: the temporary
//   file goes and the old file stays byte for byte as it was.
// - The first failure's text is the one kept: cancelling puts a text of its own in the
//   file's error string.
#include <QByteArray>
#include <QFileDevice>
#include <QSaveFile>
#include <QString>

namespace rtl {

// One save, for writers that produce their file piece by piece (a download as it arrives).
class TWholeSave {
public:
    explicit TWholeSave(const QString& path);
    ~TWholeSave();  // a save that was not committed is cancelled: the old file stays
    TWholeSave(const TWholeSave&) = delete;
    TWholeSave& operator=(const TWholeSave&) = delete;

    // Opens a temporary file beside the target. The permissions, when given, are the
    // temporary file's before any byte is written (and so the saved file's).
    bool Open(QFileDevice::Permissions permissions = {});
    // False once any byte failed to reach the file; every later write is refused too.
    bool Write(const char* data, qint64 size);
    bool Write(const QByteArray& bytes) { return Write(bytes.constData(), bytes.size()); }
    // Puts the file in the place of the old one, only when every byte reached the disk;
    // otherwise cancels and returns false, the old file untouched.
    bool Commit();
    // Gives the save up: the temporary file goes, the old file stays.
    void Cancel();

    bool Failed() const { return !FError.isEmpty(); }
    // Why the save failed (the system's text); empty while it has not.
    const QString& ErrorString() const { return FError; }

private:
    bool Fail(const QString& why);

    QSaveFile FFile;
    QString FError;
    bool FEnded = false;
};

// Writes `bytes` as the file at `path`, whole or not at all; on failure `error` (when
// given) gets the reason and the old file stays as it was.
bool SaveWhole(const QString& path, const QByteArray& bytes, QString* error = nullptr,
               QFileDevice::Permissions permissions = {});

}  // namespace rtl
