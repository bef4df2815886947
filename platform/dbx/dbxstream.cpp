/*
 * Implements an in-memory stream over one QByteArray with its own read/write position, and a block
 * copy that works between any two streams through their virtual Read and Write. The position is
 * kept apart from the size, so a seek may go past the end; a later Write there grows the array.
 */
#include "platform/dbx/dbxstream.h"

#include <algorithm>
#include <cstring>

qint64 TStream::CopyFrom(TStream& source, qint64 count)
{
    // A count of zero or less means the whole source: it is rewound and its full size is taken.
    if (count <= 0) {
        source.SetPosition(0);
        count = source.Size();
    }
    char buf[65536];
    qint64 left = count, done = 0;
    while (left > 0) {
        const qint64 n = source.Read(buf, std::min<qint64>(left, sizeof buf));
        // When the source runs dry the copy stops, so the result can be less than count.
        if (n <= 0) break;
        Write(buf, n);
        left -= n;
        done += n;
    }
    return done;
}

qint64 TMemoryStream::Read(void* buffer, qint64 count)
{
    if (count <= 0 || FPos >= FData.size()) return 0;
    const qint64 n = std::min<qint64>(count, FData.size() - FPos);
    std::memcpy(buffer, FData.constData() + FPos, size_t(n));
    FPos += n;
    return n;
}

qint64 TMemoryStream::Write(const void* buffer, qint64 count)
{
    if (count <= 0) return 0;
    if (FPos + count > FData.size()) FData.resize(FPos + count);
    std::memcpy(FData.data() + FPos, buffer, size_t(count));
    FPos += count;
    return count;
}

qint64 TMemoryStream::Seek(qint64 offset, TSeekOrigin origin)
{
    qint64 p = offset;
    if (origin == TSeekOrigin::soCurrent) p = FPos + offset;
    else if (origin == TSeekOrigin::soEnd) p = FData.size() + offset;
    // Only the lower bound is clamped: a position past the end stays, Read gives 0 there, and
    // Write grows the array up to it.
    FPos = std::max<qint64>(0, p);
    return FPos;
}

void TMemoryStream::SetSize(qint64 size)
{
    FData.resize(std::max<qint64>(0, size));
    // Shrinking pulls the position back to the new end; growing leaves it where it was.
    FPos = std::min(FPos, FData.size());
}

void TMemoryStream::Clear()
{
    FData.clear();
    FPos = 0;
}

QByteArray TMemoryStream::TakeBytes()
{
    QByteArray out = std::move(FData);
    FData = QByteArray();
    FPos = 0;
    return out;
}
