#pragma once
// A page control with counted captions, for the widget gallery and the tab tests:
//
//   RegisterColorTabsHook();                      // once, before the first paint
//   TPageControl* pages = CreateBadgeTabsDemo(parent);
//
// Nine tabs of 120 x 45 with 32 x 32 icons, as on the main window; "12=Sepet" and
// "5=Duyurular" carry badges, "0=Stok Listesi" and "Yeni Stoklar" do not.
class QWidget;
class TPageControl;
class TImageList;

// Fills `images` with `count` plain 32 x 32 pictures in distinct colours.
void FillDemoIcons(TImageList& images, int count);
TPageControl* CreateBadgeTabsDemo(QWidget* parent);
