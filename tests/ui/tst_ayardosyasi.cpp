// The login's settings file: UTF-8 INI text that only the user can read, and files
// left by older writers in other encodings.
#include "ui/girisformu_ayar.h"
#include "tests/fixtures/fulldisk.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Tests TAyarDosyasi: Oku loads an INI file, ReadString and ReadBool answer from it or return the
// caller's default, and WriteString and WriteBool changes reach the disk only when Yaz runs, which
// returns false on failure. Each test works in its own QTemporaryDir, so the tests share no state.
// A second TAyarDosyasi opened on the same path checks what Yaz left. The cases cover a round
// trip, keeping other sections, legacy encodings, parsing rules, a folder where the file should
// be, and a full disk that must leave the old file untouched.
class TstAyarDosyasi : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void yazilanOkunur();
    void eskiKodlamalar_data();
    void eskiKodlamalar();
    void okumaKurallari();
    void bozukDosya();
    void doluDiskEskiDosyayiBirakir();
};

// An empty array also stands for "could not open", so a missing file compares equal to empty
// content.
static QByteArray DosyaOku(const QString& yol) {
    QFile f(yol);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// QVERIFY in a void helper returns only from the helper, so a failed open does not stop the
// calling test by itself.
static void DosyaYaz(const QString& yol, const QByteArray& b) {
    QFile f(yol);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(b);
}

void TstAyarDosyasi::yazilanOkunur() {
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("ayar.ini"));
    TAyarDosyasi ini(yol);
    // No file exists yet, so Var is false before anything is written.
    QVERIFY(!ini.Var());
    // Reading a missing file loads nothing, so every read returns its default: "yok", and true for
    // the flag.
    ini.Oku();
    QCOMPARE(ini.ReadString("kullanici", "isim", "yok"), QStringLiteral("yok"));
    QCOMPARE(ini.ReadBool("kullanici", QStringLiteral("hatırla"), true), true);

    // Letters outside Latin-1 make sure the file is written and read as UTF-8.
    ini.WriteString("kullanici", "isim", QStringLiteral("ŞÜKRÜ ÇİÖĞ"));
    // Leading and trailing blanks plus an '=' inside the value must survive the round trip.
    ini.WriteString("kullanici", "sifre", QStringLiteral(" A=B "));
    ini.WriteBool("kullanici", QStringLiteral("hatırla"), false);
    ini.WriteString("kullanici", "tirnak", QStringLiteral("\"Q\""));
    QVERIFY(ini.Yaz());

    const QByteArray ham = DosyaOku(yol);
    // A false bool is stored as 0. On failure the raw bytes are printed.
    QVERIFY2(ham.contains(QStringLiteral("hatırla=0").toUtf8()), ham.constData());
    QVERIFY(ham.contains(QStringLiteral("isim=ŞÜKRÜ ÇİÖĞ").toUtf8()));
    // No byte order mark: the file starts directly with the section header.
    QVERIFY(ham.startsWith("[kullanici]"));
#ifndef Q_OS_WIN
    // Once the ReadUser and WriteUser bits are masked out, only owner read and write may remain,
    // with no execute bit and nothing for group or others.
    QCOMPARE(QFile::permissions(yol) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser),
             QFileDevice::ReadOwner | QFileDevice::WriteOwner);
#endif

    TAyarDosyasi geri(yol);
    geri.Oku();
    QCOMPARE(geri.ReadString("kullanici", "isim", {}), QStringLiteral("ŞÜKRÜ ÇİÖĞ"));
    QCOMPARE(geri.ReadString("kullanici", "sifre", {}), QStringLiteral(" A=B "));  // quoted, so the blanks survive
    QCOMPARE(geri.ReadBool("kullanici", QStringLiteral("hatırla"), true), false);
    QCOMPARE(geri.ReadString("kullanici", "tirnak", {}), QStringLiteral("\"Q\""));

    // Rewriting keeps what else the file holds and changes the value in place.
    DosyaYaz(yol, QByteArray("[baska]\r\nx=1\r\n[KULLANICI]\r\nISIM=ESKI\r\n"));
    TAyarDosyasi uc(yol);
    uc.Oku();
    // Section and key are given in lower case; the file holds them in upper case.
    uc.WriteString("kullanici", "isim", "YENI");
    QVERIFY(uc.Yaz());
    TAyarDosyasi dort(yol);
    dort.Oku();
    // The untouched section and its key are still there after the rewrite.
    QCOMPARE(dort.ReadString("baska", "x", {}), QStringLiteral("1"));
    QCOMPARE(dort.ReadString("kullanici", "isim", {}), QStringLiteral("YENI"));
    QCOMPARE(DosyaOku(yol).count("isim"), 0);  // the existing key keeps its spelling
    QCOMPARE(DosyaOku(yol).count("ISIM="), 1);
}

void TstAyarDosyasi::eskiKodlamalar_data() {
    QTest::addColumn<QByteArray>("bytes");
    // The same text with CRLF line ends feeds every row except cp1254, which spells its bytes out.
    const QString metin = QStringLiteral("[kullanici]\r\nisim=IŞIK\r\nsifre=12\r\nhatırla=0\r\n");
    QTest::newRow("utf8") << metin.toUtf8();
    QTest::newRow("utf8-bom") << (QByteArray("\xEF\xBB\xBF") + metin.toUtf8());
    // Builds UTF-16LE by hand: the byte order mark, then each QChar as its low byte followed by
    // its high byte.
    QByteArray u16("\xFF\xFE");
    for (QChar c : metin) {
        u16.append(char(c.unicode() & 0xFF));
        u16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("utf16le-bom") << u16;
    // Windows Turkish code page: Ş = 0xDE, ı = 0xFD
    QTest::newRow("cp1254") << QByteArray("[kullanici]\r\nisim=I\xDEIK\r\nsifre=12\r\nhat\xFDrla=0\r\n");
}

// Every encoding in the data rows must yield the same three values.
void TstAyarDosyasi::eskiKodlamalar() {
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("ayar.ini"));
    DosyaYaz(yol, bytes);
    TAyarDosyasi ini(yol);
    ini.Oku();
    QCOMPARE(ini.ReadString("kullanici", "isim", {}), QStringLiteral("IŞIK"));
    QCOMPARE(ini.ReadString("kullanici", "sifre", {}), QStringLiteral("12"));
    QCOMPARE(ini.ReadBool("kullanici", QStringLiteral("hatırla"), true), false);
}

void TstAyarDosyasi::okumaKurallari() {
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("ayar.ini"));
    DosyaYaz(yol, QByteArray("; yorum\nkey=outside\n[Kullanici]\n Isim = \"ALI\" \nisim=IKINCI\n"
                             "hat\xC4\xB1rla=evet\nsifre\n[diger]\nsifre=X\n"));
    TAyarDosyasi ini(yol);
    ini.Oku();
    QCOMPARE(ini.ReadString("kullanici", "isim", {}), QStringLiteral("ALI"));  // first one, quotes dropped
    QCOMPARE(ini.ReadString("kullanici", "sifre", "yok"), QStringLiteral("yok"));
    QCOMPARE(ini.ReadBool("kullanici", QStringLiteral("hatırla"), true), true);   // not a number: default
    QCOMPARE(ini.ReadBool("kullanici", QStringLiteral("hatırla"), false), false);
    QCOMPARE(ini.ReadString("diger", "sifre", {}), QStringLiteral("X"));
    // A key that comes before any section cannot be reached even with an empty section name, so
    // the default comes back.
    QCOMPARE(ini.ReadString("", "key", "yok"), QStringLiteral("yok"));
}

void TstAyarDosyasi::bozukDosya() {
    QTemporaryDir dir;
    // A folder where the file should be: reading gives nothing, writing reports failure.
    const QString yol = dir.filePath(QStringLiteral("ayar.ini"));
    // Creating a directory at the file's path makes both opening and replacing the file fail.
    QVERIFY(QDir().mkpath(yol));
    TAyarDosyasi ini(yol);
    ini.Oku();
    QCOMPARE(ini.ReadString("kullanici", "isim", "yok"), QStringLiteral("yok"));
    // The value contains a line break, but nothing can be written here in any case.
    ini.WriteString("kullanici", "isim", "A\r\nB");
    QVERIFY(!ini.Yaz());
}

void TstAyarDosyasi::doluDiskEskiDosyayiBirakir() {
    // The disk takes 16 bytes, the new settings are longer: Yaz says it failed and the
    // remembered name and password stay as they were, byte for byte.
    QTemporaryDir dir;
    const QString yol = dir.filePath(QStringLiteral("ayar.ini"));
    const QByteArray eski = QStringLiteral("[kullanici]\r\nisim=ESKİ\r\nsifre=ŞİFRE1\r\nhatırla=1\r\n").toUtf8();
    DosyaYaz(yol, eski);
    TAyarDosyasi ini(yol);
    ini.Oku();
    ini.WriteString("kullanici", "isim", QStringLiteral("YENİ KULLANICI"));
    ini.WriteString("kullanici", "sifre", QStringLiteral("YENİ ŞİFRE"));
    bool yazildi = true;
    {
        // TFullDisk lives only inside this block, so the disk is back to normal before the file is
        // checked.
        TFullDisk disk(16);
        QVERIFY(disk.Active());
        yazildi = ini.Yaz();
    }
    QVERIFY(!yazildi);
    QCOMPARE(DosyaOku(yol), eski);
    // Hidden entries are listed too, so a temporary file left beside ayar.ini would make this
    // comparison fail.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("ayar.ini")});
}

QTEST_GUILESS_MAIN(TstAyarDosyasi)
#include "tst_ayardosyasi.moc"
