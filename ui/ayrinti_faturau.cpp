// Invoice detail dialog.
//
// Decisions taken here:
// - The five totals are read from the footer's current (first) row; an empty footer that
//   has its fields shows 0,00 five times. The header texts come from the lines' first row;
//   without lines they stay empty.
// - The header texts are read before the amount formats are set, so they show the
//   server's values as they are.
// - The best fit comes before the amount formats; the grid fits the amount columns again to
//   the amounts as formatted before it paints them, and its stretched columns give the
//   amounts their width first, so every amount shows whole inside the grid where they fit.
#include "ui/ayrinti_faturau.h"

#include "ui_ayrinti_faturau.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/guard.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/label.h"
#include "server/utils.h"
#include "ui/diyalogyardimci.h"
#include "ui/kolontablosu.h"

#include <QPushButton>

namespace {
// The amount pattern groups thousands and keeps at least one integer digit and exactly two
// decimals, so 1234.5 is shown with its thousands grouped and ending in .50, and 0 still shows a
// zero with two decimals.
const QString kTutarBicimi = QStringLiteral("#,###,##0.00");

// The lines' columns in the grid's order: name, field, caption, shown, offered in the
// header menu, Tag (width weight), kind. Plain text cells, one line each; the amounts to
// the right as their fields show them.
using K = TColumnKind;
using D = TGridColumnDef;
// Every column has Tag 1, so all carry the same width weight, and none wraps. Each Name is the
// prefix cxGridDBTableView1 followed by the field name, which KolonlariOlustur relies on when it
// builds the footer summaries' column names from that prefix.
const std::vector<TGridColumnDef> kSatirKolonlari{
    D{.Name = "cxGridDBTableView1OEMNO", .Field = "OEMNO", .Caption = "Oem No", .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKADI", .Field = "STOKADI", .Caption = "Açıklama", .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1FINISHKOD", .Field = "FINISHKOD", .Caption = "Finish Kod", .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1MARKA", .Field = "MARKA", .Caption = "Marka", .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1MODEL", .Field = "MODEL", .Caption = "Model", .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1ANAGRUP", .Field = "ANAGRUP", .Caption = "Ana Grup", .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1BIRIM", .Field = "BIRIM", .Caption = "Birim", .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_MIKTAR", .Field = "STOKHAR_MIKTAR", .Caption = "Miktar", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_TLBIRIMFIYATI", .Field = "STOKHAR_TLBIRIMFIYATI", .Caption = "Birim Fiyat", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_TLTUTAR", .Field = "STOKHAR_TLTUTAR", .Caption = "Tutar", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM1", .Field = "STOKHAR_INDIRIM1", .Caption = "%İnd1 ", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM2", .Field = "STOKHAR_INDIRIM2", .Caption = "%İnd2", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1KDV", .Field = "KDV", .Caption = "Kdv", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_TOPLAMINDIRIM", .Field = "STOKHAR_TOPLAMINDIRIM", .Caption = "İndirim Tutarı", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_TOPLAMMASRAF", .Field = "STOKHAR_TOPLAMMASRAF", .Caption = "Masraf Toplamı", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_NETTLBIRIMFIYATI", .Field = "STOKHAR_NETTLBIRIMFIYATI", .Caption = "Net Birim Fiyat", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_NETTLTUTAR", .Field = "STOKHAR_NETTLTUTAR", .Caption = "Net Tutar", .Tag = 1, .Kind = K::Number, .WordWrap = false},
    // hidden, offered in the header menu
    D{.Name = "cxGridDBTableView1OZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_HAREKETTARIHI", .Field = "STOKHAR_HAREKETTARIHI", .Caption = "Tarih", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_HAREKETTIPI2", .Field = "STOKHAR_HAREKETTIPI2", .Caption = "Türü", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1EVRAKNO", .Field = "EVRAKNO", .Caption = "Evrak No", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_TLVERGI", .Field = "STOKHAR_TLVERGI", .Caption = "Vergi", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1IRSALIYEEVRAKNO", .Field = "IRSALIYEEVRAKNO", .Caption = "İrsaliye No", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_IRSTARIHI", .Field = "STOKHAR_IRSTARIHI", .Caption = "İrsaliye Tarihi", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1SATIRACIKLMASI", .Field = "SATIRACIKLMASI", .Caption = "Açıklama", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_SAAT", .Field = "STOKHAR_SAAT", .Caption = "Saat", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_VADE", .Field = "STOKHAR_VADE", .Caption = "Vade(Gün)", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1SIPARISEVRAKNO", .Field = "SIPARISEVRAKNO", .Caption = "Sipariş EvrakNo", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1SIPARISTARIHI", .Field = "SIPARISTARIHI", .Caption = "Sipariş Tarihi", .Visible = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1IRSALIYETIP2", .Field = "IRSALIYETIP2", .Caption = "İrsaliye Tipi", .Visible = false, .Tag = 1, .WordWrap = false},
    // hidden, not offered
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM3", .Field = "STOKHAR_INDIRIM3", .Caption = "%İnd3", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM4", .Field = "STOKHAR_INDIRIM4", .Caption = "%İnd4", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM5", .Field = "STOKHAR_INDIRIM5", .Caption = "%İnd5", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM6", .Field = "STOKHAR_INDIRIM6", .Caption = "%İnd6", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM7", .Field = "STOKHAR_INDIRIM7", .Caption = "%İnd7", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_INDIRIM8", .Field = "STOKHAR_INDIRIM8", .Caption = "%İnd8", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_DOVIZBIRIMFIYATI", .Field = "STOKHAR_DOVIZBIRIMFIYATI", .Caption = "Döviz Birim Fiyat", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_DOVIZVERGI", .Field = "STOKHAR_DOVIZVERGI", .Caption = "Döviz Vergi", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_DOVIZTUTAR", .Field = "STOKHAR_DOVIZTUTAR", .Caption = "Döviz Tutar", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_PARTI", .Field = "STOKHAR_PARTI", .Caption = "Parti", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_BEDEN", .Field = "STOKHAR_BEDEN", .Caption = "Beden", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_RENK", .Field = "STOKHAR_RENK", .Caption = "Renk", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_MASRAF1", .Field = "STOKHAR_MASRAF1", .Caption = "%Masraf1", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_MASRAF2", .Field = "STOKHAR_MASRAF2", .Caption = "%Masraf2", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_DOVIZTOPLAMINDIRIM", .Field = "STOKHAR_DOVIZTOPLAMINDIRIM", .Caption = "Döviz İndirim Tutar", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_DOVIZTOPLAMMASRAF", .Field = "STOKHAR_DOVIZTOPLAMMASRAF", .Caption = "Döviz Masraf Tutarı", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_NETDOVIZBIRIMFIYATI", .Field = "STOKHAR_NETDOVIZBIRIMFIYATI", .Caption = "Net Döviz Birim Fiyat", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_NETDOVIZTUTAR", .Field = "STOKHAR_NETDOVIZTUTAR", .Caption = "Net Döviz Tutar", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_KURTL", .Field = "STOKHAR_KURTL", .Caption = "KurTL", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1SATICIADI", .Field = "SATICIADI", .Caption = "Satıcısı", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1SIPARISTIPI", .Field = "SIPARISTIPI", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1IRSALIYETIPINO", .Field = "IRSALIYETIPINO", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKCARIKOD", .Field = "STOKCARIKOD", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1SUBE_NO", .Field = "SUBE_NO", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1STOKHAR_CARINO", .Field = "STOKHAR_CARINO", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1KUR_KURSIMGE", .Field = "KUR_KURSIMGE", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1URETICIKODU", .Field = "URETICIKODU", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1DPKOD", .Field = "DPKOD", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1ENADI", .Field = "ENADI", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1PKOD", .Field = "PKOD", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1BELGENO", .Field = "BELGENO", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
    D{.Name = "cxGridDBTableView1IDNO", .Field = "IDNO", .Visible = false, .Chooser = false, .Tag = 1, .WordWrap = false},
};
}

// Sets up the generated form, copies its widgets into the public members, creates the two datasets
// and applies the column table. Only the lines' dataset is bound to the grid; the footer dataset
// alt is read only by EnIyile. The data itself is loaded from outside, after construction.
Tayrinti_fatura::Tayrinti_fatura(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tayrinti_fatura)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    // Clearing this flag removes the context-help button from the title bar and leaves the other
    // window flags as they are.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid2 = ui->cxGrid2;
    // Both members point at one grid object, so whatever is done through either name acts on the
    // same widget.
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
    // With the dialog as their Qt parent, both datasets are deleted together with the dialog, and
    // no member deletes them by hand.
    fatura = new TClientDataSet(this);
    fatura->setObjectName(QStringLiteral("fatura"));
    alt = new TClientDataSet(this);
    alt->setObjectName(QStringLiteral("alt"));
    // The column table and the grid options are set before the lines' dataset is bound to the grid
    // on the next line.
    KolonlariOlustur();
    cxGrid2->SetDataSet(fatura);
    // Button2Click calls this function on each click, so the file name is asked anew every time.
    // The function can also be replaced after construction without touching the click handler.
    ExcelDosyaAdiSor = [this] { return zui::ExcelDosyaAdiSor(this); };
    // The clicked signal's checked flag is ignored; each handler runs through gui::Guarded.
    connect(Kapat, &QPushButton::clicked, this, gui::Guarded([this](bool) { KapatClick(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
}

// The destructor is empty, but it must be defined here. The unique_ptr member destroys a
// Ui::Tayrinti_fatura, and that type is complete only in this file, after ui_ayrinti_faturau.h is
// included.
Tayrinti_fatura::~Tayrinti_fatura()
{
}

// Builds the grid's columns from kSatirKolonlari and sets the shared list options and the Vs2010
// styles. It then adds two footer summaries: a line count under the OEMNO column and a quantity
// sum under the STOKHAR_MIKTAR column. These summaries are computed by the grid and are separate
// from the five totals that EnIyile reads from alt.
void Tayrinti_fatura::KolonlariOlustur()
{
    // This prefix has to match the start of the Names in kSatirKolonlari, or the summaries below
    // would name columns that do not exist.
    const QString p = QStringLiteral("cxGridDBTableView1");
    zui::KolonTablosuUygula(cxGrid2, kSatirKolonlari);
    // The options start from the shared list settings; ColumnAutoWidth is the only one changed
    // here.
    TGridOptions o = zui::ListeSecenekleri();
    o.ColumnAutoWidth = true;  // columns stretched to the grid's width
    cxGrid2->SetOptions(o);
    cxGrid2->SetStyles(TGridStyles::Vs2010());
    cxGrid2->SetFooterSummaries({TGridSummary{.Column = p + QStringLiteral("OEMNO"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = p + QStringLiteral("STOKHAR_MIKTAR"), .Kind = TSummaryKind::Sum}});
}

// The order of steps is fixed: best fit, rewind both datasets, write the five totals from alt,
// write the five header texts from the first line, size and place the dialog, and only then format
// the float fields of the lines.
void Tayrinti_fatura::EnIyile()
{
    cxGrid2->BestFit();
    // The copies leave both datasets on their last row; the totals and the header belong
    // to the first (a dataset that was never loaded is left alone: its missing fields are
    // reported below).
    if (alt->Active()) alt->First();
    if (fatura->Active()) fatura->First();
    // Each total is looked up by its field name in alt, at alt's current row. The value is read as
    // a float and formatted with kTutarBicimi. A field missing from alt makes FieldByName raise,
    // and the remaining labels are then left unset.
    const auto tutar = [this](const char* alan) {
        return FormatFloat(kTutarBicimi, alt->FieldByName(QString::fromLatin1(alan))->AsFloat());
    };
    aratoplaml->setText(tutar("TOPLAM"));
    indiriml->setText(tutar("TOPLAMINDIRIM"));
    nettutarl->setText(tutar("MATRAH"));
    geneltoplaml->setText(tutar("KDVDAHIL"));
    vergil->setText(tutar("KDVTUTAR"));
    // DisplayText returns the field's text at fatura's current row, which the rewind above has
    // made the first line. None of the five fields has to be one of the grid's visible columns.
    const auto metin = [this](const char* alan) { return fatura->FieldByName(QString::fromLatin1(alan))->DisplayText(); };
    _tarih->setText(metin("STOKHAR_HAREKETTARIHI"));
    _evrakcinsi->setText(metin("STOKHAR_HAREKETTIPI2"));
    _saticiadi->setText(metin("SATICIADI"));
    _evrakno->setText(metin("EVRAKNO"));
    _vadegun->setText(metin("STOKHAR_VADE"));
    // The size follows the screen, not the content. A 1920 by 1080 screen gives a dialog of 1840
    // by 930.
    const QSize ekran = zui::EkranBoyutu();
    resize(ekran.width() - 80, ekran.height() - 150);
    // The 40 passed here is half of the 80 taken off the width above.
    zui::OrtalaSoldan(this, 40);
    // This runs after the header labels are filled, so formatting the lines' float fields cannot
    // change the texts already written.
    FloatAlanBicimle(fatura);
}

void Tayrinti_fatura::KapatClick()
{
    // On a dialog, close() ends a modal exec through reject, so the caller sees the dialog as
    // rejected.
    close();
}

void Tayrinti_fatura::Button2Click()
{
    // The grid is passed together with the name returned by ExcelDosyaAdiSor, so whatever that
    // function returns is what the export receives.
    zui::ExcelKaydet(*cxGrid2, ExcelDosyaAdiSor());
}
