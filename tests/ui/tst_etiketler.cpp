// Every label of the forms is the project's TLabel, which shows its text as it stands: a
// bare QLabel would take an account name like "<img src=/dev/zero>" for markup and read
// the file. The forms' layouts and code are read here, so that the next form cannot
// bring a bare QLabel back.
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

namespace {

// Comments and string and character literals blanked out (line breaks kept, so that line
// numbers stay right): a style sheet's "QLabel { ... }" selector or a comment naming
// QLabel makes no label.
QString KodKismi(const QString& kaynak)
{
    QString k = kaynak;
    enum { Kod, Satir, Blok, Metin, Harf } durum = Kod;
    for (qsizetype i = 0; i < k.size(); ++i) {
        const QChar c = k[i];
        const QChar s = i + 1 < k.size() ? k[i + 1] : QChar();
        switch (durum) {
        case Kod:
            if (c == u'/' && s == u'/') durum = Satir;
            else if (c == u'/' && s == u'*') durum = Blok;
            else if (c == u'"') durum = Metin;
            else if (c == u'\'') durum = Harf;
            continue;
        case Satir:
            if (c == u'\n') durum = Kod;
            break;
        case Blok:
            if (c == u'*' && s == u'/') {
                k[i] = u' ';
                k[++i] = u' ';
                durum = Kod;
                continue;
            }
            break;
        case Metin:
        case Harf:
            if (c == u'\\') {
                k[i] = u' ';
                if (i + 1 < k.size() && k[i + 1] != u'\n') k[++i] = u' ';
                continue;
            }
            if ((durum == Metin && c == u'"') || (durum == Harf && c == u'\'')) {
                durum = Kod;
                continue;
            }
            break;
        }
        if (c != u'\n') k[i] = u' ';
    }
    return k;
}

// The lines (from 1) of `metin` on which a bare QLabel is made or named.
QList<int> CiplakEtiketler(const QString& metin, bool arayuzDosyasi)
{
    static const QRegularExpression kod(QStringLiteral("\\bQLabel\\b"));
    static const QRegularExpression arayuz(QStringLiteral("<widget\\s+class\\s*=\\s*\"QLabel\""));
    const QString bakilan = arayuzDosyasi ? metin : KodKismi(metin);
    QList<int> satirlar;
    auto it = (arayuzDosyasi ? arayuz : kod).globalMatch(bakilan);
    while (it.hasNext()) {
        const auto m = it.next();
        satirlar << int(bakilan.left(m.capturedStart()).count(u'\n')) + 1;
    }
    return satirlar;
}

}  // namespace

class TstEtiketler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void okuyucu_data()
    {
        QTest::addColumn<QString>("metin");
        QTest::addColumn<bool>("arayuz");
        QTest::addColumn<QList<int>>("satirlar");
        QTest::newRow("made in code") << "auto* l = new QLabel(this);" << false << QList<int>{1};
        QTest::newRow("a member") << "class A {\n  QLabel* l;\n};" << false << QList<int>{2};
        QTest::newRow("derived") << "\nclass B : public QLabel {};" << false << QList<int>{2};
        QTest::newRow("included") << "#include <QLabel>\n" << false << QList<int>{1};
        QTest::newRow("looked for") << "x\ny\nfindChildren<QLabel*>()" << false << QList<int>{3};
        QTest::newRow("after a comment") << "/* a\n QLabel */ QLabel* l;" << false << QList<int>{2};
        QTest::newRow("after a string with a quote")
            << "f(\"a\\\"QLabel\");\nQLabel* l;" << false << QList<int>{2};
        QTest::newRow("in a style sheet") << "w->setStyleSheet(\"QLabel { color: red; }\");" << false << QList<int>{};
        QTest::newRow("in comments") << "// a QLabel guesses\n/* QLabel */" << false << QList<int>{};
        QTest::newRow("a longer name") << "QLabelish x; MyQLabel y;" << false << QList<int>{};
        QTest::newRow("the project's label") << "auto* l = new TLabel(this);" << false << QList<int>{};
        QTest::newRow("layout: bare") << "<ui>\n <widget class=\"QLabel\" name=\"a\"/>" << true << QList<int>{2};
        QTest::newRow("layout: promoted")
            << "<widget class=\"TLabel\" name=\"a\"/>\n<customwidget><class>TLabel</class><extends>QLabel</extends>"
            << true << QList<int>{};
    }
    void okuyucu()
    {
        QFETCH(QString, metin);
        QFETCH(bool, arayuz);
        QTEST(CiplakEtiketler(metin, arayuz), "satirlar");
    }

    void formlardaCiplakEtiketYok()
    {
        const QString kok = QStringLiteral(ZELVO_SOURCE_DIR);
        // The label class itself is the one place that names QLabel.
        const QStringList serbest = {QStringLiteral("platform/widgets/label.h"), QStringLiteral("platform/widgets/label.cpp")};
        QStringList bulunan;
        int okunan = 0, arayuzler = 0;
        const auto tara = [&](const QString& klasor, QDirIterator::IteratorFlags bayrak) {
            QDirIterator it(kok + QLatin1Char('/') + klasor, {QStringLiteral("*.ui"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                            QDir::Files, bayrak);
            while (it.hasNext()) {
                const QString yol = it.next();
                const QString goreli = yol.mid(kok.size() + 1);
                if (serbest.contains(goreli)) continue;
                QFile f(yol);
                QVERIFY2(f.open(QIODevice::ReadOnly), qPrintable(yol));
                const bool arayuz = yol.endsWith(QLatin1String(".ui"));
                ++okunan;
                arayuzler += arayuz;
                for (int satir : CiplakEtiketler(QString::fromUtf8(f.readAll()), arayuz))
                    bulunan << goreli + QLatin1Char(':') + QString::number(satir);
            }
        };
        tara(QStringLiteral("ui"), QDirIterator::NoIteratorFlags);
        tara(QStringLiteral("platform"), QDirIterator::Subdirectories);
        tara(QStringLiteral("app"), QDirIterator::Subdirectories);
        // The folders were found and read (a wrong root would find nothing).
        QVERIFY2(okunan > 100 && arayuzler > 10, qPrintable(QString::number(okunan)));
        QVERIFY2(bulunan.isEmpty(), qPrintable(QStringLiteral("a bare QLabel (use TLabel, platform/widgets/label.h): ")
                                               + bulunan.join(QStringLiteral(", "))));
    }
};

QTEST_GUILESS_MAIN(TstEtiketler)
#include "tst_etiketler.moc"
