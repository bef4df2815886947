/*
 * Tests the operating-system wrappers: making a subfolder under a base folder, the standard folder
 * paths, and the shell-open, start-program and beep calls. Those three calls are routed through
 * replaceable hooks. Each test installs a recording lambda, keeps the hook that the Set…Hook call
 * returns, and puts it back before comparing, so later calls reach the system again. The
 * settings-folder test changes XDG_CONFIG_HOME and the QStandardPaths test mode, and restores both
 * before any assertion can return early.
 */
#include "platform/os/beep.h"
#include "platform/os/folders.h"
#include "platform/os/shell.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

class TstOsServices : public QObject {
    Q_OBJECT
private slots:
    void subfolderIsCreatedOnceWithoutTrailingSeparator()
    {
        // QTemporaryDir removes its directory and contents when it goes out of scope, so each test
        // starts from an empty base.
        QTemporaryDir tmp;
        // The result is base + "/" + name with no trailing separator, whether the folder was just
        // made or already there.
        const QString first = os::EnsureSubfolder(tmp.path(), "zelvo");
        QCOMPARE(first, tmp.path() + "/zelvo");
        QVERIFY(QDir(first).exists());
        // A file placed inside lets the second call show that the existing folder was neither
        // emptied nor recreated.
        QFile marker(first + "/ayar.ini");
        QVERIFY(marker.open(QIODevice::WriteOnly));
        marker.close();
        QCOMPARE(os::EnsureSubfolder(tmp.path(), "zelvo"), first);  // the existing folder is kept as it is
        QVERIFY(QFile::exists(first + "/ayar.ini"));
    }

    void missingBaseIsNotCreated()
    {
        QTemporaryDir tmp;
        const QString base = tmp.filePath("yok/olan");
        // The joined path comes back even though the base is missing, and neither the base nor the
        // subfolder gets created.
        QCOMPARE(os::EnsureSubfolder(base, "zelvo"), base + "/zelvo");  // no error either
        QVERIFY(!QDir(base).exists());
    }

    void freshProfileGetsUserOnlySettingsFolders()
    {
#ifndef Q_OS_WIN
        // A new user's home has no configuration folder yet: it and the program's folder
        // below it are made, readable by the user alone.
        QTemporaryDir home;
        // Saved so the variable can be set back after the two calls under test.
        const QByteArray before = qgetenv("XDG_CONFIG_HOME");
        const bool testMode = QStandardPaths::isTestModeEnabled();
        // In test mode QStandardPaths points at a test-only location, so it is switched off for
        // AppDataFolder to follow XDG_CONFIG_HOME.
        QStandardPaths::setTestModeEnabled(false);
        qputenv("XDG_CONFIG_HOME", home.filePath("yeni/.config").toUtf8());
        const QString base = os::AppDataFolder();
        const QString folder = os::EnsureSubfolder(base, "zelvo");
        // Restored before any comparison, because a failing QCOMPARE returns from the function and
        // would leave the changed environment to the following tests.
        qputenv("XDG_CONFIG_HOME", before);
        QStandardPaths::setTestModeEnabled(testMode);
        QCOMPARE(base, home.filePath("yeni/.config"));
        const auto ownerOnly = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
        // All three levels are checked (the missing parent, the config folder and the subfolder),
        // so the intermediate folders get the same mode as the last one.
        for (const QString& p : {home.filePath("yeni"), base, folder}) {
            QVERIFY2(QFileInfo(p).isDir(), qPrintable(p));
            // The User bits describe the current user's access and repeat the owner bits here, so
            // they are masked out. What remains must be owner-only, with no group or other access.
            QCOMPARE(QFile::permissions(p) & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser), ownerOnly);
        }
        QFile ini(folder + "/ayar.ini");
        // Writing a file shows that the new folder is usable by its owner.
        QVERIFY(ini.open(QIODevice::WriteOnly));
#endif
    }

    void foldersAreCleanPaths()
    {
        // Test mode keeps these path checks away from the real user's folders, and it is left on
        // afterwards.
        QStandardPaths::setTestModeEnabled(true);
        for (const QString& p : {os::DocumentsFolder(), os::AppDataFolder(), os::DownloadsFolder()}) {
            QVERIFY(!p.isEmpty());
            QVERIFY(!p.endsWith('/'));
            QVERIFY(!p.contains('\\'));
        }
        // AppDataFolder is the generic config location passed through QDir::cleanPath, which drops
        // trailing separators and turns native separators into '/'.
        QCOMPARE(os::AppDataFolder(), QDir::cleanPath(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)));
    }

    void shellOpenTellsFilesFromAddresses_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QUrl>("opened");
        QTest::newRow("pdf in documents") << "/home/u/Documents/rapor42.pdf" << QUrl::fromLocalFile("/home/u/Documents/rapor42.pdf");
        // A text with a scheme is passed on as that URL, unchanged.
        QTest::newRow("web page") << "http://127.0.0.1:8080/iletisim.html" << QUrl("http://127.0.0.1:8080/iletisim.html");
        // A single letter before the colon counts as a drive rather than a scheme, so this text
        // becomes a local-file URL on every platform.
        QTest::newRow("drive letter is a file") << "C:/Users/u/rapor.pdf" << QUrl::fromLocalFile("C:/Users/u/rapor.pdf");
    }
    void shellOpenTellsFilesFromAddresses()
    {
        QFETCH(QString, given);
        QFETCH(QUrl, opened);
        QList<QUrl> seen;
        // The hook returns true for success, and ShellOpen's result follows it here; the previous
        // hook is kept so it can be put back.
        auto prev = os::SetShellOpenHook([&](const QUrl& u) { seen << u; return true; });
        QVERIFY(os::ShellOpen(given));
        os::SetShellOpenHook(prev);
        // Exactly one URL must reach the hook, so ShellOpen makes a single call per request.
        QCOMPARE(seen, QList<QUrl>{opened});
    }

    void startProgramAndBeepGoThroughTheirHooks()
    {
        QStringList started;
        auto prevStart = os::SetStartProgramHook([&](const QString& p, const QStringList& a) {
            // The program and its arguments go into one list, so the comparison checks both their
            // order and that the arguments arrive unchanged.
            started << p << a;
            return true;
        });
        QVERIFY(os::StartProgram("/tmp/ZelvoSetup.exe", {"/silent"}));
        os::SetStartProgramHook(prevStart);
        QCOMPARE(started, (QStringList{"/tmp/ZelvoSetup.exe", "/silent"}));

        QList<unsigned> sounds;
        // The hook receives the numeric value of each beep constant. The expected list holds those
        // values in call order.
        auto prevBeep = os::SetBeepHook([&](unsigned s) { sounds << s; });
        os::MessageBeep(os::kBeepExclamation);
        os::MessageBeep(os::kBeepHand);
        os::SetBeepHook(prevBeep);
        os::MessageBeep(os::kBeepAsterisk);  // the system's again: not recorded
        QCOMPARE(sounds, (QList<unsigned>{48, 16}));
    }
};

QTEST_GUILESS_MAIN(TstOsServices)
#include "tst_osservices.moc"
