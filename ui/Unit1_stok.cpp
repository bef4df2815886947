// Main window: the catalogue search with the stock list, and the new-items and campaign
// tabs (their columns, loads, sizing and the owner-drawn price summary).
//
// Decisions taken here:
// - Customer type 4 sees no campaign price anywhere in the stock list: the login hides the
//   KAMPFIYAT column and the campaign flag, the wide layout does not show KAMPFIYAT again
//   for that type, and the "Fiyat Bilgisi" cell leaves out its campaign line. The campaign
//   tab and the campaign columns of the new-items list are hidden for that type as well,
//   so a campaign price never reaches a user who is not meant to see one.
// - A price cell that is empty (null) or holds no number is read as 0 in "Fiyat Bilgisi":
//   the line shows 0,00 (a campaign price of 0 leaves its line out), and painting never
//   fails.
// - The column sizing does nothing when the visible columns' weights sum to 0 (the user
//   has hidden every weighted column): the widths stay as they are.
// - The new-items and campaign tabs load on every showing, through the one list-load
//   routine (ui/listeyukleme.h): a showing while the load runs makes one more load when it
//   has completed; a failure of the completed load is shown first, and the waiting load
//   starts only when its last box has been closed.
// - Those two tabs lay their columns out once more when a load has filled them (best fit on
//   small screens, shares on large ones), so that a best fit measures the rows they hold.
#include "ui/Unit1.h"

#include "ui_Unit1.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/rtl/formatfloat.h"
#include "platform/rtl/log.h"
#include "platform/widgets/grid/datagrid.h"
#include "ui/kolontablosu.h"
#include "ui/okuyucukopya.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "ui/unit1_resimler.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QToolButton>
#include <QValidator>
#include <cmath>
#include <memory>

namespace {

const QString kStokBaslik = QStringLiteral("Stok Listesi");

// Runs a function for chosen events of one object.
class TOlaySuzgeci : public QObject {
public:
    TOlaySuzgeci(QObject* parent, std::function<bool(QEvent*)> fn) : QObject(parent), FFn(std::move(fn)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        bool yut = false;
        gui::Guard([&] { yut = FFn(e); });
        return yut;
    }

private:
    std::function<bool(QEvent*)> FFn;
};

void OlayaBagla(QObject* o, std::function<bool(QEvent*)> fn)
{
    o->installEventFilter(new TOlaySuzgeci(o, std::move(fn)));
}

// Keeps the search text in upper case, typed or pasted.
class TBuyukHarf : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// Pictures of the grids (24 x 24): drawn here, keeping the value-to-picture assignment.
QPixmap Bos(int n = 24)
{
    QPixmap p(n, n);
    p.fill(Qt::transparent);
    return p;
}

QPixmap ResimVarResmi()
{
    QPixmap p = Bos();
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(QPen(QColor(0x3D, 0x41, 0x4A), 1.5));
    c.setBrush(QColor(0x9C, 0xC3, 0xE6));
    c.drawRoundedRect(QRectF(2.5, 6.5, 19, 13), 2, 2);
    c.drawRect(QRectF(8.5, 3.5, 7, 3));
    c.setBrush(Qt::white);
    c.drawEllipse(QPointF(12, 13), 4, 4);
    return p;
}

// Picture 0 "Hayır" and picture 1 "Evet" of the flag list; the new-item and the campaign
// flag both show picture 1 for "Evet", so it says yes without naming either.
QPixmap BayrakResmi(bool evet)
{
    QPixmap p = Bos();
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    if (!evet) {
        c.setPen(QPen(QColor(0xB0, 0xB0, 0xB0), 2));
        c.drawLine(7, 12, 17, 12);
        return p;
    }
    c.setPen(Qt::NoPen);
    c.setBrush(QColor(0x2E, 0x9E, 0x3E));
    c.drawEllipse(QRectF(1, 1, 22, 22));
    c.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.setBrush(Qt::NoBrush);
    c.drawPolyline(QPolygonF({QPointF(6.5, 12.5), QPointF(10.5, 16.5), QPointF(17.5, 8)}));
    return p;
}

// Values of the stock states and the picture of `imagedurum` each shows.
double SayiOku(const QVariant& v)
{
    if (!v.isValid() || v.isNull()) return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok && std::isfinite(d) ? d : 0;
}

QFont Yazi(const QString& family, int pixels, bool bold = false)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

// ---- column tables ---------------------------------------------------------------------------
// One row per column in the grid's order: name, field, caption, shown, offered in the
// header menu, width (-1: the grid's), Tag (width weight), kind, then the extras.

using K = TColumnKind;
using D = TGridColumnDef;

// Stock state -> picture of imagedurum.
const std::map<QString, int> kDurumResmi = zui::DurumResimSirasi();
// "1": the picture-available sign.
const std::map<QString, int> kResimVar{{"1", 0}};
// Flags: 1 the raised flag, 0 the lowered one.
const std::map<QString, int> kBayrak{{"1", 1}, {"0", 0}};

const std::vector<TGridColumnDef> kStokKolonlari{
    D{.Name = "cxGrid1DBTableView1DURUM", .Field = "DURUM", .Caption = "Durum", .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kDurumResmi},
    D{.Name = "cxGrid1DBTableView1DEPO2", .Field = "DEPO2", .Caption = "DEPO", .Visible = false, .Tag = 1, .Kind = K::PictureByValue, .ImageMap = {{"VAR", 0}}},
    D{.Name = "cxGrid1DBTableView1OEM1", .Field = "OEM1", .Caption = "Oem1", .Visible = false, .Width = 136, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1OEM2", .Field = "OEM2", .Caption = "Oem2", .Visible = false, .Width = 125, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1OEM3", .Field = "OEM3", .Caption = "Oem3", .Visible = false, .Width = 139, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 199, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1ADI", .Field = "ADI", .Caption = "Açıklama", .Width = 291, .Tag = 3},
    D{.Name = "cxGrid1DBTableView1OEM4", .Field = "OEM4", .Caption = "Oem4", .Visible = false, .Width = 244, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1STOK_STOKNO", .Field = "STOK_STOKNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Filterable = false, .Focusable = false},
    D{.Name = "cxGrid1DBTableView1FINISHKOD", .Field = "FINISHKOD", .Caption = "Finish Kod", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1URETICIKODU", .Field = "URETICIKODU", .Caption = "Üretici Kod", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1RESIM", .Field = "RESIM", .Caption = "Resim", .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kResimVar},
    D{.Name = "cxGrid1DBTableView1BARKOD_BARKODNO", .Field = "BARKOD_BARKODNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .MinWidth = 84, .FixedWidth = true},
    D{.Name = "cxGrid1DBTableView1DIGERADI", .Field = "DIGERADI", .Caption = "Diğer Adı", .Visible = false, .Width = 404, .Tag = 3},
    D{.Name = "cxGrid1DBTableView1DPKOD", .Field = "DPKOD", .Visible = false, .Chooser = false, .Width = 404, .Tag = 2, .MinWidth = 404, .FixedWidth = true},
    D{.Name = "cxGrid1DBTableView1OEMNO", .Field = "OEMNO", .Caption = "Oem No", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1BIRIM", .Field = "BIRIM", .Caption = "Birim", .Visible = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGrid1DBTableView1MARKA", .Field = "MARKA", .Caption = "Marka", .Width = 404, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1MODEL", .Field = "MODEL", .Caption = "Model", .Width = 404, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1ANAGRUP", .Field = "ANAGRUP", .Caption = "Ana Grup", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1OZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Width = 204, .Tag = 2},
    D{.Name = "cxGrid1DBTableView1KALAN", .Field = "KALAN", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number, .MinWidth = 84, .FixedWidth = true},
    D{.Name = "cxGrid1DBTableView1PKOD", .Field = "PKOD", .Visible = false, .Chooser = false, .Width = 404, .Tag = 1, .HideHeaderCaption = true},
    D{.Name = "cxGrid1DBTableView1KDV", .Field = "KDV", .Visible = false, .Chooser = true, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1ALINANSIPARIS", .Field = "ALINANSIPARIS", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1VERILENSIPARIS", .Field = "VERILENSIPARIS", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1LISTEFIYAT1", .Field = "LISTEFIYAT1", .Caption = "Liste Fiyatı", .Visible = false, .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1KAMPFIYAT", .Field = "KAMPFIYAT", .Caption = "Kampanyalı Fiyat", .Visible = false, .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1FIYAT", .Field = "FIYAT", .Caption = "Liste Fiyatı", .Visible = false, .Width = 84, .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1Y", .Field = "Y", .Caption = "Yeni", .Width = 84, .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kBayrak, .DefaultImage = 0},
    D{.Name = "cxGrid1DBTableView1K", .Field = "K", .Caption = "Kampanyalı", .Width = 84, .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kBayrak},
    D{.Name = "cxGrid1DBTableView1INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İndirim Oran", .Tag = 2, .Kind = K::Label},
    D{.Name = "cxGrid1DBTableView1NETFIYAT", .Field = "NETFIYAT", .Caption = "Net Fiyatı", .Visible = false, .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1KDVDAHIL", .Field = "KDVDAHIL", .Caption = "KDV Dahil Fiyat", .Tag = 3, .Kind = K::Number},
    D{.Name = "cxGrid1DBTableView1FiyatBilgisi", .Caption = "Fiyat Bilgisi", .Tag = 2},  // drawn by its hook
};

// The customer-type matrix knows KALAN, ALINANSIPARIS and VERILENSIPARIS by their own names.
const std::vector<TGridColumnDef> kYeniKolonlari{
    D{.Name = "cxGridDBTableView5OEM1", .Field = "OEM1", .Caption = "Oem1", .Visible = false, .Width = 136, .Tag = 2},
    D{.Name = "cxGridDBTableView5OEM2", .Field = "OEM2", .Caption = "Oem2", .Visible = false, .Width = 125, .Tag = 2},
    D{.Name = "cxGridDBTableView5OEM3", .Field = "OEM3", .Caption = "Oem3", .Visible = false, .Width = 139, .Tag = 2},
    D{.Name = "cxGridDBTableView5BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 199, .Tag = 2},
    D{.Name = "cxGridDBTableView5ADI", .Field = "ADI", .Caption = "Açıklama", .Width = 291, .Tag = 3},
    D{.Name = "cxGridDBTableView5OEM4", .Field = "OEM4", .Caption = "Oem4", .Visible = false, .Width = 244, .Tag = 2},
    D{.Name = "cxGridDBTableView5STOK_STOKNO", .Field = "STOK_STOKNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Filterable = false, .Focusable = false},
    D{.Name = "cxGridDBTableView5FINISHKOD", .Field = "FINISHKOD", .Caption = "Finish Kod", .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableView5URETICIKODU", .Field = "URETICIKODU", .Caption = "Üretici Kod", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableView5BARKOD_BARKODNO", .Field = "BARKOD_BARKODNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .MinWidth = 84, .FixedWidth = true},
    D{.Name = "cxGridDBTableView5DIGERADI", .Field = "DIGERADI", .Caption = "Diğer Adı", .Visible = false, .Width = 404, .Tag = 3},
    D{.Name = "cxGridDBTableView5DPKOD", .Field = "DPKOD", .Visible = false, .Chooser = false, .Width = 404, .Tag = 2, .MinWidth = 404, .FixedWidth = true},
    D{.Name = "cxGridDBTableView5OEMNO", .Field = "OEMNO", .Caption = "Oem No", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableView5BIRIM", .Field = "BIRIM", .Caption = "Birim", .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView5MARKA", .Field = "MARKA", .Caption = "Marka", .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableView5MODEL", .Field = "MODEL", .Caption = "Model", .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableView5ANAGRUP", .Field = "ANAGRUP", .Caption = "Ana Grup", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableView5OZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Visible = false, .Width = 204, .Tag = 2},
    D{.Name = "cxGridDBColumn19", .Field = "KALAN", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number, .MinWidth = 84, .FixedWidth = true},
    D{.Name = "cxGridDBTableView5PKOD", .Field = "PKOD", .Visible = false, .Chooser = false, .Width = 404, .Tag = 1, .HideHeaderCaption = true},
    D{.Name = "cxGridDBTableView5KDV", .Field = "KDV", .Visible = false, .Chooser = true, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBColumn22", .Field = "ALINANSIPARIS", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBColumn23", .Field = "VERILENSIPARIS", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView5FIYAT", .Field = "FIYAT", .Caption = "Liste Fiyatı2", .Visible = false, .Width = 84, .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGridDBTableView5K", .Field = "K", .Caption = "Kampanyalı", .Tag = 1, .Kind = K::PictureByValue, .ImageMap = {{"1", 1}}},
    D{.Name = "cxGridDBTableView5LISTEFIYAT1", .Field = "LISTEFIYAT1", .Caption = "Liste Fiyatı", .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGridDBTableView5KAMPFIYAT", .Field = "KAMPFIYAT", .Caption = "Kampanyalı Fiyatı", .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGridDBTableView5INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "Indirim Oran", .Tag = 2, .Kind = K::Label},
    D{.Name = "cxGridDBTableView5INDIRIM", .Field = "INDIRIM", .Caption = "İndirim Oran", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView5NETFIYAT", .Field = "NETFIYAT", .Caption = "Net Fiyatı", .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGridDBTableView5KDVDAHIL", .Field = "KDVDAHIL", .Caption = "KDV Dahil Fiyat", .Tag = 2, .Kind = K::Number},
};

// The old list price and the discount text are not word-wrapped.
const std::vector<TGridColumnDef> kKampanyaKolonlari{
    D{.Name = "cxGridDBTableViewkampanyaliOEM1", .Field = "OEM1", .Caption = "Oem1", .Visible = false, .Width = 136, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliOEM2", .Field = "OEM2", .Caption = "Oem2", .Visible = false, .Width = 125, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliOEM3", .Field = "OEM3", .Caption = "Oem3", .Visible = false, .Width = 139, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliBARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 199, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliADI", .Field = "ADI", .Caption = "Açıklama", .Width = 291, .Tag = 3},
    D{.Name = "cxGridDBTableViewkampanyaliOEM4", .Field = "OEM4", .Caption = "Oem4", .Visible = false, .Width = 244, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliSTOK_STOKNO", .Field = "STOK_STOKNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableViewkampanyaliRESIM", .Field = "RESIM", .Caption = "Resim", .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kResimVar},
    D{.Name = "cxGridDBTableViewkampanyaliFINISHKOD", .Field = "FINISHKOD", .Caption = "Finish Kod", .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliURETICIKODU", .Field = "URETICIKODU", .Caption = "Üretici Kod", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliBARKOD_BARKODNO", .Field = "BARKOD_BARKODNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .MinWidth = 84},
    D{.Name = "cxGridDBTableViewkampanyaliDIGERADI", .Field = "DIGERADI", .Caption = "Diğer Adı", .Visible = false, .Width = 404, .Tag = 3},
    D{.Name = "cxGridDBTableViewkampanyaliDPKOD", .Field = "DPKOD", .Visible = false, .Chooser = false, .Width = 404, .Tag = 2, .MinWidth = 404},
    D{.Name = "cxGridDBTableViewkampanyaliOEMNO", .Field = "OEMNO", .Caption = "Oem No", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliBIRIM", .Field = "BIRIM", .Caption = "Birim", .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableViewkampanyaliMARKA", .Field = "MARKA", .Caption = "Marka", .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliMODEL", .Field = "MODEL", .Caption = "Model", .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliANAGRUP", .Field = "ANAGRUP", .Caption = "Ana Grup", .Visible = false, .Width = 404, .Tag = 2},
    D{.Name = "cxGridDBTableViewkampanyaliOZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Visible = false, .Width = 204, .Tag = 2},
    D{.Name = "cxGridDBColumnKALAN", .Field = "KALAN", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number, .MinWidth = 84},
    D{.Name = "cxGridDBTableViewkampanyaliPKOD", .Field = "PKOD", .Visible = false, .Chooser = false, .Width = 404, .Tag = 1, .HideHeaderCaption = true},
    D{.Name = "cxGridDBTableViewkampanyaliKDV", .Field = "KDV", .Visible = false, .Chooser = true, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBColumn49", .Field = "ALINANSIPARIS", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBColumn50", .Field = "VERILENSIPARIS", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableViewkampanyaliESKIFIYAT", .Field = "ESKIFIYAT", .Caption = "Liste Fiyatı", .Tag = 2, .Kind = K::Number, .WordWrap = false},
    D{.Name = "cxGridDBTableViewkampanyaliFIYAT", .Field = "FIYAT", .Caption = "Kampanyalı Fiyatı", .Width = 84, .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGridDBTableViewkampanyaliY", .Field = "Y", .Caption = "Yeni", .Width = 84, .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kBayrak, .DefaultImage = 0},
    D{.Name = "cxGridDBTableViewkampanyaliK", .Field = "K", .Caption = "Kampanyalı", .Width = 84, .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kBayrak},
    D{.Name = "cxGridDBTableViewkampanyaliINDIRIM", .Field = "INDIRIM", .Caption = "İndirim Oran", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableViewkampanyaliINDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İndirim Oran", .Tag = 2, .Kind = K::Label, .WordWrap = false},
    D{.Name = "cxGridDBTableViewkampanyaliNETFIYAT", .Field = "NETFIYAT", .Caption = "Net Fiyatı", .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGridDBTableViewkampanyaliKDVDAHIL", .Field = "KDVDAHIL", .Caption = "KDV Dahil Fiyat", .Tag = 2, .Kind = K::Number},
    D{.Name = "cxGridDBTableViewkampanyaliDURUM", .Field = "DURUM", .Caption = "Durum", .Tag = 1, .Kind = K::PictureByValue, .ImageMap = kDurumResmi},
};

}  // namespace

// ---- columns ----------------------------------------------------------------------------------

void TForm1::StokKolonlariOlustur()
{
    imagedurum = zui::DurumResimleri();
    resim = std::make_unique<TImageList>(24, 24);
    resim->Add(ResimVarResmi());
    cxImageList2 = std::make_unique<TImageList>(24, 24);
    cxImageList2->Add(BayrakResmi(false));
    cxImageList2->Add(BayrakResmi(true));

    zui::KolonTablosuUygula(cxGrid1, kStokKolonlari,
                            {{"DURUM", imagedurum.get()}, {"DEPO2", imagedurum.get()}, {"RESIM", resim.get()},
                             {"Y", cxImageList2.get()}, {"K", cxImageList2.get()}});
    const QString s = QStringLiteral("cxGrid1DBTableView1");
    auto n = [&](const char* x) { return s + QString::fromLatin1(x); };
    cxGrid1DBTableView1KALAN = cxGrid1->ColumnByName(n("KALAN"));
    cxGrid1DBTableView1ALINANSIPARIS = cxGrid1->ColumnByName(n("ALINANSIPARIS"));
    cxGrid1DBTableView1VERILENSIPARIS = cxGrid1->ColumnByName(n("VERILENSIPARIS"));
    cxGrid1DBTableView1KAMPFIYAT = cxGrid1->ColumnByName(n("KAMPFIYAT"));
    cxGrid1DBTableView1K = cxGrid1->ColumnByName(n("K"));
    cxGrid1DBTableView1FiyatBilgisi = cxGrid1->ColumnByName(n("FiyatBilgisi"));
    cxGrid1DBTableView1FiyatBilgisi->SetCustomDraw([this](QPainter& c, const TGridCellInfo& i) {
        return cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(c, i);
    });
    cxGrid1DBTableView1FiyatBilgisi->SetCustomHint([this](const TGridCellInfo& i) {
        const QString yazi = FiyatBilgisiSatirlari(i);
        bool kesik = false;
        FiyatBilgisiSigdir(yazi, i.Grid->font(), i.Rect.width() - 20, &kesik);
        return kesik ? yazi : QString();
    });
    {
        TGridOptions o = zui::ListeSecenekleri();
        o.IndicatorWidth = 5;
        cxGrid1->SetOptions(o);
        TGridStyles st;  // even rows and background light grey, odd rows white
        cxGrid1->SetStyles(st);
        cxGrid1->setFont(Yazi(QStringLiteral("Arial"), 13));
        cxGrid1->SetFooterSummaries({TGridSummary{.Column = n("OEM1"), .Kind = TSummaryKind::Count}});
    }

    // ---- new items
    {
        const QString p = QStringLiteral("cxGridDBTableView5");
        auto m = [&](const char* x) { return p + QString::fromLatin1(x); };
        zui::KolonTablosuUygula(cxGrid6, kYeniKolonlari, {{"K", cxImageList2.get()}});
        cxGridDBColumn19 = cxGrid6->ColumnByName(QStringLiteral("cxGridDBColumn19"));
        cxGridDBColumn22 = cxGrid6->ColumnByName(QStringLiteral("cxGridDBColumn22"));
        cxGridDBColumn23 = cxGrid6->ColumnByName(QStringLiteral("cxGridDBColumn23"));
        cxGridDBTableView5K = cxGrid6->ColumnByName(m("K"));
        cxGridDBTableView5KAMPFIYAT = cxGrid6->ColumnByName(m("KAMPFIYAT"));
        cxGrid6->SetOptions(zui::ListeSecenekleri());
        TGridStyles st;
        st.EvenRow = Qt::white;  // even rows white, odd rows light grey
        st.OddRow = QColor(0xEF, 0xEF, 0xEF);
        cxGrid6->SetStyles(st);
        cxGrid6->setFont(Yazi(QStringLiteral("Tahoma"), 13));
        cxGrid6->SetFooterSummaries({TGridSummary{.Column = m("OEM1"), .Kind = TSummaryKind::Count}});
    }

    // ---- campaign items
    {
        const QString p = QStringLiteral("cxGridDBTableViewkampanyali");
        auto m = [&](const char* x) { return p + QString::fromLatin1(x); };
        zui::KolonTablosuUygula(cxkampanyali, kKampanyaKolonlari,
                                {{"DURUM", imagedurum.get()}, {"RESIM", resim.get()}, {"Y", cxImageList2.get()},
                                 {"K", cxImageList2.get()}});
        cxGridDBColumnKALAN = cxkampanyali->ColumnByName(QStringLiteral("cxGridDBColumnKALAN"));
        cxGridDBColumn49 = cxkampanyali->ColumnByName(QStringLiteral("cxGridDBColumn49"));
        cxGridDBColumn50 = cxkampanyali->ColumnByName(QStringLiteral("cxGridDBColumn50"));
        cxkampanyali->SetOptions(zui::ListeSecenekleri());
        cxkampanyali->SetStyles(TGridStyles{});  // even rows light grey, odd rows white
        cxkampanyali->setFont(Yazi(QStringLiteral("Arial"), 11));
        cxkampanyali->SetFooterSummaries({TGridSummary{.Column = m("OEM1"), .Kind = TSummaryKind::Count}});
    }
}

// ---- binding ------------------------------------------------------------------------------------

void TForm1::StokSepetKolonlariOlustur()
{
    StokKolonlariOlustur();
    SepetKolonlariOlustur();
}

void TForm1::BaglaStokSepet()
{
    BaglaStok();
    BaglaSepet();
}

void TForm1::BaglaStok()
{
    if (!EkranGenisligi)
        EkranGenisligi = [] {
            QScreen* s = QGuiApplication::primaryScreen();
            return s ? s->geometry().width() : 1920;
        };
    // The search box: upper case, Turkish letters folded as they are typed, Enter searches.
    araedit->setValidator(new TBuyukHarf(araedit));
    OlayaBagla(araedit, [this](QEvent* e) {
        if (e->type() != QEvent::KeyPress) return false;
        auto* ke = static_cast<QKeyEvent*>(e);
        if (ke->key() == Qt::Key_Return || ke->key() == Qt::Key_Enter) {
            QChar k(u'\r');
            araeditKeyPress(k);
            return false;  // the key stays with the box
        }
        if (ke->text().size() != 1) return false;
        QChar k = ke->text().at(0);
        const QChar yazilan = k;
        araeditKeyPress(k);
        if (k == yazilan) return false;
        araedit->insert(QString(k).toUpper());
        return true;
    });
    connect(SpeedButton2, &QToolButton::clicked, this, gui::Guarded([this](bool) { SpeedButton2Click(); }));
    connect(SpeedButton1, &QToolButton::clicked, this, gui::Guarded([this](bool) { SpeedButton1Click(); }));
    OlayaBagla(cxGrid1, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxGrid1Resize();
        return false;
    });
    OlayaBagla(cxGrid6, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxGrid6Resize();
        return false;
    });
    OlayaBagla(cxkampanyali, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxkampanyaliResize();
        return false;
    });
    OlayaBagla(cxGrid2, [this](QEvent* e) {
        if (e->type() == QEvent::Resize) cxGrid2Resize();
        return false;
    });
    connect(syeniler, &TTabSheet::Shown, this, gui::Guarded([this] { syenilerShow(); }));
    connect(skampanyali, &TTabSheet::Shown, this, gui::Guarded([this] { skampanyaliShow(); }));
}

// ---- search ---------------------------------------------------------------------------------------

QChar TForm1::HarfCevir(QChar c)
{
    switch (c.unicode()) {
    case u'ğ': return u'g';
    case u'ü': return u'u';
    case u'ş': return u's';
    case u'ö': return u'o';
    case u'ç': return u'c';
    case u'Ğ': return u'G';
    case u'Ü': return u'U';
    case u'Ş': return u'S';
    case u'İ': return u'I';
    case u'Ö': return u'O';
    case u'Ç': return u'C';
    case u'ı': return u'I';
    default: return c;
    }
}

bool TForm1::StokAraniyor() const
{
    return !araedit->isEnabled();
}

void TForm1::araeditKeyPress(QChar& Key)
{
    Key = HarfCevir(Key);
    if (Key != QChar(u'\r')) return;
    if (StokAraniyor()) return;
    const QString aranan = araedit->text();
    // The work gets its own copies of the login record and the connection and hands back
    // the packet; the stock dataset is written here, on the main thread, in the completion.
    // It goes out before the window is set for the search: the work reads nothing of the
    // window, the completion cannot run before this handler has ended, and the request
    // need not wait for the page switch and the grid's detaching.
    auto kopya = std::make_shared<TSonucBilgisi>();
    kopya->Kopyala(*sbilgi);
    std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
    auto paket = std::make_shared<std::optional<dbx::TDataPacket>>();
    AsyncGorev([con, kopya, aranan, paket] { *paket = StokListesiAl(con.get(), *kopya, aranan); })
        .Await(this, [this, paket] {
            bool hata = !*paket;
            if (!hata) {
                // A packet that cannot be applied is a failed search like any other.
                try {
                    stok->SetData(std::move(**paket));
                    paket->reset();
                    sstoklistesi->SetCaption(QString::number(stok->RecordCount()) + QLatin1Char('=') + kStokBaslik);
                    FloatAlanBicimle(stok);
                } catch (...) {
                    rtl::LogSwallowed("araeditKeyPress: arama sonucu");
                    hata = true;
                }
            }
            araedit->setEnabled(true);
            cxGrid1->SetDataSet(stok);
            cxGrid1->EndUpdate();
            araedit->selectAll();
            araedit->setFocus();
            gifstokara->hide();
            if (hata) {
                if (stok->Active()) stok->EmptyDataSet();
                MesajGoster(kBaglantiKurulamiyor, mtError, mbOKOnly, mbOK);
                sstoklistesi->SetCaption(kStokBaslik);
            }
        });
    if (sPageControl1->ActivePage() != sstoklistesi) sPageControl1->SetActivePage(sstoklistesi);
    araedit->setEnabled(false);
    gifstokara->show();
    cxGrid1->SetDataSet(nullptr);
    cxGrid1->BeginUpdate();
    cxGrid1->ClearFilter();
}

std::optional<dbx::TDataPacket> TForm1::StokListesiAl(TSQLConnection* con, const TSonucBilgisi& bilgi,
                                                      const QString& aranan)
{
    try {
        std::optional<dbx::TDataPacket> liste;
        SunucuCagir(con, TAcilis::Sessiz, [&](TServerMethods1Client& px) {
            dbx::TDataPacket p = px.StokAraGetir(aranan, SonucKopyasi(&bilgi));
            // A result without the second store's column is not a stock list.
            if (!p.IsNull() && p.Table().IndexOf(QStringLiteral("DEPO2")) >= 0) liste = std::move(p);
        });
        return liste;
    } catch (...) {
        rtl::LogSwallowed("StokListesiAl");
        return std::nullopt;
    }
}

void TForm1::SpeedButton2Click()
{
    if (!araedit->isEnabled()) return;
    QChar k(u'\r');
    araeditKeyPress(k);
}

void TForm1::SpeedButton1Click()
{
    if (StokAraniyor()) return;
    if (stok->Active()) {
        stok->EmptyDataSet();
        sstoklistesi->SetCaption(kStokBaslik);
    }
    if (sPageControl1->ActivePage() != sstoklistesi) sPageControl1->SetActivePage(sstoklistesi);
    cxGrid1->ClearFilter();
    araedit->clear();
    araedit->selectAll();
    araedit->setFocus();
}

// ---- layout ---------------------------------------------------------------------------------------

void TForm1::cxGrid1Resize()
{
    if (!StokAraniyor()) StokKolonAyarla();
}

void TForm1::StokKolonAyarla()
{
    StokKolonAyarla(width(), cxGrid1->width());
}

void TForm1::StokKolonAyarla(int W, int G)
{
    DataGrid* v = cxGrid1DBTableView1;
    const bool genis = W > 1152;
    const bool kampGoster = !(sbilgi && sbilgi->MusteriTipi() == 4);
    v->BeginUpdate();
    for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"}) {
        TGridColumn* c = v->ColumnByField(QString::fromLatin1(f));
        if (!c) continue;
        // Customer type 4 sees no campaign price (see the note at the top).
        const bool goster = genis && (c != cxGrid1DBTableView1KAMPFIYAT || kampGoster);
        c->SetVisible(goster);
    }
    cxGrid1DBTableView1FiyatBilgisi->SetVisible(!genis);
    v->SetRowHeight(genis ? 60 : 100);
    v->ApplyTagWidths(G);  // nothing when the visible weights sum to 0
    if (!genis) {
        for (const char* f : {"OEM1", "OEM2", "OEM3"})
            if (TGridColumn* c = v->ColumnByField(QString::fromLatin1(f))) c->SetWidth(80);
        cxGrid1DBTableView1FiyatBilgisi->SetWidth(150);
        v->SetRowHeight(100);
    }
    v->EndUpdate();
}

// ---- price summary cell ----------------------------------------------------------------------------

QString TForm1::FiyatBilgisiYazisi(const QVariant& liste, const QVariant& kamp, const QVariant& net,
                                   const QVariant& kdvli, bool kampGoster)
{
    const QString bicim = QStringLiteral("#,###,##0.00");
    const QString satir = QStringLiteral("\r\n");
    QString s = QStringLiteral("Liste Fiyatı: ") + FormatFloat(bicim, SayiOku(liste)) + satir;
    const double k = SayiOku(kamp);
    if (kampGoster && k > 0) s += QStringLiteral("Kampanyalı Fiyat: ") + FormatFloat(bicim, k) + satir;
    s += QStringLiteral("NetFiyat: ") + FormatFloat(bicim, SayiOku(net)) + satir;
    s += QStringLiteral("KDV li Fiyat: ") + FormatFloat(bicim, SayiOku(kdvli)) + satir;
    return s;
}

// The cell's lines, without the line ends (the painter breaks at LF).
QString TForm1::FiyatBilgisiSatirlari(const TGridCellInfo& AViewInfo) const
{
    QString yazi = FiyatBilgisiYazisi(AViewInfo.Value(QStringLiteral("LISTEFIYAT1")),
                                      AViewInfo.Value(QStringLiteral("KAMPFIYAT")),
                                      AViewInfo.Value(QStringLiteral("NETFIYAT")),
                                      AViewInfo.Value(QStringLiteral("KDVDAHIL")),
                                      !(sbilgi && sbilgi->MusteriTipi() == 4));
    yazi.remove(QLatin1Char('\r'));
    if (yazi.endsWith(QLatin1Char('\n'))) yazi.chop(1);
    return yazi;
}

QString TForm1::FiyatBilgisiSigdir(const QString& yazi, const QFont& font, int genislik, bool* kesik)
{
    if (kesik) *kesik = false;
    const QFontMetrics fm(font);
    QStringList satirlar = yazi.split(QLatin1Char('\n'));
    for (QString& satir : satirlar) {
        if (fm.horizontalAdvance(satir) <= genislik) continue;
        if (kesik) *kesik = true;
        // The caption gives way first, cut at its left where the line is; the amount is shown
        // whole or not at all: its leading digits cut off would read as another price.
        const QString tutar = satir.section(QStringLiteral(": "), -1);
        const QString kalan = fm.elidedText(satir, Qt::ElideLeft, genislik);
        satir = (kalan.size() > tutar.size() && kalan.endsWith(tutar)) ? kalan : QStringLiteral("###");
    }
    return satirlar.join(QLatin1Char('\n'));
}

bool TForm1::cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(QPainter& ACanvas, const TGridCellInfo& AViewInfo)
{
    const TGridStyles& st = AViewInfo.Grid->Styles();
    const QColor renk = AViewInfo.Selected ? st.Selection : (AViewInfo.ViewRow % 2 == 0 ? st.EvenRow : st.OddRow);
    ACanvas.fillRect(AViewInfo.Rect, renk);
    ACanvas.setPen(AViewInfo.Selected ? st.SelectionText : st.Text);
    const QRect alan = AViewInfo.Rect.adjusted(10, 0, -10, 0);
    ACanvas.drawText(alan, Qt::AlignRight | Qt::AlignVCenter,
                     FiyatBilgisiSigdir(FiyatBilgisiSatirlari(AViewInfo), ACanvas.font(), alan.width()));
    return true;
}

// ---- new items and campaign tabs ----------------------------------------------------------------

void TForm1::SekmeYukle(zui::TListeYukleme& y, DataGrid* grid, QWidget* gif, TClientDataSet* ds, TTabSheet* sekme,
                        const QString& baslik, std::function<dbx::TDataPacket(TServerMethods1Client&)> cagri)
{
    using TSonuc = zui::TYuklemeSonucu<dbx::TDataPacket>;
    y.Goster<dbx::TDataPacket>(
        [this, grid, gif, cagri]() -> std::function<TSonuc()> {
            gif->show();
            grid->setEnabled(false);
            grid->SetDataSet(nullptr);
            grid->BeginUpdate();
            std::shared_ptr<TSQLConnection> con(bagc->CloneConnection());
            // A server error leaves the work part and reaches the default error display after
            // the completion; a connection that cannot be made is the completion's message.
            return [con, cagri] { return KatalogAl(con.get(), cagri); };
        },
        [this, grid, gif, ds, sekme, baslik](TSonuc& sonuc) {
            // The tab comes back also when the packet cannot be applied (its error is shown after).
            std::exception_ptr hata;
            try {
                if (sonuc.Veri) {
                    ds->SetData(std::move(*sonuc.Veri));
                    sonuc.Veri.reset();
                    sekme->SetCaption(QString::number(ds->RecordCount()) + QLatin1Char('=') + baslik);
                    FloatAlanBicimle(ds);
                }
            } catch (...) {
                hata = std::current_exception();
            }
            grid->SetDataSet(ds);
            grid->EndUpdate();
            grid->setEnabled(true);
            // The columns as the tab's resize lays them out, over the rows just loaded: a best
            // fit made while the list was empty (or held the last rows) fits these.
            EkranaGoreBoyutla(grid, EkranGenisligi(), grid->width());
            gif->hide();
            if (hata) std::rethrow_exception(hata);
        });
}

// A list that arrives as a table without columns is a broken answer (KolonluPaket): it
// leaves the work part like a server error, and the tab keeps its list and caption.
void TForm1::syenilerShow()
{
    const int carino = sbilgi->CARINO();
    SekmeYukle(FYenilerYukleme, cxGridDBTableView5, gifyeniler, YENILER, syeniler, QStringLiteral("Yeni Stoklar"),
               [carino](TServerMethods1Client& px) { return zui::KolonluPaket(px.YenilerVer2(carino), "YenilerVer2"); });
}

void TForm1::skampanyaliShow()
{
    const int carino = sbilgi->CARINO(), tip = sbilgi->MusteriTipi();
    SekmeYukle(FKampanyaliYukleme, cxGridDBTableViewkampanyali, gifkampanyali, kampstok, skampanyali,
               QStringLiteral("Kampanyalı"),
               [carino, tip](TServerMethods1Client& px) {
                   return zui::KolonluPaket(px.KampanyaliVer2(carino, tip), "KampanyaliVer2");
               });
}

zui::TYuklemeSonucu<dbx::TDataPacket>
TForm1::KatalogAl(TSQLConnection* con, const std::function<dbx::TDataPacket(TServerMethods1Client&)>& cagri)
{
    zui::TYuklemeSonucu<dbx::TDataPacket> r;
    if (!SunucuCagir(con, TAcilis::Sessiz, [&](TServerMethods1Client& px) { r.Veri = cagri(px); }))
        r.BaglantiYok = true;
    return r;
}

void TForm1::cxGrid6Resize()
{
    YenilerKolonAyarla();
}

void TForm1::cxkampanyaliResize()
{
    if (cxkampanyali->isEnabled()) KampanyaliKolonAyarla();
}

void TForm1::EkranaGoreBoyutla(DataGrid* grid, int ekran, int G)
{
    if (ekran > 1152) {
        grid->BeginUpdate();
        grid->ApplyTagWidths(G);  // nothing when the visible weights sum to 0
        grid->EndUpdate();
    } else {
        grid->BestFit();
    }
}

void TForm1::YenilerKolonAyarla()
{
    EkranaGoreBoyutla(cxGridDBTableView5, EkranGenisligi(), cxGrid6->width());
}

void TForm1::KampanyaliKolonAyarla()
{
    EkranaGoreBoyutla(cxGridDBTableViewkampanyali, EkranGenisligi(), cxkampanyali->width());
}
