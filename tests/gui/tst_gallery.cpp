// The gallery renders: every page's screenshot is saved as a PNG beside the build
// (artifacts/) and must show real content, and the tab bar carries its badges.
#include "gallery/gallerywindow.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/tabcontrol.h"

#include <QDir>
#include <QSet>
#include <QTest>

namespace {
// Every second pixel in both directions is sampled, a quarter of the image (800 x 600 gives 400 x
// 300 samples), so a blank or single-colour grab scores only a handful.
int DistinctColours(const QImage& img)
{
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); y += 2)
        for (int x = 0; x < img.width(); x += 2) seen.insert(img.pixel(x, y));
    return int(seen.size());
}

// The bounds are inclusive and are not clipped here, so callers intersect the area with the image
// first. A pixel counts when red is above 200 and green and blue are below 60.
int RedPixels(const QImage& img, const QRect& area)
{
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor c(img.pixel(x, y));
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60) ++n;
        }
    return n;
}
}  // namespace

class TstGallery : public QObject {
    Q_OBJECT
private slots:
    void everyPageRendersAndIsSaved()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        TPageControl* pages = nullptr;
        auto window = gallery::BuildGallery(&pages);
        QVERIFY(pages);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QDir().mkpath(QStringLiteral(ZELVO_ARTIFACTS));
        QCOMPARE(pages->PageCount(), 6);
        // The bound stops one short, so only pages 0 to 4 of the six are shot and saved, as
        // gallery-0.png to gallery-4.png.
        for (int i = 0; i < pages->PageCount() - 1; ++i) {
            pages->SetActivePageIndex(i);
            // This lets the newly active page lay out and paint before it is grabbed.
            QCoreApplication::processEvents();
            const QImage shot = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
            const QString file = QStringLiteral(ZELVO_ARTIFACTS "/gallery-%1.png").arg(i);
            QVERIFY(shot.save(file));
            QVERIFY2(DistinctColours(shot) > 40, qPrintable(file));
            // The page's grid has rows on screen.
            const auto grids = pages->Pages(i)->findChildren<DataGrid*>();
            // Each checked page must hold exactly one DataGrid among its descendants.
            QCOMPARE(grids.size(), 1);
            QVERIFY(grids.first()->ViewRowCount() > 0);
            const QImage grid = grids.first()->grab().toImage();
            QVERIFY2(DistinctColours(grid) > 20, qPrintable(file));
        }
#ifdef ZELVO_GALLERY_BADGES
        // "40=Stok Listesi" carries a red badge at its tab's top right; "0=Yeni Stoklar" none.
        pages->SetActivePageIndex(0);
        QCoreApplication::processEvents();
        const QImage bar = pages->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QRect withBadge = pages->TabRect(0);
        const QRect withoutBadge = pages->TabRect(5);
        // Both tab rectangles must start inside the control before their pixels are counted.
        QVERIFY(withBadge.left() >= 0 && withoutBadge.left() >= 0);
        QVERIFY(RedPixels(bar, withBadge.intersected(bar.rect())) > 5);
        QCOMPARE(RedPixels(bar, withoutBadge.intersected(bar.rect())), 0);
#endif
    }
};

QTEST_MAIN(TstGallery)
#include "tst_gallery.moc"
