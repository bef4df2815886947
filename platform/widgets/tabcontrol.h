#pragma once
// Tab controls of the forms: TTabControl (a row of tabs) and TPageControl (tabs over
// pages, TTabSheet). Tabs have a fixed size (TabWidth x TabHeight) and, with MultiLine,
// wrap into as many rows (columns for tabs on the left or right) as the width needs.
// Every tab is painted by the style hook that TStyleEngine holds for the control's
// class (stylehook.h), so a hook registered for TCustomTabControl paints all of them.
//
// Building a page control with counted captions (after the badge hook is registered):
//
//   auto* pages = new TPageControl(parent);
//   pages->SetTabWidth(120); pages->SetTabHeight(45);
//   pages->SetImages(&images);               // a 32 x 32 TImageList
//   auto* sepet = new TTabSheet(pages);      // joins the page control
//   sepet->SetCaption(QStringLiteral("12=Sepet"));   // title "Sepet", red "(12)"
//   sepet->SetImageIndex(8);
//   QObject::connect(sepet, &TTabSheet::Shown, form, &Form::ssepetShow);
//
// For Designer forms, TPageControl also takes a QTabWidget's calls (addTab, setTabText,
// indexOf, setCurrentIndex, setTabVisible...), so a QTabWidget promoted to TPageControl
// works. Pages promoted to TTabSheet are the sheets themselves; a plain page is put
// inside a sheet of its own (SheetOf(page) gives it, for its Shown/Hidden signals).
//
// From the keyboard: the tab strip is in the Tab order (it is not focused by a click, so
// a click on a tab leaves the focus where it was). With the focus on it, the arrow keys
// along the strip select the previous or next tab (no wrapping) and Ctrl+Tab /
// Ctrl+Shift+Tab the next or previous page (SelectNextPage, wrapping). A form that wants
// Ctrl+Tab from anywhere binds the keys to SelectNextPage itself: a grid or an edit
// would keep them. When the page that loses its place held the focus, the strip takes it.
#include "platform/widgets/imagelist.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <memory>

class TStyleHook;

enum class TTabPosition { tpTop, tpBottom, tpLeft, tpRight };

class TCustomTabControl : public QWidget {
    Q_OBJECT
public:
    // How far a tab's painting may reach beyond its rectangle (a raised selected tab).
    static constexpr int kTabOverhang = 4;

    explicit TCustomTabControl(QWidget* parent = nullptr);
    ~TCustomTabControl() override;

    // Tabs shown (hidden pages have no tab); tab indices count shown tabs only.
    virtual int TabCount() const = 0;
    virtual QString TabCaption(int index) const = 0;
    // Image index of the tab: the tab's position for a plain tab control, the sheet's
    // own ImageIndex for a page control.
    virtual int TabImageIndex(int index) const { return index; }
    virtual bool TabEnabled(int index) const { Q_UNUSED(index); return true; }
    // Index of the selected tab, -1 when none.
    virtual int TabIndex() const = 0;

    // Rectangle of tab `index` in control coordinates; left edge -1 when not shown.
    QRect TabRect(int index) const;
    // The part of the control that tab `index` may paint: its rectangle widened by
    // kTabOverhang on each side.
    QRect TabPaintRect(int index) const
    {
        return TabRect(index).adjusted(-kTabOverhang, -kTabOverhang, kTabOverhang, kTabOverhang);
    }
    // Tab under `pos`, -1 when none.
    int IndexOfTabAt(const QPoint& pos) const;
    // The tab under the mouse while the mouse is in the control, else -1.
    int HotTabIndex() const { return FHotIndex; }
    // Area left for the pages: the control without its tab rows.
    QRect ClientRect() const;
    // Number of tab rows (columns for tabs on the left or right) at the current size.
    int RowCount() const;
    // The part of the control being painted while a paint event is handled, the whole
    // control otherwise.
    QRegion PaintRegion() const { return FPainting ? FPaintRegion : QRegion(rect()); }

    TTabPosition TabPosition() const { return FTabPosition; }
    void SetTabPosition(TTabPosition position);
    int TabWidth() const { return FTabWidth; }
    void SetTabWidth(int width);
    int TabHeight() const { return FTabHeight; }
    void SetTabHeight(int height);
    bool MultiLine() const { return FMultiLine; }
    void SetMultiLine(bool multiLine);
    TImageList* Images() const { return FImages; }
    void SetImages(TImageList* images);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

Q_SIGNALS:
    // The selection moved to another tab (by the user or by code).
    void Change();

protected:
    // A click on an enabled tab.
    virtual void SelectTab(int index) = 0;
    // Called when the tab layout or the client area may have changed.
    virtual void LayoutChanged();
    // Tabs were added, removed or changed; `changedTab` names the one tab that changed
    // when only one did. The whole control repaints when a tab moved, else only the tabs.
    void TabsChanged(int changedTab = -1);
    void UpdateTab(int index);

    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    int TabExtent(int index) const;  // length along the row when TabWidth is 0
    int StripThickness() const;
    bool Horizontal() const { return FTabPosition == TTabPosition::tpTop || FTabPosition == TTabPosition::tpBottom; }
    void ComputeLayout() const;

    TTabPosition FTabPosition = TTabPosition::tpTop;
    int FTabWidth = 0;
    int FTabHeight = 0;
    bool FMultiLine = true;
    TImageList* FImages = nullptr;
    int FHotIndex = -1;
    std::unique_ptr<TStyleHook> FHook;
    quint64 FHookGeneration = 0;
    QRegion FPaintRegion;
    bool FPainting = false;
    mutable QList<QRect> FRects;
    mutable int FRows = 1;
    mutable bool FLayoutValid = false;
    mutable QSize FLayoutSize;
};

// A strip of tabs without pages; Tabs holds the captions.
class TTabControl : public TCustomTabControl {
    Q_OBJECT
public:
    explicit TTabControl(QWidget* parent = nullptr);

    QStringList Tabs() const { return FTabs; }
    void SetTabs(const QStringList& tabs);
    void SetTabCaption(int index, const QString& caption);
    void SetTabIndex(int index);

    int TabCount() const override { return int(FTabs.size()); }
    QString TabCaption(int index) const override { return FTabs.value(index); }
    int TabIndex() const override { return FTabIndex; }

protected:
    void SelectTab(int index) override { SetTabIndex(index); }

private:
    QStringList FTabs;
    int FTabIndex = -1;
};

class TPageControl;

// One page of a TPageControl. Shown() and Hidden() follow the page control's active page.
class TTabSheet : public QWidget {
    Q_OBJECT
public:
    explicit TTabSheet(TPageControl* pageControl = nullptr);
    ~TTabSheet() override;

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& caption);
    int ImageIndex() const { return FImageIndex; }
    void SetImageIndex(int index);
    bool TabVisible() const { return FTabVisible; }
    void SetTabVisible(bool visible);
    bool Enabled() const { return isEnabled(); }
    void SetEnabled(bool enabled);

    TPageControl* PageControl() const { return FPageControl; }
    void SetPageControl(TPageControl* pageControl);
    int PageIndex() const;
    // Index among the shown tabs, -1 when the tab is hidden.
    int TabIndex() const;

Q_SIGNALS:
    // The page became the active page of its page control / stopped being it.
    void Shown();
    void Hidden();

private:
    friend class TPageControl;
    QString FCaption;
    int FImageIndex = -1;
    bool FTabVisible = true;
    TPageControl* FPageControl = nullptr;
};

class TPageControl : public TCustomTabControl {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);
    ~TPageControl() override;

    int PageCount() const { return int(FPages.size()); }
    TTabSheet* Pages(int index) const { return FPages.value(index); }
    TTabSheet* ActivePage() const { return FActive; }
    // Makes `page` the active page: the previous page emits Hidden(), `page` Shown().
    void SetActivePage(TTabSheet* page);
    int ActivePageIndex() const;
    void SetActivePageIndex(int index);
    void AddPage(TTabSheet* page);
    void RemovePage(TTabSheet* page);

    int TabCount() const override;
    QString TabCaption(int index) const override;
    int TabImageIndex(int index) const override;
    bool TabEnabled(int index) const override;
    int TabIndex() const override;
    TTabSheet* PageForTab(int tabIndex) const;

    // QTabWidget's calls, for forms laid out in Designer (page index = tab index there).
    int addTab(QWidget* page, const QString& caption);
    int addTab(QWidget* page, const QIcon& icon, const QString& caption);
    void setTabText(int index, const QString& caption);
    QString tabText(int index) const;
    int indexOf(QWidget* page) const;
    void setCurrentIndex(int index) { SetActivePageIndex(index); }
    int currentIndex() const { return ActivePageIndex(); }
    int count() const { return PageCount(); }
    QWidget* widget(int index) const { return Pages(index); }
    void setCurrentWidget(QWidget* page);
    void setTabVisible(int index, bool visible);
    bool isTabVisible(int index) const;
    void setTabEnabled(int index, bool enabled);
    // The sheet that holds `page` (the page itself when it is a sheet).
    TTabSheet* SheetOf(QWidget* page) const;

    // The page after (before) `current` in page order, wrapping around; with
    // checkTabVisible, pages without a tab are passed over. Disabled pages are passed over
    // too, as a click does not select them. `current` itself when no other page
    // qualifies, nullptr when none does.
    TTabSheet* FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible = true) const;
    // Ctrl+Tab (goForward) and Ctrl+Shift+Tab: makes that page the active page, as a
    // click on its tab does.
    void SelectNextPage(bool goForward, bool checkTabVisible = true);

protected:
    void SelectTab(int index) override;
    void LayoutChanged() override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    friend class TTabSheet;
    void SheetChanged(TTabSheet* sheet);
    void SheetTabVisibilityChanged(TTabSheet* sheet);
    void Detach(TTabSheet* sheet);

    QList<TTabSheet*> FPages;
    TTabSheet* FActive = nullptr;
};
