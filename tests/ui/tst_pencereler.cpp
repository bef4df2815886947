// Every window and dialog on the smallest screen the client supports (1024 x 768) and on a
// large one: on the small screen each one, frame included, lies inside the work area and
// every button it shows can be reached; on the large screen each keeps the size and place
// its form gives it. Under the program's style every form's fonts reach its controls. The
// offscreen platform takes its screen from a configuration file that main() writes before
// the application starts; the screen's size comes from the test's environment
// (ZELVO_TEST_EKRAN, "1024x768" when unset).
#include "ui/ONAYSIPU.h"
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/ayrinti_faturau.h"
#include "ui/ayrinti_siparisu.h"
#include "ui/ayrinti_tahsilatu.h"
#include "ui/bakiyedegistiru.h"
#include "ui/bakiyesiparisleru.h"
#include "ui/diyalogyardimci.h"
#include "ui/dosyaindiru.h"
#include "ui/fiyatdegistiru.h"
#include "ui/formistekyeniu.h"
#include "ui/girisformu.h"
#include "ui/hareket_stoku.h"
#include "ui/kullanicikayitu.h"
#include "ui/mailformu.h"
#include "ui/raporformu.h"
#include "ui/seccariu.h"
#include "ui/stokayarintiU.h"
#include "ui/tarihsecu.h"
#include "ui/tumsiparislerU.h"

#include "../standin/standinsunucu.h"
#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/utils.h"
#include "standin/db/sqlitedb.h"
#include "tests/fixtures/hostile.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QStyle>
#include <QStyleOptionGroupBox>
#include <QImage>
#include <QApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryFile>
#include <QTest>
#include <QHeaderView>
#include <QTableView>

#include <functional>
#include <memory>

using FT = dbx::TFieldType;

namespace {

QSize EkranBoyu()
{
    const QByteArray e = qgetenv("ZELVO_TEST_EKRAN");
    const QList<QByteArray> p = (e.isEmpty() ? QByteArray("1024x768") : e).split('x');
    return QSize(p.value(0).toInt(), p.value(1).toInt());
}

bool KucukEkran()
{
    return EkranBoyu().width() <= 1024;
}

dbx::TDBXTable Tablo(const std::vector<std::pair<const char*, FT>>& kolonlar)
{
    dbx::TDBXTable t;
    for (const auto& [ad, tip] : kolonlar) t.AddColumn(QString::fromLatin1(ad), tip);
    const auto r = t.AppendRow();
    for (int c = 0; c < int(kolonlar.size()); ++c)
        t.SetValue(r, c, kolonlar[size_t(c)].second == FT::String ? QVariant(QStringLiteral("x")) : QVariant(1.0));
    return t;
}

// What a row expects on the large screen: the client size, and the frame's corner or, for
// `-1`, the window centred on its owner (on the screen without one).
struct TBeklenen {
    QSize Boyut;
    QPoint Kose{-1, -1};
};

using TAcici = std::function<QWidget*(QWidget* sahip)>;

// Two lines for the columns of `g`, as the server sends such lists: amounts of millions,
// dates, numbers, codes of digits and long descriptions, each field of the type its column
// shows (and `ek`, the fields the form reads beside its columns).
dbx::TDBXTable ListeSatirlari(const DataGrid* g, const std::vector<std::pair<const char*, FT>>& ek = {})
{
    dbx::TDBXTable t;
    std::vector<FT> tipler;
    const QStringList tamSayilar{"IDNO", "SIRANO", "STOKNO", "STOK_STOKNO", "STOKHAR_NO", "CARINO", "DURUM", "SEC"};
    QStringList alanlar;
    for (int i = 0; i < g->ColumnCount(); ++i) {
        const TGridColumn* c = g->Column(i);
        if (c->FieldName().isEmpty() || alanlar.contains(c->FieldName())) continue;
        alanlar << c->FieldName();
        FT tip = FT::String;
        const bool tutar = !c->FieldName().contains(QLatin1String("YAZI")) &&
                           QRegularExpression(QStringLiteral("TUTAR|FIYAT|MIKTAR|KDV|VERGI|INDIRIM|KALAN|TESLIMEDILEN|MASRAF"))
                               .match(c->FieldName()).hasMatch();
        if (c->Kind() == TColumnKind::Number || tutar) tip = FT::Float;
        else if (c->FieldName().contains(QLatin1String("TARIH"))) tip = FT::DateTime;
        else if (tamSayilar.contains(c->FieldName()) || c->Kind() == TColumnKind::PictureByValue
                 || c->Kind() == TColumnKind::CheckBox) tip = FT::Integer;
        t.AddColumn(c->FieldName(), tip);
        tipler.push_back(tip);
    }
    for (const auto& [ad, tip] : ek)
        if (!alanlar.contains(QLatin1String(ad))) {
            alanlar << QLatin1String(ad);
            t.AddColumn(QString::fromLatin1(ad), tip);
            tipler.push_back(tip);
        }
    for (int satir = 0; satir < 2; ++satir) {
        const auto r = t.AppendRow();
        for (int i = 0; i < alanlar.size(); ++i) {
            const QString& ad = alanlar[i];
            switch (tipler[size_t(i)]) {
            case FT::Float: t.SetFloat(r, i, satir == 0 ? 1234567.89 : 99999.99); break;
            case FT::DateTime: t.SetFloat(r, i, DaysFromDateTime(QDateTime(QDate(2026, 12, 10), QTime(0, 0)))); break;
            case FT::Integer: t.SetInteger(r, i, 900 + satir); break;
            default:
                t.SetString(r, i, ad.contains(QLatin1String("KOD")) || ad.contains(QLatin1String("OEM")) || ad == QLatin1String("BARKOD")
                                      ? QStringLiteral("869012345678%1").arg(satir)
                                      : QStringLiteral("FREN BALATASI ÖN TAKIM SERAMİK %1").arg(satir));
            }
        }
    }
    return t;
}

// The part of `w` that shows inside its window: clipped by every parent up to the window.
QRect GorunenKisim(const QWidget* w)
{
    QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    for (const QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        r &= QRect(p->mapTo(p->window(), QPoint(0, 0)), p->size());
        if (p->isWindow()) break;
    }
    return r;
}

}  // namespace

Q_DECLARE_METATYPE(TAcici)
Q_DECLARE_METATYPE(TBeklenen)

class TstPencereler : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void calismaAlaninda_data();
    void calismaAlaninda();
    void sigdirmaKurali_data();
    void sigdirmaKurali();
    void listelerdeSayilarTam_data();
    void listelerdeSayilarTam();
    void anaPencereBasligi();
    void evrakAyrintisiTutarlariGorunur();
    void siparisAyrintisiBasliklariTam_data();
    void siparisAyrintisiBasliklariTam();
    void bannerlarEkranaGore_data();
    void bannerlarEkranaGore();
    void yaziTipleriStilAltinda_data();
    void yaziTipleriStilAltinda();

private:
    std::unique_ptr<TStandinSunucu> Srv;
    std::unique_ptr<TSQLConnection> Con;
    std::unique_ptr<TSonucBilgisi> Bilgi;
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    std::unique_ptr<SurecGozlem> Gozlem;
    std::unique_ptr<TForm1> Ana;
};

void TstPencereler::initTestCase()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QCOMPARE(QGuiApplication::primaryScreen()->geometry().size(), EkranBoyu());
    Srv = std::make_unique<TStandinSunucu>();
}

void TstPencereler::cleanupTestCase()
{
    Srv.reset();
}

void TstPencereler::init()
{
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    Gozlem = std::make_unique<SurecGozlem>();
    Con = std::make_unique<TSQLConnection>();
    Con->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    Con->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    Bilgi = std::make_unique<TSonucBilgisi>();
    Bilgi->SetADI(QStringLiteral("AHMET"));
    Bilgi->SetCARINO(1);
    Bilgi->SetMusteriTipi(1);
    // The owner of the dialogs: the main window as the program shows it.
    Ana = std::make_unique<TForm1>();
    Ana->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(Ana.get()));
}

void TstPencereler::cleanup()
{
    Ana.reset();
    Con.reset();
    Gozlem.reset();
    Kutular.reset();
}

void TstPencereler::calismaAlaninda_data()
{
    QTest::addColumn<TAcici>("ac");
    QTest::addColumn<TBeklenen>("beklenen");
    const QSize e = EkranBoyu();
    const auto bag = [this] { return Con.get(); };
    const auto bilgi = [this] { return Bilgi.get(); };

    QTest::newRow("Giriş") << TAcici([](QWidget*) { return new Tgirisform(nullptr); }) << TBeklenen{{369, 554}};
    QTest::newRow("Dosya İndir") << TAcici([](QWidget* s) { return Tdosyaindir::Yeni(s, 2); })
                                 << TBeklenen{{543, 309}};
    QTest::newRow("İstek Formu") << TAcici([](QWidget* s) { return new Tformistekyeni(s); }) << TBeklenen{{780, 555}};
    QTest::newRow("Açılış reklamı") << TAcici([](QWidget* s) { return new Tacilisreklam(s); })
                                    << TBeklenen{{606, 480}};
    QTest::newRow("Sepete ekle") << TAcici([](QWidget* s) { return Tstokayarinti::Ac(s, 0); })
                                 << TBeklenen{{662, 631}};
    QTest::newRow("Sipariş onayı") << TAcici([=](QWidget* s) {
        return TONAYSIP::Ac(s, bag(), QString(), bilgi(), QStringLiteral("0,00"));
    }) << TBeklenen{{894, 526}};
    QTest::newRow("Sipariş Ayrıntısı") << TAcici([](QWidget* s) {
        auto* d = new Tayrinti_siparis(s);
        d->sepet->SetTable(Tablo({{"TUTAR", FT::Float}, {"INDIRIMTUTAR", FT::Float}, {"KDV", FT::Float}}));
        d->SepetHesapla();
        return d;
    }) << TBeklenen{{e.width() - 100, e.height() - 150}, {50, -1}};
    QTest::newRow("Evrak Ayrıntısı") << TAcici([](QWidget* s) {
        auto* d = new Tayrinti_fatura(s);
        d->alt->SetTable(Tablo({{"TOPLAM", FT::Float}, {"TOPLAMINDIRIM", FT::Float}, {"MATRAH", FT::Float},
                                {"KDVDAHIL", FT::Float}, {"KDVTUTAR", FT::Float}}));
        d->fatura->SetTable(Tablo({{"STOKHAR_HAREKETTARIHI", FT::String}, {"STOKHAR_HAREKETTIPI2", FT::String},
                                   {"SATICIADI", FT::String}, {"EVRAKNO", FT::String}, {"STOKHAR_VADE", FT::String}}));
        d->EnIyile();
        return d;
    }) << TBeklenen{{e.width() - 80, e.height() - 150}, {40, -1}};
    QTest::newRow("Tahsilat ayrıntısı") << TAcici([](QWidget* s) { return new Tayrinti_tahsilat(s); })
                                        << TBeklenen{{1064, 529}};
    QTest::newRow("Sipariş Hareketleri") << TAcici([](QWidget* s) {
        auto* d = new Ttumsiparisler(s);
        d->Goster();
        return d;
    }) << TBeklenen{{e.width() - 100, e.height() - 150}, {50, 50}};
    QTest::newRow("Stok Hareketleri") << TAcici([](QWidget* s) { return Thareket_stok::Ac(s, dbx::TDataPacket()); })
                                      << TBeklenen{{1857, 619}};
    QTest::newRow("Bakiyeler") << TAcici([=](QWidget* s) {
        auto* d = new Tbakiyesiparisler(s);
        d->bagim = bag();
        d->bilgi = bilgi();
        d->Goster();
        return d;
    }) << TBeklenen{{e.width() - 100, e.height() - 150}, {50, -1}};
    QTest::newRow("Bakiye Değiştir") << TAcici([](QWidget* s) { return new Tbakiyedegistir(s); })
                                     << TBeklenen{{545, 320}};
    QTest::newRow("Fiyat Değiştir") << TAcici([](QWidget* s) { return new Tfiyatdegistir(s); }) << TBeklenen{{432, 246}};
    QTest::newRow("Cari Seçimi") << TAcici([=](QWidget* s) {
        auto* d = new Tseccari(s);
        d->bag = bag();
        d->bilgim = bilgi();
        return d;
    }) << TBeklenen{{e.width() - 100, e.height() - 100}, {50, 50}};
    QTest::newRow("Raporlar") << TAcici([](QWidget* s) { return new Traporform(s); }) << TBeklenen{};
    QTest::newRow("Tarih Seç") << TAcici([](QWidget* s) { return new Ttarihsec(s); }) << TBeklenen{{366, 160}};
    QTest::newRow("Şifre Değiştirme İsteği") << TAcici([=](QWidget* s) { return Tkullanicikayit::Ac(s, bag(), bilgi()); })
                                             << TBeklenen{{705, 514}};
    QTest::newRow("Mail Gönder") << TAcici([=](QWidget* s) { return Tmailform::Ac(s, bag(), bilgi()); })
                                 << TBeklenen{{671, 451}};
    QTest::newRow("Ana pencere") << TAcici([](QWidget*) { return nullptr; }) << TBeklenen{};
}

void TstPencereler::calismaAlaninda()
{
    QFETCH(TAcici, ac);
    QFETCH(TBeklenen, beklenen);
    std::unique_ptr<QWidget> sahipli(ac(Ana.get()));
    QWidget* w = sahipli ? sahipli.get() : Ana.get();
    // The checks need no event loop: showing lays the window out and places it. (The
    // update dialog starts its download from the loop and would end the program.)
    if (sahipli) w->show();
    const QRect alan = w->screen()->availableGeometry();
    QVERIFY2(alan.contains(w->frameGeometry()),
             qPrintable(QStringLiteral("frame %1,%2 %3x%4 outside the work area %5x%6")
                            .arg(w->frameGeometry().x()).arg(w->frameGeometry().y())
                            .arg(w->frameGeometry().width()).arg(w->frameGeometry().height())
                            .arg(alan.width()).arg(alan.height())));
    int dugmeler = 0;
    for (QAbstractButton* b : w->findChildren<QAbstractButton*>()) {
        if (!b->isVisible() || b->window() != w) continue;
        ++dugmeler;
        const QRect yer(b->mapTo(w, QPoint(0, 0)), b->size());
        QVERIFY2(GorunenKisim(b) == yer, qPrintable(b->objectName() + QStringLiteral(" is cut off by its window")));
        QVERIFY2(alan.contains(QRect(b->mapToGlobal(QPoint(0, 0)), b->size())),
                 qPrintable(b->objectName() + QStringLiteral(" lies outside the work area")));
    }
    QVERIFY(dugmeler > 0 || !sahipli || qobject_cast<Tdosyaindir*>(w));  // the update shows no button
    if (KucukEkran() || !beklenen.Boyut.isValid()) return;
    // The large screen holds every window as its form made it.
    QCOMPARE(w->size(), beklenen.Boyut);
    const QRect cerceve = w->frameGeometry();
    if (beklenen.Kose.x() >= 0) QCOMPARE(cerceve.x(), beklenen.Kose.x());
    if (beklenen.Kose.y() >= 0) QCOMPARE(cerceve.y(), beklenen.Kose.y());
    const QRect merkez = w->parentWidget() ? w->parentWidget()->window()->frameGeometry() : alan;
    if (beklenen.Kose.x() < 0) QVERIFY(qAbs(cerceve.center().x() - merkez.center().x()) <= 2);
    if (beklenen.Kose.y() < 0) QVERIFY(qAbs(cerceve.center().y() - merkez.center().y()) <= 2);
}

void TstPencereler::sigdirmaKurali_data()
{
    QTest::addColumn<QRect>("once");   // the window's frame as its form placed it
    QTest::addColumn<QRect>("sonra");  // the frame after fitting into 0,0 1024x768
    QTest::newRow("inside: kept") << QRect(50, 50, 600, 400) << QRect(50, 50, 600, 400);
    QTest::newRow("too wide, at 0") << QRect(0, 10, 1857, 619) << QRect(0, 10, 1024, 619);
    QTest::newRow("too wide, centred") << QRect(-416, 74, 1857, 619) << QRect(0, 74, 1024, 619);
    QTest::newRow("reaches beyond the right") << QRect(700, 50, 500, 300) << QRect(524, 50, 500, 300);
    QTest::newRow("reaches beyond the bottom") << QRect(50, 600, 500, 300) << QRect(50, 468, 500, 300);
    QTest::newRow("above the top") << QRect(50, -30, 500, 300) << QRect(50, 0, 500, 300);
    QTest::newRow("too tall and low") << QRect(50, 50, 924, 930) << QRect(50, 0, 924, 768);
}

void TstPencereler::sigdirmaKurali()
{
    QFETCH(QRect, once);
    QFETCH(QRect, sonra);
    QWidget w;
    w.setAttribute(Qt::WA_DontShowOnScreen);
    w.show();
    const QMargins pay(w.geometry().left() - w.frameGeometry().left(), w.geometry().top() - w.frameGeometry().top(),
                       w.frameGeometry().right() - w.geometry().right(),
                       w.frameGeometry().bottom() - w.geometry().bottom());
    w.resize(once.size().shrunkBy(pay));
    w.move(once.topLeft());
    QCOMPARE(w.frameGeometry(), once);
    zui::CalismaAlaninaSigdir(&w, QRect(0, 0, 1024, 768));
    QCOMPARE(w.frameGeometry(), sonra);
}

// The list dialogs filled with amounts of millions and dates, on the screen of the test: every
// amount and date of their grids (cells and footers) shows whole, never "###", whatever
// rule sizes the columns (the grid scrolls where the window is narrower than they need).
void TstPencereler::listelerdeSayilarTam_data()
{
    QTest::addColumn<TAcici>("ac");
    const auto bag = [this] { return Con.get(); };
    const auto bilgi = [this] { return Bilgi.get(); };
    QTest::newRow("siparis_ayrintisi") << TAcici([](QWidget* s) {
        auto* d = new Tayrinti_siparis(s);
        d->sepet->SetTable(ListeSatirlari(d->cxGrid2, {{"INDIRIMTUTAR", FT::Float}}));
        FloatAlanBicimle(d->sepet);
        d->SepetHesapla();
        return d;
    });
    QTest::newRow("evrak_ayrintisi") << TAcici([](QWidget* s) {
        auto* d = new Tayrinti_fatura(s);
        d->alt->SetTable(Tablo({{"TOPLAM", FT::Float}, {"TOPLAMINDIRIM", FT::Float}, {"MATRAH", FT::Float},
                                {"KDVDAHIL", FT::Float}, {"KDVTUTAR", FT::Float}}));
        d->fatura->SetTable(ListeSatirlari(d->cxGrid2));
        d->EnIyile();
        return d;
    });
    QTest::newRow("tahsilat_ayrintisi") << TAcici([](QWidget* s) {
        auto* d = new Tayrinti_tahsilat(s);
        d->TAH->SetTable(ListeSatirlari(d->cxGrid2));
        d->EnIyile();
        return d;
    });
    QTest::newRow("siparis_hareketleri") << TAcici([](QWidget* s) {
        auto* d = new Ttumsiparisler(s);
        d->bakiyesepet->SetTable(ListeSatirlari(d->cxGrid1));
        FloatAlanBicimle(d->bakiyesepet);
        d->Goster();
        return d;
    });
    QTest::newRow("stok_hareketleri") << TAcici([](QWidget* s) {
        auto* bos = Thareket_stok::Ac(s, dbx::TDataPacket());
        const dbx::TDBXTable t = ListeSatirlari(bos->cxGrid1);
        delete bos;
        return Thareket_stok::Ac(s, dbx::TDataPacket(t));
    });
    QTest::newRow("bakiyeler") << TAcici([=](QWidget* s) {
        auto* d = new Tbakiyesiparisler(s);
        d->bagim = bag();
        d->bilgi = bilgi();
        d->bakiyesepet->SetTable(ListeSatirlari(d->cxGrid2, {{"INDIRIMTUTAR", FT::Float}}));
        FloatAlanBicimle(d->bakiyesepet);
        d->ToplamHesapla();
        d->Goster();
        return d;
    });
}

void TstPencereler::listelerdeSayilarTam()
{
    QFETCH(TAcici, ac);
    std::unique_ptr<QWidget> w(ac(Ana.get()));
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    auto* g = w->findChild<DataGrid*>();
    QVERIFY(g && g->ViewRowCount() == 2);
    QStringList kesik;
    for (const TGridColumn* c : g->VisibleColumns()) {
        const QString ad = c->Name().isEmpty() ? c->FieldName() : c->Name();
        for (int satir = 0; satir < 2; ++satir)
            if (g->ShownCell(satir, ad).Text.startsWith(QLatin1Char('#'))) kesik << c->FieldName();
        if (g->ShownFooterCell(ad).Text.startsWith(QLatin1Char('#'))) kesik << QStringLiteral("footer ") + c->FieldName();
    }
    QVERIFY(w->grab().save(Artifakt(QStringLiteral("%1_%2.png").arg(QTest::currentDataTag()).arg(EkranBoyu().width()))));
    QCOMPARE(kesik, QStringList());
}

// The invoice detail as the statement opens it (BAYI's invoices from the stand-in): its
// columns stretched to the grid, every amount of every line and the footer's sum lie whole
// inside the grid as it opens, not one pushed beyond its right edge by the texts.
void TstPencereler::evrakAyrintisiTutarlariGorunur()
{
    std::unique_ptr<TForm1> f(BayiPenceresi(Srv->S->Port()));
    f->showMaximized();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));
    const auto faturalar = Srv->S->Db().Read([](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT IDNO FROM FATURA WHERE CARINO = 3 ORDER BY IDNO"));
    });
    QVERIFY(faturalar.size() > 3);
    int acilan = 0;
    f->ModalGoster = [&](QDialog* d) {
        ++acilan;
        d->show();
        [&] { QVERIFY(QTest::qWaitForWindowExposed(d)); }();
        auto* g = d->findChild<DataGrid*>();
        QTableView* v = g->View();
        QStringList gorunmeyen;
        for (const TGridColumn* c : g->VisibleColumns()) {
            if (c->Kind() != TColumnKind::Number) continue;
            const int sol = v->horizontalHeader()->sectionViewportPosition(c->Index());
            if (sol < 0 || sol + c->Width() > v->viewport()->width()) gorunmeyen << c->FieldName();
            for (int satir = 0; satir < g->ViewRowCount(); ++satir)
                if (!g->ShownCell(satir, c->Name()).Hint.isEmpty()) gorunmeyen << c->FieldName() + QLatin1Char('@') + QString::number(satir);
            if (!g->ShownFooterCell(c->Name()).Hint.isEmpty()) gorunmeyen << QStringLiteral("footer ") + c->FieldName();
        }
        [&] { QCOMPARE(gorunmeyen, QStringList()); }();
        return int(QDialog::Rejected);
    };
    for (const auto& satir : faturalar) f->FaturaIncele(satir[0].toInt());
    QCOMPARE(acilan, int(faturalar.size()));
    QCOMPARE(Kutular->Count(), 0);
}

void TstPencereler::anaPencereBasligi()
{
    // The header's captions and labels stay clear of the banner and the menu button.
    auto* banner = Ana->findChild<QWidget*>(QStringLiteral("RxGIFAnimator1"));
    auto* dugme = Ana->findChild<QWidget*>(QStringLiteral("Button3"));
    QVERIFY(banner && dugme);
    const auto yer = [this](QWidget* c) { return QRect(c->mapTo(Ana.get(), QPoint(0, 0)), c->size()); };
    for (const char* ad : {"kullanicilbl", "cariadilbl", "saticilbl"}) {
        auto* l = Ana->findChild<QLabel*>(QString::fromLatin1(ad));
        QVERIFY(l && l->isVisible());
        QVERIFY2(!yer(l).intersects(yer(banner)), ad);
        QVERIFY2(!yer(l).intersects(yer(dugme)), ad);
        QVERIFY2(GorunenKisim(l) == yer(l), ad);
    }
}

// The order detail's captions show whole on the screen of the test, under the program's
// style: each caption label as wide as it asks within the part of it that shows, each
// group's title inside its group, with the footer texts of an order as the server sends
// them, short or long. A long text is cut inside its label: the dialog keeps its width.
void TstPencereler::siparisAyrintisiBasliklariTam_data()
{
    QTest::addColumn<QStringList>("yazilar");  // state, delivery, cargo kind, cargo, giver, messages
    QTest::newRow("sipariş") << QStringList{"Sevk Edildi", "Adrese Teslim", "Ambar", "Oztaş Ambarı", "BAYI",
                                            "Kargo ücreti alıcıya.", "Eksik ürün tedarik ediliyor."};
    QTest::newRow("uzun") << QStringList(7, QStringLiteral("ANLAŞMALI KARGO İLE ADRESE TESLİM EDİLECEKTİR ").repeated(6));
}

void TstPencereler::siparisAyrintisiBasliklariTam()
{
    QFETCH(QStringList, yazilar);
    // The program's style, as at start-up: its fonts and title offsets are the ones that
    // must fit.
    Ana.reset();
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false));
    struct TStilsiz {
        ~TStilsiz() { qApp->setStyleSheet(QString()); }
    } stilsiz;
    Ana = std::make_unique<TForm1>();
    Ana->showMaximized();
    auto d = std::make_unique<Tayrinti_siparis>(Ana.get());
    dbx::TDBXTable satirlar;
    satirlar.AddColumn(QStringLiteral("TUTAR"), FT::Float);
    satirlar.AddColumn(QStringLiteral("INDIRIMTUTAR"), FT::Float);
    const auto r = satirlar.AppendRow();
    satirlar.SetFloat(r, 0, 1000.0);
    satirlar.SetFloat(r, 1, 145.0);
    d->sepet->SetTable(satirlar);
    d->asagi->SetDurumu(yazilar[0]);
    d->asagi->SetTeslimCinsi(yazilar[1]);
    d->asagi->SetKargoCinsi(yazilar[2]);
    d->asagi->SetKargo(yazilar[3]);
    d->asagi->SetVeren(yazilar[4]);
    d->asagi->SetSizinMesaj(yazilar[5]);
    d->asagi->SetBizimMesaj(yazilar[6]);
    d->SepetHesapla();
    d->show();
    QVERIFY(QTest::qWaitForWindowExposed(d.get()));
    QStringList kesik;
    int etiketler = 0;
    for (QGroupBox* g : d->findChildren<QGroupBox*>()) {
        QStyleOptionGroupBox o;
        o.initFrom(g);
        o.text = g->title();
        o.textAlignment = g->alignment();
        o.lineWidth = 1;
        o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
        const QRect baslik = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
        if (!GorunenKisim(g).contains(baslik.translated(g->mapTo(d.get(), QPoint(0, 0)))))
            kesik << g->title();
        for (TLabel* l : g->findChildren<TLabel*>(QRegularExpression(QStringLiteral("^Label\\d+$")))) {
            ++etiketler;
            if (l->sizeHint().width() > GorunenKisim(l).width()) kesik << l->text();
        }
    }
    QCOMPARE(etiketler, 10);
    QVERIFY(d->grab().save(Artifakt(QStringLiteral("siparis_ayrintisi_basliklar_%1_%2.png")
                                        .arg(QTest::currentDataTag()).arg(EkranBoyu().width()))));
    QVERIFY2(kesik.isEmpty(), qPrintable(kesik.join(QStringLiteral(" | "))));
    QCOMPARE(d->width(), EkranBoyu().width() - 100);
}

void TstPencereler::bannerlarEkranaGore_data()
{
    QTest::addColumn<int>("resim");    // the pictures' height
    QTest::addColumn<bool>("butun");   // shown at that height on this screen
    // A banner of an ordinary height shows whole on a large screen; on the smallest one the
    // tabs keep their room.
    QTest::newRow("200 piksel") << 200 << !KucukEkran();
    QTest::newRow("100 piksel") << 100 << true;
    QTest::newRow("30000 piksel") << 30000 << false;
}

void TstPencereler::bannerlarEkranaGore()
{
    QFETCH(int, resim);
    QFETCH(bool, butun);
    Ana->UstBannerGoster(AnimatedPicture::Decode(hostile::PlainGif(2, resim)));
    QImage bmp(2, resim, QImage::Format_RGB32);
    bmp.fill(Qt::blue);
    Ana->AltBannerGoster(bmp);
    QTRY_VERIFY(Ana->RxGIFAnimator2->height() > 0);
    const QRect alan = Ana->screen()->availableGeometry();
    const int ust = Ana->RxGIFAnimator2->height();
    const int alt = Ana->RealTimeMarquee1->height();
    if (butun) {
        QCOMPARE(ust, resim);
        QCOMPARE(alt, resim);
    } else {
        QVERIFY2(ust < resim && ust <= alan.height() / 4, qPrintable(QString::number(ust)));
        QVERIFY2(alt < resim && alt <= alan.height() / 4, qPrintable(QString::number(alt)));
    }
    QCOMPARE(Ana->Panel5->height(), alt + 40);
    // The window stays on its screen, its tabs with room for a list.
    QVERIFY(alan.contains(Ana->frameGeometry()));
    QVERIFY2(Ana->sPageControl1->height() >= 150, qPrintable(QString::number(Ana->sPageControl1->height())));
}

void TstPencereler::yaziTipleriStilAltinda_data()
{
    QTest::addColumn<TAcici>("ac");
    QTest::addColumn<QString>("ad");  // a control that shows the font its form gives it
    QTest::addColumn<int>("piksel");
    QTest::addColumn<bool>("kalin");
    const auto bag = [this] { return Con.get(); };
    const auto bilgi = [this] { return Bilgi.get(); };
    const TAcici istek([=](QWidget* s) { return Tkullanicikayit::Ac(s, bag(), bilgi()); });
    const TAcici tarih([](QWidget* s) { return new Ttarihsec(s); });
    const TAcici cari([=](QWidget* s) {
        auto* d = new Tseccari(s);
        d->bag = bag();
        d->bilgim = bilgi();
        d->findChild<QWidget*>(QStringLiteral("GroupBox1"))->setVisible(true);
        return d;
    });
    const TAcici ana([](QWidget*) { return nullptr; });
    // The form's own font, taken by its labels, edits and buttons.
    QTest::newRow("istek: etiket") << istek << "Label1" << 13 << true;
    QTest::newRow("istek: kutu") << istek << "firmaadi" << 13 << true;
    QTest::newRow("istek: düğme") << istek << "Button2" << 13 << true;
    QTest::newRow("tarih: etiket") << tarih << "Label1" << 13 << true;
    QTest::newRow("tarih: düğme") << tarih << "Button1" << 13 << true;
    QTest::newRow("sepete ekle: etiket") << TAcici([](QWidget* s) { return Tstokayarinti::Ac(s, 0); }) << "barkod" << 13
                                         << true;
    QTest::newRow("ana pencere: arama çubuğu") << ana << "musteritus" << 13 << true;
    QTest::newRow("istek formu: düğme") << TAcici([](QWidget* s) { return new Tformistekyeni(s); }) << "Button1" << 11
                                        << false;
    // Fonts a form gives a control or a group of its own.
    QTest::newRow("cari kartı: başlık") << cari << "CaptionLabel1" << 11 << true;
    QTest::newRow("cari: durum düğmesi") << cari << "sepettus" << 27 << true;
    QTest::newRow("cari: arama kutusu") << cari << "NEdit1" << 20 << false;
    QTest::newRow("fiyat: başlık") << TAcici([](QWidget* s) { return new Tfiyatdegistir(s); }) << "Label1" << 20 << true;
    QTest::newRow("ana pencere: başlık") << ana << "Label1" << 13 << true;
    QTest::newRow("ana pencere: durum açıklaması") << ana << "durumyazi0" << 11 << true;
    QTest::newRow("bakiyeler: durum açıklaması") << TAcici([](QWidget* s) { return new Tbakiyesiparisler(s); })
                                                << "durumyazi0" << 11 << true;
    QTest::newRow("cari kartı: Bakiye") << cari << "CaptionLabel19" << 11 << false;
}

void TstPencereler::yaziTipleriStilAltinda()
{
    QFETCH(TAcici, ac);
    QFETCH(QString, ad);
    QFETCH(int, piksel);
    QFETCH(bool, kalin);
    // The program's style (an application style sheet among it) is in force before any
    // window is made, as at start-up.
    Ana.reset();
    QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false));
    struct TStilsiz {
        ~TStilsiz() { qApp->setStyleSheet(QString()); }
    } stilsiz;
    Ana = std::make_unique<TForm1>();
    Ana->showMaximized();
    std::unique_ptr<QWidget> sahipli(ac(Ana.get()));
    QWidget* w = sahipli ? sahipli.get() : Ana.get();
    w->show();
    auto* c = w->findChild<QWidget*>(ad);
    QVERIFY(c);
    c->ensurePolished();
    QCOMPARE(c->font().pixelSize(), piksel);
    QCOMPARE(c->font().bold(), kalin);
    QCOMPARE(QFontInfo(c->font()).bold(), kalin);
}

int main(int argc, char** argv)
{
    TestEviKur();
    const QSize e = EkranBoyu();
    QTemporaryFile ayar;
    ayar.open();
    ayar.write(QStringLiteral(R"({"screens": [{"name": "ekran", "x": 0, "y": 0, "width": %1, "height": %2,
                                   "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})")
                   .arg(e.width())
                   .arg(e.height())
                   .toUtf8());
    ayar.close();
    qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + ayar.fileName().toUtf8());
    QApplication app(argc, argv);
    TstPencereler t;
    return QTest::qExec(&t, argc, argv);
}
#include "tst_pencereler.moc"
