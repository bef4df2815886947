// Invoice detail dialog.
//
// Decisions taken here:
// - The five totals are read from the footer's current (first) row; an empty footer that
//   has its fields shows 0,00 five times. The header texts come from the lines' first row;
//   without lines they stay empty.
// - The header texts are read before the amount formats are set, so they show the
//   server's values as they are.
#include "ui/ayrinti_faturau.h"

#include "ui_ayrinti_faturau.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/guard.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/label.h"
#include "server/utils.h"
#include "ui/diyalogyardimci.h"

#include <QPushButton>

namespace {
const QString kTutarBicimi = QStringLiteral("#,###,##0.00");
}

Tayrinti_fatura::Tayrinti_fatura(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tayrinti_fatura)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid2 = ui->cxGrid2;
    cxGridDBTableView1 = cxGrid2;
    _tarih = ui->_tarih;
    _evrakcinsi = ui->_evrakcinsi;
    _saticiadi = ui->_saticiadi;
    _evrakno = ui->_evrakno;
    _vadegun = ui->_vadegun;
    aratoplaml = ui->aratoplaml;
    indiriml = ui->indiriml;
    nettutarl = ui->nettutarl;
    vergil = ui->vergil;
    geneltoplaml = ui->geneltoplaml;
    Kapat = ui->Kapat;
    Button2 = ui->Button2;
    fatura = new TClientDataSet(this);
    fatura->setObjectName(QStringLiteral("fatura"));
    alt = new TClientDataSet(this);
    alt->setObjectName(QStringLiteral("alt"));
    KolonlariOlustur();
    cxGrid2->SetDataSet(fatura);
    ExcelDosyaAdiSor = [this] { return zui::ExcelDosyaAdiSor(this); };
    connect(Kapat, &QPushButton::clicked, this, gui::Guarded([this](bool) { KapatClick(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
}

Tayrinti_fatura::~Tayrinti_fatura()
{
}

void Tayrinti_fatura::KolonlariOlustur()
{
    using K = TColumnKind;
    const QString p = QStringLiteral("cxGridDBTableView1");
    // Plain text cells, one line each; the amounts to the right as their fields show them.
    const QStringList sayilar{QStringLiteral("STOKHAR_MIKTAR"), QStringLiteral("STOKHAR_TLBIRIMFIYATI"),
                              QStringLiteral("STOKHAR_TLTUTAR"), QStringLiteral("STOKHAR_INDIRIM1"),
                              QStringLiteral("STOKHAR_INDIRIM2"), QStringLiteral("KDV"),
                              QStringLiteral("STOKHAR_TOPLAMINDIRIM"), QStringLiteral("STOKHAR_TOPLAMMASRAF"),
                              QStringLiteral("STOKHAR_NETTLBIRIMFIYATI"), QStringLiteral("STOKHAR_NETTLTUTAR")};
    const auto kolon = [&](const char* alan, const char* baslik, bool gorunur = true, bool secilir = true) {
        const QString f = QString::fromLatin1(alan);
        TGridColumnDef d{.Name = p + f, .Field = f, .Caption = QString::fromUtf8(baslik), .Visible = gorunur,
                         .Chooser = secilir, .Kind = sayilar.contains(f) ? K::Number : K::Text};
        d.WordWrap = false;
        return d;
    };
    const auto gizli = [&](const char* alan, const char* baslik, bool secilir) { return kolon(alan, baslik, false, secilir); };
    cxGrid2->AddColumns(std::vector<TGridColumnDef>{
        kolon("OEMNO", "Oem No"),
        kolon("STOKADI", "Açıklama"),
        kolon("FINISHKOD", "Finish Kod"),
        kolon("MARKA", "Marka"),
        kolon("MODEL", "Model"),
        kolon("ANAGRUP", "Ana Grup"),
        kolon("BIRIM", "Birim"),
        kolon("STOKHAR_MIKTAR", "Miktar"),
        kolon("STOKHAR_TLBIRIMFIYATI", "Birim Fiyat"),
        kolon("STOKHAR_TLTUTAR", "Tutar"),
        kolon("STOKHAR_INDIRIM1", "%İnd1 "),
        kolon("STOKHAR_INDIRIM2", "%İnd2"),
        kolon("KDV", "Kdv"),
        kolon("STOKHAR_TOPLAMINDIRIM", "İndirim Tutarı"),
        kolon("STOKHAR_TOPLAMMASRAF", "Masraf Toplamı"),
        kolon("STOKHAR_NETTLBIRIMFIYATI", "Net Birim Fiyat"),
        kolon("STOKHAR_NETTLTUTAR", "Net Tutar"),
        // hidden, offered to the user
        gizli("OZELKOD", "Özel Kod", true),
        gizli("BARKOD", "Barkod", true),
        gizli("STOKHAR_HAREKETTARIHI", "Tarih", true),
        gizli("STOKHAR_HAREKETTIPI2", "Türü", true),
        gizli("EVRAKNO", "Evrak No", true),
        gizli("STOKHAR_TLVERGI", "Vergi", true),
        gizli("IRSALIYEEVRAKNO", "İrsaliye No", true),
        gizli("STOKHAR_IRSTARIHI", "İrsaliye Tarihi", true),
        gizli("SATIRACIKLMASI", "Açıklama", true),
        gizli("STOKHAR_SAAT", "Saat", true),
        gizli("STOKHAR_VADE", "Vade(Gün)", true),
        gizli("SIPARISEVRAKNO", "Sipariş EvrakNo", true),
        gizli("SIPARISTARIHI", "Sipariş Tarihi", true),
        gizli("IRSALIYETIP2", "İrsaliye Tipi", true),
        // hidden, not offered
        gizli("STOKHAR_INDIRIM3", "%İnd3", false),
        gizli("STOKHAR_INDIRIM4", "%İnd4", false),
        gizli("STOKHAR_INDIRIM5", "%İnd5", false),
        gizli("STOKHAR_INDIRIM6", "%İnd6", false),
        gizli("STOKHAR_INDIRIM7", "%İnd7", false),
        gizli("STOKHAR_INDIRIM8", "%İnd8", false),
        gizli("STOKHAR_DOVIZBIRIMFIYATI", "Döviz Birim Fiyat", false),
        gizli("STOKHAR_DOVIZVERGI", "Döviz Vergi", false),
        gizli("STOKHAR_DOVIZTUTAR", "Döviz Tutar", false),
        gizli("STOKHAR_PARTI", "Parti", false),
        gizli("STOKHAR_BEDEN", "Beden", false),
        gizli("STOKHAR_RENK", "Renk", false),
        gizli("STOKHAR_MASRAF1", "%Masraf1", false),
        gizli("STOKHAR_MASRAF2", "%Masraf2", false),
        gizli("STOKHAR_DOVIZTOPLAMINDIRIM", "Döviz İndirim Tutar", false),
        gizli("STOKHAR_DOVIZTOPLAMMASRAF", "Döviz Masraf Tutarı", false),
        gizli("STOKHAR_NETDOVIZBIRIMFIYATI", "Net Döviz Birim Fiyat", false),
        gizli("STOKHAR_NETDOVIZTUTAR", "Net Döviz Tutar", false),
        gizli("STOKHAR_KURTL", "KurTL", false),
        gizli("SATICIADI", "Satıcısı", false),
        gizli("SIPARISTIPI", "", false),
        gizli("IRSALIYETIPINO", "", false),
        gizli("STOKCARIKOD", "", false),
        gizli("SUBE_NO", "", false),
        gizli("STOKHAR_CARINO", "", false),
        gizli("KUR_KURSIMGE", "", false),
        gizli("URETICIKODU", "", false),
        gizli("DPKOD", "", false),
        gizli("ENADI", "", false),
        gizli("PKOD", "", false),
        gizli("BELGENO", "", false),
        gizli("IDNO", "", false),
    });
    TGridOptions o = cxGrid2->Options();
    o.ReadOnly = true;
    o.IncSearch = true;
    o.FilterButtons = true;
    o.QuickCustomization = true;
    o.GroupByBox = false;
    o.Sorting = true;
    o.HeaderHeight = 40;
    o.RowHeight = 40;
    o.Footer = true;
    o.ColumnAutoWidth = true;  // columns stretched to the grid's width
    cxGrid2->SetOptions(o);
    cxGrid2->SetStyles(TGridStyles::Vs2010());
    cxGrid2->SetFooterSummaries({TGridSummary{.Column = p + QStringLiteral("OEMNO"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = p + QStringLiteral("STOKHAR_MIKTAR"), .Kind = TSummaryKind::Sum}});
}

void Tayrinti_fatura::EnIyile()
{
    cxGrid2->BestFit();
    // The copies leave both datasets on their last row; the totals and the header belong
    // to the first (a dataset that was never loaded is left alone: its missing fields are
    // reported below).
    if (alt->Active()) alt->First();
    if (fatura->Active()) fatura->First();
    const auto tutar = [this](const char* alan) {
        return FormatFloat(kTutarBicimi, alt->FieldByName(QString::fromLatin1(alan))->AsFloat());
    };
    aratoplaml->setText(tutar("TOPLAM"));
    indiriml->setText(tutar("TOPLAMINDIRIM"));
    nettutarl->setText(tutar("MATRAH"));
    geneltoplaml->setText(tutar("KDVDAHIL"));
    vergil->setText(tutar("KDVTUTAR"));
    const auto metin = [this](const char* alan) { return fatura->FieldByName(QString::fromLatin1(alan))->DisplayText(); };
    _tarih->setText(metin("STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(metin("STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(metin("SATICIADI"));
    _evrakno->setText(metin("EVRAKNO"));
    _vadegun->setText(metin("STOKHAR_VADE"));
    const QSize ekran = zui::EkranBoyutu();
    resize(ekran.width() - 80, ekran.height() - 150);
    zui::OrtalaSoldan(this, 40);
    FloatAlanBicimle(fatura);
}

void Tayrinti_fatura::KapatClick()
{
    close();
}

void Tayrinti_fatura::Button2Click()
{
    zui::ExcelKaydet(*cxGrid2, ExcelDosyaAdiSor());
}
