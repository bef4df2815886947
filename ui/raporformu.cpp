// Reports.
//
// Decisions taken here:
// - The two lists are opened empty with their declared fields when the dialog is made, so
//   that both grids show their columns before the first "Göster".
// - Whatever fails after the connection is open, the proxy is released and the clone
//   closed before the error reaches the default error display.
#include "ui/raporformu.h"
#include "ui/diyalogyardimci.h"

#include "ui_raporformu.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/rtl/datetime.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"
#include "ui/kolontablosu.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QDate>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

using FT = dbx::TFieldType;

// The two lists' columns: name, field, caption (none: the field's name), shown, width.
using D = TGridColumnDef;
// Column table for the orders grid, in the grid's order rather than the order of siparis's field
// defs. Each Name is the prefix "cxGrid1DBTableView1" plus the field. The constructor builds
// summary and group column names the same way (p1 + field), so renaming an entry here also means
// changing those strings. SATICIADI is hidden, yet it is still the sort and group column.
const std::vector<TGridColumnDef> kSiparisKolonlari{
    D{.Name = "cxGrid1DBTableView1SATICIADI", .Field = "SATICIADI", .Visible = false, .Width = 68},
    D{.Name = "cxGrid1DBTableView1TARIH", .Field = "TARIH", .Width = 60},
    D{.Name = "cxGrid1DBTableView1IDNO", .Field = "IDNO", .Visible = false, .Width = 42},
    D{.Name = "cxGrid1DBTableView1VERGI", .Field = "VERGI", .Width = 120},
    D{.Name = "cxGrid1DBTableView1NETTUTAR", .Field = "NETTUTAR", .Width = 114},
    D{.Name = "cxGrid1DBTableView1TUTAR", .Field = "TUTAR", .Width = 114},
    D{.Name = "cxGrid1DBTableView1CARINO", .Field = "CARINO", .Visible = false, .Width = 46},
    D{.Name = "cxGrid1DBTableView1KUR", .Field = "KUR", .Visible = false, .Width = 28},
    D{.Name = "cxGrid1DBTableView1KURTL", .Field = "KURTL", .Visible = false, .Width = 41},
    D{.Name = "cxGrid1DBTableView1VERENIDNO", .Field = "VERENIDNO", .Visible = false, .Width = 69},
    D{.Name = "cxGrid1DBTableView1KARGO", .Field = "KARGO", .Width = 90},
    D{.Name = "cxGrid1DBTableView1TESLIM", .Field = "TESLIM", .Width = 52},
    D{.Name = "cxGrid1DBTableView1VEREN", .Field = "VEREN", .Width = 130},
    D{.Name = "cxGrid1DBTableView1CARIKOD", .Field = "CARIKOD", .Width = 136},
    D{.Name = "cxGrid1DBTableView1CARIADI", .Field = "CARIADI", .Width = 415},
    D{.Name = "cxGrid1DBTableView1DURUM", .Field = "DURUM", .Width = 119},
    D{.Name = "cxGrid1DBTableView1KARGOADI", .Field = "KARGOADI", .Width = 158},
};
// Column table for the items-sold grid. Its prefix is "cxGridDBTableView1", not the orders grid's
// prefix, and it must match p2 in the constructor. All eight columns are shown, and the four
// numeric ones get footer sums.
const std::vector<TGridColumnDef> kStokKolonlari{
    D{.Name = "cxGridDBTableView1BARKOD", .Field = "BARKOD", .Width = 200},
    D{.Name = "cxGridDBTableView1KOD", .Field = "KOD", .Width = 133},
    D{.Name = "cxGridDBTableView1ADI", .Field = "ADI", .Width = 317},
    D{.Name = "cxGridDBTableView1DEPARTMAN", .Field = "DEPARTMAN", .Width = 94},
    D{.Name = "cxGridDBTableView1MIKTAR", .Field = "MIKTAR", .Width = 86},
    D{.Name = "cxGridDBTableView1NETTUTAR", .Field = "NETTUTAR", .Width = 120},
    D{.Name = "cxGridDBTableView1TLVERGI", .Field = "TLVERGI", .Width = 113},
    D{.Name = "cxGridDBTableView1TUTAR", .Field = "TUTAR", .Width = 150},
};

// Scope guard that calls EnableControls when the fetch lambda ends, whether it returns or throws
// out of CopyFromReader or FloatAlanBicimle. This keeps a failed copy from leaving the grid
// frozen. It is declared right after DisableControls so each disable has exactly one matching
// enable.
struct TKontrolAc {
    TClientDataSet* ds;
    ~TKontrolAc() { ds->EnableControls(); }
};

// Builds a tab page owned by pc, with a zero-margin vertical layout. The grid added to it later
// then fills the page. The constructor calls layout()->addWidget on the result, so the page must
// have its layout before it is returned.
TTabSheet* Sayfa(TPageControl* pc, const char* ad, const QString& baslik)
{
    auto* t = new TTabSheet(pc);
    t->setObjectName(QString::fromLatin1(ad));
    t->SetCaption(baslik);
    t->setLayout(new QVBoxLayout);
    t->layout()->setContentsMargins(0, 0, 0, 0);
    return t;
}

}  // namespace

Traporform::Traporform(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Traporform)
{
    ui->setupUi(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    tarih1 = ui->tarih1;
    tarih2 = ui->tarih2;
    Button1 = ui->Button1;

    PageControl1 = new TPageControl(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    PageControl1->SetTabHeight(28);
    zui::FormuHazirla(this);
    // The tabs appear in the order they are made here. The orders page comes first and is also the
    // page made active at the end of the constructor.
    tabsiparis = Sayfa(PageControl1, "tabsiparis", QStringLiteral("Alınan Siparişler"));
    tabstok = Sayfa(PageControl1, "tabstok", QStringLiteral("Satılan Stoklar"));
    ui->anaLayout->addWidget(PageControl1, 1);

    siparis = new TClientDataSet(this);
    siparis->setObjectName(QStringLiteral("siparis"));
    struct A {
        const char* ad;
        FT tip;
        int boy;
    };
    // Field defs for siparis. The length is only meaningful for strings; numeric and date fields
    // pass 0. Because these defs exist, CopyFromReader in AlinanSiparislerAl fills rows into these
    // columns instead of taking the server's.
    for (const A& a : {A{"SATICIADI", FT::String, 50}, A{"IDNO", FT::Float, 0}, A{"CARINO", FT::Integer, 0},
                       A{"TARIH", FT::DateTime, 0}, A{"KUR", FT::String, 5}, A{"KURTL", FT::Float, 0},
                       A{"VERENIDNO", FT::Integer, 0}, A{"KARGO", FT::String, 50}, A{"TESLIM", FT::String, 50},
                       A{"VEREN", FT::String, 50}, A{"CARIKOD", FT::String, 25}, A{"CARIADI", FT::String, 100},
                       A{"DURUM", FT::String, 100}, A{"KARGOADI", FT::String, 50}, A{"VERGI", FT::Float, 0},
                       A{"NETTUTAR", FT::Float, 0}, A{"TUTAR", FT::Float, 0}})
        siparis->AddFieldDef(QString::fromLatin1(a.ad), a.tip, a.boy);
    stok = new TClientDataSet(this);
    stok->setObjectName(QStringLiteral("stok"));
    for (const A& a : {A{"BARKOD", FT::String, 50}, A{"KOD", FT::String, 50}, A{"ADI", FT::String, 100},
                       A{"DEPARTMAN", FT::String, 50}, A{"MIKTAR", FT::Float, 0}, A{"NETTUTAR", FT::Float, 0},
                       A{"TLVERGI", FT::Float, 0}, A{"TUTAR", FT::Float, 0}})
        stok->AddFieldDef(QString::fromLatin1(a.ad), a.tip, a.boy);
    // Open only after every AddFieldDef, so each list opens empty with its full set of columns.
    siparis->Open();
    stok->Open();

    // Grouped by the user, a footer under every group.
    TGridOptions o = zui::ListeSecenekleri();
    o.GroupByBox = true;
    o.GroupFooters = true;
    o.RowHeight = 24;
    o.HeaderHeight = 28;

    cxGrid1 = new DataGrid(tabsiparis);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1;
    tabsiparis->layout()->addWidget(cxGrid1);
    const QString p1 = QStringLiteral("cxGrid1DBTableView1");
    zui::KolonTablosuUygula(cxGrid1, kSiparisKolonlari);
    TGridOptions o1 = o;
    o1.IndicatorWidth = 12;
    cxGrid1->SetOptions(o1);
    // Used for both the footer and each group's footer. TUTAR is summed and TARIH counted, so
    // every salesperson group shows its total and its number of orders.
    const std::vector<TGridSummary> toplamlar1 = {
        TGridSummary{.Column = p1 + QStringLiteral("TUTAR"), .Kind = TSummaryKind::Sum},
        TGridSummary{.Column = p1 + QStringLiteral("TARIH"), .Kind = TSummaryKind::Count}};
    cxGrid1->SetFooterSummaries(toplamlar1);
    cxGrid1->SetGroupSummaries(toplamlar1);
    // The dataset is bound after the column table and the options are applied; sorting and
    // grouping then name columns that already exist.
    cxGrid1->SetDataSet(siparis);
    cxGrid1->SortBy(p1 + QStringLiteral("SATICIADI"), Qt::AscendingOrder);
    // Groups by SATICIADI even though that column is hidden. FullCollapse after each fetch then
    // shows one collapsed row per salesperson.
    cxGrid1->SetGroupColumn(p1 + QStringLiteral("SATICIADI"));

    cxGrid2 = new DataGrid(tabstok);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    cxGridDBTableView1 = cxGrid2;
    tabstok->layout()->addWidget(cxGrid2);
    const QString p2 = QStringLiteral("cxGridDBTableView1");
    zui::KolonTablosuUygula(cxGrid2, kStokKolonlari);
    cxGrid2->SetOptions(o);
    // One Sum per numeric column, named prefix plus field, e.g. "cxGridDBTableView1MIKTAR".
    std::vector<TGridSummary> toplamlar2;
    for (const char* n : {"MIKTAR", "NETTUTAR", "TLVERGI", "TUTAR"})
        toplamlar2.push_back(TGridSummary{.Column = p2 + QString::fromLatin1(n), .Kind = TSummaryKind::Sum});
    cxGrid2->SetFooterSummaries(toplamlar2);
    cxGrid2->SetDataSet(stok);

    // Button1Click decides which report to fetch from the active page, so the orders page is the
    // default target of the first "Göster".
    PageControl1->SetActivePage(tabsiparis);
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    // FormCreate sets the pickers' dates and the grids' styles, so it has to run after both grids
    // exist.
    FormCreate();
    setWindowState(windowState() | Qt::WindowMaximized);
}

Traporform::~Traporform() = default;

void Traporform::FormCreate()
{
    // Both pickers get today, so the first fetch covers a single day unless the user changes them.
    const TDateTime bugun = rtl::DateToDateTime(QDate::currentDate());
    tarih1->SetDate(bugun);
    tarih2->SetDate(bugun);
    cxGrid1->SetStyles(TGridStyles::Vs2010());
    cxGrid2->SetStyles(TGridStyles::Vs2010());
}

void Traporform::Button1Click()
{
    // Only the page on screen is fetched; the other list keeps whatever it last showed.
    if (PageControl1->ActivePage() == tabsiparis)
        AlinanSiparislerAl();
    else if (PageControl1->ActivePage() == tabstok)
        SatilanStoklarAl();
}

void Traporform::AlinanSiparislerAl()
{
    // The server call comes before DisableControls. A call that throws therefore never touches
    // siparis, and the grid keeps its previous rows. alindi reports whether SunucuCagir completed
    // the lambda.
    const bool alindi = SunucuCagir(bag.get(), TAcilis::Sessiz, [&](TServerMethods1Client& px) {
        TDBXReader* r = px.RaporAlinanSiparisler(SonucKopyasi(sbilgi), tarih1->Date(), tarih2->Date());
        siparis->DisableControls();
        TKontrolAc ac{siparis};
        siparis->CopyFromReader(r);
        FloatAlanBicimle(siparis);
    });
    // Collapsing every group after a successful fetch leaves one summary row per salesperson.
    if (alindi) cxGrid1DBTableView1->FullCollapse();
}

void Traporform::SatilanStoklarAl()
{
    const bool alindi = SunucuCagir(bag.get(), TAcilis::Sessiz, [&](TServerMethods1Client& px) {
        TDBXReader* r = px.RaporEnCokSatilanStoklar(SonucKopyasi(sbilgi), tarih1->Date(), tarih2->Date());
        stok->DisableControls();
        TKontrolAc ac{stok};
        stok->CopyFromReader(r);
        FloatAlanBicimle(stok);
        // Moves the cursor back to the first record after the copy; the orders list does not do
        // this.
        stok->First();
    });
    // Runs only when the fetch succeeded, like the orders list, although this grid has no group
    // column set.
    if (alindi) cxGridDBTableView1->FullCollapse();
}
