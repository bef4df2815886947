/*
 * Applies a static column table to a grid, first giving each picture column the image list the
 * form lends for its field. It also supplies the shared option set for lists, and a picture-list
 * set derived from it. The table is copied, so the static rows themselves never change.
 */
#include "kolontablosu.h"

namespace zui {

void KolonTablosuUygula(DataGrid* grid, const std::vector<TGridColumnDef>& tablo, TKolonResimleri resimler)
{
    std::vector<TGridColumnDef> satirlar = tablo;
    for (TGridColumnDef& d : satirlar) {
        // Only picture-by-value columns that have no list of their own take a lent one. When two
        // lent entries name the same field, the later one wins.
        if (d.Kind != TColumnKind::PictureByValue || d.Images)
            continue;
        for (const auto& [alan, liste] : resimler)
            if (d.Field == QLatin1String(alan))
                d.Images = liste;
    }
    grid->AddColumns(satirlar);
}

TGridOptions ListeSecenekleri()
{
    TGridOptions o;
    o.ReadOnly = true;
    o.RowSelect = true;
    o.IncSearch = true;
    o.FilterButtons = true;
    o.QuickCustomization = true;
    o.Sorting = true;
    o.GroupByBox = false;
    o.FocusRect = false;
    o.GridLines = true;
    o.HeaderHeight = 40;
    o.RowHeight = 40;
    o.IndicatorWidth = 0;
    o.Footer = true;
    return o;
}

TGridOptions ResimListesiSecenekleri(int satirYuksekligi)
{
    TGridOptions o = ListeSecenekleri();
    o.ShowHeader = false;
    o.Footer = false;
    o.IncSearch = false;
    o.FilterButtons = false;
    o.Sorting = false;
    o.QuickCustomization = false;
    o.ScrollByPixel = true;
    o.RowHeight = satirYuksekligi;
    return o;
}

}  // namespace zui
