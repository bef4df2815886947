/*
 * Implements the tab strips. TCustomTabControl computes tab rectangles, wraps them into rows and
 * caches them by widget size. It also tracks the hot tab, handles the arrow keys and clicks, and
 * leaves the painting to a style hook, which it recreates whenever TStyleEngine's generation
 * changes. TTabControl is the base class plus a list of captions. TPageControl keeps an ordered
 * list of TTabSheet pages, and each sheet points back to it. Only tab-visible sheets get tabs, so
 * a tab index counts visible sheets and can differ from the page index. SetActivePage is the
 * single path that swaps pages: it hides the old page, shows the new one and emits Hidden, Shown
 * and then Change.
 */
#include "platform/widgets/tabcontrol.h"

#include "platform/widgets/stylehook.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QScopeGuard>
#include <QVBoxLayout>

// ---------------------------------------------------------------- TCustomTabControl

TCustomTabControl::TCustomTabControl(QWidget* parent) : QWidget(parent)
{
    // Mouse tracking delivers moves with no button held, which mouseMoveEvent needs to follow the
    // hot tab.
    setMouseTracking(true);
    setAttribute(Qt::WA_Hover);
    // With TabFocus, Tab reaches the strip but a click does not focus it.
    setFocusPolicy(Qt::TabFocus);
}

TCustomTabControl::~TCustomTabControl() = default;

void TCustomTabControl::SetTabPosition(TTabPosition position)
{
    if (FTabPosition == position)
        return;
    FTabPosition = position;
    TabsChanged();
}

void TCustomTabControl::SetTabWidth(int width)
{
    // Negative values clamp to 0, which means the size comes from the caption and image.
    FTabWidth = qMax(0, width);
    TabsChanged();
}

void TCustomTabControl::SetTabHeight(int height)
{
    FTabHeight = qMax(0, height);
    TabsChanged();
}

void TCustomTabControl::SetMultiLine(bool multiLine)
{
    FMultiLine = multiLine;
    TabsChanged();
}

void TCustomTabControl::SetImages(TImageList* images)
{
    FImages = images;
    TabsChanged();
}

int TCustomTabControl::StripThickness() const
{
    if (FTabHeight > 0)
        return FTabHeight;
    // Example: a 16-pixel font gives 26; with 32 x 32 images on a horizontal strip, max(26, 32 +
    // 6) = 38.
    int t = fontMetrics().height() + 10;
    if (FImages)
        t = qMax(t, (Horizontal() ? FImages->Height() : FImages->Width()) + 6);
    return t;
}

int TCustomTabControl::TabExtent(int index) const
{
    if (FTabWidth > 0)
        return FTabWidth;
    // Example: a caption 60 pixels wide gives 80; a 32-pixel-wide image adds 35, so the tab is 115
    // long.
    int e = fontMetrics().horizontalAdvance(TabCaption(index)) + 20;
    if (FImages && index < FImages->Count())
        e += (Horizontal() ? FImages->Width() : FImages->Height()) + 3;
    return e;
}

void TCustomTabControl::ComputeLayout() const
{
    // Recomputes only after an invalidation or a resize. The results live in mutable fields
    // because const getters such as TabRect trigger the computation.
    if (FLayoutValid && FLayoutSize == size())
        return;
    FLayoutValid = true;
    FLayoutSize = size();
    const int count = TabCount();
    const int thick = StripThickness();
    const int room = Horizontal() ? width() : height();
    FRects.clear();
    FRows = count > 0 ? 1 : 0;
    int along = 0;
    int row = 0;
    QList<QPair<int, int>> placed;  // (row, offset along the row)
    for (int i = 0; i < count; ++i) {
        const int len = TabExtent(i);
        // Wraps only when the current row already holds a tab, so a tab longer than the room still
        // gets a row of its own. Example: with room 300 and tabs of 120, tabs 0 and 1 sit at 0 and
        // 120, and tab 2 (240 + 120 > 300) starts row 1. Without MultiLine every tab stays on row
        // 0, even past the edge.
        if (FMultiLine && along > 0 && along + len > room) {
            ++row;
            along = 0;
        }
        placed.append({row, along});
        along += len;
    }
    if (count > 0)
        FRows = row + 1;
    for (int i = 0; i < count; ++i) {
        const int r = placed[i].first;
        const int a = placed[i].second;
        const int len = TabExtent(i);
        // Row 0 always sits at the outer edge and later rows stack inward toward the pages. For
        // tpBottom, row 1 lies one thickness above row 0.
        switch (FTabPosition) {
        case TTabPosition::tpTop: FRects.append(QRect(a, r * thick, len, thick)); break;
        case TTabPosition::tpBottom: FRects.append(QRect(a, height() - (r + 1) * thick, len, thick)); break;
        case TTabPosition::tpLeft: FRects.append(QRect(r * thick, a, thick, len)); break;
        case TTabPosition::tpRight: FRects.append(QRect(width() - (r + 1) * thick, a, thick, len)); break;
        }
    }
}

QRect TCustomTabControl::TabRect(int index) const
{
    ComputeLayout();
    // Out-of-range indices give an empty rectangle whose left edge is -1, which callers can test
    // for.
    if (index < 0 || index >= FRects.size())
        return QRect(-1, -1, 0, 0);
    return FRects.at(index);
}

int TCustomTabControl::IndexOfTabAt(const QPoint& pos) const
{
    ComputeLayout();
    for (int i = 0; i < FRects.size(); ++i)
        if (FRects.at(i).contains(pos))
            return i;
    return -1;
}

int TCustomTabControl::RowCount() const
{
    ComputeLayout();
    return FRows;
}

QRect TCustomTabControl::ClientRect() const
{
    // With no tabs RowCount is 0, so the pages get the whole control.
    const int strip = RowCount() * StripThickness();
    QRect r = rect();
    switch (FTabPosition) {
    case TTabPosition::tpTop: r.setTop(strip); break;
    case TTabPosition::tpBottom: r.setBottom(height() - 1 - strip); break;
    case TTabPosition::tpLeft: r.setLeft(strip); break;
    case TTabPosition::tpRight: r.setRight(width() - 1 - strip); break;
    }
    return r;
}

QSize TCustomTabControl::sizeHint() const
{
    int total = 0;
    for (int i = 0; i < TabCount(); ++i)
        total += TabExtent(i);
    const int thick = StripThickness();
    if (Horizontal())
        return QSize(qMax(total, 200), thick + 200);
    return QSize(thick + 200, qMax(total, 200));
}

QSize TCustomTabControl::minimumSizeHint() const
{
    const int thick = StripThickness();
    // Leaves room for one tab: TabWidth when it is set, else 40.
    const int len = FTabWidth > 0 ? FTabWidth : 40;
    return Horizontal() ? QSize(len, thick) : QSize(thick, len);
}

void TCustomTabControl::TabsChanged(int changedTab)
{
    // Records whether the cached layout was current, and the old rectangles, before invalidating,
    // so the new layout can be compared with the old.
    const bool wasLaidOut = FLayoutValid && FLayoutSize == size();
    const QList<QRect> before = FRects;
    FLayoutValid = false;
    // A hot index past the new tab count would otherwise be repainted as a tab that no longer
    // exists.
    if (FHotIndex >= TabCount())
        FHotIndex = -1;
    // Size hints depend on the tabs, so the parent layout is told to ask again.
    updateGeometry();
    // Runs before the recomputation so a page control can move its active page into the new client
    // area.
    LayoutChanged();
    ComputeLayout();
    if (!wasLaidOut || FRects != before) {
        update();
        return;
    }
    // No tab moved, so the pages are as they were: only the tabs repaint, not the page
    // shown under them (a whole grid, for a count in a caption).
    if (changedTab >= 0) {
        UpdateTab(changedTab);
        return;
    }
    QRegion tabs;
    for (int i = 0; i < FRects.size(); ++i)
        tabs += TabPaintRect(i);
    update(tabs);
}

void TCustomTabControl::UpdateTab(int index)
{
    // Ignores -1 and stale indices, so callers may pass FHotIndex or TabIndex() without checking
    // them.
    if (index < 0 || index >= TabCount())
        return;
    update(TabPaintRect(index));
}

void TCustomTabControl::LayoutChanged() {}

void TCustomTabControl::paintEvent(QPaintEvent* event)
{
    // The hook is rebuilt when the style engine's generation has moved on, so a style change takes
    // effect at the next paint.
    if (!FHook || FHookGeneration != TStyleEngine::Generation()) {
        FHook = TStyleEngine::CreateStyleHook(this);
        FHookGeneration = TStyleEngine::Generation();
    }
    QPainter p(this);
    // Without a hook nothing is painted; the painter was already opened for this event.
    if (!FHook)
        return;
    FPaintRegion = event->region();
    FPainting = true;
    // Resets the painting state when the scope ends, so PaintRegion() goes back to the whole
    // control outside this event.
    const QScopeGuard done([this] {
        FPainting = false;
        FPaintRegion = QRegion();
    });
    FHook->Paint(p);
    // The strip holds the focus: a dotted frame just inside the selected tab's edge, clear
    // of its picture, title and count, shows where the arrow keys act.
    if (hasFocus() && TabIndex() >= 0) {
        QPen pen(TStyleServices::TextColor(TThemedTab{FTabPosition, TTabState::Selected}));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        // The frame sits one pixel inside the top and left edges of the selected tab and two
        // pixels inside the right and bottom edges.
        p.drawRect(TabRect(TabIndex()).adjusted(1, 1, -2, -2));
    }
}

void TCustomTabControl::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The cached layout is marked stale; LayoutChanged then lets a page control fit its active
    // page to the new client area.
    FLayoutValid = false;
    LayoutChanged();
}

void TCustomTabControl::keyPressEvent(QKeyEvent* event)
{
    int step = 0;
    // Shift does not block the arrow keys; Control, Alt and Meta hand the key on to QWidget.
    if (!(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
        const int back = Horizontal() ? Qt::Key_Left : Qt::Key_Up;
        const int forth = Horizontal() ? Qt::Key_Right : Qt::Key_Down;
        if (event->key() == back)
            step = -1;
        else if (event->key() == forth)
            step = 1;
    }
    if (step == 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    // The nearest enabled tab that way; at the end of the strip nothing moves.
    for (int i = TabIndex() + step; i >= 0 && i < TabCount(); i += step) {
        if (TabEnabled(i)) {
            SelectTab(i);
            break;
        }
    }
    // Accepted even when no tab moved, so the arrow key never reaches the parent.
    event->accept();
}

void TCustomTabControl::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Repaints the selected tab so the focus frame appears; focusOutEvent does the same to remove
    // it.
    UpdateTab(TabIndex());
}

void TCustomTabControl::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    UpdateTab(TabIndex());
}

void TCustomTabControl::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    const int i = IndexOfTabAt(event->position().toPoint());
    // A left click is not passed to QWidget, and a click on the selected or a disabled tab changes
    // nothing.
    if (i >= 0 && TabEnabled(i) && i != TabIndex())
        SelectTab(i);
}

void TCustomTabControl::mouseMoveEvent(QMouseEvent* event)
{
    const int i = IndexOfTabAt(event->position().toPoint());
    if (i != FHotIndex) {
        // Repaints both the old and the new hot tab so the hover look moves with the mouse.
        UpdateTab(FHotIndex);
        FHotIndex = i;
        UpdateTab(FHotIndex);
    }
    QWidget::mouseMoveEvent(event);
}

void TCustomTabControl::leaveEvent(QEvent* event)
{
    if (FHotIndex != -1) {
        UpdateTab(FHotIndex);
        FHotIndex = -1;
    }
    QWidget::leaveEvent(event);
}

// ---------------------------------------------------------------- TTabControl

TTabControl::TTabControl(QWidget* parent) : TCustomTabControl(parent) {}

void TTabControl::SetTabs(const QStringList& tabs)
{
    FTabs = tabs;
    // Clamps the selection to the new list. Example: index 4 with three new tabs becomes 2, and an
    // empty list gives -1.
    if (FTabIndex >= FTabs.size())
        FTabIndex = FTabs.isEmpty() ? -1 : int(FTabs.size()) - 1;
    // A strip that gains tabs while nothing is selected selects its first tab.
    if (FTabIndex < 0 && !FTabs.isEmpty())
        FTabIndex = 0;
    TabsChanged();
}

void TTabControl::SetTabCaption(int index, const QString& caption)
{
    if (index < 0 || index >= FTabs.size())
        return;
    FTabs[index] = caption;
    // Passing the index lets TabsChanged repaint only this tab when no tab moved.
    TabsChanged(index);
}

void TTabControl::SetTabIndex(int index)
{
    // -1 is accepted and clears the selection.
    if (index < -1 || index >= FTabs.size() || index == FTabIndex)
        return;
    FTabIndex = index;
    update();
    Q_EMIT Change();
}

// ---------------------------------------------------------------- TTabSheet

TTabSheet::TTabSheet(TPageControl* pageControl) : QWidget(pageControl)
{
    // QWidget's constructor has already made the page control the parent; AddPage also registers
    // the sheet and may make it active.
    if (pageControl)
        pageControl->AddPage(this);
}

TTabSheet::~TTabSheet()
{
    // FPageControl is null here when the page control is being destroyed, so a dying sheet does
    // not touch it.
    if (FPageControl)
        FPageControl->Detach(this);
}

void TTabSheet::SetCaption(const QString& caption)
{
    if (FCaption == caption)
        return;
    FCaption = caption;
    // SheetChanged repaints just this tab when no tab moves; a hidden tab has index -1, so then
    // all tabs repaint.
    if (FPageControl)
        FPageControl->SheetChanged(this);
}

void TTabSheet::SetImageIndex(int index)
{
    FImageIndex = index;
    if (FPageControl)
        FPageControl->SheetChanged(this);
}

void TTabSheet::SetTabVisible(bool visible)
{
    if (FTabVisible == visible)
        return;
    FTabVisible = visible;
    if (FPageControl)
        FPageControl->SheetTabVisibilityChanged(this);
}

void TTabSheet::SetEnabled(bool enabled)
{
    // The widget's own enabled state is what TabEnabled reads, so it is set before the strip is
    // told.
    setEnabled(enabled);
    if (FPageControl)
        FPageControl->SheetChanged(this);
}

void TTabSheet::SetPageControl(TPageControl* pageControl)
{
    if (FPageControl == pageControl)
        return;
    // RemovePage clears FPageControl and hides the sheet, and AddPage then reparents it into the
    // new control.
    if (FPageControl)
        FPageControl->RemovePage(this);
    if (pageControl)
        pageControl->AddPage(this);
}

int TTabSheet::PageIndex() const
{
    // const_cast is needed only because the list stores non-const pointers.
    return FPageControl ? int(FPageControl->FPages.indexOf(const_cast<TTabSheet*>(this))) : -1;
}

int TTabSheet::TabIndex() const
{
    if (!FPageControl || !FTabVisible)
        return -1;
    // Counts the tab-visible sheets before this one. Example: with pages A (tab), B (no tab) and C
    // (tab), C has tab index 1 but page index 2.
    int n = 0;
    for (TTabSheet* s : FPageControl->FPages) {
        if (s == this)
            return n;
        if (s->FTabVisible)
            ++n;
    }
    return -1;
}

// ---------------------------------------------------------------- TPageControl

TPageControl::TPageControl(QWidget* parent) : TCustomTabControl(parent) {}

TPageControl::~TPageControl()
{
    // The pages die with their parent after this destructor; they must not call back.
    for (TTabSheet* s : FPages)
        s->FPageControl = nullptr;
    // Clearing the list keeps Detach from finding anything if it is reached while the pages are
    // torn down.
    FPages.clear();
    FActive = nullptr;
}

void TPageControl::AddPage(TTabSheet* page)
{
    if (!page || FPages.contains(page))
        return;
    // A sheet owned by another control is detached from it first, which may move that control's
    // selection.
    if (page->FPageControl && page->FPageControl != this)
        page->FPageControl->RemovePage(page);
    page->FPageControl = this;
    if (page->parentWidget() != this)
        page->setParent(this);
    // The sheet stays hidden until SetActivePage shows it, and it joins at the end of the page
    // order.
    page->hide();
    FPages.append(page);
    TabsChanged();
    // The first sheet with a tab to arrive in an empty control becomes active.
    if (!FActive && page->FTabVisible)
        SetActivePage(page);
}

void TPageControl::RemovePage(TTabSheet* page)
{
    if (!page || page->FPageControl != this)
        return;
    Detach(page);
    page->FPageControl = nullptr;
    // The sheet keeps its parent widget; it is only unlinked and hidden.
    page->hide();
}

void TPageControl::Detach(TTabSheet* sheet)
{
    const int at = int(FPages.indexOf(sheet));
    if (at < 0)
        return;
    FPages.removeAt(at);
    // FActive is cleared first, so the removed sheet emits no Hidden, and SetActivePage(next) does
    // not return early because next equals FActive.
    if (FActive == sheet) {
        FActive = nullptr;
        TTabSheet* next = nullptr;
        // After removeAt, the index at names the page that followed the removed one. That page is
        // tried first, then the nearest earlier one with a tab.
        for (int i = at; i < FPages.size() && !next; ++i)
            if (FPages[i]->FTabVisible)
                next = FPages[i];
        for (int i = at - 1; i >= 0 && !next; --i)
            if (FPages[i]->FTabVisible)
                next = FPages[i];
        if (next)
            SetActivePage(next);
        else
            Q_EMIT Change();
    }
    TabsChanged();
}

void TPageControl::SetActivePage(TTabSheet* page)
{
    if (page == FActive)
        return;
    // Sheets of other controls are refused.
    if (page && page->FPageControl != this)
        return;
    TTabSheet* old = FActive;
    // The focus must not stay on a page that goes out of sight, nor wander off to some
    // other control of the window: the strip takes it, and Tab leads from it into the page.
    if (old && old->isAncestorOf(QApplication::focusWidget()) && focusPolicy() != Qt::NoFocus && isVisible())
        setFocus(Qt::OtherFocusReason);
    // Set before Hidden is emitted, so handlers already see the new active page.
    FActive = page;
    if (old) {
        old->hide();
        Q_EMIT old->Hidden();
    }
    // A handler of Hidden() may itself have moved the selection.
    if (FActive != page)
        return;
    if (page) {
        // Geometry is set before show, so the page appears in the client area at once.
        page->setGeometry(ClientRect());
        page->show();
        page->raise();
        Q_EMIT page->Shown();
    }
    update();
    Q_EMIT Change();
}

// Returns the page index, which counts pages whose tabs are hidden.
int TPageControl::ActivePageIndex() const { return FActive ? int(FPages.indexOf(FActive)) : -1; }

void TPageControl::SetActivePageIndex(int index)
{
    // Any out-of-range index, -1 included, leaves no page active.
    if (index < 0 || index >= FPages.size())
        SetActivePage(nullptr);
    else
        SetActivePage(FPages[index]);
}

int TPageControl::TabCount() const
{
    int n = 0;
    for (TTabSheet* s : FPages)
        if (s->FTabVisible)
            ++n;
    return n;
}

TTabSheet* TPageControl::PageForTab(int tabIndex) const
{
    if (tabIndex < 0)
        return nullptr;
    int n = 0;
    for (TTabSheet* s : FPages) {
        if (!s->FTabVisible)
            continue;
        if (n == tabIndex)
            return s;
        ++n;
    }
    return nullptr;
}

QString TPageControl::TabCaption(int index) const
{
    TTabSheet* s = PageForTab(index);
    return s ? s->FCaption : QString();
}

int TPageControl::TabImageIndex(int index) const
{
    TTabSheet* s = PageForTab(index);
    return s ? s->FImageIndex : -1;
}

bool TPageControl::TabEnabled(int index) const
{
    // An index with no sheet counts as disabled.
    TTabSheet* s = PageForTab(index);
    return s && s->isEnabled();
}

// Gives -1 when the active page's tab is hidden.
int TPageControl::TabIndex() const { return FActive ? FActive->TabIndex() : -1; }

void TPageControl::SelectTab(int index)
{
    if (TTabSheet* s = PageForTab(index))
        SetActivePage(s);
}

TTabSheet* TPageControl::FindNextPage(TTabSheet* current, bool goForward, bool checkTabVisible) const
{
    const int count = int(FPages.size());
    if (count == 0)
        return nullptr;
    // When current is not in the list, start is set so the first step lands on page 0 going
    // forward, or on the last page going back.
    int start = int(FPages.indexOf(current));
    if (start < 0)
        start = goForward ? count - 1 : 0;
    int i = start;
    do {
        // Example: with three pages and current at 1, forward visits 2, 0 and finally 1 itself.
        i = goForward ? (i + 1) % count : (i + count - 1) % count;
        TTabSheet* s = FPages[i];
        if ((!checkTabVisible || s->FTabVisible) && s->isEnabled())
            return s;
    } while (i != start);
    return nullptr;
}

void TPageControl::SelectNextPage(bool goForward, bool checkTabVisible)
{
    TTabSheet* next = FindNextPage(FActive, goForward, checkTabVisible);
    if (next && next != FActive)
        SetActivePage(next);
}

void TPageControl::keyPressEvent(QKeyEvent* event)
{
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab)
        && (event->modifiers() & Qt::ControlModifier)) {
        // Ctrl+Shift+Tab usually arrives as Key_Backtab, and Shift with Key_Tab also goes
        // backward. Accepting the key keeps Tab from moving the focus.
        SelectNextPage(event->key() == Qt::Key_Tab && !(event->modifiers() & Qt::ShiftModifier));
        event->accept();
        return;
    }
    TCustomTabControl::keyPressEvent(event);
}

void TPageControl::LayoutChanged()
{
    // Keeps the active page over the client area after resizes and tab-row changes.
    if (FActive)
        FActive->setGeometry(ClientRect());
}

void TPageControl::SheetChanged(TTabSheet* sheet) { TabsChanged(sheet->TabIndex()); }

void TPageControl::SheetTabVisibilityChanged(TTabSheet* sheet)
{
    // The active page is about to lose its tab. The next page with a tab takes over, else the
    // nearest earlier one, else no page is active.
    if (sheet == FActive && !sheet->FTabVisible) {
        // The page whose tab disappears gives way to the next page with a tab.
        const int at = int(FPages.indexOf(sheet));
        TTabSheet* next = nullptr;
        for (int i = at + 1; i < FPages.size() && !next; ++i)
            if (FPages[i]->FTabVisible)
                next = FPages[i];
        for (int i = at - 1; i >= 0 && !next; --i)
            if (FPages[i]->FTabVisible)
                next = FPages[i];
        SetActivePage(next);
    } else if (!FActive && sheet->FTabVisible) {
        // The strip is refreshed before the sheet becomes active, and the return skips a second
        // refresh.
        TabsChanged();
        SetActivePage(sheet);
        return;
    }
    TabsChanged();
}

int TPageControl::addTab(QWidget* page, const QString& caption)
{
    if (!page)
        return -1;
    TTabSheet* sheet = qobject_cast<TTabSheet*>(page);
    if (!sheet) {
        // A plain page from a form layout: it goes inside a sheet of its own.
        // The page keeps its name (forms and tests find it by name); the sheet has none.
        sheet = new TTabSheet();
        auto* layout = new QVBoxLayout(sheet);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(page);
        // The page is shown inside its sheet, which itself stays hidden until it becomes active.
        page->show();
    }
    // Set directly, without notification, because AddPage refreshes the strip anyway. A sheet
    // already in the list still gets the caption and returns its existing index.
    sheet->FCaption = caption;
    AddPage(sheet);
    // Returns a page index, which matches QTabWidget only while every tab is visible.
    return int(FPages.indexOf(sheet));
}

int TPageControl::addTab(QWidget* page, const QIcon&, const QString& caption) { return addTab(page, caption); }

void TPageControl::setTabText(int index, const QString& caption)
{
    if (TTabSheet* s = Pages(index))
        s->SetCaption(caption);
}

QString TPageControl::tabText(int index) const
{
    TTabSheet* s = Pages(index);
    return s ? s->Caption() : QString();
}

int TPageControl::indexOf(QWidget* page) const
{
    for (int i = 0; i < FPages.size(); ++i)
        if (FPages[i] == page || (page && page->parentWidget() == FPages[i] && FPages[i]->layout()
                                  && FPages[i]->layout()->indexOf(page) >= 0))
            return i;
    return -1;
}

// A widget that is not found gives -1, which leaves no page active.
void TPageControl::setCurrentWidget(QWidget* page) { SetActivePageIndex(indexOf(page)); }

void TPageControl::setTabVisible(int index, bool visible)
{
    if (TTabSheet* s = Pages(index))
        s->SetTabVisible(visible);
}

bool TPageControl::isTabVisible(int index) const
{
    TTabSheet* s = Pages(index);
    return s && s->TabVisible();
}

void TPageControl::setTabEnabled(int index, bool enabled)
{
    if (TTabSheet* s = Pages(index))
        s->SetEnabled(enabled);
}

// Returns null for an unknown page, because Pages(-1) yields null.
TTabSheet* TPageControl::SheetOf(QWidget* page) const { return Pages(indexOf(page)); }
