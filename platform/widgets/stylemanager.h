#pragma once
// Visual styles of the program and the services that paint with them.
//
// A visual style is a resource under :/styles/<RESOURCE NAME> (styles.qrc): a Qt style
// sheet whose leading comment block names the style and lists its colours:
//
//   /* Name: Wedgewood Light
//      Window: #E8EDF1            <- palette roles (Window, WindowText, Base, ...)
//      Tab.Selected: #3F5B74      <- colours of the style services ("Tab.*", "Strip")
//   */
//
// TStyleManager::TrySetStyle selects a style by its name for the whole application
// (Fusion look + the style's palette + its style sheet). When the name is unknown it shows
// its own error box (when asked to) and leaves the current look as it is.
#include <QColor>
#include <QMap>
#include <QPalette>
#include <QString>
#include <QStringList>

#include <functional>

struct TStyleDescriptor {
    QString Name;          // "Wedgewood Light"
    QString ResourceName;  // "WEDGEWOODLIGHT"
    QPalette Palette;
    QString StyleSheet;
    QMap<QString, QColor> Colors;  // "Tab.Selected", "Strip", ...
};

class TStyleManager {
public:
    // Selects the style named `name` (letter case ignored). On failure returns false, keeps
    // the current look and, when showErrorDialog, reports the failure in an error box.
    static bool TrySetStyle(const QString& name, bool showErrorDialog = true);
    // Names of the styles the resources carry, in resource-name order.
    static QStringList StyleNames();
    static bool IsValidStyle(const QString& name);
    // The selected style's name; empty while the platform's default look is in use.
    static QString ActiveStyleName();
    static bool IsCustomStyleActive() { return !ActiveStyleName().isEmpty(); }
    // A colour of the active style, or `fallback` when no style is active or it lacks it.
    static QColor StyleColor(const QString& key, const QColor& fallback);
    // Reads one style resource; false when it is missing or carries no name.
    static bool LoadStyle(const QString& resourceName, TStyleDescriptor& out);

    // The error box of the manager. The default goes through the program's message
    // presenter; tests may replace it. Returns the previous display.
    using ErrorDisplay = std::function<void(const QString& text)>;
    static ErrorDisplay SetErrorDisplay(ErrorDisplay display);
    // Text of the error box for a style that cannot be selected.
    static QString StyleNotFoundText(const QString& name);
};
