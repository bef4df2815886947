#include "ui/listeyukleme.h"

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
        FCalisiyor = false;
        if (FBekleyen) {
            try {
                Baslat();
            } catch (...) {
                if (!bitti.Hata)
                    bitti.Hata = std::current_exception();
                else
                    rtl::LogSwallowed("TListeYukleme (bekleyen yükleme)");
            }
        }
        if (bitti.BaglantiYok) MesajGoster(kBaglantiKurulamiyor, mtError, mbOKOnly, mbOK);
        if (bitti.Hata) std::rethrow_exception(bitti.Hata);
    });
}

}  // namespace zui
