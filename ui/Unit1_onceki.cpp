// Main window: the previous-orders tab, the order detail and the menu items of the
// previous orders; the columns and bindings of the statement tab and the movements items
// are built from here too (OncekiEkstreOlustur).
//
// Decisions taken here:
// - The list loads on every showing, through the one list-load routine
//   (ui/listeyukleme.h): one load at a time writes ONCEKILER, a showing while it runs makes
//   one more load afterwards, and every load detaches and re-attaches its view exactly once.
// - The work part reads the server's rows into a packet of its own; the completion puts
//   the packet into ONCEKILER on the main thread. A failure before the copy leaves
//   ONCEKILER as it was.
// - An order number is read strictly (zui::HucreTamSayi): one that cannot be read opens
//   no order.
// - A table without columns is a broken answer like any other: the connection message,
//   and the list keeps what it showed.
#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxreader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/rtl/log.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "ui/ayrinti_siparisu.h"
#include "ui/hucredegeri.h"
#include "ui/kolontablosu.h"
#include "ui/okuyucukopya.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace {

}  // namespace

// ---- frame ---------------------------------------------------------------------------------

void TForm1::OncekiEkstreOlustur()
{
    OncekiKolonlariOlustur();
    EkstreKolonlariOlustur();
    BaglaOncekiEkstre();
}

namespace {

// The previous orders' columns in the grid's order: name, field, caption, shown, offered
// in the header menu, width, Tag (width weight), kind.
using K = TColumnKind;
using D = TGridColumnDef;
const std::vector<TGridColumnDef> kOncekiKolonlari{
    D{.Name = "cxGridDBTableView2CARINO", .Field = "CARINO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView2IDNO", .Field = "IDNO", .Caption = "Sipariş No", .Width = 74, .Tag = 1},
    D{.Name = "cxGridDBTableView2TARIH", .Field = "TARIH", .Caption = "Tarih", .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView2KUR", .Field = "KUR", .Caption = "Kur", .Visible = false, .Chooser = false, .Width = 44, .Tag = 1},
    D{.Name = "cxGridDBTableView2KURTL", .Field = "KURTL", .Caption = "Kur TL", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView2VERENIDNO", .Field = "VERENIDNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView2KARGO", .Field = "KARGO", .Caption = "Kargo Türü", .Width = 177, .Tag = 1},
    D{.Name = "cxGridDBTableView2TESLIM", .Field = "TESLIM", .Caption = "Teslim", .Width = 191, .Tag = 1},
    D{.Name = "cxGridDBTableView2VEREN", .Field = "VEREN", .Caption = "Veren", .Width = 220, .Tag = 1},
    D{.Name = "cxGridDBTableView2CARIKOD", .Field = "CARIKOD", .Caption = "Cari Kod", .Visible = false, .Width = 204, .Tag = 1},
    D{.Name = "cxGridDBTableView2CARIADI", .Field = "CARIADI", .Caption = "Cari Adı", .Visible = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView2VERGI", .Field = "VERGI", .Caption = "Vergi Tutarı", .Width = 109, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView2NETTUTAR", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 104, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView2TUTAR", .Field = "TUTAR", .Caption = "Tutar", .Width = 106, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView2DURUM", .Field = "DURUM", .Caption = "Durum", .Width = 704, .Tag = 1},
    D{.Name = "cxGridDBTableView2KARGOADI", .Field = "KARGOADI", .Caption = "Kargo Adı", .Width = 354, .Tag = 1},
    D{.Name = "cxGridDBTableView2VERENINNOTU", .Field = "VERENINNOTU", .Caption = "Verenin Notu", .Width = 3588, .Tag = 1, .Kind = K::Memo},
    D{.Name = "cxGridDBTableView2ALANNOTU", .Field = "ALANNOTU", .Caption = "Alanın Notu", .Width = 3588, .Tag = 1, .Kind = K::Memo},
};

}  // namespace

void TForm1::OncekiKolonlariOlustur()
{
    zui::KolonTablosuUygula(cxGrid3, kOncekiKolonlari);
    cxGrid3->SetOptions(zui::ListeSecenekleri());  // a footer row without totals
}

void TForm1::BaglaOncekiEkstre()
{
    connect(sonceki, &TTabSheet::Shown, this, gui::Guarded([this] { soncekiShow(); }));
    connect(S1, &QAction::triggered, this, gui::Guarded([this](bool) { S1Click(); }));
    connect(cxGridDBTableView2, &DataGrid::DoubleClicked, this, gui::Guarded([this] { cxGridDBTableView2DblClick(); }));
    connect(SipariBakiyeleriniz1, &QAction::triggered, this, gui::Guarded([this](bool) { SipariBakiyeleriniz1Click(); }));
    connect(T1, &QAction::triggered, this, gui::Guarded([this](bool) { T1Click(); }));

    connect(sccariekstre, &TTabSheet::Shown, this, gui::Guarded([this] { sccariekstreShow(); }));
    connect(H1, &QAction::triggered, this, gui::Guarded([this](bool) { H1Click(); }));
    connect(cxGridDBTableView4, &DataGrid::DoubleClicked, this, gui::Guarded([this] { cxGridDBTableView4DblClick(); }));

    connect(S3, &QAction::triggered, this, gui::Guarded([this](bool) { S3Click(); }));
    connect(StokHareketleri1, &QAction::triggered, this, gui::Guarded([this](bool) { StokHareketleri1Click(); }));
}

// ---- the list ----------------------------------------------------------------------------------

void TForm1::soncekiShow()
{
    OncekileriYukle();
}

void TForm1::OncekileriYukle()
{
    using TSonuc = zui::TYuklemeSonucu<dbx::TDataPacket>;
    FOncekiYukleme.Goster<dbx::TDataPacket>(
        [this]() -> std::function<TSonuc()> {
            gifoncekiler->show();
            cxGrid3->setEnabled(false);
            cxGridDBTableView2->SetDataSet(nullptr);
            cxGridDBTableView2->BeginUpdate();
            std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
            const int carino = sbilgi->CARINO();
            return [con, carino] { return OncekilerAl(con.get(), carino); };
        },
        [this](TSonuc& sonuc) {
            if (sonuc.Veri) {
                ONCEKILER->DisableControls();
                ONCEKILER->SetData(std::move(*sonuc.Veri));
                FloatAlanBicimle(ONCEKILER);
                ONCEKILER->EnableControls();
            }
            cxGridDBTableView2->SetDataSet(ONCEKILER);
            cxGridDBTableView2->EndUpdate();
            cxGrid3->setEnabled(true);
            cxGridDBTableView2->BestFit();
            for (const char* alan : {"VERENINNOTU", "ALANNOTU"})
                if (TGridColumn* c = cxGridDBTableView2->ColumnByField(QString::fromLatin1(alan))) c->SetWidth(200);
            gifoncekiler->hide();
        });
}

namespace {
// The platform's reader copy into a packet of the caller's own: the reader's columns and
// types and its rows in order (the datasets filled from it declare no fields of their own).
dbx::TDataPacket OkuyucuPaketi(TDBXReader* okuyucu)
{
    if (!okuyucu) throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
    return dbx::TDataPacket(okuyucu->Table());
}
}  // namespace

zui::TYuklemeSonucu<dbx::TDataPacket> TForm1::OncekilerAl(TSQLConnection* con, int carino)
{
    zui::TYuklemeSonucu<dbx::TDataPacket> r;
    r.BaglantiYok = true;  // until the rows are in
    try {
        SunucuCagir(con, TAcilis::Sessiz, [&](TServerMethods1Client& px) {
            r.Veri = OkuyucuPaketi(zui::KolonluOkuyucu(px.OncekiSiparisler(carino), "OncekiSiparisler"));
            r.BaglantiYok = false;
        });
    } catch (...) {
        rtl::LogSwallowed("OncekilerAl");
    }
    return r;
}

// ---- order detail ---------------------------------------------------------------------------

void TForm1::cxGridDBTableView2DblClick()
{
    S1Click();
}

void TForm1::S1Click()
{
    if (cxGridDBTableView2->FocusedRowIndex() < 0) return;
    // An order number that cannot be read opens nothing: no order 0 with zero totals.
    const int n = zui::HucreTamSayi(cxGridDBTableView2->FocusedValue(QStringLiteral("IDNO")), QStringLiteral("IDNO"));
    std::unique_ptr<Tayrinti_siparis> d(new Tayrinti_siparis(this));
    SiparisAyrintisiAl(d->sepet, n);
    SiparisDipAl(d->asagi, n);
    d->SepetHesapla();
    ModalGoster(d.get());
}

void TForm1::SiparisAyrintisiAl(TClientDataSet* dataset, int idnosu)
{
    // Not open: the dataset stays as it was.
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        TDBXReader* okuyucu = px.SiparisAyrintisi2(sbilgi->CARINO(), idnosu);
        dataset->DisableControls();
        try {
            dataset->CopyFromReader(okuyucu);
        } catch (...) {
            dataset->EnableControls();
            throw;
        }
        FloatAlanBicimle(dataset);
        dataset->EnableControls();
    });
}

void TForm1::SiparisDipAl(TSiparisDipAyrinti* ayrinti, int siranosu)
{
    // Not open: the footer stays as it was. The server knows the order by its number
    // alone: the account number goes as 0.
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        if (TSiparisDipAyrinti* dip = px.SiparisAytintisiDip(0, siranosu)) ayrinti->Kopyala(*dip);
    });
}

void TForm1::SipariBakiyeleriniz1Click()
{
    SiparisBakiyeleriGoster();
}
