// Stock movements dialog.
#include "ui/hareket_stoku.h"
#include "ui/diyalogyardimci.h"

#include "ui_hareket_stoku.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/guard.h"
#include "platform/widgets/grid/datagrid.h"

#include <QPushButton>

Thareket_stok::Thareket_stok(QWidget* AOwner, dbx::TDataPacket _data) : QDialog(AOwner), ui(new Ui::Thareket_stok)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid1 = ui->cxGrid1;
    cxGrid1DBTableView1 = cxGrid1;
    Button1 = ui->Button1;
    har = new TClientDataSet(this);
    har->setObjectName(QStringLiteral("har"));
    KolonlariOlustur();
    har->DisableControls();
    har->SetData(std::move(_data));
    har->EnableControls();
    cxGrid1->SetDataSet(har);
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
}

Thareket_stok::~Thareket_stok()
{
}

void Thareket_stok::KolonlariOlustur()
{
    using K = TColumnKind;
    const QString p = QStringLiteral("cxGrid1DBTableView1");
    // No column has a caption of its own; every hidden one may be shown by the user.
    const auto kolon = [&](const char* alan, int width, K kind = K::Number) {
        return TGridColumnDef{.Name = p + QString::fromLatin1(alan), .Field = QString::fromLatin1(alan),
                              .Width = width, .Kind = kind};
    };
    const auto gizli = [&](const char* alan, K kind = K::Number) {
        return TGridColumnDef{.Name = p + QString::fromLatin1(alan), .Field = QString::fromLatin1(alan),
                              .Visible = false, .Kind = kind};
    };
    cxGrid1->AddColumns(std::vector<TGridColumnDef>{
        gizli("BARKOD", K::Text),
        kolon("TARIH", 89, K::Text),
        kolon("TURU", 171, K::Text),
        kolon("EVRAKSERI", 97, K::Text),
        kolon("EVRAKSIRA", 124, K::Text),
        kolon("MIKTAR", 96),
        kolon("TLBIRIMFIYAT", 130),
        kolon("TLVERGI", 88),
        kolon("TLTUTAR", 128),
        gizli("INDIRIM1"), gizli("INDIRIM2"), gizli("INDIRIM3"), gizli("INDIRIM4"),
        gizli("INDIRIM5"), gizli("INDIRIM6"), gizli("INDIRIM7"), gizli("INDIRIM8"),
        kolon("TOPLAMINDIRIM", 146),
        gizli("MASRAF1"), gizli("MASRAF2"), gizli("TOPLAMMASRAF"),
        kolon("NETBIRIMFIYAT", 169),
        kolon("NETTLTUTAR", 126),
        gizli("VADE", K::Text),
        gizli("STOKCARIKOD", K::Text),
        kolon("KDVDAHILBIRIMFIYAT", 184),
        kolon("KDVDAHILTUTAR", 163),
        gizli("SATICI", K::Text),
    });
    TGridOptions o = cxGrid1->Options();
    o.ReadOnly = true;
    o.RowSelect = true;
    o.IndicatorWidth = 5;
    o.IncSearch = true;
    o.FilterButtons = true;
    o.QuickCustomization = true;
    o.GroupByBox = false;
    o.HeaderHeight = 40;
    o.RowHeight = 40;
    o.Footer = true;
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
    close();
}
