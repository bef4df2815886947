// Main window: the order movements (one stock item or all) and the stock movements of an
// item, opened from the stock list and the previous orders.
//
// Decisions taken here:
// - The focused item's stock number is read strictly (zui::HucreTamSayi): one that is no
//   number, null or missing is a conversion error and nothing is asked of the server. Read
//   as 0 it would ask for the movements of every item and show them as this item's.
// - A stock-movements answer that is a table without columns is a broken answer: its
//   error reaches the default error display and no dialog opens, as for a server error.
#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/grid/datagrid.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "ui/hareket_stoku.h"
#include "ui/hucredegeri.h"
#include "ui/okuyucukopya.h"
#include "ui/tumsiparislerU.h"

#include <memory>

void TForm1::S3Click()
{
    if (cxGrid1DBTableView1->FocusedRowIndex() < 0) return;
    SiparisHareketleriGoster(
        zui::HucreTamSayi(cxGrid1DBTableView1->FocusedValue(QStringLiteral("STOK_STOKNO")), QStringLiteral("STOK_STOKNO")));
}

void TForm1::T1Click()
{
    SiparisHareketleriGoster(0);
}

void TForm1::SiparisHareketleriGoster(int stokno)
{
    std::unique_ptr<Ttumsiparisler> d(new Ttumsiparisler(this));
    d->bilgi = sbilgi.get();
    d->stokno = stokno;
    d->bagim = std::unique_ptr<TSQLConnection>(bagc->CloneConnection());
    const int tip = sbilgi->MusteriTipi();
    if (tip == 1 || tip == 2)
        if (TGridColumn* c = d->cxGridDBTableView1->ColumnByField(QStringLiteral("ELDEKI"))) c->SetShown(true);
    if (tip == 3)
        if (TGridColumn* c = d->cxGridDBTableView1->ColumnByField(QStringLiteral("DURUM"))) c->SetShown(false);
    d->Getir();
    d->Goster();
    ModalGoster(d.get());
}

void TForm1::StokHareketleri1Click()
{
    StokHareketleriGoster();
}

void TForm1::StokHareketleriGoster()
{
    if (cxGrid1DBTableView1->FocusedRowIndex() < 0) return;
    const int stokno =
        zui::HucreTamSayi(cxGrid1DBTableView1->FocusedValue(QStringLiteral("STOK_STOKNO")), QStringLiteral("STOK_STOKNO"));
    std::optional<dbx::TDataPacket> paket;
    {
        std::unique_ptr<TSQLConnection> con(bagc->CloneConnection());
        paket = SunucuCagir(con.get(), TAcilis::Sessiz,
                            [&](TServerMethods1Client& px) {
                                return zui::KolonluPaket(px.StokHareketVer(sbilgi->CARINO(), stokno), "StokHareketVer");
                            });
    }
    if (!paket) return;
    std::unique_ptr<Thareket_stok> d(Thareket_stok::Ac(this, std::move(*paket)));
    ModalGoster(d.get());
}
