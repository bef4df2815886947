// Order movements dialog.
//
// Decisions taken here:
// - An answer that is a table without columns is broken, not an empty list: its error
//   reaches the default error display and the dialog is not shown, as for a server error.
#include "ui/tumsiparislerU.h"

#include "ui_tumsiparislerU.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxreader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagelist.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "ui/diyalogyardimci.h"
#include "ui/kolontablosu.h"
#include "ui/okuyucukopya.h"
#include "ui/unit1_resimler.h"

#include <QPushButton>

namespace {

// The movements' columns in the grid's order: name, field, caption, shown, offered in the
// header menu, width (none: the grid's), Tag (width weight), kind.
using K = TColumnKind;
using D = TGridColumnDef;
// Every entry has Tag 1, so with the auto width set in KolonlariOlustur no column weighs more than
// another. Entries without a width, such as DURUM, keep the grid's own. The footer summaries find
// their columns by the Name given here, so renaming the VERILISTARIHI, MIKTAR or KALAN entries
// must be matched there.
const std::vector<TGridColumnDef> kHareketKolonlari{
    D{.Name = "cxGridDBTableView1VERILISTARIHI", .Field = "VERILISTARIHI", .Caption = "Sipariş Tarihi", .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 196, .Tag = 1},
    D{.Name = "cxGridDBTableView1FINISHKOD", .Field = "FINISHKOD", .Caption = "FinishKod", .Width = 169, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEMNO", .Field = "OEMNO", .Caption = "OEMNo", .Width = 178, .Tag = 1},
    D{.Name = "cxGridDBTableView1STOKADI", .Field = "STOKADI", .Caption = "Stok Açıklama", .Width = 291, .Tag = 1},
    D{.Name = "cxGridDBTableView1MIKTAR", .Field = "MIKTAR", .Caption = "Miktar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1BIRIMFIYAT", .Field = "BIRIMFIYAT", .Caption = "Birim Fiyat", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1TUTAR", .Field = "TUTAR", .Caption = "Tutar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMORANI1", .Field = "INDIRIMORANI1", .Caption = "İn.Oranı%", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1NETBIRIMFIYAT", .Field = "NETBIRIMFIYAT", .Caption = "Net Fiyat", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KDV", .Field = "KDV", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VERGITUTARI", .Field = "VERGITUTARI", .Caption = "Vergi Tutarı", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1NETTUTAR", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VEREN", .Field = "VEREN", .Caption = "Veren", .Width = 133, .Tag = 1},
    D{.Name = "cxGridDBTableView1TESLIMEDILEN", .Field = "TESLIMEDILEN", .Caption = "Teslim Edilen", .Width = 74, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KALAN", .Field = "KALAN", .Caption = "Kalan Bakiye", .Width = 74, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1DURUM", .Field = "DURUM", .Caption = "Durum", .Tag = 1, .Kind = K::PictureByValue, .ImageMap = zui::DurumResimSirasi()},
    // hidden, offered in the header menu; these take their place after the name, as IDNO
    // has two columns
    D{.Name = "cxGridDBTableView1TARIH1", .Field = "TARIH", .Caption = "Tarih", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KUR2", .Field = "KUR", .Caption = "Kur", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1SAAT3", .Field = "SAAT", .Caption = "Saat", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ACIKLAMA4", .Field = "ACIKLAMA", .Caption = "Açıklama", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM15", .Field = "OEM1", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM36", .Field = "OEM3", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM27", .Field = "OEM2", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM48", .Field = "OEM4", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1DIGERADI9", .Field = "DIGERADI", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1DPKOD10", .Field = "DPKOD", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1MARKA11", .Field = "MARKA", .Caption = "Marka", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1MODEL12", .Field = "MODEL", .Caption = "Model", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ANAGRUP13", .Field = "ANAGRUP", .Caption = "Ana Grup", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1OZELKOD14", .Field = "OZELKOD", .Caption = "Özel Kod", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1PKOD15", .Field = "PKOD", .Visible = false, .Tag = 1},
    // hidden, not offered
    D{.Name = "cxGridDBTableView1SIRANO16", .Field = "SIRANO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1SIPARISNO17", .Field = "SIPARISNO", .Caption = "Sipariş No", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1AKTAR18", .Field = "AKTAR", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1STOKNO19", .Field = "STOKNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ILKFIYAT20", .Field = "ILKFIYAT", .Caption = "İlk Fiyat", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI221", .Field = "INDIRIMORANI2", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMORANI322", .Field = "INDIRIMORANI3", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1INDIRIMTUTAR23", .Field = "INDIRIMTUTAR", .Caption = "İndirim Tutar", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KURTL24", .Field = "KURTL", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1VERENIDNO25", .Field = "VERENIDNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1TESLIMID26", .Field = "TESLIMID", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KARGOID27", .Field = "KARGOID", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1IDNO28", .Field = "IDNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1VERENSIRANO29", .Field = "VERENSIRANO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1CARIKOD30", .Field = "CARIKOD", .Caption = "Cari Kod", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1CARIADI31", .Field = "CARIADI", .Caption = "Cari Adı", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1STOK_STOKNO32", .Field = "STOK_STOKNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1URETICIKODU33", .Field = "URETICIKODU", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1TESLIM34", .Field = "TESLIM", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1KARGO35", .Field = "KARGO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1IDNO36", .Field = "IDNO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1STOKHAR_NO37", .Field = "STOKHAR_NO", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ELDEKI38", .Field = "ELDEKI", .Caption = "Eldeki", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1ALINANSIPARIS39", .Field = "ALINANSIPARIS", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView1VERILENSIPARIS40", .Field = "VERILENSIPARIS", .Visible = false, .Chooser = false, .Tag = 1},
};

}  // namespace

// The dialog is built empty. Rows arrive only through Getir, which reads bagim, bilgi and stokno,
// so those must hold their values before it is called; Goster then sizes the window to the screen.
Ttumsiparisler::Ttumsiparisler(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Ttumsiparisler)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    // Only the help button hint is cleared here; every other flag the form set stays as it was.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid1 = ui->cxGrid1;
    cxGridDBTableView1 = cxGrid1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    // The row store is a child of the dialog, so Qt frees it together with the dialog.
    bakiyesepet = new TClientDataSet(this);
    bakiyesepet->setObjectName(QStringLiteral("bakiyesepet"));
    // The status pictures are made before the columns because KolonlariOlustur hands their raw
    // pointer to the DURUM column; imagedurum keeps them alive for as long as the dialog lives.
    imagedurum = zui::DurumResimleri();
    KolonlariOlustur();
    cxGrid1->SetDataSet(bakiyesepet);
    // This is a seam: the Excel export asks for its file name through it, so a test can make it
    // return a fixed name without showing the question.
    ExcelDosyaAdiSor = [this] { return zui::ExcelDosyaAdiSor(this); };
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
}

// The generated form is freed through ui, and the child objects through Qt's parent ownership.
Ttumsiparisler::~Ttumsiparisler()
{
}

void Ttumsiparisler::KolonlariOlustur()
{
    // Summary columns are named by the table's Name, which is this prefix plus the field, for
    // example "cxGridDBTableView1" + "KALAN".
    const QString p = QStringLiteral("cxGridDBTableView1");
    // The map ties the DURUM column, the only one of kind PictureByValue, to the status pictures.
    zui::KolonTablosuUygula(cxGrid1, kHareketKolonlari, {{"DURUM", imagedurum.get()}});
    TGridOptions o = zui::ListeSecenekleri();
    o.ColumnAutoWidth = true;  // columns stretched to the grid's width
    cxGrid1->SetOptions(o);
    cxGrid1->SetStyles(TGridStyles::Vs2010());
    // The footer counts the rows under the order date and totals the quantity and the remaining
    // balance.
    cxGrid1->SetFooterSummaries({TGridSummary{.Column = p + QStringLiteral("VERILISTARIHI"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = p + QStringLiteral("MIKTAR"), .Kind = TSummaryKind::Sum},
                                 TGridSummary{.Column = p + QStringLiteral("KALAN"), .Kind = TSummaryKind::Sum}});
}

// Fills the grid with the account's order movements for one stock item. The account number comes
// from the login record bilgi and the item from stokno.
void Ttumsiparisler::Getir()
{
    // One attempt; a failure reaches the default error display.
    SunucuCagir(bagim.get(), TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        // The reader is taken through KolonluOkuyucu together with the call's name. An answer
        // without columns is therefore treated as an error, as the decision above says, before the
        // data set is touched.
        TDBXReader* okuyucu = zui::KolonluOkuyucu(px.TumSiparislerVer(bilgi->CARINO(), stokno), "TumSiparislerVer");
        // Controls are disabled while rows are copied, so the grid is not refreshed row by row.
        // Both paths re-enable them exactly once, and the catch does so before passing the error
        // on, so a failed copy never leaves the grid frozen.
        bakiyesepet->DisableControls();
        try {
            bakiyesepet->CopyFromReader(okuyucu);
            FloatAlanBicimle(bakiyesepet);
        } catch (...) {
            bakiyesepet->EnableControls();
            throw;
        }
        bakiyesepet->EnableControls();
    });
}

void Ttumsiparisler::Goster()
{
    // Sizes the window from the screen. On a 1920 x 1080 screen it becomes 1820 x 930 at (50, 50),
    // which leaves 50 pixels on the right and 100 below. resize counts the client area while move
    // places the frame, so the frame's border takes a little more room than that.
    const QSize ekran = zui::EkranBoyutu();
    resize(ekran.width() - 100, ekran.height() - 150);
    move(50, 50);  // the frame's corner, not the client area's
}

void Ttumsiparisler::Button1Click()
{
    // Closing a shown QDialog rejects it, so a modal exec returns Rejected; nothing is passed back
    // to the opener.
    close();
}

void Ttumsiparisler::Button2Click()
{
    // Asks for the file name on each click through the seam, then writes the grid to that file.
    zui::ExcelKaydet(*cxGrid1, ExcelDosyaAdiSor());
}
