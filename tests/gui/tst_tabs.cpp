// Counted tab captions and the tab controls that paint them: parsing, the red badge,
// the wrapping of fixed-size tabs into rows, and the page signals the forms bind to.
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "platform/widgets/tabicons.h"
#include "tests/gui/tabsdemo.h"
#include "ui/Vcl.Styles.ColorTabs.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <QPaintEvent>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

namespace {

bool IsBadgeRed(QRgb c)
{
    return qRed(c) >= 190 && qGreen(c) <= 70 && qBlue(c) <= 70;
}

int RedPixels(const QImage& image, const QRect& area)
{
    int n = 0;
    const QRect a = area.intersected(image.rect());
    for (int y = a.top(); y <= a.bottom(); ++y)
        for (int x = a.left(); x <= a.right(); ++x)
            if (IsBadgeRed(image.pixel(x, y)))
                ++n;
    return n;
}

QImage Render(QWidget* w)
{
    return w->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

struct Pages {
    TPageControl* control = nullptr;
    QList<TTabSheet*> sheets;
};

Pages MakePages(const QStringList& captions, int width = 800)
{
    Pages p;
    p.control = new TPageControl();
    p.control->SetTabWidth(120);
    p.control->SetTabHeight(45);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    p.control->setFont(f);
    for (const QString& c : captions) {
        auto* s = new TTabSheet(p.control);
        s->SetCaption(c);
        p.sheets.append(s);
    }
    p.control->resize(width, 300);
    return p;
}

// The tab hooks of the program, counting the tabs they draw.
int gDrawnTabs = 0;
struct TCountingColorTabs : TTabColorControlStyleHook {
    using TTabColorControlStyleHook::TTabColorControlStyleHook;
    void DrawTab(QPainter& canvas, int index) override
    {
        ++gDrawnTabs;
        TTabColorControlStyleHook::DrawTab(canvas, index);
    }
};
struct TCountingTabs : TTabControlStyleHook {
    using TTabControlStyleHook::TTabControlStyleHook;
    void DrawTab(QPainter& canvas, int index) override
    {
        ++gDrawnTabs;
        TTabControlStyleHook::DrawTab(canvas, index);
    }
};

// The regions that watched widgets were asked to repaint, in the watcher's coordinates.
class TPaintRecorder : public QObject {
public:
    explicit TPaintRecorder(QWidget* base) : FBase(base) {}
    void Watch(QWidget* w) { w->installEventFilter(this); }
    QRegion Painted(QWidget* w) const { return FRegions.value(w); }
    void Clear() { FRegions.clear(); }
    bool eventFilter(QObject* o, QEvent* e) override
    {
        if (e->type() == QEvent::Paint) {
            auto* w = static_cast<QWidget*>(o);
            FRegions[w] += static_cast<QPaintEvent*>(e)->region().translated(w->mapTo(FBase, QPoint(0, 0)));
        }
        return false;
    }

private:
    QWidget* FBase;
    QHash<QWidget*, QRegion> FRegions;
};

// What the window shows, as opposed to what grab() would paint afresh.
QImage OnScreen(QWidget* w)
{
    return w->screen()->grabWindow(w->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class TestTabs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        RegisterColorTabsHook();
        QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false));
    }

    void baslikAyir_data()
    {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<int>("sayi");
        QTest::addColumn<QString>("baslik");
        const QString longTitle = QString(100, QLatin1Char('a')) + QLatin1Char('Z');
        QTest::newRow("no =") << "Stok Listesi" << 0 << "Stok Listesi";
        QTest::newRow("zero") << "0=Stok Listesi" << 0 << "Stok Listesi";
        QTest::newRow("twelve") << "12=Sepet" << 12 << "Sepet";
        QTest::newRow("negative") << "-4=Sepet" << -4 << "Sepet";
        QTest::newRow("101 chars cut to 100") << ("7=" + longTitle) << 7 << QString(100, QLatin1Char('a'));
        QTest::newRow("two =") << "3=Sepet=Yeni" << 3 << "Sepet=Yeni";
        QTest::newRow("letters") << "x=abc" << 0 << "abc";
        QTest::newRow("empty count") << "=abc" << 0 << "abc";
        QTest::newRow("fraction") << "1.5=abc" << 0 << "abc";
        QTest::newRow("overflow") << "99999999999=abc" << 0 << "abc";
        QTest::newRow("only =") << "=" << 0 << "";
        QTest::newRow("empty") << "" << 0 << "";
        QTest::newRow("no = long stays whole") << longTitle << 0 << longTitle;
    }
    void baslikAyir()
    {
        QFETCH(QString, caption);
        QFETCH(int, sayi);
        QFETCH(QString, baslik);
        TSonuc r;
        r.sayi = 99;
        r.baslik = QStringLiteral("old");
        BaslikAyir(caption, r);
        QCOMPARE(r.sayi, sayi);
        QCOMPARE(r.baslik, baslik);
    }

    void badgeOnlyForPositiveCounts()
    {
        Pages p = MakePages({"12=Sepet", "0=Sepet", "-3=Sepet", "x=Sepet"});
        const QImage img = Render(p.control);
        const QRect t0 = p.control->TabRect(0);
        const QRect topRight(t0.center().x(), t0.top(), t0.width() / 2, t0.height() / 2);
        QVERIFY2(RedPixels(img, topRight) > 10, "no red badge at the top right of 12=Sepet");
        const QRect lowerHalf(t0.left(), t0.center().y() + 4, t0.width(), t0.height() / 2 - 4);
        QCOMPARE(RedPixels(img, lowerHalf), 0);
        for (int i = 1; i < 4; ++i)
            QCOMPARE(RedPixels(img, p.control->TabRect(i).adjusted(-2, -2, 2, 2)), 0);
        delete p.control;
    }

    // The red count is painted whole inside its own tab, selected or not, in either row:
    // the main window's tabs on the smallest screen (two rows) and on a large one (one).
    // The selected tab is raised by 2 pixels; its badge may rise with it, no further, so
    // it neither reaches past the control's top edge nor over the row above.
    void badgeLiesWhollyInsideItsTab_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("selected");
        QTest::newRow("1024, first row") << 1024 << 0;
        QTest::newRow("1024, second row") << 1024 << 8;
        QTest::newRow("1920, first") << 1920 << 0;
        QTest::newRow("1920, middle") << 1920 << 4;
    }
    void badgeLiesWhollyInsideItsTab()
    {
        QFETCH(int, width);
        QFETCH(int, selected);
        TImageList images(32, 32);
        FillTabIcons(images);
        Pages p = MakePages(QStringList(9, QStringLiteral("1000=Stok Listesi")), width);
        p.control->SetImages(&images);
        for (TTabSheet* s : p.sheets)
            s->SetImageIndex(0);
        p.control->SetActivePage(p.sheets[selected]);
        QCOMPARE(p.control->RowCount(), width < 1080 ? 2 : 1);
        const QImage img = Render(p.control);
        // The red of a tab's column, from above the tab (where a raised badge would go)
        // to its bottom, relative to the tab's top left corner.
        const auto badge = [&](int tab) {
            const QRect r = p.control->TabRect(tab);
            QRect ink;
            for (int y = qMax(0, r.top() - TCustomTabControl::kTabOverhang); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x) {
                    const QRgb c = img.pixel(x, y);
                    if (qRed(c) > qGreen(c) + 40 && qRed(c) > qBlue(c) + 40)
                        ink |= QRect(x, y, 1, 1);
                }
            return ink.translated(-r.topLeft());
        };
        const QRect tab(QPoint(0, 0), p.control->TabRect(selected).size());
        const QRect whole = badge(selected == 0 ? 1 : 0);  // the same caption, not raised
        const QRect raised = badge(selected);
        QVERIFY(whole.height() > 6);
        QVERIFY(tab.contains(whole));
        QVERIFY2(tab.contains(raised), qPrintable(QStringLiteral("badge at y %1").arg(raised.top())));
        QCOMPARE(raised.size(), whole.size());
        QCOMPARE(raised.left(), whole.left());
        QVERIFY2(raised.top() >= whole.top() - 2,
                 qPrintable(QStringLiteral("raised by %1 pixels").arg(whole.top() - raised.top())));
        delete p.control;
    }

    void plainTabControlIsPaintedByTheHookToo()
    {
        TTabControl tabs;
        tabs.SetTabWidth(120);
        tabs.SetTabHeight(45);
        tabs.SetTabs({QStringLiteral("7=Sepet"), QStringLiteral("Raporlar")});
        tabs.resize(400, 60);
        QSignalSpy changes(&tabs, &TCustomTabControl::Change);
        QCOMPARE(tabs.TabIndex(), 0);
        const QImage img = Render(&tabs);
        QVERIFY(RedPixels(img, tabs.TabRect(0)) > 10);
        QCOMPARE(RedPixels(img, tabs.TabRect(1)), 0);
        tabs.show();
        QTest::mouseClick(&tabs, Qt::LeftButton, {}, tabs.TabRect(1).center());
        QCOMPARE(tabs.TabIndex(), 1);
        QCOMPARE(changes.count(), 1);
    }

    void titleReplacesRawCaption()
    {
        // "0=Sepet" must look exactly like a plain "Sepet" tab; "12=Sepet" differs only
        // by its badge.
        Pages a = MakePages({"Sepet", "Diğer"});
        Pages b = MakePages({"0=Sepet", "Diğer"});
        const QRect r = a.control->TabRect(0);
        QCOMPARE(Render(a.control).copy(r), Render(b.control).copy(r));
        // Not the default painting of the raw caption.
        TStyleEngine::UnRegisterStyleHook(TCustomTabControl::staticMetaObject);
        const QImage raw = Render(b.control).copy(r);
        RegisterColorTabsHook();
        QVERIFY(raw != Render(b.control).copy(r));
        delete a.control;
        delete b.control;
    }

    void captionChangeRepaintsBadge()
    {
        Pages p = MakePages({"0=Sepet", "Diğer"});
        QCOMPARE(RedPixels(Render(p.control), p.control->TabRect(0)), 0);
        p.sheets[0]->SetCaption(QStringLiteral("3=Sepet"));
        QVERIFY(RedPixels(Render(p.control), p.control->TabRect(0)) > 10);
        delete p.control;
    }

    void iconsFollowTheSheetImageIndex()
    {
        TImageList images(32, 32);
        FillTabIcons(images);
        Pages p = MakePages({"Sepet", "Sepet", "Sepet"});
        p.control->SetImages(&images);
        p.sheets[0]->SetImageIndex(8);
        p.sheets[1]->SetImageIndex(-1);
        p.sheets[2]->SetImageIndex(99);  // outside the list: no picture, no failure
        p.control->SetActivePage(p.sheets[1]);
        const QImage img = Render(p.control);
        const auto iconArea = [&](int tab) {
            const QRect r = p.control->TabRect(tab);
            return img.copy(QRect(r.left() + 3, r.top() + 6, 32, 32));
        };
        const auto whiteInk = [](const QImage& area) {
            int n = 0;
            for (int y = 0; y < area.height(); ++y)
                for (int x = 0; x < area.width(); ++x)
                    if (QColor(area.pixel(x, y)).lightness() > 200)
                        ++n;
            return n;
        };
        QVERIFY(whiteInk(iconArea(0)) > 20);
        QCOMPARE(whiteInk(iconArea(2)), 0);
        delete p.control;
    }

    void sideTabsRotateWithoutBadge_data()
    {
        QTest::addColumn<int>("side");
        QTest::newRow("left") << int(TTabPosition::tpLeft);
        QTest::newRow("right") << int(TTabPosition::tpRight);
    }
    void sideTabsRotateWithoutBadge()
    {
        QFETCH(int, side);
        Pages p = MakePages({"12=Sepet", "x=abc"}, 400);
        p.control->SetTabPosition(TTabPosition(side));
        const QImage img = Render(p.control);
        const QRect r0 = p.control->TabRect(0);
        QCOMPARE(r0.width(), 45);
        QCOMPARE(r0.height(), 120);
        QCOMPARE(RedPixels(img, img.rect()), 0);
        // The title is written turned: its ink is taller than it is wide.
        const QColor bg = img.pixelColor(r0.left() + 4, r0.top() + 4);
        QRect ink;
        for (int y = r0.top() + 3; y < r0.bottom() - 3; ++y)
            for (int x = r0.left() + 3; x < r0.right() - 3; ++x)
                if (qAbs(img.pixelColor(x, y).lightness() - bg.lightness()) > 60)
                    ink = ink.united(QRect(x, y, 1, 1));
        QVERIFY(!ink.isNull());
        QVERIFY2(ink.height() > ink.width(), "title not rotated");
        delete p.control;
    }

    void wrapsIntoRows()
    {
        QStringList captions;
        for (int i = 0; i < 9; ++i)
            captions << QStringLiteral("%1=Tab %2").arg(i).arg(i);
        Pages p = MakePages(captions, 500);  // four 120-wide tabs per row
        p.control->show();
        QCOMPARE(p.control->RowCount(), 3);
        QCOMPARE(p.control->TabRect(0), QRect(0, 0, 120, 45));
        QCOMPARE(p.control->TabRect(3), QRect(360, 0, 120, 45));
        QCOMPARE(p.control->TabRect(4), QRect(0, 45, 120, 45));
        QCOMPARE(p.control->TabRect(8), QRect(0, 90, 120, 45));
        QCOMPARE(p.control->ClientRect().top(), 135);
        QCOMPARE(p.control->ActivePage()->geometry(), p.control->ClientRect());

        p.control->resize(1200, 300);
        QCOMPARE(p.control->RowCount(), 1);
        QCOMPARE(p.control->TabRect(8), QRect(960, 0, 120, 45));
        QCOMPARE(p.control->ActivePage()->geometry().top(), 45);

        // A hidden tab leaves no gap and no row of its own.
        p.control->resize(500, 300);
        p.sheets[2]->SetTabVisible(false);
        QCOMPARE(p.control->TabCount(), 8);
        QCOMPARE(p.control->RowCount(), 2);
        QCOMPARE(p.control->TabCaption(2), QStringLiteral("3=Tab 3"));
        QCOMPARE(p.sheets[2]->TabIndex(), -1);
        QCOMPARE(p.sheets[3]->TabIndex(), 2);

        // Too narrow for one tab: still one tab per row, nothing lost.
        p.control->resize(60, 600);
        QCOMPARE(p.control->RowCount(), 8);
        delete p.control;
    }

    void pageSignalsFollowTheActivePage()
    {
        Pages p = MakePages({"0=Stok Listesi", "5=Sepet", "Bakiyeler", "İletişim"});
        p.control->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.control));
        QCOMPARE(p.control->ActivePage(), p.sheets[0]);
        QStringList events;
        for (int i = 0; i < p.sheets.size(); ++i) {
            connect(p.sheets[i], &TTabSheet::Shown, this, [&events, i] { events << QStringLiteral("show%1").arg(i); });
            connect(p.sheets[i], &TTabSheet::Hidden, this, [&events, i] { events << QStringLiteral("hide%1").arg(i); });
        }
        QSignalSpy changes(p.control, &TCustomTabControl::Change);

        // A click on a tab.
        QTest::mouseClick(p.control, Qt::LeftButton, {}, p.control->TabRect(2).center());
        QCOMPARE(events, QStringList({"hide0", "show2"}));
        QCOMPARE(p.control->ActivePage(), p.sheets[2]);
        QVERIFY(p.sheets[2]->isVisible());
        QVERIFY(!p.sheets[0]->isVisible());
        QCOMPARE(changes.count(), 1);

        // A click on the active tab changes nothing.
        events.clear();
        QTest::mouseClick(p.control, Qt::LeftButton, {}, p.control->TabRect(2).center());
        QVERIFY(events.isEmpty());

        // A disabled page's tab does not take the click.
        p.sheets[1]->SetEnabled(false);
        QTest::mouseClick(p.control, Qt::LeftButton, {}, p.control->TabRect(1).center());
        QVERIFY(events.isEmpty());
        p.sheets[1]->SetEnabled(true);

        // By code, as another tab's handler switches tabs.
        p.control->SetActivePage(p.sheets[1]);
        QCOMPARE(events, QStringList({"hide2", "show1"}));

        // Hiding the active page's tab moves on to the next page with a tab.
        events.clear();
        p.sheets[1]->SetTabVisible(false);
        QCOMPARE(events, QStringList({"hide1", "show2"}));
        QCOMPARE(p.control->TabIndex(), 1);

        // Deleting the active page hands over without touching the dead page.
        events.clear();
        delete p.sheets[2];
        QCOMPARE(events, QStringList({"show3"}));
        QCOMPARE(p.control->PageCount(), 3);
        delete p.control;
    }

    // Ctrl+Tab / Ctrl+Shift+Tab: the next or previous page, wrapping around, past pages
    // without a tab and disabled ones, each showing as a click shows it.
    void selectNextPageSkipsAndWraps_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<bool>("forward");
        QTest::addColumn<int>("to");
        // Pages 0..5; page 2 has no tab, page 4 is disabled.
        QTest::newRow("next") << 0 << true << 1;
        QTest::newRow("past a hidden tab") << 1 << true << 3;
        QTest::newRow("past hidden and disabled, wrapping") << 3 << true << 5;
        QTest::newRow("wraps to the first") << 5 << true << 0;
        QTest::newRow("previous, wrapping to the last") << 0 << false << 5;
        QTest::newRow("previous past disabled") << 5 << false << 3;
        QTest::newRow("previous past hidden") << 3 << false << 1;
    }
    void selectNextPageSkipsAndWraps()
    {
        QFETCH(int, from);
        QFETCH(bool, forward);
        QFETCH(int, to);
        Pages p = MakePages({"A", "B", "C", "D", "E", "F"});
        p.sheets[2]->SetTabVisible(false);
        p.sheets[4]->SetEnabled(false);
        p.control->SetActivePage(p.sheets[from]);
        QStringList events;
        for (int i = 0; i < p.sheets.size(); ++i)
            connect(p.sheets[i], &TTabSheet::Shown, this, [&events, i] { events << QStringLiteral("show%1").arg(i); });
        p.control->SelectNextPage(forward);
        QCOMPARE(p.control->ActivePage(), p.sheets[to]);
        QCOMPARE(events, QStringList{QStringLiteral("show%1").arg(to)});
        delete p.control;
    }

    void selectNextPageWithOnePageChangesNothing()
    {
        Pages p = MakePages({"A", "B"});
        p.sheets[1]->SetTabVisible(false);
        QSignalSpy changes(p.control, &TCustomTabControl::Change);
        p.control->SelectNextPage(true);
        p.control->SelectNextPage(false);
        QCOMPARE(p.control->ActivePage(), p.sheets[0]);
        QCOMPARE(changes.count(), 0);
        QCOMPARE(p.control->FindNextPage(p.sheets[0], true), p.sheets[0]);
        p.sheets[0]->SetEnabled(false);
        QCOMPARE(p.control->FindNextPage(p.sheets[0], true), nullptr);
        delete p.control;
    }

    // The strip takes the focus by Tab (not by a click); then the arrow keys select the
    // tab beside (no wrapping, past disabled tabs) and Ctrl+Tab the next page; a frame
    // shows the focus. Tab leads on into the page.
    void tabStripFromTheKeyboard()
    {
        QWidget window;
        auto* before = new QLineEdit(&window);
        Pages p = MakePages({"A", "B", "C", "D"});
        p.control->setParent(&window);
        p.control->setGeometry(0, 30, 800, 300);
        auto* inPage = new QLineEdit(p.sheets[0]);
        auto* inPage1 = new QLineEdit(p.sheets[1]);
        p.sheets[2]->SetEnabled(false);
        window.resize(800, 330);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        before->setFocus();
        QTRY_VERIFY(before->hasFocus());

        const QImage unfocused = Render(p.control);
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(p.control->hasFocus());
        QVERIFY(Render(p.control) != unfocused);  // the focus frame

        QTest::keyClick(p.control, Qt::Key_Left);
        QCOMPARE(p.control->ActivePage(), p.sheets[0]);  // the first tab: nothing before it
        QTest::keyClick(p.control, Qt::Key_Right);
        QCOMPARE(p.control->ActivePage(), p.sheets[1]);
        QTest::keyClick(p.control, Qt::Key_Right);
        QCOMPARE(p.control->ActivePage(), p.sheets[3]);  // past the disabled tab
        QTest::keyClick(p.control, Qt::Key_Right);
        QCOMPARE(p.control->ActivePage(), p.sheets[3]);
        QTest::keyClick(p.control, Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(p.control->ActivePage(), p.sheets[0]);
        QTest::keyClick(p.control, Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p.control->ActivePage(), p.sheets[3]);
        QTest::keyClick(p.control, Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(p.control->ActivePage(), p.sheets[1]);
        QVERIFY(p.control->hasFocus());

        // Tab goes into the page shown, not into a hidden one.
        QTest::keyClick(p.control, Qt::Key_Tab);
        QVERIFY(inPage1->hasFocus());

        // A click on a tab leaves the focus where it was.
        before->setFocus();
        QTest::mouseClick(p.control, Qt::LeftButton, {}, p.control->TabRect(0).center());
        QCOMPARE(p.control->ActivePage(), p.sheets[0]);
        QVERIFY(before->hasFocus());
        // The page that held the focus goes out of sight: the strip takes the focus.
        inPage->setFocus();
        QVERIFY(inPage->hasFocus());
        p.control->SetActivePage(p.sheets[1]);
        QVERIFY(p.control->hasFocus());
        // A change that does not concern the focus leaves it.
        before->setFocus();
        p.control->SetActivePage(p.sheets[0]);
        QVERIFY(before->hasFocus());
    }

    void tabStatesTakeTheStyleColours()
    {
        Pages p = MakePages({"Sepet", "Stok", "Duyurular"});
        p.control->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.control));
        QTest::mouseMove(p.control, p.control->TabRect(2).center());
        QTRY_COMPARE(p.control->HotTabIndex(), 2);
        const QImage img = Render(p.control);
        const auto inside = [&](int tab) { return img.pixelColor(p.control->TabRect(tab).topLeft() + QPoint(4, 6)); };
        QCOMPARE(inside(0), TStyleManager::StyleColor(QStringLiteral("Tab.Selected"), Qt::black));
        QCOMPARE(inside(1), TStyleManager::StyleColor(QStringLiteral("Tab.Normal"), Qt::black));
        QCOMPARE(inside(2), TStyleManager::StyleColor(QStringLiteral("Tab.Hot"), Qt::black));
        delete p.control;
    }

    void designerCallsBuildPages()
    {
        TPageControl pc;
        auto* plain = new QLabel(QStringLiteral("x"));
        auto* sheet = new TTabSheet();
        QCOMPARE(pc.addTab(plain, QStringLiteral("Cari Ekstre")), 0);
        QCOMPARE(pc.addTab(sheet, QString()), 1);
        pc.setTabText(pc.indexOf(sheet), QStringLiteral("4=Sepet"));
        QCOMPARE(pc.indexOf(plain), 0);
        QCOMPARE(sheet->Caption(), QStringLiteral("4=Sepet"));
        QCOMPARE(pc.count(), 2);
        QCOMPARE(pc.SheetOf(sheet), sheet);
        QCOMPARE(pc.SheetOf(plain)->Caption(), QStringLiteral("Cari Ekstre"));
        QVERIFY(pc.SheetOf(plain)->objectName().isEmpty());
        pc.setCurrentIndex(1);
        QCOMPARE(pc.ActivePage(), sheet);
        pc.setTabVisible(0, false);
        QVERIFY(!pc.isTabVisible(0));
        QCOMPARE(pc.TabCount(), 1);
    }

    // A repaint of part of the control paints those pixels exactly as a whole repaint does
    // (the raised selected tab reaches over its neighbours and above the strip), and one
    // that reaches no tab, as under a scroll bar or a footer of the page, draws no tab.
    void partialRepaintsMatchTheWholePicture_data()
    {
        QTest::addColumn<bool>("colorHook");
        QTest::newRow("counted tabs") << true;
        QTest::newRow("standard tabs") << false;
    }
    void partialRepaintsMatchTheWholePicture()
    {
        QFETCH(bool, colorHook);
        if (colorHook)
            TStyleEngine::RegisterStyleHook<TCountingColorTabs>(TPageControl::staticMetaObject);
        else
            TStyleEngine::RegisterStyleHook<TCountingTabs>(TPageControl::staticMetaObject);
        const auto restore = qScopeGuard([] { TStyleEngine::UnRegisterStyleHook(TPageControl::staticMetaObject); });

        Pages p = MakePages({"3=Stok Listesi", "12=Sepet", "Bakiyeler", "İletişim", "Duyurular"}, 500);
        p.control->SetActivePage(p.sheets[1]);
        const auto paint = [&](const QRegion& region) {
            QImage img(p.control->size(), QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::magenta);
            gDrawnTabs = 0;
            p.control->render(&img, region.boundingRect().topLeft(), region);
            return img;
        };
        const QImage whole = paint(QRegion(p.control->rect()));
        QCOMPARE(gDrawnTabs, 5);

        const QRect sel = p.control->TabRect(1), second = p.control->TabRect(4);
        const QList<QRegion> parts = {
            QRegion(sel.left() - 3, sel.top(), 4, sel.height()),        // the edge between two tabs
            QRegion(sel.left(), sel.bottom() - 1, sel.width(), 4),      // the raised tab's lower edge
            QRegion(second.left(), second.top() - 2, 6, 5),             // a corner of a tab in the second row
            QRegion(QRect(0, 0, 500, 300)).subtracted(QRegion(sel)),    // everything but the tab
        };
        for (const QRegion& part : parts) {
            const QImage img = paint(part);
            QVERIFY(gDrawnTabs > 0);
            for (const QRect& r : part)
                QCOMPARE(img.copy(r), whole.copy(r));
        }

        // The page area alone.
        const QRect page = p.control->ClientRect();
        paint(QRegion(page.left(), page.top() + 10, page.width(), 26));
        QCOMPARE(gDrawnTabs, 0);
        delete p.control;
    }

    // A caption, a picture or the mouse over a tab repaints that tab, not the page shown
    // under the tabs; a caption that moves other tabs repaints the whole control. Either
    // way the window then shows what a full repaint shows.
    void tabChangesRepaintTheTabsOnly()
    {
        Pages p = MakePages({"0=Stok Listesi", "5=Sepet", "Bakiyeler", "İletişim"});
        auto* content = new QLabel(QStringLiteral("Stok"), p.sheets[0]);
        content->setGeometry(p.sheets[0]->rect());
        p.control->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.control));
        TPaintRecorder paints(p.control);
        paints.Watch(p.control);
        paints.Watch(content);
        const auto settle = [&] {
            QCoreApplication::processEvents();
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        };
        const auto around = [&](std::initializer_list<int> tabs) {
            QRegion r;
            constexpr int k = TCustomTabControl::kTabOverhang;
            for (int t : tabs)
                r += p.control->TabRect(t).adjusted(-k, -k, k, k);
            return r;
        };
        settle();

        paints.Clear();
        p.sheets[1]->SetCaption(QStringLiteral("6=Sepet"));
        settle();
        QVERIFY(!paints.Painted(p.control).isEmpty());
        QVERIFY(paints.Painted(p.control).subtracted(around({1})).isEmpty());
        QVERIFY(paints.Painted(content).subtracted(around({1})).isEmpty());
        QCOMPARE(OnScreen(p.control), Render(p.control));

        // (Entering the control repaints all of it under a style sheet with hover rules.)
        QTest::mouseMove(p.control, p.control->TabRect(1).center());
        settle();
        paints.Clear();
        QTest::mouseMove(p.control, p.control->TabRect(2).center());
        QTest::mouseMove(p.control, p.control->TabRect(0).center());
        settle();
        QCOMPARE(p.control->HotTabIndex(), 0);
        QVERIFY(!paints.Painted(p.control).isEmpty());
        QVERIFY(paints.Painted(p.control).subtracted(around({0, 1, 2})).isEmpty());
        QVERIFY(paints.Painted(content).subtracted(around({0, 1, 2})).isEmpty());
        QCOMPARE(OnScreen(p.control), Render(p.control));

        // Tabs as wide as their captions: a longer caption moves the tabs after it.
        p.control->SetTabWidth(0);
        settle();
        paints.Clear();
        p.sheets[0]->SetCaption(QStringLiteral("0=Stok Listesi ve Kampanyalar"));
        settle();
        QVERIFY(paints.Painted(p.control).contains(p.control->rect()));
        QCOMPARE(OnScreen(p.control), Render(p.control));
        delete p.control;
    }

    void demoRenders()
    {
        QWidget window;
        window.resize(1350, 400);
        auto* pages = CreateBadgeTabsDemo(&window);
        pages->setGeometry(window.rect());
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QImage shot = Render(&window);
        QCOMPARE(pages->RowCount(), 1);
        QVERIFY(RedPixels(shot, pages->TabRect(1)) > 10);   // 12=Sepet
        QCOMPARE(RedPixels(shot, pages->TabRect(0)), 0);     // 0=Stok Listesi
        const QString out = QDir::temp().filePath(QStringLiteral("zelvo-tabs-demo.png"));
        QVERIFY(shot.save(out));
    }
};

QTEST_MAIN(TestTabs)
#include "tst_tabs.moc"
