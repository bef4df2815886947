#pragma once
// Where the workstation's identity comes from. The server knows a workstation by a
// machine identifier made from the first disk's serial number or, failing that, the
// network adapter's address; the login record also carries the computer and user names
// and the local address.
//
// The rules that turn the raw sources into the identifier (and the NetBIOS walk over the
// adapters) take their sources as functions, so that they behave the same on every
// platform and can be checked on given inputs.
#include <QString>
#include <cstdint>
#include <functional>

#ifdef Q_OS_WIN
struct IDispatch;
#endif

namespace os {

// --- NetBIOS -------------------------------------------------------------------------
// The fields of a NetBIOS control block that the adapter walk uses.
struct TNcb {
    std::uint8_t Command = 0;
    std::uint8_t Lana = 0;
    char CallName[16] = {};
    std::uint8_t* Buffer = nullptr;
    std::uint16_t Length = 0;
};

constexpr std::uint8_t NCBENUM = 0x37;
constexpr std::uint8_t NCBRESET = 0x32;
constexpr std::uint8_t NCBASTAT = 0x33;
constexpr std::uint8_t NRC_GOODRET = 0x00;
constexpr std::uint8_t NRC_INCOMP = 0x06;
constexpr std::uint8_t NRC_BRIDGE = 0x23;  // no such LANA

// A NetBIOS call: executes the block, returns the return code.
using TNetbios = std::function<std::uint8_t(TNcb&)>;

// The system's NetBIOS. On Windows the real one; elsewhere an emulation that lists the
// network interfaces other than loopback as LANAs 0, 1, ... (NCBENUM), accepts NCBRESET,
// and answers NCBASTAT with the interface's hardware address (all zeros when it has none).
TNetbios SystemNetbios();

// Six bytes as "XX-XX-XX-XX-XX-XX", upper case.
QString AdapterAddressText(const std::uint8_t* bytes);

// The adapter address by the LANA walk: enumerate (buffer length 4), then for each LANA
// reset and ask the adapter status; a status call answering 0 or 6 gives the address.
// The walk goes on only while the address is all zeros and LANAs remain; the first LANA is
// always tried. Empty when no status call succeeded.
QString AdapterAddressByLanaWalk(const TNetbios& netbios);

// --- Disk serial -------------------------------------------------------------------------
// Serial number of the first physical disk, upper case. Raises an Exception when it
// cannot be read (no disk, no serial, WMI/COM failure).
QString FirstDiskSerial();

// The Linux source of FirstDiskSerial over a sysfs block folder and a udev data folder
// (parameters for tests): the first disk in name order that has a device, is not
// removable and is not virtual (loop, ram, zram, dm-, md, sr, fd, nbd); its serial from
// device/serial, serial, udev's ID_SERIAL_SHORT or the SCSI unit serial page (vpd_pg80).
QString FirstDiskSerialFromSysfs(const QString& sysBlock, const QString& udevData);

// The WMI namespace and the query of the first physical disk's serial number (the
// query language wants each backslash doubled).
inline constexpr char16_t kWmiMoniker[] = uR"(winmgmts:\\localhost\root\CIMV2)";
inline constexpr char16_t kWmiDiskQuery[] =
    uR"(SELECT SerialNumber FROM Win32_DiskDrive WHERE DeviceID="\\\\.\\PHYSICALDRIVE0")";

#ifdef Q_OS_WIN
// Binds a WMI moniker ("winmgmts:\\localhost\root\CIMV2") to its automation object.
// Raises an Exception when a step fails. The caller releases the returned interface.
// COM must be initialised on the calling thread.
IDispatch* BindMoniker(const QString& moniker);
#endif

// --- Identifier --------------------------------------------------------------------------
// The serial number of the disk that the server knows by a fixed identifier.
inline constexpr char16_t kFixedDiskSerial[] = u"W71KPQ4M918256T";
inline constexpr char16_t kFixedMachineId[] = u"927681539760";

// Blanks and control characters off both ends (every character up to U+0020).
QString TrimControl(const QString& s);

// The machine identifier from its two sources: the disk serial (trimmed; an error counts
// as empty), else the adapter address (trimmed; an error leaves it empty); then every
// blank removed and the fixed disk replaced by its identifier. Never raises.
QString MachineIdentifier(const std::function<QString()>& diskSerial,
                          const std::function<QString()>& adapterAddress);

// --- Names and address -------------------------------------------------------------------
// Computer and user names as the platform gives them with room for 15 characters: a
// longer name or any failure gives an empty text.
QString ComputerName();
QString UserName();
QString LimitTo15(const QString& name);
// The local IPv4 address in dotted form; "127.0.0.1" when there is none.
QString LocalIPv4();

}  // namespace os
