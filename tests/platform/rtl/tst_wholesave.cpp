// A file saved whole or not at all, on a disk that runs out of room: the old file stays byte
// for byte and the reason is the system's, whatever the size of the writes.
#include "platform/rtl/wholesave.h"
#include "tests/fixtures/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cerrno>

namespace {

const QByteArray kEski = QByteArray("ESKI DOSYA\r\n").repeated(9);

QByteArray Oku(const QString& yol)
{
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<yok>");
}

void Yaz(const QString& yol, const QByteArray& b)
{
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(b), b.size());
}

QByteArray Icerik(int boy)
{
    QByteArray b(boy, '\0');
    for (int i = 0; i < boy; ++i) b[i] = char('a' + i % 26);
    return b;
}

}  // namespace

class TstWholeSave : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void doluDisk_data();
    void doluDisk();
    void hatadanSonraKayitBiter();
    void izinler();
    void yazilamayanYer();
};

void TstWholeSave::doluDisk_data()
{
    QTest::addColumn<int>("boy");
    QTest::addColumn<int>("parca");  // bytes per write; 0: one write
    QTest::addColumn<bool>("sigar");
    // The disk takes 4096 bytes. A write that Qt would keep in its buffer (under 16 KB) is
    // the case QSaveFile commits after its failed final flush.
    QTest::newRow("sigar") << 3000 << 0 << true;
    QTest::newRow("tam sinirda") << 4096 << 0 << true;
    QTest::newRow("parca parca sigar") << 4000 << 100 << true;
    QTest::newRow("bir bayt fazla") << 4097 << 0 << false;
    QTest::newRow("tamponda kalacak boy") << 9000 << 0 << false;
    QTest::newRow("parca parca asar") << 20000 << 1000 << false;
    QTest::newRow("sinirda biten parcalar") << 8192 << 4096 << false;
    QTest::newRow("buyuk tek yazma") << 100000 << 0 << false;
}

void TstWholeSave::doluDisk()
{
    QFETCH(int, boy);
    QFETCH(int, parca);
    QFETCH(bool, sigar);
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("dosya.bin"));
    Yaz(yol, kEski);
    const QByteArray yeni = Icerik(boy);
    bool oldu = false;
    QString neden;
    {
        TFullDisk disk(4096);
        QVERIFY(disk.Active());
        if (parca == 0) {
            oldu = rtl::SaveWhole(yol, yeni, &neden);
        } else {
            rtl::TWholeSave kayit(yol);
            oldu = kayit.Open();
            for (int i = 0; oldu && i < boy; i += parca) oldu = kayit.Write(yeni.constData() + i, std::min(parca, boy - i));
            oldu = oldu && kayit.Commit();
            neden = kayit.ErrorString();
        }
    }
    QCOMPARE(oldu, sigar);
    QCOMPARE(Oku(yol), sigar ? yeni : kEski);
    QCOMPARE(neden.isEmpty(), sigar);
    if (!sigar) QCOMPARE(neden, qt_error_string(EFBIG));  // the system's reason, not a guess
    // Nothing is left beside the file, saved or not.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("dosya.bin")});
}

void TstWholeSave::hatadanSonraKayitBiter()
{
    // A download writes on after its first failure would have been reported: once a byte
    // is lost the save can no longer be committed, even when the disk has room again.
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("kurulum.exe"));
    Yaz(yol, kEski);
    rtl::TWholeSave kayit(yol);
    QVERIFY(kayit.Open());
    {
        TFullDisk disk(4096);
        QVERIFY(disk.Active());
        QVERIFY(kayit.Write(Icerik(4000)));
        QVERIFY(!kayit.Write(Icerik(200)));
    }
    QVERIFY(kayit.Failed());
    QVERIFY(!kayit.Write(Icerik(10)));
    QVERIFY(!kayit.Commit());
    QCOMPARE(kayit.ErrorString(), qt_error_string(EFBIG));  // the first reason, not the cancel's
    QCOMPARE(Oku(yol), kEski);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("kurulum.exe")});

    // Given up before the commit: the old file stays as well.
    rtl::TWholeSave vazgecilen(yol);
    QVERIFY(vazgecilen.Open());
    QVERIFY(vazgecilen.Write(Icerik(10)));
    vazgecilen.Cancel();
    QVERIFY(!vazgecilen.Commit());
    QCOMPARE(Oku(yol), kEski);
}

void TstWholeSave::izinler()
{
    // The permissions given are the saved file's (a password may be in it), also when it
    // replaces a file that others could read.
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("ayar.ini"));
    Yaz(yol, kEski);
    QVERIFY(QFile::setPermissions(yol, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther));
    QVERIFY(rtl::SaveWhole(yol, QByteArray("[kullanici]\r\n"), nullptr, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(QFile::permissions(yol) & ~(QFile::ReadUser | QFile::WriteUser), QFile::ReadOwner | QFile::WriteOwner);
    QCOMPARE(Oku(yol), QByteArray("[kullanici]\r\n"));
}

void TstWholeSave::yazilamayanYer()
{
    // A folder that is not there, and a folder standing where the file goes.
    QTemporaryDir dir;
    QString neden;
    QVERIFY(!rtl::SaveWhole(dir.filePath(QStringLiteral("yok/dosya.bin")), Icerik(10), &neden));
    QVERIFY(!neden.isEmpty());
    QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("klasor"))));
    neden.clear();
    QVERIFY(!rtl::SaveWhole(dir.filePath(QStringLiteral("klasor")), Icerik(10), &neden));
    QVERIFY(!neden.isEmpty());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("klasor"))).isDir());
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
}

QTEST_GUILESS_MAIN(TstWholeSave)
#include "tst_wholesave.moc"
