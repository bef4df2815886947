// Main window: the order balances, embedded in the "Bakiyeler" tab while it is shown and
// as a modal dialog of the previous orders' "Sipariş Bakiyeleriniz".
//
// Decisions taken here:
// - When the embedded form's first load fails, the form is shown all the same (an empty
//   list under its columns) and the error reaches the default error display; the tab is
//   never left blank.
// - Leaving the tab hides the embedded form at once and frees it when the event loop is
//   back, so that nothing of it runs after its tab has gone.
#include "ui/Unit1.h"

#include "ui/bakiyesiparisleru.h"

#include "platform/gui/guard.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"

#include <QAction>
#include <QLayout>
#include <QPushButton>

namespace {

// What a customer type sees of the balances: shared by the tab and the modal showing.
void TipeGoreAyarla(Tbakiyesiparisler* f, int tip, bool sekmede)
{
    if (tip == 2) {
        f->Kolon("ILKFIYAT")->SetShown(true);
        f->F1->setVisible(true);
    }
    if (tip == 1 || tip == 2) {
        f->Kolon("ELDEKI")->SetShown(true);
        if (sekmede) {
            f->Kolon("ALINANSIPARIS")->SetShown(true);
            f->Kolon("VERILENSIPARIS")->SetShown(true);
        }
    }
    if (tip == 3) f->Kolon("DURUM")->SetShown(false);
}

}  // namespace

void TForm1::BaglaBakiyeCari()
{
    connect(sTabbakiyeler, &TTabSheet::Shown, this, gui::Guarded([this] { sTabbakiyelerShow(); }));
    connect(sTabbakiyeler, &TTabSheet::Hidden, this, gui::Guarded([this] { sTabbakiyelerHide(); }));
    connect(R1, &QAction::triggered, this, gui::Guarded([this](bool) { R1Click(); }));
    connect(musteritus, &QPushButton::clicked, this, gui::Guarded([this](bool) { musteritusClick(); }));
}

void TForm1::sTabbakiyelerShow()
{
    if (benimbakiyesiparisler) sTabbakiyelerHide();
    auto* f = new Tbakiyesiparisler(sTabbakiyeler);
    benimbakiyesiparisler = f;
    f->bagim = bagc.get();
    f->bilgi = sbilgi.get();
    TipeGoreAyarla(f, sbilgi->MusteriTipi(), true);
    f->setWindowFlags(Qt::Widget);  // borderless, inside the tab
    f->setWindowState(Qt::WindowNoState);
    f->Button1->setVisible(false);
    sTabbakiyeler->layout()->addWidget(f);
    try {
        f->BakiyeAlalim();
    } catch (...) {
        f->show();
        throw;
    }
    f->show();
}

void TForm1::sTabbakiyelerHide()
{
    Tbakiyesiparisler* f = benimbakiyesiparisler;
    benimbakiyesiparisler = nullptr;
    if (!f) return;
    f->hide();
    if (sTabbakiyeler->layout()) sTabbakiyeler->layout()->removeWidget(f);
    f->deleteLater();
}

void TForm1::SiparisBakiyeleriGoster()
{
    std::unique_ptr<Tbakiyesiparisler> f(new Tbakiyesiparisler(this));
    f->bagim = bagc.get();
    f->bilgi = sbilgi.get();
    TipeGoreAyarla(f.get(), sbilgi->MusteriTipi(), false);
    f->BakiyeAlalim();
    f->Goster();
    ModalGoster(f.get());
}
