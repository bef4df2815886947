// Stock movements dialog.
#include "ui/hareket_stoku.h"
#include "ui/diyalogyardimci.h"

#include "ui_hareket_stoku.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/guard.h"
#include "platform/widgets/grid/datagrid.h"
#include "ui/kolontablosu.h"

#include <QPushButton>

namespace {

// The movements' columns in the grid's order: name, field, shown, width (none: the
// grid's), Tag (width weight), kind. No column has a caption of its own; every hidden one
// may be shown by the user.
using K = TColumnKind;
using D = TGridColumnDef;
// Each Name is the prefix cxGrid1DBTableView1 plus the field. KolonlariOlustur builds its footer
// summaries from that same prefix and field, so a renamed column loses its summary. Every row
// carries Tag 1. Only quantity, price, tax, discount, cost and total fields are of kind Number.
// BARKOD, INDIRIM1 to INDIRIM8, MASRAF1, MASRAF2, TOPLAMMASRAF, VADE, STOKCARIKOD and SATICI start
// hidden.
const std::vector<TGridColumnDef> kHareketKolonlari{
    D{.Name = "cxGrid1DBTableView1BARKOD", .Field = "BARKOD", .Visible = false, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1TARIH", .Field = "TARIH", .Width = 89, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1TURU", .Field = "TURU", .Width = 171, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1EVRAKSERI", .Field = "EVRAKSERI", .Width = 97, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1EVRAKSIRA", .Field = "EVRAKSIRA", .Width = 124, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1MIKTAR", .Field = "MIKTAR", .Width = 96, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1TLBIRIMFIYAT", .Field = "TLBIRIMFIYAT", .Width = 130, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1TLVERGI", .Field = "TLVERGI", .Width = 88, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1TLTUTAR", .Field = "TLTUTAR", .Width = 128, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM1", .Field = "INDIRIM1", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM2", .Field = "INDIRIM2", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM3", .Field = "INDIRIM3", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM4", .Field = "INDIRIM4", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM5", .Field = "INDIRIM5", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM6", .Field = "INDIRIM6", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM7", .Field = "INDIRIM7", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1INDIRIM8", .Field = "INDIRIM8", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1TOPLAMINDIRIM", .Field = "TOPLAMINDIRIM", .Width = 146, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1MASRAF1", .Field = "MASRAF1", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1MASRAF2", .Field = "MASRAF2", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1TOPLAMMASRAF", .Field = "TOPLAMMASRAF", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1NETBIRIMFIYAT", .Field = "NETBIRIMFIYAT", .Width = 169, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1NETTLTUTAR", .Field = "NETTLTUTAR", .Width = 126, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1VADE", .Field = "VADE", .Visible = false, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1STOKCARIKOD", .Field = "STOKCARIKOD", .Visible = false, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1KDVDAHILBIRIMFIYAT", .Field = "KDVDAHILBIRIMFIYAT", .Width = 184, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1KDVDAHILTUTAR", .Field = "KDVDAHILTUTAR", .Width = 163, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1SATICI", .Field = "SATICI", .Visible = false, .Tag = 1},
};

}  // namespace

Thareket_stok::Thareket_stok(QWidget* AOwner, dbx::TDataPacket _data) : QDialog(AOwner), ui(new Ui::Thareket_stok)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    // Clearing this flag removes the "?" button from the title bar.
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid1 = ui->cxGrid1;
    // Both names point to one grid, so any code that uses either name acts on the same widget.
    cxGrid1DBTableView1 = cxGrid1;
    Button1 = ui->Button1;
    // The dialog is the dataset's Qt parent, so the dataset is deleted with the dialog; the class
    // frees it nowhere else.
    har = new TClientDataSet(this);
    har->setObjectName(QStringLiteral("har"));
    // The columns are defined before any data is loaded and before the dataset is attached to the
    // grid below.
    KolonlariOlustur();
    // The packet is moved in between DisableControls and EnableControls, so controls linked to
    // `har` are not notified during the load.
    har->DisableControls();
    har->SetData(std::move(_data));
    har->EnableControls();
    cxGrid1->SetDataSet(har);
    // The clicked signal's bool argument is dropped. As with the other buttons in these forms, the
    // handler runs wrapped by gui::Guarded.
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
}

// The destructor is defined here, where ui_hareket_stoku.h makes Ui::Thareket_stok complete. The
// header only forward-declares it, and the unique_ptr `ui` needs the full type to delete it.
Thareket_stok::~Thareket_stok()
{
}

void Thareket_stok::KolonlariOlustur()
{
    // Adding a field name to this prefix gives a column's Name, as in the table, e.g. p + "MIKTAR"
    // names the MIKTAR column.
    const QString p = QStringLiteral("cxGrid1DBTableView1");
    zui::KolonTablosuUygula(cxGrid1, kHareketKolonlari);
    // The list set already turns the footer on, which the summaries below need. The only change
    // here is the indicator column, from 0 to 5 pixels wide.
    TGridOptions o = zui::ListeSecenekleri();
    o.IndicatorWidth = 5;
    cxGrid1->SetOptions(o);
    // Alternating rows under a dark header in bold white text (the grid's standard look).
    cxGrid1->SetStyles(TGridStyles{});
    // A record count under MIKTAR, not the sum of the quantities.
    cxGrid1->SetFooterSummaries({TGridSummary{.Column = p + QStringLiteral("MIKTAR"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = p + QStringLiteral("NETBIRIMFIYAT"), .Kind = TSummaryKind::Average},
                                 TGridSummary{.Column = p + QStringLiteral("NETTLTUTAR"), .Kind = TSummaryKind::Average},
                                 TGridSummary{.Column = p + QStringLiteral("KDVDAHILBIRIMFIYAT"), .Kind = TSummaryKind::Average},
                                 TGridSummary{.Column = p + QStringLiteral("KDVDAHILTUTAR"), .Kind = TSummaryKind::Average}});
}

void Thareket_stok::Button1Click()
{
    // For a visible QDialog, close() ends in reject(), so a caller waiting in exec() gets
    // QDialog::Rejected.
    close();
}
