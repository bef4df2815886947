/*
 * Builds a page control of nine fixed-size tab sheets from a table of object names, counted
 * captions and picture indices, and selects the first sheet. Every call shares one function-static
 * 32 x 32 image list, which is filled only when it is empty.
 */
#include "tests/gui/tabsdemo.h"

#include "platform/widgets/imagelist.h"
#include "platform/widgets/tabcontrol.h"
#include "platform/widgets/tabicons.h"

#include <QLabel>
#include <QVBoxLayout>

TPageControl* CreateBadgeTabsDemo(QWidget* parent)
{
    // Being static, the list outlives every control given it through SetImages, and the Count
    // check fills it on the first call only.
    static TImageList images(32, 32);
    if (images.Count() == 0)
        FillTabIcons(images);
    auto* pages = new TPageControl(parent);
    pages->setObjectName(QStringLiteral("sPageControl1"));
    pages->SetTabWidth(120);
    pages->SetTabHeight(45);
    pages->SetImages(&images);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(false);
    pages->setFont(f);
    const struct {
        const char* name;
        const char* caption;
        int image;
    } tabs[] = {
        {"sstoklistesi", "0=Stok Listesi", 0},       {"ssepet", "12=Sepet", 8},
        {"sonceki", "Önceki Siparişler", 3},         {"sccariekstre", "Cari Ekstre", 1},
        {"syeniler", "0=Yeni Stoklar", 10},          {"skampanyali", "3=Kampanyalı", 6},
        {"sTabSheetduyuru", "5=Duyurular", 5},       {"sTabbakiyeler", "0=Bakiyeler", 7},
        {"tab_iletisim", "İletişim", 20},
    };
    for (const auto& t : tabs) {
        auto* sheet = new TTabSheet(pages);
        sheet->setObjectName(QString::fromLatin1(t.name));
        sheet->SetCaption(QString::fromUtf8(t.caption));
        sheet->SetImageIndex(t.image);
        auto* layout = new QVBoxLayout(sheet);
        // The label shows the raw caption, count prefix included, not the title painted on the
        // tab.
        layout->addWidget(new QLabel(QString::fromUtf8(t.caption), sheet));
    }
    pages->SetActivePageIndex(0);
    return pages;
}
