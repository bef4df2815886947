#include "tests/gui/tabsdemo.h"

#include "platform/widgets/imagelist.h"
#include "platform/widgets/tabcontrol.h"

#include <QColor>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

void FillDemoIcons(TImageList& images, int count)
{
    for (int i = 0; i < count; ++i) {
        QPixmap p(images.Width(), images.Height());
        p.fill(Qt::transparent);
        QPainter g(&p);
        g.setRenderHint(QPainter::Antialiasing);
        // Greens and blues only: a red icon would pass for a badge in pixel checks.
        g.setBrush(QColor::fromHsv((90 + i * 17) % 150 + 90, 160, 200));
        g.setPen(QColor(40, 60, 80));
        g.drawRoundedRect(QRectF(2, 2, p.width() - 4, p.height() - 4), 5, 5);
        g.end();
        images.Add(p);
    }
}

TPageControl* CreateBadgeTabsDemo(QWidget* parent)
{
    static TImageList images(32, 32);
    if (images.Count() == 0)
        FillDemoIcons(images, 21);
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
        layout->addWidget(new QLabel(QString::fromUtf8(t.caption), sheet));
    }
    pages->SetActivePageIndex(0);
    return pages;
}
