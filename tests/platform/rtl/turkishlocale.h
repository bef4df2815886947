#pragma once
// Puts the process under Turkish regional settings for one scope: Qt's default locale and
// the C library's (decimal comma). When the system has no compiled tr_TR locale, it is
// built once into a temporary folder with localedef. Everything is restored at the end.
#include <QDir>
#include <QLocale>
#include <QProcess>
#include <QTemporaryDir>
#include <clocale>
#include <cstdlib>
#include <cstring>
#include <string>

class TurkishLocaleScope {
public:
    TurkishLocaleScope() : FSavedC(std::setlocale(LC_ALL, nullptr))
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        if (std::setlocale(LC_ALL, "tr_TR.UTF-8"))
            return;
        static QTemporaryDir dir;
        static const bool built =
            dir.isValid()
            && QProcess::execute(QStringLiteral("localedef"),
                                 {QStringLiteral("-i"), QStringLiteral("tr_TR"), QStringLiteral("-f"),
                                  QStringLiteral("UTF-8"), dir.filePath(QStringLiteral("tr_TR.UTF-8"))})
                   == 0;
        if (built) {
            qputenv("LOCPATH", QFile::encodeName(dir.path()));
            FSetPath = true;
            std::setlocale(LC_ALL, "tr_TR.UTF-8");
        }
    }
    ~TurkishLocaleScope()
    {
        std::setlocale(LC_ALL, FSavedC.c_str());
        if (FSetPath)
            qunsetenv("LOCPATH");
        QLocale::setDefault(FSavedQt);
    }
    // Whether the C library now writes numbers with a decimal comma.
    static bool CommaActive() { return std::strcmp(std::localeconv()->decimal_point, ",") == 0; }

private:
    QLocale FSavedQt;
    std::string FSavedC;
    bool FSetPath = false;
};
