/*
 * Finds the visual styles stored as files under the :/styles resource folder, parses each file's
 * leading comment block into a TStyleDescriptor, and applies a chosen style to the whole
 * QApplication. LoadStyle is the only parser. StyleNames, IsValidStyle and TrySetStyle each
 * re-read the resources through it and cache nothing. Only a successful TrySetStyle writes the
 * active style's name and extra colours, which are held in function-local statics. Failures are
 * reported through a replaceable error display, which shows a message box by default.
 */
#include "platform/widgets/stylemanager.h"

#include "platform/gui/messagedialog.h"

#include <QApplication>
#include <QWidget>
#include <QDir>
#include <QFile>
#include <QMetaEnum>
#include <QRegularExpression>
#include <QStyle>
#include <QStyleFactory>

static void InitStyleResources()
{
    // The resources live in a static library; without this the linker may drop them.
    Q_INIT_RESOURCE(styles);
}

namespace {

// Stays empty until TrySetStyle succeeds, so an empty name stands for the platform's default look.
QString& activeName()
{
    static QString name;
    return name;
}

// Holds the active style's colours that are not palette roles, keyed exactly as they are written
// in the comment block.
QMap<QString, QColor>& activeColors()
{
    static QMap<QString, QColor> colors;
    return colors;
}

void DefaultErrorDisplay(const QString& text)
{
    ShowMessageBox(CreateMessageDialog(text, mtError, MsgBtn(mbOK)));
}

TStyleManager::ErrorDisplay& errorDisplay()
{
    // Initialised on first use, so SetErrorDisplay can swap it before any failure is reported.
    static TStyleManager::ErrorDisplay display = DefaultErrorDisplay;
    return display;
}

QStringList ResourceNames()
{
    InitStyleResources();
    // Lists files only, sorted by name, so StyleNames lists styles in that order and TrySetStyle
    // picks the first of two styles that share a name.
    QStringList names = QDir(QStringLiteral(":/styles")).entryList(QDir::Files, QDir::Name);
    return names;
}

} // namespace

bool TStyleManager::LoadStyle(const QString& resourceName, TStyleDescriptor& out)
{
    InitStyleResources();
    QFile f(QStringLiteral(":/styles/") + resourceName);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QString text = QString::fromUtf8(f.readAll());
    const qsizetype open = text.indexOf(QStringLiteral("/*"));
    const qsizetype close = text.indexOf(QStringLiteral("*/"));
    // The block must open at the very first character and must be closed, or the resource is
    // rejected.
    if (open != 0 || close < 0)
        return false;
    TStyleDescriptor d;
    d.ResourceName = resourceName;
    d.StyleSheet = text;
    const QMetaEnum roles = QMetaEnum::fromType<QPalette::ColorRole>();
    const QStringList lines = text.mid(2, close - 2).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        // Splits at the first colon only, so a value may itself contain colons.
        const qsizetype colon = raw.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        const QString key = raw.left(colon).trimmed();
        const QString value = raw.mid(colon + 1).trimmed();
        if (key == QLatin1String("Name")) {
            d.Name = value;
            continue;
        }
        const QColor color = QColor::fromString(value);
        // Any line other than Name whose value is not a colour is skipped.
        if (!color.isValid())
            continue;
        bool ok = false;
        // Keys are matched with letter case against the QPalette::ColorRole names. "Window" sets
        // that role in every colour group, while "Tab.Selected" is no role and goes to Colors.
        const int role = roles.keyToValue(key.toLatin1().constData(), &ok);
        if (ok)
            d.Palette.setColor(QPalette::ColorRole(role), color);
        else
            d.Colors.insert(key, color);
    }
    if (d.Name.isEmpty())
        return false;
    // Disabled texts are greyed from the style's own mid tone.
    const QColor mid = d.Palette.color(QPalette::Mid);
    // These lines run after the loop, so they override the disabled group that a WindowText, Text
    // or ButtonText line had set along with the other groups.
    d.Palette.setColor(QPalette::Disabled, QPalette::WindowText, mid);
    d.Palette.setColor(QPalette::Disabled, QPalette::Text, mid);
    d.Palette.setColor(QPalette::Disabled, QPalette::ButtonText, mid);
    // out is written only on success; on every false return it keeps its previous value.
    out = d;
    return true;
}

QStringList TStyleManager::StyleNames()
{
    QStringList names;
    for (const QString& r : ResourceNames()) {
        TStyleDescriptor d;
        // A resource that fails to parse is left out instead of failing the whole list.
        if (LoadStyle(r, d))
            names.append(d.Name);
    }
    return names;
}

bool TStyleManager::IsValidStyle(const QString& name)
{
    for (const QString& n : StyleNames())
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QString TStyleManager::ActiveStyleName() { return activeName(); }

QColor TStyleManager::StyleColor(const QString& key, const QColor& fallback)
{
    return activeColors().value(key, fallback);
}

QString TStyleManager::StyleNotFoundText(const QString& name)
{
    return QStringLiteral("'%1' görsel stili bulunamadı.").arg(name);
}

TStyleManager::ErrorDisplay TStyleManager::SetErrorDisplay(ErrorDisplay display)
{
    ErrorDisplay old = errorDisplay();
    // An empty function brings back the default, so the stored display can always be called.
    errorDisplay() = display ? std::move(display) : ErrorDisplay(DefaultErrorDisplay);
    return old;
}

bool TStyleManager::TrySetStyle(const QString& name, bool showErrorDialog)
{
    TStyleDescriptor found;
    bool ok = false;
    for (const QString& r : ResourceNames()) {
        TStyleDescriptor d;
        // Stops at the first match in resource-name order; letter case is ignored.
        if (LoadStyle(r, d) && d.Name.compare(name, Qt::CaseInsensitive) == 0) {
            found = d;
            ok = true;
            break;
        }
    }
    // Without a widget application there is neither a look to change nor a box to show.
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return false;
    // Fusion is created only for a style that was found, so an unknown name and a failed Fusion
    // creation both take the error branch below.
    QStyle* fusion = ok ? QStyleFactory::create(QStringLiteral("Fusion")) : nullptr;
    if (!fusion) {
        if (showErrorDialog)
            errorDisplay()(StyleNotFoundText(name));
        return false;
    }
    // The order matters: QApplication::setStyle resets the application palette, so the style's
    // palette is applied after it.
    QApplication::setStyle(fusion);
    QApplication::setPalette(found.Palette);
    qApp->setStyleSheet(found.StyleSheet);
    // Recorded before the repaint below, so StyleColor already returns the new colours when the
    // widgets paint.
    activeName() = found.Name;
    activeColors() = found.Colors;
    // Owner-painted controls (tabs) take their colours from the style on the next paint.
    for (QWidget* w : QApplication::allWidgets())
        w->update();
    return true;
}
