// Order detail dialog.
//
// Decisions taken here:
// - A line whose TUTAR or INDIRIMTUTAR is empty adds 0 to its total.
// - The grand total shows at least two integer digits ("#,###,##00.00"), the other four
//   labels the usual amount format.
// - The totals step reads the lines' dataset as it is: when the lines were never loaded,
//   it fails on the closed dataset and the opener's guard reports it.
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

#include <QPlainTextEdit>
#include <QPushButton>

namespace {
const QString kTutarBicimi = QStringLiteral("#,###,##0.00");
const QString kGenelToplamBicimi = QStringLiteral("#,###,##00.00");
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
    using K = TColumnKind;
    const QString p = QStringLiteral("cxGridDBTableView1");
    const auto kolon = [&](const char* alan, const QString& baslik, int tag, K kind = K::Text) {
        return TGridColumnDef{.Name = p + QString::fromLatin1(alan), .Field = QString::fromLatin1(alan),
                              .Caption = baslik, .Tag = tag, .Kind = kind};
    };
    const auto gizli = [&](const char* alan, const QString& baslik, int tag, bool secilir) {
        return TGridColumnDef{.Name = p + QString::fromLatin1(alan), .Field = QString::fromLatin1(alan),
                              .Caption = baslik, .Visible = false, .Chooser = secilir, .Tag = tag};
    };
    cxGrid2->AddColumns(std::vector<TGridColumnDef>{
        kolon("VERILISTARIHI", QStringLiteral("Sipariş Tarihi"), 1),
        kolon("BARKOD", QStringLiteral("Barkod"), 2),
        kolon("FINISHKOD", QStringLiteral("FinishKod"), 2),
        kolon("OEMNO", QStringLiteral("OEMNo"), 2),
        kolon("STOKADI", QStringLiteral("Stok Açıklama"), 3),
        kolon("MIKTAR", QStringLiteral("Miktar"), 1, K::Number),
        kolon("BIRIMFIYAT", QStringLiteral("Birim Fiyat"), 1, K::Number),
        kolon("TUTAR", QStringLiteral("Tutar"), 1, K::Number),
        kolon("INDIRIMYAZI", QStringLiteral("İn.Oranı%"), 2, K::Label),
        kolon("NETBIRIMFIYAT", QStringLiteral("Net Fiyat"), 1, K::Number),
        kolon("KDV", QString(), 1, K::Number),
        kolon("VERGITUTARI", QStringLiteral("Vergi Tutarı"), 1, K::Number),
        kolon("NETTUTAR", QStringLiteral("Net Tutar"), 1, K::Number),
        kolon("VEREN", QStringLiteral("Veren"), 1),
        kolon("TESLIMEDILEN", QStringLiteral("Teslim Edilen"), 1, K::Number),
        kolon("KALAN", QStringLiteral("Kalan Bakiye"), 1, K::Number),
        // hidden, offered to the user
        gizli("SIPARISNO", QStringLiteral("Sipariş No"), 0, true),
        gizli("TARIH", QStringLiteral("Tarih"), 1, true),
        gizli("INDIRIMORANI1", QStringLiteral("İn.Oranı%"), 1, true),
        gizli("INDIRIMORANI2", QString(), 1, true),
        gizli("INDIRIMORANI3", QString(), 1, true),
        gizli("INDIRIMORANI4", QString(), 1, true),
        gizli("KUR", QStringLiteral("Kur"), 1, true),
        gizli("SAAT", QStringLiteral("Saat"), 1, true),
        gizli("ACIKLAMA", QStringLiteral("Açıklama"), 1, true),
        gizli("OEM1", QString(), 1, true),
        gizli("OEM2", QString(), 1, true),
        gizli("OEM3", QString(), 1, true),
        gizli("OEM4", QString(), 1, true),
        gizli("DIGERADI", QString(), 1, true),
        gizli("DPKOD", QString(), 1, true),
        gizli("MARKA", QStringLiteral("Marka"), 1, true),
        gizli("MODEL", QStringLiteral("Model"), 1, true),
        gizli("ANAGRUP", QStringLiteral("Ana Grup"), 1, true),
        gizli("OZELKOD", QStringLiteral("Özel Kod"), 1, true),
        gizli("PKOD", QString(), 1, true),
        // hidden, not offered
        gizli("SIRANO", QString(), 0, false),
        gizli("CARINO", QString(), 0, false),
        gizli("AKTAR", QString(), 0, false),
        gizli("STOKNO", QString(), 0, false),
        gizli("TESLIM", QString(), 0, false),
        gizli("KARGO", QString(), 0, false),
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
    });
    TGridOptions o = cxGrid2->Options();
    o.ReadOnly = true;
    o.IncSearch = true;
    o.FilterButtons = true;
    o.QuickCustomization = true;
    o.GroupByBox = false;
    o.HeaderHeight = 40;
    o.RowHeight = 40;
    o.Footer = true;
    cxGrid2->SetOptions(o);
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
    _sizin->setPlainText(asagi->SizinMesaj());
    _bizim->setPlainText(asagi->BizimMesaj());
    // Blanks and control characters at both ends do not make a note.
    const QString not_ = asagi->SaticiNotu();
    qsizetype bas = 0, son = not_.size();
    while (bas < son && not_.at(bas).unicode() <= 32) ++bas;
    while (son > bas && not_.at(son - 1).unicode() <= 32) --son;
    if (son > bas) {
        _bizim->appendPlainText(QStringLiteral("----------------------"));
        _bizim->appendPlainText(QStringLiteral("Satıcı Notu:"));
        _bizim->appendPlainText(not_);
    }
    const QSize ekran = zui::EkranBoyutu();
    resize(ekran.width() - 100, ekran.height() - 150);
    zui::OrtalaSoldan(this, 50);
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
