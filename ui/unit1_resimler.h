#pragma once
// Built-in pictures of the main window and the login form: the distributor's logo and
// artwork, the header's animated banner, the lower banner's bitmap and the icons.
#include <QByteArray>
#include <QIcon>
#include <QImage>
#include <QPixmap>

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

}  // namespace zui
