#pragma once
// What the list dialogs of the previous orders, the statement and the movements share:
// the "Excel Kaydet" road, the screen size they take their size from, their placement
// and a resize hook for their grids.
#include <QRect>
#include <QSize>
#include <QString>
#include <functional>

class DataGrid;
class QWidget;

namespace zui {

// The save dialog of "Excel Kaydet" (filter "Excel|*.xls*"); empty when cancelled.
QString ExcelDosyaAdiSor(QWidget* parent);
// Writes the grid to `ad` as a legacy Excel workbook: the name gets the extension "xls".
// Nothing for an empty name.
void ExcelKaydet(const DataGrid& grid, const QString& ad);
// The size of the screen the dialogs size themselves by (the primary screen).
QSize EkranBoyutu();
// The dialog centred on its owner (on the screen without one), then its left edge at
// `sol`: the design's centred placement with the left edge the dialog code sets.
void OrtalaSoldan(QWidget* dialog, int sol);
// Runs `fn` after every resize of `w` (inside the default error display's guard).
void BoyutDegisince(QWidget* w, std::function<void()> fn);

}  // namespace zui
