// Order detail dialog.
//
// Decisions taken here:
// - A line whose TUTAR or INDIRIMTUTAR is empty adds 0 to its total.
// - The grand total shows at least two integer digits ("#,###,##00.00"), the other four
//   labels the usual amount format.
// - The totals step reads the lines' dataset as it is: when the lines were never loaded,
//   it fails on the closed dataset and the opener's guard reports it.
// - Every caption shows whole on the smallest screen: a group is never narrower than its
//   title as the style paints it (the style's offset and padding included, which a group's
//   own minimum leaves out), and a footer text from the server is cut inside its label
//   rather than widening the dialog past the width it is given.
#include "ui/ayrinti_siparisu.h"

#include "ui_ayrinti_siparisu.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/guard.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/label.h"
#include "server/baglantiu.h"
#include "server/utils.h"
#include "ui/diyalogyardimci.h"
#include "ui/kolontablosu.h"

#include <QGroupBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionGroupBox>

namespace {

// The width `g` needs to show its title whole where the style puts it: the title's
// rectangle, with as much room after it as the style leaves before it.
int BaslikGenisligi(const QGroupBox* g)
{
    QStyleOptionGroupBox o;
    o.initFrom(g);
    o.text = g->title();
    o.textAlignment = g->alignment();
    o.lineWidth = 1;
    o.subControls = QStyle::SC_GroupBoxFrame | QStyle::SC_GroupBoxLabel;
    const QRect baslik = g->style()->subControlRect(QStyle::CC_GroupBox, &o, QStyle::SC_GroupBoxLabel, g);
    return baslik.right() + 1 + qMax(0, baslik.left());
}

const QString kTutarBicimi = QStringLiteral("#,###,##0.00");
const QString kGenelToplamBicimi = QStringLiteral("#,###,##00.00");

// The lines' columns in the grid's order: name, field, caption, shown, offered in the
// header menu, Tag (width weight), kind.
using K = TColumnKind;
using D = TGridColumnDef;
const std::vector<TGridColumnDef> kSatirKolonlari{
    D{.Name = "cxGridDBTableView1VERILISTARIHI", .Field = "VERILISTARIHI", .Caption = "Sipariş Tarihi", .Tag = 1},
    D{.Name = "cxGridDBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Tag = 2},
    D{.Name = "cxGridDBTableView1FINISHKOD", .Field = "FINISHKOD", .Caption = "FinishKod", .Tag = 2},
    D{.Name = "cxGridDBTableView1OEMNO", .Field = "OEMNO", .Caption = "OEMNo", .Tag = 2},
    D{.Name = "cxGridDBTableView1STOKADI", .Field = "STOKADI", .Caption = "Stok Açıklama", .Tag = 3},
    D{.Name = "cxGridDBTableView1MIKTAR", .Field = "MIKTAR", .Caption = "Miktar", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1BIRIMFIYAT", .Field = "BIRIMFIYAT", .Caption = "Birim Fiyat", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1TUTAR", .Field = "TUTAR", .Caption = "Tutar", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İn.Oranı%", .Tag = 2, .Kind = K::Label},
    D{.Name = "cxGridDBTableView1NETBIRIMFIYAT", .Field = "NETBIRIMFIYAT", .Caption = "Net Fiyat", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KDV", .Field = "KDV", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VERGITUTARI", .Field = "VERGITUTARI", .Caption = "Vergi Tutarı", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1NETTUTAR", .Field = "NETTUTAR", .Caption = "Net Tutar", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VEREN", .Field = "VEREN", .Caption = "Veren", .Tag = 1},
    D{.Name = "cxGridDBTableView1TESLIMEDILEN", .Field = "TESLIMEDILEN", .Caption = "Teslim Edilen", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KALAN", .Field = "KALAN", .Caption = "Kalan Bakiye", .Tag = 1, .Kind = K::Number},
    // hidden, offered in the header menu
    D{.Name = "cxGridDBTableView1SIPARISNO", .Field = "SIPARISNO", .Caption = "Sipariş No", .Visible = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1TARIH", .Field = "TARIH", .Caption = "Tarih", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI1", .Field = "INDIRIMORANI1", .Caption = "İn.Oranı%", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI2", .Field = "INDIRIMORANI2", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI3", .Field = "INDIRIMORANI3", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI4", .Field = "INDIRIMORANI4", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KUR", .Field = "KUR", .Caption = "Kur", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1SAAT", .Field = "SAAT", .Caption = "Saat", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ACIKLAMA", .Field = "ACIKLAMA", .Caption = "Açıklama", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM1", .Field = "OEM1", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM2", .Field = "OEM2", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM3", .Field = "OEM3", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM4", .Field = "OEM4", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1DIGERADI", .Field = "DIGERADI", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1DPKOD", .Field = "DPKOD", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1MARKA", .Field = "MARKA", .Caption = "Marka", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1MODEL", .Field = "MODEL", .Caption = "Model", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ANAGRUP", .Field = "ANAGRUP", .Caption = "Ana Grup", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1PKOD", .Field = "PKOD", .Visible = false, .Tag = 1},
    // hidden, not offered
    D{.Name = "cxGridDBTableView1SIRANO", .Field = "SIRANO", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1CARINO", .Field = "CARINO", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1AKTAR", .Field = "AKTAR", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1STOKNO", .Field = "STOKNO", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1TESLIM", .Field = "TESLIM", .Visible = false, .Chooser = false, .Tag = 0},
    D{.Name = "cxGridDBTableView1KARGO", .Field = "KARGO", .Visible = false, .Chooser = false, .Tag = 0},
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
};
}  // namespace

Tayrinti_siparis::Tayrinti_siparis(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tayrinti_siparis)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid2 = ui->cxGrid2;
    cxGridDBTableView1 = cxGrid2;
    _sipdurun = ui->_sipdurun;
    _teslimcinsi = ui->_teslimcinsi;
    _kargocinsi = ui->_kargocinsi;
    _kargo = ui->_kargo;
    _veren = ui->_veren;
    _sizin = ui->_sizin;
    _bizim = ui->_bizim;
    aratoplaml = ui->aratoplaml;
    indiriml = ui->indiriml;
    nettutarl = ui->nettutarl;
    vergil = ui->vergil;
    geneltoplaml = ui->geneltoplaml;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    sepet = new TClientDataSet(this);
    sepet->setObjectName(QStringLiteral("sepet"));
    KolonlariOlustur();
    cxGrid2->SetDataSet(sepet);
    ExcelDosyaAdiSor = [this] { return zui::ExcelDosyaAdiSor(this); };

    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
    zui::BoyutDegisince(cxGrid2, [this] { cxGrid2Resize(); });
    FormCreate();
}

Tayrinti_siparis::~Tayrinti_siparis()
{
    FormDestroy();
}

void Tayrinti_siparis::FormCreate()
{
    asagi = new TSiparisDipAyrinti();
}

void Tayrinti_siparis::FormDestroy()
{
    delete asagi;
    asagi = nullptr;
}

void Tayrinti_siparis::KolonlariOlustur()
{
    const QString p = QStringLiteral("cxGridDBTableView1");
    zui::KolonTablosuUygula(cxGrid2, kSatirKolonlari);
    cxGrid2->SetOptions(zui::ListeSecenekleri());
    cxGrid2->SetStyles(TGridStyles::Vs2010());
    cxGrid2->SetFooterSummaries({TGridSummary{.Column = p + QStringLiteral("VERILISTARIHI"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = p + QStringLiteral("MIKTAR"), .Kind = TSummaryKind::Sum},
                                 TGridSummary{.Column = p + QStringLiteral("KALAN"), .Kind = TSummaryKind::Sum}});
}

void Tayrinti_siparis::SepetHesapla()
{
    sepet->DisableControls();
    double ara = 0, indirim = 0;
    try {
        sepet->First();
        TField* tutar = sepet->FieldByName(QStringLiteral("TUTAR"));
        TField* indTutar = sepet->FieldByName(QStringLiteral("INDIRIMTUTAR"));
        while (!sepet->Eof()) {
            ara = Yuvarla(ara + tutar->AsFloat());
            indirim = Yuvarla(indirim + indTutar->AsFloat());
            sepet->Next();
        }
    } catch (...) {
        sepet->EnableControls();
        throw;
    }
    const double net = Yuvarla(ara - indirim);
    aratoplaml->setText(FormatFloat(kTutarBicimi, ara));
    indiriml->setText(FormatFloat(kTutarBicimi, indirim));
    // A flat 20 %, whatever rates the lines carry; the difference is not rounded again.
    const double vergi = Yuvarla(net * 1.2) - net;
    vergil->setText(FormatFloat(kTutarBicimi, vergi));
    const double genel = Yuvarla(net + vergi);
    nettutarl->setText(FormatFloat(kTutarBicimi, net));
    geneltoplaml->setText(FormatFloat(kGenelToplamBicimi, genel));
    sepet->EnableControls();
    DipBilgileriYaz();
}

void Tayrinti_siparis::DipBilgileriYaz()
{
    _sipdurun->setText(asagi->Durumu());
    _teslimcinsi->setText(asagi->TeslimCinsi());
    _kargocinsi->setText(asagi->KargoCinsi());
    _kargo->setText(asagi->Kargo());
    _veren->setText(asagi->Veren());
    // Texts of the server: a memo lays out no more than a label does.
    _sizin->setPlainText(ShownPart(asagi->SizinMesaj()));
    _bizim->setPlainText(ShownPart(asagi->BizimMesaj()));
    // Blanks and control characters at both ends do not make a note.
    const QString not_ = asagi->SaticiNotu();
    qsizetype bas = 0, son = not_.size();
    while (bas < son && not_.at(bas).unicode() <= 32) ++bas;
    while (son > bas && not_.at(son - 1).unicode() <= 32) --son;
    if (son > bas) {
        _bizim->appendPlainText(QStringLiteral("----------------------"));
        _bizim->appendPlainText(QStringLiteral("Satıcı Notu:"));
        _bizim->appendPlainText(ShownPart(not_));
    }
    const QSize ekran = zui::EkranBoyutu();
    resize(ekran.width() - 100, ekran.height() - 150);
    zui::OrtalaSoldan(this, 50);
}

void Tayrinti_siparis::showEvent(QShowEvent* e)
{
    // The style is known now (it may have come after the dialog was made).
    for (QGroupBox* g : ui->Panel1->findChildren<QGroupBox*>())
        g->setMinimumWidth(qMax(g->minimumWidth(), BaslikGenisligi(g)));
    QDialog::showEvent(e);
}

void Tayrinti_siparis::KolonAyarla()
{
    cxGrid2->BeginUpdate();
    cxGrid2->ApplyTagWidths(cxGrid2->width());  // a sum of 0 leaves the widths
    cxGrid2->EndUpdate();
}

void Tayrinti_siparis::cxGrid2Resize()
{
    KolonAyarla();
}

void Tayrinti_siparis::Button1Click()
{
    close();
}

void Tayrinti_siparis::Button2Click()
{
    zui::ExcelKaydet(*cxGrid2, ExcelDosyaAdiSor());
}
