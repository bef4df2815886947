// Main window: the account statement tab with its running balance, and the roads from a
// statement row into the invoice and collection dialogs.
//
// Decisions taken here:
// - The statement loads on every showing through the one list-load routine
//   (ui/listeyukleme.h): one load at a time writes EKSTRE, a showing while it runs makes one
//   more load afterwards.
// - The work part reads the server's rows into a packet of its own and works out the
//   running balance and mark on it; the completion puts the packet into EKSTRE. So a
//   statement of tens of thousands of rows never holds the window up for its balances.
//   After a failed load the completion computes the balances over what EKSTRE holds, with
//   EkstreBakiyeHesapla. Both go through one routine (BakiyeHesapla), so a statement
//   shows the same balances whichever way they were computed.
// - An empty BORC or ALACAK counts as 0 in the running balance.
// - When the balances cannot be computed (a statement without BORC, ALACAK, BAKIYE or D),
//   the grid is restored all the same and the error reaches the default error display.
// - A document's number is read strictly (zui::HucreTamSayi) and only for a row that
//   opens a document: a number that is no number, null or missing is a conversion error
//   and nothing is fetched (no invoice 0); a row of another kind opens nothing, as before,
//   whatever its IDNO holds.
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
#include "ui/ayrinti_faturau.h"
#include "ui/ayrinti_tahsilatu.h"
#include "ui/hucredegeri.h"
#include "ui/kolontablosu.h"

#include <QAction>
#include <QPushButton>
#include <cmath>
#include <exception>
#include <memory>

namespace {

// A table reader copied into the caller's dataset with its controls disabled.
void OkuyucuKopyala(TClientDataSet* ds, TDBXReader* okuyucu)
{
    ds->DisableControls();
    try {
        ds->CopyFromReader(okuyucu);
    } catch (...) {
        ds->EnableControls();
        throw;
    }
    ds->EnableControls();
}

}  // namespace

// ---- columns -------------------------------------------------------------------------------

namespace {

// The statement's columns in the grid's order: name, field, caption, shown, offered in the
// header menu, width, Tag (width weight), kind and the text's alignment: every cell a
// label, the amounts to the right.
using K = TColumnKind;
using D = TGridColumnDef;
const std::vector<TGridColumnDef> kEkstreKolonlari{
    D{.Name = "cxGridDBTableView4CARINO", .Field = "CARINO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignLeft},
    D{.Name = "cxGridDBTableView4TARIH", .Field = "TARIH", .Caption = "Tarih", .Width = 84, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignLeft},
    D{.Name = "cxGridDBTableView4TURADI", .Field = "TURADI", .Caption = "Tür Adı", .Width = 244, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignLeft},
    D{.Name = "cxGridDBTableView4EVRAK", .Field = "EVRAK", .Caption = "Evrak No", .Width = 180, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignLeft},
    D{.Name = "cxGridDBTableView4BORC", .Field = "BORC", .Caption = "Borç", .Width = 130, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignRight},
    D{.Name = "cxGridDBTableView4ALACAK", .Field = "ALACAK", .Caption = "Alacak", .Width = 130, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignRight},
    D{.Name = "cxGridDBTableView4KUR", .Field = "KUR", .Caption = "Kur", .Width = 57, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignLeft},
    D{.Name = "cxGridDBTableView4BAKIYE", .Field = "BAKIYE", .Caption = "Bakiye", .Width = 130, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignRight},
    D{.Name = "cxGridDBTableView4D", .Field = "D", .Width = 51, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignHCenter},
    D{.Name = "cxGridDBTableView4IDNO", .Field = "IDNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignLeft},
    D{.Name = "cxGridDBTableView4ACIKLAMA", .Field = "ACIKLAMA", .Caption = "Açıklama", .Width = 404, .Tag = 1, .Kind = K::Label, .Alignment = Qt::AlignLeft},
};

}  // namespace

void TForm1::EkstreKolonlariOlustur()
{
    const QString p = QStringLiteral("cxGridDBTableView4");
    zui::KolonTablosuUygula(cxGrid5, kEkstreKolonlari);
    TGridOptions o = zui::ListeSecenekleri();
    o.Sorting = false;  // the rows keep the server's order, which the running balance follows
    cxGrid5->SetOptions(o);
    cxGrid5->SetFooterSummaries({TGridSummary{.Column = p + QStringLiteral("BORC"), .Kind = TSummaryKind::Sum},
                                 TGridSummary{.Column = p + QStringLiteral("ALACAK"), .Kind = TSummaryKind::Sum}});
}

// ---- the statement ---------------------------------------------------------------------------

void TForm1::sccariekstreShow()
{
    EkstreYukle();
}

void TForm1::EkstreYukle()
{
    using TSonuc = zui::TYuklemeSonucu<dbx::TDataPacket>;
    FEkstreYukleme.Goster<dbx::TDataPacket>(
        [this]() -> std::function<TSonuc()> {
            gifekstre->show();
            cxGrid5->setEnabled(false);
            cxGridDBTableView4->SetDataSet(nullptr);
            cxGridDBTableView4->BeginUpdate();
            std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
            const int carino = sbilgi->CARINO();
            return [con, carino] { return EkstreAl(con.get(), carino); };
        },
        [this](TSonuc& sonuc) {
            std::exception_ptr bakiyeHatasi;
            try {
                // A packet that arrives carries its balances already (worked out by the work
                // part); after a failure the balances are computed over what EKSTRE holds.
                const bool hesapli = sonuc.Veri && BakiyeHesaplanabilir(sonuc.Veri->Table());
                if (sonuc.Veri) EKSTRE->SetData(std::move(*sonuc.Veri));
                if (!hesapli) EkstreBakiyeHesapla();
                FloatAlanBicimle(EKSTRE);
            } catch (...) {
                bakiyeHatasi = std::current_exception();
            }
            cxGridDBTableView4->SetDataSet(EKSTRE);
            cxGridDBTableView4->EndUpdate();
            cxGrid5->setEnabled(true);
            gifekstre->hide();
            if (bakiyeHatasi) std::rethrow_exception(bakiyeHatasi);
        });
}

zui::TYuklemeSonucu<dbx::TDataPacket> TForm1::EkstreAl(TSQLConnection* con, int carino)
{
    zui::TYuklemeSonucu<dbx::TDataPacket> r;
    r.BaglantiYok = true;  // until the rows are in
    try {
        SunucuCagir(con, TAcilis::Sessiz, [&](TServerMethods1Client& px) {
            TDBXReader* okuyucu = px.CariEkstreVer(carino);
            if (!okuyucu) throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
            dbx::TDBXTable t = okuyucu->Table();
            BakiyeHesapla(t);  // here, so that the window does not wait for it
            r.Veri = dbx::TDataPacket(std::move(t));
            r.BaglantiYok = false;
        });
    } catch (...) {
        rtl::LogSwallowed("EkstreAl");
    }
    return r;
}

bool TForm1::BakiyeHesaplanabilir(const dbx::TDBXTable& t)
{
    for (const char* alan : {"BORC", "ALACAK", "BAKIYE", "D"})
        if (t.IndexOf(QString::fromLatin1(alan)) < 0) return false;
    return true;
}

void TForm1::BakiyeHesapla(dbx::TDBXTable& t)
{
    if (!BakiyeHesaplanabilir(t)) return;
    const int borc = t.IndexOf(QStringLiteral("BORC")), alacak = t.IndexOf(QStringLiteral("ALACAK"));
    const int bakiyeKol = t.IndexOf(QStringLiteral("BAKIYE")), d = t.IndexOf(QStringLiteral("D"));
    // BAKIYE takes the balance as its field takes a number: a whole-number column holds it
    // rounded to the nearest whole (half to even), never cut off.
    const dbx::TFieldType tip = t.Column(bakiyeKol).Type;
    const bool tamSayi = tip == dbx::TFieldType::Integer || tip == dbx::TFieldType::LargeInt;
    const QString b = QStringLiteral("B"), a = QStringLiteral("A"), bos = QStringLiteral(" ");
    double bakiye = 0;  // not rounded: a balance that only shows as 0,00 keeps its mark
    for (qsizetype r = 0; r < t.RowCount(); ++r) {
        bakiye = bakiye + (t.AsFloat(r, borc) - t.AsFloat(r, alacak));
        t.SetFloat(r, bakiyeKol, tamSayi ? std::nearbyint(bakiye) : bakiye);
        t.SetString(r, d, bakiye > 0 ? b : bakiye < 0 ? a : bos);
    }
}

void TForm1::EkstreBakiyeHesapla()
{
    if (!EKSTRE->Active()) return;
    for (const char* alan : {"BORC", "ALACAK", "BAKIYE", "D"}) EKSTRE->FieldByName(QString::fromLatin1(alan));  // names a missing one
    // The same routine as the load's work, over the rows EKSTRE holds; the dataset takes
    // the result back and stands on its first row.
    EKSTRE->DisableControls();
    try {
        dbx::TDBXTable t = EKSTRE->Table();
        BakiyeHesapla(t);
        EKSTRE->SetData(dbx::TDataPacket(std::move(t)));
    } catch (...) {
        EKSTRE->EnableControls();
        throw;
    }
    EKSTRE->EnableControls();
}

int TForm1::HareketTuruBul(const QString& tur)
{
    if (tur == QLatin1String("Tediye") || tur == QLatin1String("Tahsilat")) return 1;
    if (tur.contains(QLatin1String("Fatura"), Qt::CaseSensitive)) return 2;
    return 0;
}

// ---- documents --------------------------------------------------------------------------------

void TForm1::cxGridDBTableView4DblClick()
{
    H1Click();
}

void TForm1::H1Click()
{
    if (cxGridDBTableView4->FocusedRowIndex() < 0) return;
    const QString tur = cxGridDBTableView4->FocusedValue(QStringLiteral("TURADI")).toString();
    const int hareket = HareketTuruBul(tur);
    if (hareket == 0) return;
    const int idno = zui::HucreTamSayi(cxGridDBTableView4->FocusedValue(QStringLiteral("IDNO")), QStringLiteral("IDNO"));
    if (hareket == 2)
        FaturaIncele(idno);
    else
        TahsilatIncele(idno);
}

void TForm1::FaturaIncele(int idno)
{
    std::unique_ptr<Tayrinti_fatura> d(new Tayrinti_fatura(this));
    FaturaAl(d->fatura, idno);
    FaturaAltAl(d->alt, idno);
    d->EnIyile();
    ModalGoster(d.get());
}

void TForm1::FaturaAl(TClientDataSet* dataset, int idnosu)
{
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        OkuyucuKopyala(dataset, px.FaturaGetir(sbilgi->CARINO(), idnosu));
    });
}

void TForm1::FaturaAltAl(TClientDataSet* dataset, int idnosu)
{
    SunucuCagir(bagc.get(), TAcilis::Raporlu,
                [&](TServerMethods1Client& px) { OkuyucuKopyala(dataset, px.FaturaAltGetir(idnosu)); });
}

void TForm1::TahsilatIncele(int idno)
{
    int sirano = 0;
    std::unique_ptr<Tayrinti_tahsilat> d(new Tayrinti_tahsilat(this));
    TahsilatAl(d->TAH, idno, sirano);
    d->EnIyile();
    d->belgeyaz->setVisible(sirano > 0);
    d->con = bagc.get();
    d->sirano = sirano;
    ModalGoster(d.get());
}

void TForm1::TahsilatAl(TClientDataSet* dataset, int idnosu, int& sirano)
{
    // Not open: the receipt number stays as it was.
    SunucuCagir(bagc.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        TDBXReader* okuyucu = px.Tahsilat(idnosu);
        sirano = px.SanalposSiranoVer(idnosu);
        OkuyucuKopyala(dataset, okuyucu);
    });
}
