/*
 * Turns raw identity sources into the values the login record sends. MachineIdentifier takes the
 * disk serial and adapter address as functions and trims and merges them, while
 * AdapterAddressByLanaWalk drives any TNetbios through enumerate, reset and status calls. Outside
 * Windows the sources are built here: the disk serial from sysfs and udev files, a NetBIOS
 * emulation over Qt's network interfaces, and the host name, user name and IPv4 address from POSIX
 * and Qt calls.
 */
#include "platform/os/identity.h"

#include "platform/rtl/exception.h"
#include "platform/rtl/log.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QStringList>
#include <cstring>
#include <vector>

#ifndef Q_OS_WIN
#include <pwd.h>
#include <unistd.h>
#endif

namespace os {

// Reads exactly six bytes; for example 0x00 0x1A 0x2B 0x3C 0x4D 0x5E gives "00-1A-2B-3C-4D-5E".
QString AdapterAddressText(const std::uint8_t* b)
{
    return QString::asprintf("%02X-%02X-%02X-%02X-%02X-%02X", b[0], b[1], b[2], b[3], b[4], b[5]);
}

QString AdapterAddressByLanaWalk(const TNetbios& netbios)
{
    static const QString allZero = QStringLiteral("00-00-00-00-00-00");
    std::vector<std::uint8_t> lanaEnum(256, 0);  // count byte, then LANA numbers
    std::vector<std::uint8_t> status(60, 0);      // adapter status; the address comes first

    TNcb ncb;
    ncb.Command = NCBENUM;
    ncb.Buffer = lanaEnum.data();
    // Length 4 leaves room for the count byte and at most three LANA numbers; slots the
    // enumeration did not fill stay zero, so later walk steps ask LANA 0.
    ncb.Length = 4;  // the walk has always asked with this length
    netbios(ncb);     // its answer code tells nothing the walk uses

    QString text;
    int i = 0;
    do {
        const std::uint8_t lana = lanaEnum[static_cast<std::size_t>(1 + i)];
        ncb = TNcb{};
        ncb.Command = NCBRESET;
        ncb.Lana = lana;
        netbios(ncb);

        ncb = TNcb{};
        ncb.Command = NCBASTAT;
        ncb.Lana = lana;
        std::memset(ncb.CallName, ' ', sizeof ncb.CallName);
        ncb.CallName[0] = '*';
        ncb.Buffer = status.data();
        ncb.Length = static_cast<std::uint16_t>(status.size());
        const std::uint8_t rc = netbios(ncb);
        if (rc == NRC_GOODRET || rc == NRC_INCOMP)
            text = AdapterAddressText(status.data());
        ++i;
    } while (i < lanaEnum[0] && text == allZero);
    return text;
}

// Every code unit up to U+0020 is trimmed, NUL and line breaks included: "\0 AB 12\r\n" gives "AB
// 12", with the inner blank kept for MachineIdentifier to remove.
QString TrimControl(const QString& s)
{
    qsizetype b = 0;
    qsizetype e = s.size();
    while (b < e && s[b].unicode() <= 0x20)
        ++b;
    while (e > b && s[e - 1].unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

QString MachineIdentifier(const std::function<QString()>& diskSerial,
                          const std::function<QString()>& adapterAddress)
{
    QString id;
    try {
        id = TrimControl(diskSerial());
    } catch (...) {
        rtl::LogSwallowed("MachineIdentifier (disk serial)");
        id.clear();
    }
    // The adapter is asked only when the trimmed disk serial is empty, so a serial made only of
    // blanks also falls through to it.
    if (id.isEmpty()) {
        try {
            id = TrimControl(adapterAddress());
        } catch (...) {
            rtl::LogSwallowed("MachineIdentifier (adapter address)");
            id.clear();
        }
    }
    // Blanks are removed only after both sources have been tried, so "AB 12" becomes "AB12"; other
    // inner characters stay.
    id.remove(u' ');
    if (id == QStringView(kFixedDiskSerial))
        id = QString::fromUtf16(kFixedMachineId);
    return id;
}

QString LimitTo15(const QString& name) { return name.size() > 15 ? QString() : name; }

#ifndef Q_OS_WIN

namespace {

QByteArray ReadSmallFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.read(4096);
}

QString FileText(const QString& path)
{
    QByteArray b = ReadSmallFile(path);
    // Trailing newlines and NULs are cut, so a removable file holding "1\n" compares equal to "1".
    while (!b.isEmpty() && (b.endsWith('\n') || b.endsWith('\0')))
        b.chop(1);
    return QString::fromLatin1(b);
}

bool IsVirtualBlockName(const QString& n)
{
    static const char* const prefixes[] = {"loop", "ram", "zram", "dm-", "md", "sr", "fd", "nbd"};
    for (const char* p : prefixes)
        if (n.startsWith(QLatin1String(p)))
            return true;
    return false;
}

QString UdevSerial(const QString& udevData, const QString& majorMinor)
{
    if (majorMinor.isEmpty())
        return {};
    const QByteArray data = ReadSmallFile(QDir(udevData).filePath(QStringLiteral("b") + majorMinor));
    for (const QByteArray& line : data.split('\n')) {
        // 18 is the length of the prefix "E:ID_SERIAL_SHORT=", so the rest of the line is the
        // serial.
        if (line.startsWith("E:ID_SERIAL_SHORT="))
            return QString::fromLatin1(line.mid(18));
    }
    return {};
}

// SCSI unit serial number page: 4 header bytes, then the serial (length in byte 3).
QString VpdSerial(const QString& path)
{
    const QByteArray page = ReadSmallFile(path);
    if (page.size() < 4 || static_cast<unsigned char>(page[1]) != 0x80)
        return {};
    const int len = static_cast<unsigned char>(page[3]);
    // mid clips to what the file holds, so a length byte of 20 on a 12-byte page yields the 8
    // bytes present; the text is then cut at its first NUL.
    QByteArray serial = page.mid(4, len);
    const int nul = serial.indexOf('\0');
    if (nul >= 0)
        serial.truncate(nul);
    return QString::fromLatin1(serial);
}

}  // namespace

QString FirstDiskSerialFromSysfs(const QString& sysBlock, const QString& udevData)
{
    QDir dir(sysBlock);
    // Sorted by name, so nvme0n1 is checked before sda and sda before sdb; the first entry passing
    // the filters decides.
    QStringList names = dir.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::System, QDir::Name);
    for (const QString& name : names) {
        if (IsVirtualBlockName(name))
            continue;
        const QDir disk(dir.filePath(name));
        if (!QFileInfo::exists(disk.filePath(QStringLiteral("device"))))
            continue;
        if (FileText(disk.filePath(QStringLiteral("removable"))) == QLatin1String("1"))
            continue;
        // The first physical disk decides, even when its serial cannot be read.
        QString serial = FileText(disk.filePath(QStringLiteral("device/serial")));
        // Each later source is tried only while the text so far trims to empty; the first
        // untrimmed text with content is returned, upper-cased.
        if (TrimControl(serial).isEmpty())
            serial = FileText(disk.filePath(QStringLiteral("serial")));
        if (TrimControl(serial).isEmpty())
            serial = UdevSerial(udevData, FileText(disk.filePath(QStringLiteral("dev"))));
        if (TrimControl(serial).isEmpty())
            serial = VpdSerial(disk.filePath(QStringLiteral("device/vpd_pg80")));
        if (TrimControl(serial).isEmpty())
            throw Exception(QStringLiteral("The disk %1 reports no serial number").arg(name));
        return serial.toUpper();
    }
    throw Exception(QStringLiteral("No physical disk found"));
}

QString FirstDiskSerial()
{
    return FirstDiskSerialFromSysfs(QStringLiteral("/sys/block"), QStringLiteral("/run/udev/data"));
}

namespace {

QList<QNetworkInterface> NonLoopbackInterfaces()
{
    QList<QNetworkInterface> out;
    for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
        if (nic.flags().testFlag(QNetworkInterface::IsLoopBack) || nic.type() == QNetworkInterface::Loopback)
            continue;
        out.append(nic);
    }
    return out;
}

}  // namespace

TNetbios SystemNetbios()
{
    return [](TNcb& ncb) -> std::uint8_t {
        // The interface list is read anew on each call, so a LANA number is a position in the list
        // at that moment and can point elsewhere if interfaces change between enumeration and a
        // status call.
        const QList<QNetworkInterface> nics = NonLoopbackInterfaces();
        switch (ncb.Command) {
        case NCBENUM: {
            if (!ncb.Buffer || ncb.Length == 0)
                return 0x01;  // illegal buffer length
            // The count is capped at 254, while LANA numbers 0, 1, ... are written only as far as
            // the buffer reaches after the count byte.
            const int count = static_cast<int>(std::min<qsizetype>(nics.size(), 254));
            std::memset(ncb.Buffer, 0, ncb.Length);
            ncb.Buffer[0] = static_cast<std::uint8_t>(count);
            for (int i = 0; i < count && 1 + i < ncb.Length; ++i)
                ncb.Buffer[1 + i] = static_cast<std::uint8_t>(i);
            return NRC_GOODRET;
        }
        case NCBRESET:
            return ncb.Lana < nics.size() ? NRC_GOODRET : NRC_BRIDGE;
        case NCBASTAT: {
            if (ncb.Lana >= nics.size())
                return NRC_BRIDGE;
            if (!ncb.Buffer || ncb.Length < 6)
                return 0x01;
            std::uint8_t addr[6] = {};
            // The hardware address must split into six colon-separated hex fields,
            // "00:1A:2B:3C:4D:5E" giving 0x00 0x1A ...; any other shape, or a field that does not
            // parse, leaves zeros.
            const QStringList parts = nics[ncb.Lana].hardwareAddress().split(u':');
            if (parts.size() == 6) {
                for (int i = 0; i < 6; ++i) {
                    bool ok = false;
                    const uint v = parts[i].toUInt(&ok, 16);
                    addr[i] = ok && v <= 0xFF ? static_cast<std::uint8_t>(v) : 0;
                }
            }
            std::memcpy(ncb.Buffer, addr, 6);
            return NRC_GOODRET;
        }
        default:
            return 0x03;  // invalid command
        }
    };
}

QString ComputerName()
{
    char buf[256] = {};
    if (gethostname(buf, sizeof buf - 1) != 0)
        return {};
    return LimitTo15(QString::fromLocal8Bit(buf));
}

QString UserName()
{
    std::vector<char> buf(16384);
    passwd pw{};
    passwd* result = nullptr;
    if (getpwuid_r(geteuid(), &pw, buf.data(), buf.size(), &result) != 0 || result == nullptr || !pw.pw_name)
        return {};
    return LimitTo15(QString::fromLocal8Bit(pw.pw_name));
}

// Only interfaces that are both up and running count, and the first IPv4 address in interface
// order wins.
QString LocalIPv4()
{
    for (const QNetworkInterface& nic : NonLoopbackInterfaces()) {
        const auto flags = nic.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || !flags.testFlag(QNetworkInterface::IsRunning))
            continue;
        for (const QNetworkAddressEntry& e : nic.addressEntries()) {
            if (e.ip().protocol() == QAbstractSocket::IPv4Protocol && !e.ip().isLoopback())
                return e.ip().toString();
        }
    }
    return QStringLiteral("127.0.0.1");
}

#endif  // !Q_OS_WIN

}  // namespace os
