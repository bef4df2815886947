#include "kolontablosu.h"

namespace zui {

void KolonTablosuUygula(DataGrid* grid, const std::vector<TGridColumnDef>& tablo, TKolonResimleri resimler)
{
    std::vector<TGridColumnDef> satirlar = tablo;
    for (TGridColumnDef& d : satirlar) {
        if (d.Kind != TColumnKind::PictureByValue || d.Images)
            continue;
        for (const auto& [alan, liste] : resimler)
            if (d.Field == QLatin1String(alan))
                d.Images = liste;
    }
    grid->AddColumns(satirlar);
}

}  // namespace zui
