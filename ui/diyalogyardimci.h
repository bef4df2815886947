#pragma once
// What the list dialogs of the previous orders, the statement and the movements share:
// the "Excel Kaydet" road, the screen size they take their size from, their placement
// and a resize hook for their grids; and what every window shares: fitting into the
// screen's work area.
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

// The work area of the screen the window stands on (the primary screen's when it stands
// on none): the screen less its task bars and docks.
QRect CalismaAlani(const QWidget* w);
// Fits the window, frame included, into `alan`: a window that is larger than the area is
// made as large as the area (never smaller than its layout allows), and a window that
// reaches beyond it is moved in. A window that lies inside keeps its size and place.
void CalismaAlaninaSigdir(QWidget* w, const QRect& alan);
void CalismaAlaninaSigdir(QWidget* w);
// Gives every control under `kok` that has no font of its own the font it would take from
// its parent, and a control with a font of its own what that font leaves open. Qt passes
// no font on to children while an application style sheet is in force, so without this a
// form's font (and a panel's) would not reach its labels, boxes and buttons.
void YaziTipleriniYay(QWidget* kok);
// Every time the form `w` is shown, once its own showing code has sized and placed it:
// its fonts are spread (YaziTipleriniYay) and it is fitted into the work area. Every form
// calls this in its constructor; a form that sizes itself by a work area of its own asking
// gives that (`alan`), so both agree.
void FormuHazirla(QWidget* w, std::function<QRect()> alan = {});

}  // namespace zui
