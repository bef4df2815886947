/*
 * Checks how the machine identifier is built from a disk serial and, when that gives nothing, a
 * network adapter address. Each source is passed in as a function, so failures and odd answers can
 * be staged. A scripted NetBIOS answers from a table and records the commands the LANA walk sends.
 * A temporary directory laid out like the sysfs block tree and the udev database shows which disk
 * is chosen and where its serial is read. The remaining tests run the real sources and check only
 * the shape of what they give: no blanks in the identifier, names of at most fifteen characters, a
 * dotted IPv4 address and the WMI texts.
 */
#include "platform/os/identity.h"
#include "platform/rtl/exception.h"

#include <QDir>
#include <QFile>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <array>
#include <cstring>
#include <map>

using namespace os;

namespace {

using TSource = std::function<QString()>;
// One source always answers with s; the other always throws Exception, the failure that
// MachineIdentifier has to absorb and then move on to the next source.
TSource Gives(const QString& s) { return [s] { return s; }; }
TSource Fails() { return []() -> QString { throw Exception(QStringLiteral("WMI yok")); }; }

// A NetBIOS that answers from a script and records the calls it got.
struct TFakeNetbios {
    // Written to the first byte of the enumeration buffer apart from the Lanas list, so a count
    // that disagrees with the list can be staged.
    std::uint8_t Count = 0;
    std::vector<std::uint8_t> Lanas;
    std::map<std::uint8_t, std::pair<std::uint8_t, std::array<std::uint8_t, 6>>> Status;  // lana -> rc, address
    QStringList Calls;
    // Stays -1 until an enumeration arrives; after that it holds the Length the walk gave, which
    // lanaWalk expects to be 4.
    int EnumLength = -1;
    // The 16 CallName bytes of the last status call.
    QByteArray CallName;

    TNetbios Fn()
    {
        // The returned function captures this, so the fake must outlive every call made through
        // it; any command other than enumerate, reset and status gets 3.
        return [this](TNcb& n) -> std::uint8_t {
            switch (n.Command) {
            case NCBENUM:
                Calls << QStringLiteral("enum");
                EnumLength = n.Length;
                // The count byte comes first and the LANA numbers follow, one byte each, so the
                // buffer must hold 1 + Lanas.size() bytes.
                n.Buffer[0] = Count;
                for (std::size_t i = 0; i < Lanas.size(); ++i)
                    n.Buffer[1 + i] = Lanas[i];
                return 0;
            case NCBRESET:
                Calls << QStringLiteral("reset %1").arg(n.Lana);
                return 0;
            case NCBASTAT: {
                Calls << QStringLiteral("astat %1").arg(n.Lana);
                CallName = QByteArray(n.CallName, 16);
                auto it = Status.find(n.Lana);
                // A LANA left out of the table fails its status call with NRC_BRIDGE.
                if (it == Status.end())
                    return NRC_BRIDGE;
                // Only success or an incomplete answer fills the buffer, so the walk is tested on
                // reading the address in just these two cases.
                if (it->second.first == 0 || it->second.first == NRC_INCOMP)
                    std::memcpy(n.Buffer, it->second.second.data(), 6);
                return it->second.first;
            }
            }
            return 3;
        };
    }
};

// Missing parent directories are created first. QVERIFY returns only from this helper, so a failed
// open marks the test failed while the caller carries on.
void Write(const QString& path, const QByteArray& data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

}  // namespace

class TstIdentity : public QObject {
    Q_OBJECT
private slots:
    // The disk serial wins whenever it is non-empty after trimming: control characters at its ends
    // go, and so do the blanks inside. The adapter address is used only when the disk fails or
    // gives only blanks; it is trimmed but keeps its dashes.
    void machineIdentifier_data()
    {
        QTest::addColumn<bool>("diskFails");
        QTest::addColumn<QString>("disk");
        QTest::addColumn<bool>("macFails");
        QTest::addColumn<QString>("mac");
        QTest::addColumn<QString>("expected");
        QTest::newRow("blank-strewn serial") << false << " AB 12 CD " << false << "00-11-22-33-44-55" << "AB12CD";
        QTest::newRow("control characters at the ends") << false << "\t\n S123 \r\n" << false << "" << "S123";
        // One exact serial is replaced by a fixed value. The match happens after trimming but is
        // case-sensitive, so the lower-case spelling passes through unchanged.
        QTest::newRow("fixed disk") << false << "W71KPQ4M918256T" << false << "" << "927681539760";
        QTest::newRow("fixed disk with blanks around") << false << "  W71KPQ4M918256T " << false << "" << "927681539760";
        QTest::newRow("fixed disk is case-sensitive") << false << "w71kpq4m918256t" << false << "" << "w71kpq4m918256t";
        QTest::newRow("no disk: adapter address keeps its dashes") << true << "" << false << "00-1A-2B-3C-4D-5E" << "00-1A-2B-3C-4D-5E";
        QTest::newRow("empty serial: adapter address") << false << " \t " << false << " 00-1A-2B-3C-4D-5E " << "00-1A-2B-3C-4D-5E";
        // When neither source gives anything, the identifier is an empty string, not an exception.
        QTest::newRow("both fail") << true << "" << true << "" << "";
        QTest::newRow("no disk, no adapter") << true << "" << false << "" << "";
    }
    void machineIdentifier()
    {
        QFETCH(bool, diskFails);
        QFETCH(QString, disk);
        QFETCH(bool, macFails);
        QFETCH(QString, mac);
        QFETCH(QString, expected);
        QCOMPARE(MachineIdentifier(diskFails ? Fails() : Gives(disk), macFails ? Fails() : Gives(mac)), expected);
    }

    // The adapter source is only a fallback: when the disk answers, it is never called.
    void adapterIsNotAskedWhenTheDiskAnswers()
    {
        bool asked = false;
        QCOMPARE(MachineIdentifier(Gives("X1"), [&] { asked = true; return QString("00-00-00-00-00-01"); }), QString("X1"));
        QVERIFY(!asked);
    }

    // Each row stages the enumeration count, the LANAs listed, each one's status code (-1 leaves
    // it out of the table) and address, then the result and the exact calls. Every LANA is reset
    // before its status is asked. An all-zero address moves on to the next LANA, a failed status
    // ends the walk with an empty result, and if every LANA is all zero the zero address itself
    // comes back.
    void lanaWalk_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("lanas");
        QTest::addColumn<QList<int>>("statusRc");  // per listed LANA, -1 = no such LANA
        QTest::addColumn<QStringList>("addresses");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("calls");
        const QString zero = QStringLiteral("00-00-00-00-00-00");
        QTest::newRow("LANA 0 has the adapter") << 1 << QList<int>{0} << QList<int>{0} << QStringList{"00-1A-2B-3C-4D-5E"}
                                               << "00-1A-2B-3C-4D-5E"
                                               << QStringList{"enum", "reset 0", "astat 0"};
        QTest::newRow("second LANA after all-zero first")
            << 2 << QList<int>{3, 5} << QList<int>{0, 0} << QStringList{zero, "00-1A-2B-3C-4D-5E"} << "00-1A-2B-3C-4D-5E"
            << QStringList{"enum", "reset 3", "astat 3", "reset 5", "astat 5"};
        QTest::newRow("failed first status ends the walk")
            << 2 << QList<int>{0, 1} << QList<int>{-1, 0} << QStringList{"", "00-1A-2B-3C-4D-5E"} << ""
            << QStringList{"enum", "reset 0", "astat 0"};
        QTest::newRow("incomplete answer still gives the address")
            << 1 << QList<int>{0} << QList<int>{NRC_INCOMP} << QStringList{"AA-BB-CC-DD-EE-0F"} << "AA-BB-CC-DD-EE-0F"
            << QStringList{"enum", "reset 0", "astat 0"};
        // A count of 0 does not end the walk: LANA 0 is still reset and asked, and its status
        // fails because it has no table entry.
        QTest::newRow("count 0 still tries the first LANA")
            << 0 << QList<int>{} << QList<int>{} << QStringList{} << ""
            << QStringList{"enum", "reset 0", "astat 0"};
        QTest::newRow("every LANA all zero")
            << 2 << QList<int>{0, 1} << QList<int>{0, 0} << QStringList{zero, zero} << zero
            << QStringList{"enum", "reset 0", "astat 0", "reset 1", "astat 1"};
    }
    // Addresses are parsed as six hex pairs split at the dashes. A row with -1 skips this, so its
    // address string may be empty.
    void lanaWalk()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, lanas);
        QFETCH(QList<int>, statusRc);
        QFETCH(QStringList, addresses);
        QFETCH(QString, expected);
        QFETCH(QStringList, calls);
        TFakeNetbios nb;
        nb.Count = static_cast<std::uint8_t>(count);
        for (int i = 0; i < lanas.size(); ++i) {
            nb.Lanas.push_back(static_cast<std::uint8_t>(lanas[i]));
            if (statusRc[i] < 0)
                continue;
            std::array<std::uint8_t, 6> a{};
            const QStringList parts = addresses[i].split('-');
            for (int b = 0; b < 6; ++b)
                a[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(parts[b].toUInt(nullptr, 16));
            nb.Status[static_cast<std::uint8_t>(lanas[i])] = {static_cast<std::uint8_t>(statusRc[i]), a};
        }
        QCOMPARE(AdapterAddressByLanaWalk(nb.Fn()), expected);
        QCOMPARE(nb.Calls, calls);
        // 4 is one count byte plus room for three LANA numbers.
        QCOMPARE(nb.EnumLength, 4);
        // The status call names "*" padded with blanks to the 16 bytes of a NetBIOS name.
        QCOMPARE(nb.CallName, QByteArray("*               "));
    }

    // The walk's answer is worked out from Qt's view of the interfaces by the same rules: loopback
    // is skipped, at most three adapters count, one without a full address counts as all zero, and
    // the first non-zero address ends the search.
    void systemNetbiosGivesTheFirstAdapterWithAnAddress()
    {
        // The enumeration is asked with room for three LANAs, so the walk sees three at most.
        QString expected;
        int seen = 0;
        for (const QNetworkInterface& nic : QNetworkInterface::allInterfaces()) {
            if (nic.flags().testFlag(QNetworkInterface::IsLoopBack) || nic.type() == QNetworkInterface::Loopback)
                continue;
            if (++seen > 3)
                break;
            // Qt gives colon-separated hex; 17 characters is six pairs and five separators,
            // matching the walk's format once colons become dashes and letters are upper case.
            const QString hw = nic.hardwareAddress().replace(':', '-').toUpper();
            if (hw.size() != 17) {
                if (expected.isEmpty())
                    expected = QStringLiteral("00-00-00-00-00-00");
                continue;
            }
            expected = hw;
            if (hw != QLatin1String("00-00-00-00-00-00"))
                break;
        }
        const QString got = AdapterAddressByLanaWalk(SystemNetbios());
        QCOMPARE(got, expected);
        if (!got.isEmpty())
            QVERIFY(QRegularExpression("^([0-9A-F]{2}-){5}[0-9A-F]{2}$").match(got).hasMatch());
    }

    void diskSerialFromSysfs()
    {
        QTemporaryDir tmp;
        const QString sys = tmp.filePath("block");
        const QString udev = tmp.filePath("udev");
        QDir().mkpath(sys);
        QVERIFY_THROWS_EXCEPTION(Exception, FirstDiskSerialFromSysfs(sys, udev));  // no disk at all

        // A dev of major 7 marks a loop device and removable 1 a removable one. Neither is taken
        // even though both have a serial, so sdb, with dev 8:16, is the first disk.
        Write(sys + "/loop0/dev", "7:0\n");  // virtual: skipped
        Write(sys + "/loop0/device/serial", "LOOPSERIAL\n");
        Write(sys + "/sda/removable", "1\n");  // a stick: skipped
        Write(sys + "/sda/device/serial", "STICK\n");
        Write(sys + "/sdb/removable", "0\n");
        Write(sys + "/sdb/dev", "8:16\n");
        Write(sys + "/sdb/device/model", "disk\n");
        // The chosen disk has no serial anywhere yet, so the lookup throws.
        QVERIFY_THROWS_EXCEPTION(Exception, FirstDiskSerialFromSysfs(sys, udev));  // first disk has no serial

        // The udev record is named b plus the dev number. ID_SERIAL_SHORT is taken rather than
        // ID_SERIAL and upper-cased, keeping its blanks for MachineIdentifier to remove.
        Write(udev + "/b8:16", "S:disk/by-id/x\nE:ID_SERIAL=WDC_x\nE:ID_SERIAL_SHORT= wd-ab12 cd\n");
        QCOMPARE(FirstDiskSerialFromSysfs(sys, udev), QString(" WD-AB12 CD"));

        // A VPD page 0x80: four header bytes, the last giving the serial's length of 8, then those
        // eight characters, upper-cased when read.
        QByteArray page("\x00\x80\x00\x08", 4);
        page += "vpd12345";
        Write(sys + "/sdb/device/vpd_pg80", page);
        QFile::remove(udev + "/b8:16");
        QCOMPARE(FirstDiskSerialFromSysfs(sys, udev), QString("VPD12345"));

        // The serial file is used even though the VPD page is still there. Its trailing newline
        // goes but its blanks stay; only MachineIdentifier trims them.
        Write(sys + "/sdb/device/serial", " nvme-77 \n");
        QCOMPARE(FirstDiskSerialFromSysfs(sys, udev), QString(" NVME-77 "));
        QCOMPARE(MachineIdentifier([&] { return FirstDiskSerialFromSysfs(sys, udev); }, Gives("")), QString("NVME-77"));

        // Upper-casing turns this into the exact serial of the fixed-disk row, so it gets the same
        // replaced identifier.
        Write(sys + "/sdb/device/serial", "w71kpq4m918256t\n");  // WMI's lower case changes nothing
        QCOMPARE(MachineIdentifier([&] { return FirstDiskSerialFromSysfs(sys, udev); }, Gives("")), QString("927681539760"));
    }

    // With the real sources, whatever they give or throw, MachineIdentifier must return without an
    // exception and without a blank.
    void systemSourcesNeverBreakTheIdentifier()
    {
        const QString id = MachineIdentifier(FirstDiskSerial, [] { return AdapterAddressByLanaWalk(SystemNetbios()); });
        QVERIFY(!id.contains(' '));
    }

    void namesObeyTheFifteenCharacterRule()
    {
        // Exactly 15 characters pass unchanged; 16 gives an empty string rather than a shortened
        // one.
        QCOMPARE(LimitTo15("ABCDEFGHIJKLMNO"), QString("ABCDEFGHIJKLMNO"));
        QCOMPARE(LimitTo15("ABCDEFGHIJKLMNOP"), QString());
        QVERIFY(ComputerName().size() <= 15);
        QVERIFY(UserName().size() <= 15);
    }

    void localAddressIsDottedIPv4()
    {
        QVERIFY(QRegularExpression(R"(^\d{1,3}\.\d{1,3}\.\d{1,3}\.\d{1,3}$)").match(LocalIPv4()).hasMatch());
    }

    void wmiTexts()
    {
        QCOMPARE(QString::fromUtf16(kWmiMoniker), QString("winmgmts:\\\\localhost\\root\\CIMV2"));
        // After C++ unescaping, the query's DeviceID reads \\\\.\\PHYSICALDRIVE0 in double quotes,
        // since WQL string literals need each backslash doubled.
        QCOMPARE(QString::fromUtf16(kWmiDiskQuery),
                 QString("SELECT SerialNumber FROM Win32_DiskDrive WHERE DeviceID=\"\\\\\\\\.\\\\PHYSICALDRIVE0\""));
    }
};

QTEST_GUILESS_MAIN(TstIdentity)
#include "tst_identity.moc"
