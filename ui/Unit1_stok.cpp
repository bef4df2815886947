// Main window: the catalogue search with the stock list, and the new-items and campaign
// tabs (their columns, loads, sizing and the owner-drawn price summary).
//
// Decisions taken here:
// - Customer type 4 sees no campaign price anywhere in the stock list: the login hides the
//   KAMPFIYAT column and the campaign flag, the wide layout does not show KAMPFIYAT again
//   for that type, and the "Fiyat Bilgisi" cell leaves out its campaign line. The campaign
//   tab and the campaign columns of the new-items list are hidden for that type as well,
//   so a campaign price never reaches a user who is not meant to see one.
// - A price cell that is empty (null) or holds no number is read as 0 in "Fiyat Bilgisi":
//   the line shows 0,00 (a campaign price of 0 leaves its line out), and painting never
//   fails.
// - The column sizing does nothing when the visible columns' weights sum to 0 (the user
//   has hidden every weighted column): the widths stay as they are.
// - The new-items and campaign tabs load on every showing. When the tab is shown again
//   while its previous load still runs, the new load waits: it starts as soon as the
//   running one has completed (several showings meanwhile make one more load). So two
//   loads never write one dataset at the same time, and every load detaches and
//   re-attaches its view exactly once.
#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/rtl/formatfloat.h"
#include "platform/rtl/log.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/utils.h"
#include "ui/unit1_resimler.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QValidator>
#include <cmath>
#include <memory>

namespace {

const QString kStokBaslik = QStringLiteral("Stok Listesi");
const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Runs a function for chosen events of one object.
class TOlaySuzgeci : public QObject {
public:
    TOlaySuzgeci(QObject* parent, std::function<bool(QEvent*)> fn) : QObject(parent), FFn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        bool yut = false;
        gui::Guard([&] { yut = FFn(e); });
        return yut;
    }

private:
    std::function<bool(QEvent*)> FFn;
};

void OlayaBagla(QObject* o, std::function<bool(QEvent*)> fn)
{
    o->installEventFilter(new TOlaySuzgeci(o, std::move(fn)));
}

// Keeps the search text in upper case, typed or pasted.
class TBuyukHarf : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Pictures of the grids (24 x 24): drawn here, keeping the value-to-picture assignment.
QPixmap Bos(int n = 24)
{
    QPixmap p(n, n);
    p.fill(Qt::transparent);
    return p;
}

QPixmap DurumResmi(int durum)
{
    QPixmap p = Bos();
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.drawPixmap(QRect(2, 2, 20, 20), zui::DurumIkonu(durum));
    return p;
}

QPixmap ResimVarResmi()
{
    QPixmap p = Bos();
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(QPen(QColor(0x3D, 0x41, 0x4A), 1.5));
    c.setBrush(QColor(0x9C, 0xC3, 0xE6));
    c.drawRoundedRect(QRectF(2.5, 6.5, 19, 13), 2, 2);
    c.drawRect(QRectF(8.5, 3.5, 7, 3));
    c.setBrush(Qt::white);
    c.drawEllipse(QPointF(12, 13), 4, 4);
    return p;
}

// Picture 0 "Hayır" and picture 1 "Evet" of the flag list; the new-item and the campaign
// flag both show picture 1 for "Evet", so it says yes without naming either.
QPixmap BayrakResmi(bool evet)
{
    QPixmap p = Bos();
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    if (!evet) {
        c.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 2));
        c.drawLine(7, 12, 17, 12);
        return p;
    }
    c.setPen(Qt::NoPen);
    c.setBrush(QColor(0x2E, 0x9E, 0x3E));
    c.drawEllipse(QRectF(1, 1, 22, 22));
    c.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.setBrush(Qt::NoBrush);
    c.drawPolyline(QPolygonF({QPointF(6.5, 12.5), QPointF(10.5, 16.5), QPointF(17.5, 8)}));
    return p;
}

// Values of the stock states and the picture of `imagedurum` each shows.
std::map<QString, int> DurumResimleri()
{
    return {{QStringLiteral("0"), 4}, {QStringLiteral("1"), 0}, {QStringLiteral("2"), 8},
            {QStringLiteral("3"), 2}, {QStringLiteral("4"), 1}, {QStringLiteral("5"), 5}};
}

double SayiOku(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

QFont Yazi(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace

// ---- columns ----------------------------------------------------------------------------------

void TForm1::StokKolonlariOlustur()
{
    // imagedurum: picture index <- state: 4 Yok, 0 Var, 8 Telefon Açınız, 2 Yolda,
    // 1 Özel Sipariş, 5 Tedarik Sürecinde (the other places stay empty)
    imagedurum = std::make_unique<TImageList>(24, 24);
    {
        const std::pair<int, int> durumlar[] = {{4, 0}, {0, 1}, {8, 2}, {2, 3}, {1, 4}, {5, 5}};
        QList<QPixmap> resimler(9, Bos());
        for (auto [sira, durum] : durumlar) resimler[sira] = DurumResmi(durum);
        for (const QPixmap& p : resimler) imagedurum->Add(p);
    }
    resim = std::make_unique<TImageList>(24, 24);
    resim->Add(ResimVarResmi());
    cxImageList2 = std::make_unique<TImageList>(24, 24);
    cxImageList2->Add(BayrakResmi(false));
    cxImageList2->Add(BayrakResmi(true));

    using K = TColumnKind;
    const auto durum = [&](const QString& ad) {
        TGridColumnDef d{.Name = ad, .Field = QStringLiteral("DURUM"), .Caption = QStringLiteral("Durum"), .Tag = 1,
                         .Kind = K::PictureByValue};
        d.Images = imagedurum.get();
        d.ImageMap = DurumResimleri();
        return d;
    };
    const auto resimKolonu = [&](const QString& ad, bool gorunur) {
        TGridColumnDef d{.Name = ad, .Field = QStringLiteral("RESIM"), .Caption = QStringLiteral("Resim"),
                         .Visible = gorunur, .Tag = 1, .Kind = K::PictureByValue};
        d.Images = resim.get();
        d.ImageMap = {{QStringLiteral("1"), 0}};
        return d;
    };
    // Flags: 1 shows picture 1; 0 picture 0; any other value picture 0 (`digerleriSifir`) or none.
    const auto bayrak = [&](const QString& ad, const char* alan, const QString& baslik, int width,
                            bool digerleriSifir) {
        TGridColumnDef d{.Name = ad, .Field = QString::fromLatin1(alan), .Caption = baslik, .Width = width, .Tag = 1,
                         .Kind = K::PictureByValue};
        d.Images = cxImageList2.get();
        d.ImageMap = {{QStringLiteral("1"), 1}, {QStringLiteral("0"), 0}};
        d.DefaultImage = digerleriSifir ? 0 : -1;
        return d;
    };
    const auto metin = [](const QString& ad, const char* alan, const QString& baslik, bool gorunur, int width,
                          int tag) {
        return TGridColumnDef{.Name = ad, .Field = QString::fromLatin1(alan), .Caption = baslik, .Visible = gorunur,
                              .Chooser = true, .Width = width, .Tag = tag};
    };
    // A column the user cannot show from the header menu.
    const auto gizli = [](const QString& ad, const char* alan, int width, int tag, K kind = K::Text) {
        return TGridColumnDef{.Name = ad, .Field = QString::fromLatin1(alan), .Visible = false, .Chooser = false,
                              .Width = width, .Tag = tag, .Kind = kind};
    };
    const auto sabit = [](TGridColumnDef d, int min) {
        d.MinWidth = min;
        d.FixedWidth = true;
        return d;
    };
    const auto ayar = [](TGridColumnDef d, auto fn) {
        fn(d);
        return d;
    };

    // ---- stock list
    const QString s = QStringLiteral("cxGrid1DBTableView1");
    auto n = [&](const char* x) { return s + QString::fromLatin1(x); };
    cxGrid1->AddColumns(std::vector<TGridColumnDef>{
        durum(n("DURUM")),
        ayar(TGridColumnDef{.Name = n("DEPO2"), .Field = QStringLiteral("DEPO2"), .Caption = QStringLiteral("DEPO"),
                            .Visible = false, .Tag = 1, .Kind = K::PictureByValue},
             [&](TGridColumnDef& d) {
                 d.Images = imagedurum.get();
                 d.ImageMap = {{QStringLiteral("VAR"), 0}};
             }),
        metin(n("OEM1"), "OEM1", QStringLiteral("Oem1"), false, 136, 2),
        metin(n("OEM2"), "OEM2", QStringLiteral("Oem2"), false, 125, 2),
        metin(n("OEM3"), "OEM3", QStringLiteral("Oem3"), false, 139, 2),
        metin(n("BARKOD"), "BARKOD", QStringLiteral("Barkod"), true, 199, 2),
        metin(n("ADI"), "ADI", QStringLiteral("Açıklama"), true, 291, 3),
        metin(n("OEM4"), "OEM4", QStringLiteral("Oem4"), false, 244, 2),
        ayar(gizli(n("STOK_STOKNO"), "STOK_STOKNO", 84, 1),
             [](TGridColumnDef& d) {
                 d.Focusable = false;
                 d.Filterable = false;
             }),
        metin(n("FINISHKOD"), "FINISHKOD", QStringLiteral("Finish Kod"), false, 404, 2),
        metin(n("URETICIKODU"), "URETICIKODU", QStringLiteral("Üretici Kod"), false, 404, 2),
        resimKolonu(n("RESIM"), true),
        sabit(gizli(n("BARKOD_BARKODNO"), "BARKOD_BARKODNO", 84, 1), 84),
        metin(n("DIGERADI"), "DIGERADI", QStringLiteral("Diğer Adı"), false, 404, 3),
        sabit(gizli(n("DPKOD"), "DPKOD", 404, 2), 404),
        metin(n("OEMNO"), "OEMNO", QStringLiteral("Oem No"), false, 404, 2),
        metin(n("BIRIM"), "BIRIM", QStringLiteral("Birim"), false, 84, 1),
        metin(n("MARKA"), "MARKA", QStringLiteral("Marka"), true, 404, 2),
        metin(n("MODEL"), "MODEL", QStringLiteral("Model"), true, 404, 2),
        metin(n("ANAGRUP"), "ANAGRUP", QStringLiteral("Ana Grup"), false, 404, 2),
        metin(n("OZELKOD"), "OZELKOD", QStringLiteral("Özel Kod"), true, 204, 2),
        sabit(gizli(n("KALAN"), "KALAN", 84, 1, K::Number), 84),
        ayar(gizli(n("PKOD"), "PKOD", 404, 1), [](TGridColumnDef& d) { d.HideHeaderCaption = true; }),
        ayar(gizli(n("KDV"), "KDV", 84, 1, K::Number), [](TGridColumnDef& d) { d.Chooser = true; }),
        gizli(n("ALINANSIPARIS"), "ALINANSIPARIS", 84, 1, K::Number),
        gizli(n("VERILENSIPARIS"), "VERILENSIPARIS", 84, 1, K::Number),
        ayar(metin(n("LISTEFIYAT1"), "LISTEFIYAT1", QStringLiteral("Liste Fiyatı"), false, -1, 2),
             [](TGridColumnDef& d) { d.Kind = K::Number; }),
        ayar(metin(n("KAMPFIYAT"), "KAMPFIYAT", QStringLiteral("Kampanyalı Fiyat"), false, -1, 2),
             [](TGridColumnDef& d) { d.Kind = K::Number; }),
        ayar(metin(n("FIYAT"), "FIYAT", QStringLiteral("Liste Fiyatı"), false, 84, 2),
             [](TGridColumnDef& d) { d.Kind = K::Number; }),
        bayrak(n("Y"), "Y", QStringLiteral("Yeni"), 84, true),
        bayrak(n("K"), "K", QStringLiteral("Kampanyalı"), 84, false),
        ayar(metin(n("INDIRIMYAZI"), "INDIRIMYAZI", QStringLiteral("İndirim Oran"), true, -1, 2),
             [](TGridColumnDef& d) { d.Kind = K::Label; }),
        ayar(metin(n("NETFIYAT"), "NETFIYAT", QStringLiteral("Net Fiyatı"), false, -1, 2),
             [](TGridColumnDef& d) { d.Kind = K::Number; }),
        ayar(metin(n("KDVDAHIL"), "KDVDAHIL", QStringLiteral("KDV Dahil Fiyat"), true, -1, 3),
             [](TGridColumnDef& d) { d.Kind = K::Number; }),
        TGridColumnDef{.Name = n("FiyatBilgisi"), .Caption = QStringLiteral("Fiyat Bilgisi"), .Tag = 2},
    });
    cxGrid1DBTableView1KALAN = cxGrid1->ColumnByName(n("KALAN"));
    cxGrid1DBTableView1ALINANSIPARIS = cxGrid1->ColumnByName(n("ALINANSIPARIS"));
    cxGrid1DBTableView1VERILENSIPARIS = cxGrid1->ColumnByName(n("VERILENSIPARIS"));
    cxGrid1DBTableView1KAMPFIYAT = cxGrid1->ColumnByName(n("KAMPFIYAT"));
    cxGrid1DBTableView1K = cxGrid1->ColumnByName(n("K"));
    cxGrid1DBTableView1FiyatBilgisi = cxGrid1->ColumnByName(n("FiyatBilgisi"));
    cxGrid1DBTableView1FiyatBilgisi->SetCustomDraw([this](QPainter& c, const TGridCellInfo& i) {
        return cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(c, i);
    });
    {
        TGridOptions o = cxGrid1->Options();
        o.HeaderHeight = 40;
        o.RowHeight = 40;
        o.IndicatorWidth = 5;
        o.Footer = true;
        o.GridLines = true;
        cxGrid1->SetOptions(o);
        TGridStyles st;  // even rows and background light grey, odd rows white
        cxGrid1->SetStyles(st);
        cxGrid1->setFont(Yazi(QStringLiteral("Arial"), 13));
        cxGrid1->SetFooterSummaries({TGridSummary{.Column = n("OEM1"), .Kind = TSummaryKind::Count}});
    }

    // ---- new items and campaign items: the shared part of both tables
    const auto katalog = [&](const QString& p, bool kampanya) {
        auto m = [&](const char* x) { return p + QString::fromLatin1(x); };
        std::vector<TGridColumnDef> v{
            metin(m("OEM1"), "OEM1", QStringLiteral("Oem1"), false, 136, 2),
            metin(m("OEM2"), "OEM2", QStringLiteral("Oem2"), false, 125, 2),
            metin(m("OEM3"), "OEM3", QStringLiteral("Oem3"), false, 139, 2),
            metin(m("BARKOD"), "BARKOD", QStringLiteral("Barkod"), true, 199, 2),
            metin(m("ADI"), "ADI", QStringLiteral("Açıklama"), true, 291, 3),
            metin(m("OEM4"), "OEM4", QStringLiteral("Oem4"), false, 244, 2),
            ayar(gizli(m("STOK_STOKNO"), "STOK_STOKNO", 84, 1),
                 [&](TGridColumnDef& d) {
                     if (!kampanya) {
                         d.Focusable = false;
                         d.Filterable = false;
                     }
                 }),
        };
        if (kampanya) v.push_back(resimKolonu(m("RESIM"), true));
        const std::vector<TGridColumnDef> orta{
            metin(m("FINISHKOD"), "FINISHKOD", QStringLiteral("Finish Kod"), true, 404, 2),
            metin(m("URETICIKODU"), "URETICIKODU", QStringLiteral("Üretici Kod"), false, 404, 2),
            kampanya ? ayar(gizli(m("BARKOD_BARKODNO"), "BARKOD_BARKODNO", 84, 1), [](TGridColumnDef& d) { d.MinWidth = 84; })
                     : sabit(gizli(m("BARKOD_BARKODNO"), "BARKOD_BARKODNO", 84, 1), 84),
            metin(m("DIGERADI"), "DIGERADI", QStringLiteral("Diğer Adı"), false, 404, 3),
            kampanya ? ayar(gizli(m("DPKOD"), "DPKOD", 404, 2), [](TGridColumnDef& d) { d.MinWidth = 404; })
                     : sabit(gizli(m("DPKOD"), "DPKOD", 404, 2), 404),
            metin(m("OEMNO"), "OEMNO", QStringLiteral("Oem No"), false, 404, 2),
            metin(m("BIRIM"), "BIRIM", QStringLiteral("Birim"), true, 84, 1),
            metin(m("MARKA"), "MARKA", QStringLiteral("Marka"), true, 404, 2),
            metin(m("MODEL"), "MODEL", QStringLiteral("Model"), true, 404, 2),
            metin(m("ANAGRUP"), "ANAGRUP", QStringLiteral("Ana Grup"), false, 404, 2),
            metin(m("OZELKOD"), "OZELKOD", QStringLiteral("Özel Kod"), false, 204, 2),
            kampanya ? ayar(gizli(m("KALAN"), "KALAN", 84, 1, K::Number), [](TGridColumnDef& d) { d.MinWidth = 84; })
                     : sabit(gizli(m("KALAN"), "KALAN", 84, 1, K::Number), 84),
            ayar(gizli(m("PKOD"), "PKOD", 404, 1), [](TGridColumnDef& d) { d.HideHeaderCaption = true; }),
            ayar(gizli(m("KDV"), "KDV", 84, 1, K::Number), [](TGridColumnDef& d) { d.Chooser = true; }),
            gizli(m("ALINANSIPARIS"), "ALINANSIPARIS", 84, 1, K::Number),
            gizli(m("VERILENSIPARIS"), "VERILENSIPARIS", 84, 1, K::Number),
        };
        v.insert(v.end(), orta.begin(), orta.end());
        return v;
    };
    const auto sayi = [&](const QString& ad, const char* alan, const QString& baslik, bool gorunur, int width,
                          int tag) {
        return ayar(metin(ad, alan, baslik, gorunur, width, tag), [](TGridColumnDef& d) { d.Kind = K::Number; });
    };
    const auto etiket = [&](const QString& ad, const char* alan, const QString& baslik, int tag) {
        return ayar(metin(ad, alan, baslik, true, -1, tag), [](TGridColumnDef& d) { d.Kind = K::Label; });
    };

    // new items: the flag, prices and discount columns follow the shared part
    {
        const QString p = QStringLiteral("cxGridDBTableView5");
        auto m = [&](const char* x) { return p + QString::fromLatin1(x); };
        std::vector<TGridColumnDef> v = katalog(p, false);
        // The customer-type matrix knows three of them by their own names.
        for (auto& d : v) {
            if (d.Field == QLatin1String("KALAN")) d.Name = QStringLiteral("cxGridDBColumn19");
            if (d.Field == QLatin1String("ALINANSIPARIS")) d.Name = QStringLiteral("cxGridDBColumn22");
            if (d.Field == QLatin1String("VERILENSIPARIS")) d.Name = QStringLiteral("cxGridDBColumn23");
        }
        TGridColumnDef k = bayrak(m("K"), "K", QStringLiteral("Kampanyalı"), -1, false);
        k.ImageMap = {{QStringLiteral("1"), 1}};
        const std::vector<TGridColumnDef> son{
            sayi(m("FIYAT"), "FIYAT", QStringLiteral("Liste Fiyatı2"), false, 84, 2),
            k,
            sayi(m("LISTEFIYAT1"), "LISTEFIYAT1", QStringLiteral("Liste Fiyatı"), true, -1, 2),
            sayi(m("KAMPFIYAT"), "KAMPFIYAT", QStringLiteral("Kampanyalı Fiyatı"), true, -1, 2),
            etiket(m("INDIRIMYAZI"), "INDIRIMYAZI", QStringLiteral("Indirim Oran"), 2),
            gizli(m("INDIRIM"), "INDIRIM", -1, 1, K::Number),
            sayi(m("NETFIYAT"), "NETFIYAT", QStringLiteral("Net Fiyatı"), true, -1, 2),
            sayi(m("KDVDAHIL"), "KDVDAHIL", QStringLiteral("KDV Dahil Fiyat"), true, -1, 2),
        };
        v.insert(v.end(), son.begin(), son.end());
        v.back().Caption = QStringLiteral("KDV Dahil Fiyat");
        cxGrid6->AddColumns(v);
        cxGrid6->ColumnByName(m("INDIRIM"))->SetCaption(QStringLiteral("İndirim Oran"));
        cxGridDBColumn19 = cxGrid6->ColumnByName(QStringLiteral("cxGridDBColumn19"));
        cxGridDBColumn22 = cxGrid6->ColumnByName(QStringLiteral("cxGridDBColumn22"));
        cxGridDBColumn23 = cxGrid6->ColumnByName(QStringLiteral("cxGridDBColumn23"));
        cxGridDBTableView5K = cxGrid6->ColumnByName(m("K"));
        cxGridDBTableView5KAMPFIYAT = cxGrid6->ColumnByName(m("KAMPFIYAT"));
        TGridOptions o = cxGrid6->Options();
        o.HeaderHeight = 40;
        o.RowHeight = 40;
        o.IndicatorWidth = 0;
        o.Footer = true;
        cxGrid6->SetOptions(o);
        TGridStyles st;
        st.EvenRow = Qt::white;  // even rows white, odd rows light grey
        st.OddRow = QColor(0xEF, 0xEF, 0xEF);
        cxGrid6->SetStyles(st);
        cxGrid6->setFont(Yazi(QStringLiteral("Tahoma"), 13));
        cxGrid6->SetFooterSummaries({TGridSummary{.Column = m("OEM1"), .Kind = TSummaryKind::Count}});
    }

    // campaign items
    {
        const QString p = QStringLiteral("cxGridDBTableViewkampanyali");
        auto m = [&](const char* x) { return p + QString::fromLatin1(x); };
        std::vector<TGridColumnDef> v = katalog(p, true);
        for (auto& d : v) {
            if (d.Field == QLatin1String("KALAN")) d.Name = QStringLiteral("cxGridDBColumnKALAN");
            if (d.Field == QLatin1String("ALINANSIPARIS")) d.Name = QStringLiteral("cxGridDBColumn49");
            if (d.Field == QLatin1String("VERILENSIPARIS")) d.Name = QStringLiteral("cxGridDBColumn50");
        }
        const std::vector<TGridColumnDef> son{
            sayi(m("ESKIFIYAT"), "ESKIFIYAT", QStringLiteral("Liste Fiyatı"), true, -1, 2),
            sayi(m("FIYAT"), "FIYAT", QStringLiteral("Kampanyalı Fiyatı"), true, 84, 2),
            bayrak(m("Y"), "Y", QStringLiteral("Yeni"), 84, true),
            bayrak(m("K"), "K", QStringLiteral("Kampanyalı"), 84, false),
            ayar(gizli(m("INDIRIM"), "INDIRIM", -1, 1, K::Number),
                 [](TGridColumnDef& d) { d.Caption = QStringLiteral("İndirim Oran"); }),
            etiket(m("INDIRIMYAZI"), "INDIRIMYAZI", QStringLiteral("İndirim Oran"), 2),
            sayi(m("NETFIYAT"), "NETFIYAT", QStringLiteral("Net Fiyatı"), true, -1, 2),
            sayi(m("KDVDAHIL"), "KDVDAHIL", QStringLiteral("KDV Dahil Fiyat"), true, -1, 2),
            durum(m("DURUM")),
        };
        v.insert(v.end(), son.begin(), son.end());
        for (auto& d : v)  // text columns vertically centred and word-wrapped, the others not
            if (d.Field == QLatin1String("ESKIFIYAT") || d.Field == QLatin1String("INDIRIMYAZI")) d.WordWrap = false;
        cxkampanyali->AddColumns(v);
        cxGridDBColumnKALAN = cxkampanyali->ColumnByName(QStringLiteral("cxGridDBColumnKALAN"));
        cxGridDBColumn49 = cxkampanyali->ColumnByName(QStringLiteral("cxGridDBColumn49"));
        cxGridDBColumn50 = cxkampanyali->ColumnByName(QStringLiteral("cxGridDBColumn50"));
        TGridOptions o = cxkampanyali->Options();
        o.HeaderHeight = 40;
        o.RowHeight = 40;
        o.IndicatorWidth = 0;
        o.Footer = true;
        cxkampanyali->SetOptions(o);
        cxkampanyali->SetStyles(TGridStyles{});  // even rows light grey, odd rows white
        cxkampanyali->setFont(Yazi(QStringLiteral("Arial"), 11));
        cxkampanyali->SetFooterSummaries({TGridSummary{.Column = m("OEM1"), .Kind = TSummaryKind::Count}});
    }
}

// ---- binding ------------------------------------------------------------------------------------

void TForm1::StokSepetKolonlariOlustur()
{
    StokKolonlariOlustur();
    SepetKolonlariOlustur();
}

void TForm1::BaglaStokSepet()
{
    BaglaStok();
    BaglaSepet();
}

void TForm1::BaglaStok()
{
    if (!EkranGenisligi)
        EkranGenisligi = [] {
            QScreen* s = QGuiApplication::primaryScreen();
            return s ? s->geometry().width() : 1920;
        };
    // The search box: upper case, Turkish letters folded as they are typed, Enter searches.
    araedit->setValidator(new TBuyukHarf(araedit));
    OlayaBagla(araedit, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            QChar k(u'\r');
            araeditKeyPress(k);
            return false;  // the key stays with the box
        }
        if (ke->text().size() != 1) return false;
        QChar k = ke->text().at(0);
        const QChar yazilan = k;
        araeditKeyPress(k);
        if (k == yazilan) return false;
        araedit->insert(QString(k).toUpper());
        return true;
    });
    connect(SpeedButton2, &QToolButton::clicked, this, gui::Guarded([this](bool) { SpeedButton2Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, gui::Guarded([this](bool) { SpeedButton1Click(); }));
    OlayaBagla(cxGrid1, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxGrid1Resize();
        return false;
    });
    OlayaBagla(cxGrid6, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxGrid6Resize();
        return false;
    });
    OlayaBagla(cxkampanyali, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxkampanyaliResize();
        return false;
    });
    OlayaBagla(cxGrid2, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxGrid2Resize();
        return false;
    });
    connect(syeniler, &TTabSheet::Shown, this, gui::Guarded([this] { syenilerShow(); }));
    connect(skampanyali, &TTabSheet::Shown, this, gui::Guarded([this] { skampanyaliShow(); }));
}

// ---- search ---------------------------------------------------------------------------------------

QChar TForm1::HarfCevir(QChar c)
{
    switch (c.unicode()) {
    case u'ğ': return u'g';
    case u'ü': return u'u';
    case u'ş': return u's';
    case u'ö': return u'o';
    case u'ç': return u'c';
    case u'Ğ': return u'G';
    case u'Ü': return u'U';
    case u'Ş': return u'S';
    case u'İ': return u'I';
    case u'Ö': return u'O';
    case u'Ç': return u'C';
    case u'ı': return u'I';
    default: return c;
    }
}

bool TForm1::StokAraniyor() const
{
    return !araedit->isEnabled();
}

void TForm1::araeditKeyPress(QChar& Key)
{
    Key = HarfCevir(Key);
    if (Key != QChar(u'\r')) return;
    if (StokAraniyor()) return;
    if (sPageControl1->ActivePage() != sstoklistesi) sPageControl1->SetActivePage(sstoklistesi);
    araedit->setEnabled(false);
    gifstokara->show();
    cxGrid1->SetDataSet(nullptr);
    cxGrid1->BeginUpdate();
    cxGrid1->ClearFilter();
    const QString aranan = araedit->text();
    // The work gets its own copies of the login record and the connection and hands back
    // the packet; the stock dataset is written here, on the main thread, in the completion.
    auto kopya = std::make_shared<TSonucBilgisi>();
    kopya->Kopyala(*sbilgi);
    std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
    auto paket = std::make_shared<std::optional<dbx::TDataPacket>>();
    AsyncGorev([con, kopya, aranan, paket] { *paket = StokListesiAl(con.get(), *kopya, aranan); })
        .Await(this, [this, paket] {
            const bool hata = !*paket;
            if (!hata) {
                stok->SetData(std::move(**paket));
                paket->reset();
                sstoklistesi->SetCaption(QString::number(stok->RecordCount()) + QLatin1Char('=') + kStokBaslik);
                FloatAlanBicimle(stok);
            }
            araedit->setEnabled(true);
            cxGrid1->SetDataSet(stok);
            cxGrid1->EndUpdate();
            araedit->selectAll();
            araedit->setFocus();
            gifstokara->hide();
            if (hata) {
                if (stok->Active()) stok->EmptyDataSet();
                MesajGoster(kBaglantiYok, mtError, mbOKOnly, mbOK);
                sstoklistesi->SetCaption(kStokBaslik);
            }
        });
}

std::optional<dbx::TDataPacket> TForm1::StokListesiAl(TSQLConnection* con, const TSonucBilgisi& bilgi,
                                                      const QString& aranan)
{
    if (!BaglantiKur(con, 0)) return std::nullopt;
    try {
        TServerMethods1Client px(con->DBXConnection());
        auto kopya = std::make_unique<TSonucBilgisi>();
        kopya->Kopyala(bilgi);
        dbx::TDataPacket p = px.StokAraGetir(aranan, kopya.release());
        // A result without the second store's column is not a stock list.
        if (p.IsNull() || p.Table().IndexOf(QStringLiteral("DEPO2")) < 0) return std::nullopt;
        con->Close();
        return p;
    } catch (...) {
        rtl::LogSwallowed("StokListesiAl");
        return std::nullopt;
    }
}

void TForm1::SpeedButton2Click()
{
    if (!araedit->isEnabled()) return;
    QChar k(u'\r');
    araeditKeyPress(k);
}

void TForm1::SpeedButton1Click()
{
    if (StokAraniyor()) return;
    if (stok->Active()) {
        stok->EmptyDataSet();
        sstoklistesi->SetCaption(kStokBaslik);
    }
    if (sPageControl1->ActivePage() != sstoklistesi) sPageControl1->SetActivePage(sstoklistesi);
    cxGrid1->ClearFilter();
    araedit->clear();
    araedit->selectAll();
    araedit->setFocus();
}

// ---- layout ---------------------------------------------------------------------------------------

void TForm1::cxGrid1Resize()
{
    if (!StokAraniyor()) StokKolonAyarla();
}

void TForm1::StokKolonAyarla()
{
    StokKolonAyarla(width(), cxGrid1->width());
}

void TForm1::StokKolonAyarla(int W, int G)
{
    DataGrid* v = cxGrid1DBTableView1;
    const bool genis = W > 1152;
    const bool kampGoster = !(sbilgi && sbilgi->MusteriTipi() == 4);
    v->BeginUpdate();
    for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"}) {
        TGridColumn* c = v->ColumnByField(QString::fromLatin1(f));
        if (!c) continue;
        // Customer type 4 sees no campaign price (see the note at the top).
        const bool goster = genis && (c != cxGrid1DBTableView1KAMPFIYAT || kampGoster);
        c->SetVisible(goster);
    }
    cxGrid1DBTableView1FiyatBilgisi->SetVisible(!genis);
    v->SetRowHeight(genis ? 60 : 100);
    v->ApplyTagWidths(G);  // nothing when the visible weights sum to 0
    if (!genis) {
        for (const char* f : {"OEM1", "OEM2", "OEM3"})
            if (TGridColumn* c = v->ColumnByField(QString::fromLatin1(f))) c->SetWidth(80);
        cxGrid1DBTableView1FiyatBilgisi->SetWidth(150);
        v->SetRowHeight(100);
    }
    v->EndUpdate();
}

// ---- price summary cell ----------------------------------------------------------------------------

QString TForm1::FiyatBilgisiYazisi(const QVariant& liste, const QVariant& kamp, const QVariant& net,
                                   const QVariant& kdvli, bool kampGoster)
{
    const QString bicim = QStringLiteral("#,###,##0.00");
    const QString satir = QStringLiteral("\r\n");
    QString s = QStringLiteral("Liste Fiyatı: ") + FormatFloat(bicim, SayiOku(liste)) + satir;
    const double k = SayiOku(kamp);
    if (kampGoster && k > 0) s += QStringLiteral("Kampanyalı Fiyat: ") + FormatFloat(bicim, k) + satir;
    s += QStringLiteral("NetFiyat: ") + FormatFloat(bicim, SayiOku(net)) + satir;
    s += QStringLiteral("KDV li Fiyat: ") + FormatFloat(bicim, SayiOku(kdvli)) + satir;
    return s;
}

bool TForm1::cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(QPainter& ACanvas, const TGridCellInfo& AViewInfo)
{
    const QString yazi = FiyatBilgisiYazisi(AViewInfo.Value(QStringLiteral("LISTEFIYAT1")),
                                            AViewInfo.Value(QStringLiteral("KAMPFIYAT")),
                                            AViewInfo.Value(QStringLiteral("NETFIYAT")),
                                            AViewInfo.Value(QStringLiteral("KDVDAHIL")),
                                            !(sbilgi && sbilgi->MusteriTipi() == 4));
    const TGridStyles& st = AViewInfo.Grid->Styles();
    const QColor renk = AViewInfo.Selected ? st.Selection : (AViewInfo.ViewRow % 2 == 0 ? st.EvenRow : st.OddRow);
    ACanvas.fillRect(AViewInfo.Rect, renk);
    ACanvas.setPen(AViewInfo.Selected ? st.SelectionText : st.Text);
    // The lines end with CR LF as the platform writes them; the painter breaks at LF.
    QString cizilecek = yazi;
    cizilecek.remove(QLatin1Char('\r'));
    if (cizilecek.endsWith(QLatin1Char('\n'))) cizilecek.chop(1);
    ACanvas.drawText(AViewInfo.Rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, cizilecek);
    return true;
}

// ---- new items and campaign tabs ----------------------------------------------------------------

void TForm1::SekmeYukle(TSekmeYukleme& y, DataGrid* grid, QWidget* gif, TClientDataSet* ds, TTabSheet* sekme,
                        const QString& baslik, std::function<dbx::TDataPacket(TServerMethods1Client&)> cagri)
{
    if (y.calisiyor) {
        y.bekleyen = true;  // starts when the running load has completed
        return;
    }
    y.calisiyor = true;
    y.bekleyen = false;
    gif->show();
    grid->setEnabled(false);
    grid->SetDataSet(nullptr);
    grid->BeginUpdate();
    std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
    auto sonuc = std::make_shared<TKatalogSonucu>();
    // A server error leaves the work part and reaches the default error display after the
    // completion; a connection that cannot be made is the completion's message.
    AsyncGorev([con, cagri, sonuc] { *sonuc = KatalogAl(con.get(), cagri); })
        .Await(this, [this, sonuc, &y, grid, gif, ds, sekme, baslik, cagri] {
            if (sonuc->Paket) {
                ds->SetData(std::move(*sonuc->Paket));
                sonuc->Paket.reset();
                sekme->SetCaption(QString::number(ds->RecordCount()) + QLatin1Char('=') + baslik);
                FloatAlanBicimle(ds);
            }
            grid->SetDataSet(ds);
            grid->EndUpdate();
            grid->setEnabled(true);
            gif->hide();
            y.calisiyor = false;
            if (sonuc->BaglantiYok) MesajGoster(kBaglantiYok, mtError, mbOKOnly, mbOK);
            if (y.bekleyen) SekmeYukle(y, grid, gif, ds, sekme, baslik, cagri);
        });
}

void TForm1::syenilerShow()
{
    const int carino = sbilgi->CARINO();
    SekmeYukle(FYenilerYukleme, cxGridDBTableView5, gifyeniler, YENILER, syeniler, QStringLiteral("Yeni Stoklar"),
               [carino](TServerMethods1Client& px) { return px.YenilerVer2(carino); });
}

void TForm1::skampanyaliShow()
{
    const int carino = sbilgi->CARINO(), tip = sbilgi->MusteriTipi();
    SekmeYukle(FKampanyaliYukleme, cxGridDBTableViewkampanyali, gifkampanyali, kampstok, skampanyali,
               QStringLiteral("Kampanyalı"),
               [carino, tip](TServerMethods1Client& px) { return px.KampanyaliVer2(carino, tip); });
}

TForm1::TKatalogSonucu TForm1::KatalogAl(TSQLConnection* con,
                                         const std::function<dbx::TDataPacket(TServerMethods1Client&)>& cagri)
{
    TKatalogSonucu r;
    if (!BaglantiKur(con, 0)) {
        r.BaglantiYok = true;
        return r;
    }
    TServerMethods1Client px(con->DBXConnection());
    r.Paket = cagri(px);
    con->Close();
    return r;
}

void TForm1::cxGrid6Resize()
{
    YenilerKolonAyarla();
}

void TForm1::cxkampanyaliResize()
{
    if (cxkampanyali->isEnabled()) KampanyaliKolonAyarla();
}

void TForm1::EkranaGoreBoyutla(DataGrid* grid, int ekran, int G)
{
    if (ekran > 1152) {
        grid->BeginUpdate();
        grid->ApplyTagWidths(G);  // nothing when the visible weights sum to 0
        grid->EndUpdate();
    } else {
        grid->BestFit();
    }
}

void TForm1::YenilerKolonAyarla()
{
    EkranaGoreBoyutla(cxGridDBTableView5, EkranGenisligi(), cxGrid6->width());
}

void TForm1::KampanyaliKolonAyarla()
{
    EkranaGoreBoyutla(cxGridDBTableViewkampanyali, EkranGenisligi(), cxkampanyali->width());
}
