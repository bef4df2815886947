// Main window: the roads into the add-to-basket dialog, the basket tab and the sending of
// an order.
//
// Decisions taken here:
// - When the very first load of the basket fails (the basket was never opened), the tab
//   keeps its caption and the totals show 0; the tab is usable again at once.
// - Two loads of the basket may run at once (the tab shown again before the first one
//   ended): each detaches the view and begins an update, each completion attaches it and
//   ends its update; the grid is enabled and the busy picture hidden when the last one
//   has completed.
#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxstream.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/rtl/floattext.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridexport.h"
#include "platform/widgets/spinedit.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/utils.h"
#include "ui/ONAYSIPU.h"
#include "ui/stokayarintiU.h"

#include <QAction>
#include <QApplication>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <memory>
#include <optional>

namespace {

// Closes the main connection when the sending routine is left, also by an error.
struct TKapat {
    TSQLConnection* con;
    ~TKapat() { con->Close(); }
};

const QString kTutarBicimi = QStringLiteral("#,###,##0.00");

QString Metin(TClientDataSet* ds, const char* alan)
{
    TField* f = ds->FindField(QString::fromLatin1(alan));
    return f ? f->AsString() : QString();
}

TField* Alan(TClientDataSet* ds, const char* alan)
{
    return ds->FieldByName(QString::fromLatin1(alan));
}

std::unique_ptr<TSonucBilgisi> Kopya(const TSonucBilgisi* s)
{
    auto k = std::make_unique<TSonucBilgisi>();
    k->Kopyala(*s);
    return k;
}

// The quantity box's text read as a number; a text that is no number raises EConvertError.
double MiktarOku(const Tstokayarinti* d)
{
    return rtl::TextToDouble(d->adet->text().trimmed());
}

QFont Yazi(const QString& family, int pixels, bool bold)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

}  // namespace

// ---- columns of the basket ------------------------------------------------------------------------

void TForm1::SepetKolonlariOlustur()
{
    using K = TColumnKind;
    const QString p = QStringLiteral("cxGridDBTableView1");
    auto n = [&](const char* x) { return p + QString::fromLatin1(x); };
    const auto kolon = [&](const char* alan, const QString& baslik, int tag, int width, K kind = K::Text) {
        return TGridColumnDef{.Name = n(alan), .Field = QString::fromLatin1(alan), .Caption = baslik,
                              .Width = width, .Tag = tag, .Kind = kind};
    };
    const auto gizli = [&](const char* alan, const QString& baslik, int tag, bool secilir, int width = -1) {
        return TGridColumnDef{.Name = n(alan), .Field = QString::fromLatin1(alan), .Caption = baslik,
                              .Visible = false, .Chooser = secilir, .Width = width, .Tag = tag};
    };
    TGridColumnDef sec = kolon("SEC", QStringLiteral("Seç"), 1, 74, K::CheckBox);
    sec.Chooser = false;
    TGridColumnDef durum = kolon("DURUM", QStringLiteral("Durum"), 1, 74, K::PictureByValue);
    durum.Images = imagedurum.get();
    durum.ImageMap = {{QStringLiteral("0"), 4}, {QStringLiteral("1"), 0}, {QStringLiteral("2"), 8},
                      {QStringLiteral("3"), 2}, {QStringLiteral("4"), 1}, {QStringLiteral("5"), 5}};
    TGridColumnDef kalan = gizli("KALAN", QStringLiteral("Kalan"), 1, false, 74);
    kalan.Kind = K::Number;
    cxGrid2->AddColumns(std::vector<TGridColumnDef>{
        sec,
        kolon("VERILISTARIHI", QStringLiteral("Sipariş Tarihi"), 1, 84),
        kolon("BARKOD", QStringLiteral("Barkod"), 2, 196),
        kolon("FINISHKOD", QStringLiteral("FinishKod"), 2, 169),
        kolon("OEMNO", QStringLiteral("OEMNo"), 2, 178),
        kolon("STOKADI", QStringLiteral("Stok Açıklama"), 3, 291),
        kolon("MIKTAR", QStringLiteral("Miktar"), 1, 84, K::Number),
        kolon("BIRIMFIYAT", QStringLiteral("Birim Fiyat"), 1, 84, K::Number),
        kolon("TUTAR", QStringLiteral("Tutar"), 1, 84, K::Number),
        kolon("INDIRIMYAZI", QStringLiteral("İndirim Oran"), 2, -1, K::Label),
        kolon("NETBIRIMFIYAT", QStringLiteral("Net Fiyat"), 1, 84, K::Number),
        kolon("KDV", QString(), 1, 84, K::Number),
        kolon("VERGITUTARI", QStringLiteral("Vergi Tutarı"), 1, 84, K::Number),
        kolon("NETTUTAR", QStringLiteral("Net Tutar"), 1, 84, K::Number),
        kolon("VEREN", QStringLiteral("Veren"), 1, 133),
        durum,
        // hidden, offered in the header menu
        gizli("SIPARISNO", QStringLiteral("Sipariş No"), 0, true),
        gizli("TARIH", QStringLiteral("Tarih"), 1, true),
        gizli("KUR", QStringLiteral("Kur"), 1, true, 44),
        gizli("SAAT", QStringLiteral("Saat"), 1, true),
        gizli("ACIKLAMA", QStringLiteral("Açıklama"), 1, true),
        gizli("OEM1", QString(), 1, true),
        gizli("OEM2", QString(), 1, true),
        gizli("OEM3", QString(), 1, true),
        gizli("OEM4", QString(), 1, true, 244),
        gizli("DIGERADI", QString(), 1, true),
        gizli("DPKOD", QString(), 1, true),
        gizli("MARKA", QStringLiteral("Marka"), 1, true),
        gizli("MODEL", QStringLiteral("Model"), 1, true),
        gizli("ANAGRUP", QStringLiteral("Ana Grup"), 1, true),
        gizli("OZELKOD", QStringLiteral("Özel Kod"), 1, true),
        gizli("PKOD", QString(), 1, true),
        gizli("INDIRIMORANI4", QString(), 0, true),
        // hidden, not offered
        gizli("SIRANO", QString(), 0, false),
        gizli("CARINO", QString(), 0, false),
        gizli("AKTAR", QString(), 0, false),
        gizli("STOKNO", QString(), 0, false),
        gizli("INDIRIMORANI1", QStringLiteral("İndirim Oranı %"), 1, false),
        gizli("INDIRIMORANI2", QString(), 1, false),
        gizli("INDIRIMORANI3", QString(), 1, false),
        gizli("INDIRIMTUTAR", QStringLiteral("İndirim Tutar"), 1, false),
        gizli("KURTL", QString(), 1, false),
        gizli("VERENIDNO", QString(), 1, false),
        gizli("TESLIMID", QString(), 1, false),
        gizli("KARGOID", QString(), 1, false),
        gizli("IDNO", QString(), 1, false),
        gizli("VERENSIRANO", QString(), 1, false),
        gizli("CARIKOD", QStringLiteral("Cari Kod"), 1, false),
        gizli("CARIADI", QStringLiteral("Cari Adı"), 1, false),
        gizli("STOK_STOKNO", QString(), 1, false),
        gizli("URETICIKODU", QString(), 1, false),
        kalan,
    });
    cxGridDBTableView1KALAN = cxGrid2->ColumnByName(n("KALAN"));
    cxGridDBTableView1DURUM = cxGrid2->ColumnByName(n("DURUM"));

    TGridOptions o = cxGrid2->Options();
    o.HeaderHeight = 40;
    o.HeaderCentred = true;
    o.RowHeight = 60;
    o.IndicatorWidth = 12;
    o.FocusRect = false;
    o.GridLines = true;
    o.Footer = true;
    cxGrid2->SetOptions(o);
    TGridStyles st;  // background and odd rows light grey, even rows white
    st.EvenRow = Qt::white;
    st.OddRow = QColor(0xEF, 0xEF, 0xEF);
    cxGrid2->SetStyles(st);
    cxGrid2->setFont(Yazi(QStringLiteral("Tahoma"), 13, false));
    cxGrid2->SetFooterSummaries({TGridSummary{.Column = n("VERILISTARIHI"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = n("MIKTAR"), .Kind = TSummaryKind::Sum},
                                 TGridSummary{.Column = n("NETTUTAR"), .Kind = TSummaryKind::Sum}});
}

// ---- binding -------------------------------------------------------------------------------------

void TForm1::BaglaSepet()
{
    if (!ModalGoster) ModalGoster = [](QDialog* d) { return d->exec(); };
    if (!ExcelDosyaAdiSor)
        ExcelDosyaAdiSor = [this] {
            return QFileDialog::getSaveFileName(this, QString(), QString(), SaveDialog1Filter);
        };

    // The totals: a group box that stays hidden; the order dialog shows the grand total.
    GroupBox2 = new QGroupBox(QStringLiteral("Mesaj"), Panel4);
    GroupBox2->setObjectName(QStringLiteral("GroupBox2"));
    auto* l = new QGridLayout(GroupBox2);
    const auto toplam = [&](QLabel*& lbl, const char* ad, const QString& baslik, int satir, bool kalin) {
        auto* b = new QLabel(baslik, GroupBox2);
        lbl = new QLabel(GroupBox2);
        lbl->setObjectName(QString::fromLatin1(ad));
        lbl->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (kalin) {
            QFont f = lbl->font();
            f.setBold(true);
            lbl->setFont(f);
        }
        l->addWidget(b, satir, 0);
        l->addWidget(lbl, satir, 1);
    };
    toplam(aratoplaml, "aratoplaml", QStringLiteral("Toplam:"), 0, false);
    toplam(indiriml, "indiriml", QStringLiteral("İndirim Toplam:"), 1, false);
    toplam(nettutarl, "nettutarl", QStringLiteral("Ara Toplam:"), 2, false);
    toplam(vergil, "vergil", QStringLiteral("Vergi:"), 3, false);
    toplam(geneltoplaml, "geneltoplaml", QStringLiteral("Genel Toplam:"), 4, true);
    GroupBox2->hide();
    // The page control's white tab text must not reach the tab's own buttons.
    QPalette pal = QApplication::palette();
    for (QPalette::ColorRole r : {QPalette::ButtonText, QPalette::WindowText, QPalette::Text})
        pal.setColor(r, pal.color(r));  // set explicitly, so that it overrides the inherited one
    panelsec->setPalette(pal);
    Panel4->setPalette(pal);
    panelsec->setFixedHeight(41);
    if (auto* vl = qobject_cast<QVBoxLayout*>(ssepet->layout())) {  // the selection panel lies below the grid
        vl->removeWidget(panelsec);
        vl->insertWidget(vl->indexOf(cxGrid2) + 1, panelsec);
    }
    HepsiniSecBtn->setFixedWidth(150);
    SecimleriKaldirBtn->setFixedWidth(150);
    Panel4->setFixedHeight(131);
    if (auto* pl = qobject_cast<QHBoxLayout*>(Panel4->layout())) {
        // "Gönder" and "Excel Kaydet" stacked at the right, the totals box in the rest.
        pl->removeWidget(GonderBtn);
        pl->removeWidget(ExcelKaydetBtn);
        auto* dugmeler = new QVBoxLayout;
        for (QPushButton* b : {GonderBtn, ExcelKaydetBtn}) {
            b->setFixedWidth(100);
            b->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
            dugmeler->addWidget(b);
        }
        pl->addWidget(GroupBox2, 1);
        pl->addLayout(dugmeler);
    }
    lbluyarbakiye->setFont(Yazi(QStringLiteral("Tahoma"), 16, true));
    lbluyarbakiye->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (QPushButton* b : {GonderBtn, ExcelKaydetBtn}) b->setFocusPolicy(Qt::NoFocus);

    connect(cxGrid1DBTableView1, &DataGrid::DoubleClicked, this, gui::Guarded([this] { cxGrid1DBTableView1DblClick(); }));
    connect(S2, &QAction::triggered, this, gui::Guarded([this](bool) { S2Click(); }));
    connect(cxGridDBTableView5, &DataGrid::DoubleClicked, this, gui::Guarded([this] { cxGridDBTableView5DblClick(); }));
    connect(cxGridDBTableViewkampanyali, &DataGrid::DoubleClicked, this,
            gui::Guarded([this] { cxGridDBTableViewkampanyaliDblClick(); }));
    connect(cxGridDBTableView1, &DataGrid::DoubleClicked, this, gui::Guarded([this] { cxGridDBTableView1DblClick(); }));
    connect(Deitir1, &QAction::triggered, this, gui::Guarded([this](bool) { Deitir1Click(); }));
    connect(SatrSil1, &QAction::triggered, this, gui::Guarded([this](bool) { SatrSil1Click(); }));
    connect(HepsiniSil1, &QAction::triggered, this, gui::Guarded([this](bool) { HepsiniSil1Click(); }));
    connect(HepsiniSecBtn, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button4Click(); }));
    connect(SecimleriKaldirBtn, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button5Click(); }));
    connect(ExcelKaydetBtn, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
    connect(GonderBtn, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(ssepet, &TTabSheet::Shown, this, gui::Guarded([this] { ssepetShow(); }));
}

// ---- add to basket: the roads into the dialog --------------------------------------------------

void TForm1::KatalogCiftTikla(DataGrid* grid, TClientDataSet* ds, void (TForm1::*ac)(int))
{
    if (grid->FocusedRowIndex() < 0) return;
    const int n = grid->FocusedValue(QStringLiteral("STOK_STOKNO")).toInt();
    ds->Locate(QStringLiteral("STOK_STOKNO"), n);
    if (!sepet->Active()) SepetAl();
    if (sepet->Active() && sepet->Locate(QStringLiteral("STOKNO"), n))
        SepetSatirDegistir(Alan(sepet, "SIRANO")->AsInteger());
    else
        (this->*ac)(n);
}

void TForm1::cxGrid1DBTableView1DblClick()
{
    KatalogCiftTikla(cxGrid1DBTableView1, stok, &TForm1::StoktanSepeteEkle);
}

void TForm1::S2Click()
{
    cxGrid1DBTableView1DblClick();
}

void TForm1::cxGridDBTableView5DblClick()
{
    KatalogCiftTikla(cxGridDBTableView5, YENILER, &TForm1::YenilerdenSepeteEkle);
}

void TForm1::cxGridDBTableViewkampanyaliDblClick()
{
    KatalogCiftTikla(cxGridDBTableViewkampanyali, kampstok, &TForm1::KampanyalidanSepeteEkle);
}

namespace {
void Doldur(Tstokayarinti* d, TClientDataSet* ds)
{
    d->kdvoran = Alan(ds, "KDV")->AsFloat();
    d->barkod->setText(Metin(ds, "BARKOD"));
    d->adi->setText(Metin(ds, "ADI"));
    d->marka->setText(Metin(ds, "MARKA"));
    d->finishkod->setText(Metin(ds, "FINISHKOD"));
    d->model->setText(Metin(ds, "MODEL"));
}
void FiyatDoldur(Tstokayarinti* d, TClientDataSet* ds)
{
    d->birimfiyat->SetValue(Alan(ds, "FIYAT")->AsFloat());
    d->edindirim1->SetValue(Alan(ds, "IND1")->AsFloat());
    d->edindirim2->SetValue(Alan(ds, "IND2")->AsFloat());
    d->edindirim3->SetValue(Alan(ds, "IND3")->AsFloat());
    d->edindirim4->SetValue(Alan(ds, "IND4")->AsFloat());
}
}  // namespace

void TForm1::EkleDialoguGoster(Tstokayarinti* d, TClientDataSet* ds)
{
    if (ModalGoster(d) != QDialog::Accepted) return;
    const double miktar = MiktarOku(d);
    SepetSatirEkle(ds, miktar, d->birimfiyat->Value(), d->edindirim1->Value(), d->edindirim2->Value(),
                   d->edindirim3->Value(), d->edindirim4->Value());
}

void TForm1::StoktanSepeteEkle(int stokno)
{
    std::unique_ptr<Tstokayarinti> d(new Tstokayarinti(this, stokno));
    ResimAl(stokno, d->Image1);
    Doldur(d.get(), stok);
    // K below 0 is neither a normal nor a campaign item: price and discounts stay 0.
    const int k = Alan(stok, "K")->AsInteger();
    if (k == 0 || k > 0) FiyatDoldur(d.get(), stok);
    if (k > 0) d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
    const QString yazi = Metin(stok, "INDIRIMYAZI");
    if (k == 0)
        d->indirimoran->setText(QStringLiteral("İndirim: %") + yazi);
    else if (k > 0)
        d->indirimoran->setText(QStringLiteral("Kampanyalı ") + yazi);
    const int tip = sbilgi->MusteriTipi();
    if (tip == 1 || tip == 2) d->KilitAc(true);
    EkleDialoguGoster(d.get(), stok);
}

void TForm1::YenilerdenSepeteEkle(int stokno)
{
    std::unique_ptr<Tstokayarinti> d(new Tstokayarinti(this, stokno));
    ResimAl(stokno, d->Image1);
    Doldur(d.get(), YENILER);
    FiyatDoldur(d.get(), YENILER);
    const int k = Alan(YENILER, "K")->AsInteger();
    const QString yazi = Metin(YENILER, "INDIRIMYAZI");
    if (k > 0) {
        d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
        d->indirimoran->setText(QStringLiteral("Kampanyalı ") + yazi);
    } else {
        d->indirimoran->setText(QStringLiteral("İndirim:  % ") + yazi);
    }
    const int tip = sbilgi->MusteriTipi();
    if (tip == 1 || tip == 2) d->KilitAc(true);
    EkleDialoguGoster(d.get(), YENILER);
}

void TForm1::KampanyalidanSepeteEkle(int stokno)
{
    std::unique_ptr<Tstokayarinti> d(new Tstokayarinti(this, stokno));
    ResimAl(stokno, d->Image1);
    Doldur(d.get(), kampstok);
    FiyatDoldur(d.get(), kampstok);
    d->Label2->setText(QStringLiteral("Kampanyalı Fiyat:"));
    d->indirimoran->setText(QStringLiteral("Kampanyalı ") + Metin(kampstok, "INDIRIMYAZI"));
    const int tip = sbilgi->MusteriTipi();
    if (tip == 1 || tip == 2) d->KilitAc(false);  // the discount panel stays hidden
    EkleDialoguGoster(d.get(), kampstok);
}

void TForm1::SepetSatirDegistir(int sirano)
{
    const int stokno = Alan(sepet, "STOKNO")->AsInteger();
    std::unique_ptr<Tstokayarinti> d(new Tstokayarinti(this, stokno));
    ResimAl(stokno, d->Image1);
    d->barkod->setText(Metin(sepet, "BARKOD"));
    d->adi->setText(Metin(sepet, "STOKADI"));
    d->marka->setText(Metin(sepet, "MARKA"));
    d->finishkod->setText(Metin(sepet, "FINISHKOD"));
    d->model->setText(Metin(sepet, "MODEL"));
    d->kdvoran = Alan(sepet, "KDV")->AsFloat();
    d->edindirim1->SetValue(Alan(sepet, "INDIRIMORANI1")->AsFloat());
    d->edindirim2->SetValue(Alan(sepet, "INDIRIMORANI2")->AsFloat());
    d->edindirim3->SetValue(Alan(sepet, "INDIRIMORANI3")->AsFloat());
    d->edindirim4->SetValue(Alan(sepet, "INDIRIMORANI4")->AsFloat());
    const int tip = sbilgi->MusteriTipi();
    if (tip == 1 || tip == 2) d->KilitAc(true);
    d->birimfiyat->SetValue(Alan(sepet, "BIRIMFIYAT")->AsFloat());
    d->adet->SetValue(Alan(sepet, "MIKTAR")->AsInteger());
    if (ModalGoster(d.get()) != QDialog::Accepted) return;
    const double miktar = MiktarOku(d.get());
    SepetSatirGuncelle(sirano, miktar, d->birimfiyat->Value(), d->edindirim1->Value(), d->edindirim2->Value(),
                       d->edindirim3->Value(), d->edindirim4->Value());
    SepetAl();
}

void TForm1::SepetSatirEkle(TClientDataSet* dataset, double miktar, double fiyat, double ind1, double ind2,
                            double ind3, double ind4)
{
    auto kopya = Kopya(sbilgi);
    if (!BaglantiKur(bagc, 1)) return;
    TKapat kapat{bagc};
    int cevap = 0;
    {
        TServerMethods1Client px(bagc->DBXConnection());
        cevap = px.SepetEkle2(kopya.release(), sbilgi->CARINO(), Alan(dataset, "STOK_STOKNO")->AsInteger(),
                              Metin(dataset, "BARKOD"), Metin(dataset, "ADI"), miktar,
                              double(Alan(dataset, "KDV")->AsInteger()), fiyat, ind1, sbilgi->Sirano(),
                              Alan(dataset, "K")->AsInteger(), ind2, ind3, ind4);
    }
    if (cevap == 1) SepetAl();
    bagc->Close();
}

void TForm1::SepetSatirGuncelle(int sirano, double miktar, double fiyat, double ind1, double ind2, double ind3,
                                double ind4)
{
    auto kopya = Kopya(sbilgi);
    if (!BaglantiKur(bagc, 1)) return;
    TKapat kapat{bagc};
    int cevap = 0;
    {
        TServerMethods1Client px(bagc->DBXConnection());
        cevap = px.SepetGuncelle2(kopya.release(), sbilgi->CARINO(), 0, Metin(sepet, "BARKOD"),
                                  Metin(sepet, "STOKADI"), miktar, double(Alan(sepet, "KDV")->AsInteger()), fiyat,
                                  ind1, sbilgi->Sirano(), sirano, ind2, ind3, ind4);
    }
    if (cevap == 1) SepetAl();
    bagc->Close();
}

void TForm1::ResimAl(int stokno, QLabel* image)
{
    if (!BaglantiKur(bagc, 1)) return;
    TKapat kapat{bagc};
    try {
        TServerMethods1Client px(bagc->DBXConnection());
        qint64 boy = 0;
        TStream* akim = px.ResimVer5(stokno, boy);
        QByteArray kopya;
        if (AkimKopyala(akim, boy, kopya)) {
            QImage resim;
            if (!resim.loadFromData(kopya, "JPEG")) throw Exception(QStringLiteral("EJPEG"), QStringLiteral("JPEG error #53"));
            QPixmap p = QPixmap::fromImage(resim);
            if (p.width() > image->width() || p.height() > image->height())
                p = p.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            image->setPixmap(p);
        }
    } catch (const Exception& e) {
        ShowMessage(e.ClassName() + QStringLiteral(": ") + e.Message());
    }
}

// ---- basket reload -----------------------------------------------------------------------------------

std::optional<dbx::TDataPacket> TForm1::SepetGetir(TSQLConnection* con, int carino)
{
    if (!BaglantiKur(con, 1)) return std::nullopt;
    TServerMethods1Client px(con->DBXConnection());
    dbx::TDataPacket p = px.SepetVer2(carino);
    con->Close();
    return p;
}

void TForm1::SepetAl()
{
    std::unique_ptr<TSQLConnection> con(bagc->CloneConnection());
    std::optional<dbx::TDataPacket> p = SepetGetir(con.get(), sbilgi->CARINO());
    if (!p) return;  // the basket keeps what it held
    sepet->SetData(std::move(*p));
    FloatAlanBicimle(sepet);
}

// ---- basket tab ------------------------------------------------------------------------------------

void TForm1::ssepetShow()
{
    lbluyarbakiye->clear();
    gifsepet->show();
    ++FSepetYukleniyor;
    cxGrid2->setEnabled(false);
    sepet->DisableControls();
    cxGridDBTableView1->SetDataSet(nullptr);
    cxGridDBTableView1->BeginUpdate();

    // The overdue-payment warning, on a thread of its own.
    TSQLConnection* uyariCon = bagc->CloneConnection();
    const int carino = sbilgi->CARINO();
    QPointer<QLabel> etiket(lbluyarbakiye);
    QThread* t = QThread::create([uyariCon, carino, etiket] { CariBakiyeUyariBak(uyariCon, carino, etiket); });
    connect(t, &QThread::finished, t, &QObject::deleteLater);
    t->start();

    auto paket = std::make_shared<std::optional<dbx::TDataPacket>>();
    std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
    AsyncGorev([paket, con, carino] { *paket = SepetGetir(con.get(), carino); }).Await(this, [this, paket] {
        if (*paket) {
            sepet->SetData(std::move(**paket));
            FloatAlanBicimle(sepet);
        }
        if (sepet->Active()) ssepet->SetCaption(QString::number(sepet->RecordCount()) + QStringLiteral("=Sepet"));
        SepetToplamHesapla();
        sepet->EnableControls();
        if (--FSepetYukleniyor == 0) cxGrid2->setEnabled(true);
        cxGridDBTableView1->SetDataSet(sepet);
        cxGridDBTableView1->EndUpdate();
        if (FSepetYukleniyor == 0) gifsepet->hide();
    });
}

void TForm1::CariBakiyeUyariBak(TSQLConnection* con, int carino, QPointer<QLabel> etiket)
{
    std::unique_ptr<TSQLConnection> sahip(con);
    QString uyari;
    try {
        if (!BaglantiKur(con, 0)) return;
        try {
            TServerMethods1Client px(con->DBXConnection());
            uyari = px.CariVadeGunGecmismiBul(carino);
        } catch (...) {
            uyari.clear();
        }
        con->Close();
    } catch (...) {
        return;
    }
    gui::Queue([etiket, uyari] {
        if (etiket) etiket->setText(uyari);
    });
}

void TForm1::SepetToplamHesapla()
{
    double S = 0, D = 0, T = 0;
    if (sepet->Active()) {
        TField* sec = Alan(sepet, "SEC");
        TField* tutar = Alan(sepet, "TUTAR");
        TField* indirim = Alan(sepet, "INDIRIMTUTAR");
        TField* vergi = Alan(sepet, "VERGITUTARI");
        for (sepet->First(); !sepet->Eof(); sepet->Next()) {
            if (sec->AsInteger() != 1) continue;
            S = Yuvarla(S + tutar->AsFloat());
            D = Yuvarla(D + indirim->AsFloat());
            T = Yuvarla(T + vergi->AsFloat());
        }
    }
    const double N = Yuvarla(S - D);
    const double G = Yuvarla(N + T);
    aratoplaml->setText(FormatFloat(kTutarBicimi, S));
    indiriml->setText(FormatFloat(kTutarBicimi, D));
    vergil->setText(FormatFloat(kTutarBicimi, T));
    nettutarl->setText(FormatFloat(kTutarBicimi, N));
    geneltoplaml->setText(FormatFloat(kTutarBicimi, G));
}

bool TForm1::SepetSecimKaydet(int sirano, int secim)
{
    std::unique_ptr<TSQLConnection> con(bagc->CloneConnection());
    if (!BaglantiKur(con.get(), 1)) return false;
    try {
        TServerMethods1Client px(con->DBXConnection());
        px.SepetSecimGuncelle(sirano, secim);
    } catch (...) {
        return false;
    }
    con->Close();
    return true;
}

void TForm1::cxGridDBTableView1DblClick()
{
    Deitir1Click();
}

void TForm1::Deitir1Click()
{
    DataGrid* v = cxGridDBTableView1;
    if (v->FocusedRecord() < 0) return;
    const int sirano = v->FocusedValue(QStringLiteral("SIRANO")).toInt();
    sepet->Locate(QStringLiteral("SIRANO"), sirano);
    const int kolon = v->FocusedColumn();
    const bool secHucresi = kolon >= 0 && kolon < v->ColumnCount() && v->Column(kolon)->Caption() == QStringLiteral("Seç");
    if (!secHucresi) {
        SepetSatirDegistir(sirano);
        return;
    }
    TField* sec = Alan(sepet, "SEC");
    const int yeni = sec->AsInteger() == 0 ? 1 : 0;
    sepet->Edit();
    sec->SetAsInteger(yeni);
    sepet->Post();
    SepetSecimKaydet(sirano, yeni);
    SepetToplamHesapla();
}

void TForm1::HepsiniIsaretle(int secim)
{
    if (sepet->Active()) {
        TField* sec = Alan(sepet, "SEC");
        TField* sira = Alan(sepet, "SIRANO");
        for (sepet->First(); !sepet->Eof(); sepet->Next()) {
            sepet->Edit();
            sec->SetAsInteger(secim);
            sepet->Post();
            SepetSecimKaydet(sira->AsInteger(), secim);
        }
    }
    SepetToplamHesapla();
    if (araedit->isEnabled()) {
        araedit->selectAll();
        araedit->setFocus();
    }
}

void TForm1::Button4Click()
{
    HepsiniIsaretle(1);
}

void TForm1::Button5Click()
{
    HepsiniIsaretle(0);
}

void TForm1::SatrSil1Click()
{
    DataGrid* v = cxGridDBTableView1;
    if (v->FocusedRecord() < 0) return;
    const int sirano = v->FocusedValue(QStringLiteral("SIRANO")).toInt();
    sepet->Locate(QStringLiteral("SIRANO"), sirano);
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtConfirmation, mbYesNo, mbNo) != mrYes) return;
    const QString aciklama = Metin(sepet, "BARKOD") + QLatin1Char('-') + Metin(sepet, "STOKADI");
    auto kopya = Kopya(sbilgi);
    if (!BaglantiKur(bagc, 1)) return;
    {
        TKapat kapat{bagc};
        TServerMethods1Client px(bagc->DBXConnection());
        px.SepetSatirSil(kopya.release(), sirano, aciklama);
    }
    SepetAl();
    MesajGoster(QStringLiteral("Satır silindi !"), mtInformation, mbOKOnly, mbOK);
}

void TForm1::HepsiniSil1Click()
{
    if (!sepet->Active() || sepet->RecordCount() == 0) return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    auto kopya = Kopya(sbilgi);
    if (!BaglantiKur(bagc, 1)) return;
    {
        TKapat kapat{bagc};
        TServerMethods1Client px(bagc->DBXConnection());
        px.SepetHepsiniSil(kopya.release());
        MesajGoster(QStringLiteral("Sepet Silindi !"), mtInformation, mbOKOnly, mbOK);
    }
    SepetAl();
}

void TForm1::Button2Click()
{
    const QString ad = ExcelDosyaAdiSor();
    if (ad.isEmpty()) return;
    // The export writes the legacy workbook: the name gets the extension "xls".
    QFileInfo fi(ad);
    const QString dosya = fi.suffix().isEmpty() ? ad + QStringLiteral(".xls")
                                                : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".xls");
    ExportGridToExcel(*cxGrid2, dosya);
}

void TForm1::cxGrid2Resize()
{
    if (cxGrid2->isEnabled()) SepetKolonAyarla();
}

void TForm1::SepetKolonAyarla()
{
    // A visible column of weight 0 gets the width 0.
    EkranaGoreBoyutla(cxGridDBTableView1, EkranGenisligi(), cxGrid2->width());
}

// ---- order ------------------------------------------------------------------------------------------

void TForm1::Button1Click()
{
    if (!SeciliVarMi(sepet)) {
        MesajGoster(QStringLiteral("Gönderilecek Parça Yok "), mtWarning, mbOKOnly, mbOK);
        return;
    }
    std::unique_ptr<TONAYSIP> d(new TONAYSIP(this, bagc, lbluyarbakiye->text(), sbilgi, geneltoplaml->text()));
    if (ModalGoster(d.get()) != QDialog::Accepted) return;
    if (SiparisGonder(d->KN, d->kt, d->td, d->aciklamagir->toPlainText())) {
        MesajGoster(QStringLiteral("Siparişiniz Gönderildi !"), mtInformation, mbOKOnly, mbOK);
        SepetAl();
    } else {
        MesajGoster(QStringLiteral("Sipariş Göndermede Hata"), mtError, mbOKOnly, mbOK);
    }
}

bool TForm1::SiparisGonder(int KN, int kt, int td, const QString& aciklama)
{
    auto kopya = Kopya(sbilgi);
    if (!BaglantiKur(bagc, 1)) return false;
    TKapat kapat{bagc};
    bool sonuc = false;
    {
        TServerMethods1Client px(bagc->DBXConnection());
        sonuc = px.SiparisKaydet(kopya.release(), sbilgi->CARINO(), td, kt, aciklama, sbilgi->Sirano(), KN);
    }
    bagc->Close();
    return sonuc;
}
