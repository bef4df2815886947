#pragma once
// What the list dialogs of the previous orders, the statement and the movements share:
// the "Excel Kaydet" road, the screen size they take their size from, their placement
// and a resize hook for their grids; what the dialogs that fetch a PDF document for the
// user share (the customer selection's reports, the collection's receipt): its writing,
// its opening and their messages; and what every window shares: fitting into the screen's
// work area.
//
// Decisions taken here:
// - A PDF document that did not come whole, could not be written or could not be opened
//   is always said so in an error box; never nothing at all. One that the disk did not
//   take whole counts as not written: it is neither left in place nor opened. Where a file is concerned the
//   box gives its full path with the platform's separators, so the user can find it.
#include <QByteArray>
#include <QRect>
#include <QSize>
#include <QString>
#include <exception>
#include <functional>

class DataGrid;
class QWidget;

namespace zui {

// The save dialog of "Excel Kaydet" (filter "Excel|*.xls*"); empty when cancelled.
QString ExcelDosyaAdiSor(QWidget* parent);
// Writes the grid to `ad` as a legacy Excel workbook: the name gets the extension "xls".
// Nothing for an empty name.
void ExcelKaydet(const DataGrid& grid, const QString& ad);
// A PDF document fetched for the user; `ad` names it in the messages ("Rapor", "Belge").
// The fetch did not bring it whole: "<ad> alınamadı !", with the error's text below it
// when there is one.
void BelgeAlinamadi(const QString& ad, std::exception_ptr hata = nullptr);
// Writes the document to `yol` whole or not at all (its folder is made when missing) and
// opens it with its associated program. A document that cannot be written or opened is
// said so, with the file's full path. True when it was opened.
bool BelgeKaydetVeAc(const QString& ad, const QString& yol, const QByteArray& icerik);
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
