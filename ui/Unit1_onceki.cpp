// Main window: the previous-orders tab, the order detail and the menu items of the
// previous orders; the columns and bindings of the statement tab and the movements items
// are built from here too (OncekiEkstreOlustur).
//
// Decisions taken here:
// - The list loads on every showing. When the tab is shown again while its load still
//   runs, the new load waits and starts when the running one has completed (several
//   showings meanwhile make one more load): one load at a time writes ONCEKILER, and
//   every load detaches and re-attaches its view exactly once.
// - The work part reads the server's rows into a packet of its own; the completion puts
//   the packet into ONCEKILER on the main thread. A failure before the copy leaves
//   ONCEKILER as it was.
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
#include "server/utils.h"
#include "ui/ayrinti_siparisu.h"

#include <QAction>
#include <QMenu>
#include <memory>

namespace {

const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// Closes a connection when the routine is left, also by an error.
struct TKapat {
    TSQLConnection* con;
    ~TKapat() { con->Close(); }
};

}  // namespace

// ---- frame ---------------------------------------------------------------------------------

void TForm1::OncekiEkstreOlustur()
{
    OncekiKolonlariOlustur();
    EkstreKolonlariOlustur();
    BaglaOncekiEkstre();
}

void TForm1::OncekiKolonlariOlustur()
{
    using K = TColumnKind;
    const QString p = QStringLiteral("cxGridDBTableView2");
    const auto kolon = [&](const char* alan, const QString& baslik, bool gorunur, bool secilir, int width,
                           K kind = K::Text) {
        return TGridColumnDef{.Name = p + QString::fromLatin1(alan), .Field = QString::fromLatin1(alan),
                              .Caption = baslik, .Visible = gorunur, .Chooser = secilir, .Width = width, .Kind = kind};
    };
    cxGrid3->AddColumns(std::vector<TGridColumnDef>{
        kolon("CARINO", QString(), false, false, 84),
        kolon("IDNO", QStringLiteral("Sipariş No"), true, true, 74),
        kolon("TARIH", QStringLiteral("Tarih"), true, true, 84),
        kolon("KUR", QStringLiteral("Kur"), false, false, 44),
        kolon("KURTL", QStringLiteral("Kur TL"), false, false, 84),
        kolon("VERENIDNO", QString(), false, false, 84),
        kolon("KARGO", QStringLiteral("Kargo Türü"), true, true, 177),
        kolon("TESLIM", QStringLiteral("Teslim"), true, true, 191),
        kolon("VEREN", QStringLiteral("Veren"), true, true, 220),
        kolon("CARIKOD", QStringLiteral("Cari Kod"), false, true, 204),
        kolon("CARIADI", QStringLiteral("Cari Adı"), false, true, 404),
        kolon("VERGI", QStringLiteral("Vergi Tutarı"), true, true, 109, K::Number),
        kolon("NETTUTAR", QStringLiteral("Net Tutar"), true, true, 104, K::Number),
        kolon("TUTAR", QStringLiteral("Tutar"), true, true, 106, K::Number),
        kolon("DURUM", QStringLiteral("Durum"), true, true, 704),
        kolon("KARGOADI", QStringLiteral("Kargo Adı"), true, true, 354),
        kolon("VERENINNOTU", QStringLiteral("Verenin Notu"), true, true, 3588, K::Memo),
        kolon("ALANNOTU", QStringLiteral("Alanın Notu"), true, true, 3588, K::Memo),
    });
    TGridOptions o = cxGrid3->Options();
    o.ReadOnly = true;
    o.IncSearch = true;
    o.FilterButtons = true;
    o.QuickCustomization = true;
    o.GroupByBox = false;
    o.Sorting = true;
    o.RowHeight = 40;
    o.HeaderHeight = 40;
    o.Footer = true;  // a footer row without totals
    cxGrid3->SetOptions(o);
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
    TSekmeYukleme& y = FOncekiYukleme;
    if (y.calisiyor) {
        y.bekleyen = true;  // starts when the running load has completed
        return;
    }
    y.calisiyor = true;
    y.bekleyen = false;
    gifoncekiler->show();
    cxGrid3->setEnabled(false);
    cxGridDBTableView2->SetDataSet(nullptr);
    cxGridDBTableView2->BeginUpdate();

    std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
    const int carino = sbilgi->CARINO();
    auto hata = std::make_shared<bool>(true);
    auto paket = std::make_shared<dbx::TDataPacket>();
    AsyncGorev([con, carino, hata, paket] { *hata = OncekilerAl(con.get(), carino, *paket); }).Await(this, [this, hata, paket] {
        if (!*hata) {
            ONCEKILER->DisableControls();
            ONCEKILER->SetData(std::move(*paket));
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
        FOncekiYukleme.calisiyor = false;
        if (*hata) MesajGoster(kBaglantiYok, mtError, mbOKOnly, mbOK);
        if (FOncekiYukleme.bekleyen) OncekileriYukle();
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

bool TForm1::OncekilerAl(TSQLConnection* con, int carino, dbx::TDataPacket& paket)
{
    if (!BaglantiKur(con, 0)) return true;
    try {
        TKapat kapat{con};
        TServerMethods1Client px(con->DBXConnection());
        paket = OkuyucuPaketi(px.OncekiSiparisler(carino));
        return false;
    } catch (...) {
        rtl::LogSwallowed("OncekilerAl");
        return true;
    }
}

// ---- order detail ---------------------------------------------------------------------------

void TForm1::cxGridDBTableView2DblClick()
{
    S1Click();
}

void TForm1::S1Click()
{
    if (cxGridDBTableView2->FocusedRowIndex() < 0) return;
    const int n = cxGridDBTableView2->FocusedValue(QStringLiteral("IDNO")).toInt();
    std::unique_ptr<Tayrinti_siparis> d(new Tayrinti_siparis(this));
    SiparisAyrintisiAl(d->sepet, n);
    SiparisDipAl(d->asagi, n);
    d->SepetHesapla();
    ModalGoster(d.get());
}

void TForm1::SiparisAyrintisiAl(TClientDataSet* dataset, int idnosu)
{
    if (!BaglantiKur(bagc.get(), 1)) return;  // the dataset stays as it was
    TKapat kapat{bagc.get()};
    TServerMethods1Client px(bagc->DBXConnection());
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
}

void TForm1::SiparisDipAl(TSiparisDipAyrinti* ayrinti, int siranosu)
{
    if (!BaglantiKur(bagc.get(), 1)) return;  // the footer stays as it was
    TKapat kapat{bagc.get()};
    TServerMethods1Client px(bagc->DBXConnection());
    // The server knows the order by its number alone: the account number goes as 0.
    if (TSiparisDipAyrinti* dip = px.SiparisAytintisiDip(0, siranosu)) ayrinti->Kopyala(*dip);
}

void TForm1::SipariBakiyeleriniz1Click()
{
    SiparisBakiyeleriGoster();
}
