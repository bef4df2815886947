#pragma once
// Byte streams as the server interface hands them out: a stream result of a server
// method is a TMemoryStream; callers read it in blocks into a TMemoryStream of their own.
#include <QByteArray>
#include <QtGlobal>

enum class TSeekOrigin { soBeginning, soCurrent, soEnd };

class TStream {
public:
    virtual ~TStream() = default;
    // Reads up to `count` bytes at the position and advances it; returns how many were read
    // (fewer only at the end).
    virtual qint64 Read(void* buffer, qint64 count) = 0;
    // Writes `count` bytes at the position (growing the stream) and advances it.
    virtual qint64 Write(const void* buffer, qint64 count) = 0;
    virtual qint64 Seek(qint64 offset, TSeekOrigin origin) = 0;
    virtual qint64 Size() const = 0;
    virtual void SetSize(qint64 size) = 0;

    qint64 Position() { return Seek(0, TSeekOrigin::soCurrent); }
    void SetPosition(qint64 pos) { Seek(pos, TSeekOrigin::soBeginning); }
    // Copies `count` bytes (all from the start when 0) from `source`; returns the count.
    qint64 CopyFrom(TStream& source, qint64 count);
};

class TMemoryStream : public TStream {
public:
    TMemoryStream() = default;
    explicit TMemoryStream(QByteArray bytes) : FData(std::move(bytes)) {}

    qint64 Read(void* buffer, qint64 count) override;
    qint64 Write(const void* buffer, qint64 count) override;
    qint64 Seek(qint64 offset, TSeekOrigin origin) override;
    qint64 Size() const override { return FData.size(); }
    void SetSize(qint64 size) override;

    void Clear();
    const QByteArray& Bytes() const { return FData; }
    QByteArray TakeBytes();  // leaves the stream empty
    const char* Memory() const { return FData.constData(); }

private:
    QByteArray FData;
    qint64 FPos = 0;
};
