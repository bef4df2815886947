#include "ui/listeyukleme.h"

#include "platform/gui/guard.h"
#include "platform/rtl/log.h"
#include "server/utils.h"

#include <QString>

namespace zui {

void TListeYukleme::Goster(std::function<TAdimlar()> adimlar)
{
    FAdimlar = std::move(adimlar);  // the latest showing's inputs are the ones a queued load reads
    if (FCalisiyor) {
        FBekleyen = true;  // starts when the running load has completed
        return;
    }
    Baslat();
}

void TListeYukleme::Baslat()
{
    FCalisiyor = true;
    FBekleyen = false;
    TAdimlar a;
    try {
        a = FAdimlar();
    } catch (...) {
        FCalisiyor = false;
        throw;
    }
    AsyncGorev(std::move(a.Is)).Await(FSahip, [this, uygula = std::move(a.Uygula)] {
        TBitti bitti;
        try {
            bitti = uygula();
        } catch (...) {
            bitti.Hata = std::current_exception();  // the view came back before the error left it
        }
        Bitir(std::move(bitti));
    });
}

void TListeYukleme::Bitir(TBitti bitti)
{
    // The boxes below are modal: the window's events run while they are open, so a showing
    // of the list may come meanwhile (it waits, as the load still counts as running) and the
    // window may even go (then nothing of this routine is touched again).
    const std::shared_ptr<bool> var = FVar;
    for (;;) {
        if (bitti.BaglantiYok)
            gui::Guard([] { MesajGoster(kBaglantiKurulamiyor, mtError, mbOKOnly, mbOK); });
        if (bitti.Hata) {
            if (!*var) {
                rtl::LogSwallowed("TListeYukleme (kapanmış pencerenin yüklemesi)", bitti.Hata);
                return;
            }
            gui::ShowException(bitti.Hata);
        }
        if (!*var) return;
        FCalisiyor = false;
        if (!FBekleyen) return;
        try {
            Baslat();
            return;
        } catch (...) {
            // The waiting load could not start: its error is reported like a failed load's,
            // with the routine busy while the box is open.
            bitti = TBitti{false, std::current_exception()};
            FCalisiyor = true;
        }
    }
}

}  // namespace zui
