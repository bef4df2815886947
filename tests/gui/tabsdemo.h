#pragma once
// A page control with counted captions, for the widget gallery and the tab tests:
//
//   RegisterColorTabsHook();                      // once, before the first paint
//   TPageControl* pages = CreateBadgeTabsDemo(parent);
//
// Nine tabs of 120 x 45 with the 32 x 32 tab pictures (FillTabIcons), as on the main window; "12=Sepet" and
// "5=Duyurular" carry badges, "0=Stok Listesi" and "Yeni Stoklar" do not.
class QWidget;
class TPageControl;

TPageControl* CreateBadgeTabsDemo(QWidget* parent);
