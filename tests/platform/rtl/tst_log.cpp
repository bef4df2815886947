// The log of swallowed failures: where, which error class and its text reach the
// program's category as a warning; the stand-in's go to a category of its own.
#include "platform/rtl/exception.h"
#include "platform/rtl/log.h"

#include <QTest>

#include <stdexcept>

Q_LOGGING_CATEGORY(lcDeneme, "zelvo.deneme")

namespace {

// One captured message: its logging category name, message type and text.
struct TKayit {
    QString Category;
    QtMsgType Type;
    QString Text;
};
// Filled by Yakala while it is installed and cleared in init, so each test sees only its own
// messages.
std::vector<TKayit> gKayitlar;
QtMessageHandler gOnceki = nullptr;

void Yakala(QtMsgType type, const QMessageLogContext& ctx, const QString& text)
{
    // A message without a category is recorded with an empty name.
    gKayitlar.push_back({QString::fromLatin1(ctx.category ? ctx.category : ""), type, text});
}

}  // namespace

class TstLog : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        gKayitlar.clear();
        // init and cleanup run around each test function, so the capturing handler is installed
        // for every test and the previous one put back afterwards.
        gOnceki = qInstallMessageHandler(Yakala);
    }
    void cleanup() { qInstallMessageHandler(gOnceki); }

    void swallowedErrors_data()
    {
        // tur picks what is thrown (0 the program's Exception, 1 a std::exception, 2 an int), and
        // parcalar lists the texts the logged line must contain.
        QTest::addColumn<int>("tur");
        QTest::addColumn<QStringList>("parcalar");
        QTest::newRow("program's exception") << 0 << QStringList{"Banner", "EDBXError", "Sunucuya ulaşılamadı"};
        QTest::newRow("std::exception") << 1 << QStringList{"Banner", "std::exception", "bozuk"};
        QTest::newRow("anything else") << 2 << QStringList{"Banner", "unknown"};
    }

    void swallowedErrors()
    {
        QFETCH(int, tur);
        QFETCH(QStringList, parcalar);
        try {
            if (tur == 0) throw Exception(QStringLiteral("EDBXError"), QStringLiteral("Sunucuya ulaşılamadı"));
            if (tur == 1) throw std::runtime_error("bozuk");
            throw 42;
        } catch (...) {
            // Called inside the catch, the one-argument form finds the current exception itself;
            // it writes the class name and message for known kinds and "unknown" otherwise.
            rtl::LogSwallowed("Banner");
        }
        QCOMPARE(gKayitlar.size(), size_t(1));
        // The one-argument form writes exactly one warning to the program's client category.
        QCOMPARE(gKayitlar[0].Category, QStringLiteral("zelvo.client"));
        QCOMPARE(gKayitlar[0].Type, QtWarningMsg);
        for (const QString& p : parcalar)
            QVERIFY2(gKayitlar[0].Text.contains(p), qPrintable(gKayitlar[0].Text));
    }

    void outsideACatchBlockStillSaysWhere()
    {
        // With no exception in flight, only the place name is required in the text.
        rtl::LogSwallowed("Kapat");
        QCOMPARE(gKayitlar.size(), size_t(1));
        QVERIFY(gKayitlar[0].Text.contains(QStringLiteral("Kapat")));
    }

    void anotherProgramsCategory()
    {
        // This overload takes the category and the exception explicitly, so it does not depend on
        // being inside a catch block.
        rtl::LogSwallowed(lcDeneme(), "Rollback", std::make_exception_ptr(Exception(QStringLiteral("kilitli"))));
        QCOMPARE(gKayitlar.size(), size_t(1));
        QCOMPARE(gKayitlar[0].Category, QStringLiteral("zelvo.deneme"));
        QVERIFY(gKayitlar[0].Text.contains(QStringLiteral("Rollback")));
        QVERIFY(gKayitlar[0].Text.contains(QStringLiteral("kilitli")));
    }

    void aSwitchedOffCategoryWritesNothing()
    {
        // With warnings switched off for the category, the call must write nothing. The rules are
        // cleared afterwards so that later tests can log again.
        QLoggingCategory::setFilterRules(QStringLiteral("zelvo.client.warning=false"));
        try {
            throw Exception(QStringLiteral("sessiz"));
        } catch (...) {
            rtl::LogSwallowed("Banner");
        }
        QLoggingCategory::setFilterRules(QString());
        QVERIFY(gKayitlar.empty());
    }
};

QTEST_GUILESS_MAIN(TstLog)
#include "tst_log.moc"
