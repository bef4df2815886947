#pragma once
// Style hooks: the painting of a control class under the visual style, replaceable per
// class. TStyleEngine keeps which hook class paints which control class; a control asks
// it for a hook (looking up its own class, then its base classes) and lets the hook paint.
//
//   TStyleEngine::RegisterStyleHook<TMyTabHook>(TCustomTabControl::staticMetaObject);
//
// TTabControlStyleHook is the standard painting of tab controls: the strip background,
// then every tab (the selected one last) through the virtual DrawTab. A tab draws within
// its rectangle widened by TCustomTabControl::kTabOverhang pixels on each side (a raised
// selected tab); tabs that do not reach into the part being painted are not drawn.
#include "platform/widgets/imagelist.h"
#include "platform/widgets/tabcontrol.h"

#include <QColor>
#include <QMetaObject>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

class QPainter;

enum class TTabState { Normal, Hot, Selected };

// A themed tab element: the side the tabs are on and the tab's state.
struct TThemedTab {
    TTabPosition Side = TTabPosition::tpTop;
    TTabState State = TTabState::Normal;
};

// What the visual style offers to painters: per-state tab backgrounds, a text colour per
// state, text drawing and icon drawing. Colours come from the active style
// (TStyleManager) or, without one, from the application palette.
class TStyleServices {
public:
    static bool Available() { return true; }
    static void DrawElement(QPainter& canvas, const TThemedTab& element, const QRect& rect);
    static QColor TextColor(const TThemedTab& element);
    static QColor StripColor();
    // Qt alignment and wrap flags (Qt::AlignHCenter | Qt::TextWordWrap ...).
    static void DrawText(QPainter& canvas, const QString& text, const QRect& rect, int flags,
                         const QColor& color);
    static void DrawIcon(QPainter& canvas, const TImageList& images, int index, const QRect& rect,
                         bool enabled = true);
};

class TStyleHook {
public:
    explicit TStyleHook(QWidget* control) : FControl(control) {}
    virtual ~TStyleHook() = default;
    TStyleHook(const TStyleHook&) = delete;
    TStyleHook& operator=(const TStyleHook&) = delete;

    QWidget* Control() const { return FControl; }
    virtual void Paint(QPainter& canvas) = 0;

private:
    QWidget* FControl;
};

class TTabControlStyleHook : public TStyleHook {
public:
    explicit TTabControlStyleHook(QWidget* control);
    void Paint(QPainter& canvas) override;

protected:
    // Paints tab `index`; called once per tab by Paint.
    virtual void DrawTab(QPainter& canvas, int index);
    virtual void PaintBackground(QPainter& canvas);

    // Queries on the control.
    TCustomTabControl* TabControl() const { return FTabControl; }
    QRect TabRect(int index) const;
    TTabPosition TabPosition() const;
    int TabIndex() const;      // selected tab
    int HotTabIndex() const;   // tab under the mouse, -1 when the mouse is elsewhere
    int TabCount() const;
    QString TabCaption(int index) const;
    int TabImageIndex(int index) const;
    TImageList* Images() const;
    QFont Font() const;
    // The themed element of tab `index` in its current state.
    TThemedTab TabElement(int index) const;

private:
    TCustomTabControl* FTabControl;
};

class TStyleEngine {
public:
    using Factory = std::function<std::unique_ptr<TStyleHook>(QWidget* control)>;

    template <class THook>
    static void RegisterStyleHook(const QMetaObject& controlClass)
    {
        RegisterStyleHook(controlClass, [](QWidget* c) { return std::unique_ptr<TStyleHook>(new THook(c)); });
    }
    static void RegisterStyleHook(const QMetaObject& controlClass, Factory factory);
    static void UnRegisterStyleHook(const QMetaObject& controlClass);
    // A hook for `control`: the one registered for its class or its nearest base class,
    // or the standard hook of the class family; nullptr when none applies.
    static std::unique_ptr<TStyleHook> CreateStyleHook(QWidget* control);
    // Changes with every (un)registration, so controls know to ask again.
    static quint64 Generation();
};
