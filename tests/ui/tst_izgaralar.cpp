// Every grid of the client as its form builds it: each column's whole definition and the
// grid's options, compared with the record in izgaralar.txt, so that a change to how a
// grid is set up cannot move, rename, hide or re-format a column unnoticed. No server:
// the forms are made and never shown.
#include "ui/Unit1.h"
#include "ui/ayrinti_faturau.h"
#include "ui/ayrinti_siparisu.h"
#include "ui/ayrinti_tahsilatu.h"
#include "ui/bakiyesiparisleru.h"
#include "ui/hareket_stoku.h"
#include "ui/raporformu.h"
#include "ui/seccariu.h"
#include "ui/tumsiparislerU.h"
#include "ui/unit1_resimler.h"

#include "yardim_test.h"

#include "platform/dbx/dbxreader.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagelist.h"

#include <QApplication>
#include <QFile>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>

namespace {

// What the test knows of a form: its grids by name and its picture lists by name.
struct TIzgaraYeri {
    // Grids by the name the record uses; kayitlaAyni checks both that a name is present and that
    // its pointer is set, so a wrong name fails the test instead of crashing it.
    std::map<QString, DataGrid*> izgaralar;
    // Keyed by the list's address, so KolonSatiri can turn a column's Images pointer back into a
    // stable name such as "durum". A list not registered here prints as "?".
    std::map<const TImageList*, QString> listeler;
};

// Flags print as "1" or "0" so the recorded lines stay short and fixed.
QString Evet(bool b)
{
    return b ? QStringLiteral("1") : QStringLiteral("0");
}

// Builds the first line of each grid's dump. The order of the fields here is their order in the
// record, so adding or moving one changes the first line of every grid, and the record must be
// redone.
QString SecenekSatiri(const TGridOptions& o)
{
    QStringList s;
    // b appends a flag and n a number, each as "name=value"; for example "ReadOnly=1" or
    // "RowHeight=22".
    const auto b = [&](const char* ad, bool v) { s << QString::fromLatin1(ad) + QLatin1Char('=') + Evet(v); };
    const auto n = [&](const char* ad, int v) { s << QString::fromLatin1(ad) + QLatin1Char('=') + QString::number(v); };
    b("ReadOnly", o.ReadOnly);
    b("RowSelect", o.RowSelect);
    b("IncSearch", o.IncSearch);
    b("QuickCustomization", o.QuickCustomization);
    b("FilterButtons", o.FilterButtons);
    b("GroupByBox", o.GroupByBox);
    b("Sorting", o.Sorting);
    b("ShowHeader", o.ShowHeader);
    b("HeaderCentred", o.HeaderCentred);
    n("HeaderHeight", o.HeaderHeight);
    n("RowHeight", o.RowHeight);
    n("IndicatorWidth", o.IndicatorWidth);
    b("GridLines", o.GridLines);
    b("FocusRect", o.FocusRect);
    b("ScrollByPixel", o.ScrollByPixel);
    b("Footer", o.Footer);
    b("GroupFooters", o.GroupFooters);
    b("ColumnAutoWidth", o.ColumnAutoWidth);
    return QStringLiteral("options ") + s.join(QLatin1Char(' '));
}

// name|field|caption|shown|offered|width|tag|kind|min width|fixed|header caption hidden|
// filterable|focusable|word wrap|alignment|unbound type|pictures|drawn|hint
QString KolonSatiri(const TGridColumn* c, const std::map<const TImageList*, QString>& listeler)
{
    const TGridColumnDef& d = c->Def();
    QString resimler = QStringLiteral("-");
    // The picture field stays "-" for a column with no list, no value map and a default index of
    // -1. Plain text columns therefore keep a short "-".
    if (d.Images || !d.ImageMap.empty() || d.DefaultImage != -1) {
        const auto l = listeler.find(d.Images);
        // A map without a list prints "none", a list the form did not register prints "?", and any
        // other list prints its registered name.
        resimler = d.Images == nullptr ? QStringLiteral("none") : l != listeler.end() ? l->second : QStringLiteral("?");
        QStringList harita;
        // Each map entry prints as value>index in the map's own iteration order. For example, list
        // durum with "1" mapped to 3 and default -1 gives "durum{1>3} else -1".
        for (const auto& [deger, sira] : d.ImageMap) harita << deger + QLatin1Char('>') + QString::number(sira);
        resimler += QLatin1Char('{') + harita.join(QLatin1Char(',')) + QStringLiteral("} else ")
                    + QString::number(d.DefaultImage);
    }
    // The enum fields are written as plain integers and the alignment in hex. Renumbering an enum
    // therefore shows up as a changed column even when nothing visible moved.
    return QStringList{d.Name,
                       d.Field,
                       d.Caption,
                       Evet(d.Visible),
                       Evet(d.Chooser),
                       QString::number(d.Width),
                       QString::number(d.Tag),
                       QString::number(int(d.Kind)),
                       QString::number(d.MinWidth),
                       Evet(d.FixedWidth),
                       Evet(d.HideHeaderCaption),
                       Evet(d.Filterable),
                       Evet(d.Focusable),
                       Evet(d.WordWrap),
                       QString::number(int(d.Alignment), 16),
                       QString::number(int(d.UnboundType)),
                       resimler,
                       Evet(bool(c->CustomDraw())),
                       Evet(bool(c->CustomHint()))}
        .join(QLatin1Char('|'));
}

// The options line comes first, then one line per column in index order. Line i of the dump, for i
// of 1 or more, is column i-1.
QStringList Dokum(const DataGrid* g, const std::map<const TImageList*, QString>& listeler)
{
    QStringList l{SecenekSatiri(g->Options())};
    for (int i = 0; i < g->ColumnCount(); ++i) l << KolonSatiri(g->Column(i), listeler);
    return l;
}

// The record: "[form grid]" opens a grid's lines; '#' starts a comment line.
std::map<QString, QStringList> KayitOku()
{
    std::map<QString, QStringList> kayit;
    QFile f(QStringLiteral(ZELVO_IZGARA_KAYDI));
    // An unreadable file gives an empty map, which initTestCase then rejects.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) return kayit;
    QString bolum;
    // Text mode turns line ends into '\n' on read, so a split on '\n' alone is enough. Blank lines
    // are skipped, so they can separate sections.
    for (const QString& satir : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (satir.isEmpty() || satir.startsWith(QLatin1Char('#'))) continue;
        if (satir.startsWith(QLatin1Char('[')) && satir.endsWith(QLatin1Char(']'))) {
            // "[Traporform cxGrid2]" gives the key "Traporform cxGrid2", the same single-space
            // form that kayitlaAyni looks up.
            bolum = satir.mid(1, satir.size() - 2);
            // This creates the key even when no lines follow. An empty section then counts as
            // present and fails on its line count, not as missing.
            kayit[bolum];
            continue;
        }
        // Lines before any header land under the empty key, which no test looks up.
        kayit[bolum] << satir;
    }
    return kayit;
}

// A one-row packet with a single float column MIKTAR holding 1.0, because Thareket_stok takes a
// data packet when it is constructed.
dbx::TDataPacket BirSatir()
{
    dbx::TDBXTable t;
    t.AddColumn(QStringLiteral("MIKTAR"), dbx::TFieldType::Float);
    t.SetValue(t.AppendRow(), 0, 1.0);
    return dbx::TDataPacket(t);
}

}  // namespace

class TstIzgaralar : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void kayitlaAyni_data();
    void kayitlaAyni();
    void durumResimleriHerYerdeAyni();
    void durumResimleriTekListe();

private:
    // Makes the form named `form` (kept until the test ends) and says what it holds.
    TIzgaraYeri Form(const QString& form);
    // Owns every form built; cleanupTestCase empties the vector back to front, which deletes them.
    std::vector<std::unique_ptr<QWidget>> Formlar;
    // A cache, so each form is built once per run and every test sees the same instances and the
    // same list pointers.
    std::map<QString, TIzgaraYeri> Yerler;
    // The record's sections, keyed "form grid".
    std::map<QString, QStringList> Kayit;
};

void TstIzgaralar::initTestCase()
{
    // The Turkish locale is set before any form is built, so whatever the forms format comes out
    // the same whatever the machine's locale.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    Kayit = KayitOku();
    // With nothing read, the run stops at once, with the record's path as the message.
    QVERIFY2(!Kayit.empty(), ZELVO_IZGARA_KAYDI);
}

void TstIzgaralar::cleanupTestCase()
{
    // Yerler holds raw pointers into the forms, so it is cleared before they are deleted and none
    // is left dangling.
    Yerler.clear();
    while (!Formlar.empty()) Formlar.pop_back();  // dialogs before the main window they name
}

// Later calls return the cached entry. An unknown form name yields an empty entry, which is cached
// as well and makes kayitlaAyni fail at its find.
TIzgaraYeri TstIzgaralar::Form(const QString& form)
{
    const auto bulunan = Yerler.find(form);
    if (bulunan != Yerler.end()) return bulunan->second;
    TIzgaraYeri y;
    if (form == QLatin1String("TForm1")) {
        auto* f = new TForm1();
        // The vector takes ownership right after the new.
        Formlar.emplace_back(f);
        y.izgaralar = {{QStringLiteral("cxGrid1"), f->cxGrid1},         {QStringLiteral("cxGrid6"), f->cxGrid6},
                       {QStringLiteral("cxkampanyali"), f->cxkampanyali}, {QStringLiteral("cxGrid2"), f->cxGrid2},
                       {QStringLiteral("cxGrid3"), f->cxGrid3},         {QStringLiteral("cxGrid5"), f->cxGrid5},
                       {QStringLiteral("cxGridduyuru"), f->cxGridduyuru}};
        // The lists are registered by .get(); the names durum, resim and bayrak are what the
        // record's picture field shows.
        y.listeler = {{f->imagedurum.get(), QStringLiteral("durum")},
                      {f->resim.get(), QStringLiteral("resim")},
                      {f->cxImageList2.get(), QStringLiteral("bayrak")}};
    } else if (form == QLatin1String("Tayrinti_siparis")) {
        auto* d = new Tayrinti_siparis(nullptr);
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid2"), d->cxGrid2}};
    } else if (form == QLatin1String("Tayrinti_fatura")) {
        auto* d = new Tayrinti_fatura(nullptr);
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid2"), d->cxGrid2}};
    } else if (form == QLatin1String("Tayrinti_tahsilat")) {
        auto* d = new Tayrinti_tahsilat(nullptr);
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid2"), d->cxGrid2}};
    } else if (form == QLatin1String("Ttumsiparisler")) {
        auto* d = new Ttumsiparisler(nullptr);
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid1"), d->cxGrid1}};
        y.listeler = {{d->imagedurum.get(), QStringLiteral("durum")}};
    } else if (form == QLatin1String("Thareket_stok")) {
        // This form needs its rows at construction, so it gets the one-row packet.
        auto* d = new Thareket_stok(nullptr, BirSatir());
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid1"), d->cxGrid1}};
    } else if (form == QLatin1String("Tbakiyesiparisler")) {
        auto* d = new Tbakiyesiparisler(nullptr);
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid2"), d->cxGrid2}};
        y.listeler = {{d->imagedurum.get(), QStringLiteral("durum")}};
    } else if (form == QLatin1String("Tseccari")) {
        auto* d = new Tseccari(nullptr);
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid1"), d->cxGrid1}};
    } else if (form == QLatin1String("Traporform")) {
        auto* d = new Traporform(nullptr);
        Formlar.emplace_back(d);
        y.izgaralar = {{QStringLiteral("cxGrid1"), d->cxGrid1}, {QStringLiteral("cxGrid2"), d->cxGrid2}};
    }
    // A copy is stored; the returned copy holds the same pointers.
    Yerler[form] = y;
    return y;
}

// One row per grid, named "form grid", the same string as the record's section key.
void TstIzgaralar::kayitlaAyni_data()
{
    QTest::addColumn<QString>("form");
    QTest::addColumn<QString>("izgara");
    const char* const izgaralar[][2] = {
        {"TForm1", "cxGrid1"},           {"TForm1", "cxGrid6"},
        {"TForm1", "cxkampanyali"},      {"TForm1", "cxGrid2"},
        {"TForm1", "cxGrid3"},           {"TForm1", "cxGrid5"},
        {"TForm1", "cxGridduyuru"},      {"Tayrinti_siparis", "cxGrid2"},
        {"Tayrinti_fatura", "cxGrid2"},  {"Tayrinti_tahsilat", "cxGrid2"},
        {"Ttumsiparisler", "cxGrid1"},   {"Thareket_stok", "cxGrid1"},
        {"Tbakiyesiparisler", "cxGrid2"}, {"Tseccari", "cxGrid1"},
        {"Traporform", "cxGrid1"},       {"Traporform", "cxGrid2"},
    };
    for (const auto& [form, izgara] : izgaralar)
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(QLatin1String(form), QLatin1String(izgara))))
            << QString::fromLatin1(form) << QString::fromLatin1(izgara);
}

void TstIzgaralar::kayitlaAyni()
{
    QFETCH(QString, form);
    QFETCH(QString, izgara);
    const TIzgaraYeri y = Form(form);
    const auto g = y.izgaralar.find(izgara);
    QVERIFY(g != y.izgaralar.end() && g->second);
    const QStringList olan = Dokum(g->second, y.listeler);
    const auto k = Kayit.find(form + QLatin1Char(' ') + izgara);
    // For a grid the record lacks, its dump is printed in the record's own format before the test
    // fails.
    if (k == Kayit.end()) {
        // A grid the record does not hold yet: its lines, to be checked and added.
        qWarning("%s", qPrintable(QStringLiteral("[%1 %2]\n").arg(form, izgara) + olan.join(QLatin1Char('\n'))));
        QFAIL("the grid is not in the record");
    }
    const QStringList& beklenen = k->second;
    // The lines both sides share are compared first, so the report names the first line that
    // differs, with 0 meaning the options line.
    for (int i = 0; i < std::min(olan.size(), beklenen.size()); ++i)
        if (olan[i] != beklenen[i])
            QFAIL(qPrintable(QStringLiteral("line %1\n     now: %2\nrecorded: %3").arg(i).arg(olan[i], beklenen[i])));
    // Only then are the counts compared, which catches columns added or removed at the end.
    QCOMPARE(olan.size(), beklenen.size());
}

void TstIzgaralar::durumResimleriHerYerdeAyni()
{
    // A stock state shows the same picture in every grid that has the state column.
    const std::pair<const char*, const char*> yerler[] = {
        {"TForm1", "cxGrid1"}, {"TForm1", "cxkampanyali"}, {"TForm1", "cxGrid2"},
        {"Ttumsiparisler", "cxGrid1"}, {"Tbakiyesiparisler", "cxGrid2"},
    };
    // The first picture seen for each state value. Every later grid must match it pixel for pixel.
    std::map<QString, QImage> ilk;
    for (const auto& [form, izgara] : yerler) {
        const TIzgaraYeri y = Form(QString::fromLatin1(form));
        // at() throws if the grid name was not registered for that form; ColumnByField may return
        // null, which the next check catches.
        const TGridColumn* c = y.izgaralar.at(QString::fromLatin1(izgara))->ColumnByField(QStringLiteral("DURUM"));
        QVERIFY2(c && c->Def().Images, izgara);
        // States 0 to 5 must each be mapped, and each mapped index must yield a picture in the
        // list.
        for (int durum = 0; durum <= 5; ++durum) {
            const QString v = QString::number(durum);
            const auto s = c->Def().ImageMap.find(v);
            QVERIFY2(s != c->Def().ImageMap.end(), form);
            const QImage resim = c->Def().Images->Picture(s->second).toImage();
            QVERIFY2(!resim.isNull(), form);
            if (!ilk.count(v))
                ilk[v] = resim;
            else
                QVERIFY2(resim == ilk[v], qPrintable(QStringLiteral("%1 %2 state %3")
                                                         .arg(QLatin1String(form), QLatin1String(izgara), v)));
        }
    }
    // ...and the states differ from each other.
    for (int a = 0; a <= 5; ++a)
        for (int b = a + 1; b <= 5; ++b) QVERIFY(ilk[QString::number(a)] != ilk[QString::number(b)]);
}

void TstIzgaralar::durumResimleriTekListe()
{
    // The forms with a state column hold the one list of the state pictures.
    const TImageList* ana = nullptr;
    // TForm1 comes first so ana is set before any other form is compared with it. In any other
    // order, a form would be compared against null and fail.
    for (const char* form : {"TForm1", "Ttumsiparisler", "Tbakiyesiparisler"}) {
        const TIzgaraYeri y = Form(QString::fromLatin1(form));
        const auto durum = std::find_if(y.listeler.begin(), y.listeler.end(),
                                        [](const auto& l) { return l.second == QLatin1String("durum"); });
        QVERIFY2(durum != y.listeler.end() && durum->first, form);
        if (QLatin1String(form) == QLatin1String("TForm1")) ana = durum->first;
        QVERIFY2(durum->first == ana, form);
    }
    // A dialog opened and closed leaves the main window's list whole.
    const int resimler = ana->Count();
    // A dialog is built and destroyed straight away. The main window's list must keep its count
    // and its pictures afterwards.
    delete new Tbakiyesiparisler(nullptr);
    QCOMPARE(ana->Count(), resimler);
    // The picture for state "1" must still load from the shared list after the dialog is gone.
    QVERIFY(!ana->Picture(zui::DurumResimSirasi().at(QStringLiteral("1"))).isNull());
}

int main(int argc, char** argv)
{
    // QApplication is created after TestEviKur; the forms are widgets and need it even though none
    // is shown.
    TestEviKur();
    QApplication app(argc, argv);
    TstIzgaralar t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_izgaralar.moc"
