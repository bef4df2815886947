// Main window: the reports dialog ("Raporlar") and choosing another customer account
// ("Başka Cari Seç").
#include "ui/Unit1.h"

#include "ui/raporformu.h"
#include "ui/seccariu.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/label.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"

#include <QLineEdit>

#include <memory>

void TForm1::R1Click()
{
    std::unique_ptr<Traporform> d(new Traporform(this));
    // The reports dialog is given a clone of the main connection, while the account chooser below
    // is handed bagc itself.
    d->bag = bagc->CloneConnection();
    d->sbilgi = sbilgi.get();
    ModalGoster(d.get());
}

void TForm1::musteritusClick()
{
    BaskaCariSec();
}

void TForm1::BaskaCariSec()
{
    {
        // The inner block frees the chooser as soon as its modal run ends, so everything below
        // reads sbilgi, which the chooser was given, after it is gone.
        std::unique_ptr<Tseccari> d(new Tseccari(this));
        d->bag = bagc.get();
        d->bilgim = sbilgi.get();
        d->SepetSayisiYaz();
        d->TusSonuclari();
        ModalGoster(d.get());  // whatever the result: closing keeps the account
    }
    // Whatever the dialog's result, the header is rebuilt the same way AnaBilgiAl builds it at
    // start-up.
    kullanicilbl->setText(sbilgi->ADI());
    cariadilbl->setText(sbilgi->CariAdi());
    saticilbl->setText(sbilgi->SaticiAdi() + QStringLiteral(" Telefonu: ") + sbilgi->SaticiTelefon()
                       + QStringLiteral(" email: ") + sbilgi->SaticiMail());
    SepetAl();
    // EmptyDataSet runs only on an open dataset; the caption's count is reset either way.
    if (stok->Active()) stok->EmptyDataSet();
    sstoklistesi->SetCaption(QStringLiteral("0=Stok Listesi"));
    // The page is switched only when needed, then the search text is selected for retyping.
    if (sPageControl1->ActivePage() != sstoklistesi) sPageControl1->SetActivePage(sstoklistesi);
    araedit->selectAll();
    araedit->setFocus();
}
