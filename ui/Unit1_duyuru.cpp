// Main window: the announcements tab, the search keys of announcements and opening
// advertisements, and the opening advertisements after the start-up job.
//
// Decisions taken here:
// - The announcements' work part fetches the list and decodes every picture (hexadecimal
//   text to bytes, bytes to a drawable image fitted to the picture cell); the rows are
//   replaced in the completion, on the main thread, so painting never decodes.
// - A picture text that is no hexadecimal text leaves that row's picture empty and the
//   other announcements are still listed; its conversion error is shown after the load,
//   by the background-task rule. A server error keeps the rows of the previous load.
// - No announcement object at all from the server is an empty list.
// - The list loads through the one list-load routine (ui/listeyukleme.h): one load at a
//   time, a showing while it runs makes one more load afterwards.
// - A search key naming a tab the user cannot see (the campaign tab of customer type 4)
//   does nothing: a hidden tab is never brought up by a key.
// - A count of opening advertisements below 1 shows no viewer.
#include "ui/Unit1.h"

#include "ui/acilisreklamu.h"
#include "ui/unit1_yardimci.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/gui/picturereader.h"
#include "platform/rtl/log.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "ui/kolontablosu.h"

#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QTableView>

namespace {

const QString kKampanyaAnahtari = QStringLiteral("#KAMPANYA#");
const QString kYeniAnahtari = QStringLiteral("#YENİ#");

}  // namespace

// ---- columns and binding ------------------------------------------------------------------

namespace {

// The announcements' columns: the picture, drawn by its hook, and the title and search key
// it is found by, hidden.
using K = TColumnKind;
using D = TGridColumnDef;
const std::vector<TGridColumnDef> kDuyuruKolonlari{
    D{.Name = "cxGridduyuruBandedDuyuruduyuru", .Field = "duyuru", .Width = TForm1::kDuyuruResimGenisligi, .Tag = 1, .Kind = K::PictureBytes, .FixedWidth = true, .Filterable = false},
    D{.Name = "cxGridduyuruBandedDuyurubaslik", .Field = "baslik", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridduyuruBandedDuyuruarama", .Field = "arama", .Visible = false, .Chooser = false, .Tag = 1},
};

}  // namespace

void TForm1::DuyuruKolonlariOlustur()
{
    const QString v = QStringLiteral("cxGridduyuruBandedDuyuru");
    zui::KolonTablosuUygula(cxGridduyuru, kDuyuruKolonlari);
    cxGridduyuruBandedDuyuruduyuru = cxGridduyuru->ColumnByName(v + QStringLiteral("duyuru"));
    cxGridduyuruBandedDuyurubaslik = cxGridduyuru->ColumnByName(v + QStringLiteral("baslik"));
    cxGridduyuruBandedDuyuruarama = cxGridduyuru->ColumnByName(v + QStringLiteral("arama"));
    // The pictures are decoded by the load; the cell draws the prepared image.
    cxGridduyuruBandedDuyuruduyuru->SetCustomDraw([this](QPainter& c, const TGridCellInfo& i) {
        if (i.RecordRow >= 0 && size_t(i.RecordRow) < FDuyuruResimleri.size())
            DuyuruResmiCiz(c, i.Rect, FDuyuruResimleri[size_t(i.RecordRow)]);
        return true;
    });
    cxGridduyuru->SetOptions(zui::ResimListesiSecenekleri(kDuyuruSatirYuksekligi));
    TGridStyles st;  // the light silver look of the announcements
    st.Background = QColor(0xF3, 0xF4, 0xF6);
    st.EvenRow = QColor(0xF3, 0xF4, 0xF6);
    st.OddRow = QColor(0xF3, 0xF4, 0xF6);
    st.Selection = QColor(0xDC, 0xE2, 0xEA);
    st.GridLine = QColor(0xD0, 0xD4, 0xDA);
    cxGridduyuru->SetStyles(st);
    cxGridduyuru->setFont(zui::YaziTipi(QStringLiteral("Arial"), 11, false));
}

void TForm1::BaglaDuyuru()
{
    DuyuruKolonlariOlustur();
    connect(sTabSheetduyuru, &TTabSheet::Shown, this, gui::Guarded([this] { sTabSheetduyuruShow(); }));
    connect(cxGridduyuruBandedDuyuru, &DataGrid::DoubleClicked, this,
            gui::Guarded([this] { cxGridduyuruBandedDuyuruDblClick(); }));
}

// ---- pictures -----------------------------------------------------------------------------

QImage TForm1::DuyuruResmiHazirla(const QByteArray& bayt, const QSize& alan)
{
    // The format by content; a picture out of reason is refused before it is decoded.
    QImage resim = gui::ReadPictureOrNull(bayt);
    if (resim.isNull())
        return {};
    if (resim.width() > alan.width() || resim.height() > alan.height())
        resim = resim.scaled(alan, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return resim.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

void TForm1::DuyuruResmiCiz(QPainter& c, const QRect& hucre, const QImage& resim)
{
    if (resim.isNull()) return;
    const QRect alan = hucre.adjusted(1, 1, -1, -1);
    QSize s = resim.size();
    if (s.width() > alan.width() || s.height() > alan.height()) {
        s.scale(alan.size(), Qt::KeepAspectRatio);
        c.setRenderHint(QPainter::SmoothPixmapTransform);
    }
    const QRect hedef(alan.center().x() - s.width() / 2 + 1, alan.center().y() - s.height() / 2 + 1, s.width(),
                      s.height());
    c.drawImage(hedef, resim);
}

// ---- the load -----------------------------------------------------------------------------

TForm1::TDuyuruSonucu TForm1::DuyurularAl(TSQLConnection* con)
{
    TDuyuruSonucu r;
    std::vector<TDuyuruSunucuSatiri> satirlar;
    const bool acildi = SunucuCagir(con, TAcilis::Sessiz, [&](TServerMethods1Client& px) {
        if (TAcilisEkranlariki* liste = px.AcilisEkranlarVer2()) {
            for (const TAcilisEkran* e : liste->Ekranlar())
                if (e) satirlar.push_back({e->Resim(), e->Baslik(), e->Arama()});
        }
    });
    if (!acildi) {
        r.BaglantiYok = true;
        return r;
    }
    r.Geldi = true;
    const QSize alan(kDuyuruResimGenisligi - 2, kDuyuruSatirYuksekligi - 2);
    r.Satirlar.reserve(satirlar.size());
    for (TDuyuruSunucuSatiri& s : satirlar) {
        TDuyuru d;
        d.Baslik = std::move(s.Baslik);
        d.Arama = std::move(s.Arama);
        if (!s.Resim.isEmpty()) {
            try {
                d.Resim = HexAkimaCevir(s.Resim)->TakeBytes();
                d.Cizim = DuyuruResmiHazirla(d.Resim, alan);
            } catch (...) {
                // The row stays without a picture; the first such error is shown after the load.
                if (!r.Hata) r.Hata = std::current_exception();
            }
        }
        r.Satirlar.push_back(std::move(d));
    }
    return r;
}

void TForm1::DuyuruSatirlariniYaz(TDuyuruSonucu& sonuc)
{
    DataGrid* v = cxGridduyuruBandedDuyuru;
    v->BeginUpdate();
    v->ClearRows();
    FDuyuruResimleri.clear();
    FDuyuruResimleri.reserve(sonuc.Satirlar.size());
    for (TDuyuru& d : sonuc.Satirlar) {
        // Cells in column order: the picture's bytes (empty without picture text), the
        // title, the search key.
        v->AppendRow({d.Resim.isEmpty() ? QVariant() : QVariant(d.Resim), d.Baslik, d.Arama});
        FDuyuruResimleri.push_back(std::move(d.Cizim));
    }
    v->EndUpdate();
}

namespace {
// The focused row `odak` at the top `ust` it had in the viewport, when the rows still
// reach it; otherwise the first row, at the top of the list.
void SatiriYerineKoy(DataGrid* g, int odak, int ust)
{
    QTableView* v = g->View();
    if (odak >= 0 && odak < g->ViewRowCount()) {
        g->SetFocusedRowIndex(odak);
        QScrollBar* s = v->verticalScrollBar();
        s->setValue(s->value() + v->visualRect(v->model()->index(odak, 0)).top() - ust);
        return;
    }
    g->SetFocusedRowIndex(g->ViewRowCount() > 0 ? 0 : -1);
    v->verticalScrollBar()->setValue(0);
}
}  // namespace

void TForm1::sTabSheetduyuruShow()
{
    using TSonuc = zui::TYuklemeSonucu<TDuyuruSonucu>;
    FDuyuruYukleme.Goster<TDuyuruSonucu>(
        [this]() -> std::function<TSonuc()> {
            gifduyuru->show();
            cxGridduyuru->setEnabled(false);
            cxGridduyuruBandedDuyuru->BeginUpdate();
            std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
            return [con] {
                TDuyuruSonucu d = DuyurularAl(con.get());
                TSonuc r;
                r.BaglantiYok = d.BaglantiYok;
                r.Hata = d.Hata;
                if (d.Geldi) r.Veri = std::move(d);
                return r;
            };
        },
        [this](TSonuc& sonuc) {
            DataGrid* g = cxGridduyuruBandedDuyuru;
            // Where the focused row stood, so that the new rows show as the user left them:
            // a double-click acts on the focused row, which must be the one under the mouse.
            const int odak = g->FocusedRowIndex();
            const int odakUst = odak >= 0 ? g->View()->visualRect(g->View()->model()->index(odak, 0)).top() : 0;
            if (sonuc.Veri) DuyuruSatirlariniYaz(*sonuc.Veri);
            g->EndUpdate();
            if (sonuc.Veri && !g->Updating()) SatiriYerineKoy(g, odak, odakUst);
            sonuc.Veri.reset();
            cxGridduyuru->setEnabled(true);
            gifduyuru->hide();
        });
}

bool TForm1::DuyuruYukleniyor() const { return FDuyuruYukleme.Calisiyor(); }

// ---- search keys --------------------------------------------------------------------------

void TForm1::AramaAnahtariUygula(const QString& anahtar)
{
    if (zui::Kirp(anahtar).isEmpty()) return;
    // The fixed keys exactly as written: a blank before them or other letter case searches.
    if (anahtar == kKampanyaAnahtari || anahtar == kYeniAnahtari) {
        TTabSheet* sekme = anahtar == kKampanyaAnahtari ? skampanyali : syeniler;
        if (sekme->TabVisible()) sPageControl1->SetActivePage(sekme);
        return;
    }
    araedit->setText(anahtar);
    SpeedButton2Click();  // searches only while the search box is enabled
}

void TForm1::cxGridduyuruBandedDuyuruDblClick()
{
    if (cxGridduyuruBandedDuyuru->FocusedRowIndex() < 0) return;
    AramaAnahtariUygula(cxGridduyuruBandedDuyuru->FocusedValue(QStringLiteral("arama")).toString());
}

// ---- opening advertisements ---------------------------------------------------------------

void TForm1::AcilisReklamGoster()
{
    if (_acilisadet <= 0) return;
    std::unique_ptr<Tacilisreklam> v(new Tacilisreklam(this));
    v->Ac(this, bagc.get(), sbilgi.get());
    if (ModalGoster(v.get()) != QDialog::Accepted) return;
    const QString arama = v->arama;
    v.reset();  // the viewer goes before a search starts
    AramaAnahtariUygula(arama);
}
