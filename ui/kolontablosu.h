#pragma once
// A grid's columns as data: one static table of TGridColumnDef rows per grid (name,
// field, caption, shown, offered, width, Tag, kind and the few extras a column has) and
// one routine that applies it, so that a grid reads like the table that defines it.
//
// Decisions taken here:
// - The rows are the grid's own column definitions, written out one per column in the
//   grid's order, even where two grids share most of their columns: a near-copy of a row
//   is easier to check against the form than a builder with exceptions.
// - Picture columns name their value -> picture map in the row; the image lists belong to
//   the form, so the form lends them to the apply routine by field.
// - A grid's options start from a named set below and the form changes only what its grid
//   does differently, so that what the lists share is said once.
#include "platform/widgets/grid/datagrid.h"

#include <initializer_list>
#include <utility>
#include <vector>

class TImageList;

namespace zui {

// The form's image list for the picture columns of a field.
using TKolonResimleri = std::initializer_list<std::pair<const char*, TImageList*>>;

// Adds the table's columns to `grid` in the table's order. A picture column whose row
// names no image list gets the one lent for its field.
void KolonTablosuUygula(DataGrid* grid, const std::vector<TGridColumnDef>& tablo, TKolonResimleri resimler = {});

// A list: read-only, the whole row selected, search by typing, filter buttons and the
// header's column menu, sorting by the headers, 40-pixel header and rows, a footer row.
TGridOptions ListeSecenekleri();

// Pictures read by scrolling, one a row of `satirYuksekligi` pixels: no header, footer,
// search, filters, sorting or column menu; scrolled by pixel.
TGridOptions ResimListesiSecenekleri(int satirYuksekligi);

}  // namespace zui
