#pragma once
// Tabs with counts. A tab caption "12=Sepet" is a counted caption: the count before the
// first "=", the title after it. TTabColorControlStyleHook paints such a tab with its
// title and, for a count above 0, a red "(12)" at the tab's top right corner; a caption
// without "=" is a plain title. Registered for TCustomTabControl and TTabControl, it paints
// every tab control and page control of the program:
//
//   TStyleEngine::RegisterStyleHook<TTabColorControlStyleHook>(TCustomTabControl::staticMetaObject);
//   TStyleEngine::RegisterStyleHook<TTabColorControlStyleHook>(TTabControl::staticMetaObject);
//
// Decisions taken here:
// - A caption whose part before the first "=" is not a whole number (empty, "1.5", "x")
//   shows the title after the "=" with no badge (count 0): it never fails to paint.
// - The badge lies inside its tab: on the selected tab, raised by 2 pixels, it would
//   otherwise start above the tab (cut by the control's top edge in the first row), so
//   its top is held at the tab's own top edge.
#include "platform/widgets/stylehook.h"

#include <QString>

struct TSonuc {
    int sayi = 0;
    QString baslik;
};

// Splits a counted caption into its count and title (at most 100 characters of title).
void BaslikAyir(const QString& caption, TSonuc& result);

class TTabColorControlStyleHook : public TTabControlStyleHook {
public:
    using TTabControlStyleHook::TTabControlStyleHook;

protected:
    void DrawTab(QPainter& canvas, int index) override;

private:
    // Writes `text` turned by `angle` tenths of a degree (counter-clockwise) with its
    // reference point at (x, y), on a transparent background.
    void AciliYaziYaz(QPainter& canvas, int angle, int x, int y, const QString& text);
};

// Registers the hook for every tab control class of the program.
void RegisterColorTabsHook();
