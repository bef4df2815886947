// Main window: the roads into the add-to-basket dialog, the basket tab and the sending of
// an order.
//
// Decisions taken here:
// - When the very first load of the basket fails (the basket was never opened), the tab
//   keeps its caption and the totals show 0; the tab is usable again at once.
// - A call that changes the basket or sends an order may fail after the server acted (its
//   answer lost or broken): the client cannot know the outcome and never sends it again by
//   itself, but reloads the basket before the error is shown, so that the screen holds what
//   the server holds and a second "Gönder" cannot offer lines that were already ordered.
// - The basket tab loads through the one list-load routine (ui/listeyukleme.h): one load at
//   a time, a showing while it runs makes one more load afterwards; the overdue-payment
//   warning is asked afresh on every showing.
// - The column layout runs once more when a load has filled the basket, over its new rows:
//   the resizes during the load are skipped (the grid is disabled then), and a best fit made
//   on the empty basket left its amounts and barcodes at "###" on small screens.
// - Every number a server command is built from is read from its row strictly
//   (zui::HucreTamSayi): a line number, a stock number, a VAT rate or a campaign flag that
//   is no number, is null or is missing raises a conversion error before anything is sent
//   and before any mark changes on the screen, so no command goes out with a made-up 0.
//   A Locate on such a number that finds no row stops the road as well: the row a command
//   would otherwise be built from is another one.
// - "Hepsini Seç" and "Seçimleri Kaldır" read every line's number before they change the
//   first mark: one line that cannot be read leaves every mark as the server holds it.
#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxstream.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/picturereader.h"
#include "platform/rtl/floattext.h"
#include "platform/rtl/formatfloat.h"
#include "platform/rtl/log.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridexport.h"
#include "platform/widgets/label.h"
#include "platform/widgets/spinedit.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "ui/ONAYSIPU.h"
#include "ui/hucredegeri.h"
#include "ui/kolontablosu.h"
#include "ui/stokayarintiU.h"
#include "ui/unit1_resimler.h"

#include <algorithm>
#include <QAction>
#include <QApplication>
#include <QVBoxLayout>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QImage>
#include <QPlainTextEdit>
#include <QPushButton>
#include <memory>
#include <optional>
#include <vector>

namespace {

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

// A number of the dataset's current row that a server command is built from.
int TamSayi(TClientDataSet* ds, const char* alan)
{
    return zui::HucreTamSayi(Alan(ds, alan)->Value(), QString::fromLatin1(alan));
}

// The same of the grid's focused row.
int OdaktakiTamSayi(const DataGrid* g, const char* alan)
{
    const QString ad = QString::fromLatin1(alan);
    return zui::HucreTamSayi(g->FocusedValue(ad), ad);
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

namespace {

using K = TColumnKind;
using D = TGridColumnDef;

// One row per column in the grid's order: name, field, caption, shown, offered in the
// header menu, width (-1: the grid's), Tag (width weight), kind, then the extras.
const std::vector<TGridColumnDef> kSepetKolonlari{
    D{.Name = "cxGridDBTableView1SEC", .Field = "SEC", .Caption = "Seç", .Chooser = false, .Width = 74, .Tag = 1, .Kind = K::CheckBox},
    D{.Name = "cxGridDBTableView1VERILISTARIHI", .Field = "VERILISTARIHI", .Caption = "Sipariş Tarihi", .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 196, .Tag = 2},
    D{.Name = "cxGridDBTableView1FINISHKOD", .Field = "FINISHKOD", .Caption = "FinishKod", .Width = 169, .Tag = 2},
    D{.Name = "cxGridDBTableView1OEMNO", .Field = "OEMNO", .Caption = "OEMNo", .Width = 178, .Tag = 2},
    D{.Name = "cxGridDBTableView1STOKADI", .Field = "STOKADI", .Caption = "Stok Açıklama", .Width = 291, .Tag = 3},
    D{.Name = "cxGridDBTableView1MIKTAR", .Field = "MIKTAR", .Caption = "Miktar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1BIRIMFIYAT", .Field = "BIRIMFIYAT", .Caption = "Birim Fiyat", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1TUTAR", .Field = "TUTAR", .Caption = "Tutar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İndirim Oran", .Tag = 2, .Kind = K::Label},
    D{.Name = "cxGridDBTableView1NETBIRIMFIYAT", .Field = "NETBIRIMFIYAT", .Caption = "Net Fiyat", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KDV", .Field = "KDV", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VERGITUTARI", .Field = "VERGITUTARI", .Caption = "Vergi Tutarı", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1NETTUTAR", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VEREN", .Field = "VEREN", .Caption = "Veren", .Width = 133, .Tag = 1},
    D{.Name = "cxGridDBTableView1DURUM", .Field = "DURUM", .Caption = "Durum", .Width = 74, .Tag = 1, .Kind = K::PictureByValue,
      .ImageMap = zui::DurumResimSirasi()},
    // hidden, offered in the header menu
    D{.Name = "cxGridDBTableView1SIPARISNO", .Field = "SIPARISNO", .Caption = "Sipariş No", .Visible = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1TARIH", .Field = "TARIH", .Caption = "Tarih", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KUR", .Field = "KUR", .Caption = "Kur", .Visible = false, .Width = 44, .Tag = 1},
    D{.Name = "cxGridDBTableView1SAAT", .Field = "SAAT", .Caption = "Saat", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ACIKLAMA", .Field = "ACIKLAMA", .Caption = "Açıklama", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM1", .Field = "OEM1", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM2", .Field = "OEM2", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM3", .Field = "OEM3", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM4", .Field = "OEM4", .Visible = false, .Width = 244, .Tag = 1},
    D{.Name = "cxGridDBTableView1DIGERADI", .Field = "DIGERADI", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1DPKOD", .Field = "DPKOD", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1MARKA", .Field = "MARKA", .Caption = "Marka", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1MODEL", .Field = "MODEL", .Caption = "Model", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ANAGRUP", .Field = "ANAGRUP", .Caption = "Ana Grup", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1PKOD", .Field = "PKOD", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI4", .Field = "INDIRIMORANI4", .Visible = false, .Tag = 0},
    // hidden, not offered
    D{.Name = "cxGridDBTableView1SIRANO", .Field = "SIRANO", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1CARINO", .Field = "CARINO", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1AKTAR", .Field = "AKTAR", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1STOKNO", .Field = "STOKNO", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1INDIRIMORANI1", .Field = "INDIRIMORANI1", .Caption = "İndirim Oranı %", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI2", .Field = "INDIRIMORANI2", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI3", .Field = "INDIRIMORANI3", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMTUTAR", .Field = "INDIRIMTUTAR", .Caption = "İndirim Tutar", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KURTL", .Field = "KURTL", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1VERENIDNO", .Field = "VERENIDNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1TESLIMID", .Field = "TESLIMID", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KARGOID", .Field = "KARGOID", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1IDNO", .Field = "IDNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1VERENSIRANO", .Field = "VERENSIRANO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1CARIKOD", .Field = "CARIKOD", .Caption = "Cari Kod", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1CARIADI", .Field = "CARIADI", .Caption = "Cari Adı", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1STOK_STOKNO", .Field = "STOK_STOKNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1URETICIKODU", .Field = "URETICIKODU", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KALAN", .Field = "KALAN", .Caption = "Kalan", .Visible = false, .Chooser = false, .Width = 74, .Tag = 1, .Kind = K::Number},
};

}  // namespace

void TForm1::SepetKolonlariOlustur()
{
    zui::KolonTablosuUygula(cxGrid2, kSepetKolonlari, {{"DURUM", imagedurum.get()}});
    const QString p = QStringLiteral("cxGridDBTableView1");
    auto n = [&](const char* x) { return p + QString::fromLatin1(x); };
    cxGridDBTableView1KALAN = cxGrid2->ColumnByName(n("KALAN"));
    cxGridDBTableView1DURUM = cxGrid2->ColumnByName(n("DURUM"));

    TGridOptions o = zui::ListeSecenekleri();
    o.HeaderCentred = true;
    o.RowHeight = 60;
    o.IndicatorWidth = 12;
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
    const auto toplam = [&](TLabel*& lbl, const char* ad, const QString& baslik, int satir, bool kalin) {
        auto* b = new TLabel(baslik, GroupBox2);
        lbl = new TLabel(GroupBox2);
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
    // The bar is 41 high; an overdue warning that needs more lines makes it taller.
    panelsec->setMinimumHeight(41);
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
            // 100 wide, or as wide as the caption needs in the font the style gives it.
            b->setMinimumWidth(100);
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
    const int n = OdaktakiTamSayi(grid, "STOK_STOKNO");
    zui::SatiraGit(ds, QStringLiteral("STOK_STOKNO"), n);
    if (!sepet->Active()) SepetAl();
    if (sepet->Active() && sepet->Locate(QStringLiteral("STOKNO"), n))
        SepetSatirDegistir(TamSayi(sepet, "SIRANO"));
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
    const int stokno = TamSayi(sepet, "STOKNO");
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

void TForm1::SepetiDegistir(const std::function<void()>& cagri)
{
    try {
        cagri();
    } catch (...) {
        const std::exception_ptr hata = std::current_exception();
        try {
            SepetAl();
        } catch (...) {
            rtl::LogSwallowed("SepetiDegistir: sepet yeniden yüklenemedi");
        }
        std::rethrow_exception(hata);
    }
}

void TForm1::SepetSatirEkle(TClientDataSet* dataset, double miktar, double fiyat, double ind1, double ind2,
                            double ind3, double ind4)
{
    const int stokno = TamSayi(dataset, "STOK_STOKNO");
    const int kdv = TamSayi(dataset, "KDV");
    const int k = TamSayi(dataset, "K");
    auto kopya = SonucKopyasi(sbilgi.get());
    // The basket is reloaded while the main connection is still open; it is closed after.
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        int cevap = 0;
        SepetiDegistir([&] {
            cevap = px.SepetEkle2(std::move(kopya), sbilgi->CARINO(), stokno, Metin(dataset, "BARKOD"),
                                  Metin(dataset, "ADI"), miktar, double(kdv), fiyat, ind1, sbilgi->Sirano(), k, ind2,
                                  ind3, ind4);
        });
        if (cevap == 1) SepetAl();
    });
}

void TForm1::SepetSatirGuncelle(int sirano, double miktar, double fiyat, double ind1, double ind2, double ind3,
                                double ind4)
{
    const int kdv = TamSayi(sepet, "KDV");
    auto kopya = SonucKopyasi(sbilgi.get());
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        int cevap = 0;
        SepetiDegistir([&] {
            cevap = px.SepetGuncelle2(std::move(kopya), sbilgi->CARINO(), 0, Metin(sepet, "BARKOD"),
                                      Metin(sepet, "STOKADI"), miktar, double(kdv), fiyat, ind1, sbilgi->Sirano(),
                                      sirano, ind2, ind3, ind4);
        });
        if (cevap == 1) SepetAl();
    });
}

void TForm1::ResimAl(int stokno, TLabel* image)
{
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        try {
            qint64 boy = 0;
            TStream* akim = px.ResimVer5(stokno, boy);
            QByteArray kopya;
            if (AkimKopyala(akim, boy, kopya)) {
                QImage resim;
                try {
                    resim = gui::ReadPicture(kopya, "JPEG");
                } catch (const EPictureTooLarge&) {
                    throw;  // said as it is: refused before decoding
                } catch (const EInvalidGraphic&) {
                    throw Exception(QStringLiteral("EJPEG"), QStringLiteral("JPEG error #53"));
                }
                QPixmap p = QPixmap::fromImage(resim);
                if (p.width() > image->width() || p.height() > image->height())
                    p = p.scaled(image->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation);
                image->setPixmap(p);
            }
        } catch (const Exception& e) {
            ShowMessage(e.ClassName() + QStringLiteral(": ") + e.Message());
        }
    });
}

// ---- basket reload -----------------------------------------------------------------------------------

std::optional<dbx::TDataPacket> TForm1::SepetGetir(TSQLConnection* con, int carino)
{
    return SunucuCagir(con, TAcilis::Raporlu, [carino](TServerMethods1Client& px) { return px.SepetVer2(carino); });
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
    using TSonuc = zui::TYuklemeSonucu<dbx::TDataPacket>;
    lbluyarbakiye->Temizle();
    // The overdue-payment warning, asked afresh on every showing in a task of its own beside
    // the basket's load; its completion belongs to the warning label.
    std::shared_ptr<TSQLConnection> uyariCon(bagc->CloneConnection());
    const int uyariCarino = sbilgi->CARINO();
    auto uyari = std::make_shared<std::optional<QString>>();
    AsyncGorev([uyariCon, uyariCarino, uyari] { *uyari = CariBakiyeUyariBak(uyariCon.get(), uyariCarino); })
        .Await(lbluyarbakiye, [this, uyari] {
            if (*uyari) lbluyarbakiye->Yaz(**uyari);
        });

    FSepetYukleme.Goster<dbx::TDataPacket>(
        [this]() -> std::function<TSonuc()> {
            gifsepet->show();
            cxGrid2->setEnabled(false);
            sepet->DisableControls();
            cxGridDBTableView1->SetDataSet(nullptr);
            cxGridDBTableView1->BeginUpdate();
            // A connection that cannot be made has had its message from the fetch itself.
            std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
            const int carino = sbilgi->CARINO();
            return [con, carino] { return TSonuc{.Veri = SepetGetir(con.get(), carino)}; };
        },
        [this](TSonuc& sonuc) {
            // The tab comes back also when the packet cannot be applied (its error is shown after).
            std::exception_ptr hata;
            try {
                if (sonuc.Veri) {
                    sepet->SetData(std::move(*sonuc.Veri));
                    FloatAlanBicimle(sepet);
                }
                if (sepet->Active()) ssepet->SetCaption(QString::number(sepet->RecordCount()) + QStringLiteral("=Sepet"));
                SepetToplamHesapla();
            } catch (...) {
                hata = std::current_exception();
            }
            sepet->EnableControls();
            cxGrid2->setEnabled(true);
            cxGridDBTableView1->SetDataSet(sepet);
            cxGridDBTableView1->EndUpdate();
            SepetKolonAyarla();  // over the rows just loaded (the resizes while it loaded were skipped)
            gifsepet->hide();
            if (hata) std::rethrow_exception(hata);
        });
}

std::optional<QString> TForm1::CariBakiyeUyariBak(TSQLConnection* con, int carino)
{
    QString uyari;
    try {
        const bool acildi = SunucuCagir(con, TAcilis::Sessiz, [&](TServerMethods1Client& px) {
            try {
                uyari = px.CariVadeGunGecmismiBul(carino);
            } catch (...) {
                rtl::LogSwallowed("CariBakiyeUyariBak (CariVadeGunGecmismiBul)");
                uyari.clear();
            }
        });
        if (!acildi) return std::nullopt;
    } catch (...) {
        rtl::LogSwallowed("CariBakiyeUyariBak");
        return std::nullopt;
    }
    return uyari;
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
    try {
        return SunucuCagir(con.get(), TAcilis::Raporlu,
                           [&](TServerMethods1Client& px) { px.SepetSecimGuncelle(sirano, secim); });
    } catch (...) {
        rtl::LogSwallowed("SepetSecimKaydet");
        return false;
    }
}

void TForm1::cxGridDBTableView1DblClick()
{
    Deitir1Click();
}

void TForm1::Deitir1Click()
{
    DataGrid* v = cxGridDBTableView1;
    if (v->FocusedRecord() < 0) return;
    const int sirano = OdaktakiTamSayi(v, "SIRANO");
    zui::SatiraGit(sepet, QStringLiteral("SIRANO"), sirano);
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
        std::vector<int> siralar;
        siralar.reserve(size_t(sepet->RecordCount()));
        for (sepet->First(); !sepet->Eof(); sepet->Next()) siralar.push_back(TamSayi(sepet, "SIRANO"));
        size_t i = 0;
        for (sepet->First(); !sepet->Eof(); sepet->Next()) {
            sepet->Edit();
            sec->SetAsInteger(secim);
            sepet->Post();
            SepetSecimKaydet(siralar[i++], secim);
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
    const int sirano = OdaktakiTamSayi(v, "SIRANO");
    zui::SatiraGit(sepet, QStringLiteral("SIRANO"), sirano);
    if (MesajGoster(QStringLiteral("Satırı silmek istiyor musunuz "), mtConfirmation, mbYesNo, mbNo) != mrYes) return;
    const QString aciklama = Metin(sepet, "BARKOD") + QLatin1Char('-') + Metin(sepet, "STOKADI");
    auto kopya = SonucKopyasi(sbilgi.get());
    bool acildi = false;
    // Closed before the basket is reloaded, also when the call fails.
    SepetiDegistir([&] {
        acildi = SunucuCagir(bagc.get(), TAcilis::Raporlu,
                             [&](TServerMethods1Client& px) { px.SepetSatirSil(std::move(kopya), sirano, aciklama); });
    });
    if (!acildi) return;
    SepetAl();
    MesajGoster(QStringLiteral("Satır silindi !"), mtInformation, mbOKOnly, mbOK);
}

void TForm1::HepsiniSil1Click()
{
    if (!sepet->Active() || sepet->RecordCount() == 0) return;
    if (MesajGoster(QStringLiteral("Tüm Sepeti Silmek İstiyor musunuz "), mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    auto kopya = SonucKopyasi(sbilgi.get());
    const bool acildi = SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        SepetiDegistir([&] { px.SepetHepsiniSil(std::move(kopya)); });
        MesajGoster(QStringLiteral("Sepet Silindi !"), mtInformation, mbOKOnly, mbOK);
    });
    if (!acildi) return;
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
    std::unique_ptr<TONAYSIP> d(new TONAYSIP(this, bagc.get(), lbluyarbakiye->text(), sbilgi.get(), geneltoplaml->text()));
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
    auto kopya = SonucKopyasi(sbilgi.get());
    bool sonuc = false;
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        SepetiDegistir([&] {
            sonuc = px.SiparisKaydet(std::move(kopya), sbilgi->CARINO(), td, kt, aciklama, sbilgi->Sirano(), KN);
        });
    });
    return sonuc;
}
