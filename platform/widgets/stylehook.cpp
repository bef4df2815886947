/*
 * Tab painting colours come from TStyleManager under keys built from the tab's state ("Tab.Hot",
 * "Tab.SelectedText", "Tab.Border", "Strip"), each falling back to an application palette colour.
 * TTabControlStyleHook paints a TCustomTabControl from the control's own queries: strip and page
 * background first, then the tabs that reach into the region being repainted, with the selected
 * tab last. TStyleEngine keeps hook factories in one process-wide registry keyed by class name,
 * with a counter that changes on every registration or removal. CreateStyleHook walks the
 * control's class chain upward, and falls back to the standard tab hook.
 */
#include "platform/widgets/stylehook.h"

#include "platform/widgets/stylemanager.h"

#include <QApplication>
#include <QHash>
#include <QPainter>
#include <QPalette>
#include <QRegion>

// ---------------------------------------------------------------- style services

namespace {

// Any state other than Hot or Selected gives the "Normal" key.
QString StateKey(TTabState state)
{
    switch (state) {
    case TTabState::Hot: return QStringLiteral("Hot");
    case TTabState::Selected: return QStringLiteral("Selected");
    case TTabState::Normal: break;
    }
    return QStringLiteral("Normal");
}

} // namespace

void TStyleServices::DrawElement(QPainter& canvas, const TThemedTab& element, const QRect& rect)
{
    const QPalette pal = QApplication::palette();
    QColor fallback = pal.color(QPalette::Button);
    if (element.State == TTabState::Hot)
        fallback = pal.color(QPalette::Midlight);
    else if (element.State == TTabState::Selected)
        fallback = pal.color(QPalette::Window);
    // A Hot tab, for example, looks up "Tab.Hot" and falls back to the palette's Midlight colour.
    const QColor fill = TStyleManager::StyleColor(QStringLiteral("Tab.") + StateKey(element.State), fallback);
    const QColor border = TStyleManager::StyleColor(QStringLiteral("Tab.Border"), pal.color(QPalette::Mid));
    canvas.save();
    canvas.setPen(Qt::NoPen);
    canvas.fillRect(rect, fill);
    canvas.setPen(border);
    canvas.setBrush(Qt::NoBrush);
    // Shrunk by one pixel so the one-pixel outline's right and bottom edges fall inside `rect`.
    canvas.drawRect(rect.adjusted(0, 0, -1, -1));
    canvas.restore();
}

QColor TStyleServices::TextColor(const TThemedTab& element)
{
    const QColor fallback = QApplication::palette().color(QPalette::ButtonText);
    return TStyleManager::StyleColor(QStringLiteral("Tab.") + StateKey(element.State) + QStringLiteral("Text"), fallback);
}

QColor TStyleServices::StripColor()
{
    return TStyleManager::StyleColor(QStringLiteral("Strip"), QApplication::palette().color(QPalette::Window));
}

void TStyleServices::DrawText(QPainter& canvas, const QString& text, const QRect& rect, int flags, const QColor& color)
{
    canvas.save();
    canvas.setPen(color);
    canvas.drawText(rect, flags, text);
    canvas.restore();
}

void TStyleServices::DrawIcon(QPainter& canvas, const TImageList& images, int index, const QRect& rect, bool enabled)
{
    // Only the rectangle's top-left corner is used; the image list draws at its own size.
    images.Draw(canvas, rect.left(), rect.top(), index, enabled);
}

// ---------------------------------------------------------------- tab control hook

TTabControlStyleHook::TTabControlStyleHook(QWidget* control)
    : TStyleHook(control), FTabControl(qobject_cast<TCustomTabControl*>(control))
{
}

void TTabControlStyleHook::Paint(QPainter& canvas)
{
    // Paints nothing for a control that is not a TCustomTabControl.
    if (!FTabControl)
        return;
    PaintBackground(canvas);
    // Only the tabs that reach into the part being painted are drawn: a child of the page
    // area that is not opaque (a scroll bar shown, a footer) repaints the control under
    // it, and laying out every caption for such a strip cost more than the strip itself.
    const QRegion region = FTabControl->PaintRegion();
    const int selected = TabIndex();
    const int count = TabCount();
    const auto reaches = [&](int i) { return region.intersects(FTabControl->TabPaintRect(i)); };
    for (int i = 0; i < count; ++i)
        if (i != selected && reaches(i))
            DrawTab(canvas, i);
    // The selected tab overlaps its neighbours by a few pixels, so it goes last.
    if (selected >= 0 && selected < count && reaches(selected))
        DrawTab(canvas, selected);
}

void TTabControlStyleHook::PaintBackground(QPainter& canvas)
{
    const QRect client = FTabControl->ClientRect();
    canvas.save();
    // The clip keeps the strip colour out of the client area, which is then filled with the
    // palette's Window colour.
    canvas.setClipRegion(QRegion(FTabControl->rect()).subtracted(client));
    canvas.fillRect(FTabControl->rect(), TStyleServices::StripColor());
    canvas.restore();
    canvas.fillRect(client, FTabControl->palette().color(QPalette::Window));
}

void TTabControlStyleHook::DrawTab(QPainter& canvas, int index)
{
    QRect r = TabRect(index);
    // A tab whose rectangle starts left of the control's edge is not drawn.
    if (r.left() < 0)
        return;
    const TThemedTab element = TabElement(index);
    TStyleServices::DrawElement(canvas, element, r);
    QRect l = r;
    const int imageIndex = TabImageIndex(index);
    if (TImageList* images = Images(); images && imageIndex >= 0 && imageIndex < images->Count()) {
        // The icon sits 3 pixels in from the tab's left edge, centred vertically; the caption then
        // takes the part right of it.
        QRect icon(l.left() + 3, l.top() + (l.height() - images->Height()) / 2, images->Width(), images->Height());
        TStyleServices::DrawIcon(canvas, *images, imageIndex, icon);
        l.setLeft(icon.right() + 1);
    }
    canvas.setFont(Font());
    TStyleServices::DrawText(canvas, TabCaption(index), l, Qt::AlignCenter | Qt::TextWordWrap,
                             TStyleServices::TextColor(element));
}

QRect TTabControlStyleHook::TabRect(int index) const { return FTabControl->TabRect(index); }
TTabPosition TTabControlStyleHook::TabPosition() const { return FTabControl->TabPosition(); }
int TTabControlStyleHook::TabIndex() const { return FTabControl->TabIndex(); }
int TTabControlStyleHook::HotTabIndex() const { return FTabControl->HotTabIndex(); }
int TTabControlStyleHook::TabCount() const { return FTabControl->TabCount(); }
QString TTabControlStyleHook::TabCaption(int index) const { return FTabControl->TabCaption(index); }
int TTabControlStyleHook::TabImageIndex(int index) const { return FTabControl->TabImageIndex(index); }
TImageList* TTabControlStyleHook::Images() const { return FTabControl->Images(); }
QFont TTabControlStyleHook::Font() const { return FTabControl->font(); }

TThemedTab TTabControlStyleHook::TabElement(int index) const
{
    TThemedTab e;
    e.Side = TabPosition();
    // A tab that is both selected and under the mouse is drawn as selected.
    if (index == TabIndex())
        e.State = TTabState::Selected;
    else if (index == HotTabIndex())
        e.State = TTabState::Hot;
    else
        e.State = TTabState::Normal;
    return e;
}

// ---------------------------------------------------------------- engine

namespace {

struct Registry {
    QHash<QByteArray, TStyleEngine::Factory> hooks;
    // The generation starts at 1, so a control whose stored generation is still 0 always finds it
    // changed.
    quint64 generation = 1;
};

Registry& registry()
{
    static Registry r;
    return r;
}

} // namespace

void TStyleEngine::RegisterStyleHook(const QMetaObject& controlClass, Factory factory)
{
    // Registering a class again replaces its factory; either call bumps the generation, even when
    // nothing was there to remove.
    registry().hooks.insert(QByteArray(controlClass.className()), std::move(factory));
    ++registry().generation;
}

void TStyleEngine::UnRegisterStyleHook(const QMetaObject& controlClass)
{
    registry().hooks.remove(QByteArray(controlClass.className()));
    ++registry().generation;
}

quint64 TStyleEngine::Generation() { return registry().generation; }

std::unique_ptr<TStyleHook> TStyleEngine::CreateStyleHook(QWidget* control)
{
    if (!control)
        return nullptr;
    for (const QMetaObject* mo = control->metaObject(); mo; mo = mo->superClass()) {
        auto it = registry().hooks.constFind(QByteArray(mo->className()));
        // An empty factory does not count, so the search goes on to the base classes.
        if (it != registry().hooks.constEnd() && *it)
            return (*it)(control);
    }
    // This fallback applies only when no class in the chain has a registered factory.
    if (qobject_cast<TCustomTabControl*>(control))
        return std::make_unique<TTabControlStyleHook>(control);
    return nullptr;
}
