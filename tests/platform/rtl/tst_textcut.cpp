// Texts cut to a bound: never inside a character as the reader sees it, ending in "…"
// within the bound, at the cost of the bound whatever the text's length.
#include "platform/rtl/textcut.h"

#include <QtTest>

class TstTextCut : public QObject {
    Q_OBJECT
private slots:
    void shownPart_data();
    void shownPart();
    void headKeepsWholeCharacters();
};

void TstTextCut::shownPart_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("most");
    QTest::addColumn<QString>("shown");
    const QString e(kEllipsis);
    QTest::newRow("within") << QStringLiteral("Kadıköy") << 7 << QStringLiteral("Kadıköy");
    QTest::newRow("one beyond") << QStringLiteral("abcde") << 4 << QStringLiteral("abc") + e;
    QTest::newRow("a pair at the cut") << QStringLiteral("ab😀😀") << 4 << QStringLiteral("ab") + e;
    QTest::newRow("a pair before the cut") << QStringLiteral("ab😀cd") << 5 << QStringLiteral("ab😀") + e;
    // "kafe" would be another word than "kafé" (e and a combining acute accent).
    QTest::newRow("a letter with its mark") << QStringLiteral("kafe\u0301ler") << 5 << QStringLiteral("kaf") + e;
    QTest::newRow("a letter with two marks") << QStringLiteral("xa\u0301\u0302yz") << 3 << QStringLiteral("x") + e;
    // A flag is two regional letters, each a pair: the cut between them splits no pair.
    QTest::newRow("a flag") << QStringLiteral("ab🇹🇷c") << 5 << QStringLiteral("ab") + e;
    QTest::newRow("a family of three") << QStringLiteral("a👨\u200D👩\u200D👧b") << 6 << QStringLiteral("a") + e;
    QTest::newRow("the first character beyond the bound") << QStringLiteral("😀abc") << 2 << e;
    QTest::newRow("bound of one") << QStringLiteral("abc") << 1 << e;
    QTest::newRow("bound of nothing") << QStringLiteral("abc") << 0 << QString();
    QTest::newRow("megabytes") << QString(20'000'000, u'x') << 4000 << QString(3999, u'x') + e;
    QTest::newRow("megabytes of pairs") << QStringLiteral("😀").repeated(1'000'000) << 4000
                                        << QStringLiteral("😀").repeated(1999) + e;
    // Longer than the look around the cut: between two code points, still a whole text.
    QTest::newRow("a run of marks without end") << QStringLiteral("a") + QString(10'000, QChar(0x0301)) << 4000
                                                << QStringLiteral("a") + QString(3998, QChar(0x0301)) + e;
}

void TstTextCut::shownPart()
{
    QFETCH(QString, text);
    QFETCH(int, most);
    QFETCH(QString, shown);
    const QString got = ShownPart(text, most);
    QCOMPARE(got.size(), shown.size());
    QVERIFY(got == shown);
    QVERIFY(got.size() <= std::max(most, 0) || got == text);
    QVERIFY(got.isValidUtf16());
}

void TstTextCut::headKeepsWholeCharacters()
{
    // No ellipsis: the beginning only, up to the bound where a character ends there.
    QCOMPARE(WholeCharsHead(u"ab😀", 3).toString(), QStringLiteral("ab"));
    QCOMPARE(WholeCharsHead(u"ab😀", 4).toString(), QStringLiteral("ab😀"));
    QCOMPARE(WholeCharsHead(u"kafe\u0301", 4).toString(), QStringLiteral("kaf"));
    QCOMPARE(WholeCharsLength(u"abc", 10), qsizetype(3));
    QCOMPARE(WholeCharsLength(u"abc", 0), qsizetype(0));
    QCOMPARE(WholeCharsLength(u"abc", -5), qsizetype(0));
}

QTEST_APPLESS_MAIN(TstTextCut)
#include "tst_textcut.moc"
