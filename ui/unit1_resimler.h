#pragma once
// Built-in pictures of the main window and the login form: the distributor's logo and
// artwork, the header's animated banner, the lower banner's bitmap and the icons.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <map>
#include <memory>

class TImageList;

namespace zui {

QPixmap Logo();                 // header logo, 100 pixels high
QPixmap GirisArkaPlani();       // login form background, 369 x 554
QByteArray AnaBannerGif();      // the header's animated GIF, 409 x 100
QImage AltBannerBitmap();       // the lower banner's built-in bitmap
QPixmap SekmeIkonu(int index);  // 32 x 32 icon of the main window's image list
QPixmap DurumIkonu(int durum);  // 16 x 16 stock-state icon of the legend (0 Yok ... 5 Tedarik)
QPixmap GenelMenuIkonu();       // 48 x 48 icon of the header's split button
QIcon AraIkonu();
QPixmap AramaSusu();            // the small fixed picture left of the search box, 16 x 16
QIcon TemizleIkonu();

// The stock states' pictures of the grids' state columns, 24 x 24, the legend's icons: one
// list, made on first use and shared by every form that holds it (main thread only).
std::shared_ptr<TImageList> DurumResimleri();
// A state column's value -> its picture in DurumResimleri(): "0" Yok, "1" Var, "2" Telefon
// Açınız, "3" Yolda, "4" Özel Sipariş, "5" Tedarik Sürecinde.
const std::map<QString, int>& DurumResimSirasi();

}  // namespace zui
