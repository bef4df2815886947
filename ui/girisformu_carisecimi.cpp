// The login's choice of the customer account for users of customer types 1 and 2.
#include "girisformu.h"

#include "ui/seccariu.h"

#include "platform/gui/processend.h"

#include <memory>

void Tgirisform::CariSecimiYap()
{
    std::unique_ptr<Tseccari> d(new Tseccari(this));
    d->bag = bagim;
    d->bilgim = Bilgim;
    d->SepetSayisiYaz();
    d->TusSonuclari();
    if (d->exec() != QDialog::Accepted) gui::ProcessEnd(0);
}
