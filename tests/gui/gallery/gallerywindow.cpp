/*
 * Builds a test window of data grids from generated rows, with one page-control tab per grid.
 * Every icon and banner is drawn at run time with QPainter. BuildGallery fills the image lists,
 * then creates the page control, and each grid builder fills a dataset, or unbound rows, before it
 * adds columns, summaries and styles. Datasets, grids and image lists are Qt children of the
 * window or the page control. Only the returned window needs an owner, and the page control
 * pointer can be handed back for the caller to drive.
 */
#include "gallerywindow.h"

#include "platform/data/clientdataset.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/tabcontrol.h"
#ifdef ZELVO_GALLERY_BADGES
#include "ui/Vcl.Styles.ColorTabs.h"
#endif

#include <QBuffer>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace gallery {

namespace {
using K = TColumnKind;
using dbx::TFieldType;

// Rows pick from these arrays with index modulo their lengths (15, 7 and 5), so the modulo
// constants in the builders must change with the array sizes.
const char* kParts[] = {"FREN BALATASI ÖN", "YAĞ FİLTRESİ", "HAVA FİLTRESİ", "POLEN FİLTRESİ", "SİLECEK SÜPÜRGESİ 600 MM",
                        "AMORTİSÖR ARKA SAĞ", "BUJİ İRİDYUM", "TRİGER SETİ", "DEBRİYAJ SETİ", "RADYATÖR",
                        "ŞANZIMAN YAĞI 75W90", "ROTBAŞI SOL", "SU POMPASI", "TERMOSTAT 87°C", "FAR AMPULÜ H7"};
const char* kBrands[] = {"BOSCH", "MANN", "SACHS", "NGK", "VALEO", "FEBI", "MAHLE"};
const char* kModels[] = {"DOBLO 1.3 MJT", "LINEA 1.4", "CLIO IV 1.5 DCI", "FOCUS III 1.6", "CORSA D 1.2"};

// The dataset gets a Qt owner, so it is destroyed together with the widget it was created for.
TClientDataSet* Owned(QObject* owner) { return new TClientDataSet(owner); }

// Small pictures drawn here in place of the form's icon lists.
QPixmap Shape(QColor fill, int kind, int size = 24)
{
    QPixmap p(size, size);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(fill);
    g.setPen(fill.darker(140));
    // kind 0 gives a circle, 1 a rounded rectangle and any other value a five-pointed star, all
    // inset 3 pixels from the edge.
    switch (kind) {
    case 0: g.drawEllipse(3, 3, size - 6, size - 6); break;
    case 1: g.drawRoundedRect(3, 5, size - 6, size - 10, 3, 3); break;
    default: {
        QPolygon star;
        for (int i = 0; i < 10; ++i) {
            // Points alternate between 48% and 22% of the size in radius, at steps of a fifth of
            // pi starting straight up. For size 24 the first point is (12, 0), because 12 minus
            // 11.52 truncates to 0.
            const double r = (i % 2 ? 0.22 : 0.48) * size, a = 3.14159265 * (i / 5.0 - 0.5);
            star << QPoint(int(size / 2 + r * std::cos(a)), int(size / 2 + r * std::sin(a)));
        }
        g.drawPolygon(star);
    }
    }
    return p;
}

// Returns the 560 by 150 gradient picture with centred white bold text, encoded in the given
// format ("PNG" or "JPEG" here). The array stays empty if QImage::save fails.
QByteArray Banner(const QString& text, QColor a, QColor b, const char* format)
{
    QImage img(560, 150, QImage::Format_RGB32);
    QPainter g(&img);
    QLinearGradient grad(0, 0, 560, 150);
    grad.setColorAt(0, a);
    grad.setColorAt(1, b);
    g.fillRect(img.rect(), grad);
    g.setPen(Qt::white);
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPixelSize(40);
    f.setBold(true);
    g.setFont(f);
    g.drawText(img.rect(), Qt::AlignCenter, text);
    // Painting is finished before the image is encoded, so the saved bytes hold the drawn text.
    g.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, format);
    return bytes;
}

// These are the shared options of the list-style grids. Callers copy them and override single
// fields, such as RowHeight in the basket or Sorting in the statement.
TGridOptions ListOptions()
{
    TGridOptions o;
    o.ReadOnly = true;
    o.RowSelect = true;
    o.IncSearch = true;
    o.QuickCustomization = true;
    o.FilterButtons = true;
    o.HeaderHeight = 40;
    o.RowHeight = 40;
    o.Footer = true;
    return o;
}

// ---- stock list: picture-by-value columns, an owner-drawn price cell, text columns
DataGrid* StockGrid(QWidget* parent, TImageList* durum, TImageList* flags, TImageList* resim)
{
    auto* ds = Owned(parent);
    dbx::TDBXTable t;
    // Column indices follow this order: strings 0 to 5, integers 6 to 10, floats 11 to 14. The Set
    // calls below use those numbers, so reordering the AddColumn calls shifts every value into the
    // wrong field.
    for (const char* f : {"BARKOD", "ADI", "MARKA", "MODEL", "OZELKOD", "INDIRIMYAZI"}) t.AddColumn(f, TFieldType::String);
    for (const char* f : {"DURUM", "RESIM", "Y", "K", "STOK_STOKNO"}) t.AddColumn(f, TFieldType::Integer);
    for (const char* f : {"LISTEFIYAT1", "KAMPFIYAT", "NETFIYAT", "KDVDAHIL"}) t.AddColumn(f, TFieldType::Float);
    for (int i = 0; i < 40; ++i) {
        const auto r = t.AppendRow();
        // For i = 2 the list price is 160.00, the net price 112.00 (times 0.7) and the price with
        // tax 134.40 (times 1.2). There is no campaign price, because 2 % 3 is not 0.
        const double list = 85.5 + i * 37.25;
        // For i = 1 this gives "869" followed by 1007919.
        t.SetString(r, 0, QStringLiteral("869%1").arg(1000000 + i * 7919));
        t.SetString(r, 1, QString::fromUtf8(kParts[i % 15]));
        t.SetString(r, 2, QString::fromUtf8(kBrands[i % 7]));
        t.SetString(r, 3, QString::fromUtf8(kModels[i % 5]));
        t.SetString(r, 4, QStringLiteral("ÖK-%1").arg(i % 4));
        // For i = 1 this yields "%15 + %5". The second arg replaces "%2", the lowest remaining
        // marker, and leaves the "%15" produced by the first. Rows where i % 3 is 0 get an empty
        // string.
        t.SetString(r, 5, i % 3 ? QStringLiteral("%%1 + %%2").arg(10 + i % 4 * 5).arg(5) : QString());
        t.SetInteger(r, 6, i % 6);
        t.SetInteger(r, 7, i % 2);
        // The booleans are stored as 0 or 1. Column 9 is 1 exactly on the rows that get a non-zero
        // price in column 12 below.
        t.SetInteger(r, 8, i % 5 == 0);
        t.SetInteger(r, 9, i % 3 == 0);
        t.SetInteger(r, 10, 1000 + i);
        t.SetFloat(r, 11, list);
        t.SetFloat(r, 12, i % 3 == 0 ? list * 0.85 : 0.0);
        t.SetFloat(r, 13, list * 0.7);
        t.SetFloat(r, 14, list * 0.7 * 1.2);
    }
    ds->SetData(dbx::TDataPacket(std::move(t)));
    // Every field whose class is TFloatField gets the thousands-separated, two-decimal display
    // format.
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->ClassName() == QLatin1String("TFloatField")) ds->Fields(i)->SetDisplayFormat("#,###,##0.00");

    auto* g = new DataGrid(parent);
    g->setObjectName(QStringLiteral("cxGrid1"));
    QFont f(QStringLiteral("Arial"));
    f.setPixelSize(13);
    g->setFont(f);
    g->SetOptions(ListOptions());
    TGridStyles st;
    st.EvenRow = QColor(0xEF, 0xEF, 0xEF);
    st.OddRow = Qt::white;
    g->SetStyles(st);
    // ImageMap keys are the stored values as text, mapped to indices in the given image list.
    // DURUM 0 to 5 shows images 4, 0, 8, 2, 1 and 5, and values outside the map fall back to
    // DefaultImage where one is set. The last column has no field: it is filled only by the custom
    // draw below.
    g->AddColumns({
        {.Name = "cxGrid1DBTableView1DURUM", .Field = "DURUM", .Caption = "Durum", .Width = 60, .Kind = K::PictureByValue,
         .Images = durum, .ImageMap = {{"0", 4}, {"1", 0}, {"2", 8}, {"3", 2}, {"4", 1}, {"5", 5}}},
        {.Name = "cxGrid1DBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 120, .Tag = 2},
        {.Name = "cxGrid1DBTableView1ADI", .Field = "ADI", .Caption = "Açıklama", .Width = 190, .Tag = 3},
        {.Name = "cxGrid1DBTableView1STOK_STOKNO", .Field = "STOK_STOKNO", .Visible = false, .Chooser = false, .Focusable = false},
        {.Name = "cxGrid1DBTableView1RESIM", .Field = "RESIM", .Caption = "Resim", .Width = 56, .Kind = K::PictureByValue,
         .Images = resim, .ImageMap = {{"1", 0}}},
        {.Name = "cxGrid1DBTableView1MARKA", .Field = "MARKA", .Caption = "Marka", .Width = 90, .Tag = 2},
        {.Name = "cxGrid1DBTableView1MODEL", .Field = "MODEL", .Caption = "Model", .Width = 120, .Tag = 2},
        {.Name = "cxGrid1DBTableView1OZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Width = 70, .Tag = 2},
        {.Name = "cxGrid1DBTableView1Y", .Field = "Y", .Caption = "Yeni", .Width = 50, .Kind = K::PictureByValue,
         .Images = flags, .ImageMap = {{"1", 1}}, .DefaultImage = 0},
        {.Name = "cxGrid1DBTableView1K", .Field = "K", .Caption = "Kampanyalı", .Width = 80, .Kind = K::PictureByValue,
         .Images = flags, .ImageMap = {{"1", 1}, {"0", 0}}},
        {.Name = "cxGrid1DBTableView1INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İndirim Oran", .Width = 90,
         .Tag = 2, .Kind = K::Label},
        {.Name = "cxGrid1DBTableView1LISTEFIYAT1", .Field = "LISTEFIYAT1", .Caption = "Liste Fiyatı", .Visible = false,
         .Tag = 2, .Kind = K::Number},
        {.Name = "cxGrid1DBTableView1KAMPFIYAT", .Field = "KAMPFIYAT", .Caption = "Kampanyalı Fiyat", .Visible = false,
         .Tag = 2, .Kind = K::Number},
        {.Name = "cxGrid1DBTableView1NETFIYAT", .Field = "NETFIYAT", .Caption = "Net Fiyatı", .Visible = false, .Tag = 2,
         .Kind = K::Number},
        {.Name = "cxGrid1DBTableView1KDVDAHIL", .Field = "KDVDAHIL", .Caption = "KDV Dahil Fiyat", .Width = 100, .Tag = 3,
         .Kind = K::Number},
        {.Name = "cxGrid1DBTableView1FiyatBilgisi", .Caption = "Fiyat Bilgisi", .Width = 210, .Tag = 2},
    });
    // The lambda captures the grid so it reads the current styles at paint time. It reads the
    // price fields by name, which works while their columns are hidden.
    g->ColumnByName("cxGrid1DBTableView1FiyatBilgisi")->SetCustomDraw([g](QPainter& p, const TGridCellInfo& cell) {
        // The narrow layout's price summary, from the values of the cell's own grid row.
        auto num = [&cell](const char* field) { return cell.Value(QString::fromLatin1(field)).toDouble(); };
        // For i = 2 the cell shows three lines: list 160.00, net 112.00 and with tax 134.40. The
        // campaign line appears only when KAMPFIYAT is above zero.
        QString text = QStringLiteral("Liste Fiyatı: ") + FormatFloat("#,###,##0.00", num("LISTEFIYAT1")) + "\r\n";
        if (num("KAMPFIYAT") > 0)
            text += QStringLiteral("Kampanyalı Fiyat: ") + FormatFloat("#,###,##0.00", num("KAMPFIYAT")) + "\r\n";
        text += QStringLiteral("NetFiyat: ") + FormatFloat("#,###,##0.00", num("NETFIYAT")) + "\r\n";
        text += QStringLiteral("KDV li Fiyat: ") + FormatFloat("#,###,##0.00", num("KDVDAHIL")) + "\r\n";
        const TGridStyles& st = g->Styles();
        // The cell paints its own background: the selection colour, or EvenRow and OddRow by the
        // parity of the row's view position, matching the grid's alternating rows.
        p.fillRect(cell.Rect, cell.Selected ? st.Selection : (cell.ViewRow % 2 == 0 ? st.EvenRow : st.OddRow));
        // trimmed drops the final "\r\n", so no empty last line shifts the text upward when it is
        // centred vertically.
        p.drawText(cell.Rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter, text.trimmed());
        return true;
    });
    // Rows are raised from the options' 40 to 100 pixels, so the four-line price summary fits.
    g->SetRowHeight(100);
    g->SetFooterSummaries({{.Column = "cxGrid1DBTableView1BARKOD", .Kind = TSummaryKind::Count}});
    g->SetDataSet(ds);
    return g;
}

// ---- basket: check box, numbers, centred label, footer sums
DataGrid* BasketGrid(QWidget* parent, TImageList* durum)
{
    // Built like the stock list: a column-indexed table loaded into the dataset, then the grid
    // columns.
    auto* ds = Owned(parent);
    dbx::TDBXTable t;
    t.AddColumn("SEC", TFieldType::Integer);
    t.AddColumn("VERILISTARIHI", TFieldType::DateTime);
    t.AddColumn("BARKOD", TFieldType::String);
    t.AddColumn("STOKADI", TFieldType::String);
    t.AddColumn("MIKTAR", TFieldType::Float);
    t.AddColumn("BIRIMFIYAT", TFieldType::Float);
    t.AddColumn("INDIRIMYAZI", TFieldType::String);
    t.AddColumn("NETTUTAR", TFieldType::Float);
    t.AddColumn("DURUM", TFieldType::Integer);
    for (int i = 0; i < 9; ++i) {
        const auto r = t.AppendRow();
        // SEC is unchecked on rows 1, 4 and 7 only.
        t.SetInteger(r, 0, i % 3 != 1);
        // Row i is dated 2 May 2024 plus i days at (9 + i):15. The date is stored as a day count
        // in the float slot of the DateTime column.
        t.SetFloat(r, 1, DaysFromDateTime(QDateTime(QDate(2024, 5, 2 + i), QTime(9 + i, 15))));
        t.SetString(r, 2, QStringLiteral("869%1").arg(2000000 + i * 331));
        t.SetString(r, 3, QString::fromUtf8(kParts[(i * 4) % 15]));
        t.SetFloat(r, 4, 1 + i % 4);
        t.SetFloat(r, 5, 120.4 + i * 55.1);
        t.SetString(r, 6, QStringLiteral("%%1").arg(5 * (i % 4)));
        // NETTUTAR is quantity times unit price less 10%, whatever INDIRIMYAZI says. For i = 2
        // that is 3 × 230.6 × 0.9 = 622.62, shown next to "%10".
        t.SetFloat(r, 7, (1 + i % 4) * (120.4 + i * 55.1) * 0.9);
        t.SetInteger(r, 8, i % 6);
    }
    ds->SetData(dbx::TDataPacket(std::move(t)));
    for (int i = 0; i < ds->FieldCount(); ++i)
        if (ds->Fields(i)->ClassName() == QLatin1String("TFloatField")) ds->Fields(i)->SetDisplayFormat("#,###,##0.00");
    // This runs after the float loop, so the date field keeps its own day-month-year format.
    ds->FieldByName("VERILISTARIHI")->SetDisplayFormat("dd.mm.yyyy");

    auto* g = new DataGrid(parent);
    g->setObjectName(QStringLiteral("cxGrid2"));
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    g->setFont(f);
    TGridOptions o = ListOptions();
    o.RowHeight = 60;
    o.HeaderCentred = true;
    g->SetOptions(o);
    TGridStyles st;
    st.EvenRow = Qt::white;
    st.OddRow = QColor(0xEF, 0xEF, 0xEF);
    g->SetStyles(st);
    g->AddColumns({
        {.Name = "cxGridDBTableView1SEC", .Field = "SEC", .Caption = "Seç", .Chooser = false, .Width = 50, .Kind = K::CheckBox},
        {.Name = "cxGridDBTableView1VERILISTARIHI", .Field = "VERILISTARIHI", .Caption = "Sipariş Tarihi", .Width = 100},
        {.Name = "cxGridDBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 120, .Tag = 2},
        {.Name = "cxGridDBTableView1STOKADI", .Field = "STOKADI", .Caption = "Stok Açıklama", .Width = 230, .Tag = 3},
        {.Name = "cxGridDBTableView1MIKTAR", .Field = "MIKTAR", .Caption = "Miktar", .Width = 80, .Kind = K::Number},
        {.Name = "cxGridDBTableView1BIRIMFIYAT", .Field = "BIRIMFIYAT", .Caption = "Birim Fiyat", .Width = 100, .Kind = K::Number},
        {.Name = "cxGridDBTableView1INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İndirim Oran", .Width = 90, .Tag = 2,
         .Kind = K::Label},
        {.Name = "cxGridDBTableView1NETTUTAR", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 110, .Kind = K::Number},
        {.Name = "cxGridDBTableView1DURUM", .Field = "DURUM", .Caption = "Durum", .Width = 60, .Kind = K::PictureByValue,
         .Images = durum, .ImageMap = {{"0", 4}, {"1", 0}, {"2", 8}, {"3", 2}, {"4", 1}, {"5", 5}}},
    });
    // The footer shows a row count under the date column and sums of quantity and net amount.
    g->SetFooterSummaries({{.Column = "cxGridDBTableView1VERILISTARIHI", .Kind = TSummaryKind::Count},
                           {.Column = "cxGridDBTableView1MIKTAR", .Kind = TSummaryKind::Sum},
                           {.Column = "cxGridDBTableView1NETTUTAR", .Kind = TSummaryKind::Sum}});
    g->SetDataSet(ds);
    return g;
}

// ---- report: grouped by salesperson with group footers, indicator, group-by box
DataGrid* ReportGrid(QWidget* parent)
{
    // This grid fills its dataset a different way: it defines fields, creates the dataset, then
    // appends rows one at a time, each committed by Post.
    auto* ds = Owned(parent);
    ds->AddFieldDef("SATICIADI", TFieldType::String, 50);
    ds->AddFieldDef("TARIH", TFieldType::DateTime);
    ds->AddFieldDef("CARIKOD", TFieldType::String, 25);
    ds->AddFieldDef("CARIADI", TFieldType::String, 100);
    ds->AddFieldDef("TUTAR", TFieldType::Float);
    ds->AddFieldDef("DURUM", TFieldType::String, 100);
    ds->CreateDataSet();
    const char* sellers[] = {"AHMET YILMAZ", "AYŞE KAYA", "MEHMET ÖZTÜRK"};
    const char* accounts[] = {"ÇAĞLAR OTO YEDEK PARÇA", "GÜNEŞ MOTORLU ARAÇLAR", "ŞAHİN OTOMOTİV", "İLKER OTO SERVİS"};
    for (int i = 0; i < 14; ++i) {
        ds->Append();
        ds->FieldByName("SATICIADI")->SetAsString(QString::fromUtf8(sellers[i % 3]));
        ds->FieldByName("TARIH")->SetAsDateTime(QDateTime(QDate(2024, 6, 1 + i), QTime(0, 0)));
        ds->FieldByName("CARIKOD")->SetAsString(QStringLiteral("120.%1").arg(100 + i));
        ds->FieldByName("CARIADI")->SetAsString(QString::fromUtf8(accounts[i % 4]));
        // For i = 3 TUTAR is 1500 + 3 × 730.5 = 3691.5.
        ds->FieldByName("TUTAR")->SetAsFloat(1500 + i * 730.5);
        ds->FieldByName("DURUM")->SetAsString(i % 2 ? QStringLiteral("Sevk Edildi") : QStringLiteral("Hazırlanıyor"));
        ds->Post();
    }
    ds->FieldByName("TUTAR")->SetDisplayFormat("#,###,##0.00");
    ds->FieldByName("TARIH")->SetDisplayFormat("dd.mm.yyyy");
    // Moves the cursor back to the first row after the appends.
    ds->First();

    auto* g = new DataGrid(parent);
    g->setObjectName(QStringLiteral("raporGrid"));
    TGridOptions o;
    o.GroupByBox = true;
    o.Footer = true;
    o.GroupFooters = true;
    o.IndicatorWidth = 12;
    o.RowHeight = 26;
    o.HeaderHeight = 30;
    g->SetOptions(o);
    // SATICIADI is hidden because it becomes the group column below.
    g->AddColumns({
        {.Name = "SATICIADI", .Field = "SATICIADI", .Visible = false, .Width = 68},
        {.Name = "TARIH", .Field = "TARIH", .Width = 90},
        {.Name = "TUTAR", .Field = "TUTAR", .Width = 120, .Kind = K::Number},
        {.Name = "CARIKOD", .Field = "CARIKOD", .Width = 100},
        {.Name = "CARIADI", .Field = "CARIADI", .Width = 260},
        {.Name = "DURUM", .Field = "DURUM", .Width = 119},
    });
    // One list serves both the grand footer and every group footer: the sum of TUTAR and the row
    // count under TARIH.
    const std::vector<TGridSummary> sums{{.Column = "TUTAR", .Kind = TSummaryKind::Sum},
                                         {.Column = "TARIH", .Kind = TSummaryKind::Count}};
    g->SetFooterSummaries(sums);
    g->SetGroupSummaries(sums);
    g->SetDataSet(ds);
    // Sellers cycle with i % 3, so the 14 rows split into groups of 5, 5 and 4. The second group
    // is then collapsed.
    g->SetGroupColumn("SATICIADI");
    g->SetGroupExpanded(1, false);
    return g;
}

// ---- announcements: unbound rows, pictures from bytes, hidden text columns
DataGrid* AnnouncementGrid(QWidget* parent)
{
    // No dataset here. Rows are given as values in column order: banner bytes first, then the two
    // hidden texts.
    auto* g = new DataGrid(parent);
    g->setObjectName(QStringLiteral("cxGridduyuru"));
    TGridOptions o;
    o.ShowHeader = false;
    o.RowHeight = 160;
    o.ScrollByPixel = true;
    o.FilterButtons = false;
    o.Sorting = false;
    o.QuickCustomization = false;
    o.IncSearch = false;
    g->SetOptions(o);
    g->AddColumns({
        {.Name = "cxGridduyuruBandedDuyuruduyuru", .Width = 605, .Kind = K::PictureBytes, .Filterable = false},
        {.Name = "cxGridduyuruBandedDuyurubaslik", .Visible = false, .Chooser = false},
        {.Name = "cxGridduyuruBandedDuyuruarama", .Visible = false, .Chooser = false},
    });
    g->SetUnbound(true);
    // The clear and the appends are batched between BeginUpdate and EndUpdate.
    g->BeginUpdate();
    g->ClearRows();
    g->AppendRow({Banner(QStringLiteral("KAMPANYA %30"), QColor(0xC6, 0x28, 0x28), QColor(0xFF, 0x8F, 0x00), "PNG"),
                  QStringLiteral("Kampanya"), QStringLiteral("#KAMPANYA#")});
    // The banners alternate between PNG and JPEG, so the picture column gets both encodings.
    g->AppendRow({Banner(QStringLiteral("YENİ ÜRÜNLER"), QColor(0x15, 0x65, 0xC0), QColor(0x00, 0x97, 0xA7), "JPEG"),
                  QStringLiteral("Yeni"), QStringLiteral("#YENİ#")});
    g->AppendRow({Banner(QStringLiteral("BOSCH FİLTRE"), QColor(0x2E, 0x7D, 0x32), QColor(0x9E, 0x9D, 0x24), "PNG"),
                  QStringLiteral("Filtre"), QStringLiteral("FILTRE")});
    g->EndUpdate();
    return g;
}

// ---- statement: label cells, a memo column, sorting off
DataGrid* StatementGrid(QWidget* parent)
{
    auto* ds = Owned(parent);
    dbx::TDBXTable t;
    t.AddColumn("TARIH", TFieldType::DateTime);
    t.AddColumn("EVRAKNO", TFieldType::String);
    t.AddColumn("ACIKLAMA", TFieldType::Memo);
    t.AddColumn("BORC", TFieldType::Float);
    t.AddColumn("ALACAK", TFieldType::Float);
    t.AddColumn("BAKIYE", TFieldType::Float);
    double balance = 0;
    for (int i = 0; i < 12; ++i) {
        const auto r = t.AppendRow();
        // Rows 2, 5, 8 and 11 are credits. The others are debits carrying a two-line memo.
        const bool debit = i % 3 != 2;
        const double amount = 800 + i * 415.75;
        // The running balance for i = 0, 1 and 2 is 800, 2015.75 and 384.25, the third row
        // subtracting a credit of 1631.5.
        balance += debit ? amount : -amount;
        t.SetFloat(r, 0, DaysFromDateTime(QDateTime(QDate(2024, 1 + i, 10), QTime(0, 0))));
        t.SetString(r, 1, QStringLiteral("FAT%1").arg(2024000 + i));
        t.SetString(r, 2, debit ? QStringLiteral("Satış faturası\nVade 30 gün") : QStringLiteral("Tahsilat (kredi kartı)"));
        // Each row sets only one of BORC and ALACAK, so the other stays unset.
        if (debit)
            t.SetFloat(r, 3, amount);
        else
            t.SetFloat(r, 4, amount);
        t.SetFloat(r, 5, balance);
    }
    ds->SetData(dbx::TDataPacket(std::move(t)));
    for (const char* f : {"BORC", "ALACAK", "BAKIYE"}) ds->FieldByName(f)->SetDisplayFormat("#,###,##0.00");
    ds->FieldByName("TARIH")->SetDisplayFormat("dd.mm.yyyy");
    auto* g = new DataGrid(parent);
    g->setObjectName(QStringLiteral("cxGrid5"));
    TGridOptions o = ListOptions();
    o.Sorting = false;
    g->SetOptions(o);
    g->AddColumns({
        {.Name = "TARIH", .Field = "TARIH", .Caption = "Tarih", .Width = 100, .Kind = K::Label},
        {.Name = "EVRAKNO", .Field = "EVRAKNO", .Caption = "Evrak No", .Width = 110, .Kind = K::Label},
        {.Name = "ACIKLAMA", .Field = "ACIKLAMA", .Caption = "Açıklama", .Width = 260, .Kind = K::Memo},
        {.Name = "BORC", .Field = "BORC", .Caption = "Borç", .Width = 120, .Kind = K::Number},
        {.Name = "ALACAK", .Field = "ALACAK", .Caption = "Alacak", .Width = 120, .Kind = K::Number},
        {.Name = "BAKIYE", .Field = "BAKIYE", .Caption = "Bakiye", .Width = 120, .Kind = K::Number},
    });
    // Only the debit and credit columns are summed. The balance is already cumulative per row.
    g->SetFooterSummaries({{.Column = "BORC", .Kind = TSummaryKind::Sum}, {.Column = "ALACAK", .Kind = TSummaryKind::Sum}});
    g->SetDataSet(ds);
    return g;
}

// Wraps the content in a zero-margin layout on a new tab owned by the page control.
TTabSheet* Sheet(TPageControl* pages, const QString& caption, int image, QWidget* content)
{
    auto* sheet = new TTabSheet(pages);
    sheet->SetCaption(caption);
    sheet->SetImageIndex(image);
    auto* lay = new QVBoxLayout(sheet);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->addWidget(content);
    return sheet;
}

// Image lists live as long as the window: owned by a QObject child.
struct TImages : QObject {
    using QObject::QObject;
    // The tab list uses 32-pixel pictures, matching the Shape size passed for it in BuildGallery.
    TImageList durum{24, 24}, flags{24, 24}, resim{24, 24}, tabs{32, 32};
};
}  // namespace

std::unique_ptr<QWidget> BuildGallery(TPageControl** pagesOut)
{
#ifdef ZELVO_GALLERY_BADGES
    // Runs before any widget is created, and only when ZELVO_GALLERY_BADGES is defined.
    RegisterColorTabsHook();
#endif
    auto window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("gallery"));
    window->setWindowTitle(QStringLiteral("Zelvo Izgara Galerisi"));
    window->resize(1280, 800);
    // The image lists are children of the window, so they outlive every grid and tab that points
    // into them.
    auto* images = new TImages(window.get());
    const QColor durumColours[] = {QColor(0x2E, 0x7D, 0x32), QColor(0x6A, 0x1B, 0x9A), QColor(0xF9, 0xA8, 0x25),
                                   QColor(0x75, 0x75, 0x75), QColor(0xC6, 0x28, 0x28), QColor(0x00, 0x83, 0x8F),
                                   QColor(0x79, 0x55, 0x48), QColor(0x45, 0x5A, 0x64), QColor(0x15, 0x65, 0xC0),
                                   QColor(0xAD, 0x14, 0x57)};
    // Ten status pictures alternate circle and rounded rectangle, so the largest ImageMap index,
    // 8, is in range. The flag list has two pictures: index 0 is a grey circle, index 1 an amber
    // star.
    for (int i = 0; i < 10; ++i) images->durum.Add(Shape(durumColours[i], i % 2));
    images->flags.Add(Shape(QColor(0xBD, 0xBD, 0xBD), 0));
    images->flags.Add(Shape(QColor(0xFF, 0xB3, 0x00), 2));
    images->resim.Add(Shape(QColor(0x42, 0x85, 0xF4), 1));
    // The tab pictures reuse the status colours at indices 0, 3, 6, 9, 2 and 5.
    for (int i = 0; i < 6; ++i) images->tabs.Add(Shape(durumColours[(i * 3) % 10], i % 3, 32));

    auto* pages = new TPageControl(window.get());
    pages->setObjectName(QStringLiteral("sPageControl1"));
    pages->SetTabWidth(120);
    pages->SetTabHeight(45);
    pages->SetMultiLine(true);
    pages->SetImages(&images->tabs);
    // The number before "=" in a caption equals that tab's row count: 40 stock rows, 9 basket
    // rows, 3 announcements and 0 for the empty page.
    Sheet(pages, QStringLiteral("40=Stok Listesi"), 0, StockGrid(pages, &images->durum, &images->flags, &images->resim));
    Sheet(pages, QStringLiteral("9=Sepet"), 1, BasketGrid(pages, &images->durum));
    Sheet(pages, QStringLiteral("Raporlar"), 2, ReportGrid(pages));
    Sheet(pages, QStringLiteral("3=Duyurular"), 3, AnnouncementGrid(pages));
    Sheet(pages, QStringLiteral("Cari Ekstre"), 4, StatementGrid(pages));
    Sheet(pages, QStringLiteral("0=Yeni Stoklar"), 5, new QWidget(pages));
    pages->SetActivePageIndex(0);
    auto* lay = new QVBoxLayout(window.get());
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(pages);
    // pagesOut is optional. When it is given, the caller receives the page control, which stays
    // owned by the window.
    if (pagesOut) *pagesOut = pages;
    return window;
}

}  // namespace gallery
