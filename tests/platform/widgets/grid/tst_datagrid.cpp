#include "gridfixture.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/label.h"
#include "tests/fixtures/textrecorder.h"

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QPaintEngine>
#include <QKeyEvent>
#include <QMimeData>
#include <QHeaderView>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QSignalSpy>
#include <QTableView>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QTest>
#include <QTextDocument>
#include <QTimer>
#include <QToolTip>
#include <QWheelEvent>
#include <QtConcurrent>

#include <limits>

namespace {
using K = TColumnKind;

// The basket's columns shown at start (Tags sum to 22) and two hidden ones.
std::vector<TGridColumnDef> BasketColumns()
{
    return {
        {.Name = "SEC", .Field = "SEC", .Caption = "Seç", .Chooser = false, .Width = 74, .Kind = K::CheckBox},
        {.Name = "VERILISTARIHI", .Field = "VERILISTARIHI", .Caption = "Sipariş Tarihi", .Width = 84},
        {.Name = "BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 196, .Tag = 2},
        {.Name = "FINISHKOD", .Field = "FINISHKOD", .Caption = "FinishKod", .Width = 169, .Tag = 2},
        {.Name = "OEMNO", .Field = "OEMNO", .Caption = "OEMNo", .Width = 178, .Tag = 2},
        {.Name = "STOKADI", .Field = "STOKADI", .Caption = "Stok Açıklama", .Width = 291, .Tag = 3},
        {.Name = "MIKTAR", .Field = "MIKTAR", .Caption = "Miktar", .Width = 84, .Kind = K::Number},
        {.Name = "BIRIMFIYAT", .Field = "BIRIMFIYAT", .Caption = "Birim Fiyat", .Width = 84, .Kind = K::Number},
        {.Name = "TUTAR", .Field = "TUTAR", .Caption = "Tutar", .Width = 84, .Kind = K::Number},
        {.Name = "INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İndirim Oran", .Tag = 2, .Kind = K::Label},
        {.Name = "NETBIRIMFIYAT", .Field = "NETBIRIMFIYAT", .Caption = "Net Fiyat", .Width = 84, .Kind = K::Number},
        {.Name = "KDV", .Field = "KDV", .Width = 84, .Kind = K::Number},
        {.Name = "VERGITUTARI", .Field = "VERGITUTARI", .Caption = "Vergi Tutarı", .Width = 84, .Kind = K::Number},
        {.Name = "NETTUTAR", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 84, .Kind = K::Number},
        {.Name = "VEREN", .Field = "VEREN", .Caption = "Veren", .Width = 133},
        {.Name = "DURUM", .Field = "DURUM", .Caption = "Durum", .Width = 74, .Kind = K::PictureByValue},
        {.Name = "SIPARISNO", .Field = "SIPARISNO", .Caption = "Sipariş No", .Visible = false, .Tag = 0},
        {.Name = "SIRANO", .Field = "SIRANO", .Visible = false, .Chooser = false, .Tag = 0},
    };
}

// Columns over the fixture's fields.
void FixtureColumns(DataGrid& g)
{
    g.AddColumns({
        {.Name = "colSirano", .Field = "SIRANO", .Width = 50, .Kind = K::Number},
        {.Name = "colSatici", .Field = "SATICIADI", .Caption = "Satıcı", .Width = 90},
        {.Name = "colStokadi", .Field = "STOKADI", .Caption = "Stok Açıklama", .Width = 160, .Tag = 3},
        {.Name = "colMiktar", .Field = "MIKTAR", .Caption = "Miktar", .Width = 70, .Kind = K::Number},
        {.Name = "colNettutar", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 90, .Kind = K::Number},
        {.Name = "colSec", .Field = "SEC", .Caption = "Seç", .Width = 40, .Kind = K::CheckBox},
        {.Name = "colDurum", .Field = "DURUM", .Caption = "Durum", .Width = 50, .Kind = K::PictureByValue},
    });
}

QImage Cell(DataGrid& g, int viewRow, int column)
{
    QTableView* v = g.View();
    const QRect r = v->visualRect(v->model()->index(viewRow, column));
    return v->viewport()->grab(r).toImage().convertToFormat(QImage::Format_RGB32);
}

int CountColour(const QImage& img, QColor c)
{
    int n = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (QColor(img.pixel(x, y)) == c) ++n;
    return n;
}

// One text column "ADI" over the given texts, in a grid with no filter buttons.
void LoadTexts(TClientDataSet& ds, const QStringList& texts)
{
    dbx::TDBXTable t;
    t.AddColumn("ADI", dbx::TFieldType::String, 100);
    for (const QString& s : texts) t.SetString(t.AppendRow(), 0, s);
    ds.SetData(dbx::TDataPacket(std::move(t)));
}

void TextColumn(DataGrid& g)
{
    TGridOptions o;
    o.FilterButtons = false;
    g.SetOptions(o);
    g.AddColumns({{.Name = "ADI", .Field = "ADI", .Caption = "A", .Width = 10}});
}

// The best-fit width of a list holding nothing but `text`.
int FittedWidthOf(const QString& text)
{
    TClientDataSet ds;
    LoadTexts(ds, {text});
    DataGrid g;
    TextColumn(g);
    g.SetDataSet(&ds);
    g.BestFit();
    return g.ColumnByName("ADI")->Width();
}

QPixmap Solid(QColor c, int w, int h)
{
    QPixmap p(w, h);
    p.fill(c);
    return p;
}

// One order line whose texts are longer than the columns of a narrow grid: an amount, a date,
// a number, a name, a note, and texts that stand for what a cut cell is painted as.
const QString kAdi = QStringLiteral("FREN BALATASI ÖN TAKIM <b>SERAMİK</b>");
const QString kNot = QStringLiteral("Teslimatta kutu hasarlı geldi, yenisi istendi.\nFatura ayrı gönderilecek.");
void LoadLine(TClientDataSet& ds)
{
    using dbx::TFieldType;
    dbx::TDBXTable t;
    t.AddColumn("TUTAR", TFieldType::Float);
    t.AddColumn("TARIH", TFieldType::DateTime);
    t.AddColumn("SIRANO", TFieldType::Integer);
    t.AddColumn("ADI", TFieldType::String, 100);
    t.AddColumn("NOT", TFieldType::Memo);
    t.AddColumn("ORNEK", TFieldType::String, 100);
    t.AddColumn("TARIHYAZI", TFieldType::String, 20);
    t.AddColumn("KOD", TFieldType::String, 20);
    t.AddColumn("BARKOD", TFieldType::String, 20);
    t.AddColumn("OEMNO", TFieldType::String, 20);
    t.AddColumn("TUTARYAZI", TFieldType::String, 20);
    const auto r = t.AppendRow();
    t.SetFloat(r, 0, 14294.77);
    t.SetFloat(r, 1, DaysFromDateTime(QDateTime(QDate(2026, 12, 10), QTime(0, 0))));
    t.SetInteger(r, 2, 1234567);
    t.SetString(r, 3, kAdi);
    t.SetString(r, 4, kNot);
    t.SetString(r, 5, QString());
    t.SetString(r, 6, QStringLiteral("10.12.2026 14:30"));
    t.SetString(r, 7, QStringLiteral("FB-1234.56"));
    t.SetString(r, 8, QStringLiteral("8690123456789"));
    t.SetString(r, 9, QStringLiteral("04465-33450"));
    t.SetString(r, 10, QStringLiteral("1.234,50"));
    ds.SetData(dbx::TDataPacket(std::move(t)));
    ds.FieldByName("TUTAR")->SetDisplayFormat("#,###,##0.00");
}

// Columns over the line, one for each way a cell lays out its text.
void LineColumns(DataGrid& g)
{
    g.AddColumns({
        {.Name = "tutar", .Field = "TUTAR", .Kind = K::Number},
        {.Name = "tutarSol", .Field = "TUTAR", .Kind = K::Number, .Alignment = Qt::AlignLeft},
        {.Name = "tarih", .Field = "TARIH"},  // a text column over a date: wraps as a text would
        {.Name = "sirano", .Field = "SIRANO", .Kind = K::Label},
        {.Name = "adi", .Field = "ADI", .WordWrap = false},
        {.Name = "adiSarili", .Field = "ADI"},
        {.Name = "adiSag", .Field = "ADI", .WordWrap = false, .Alignment = Qt::AlignRight},
        {.Name = "etiket", .Field = "ADI", .Kind = K::Label},
        {.Name = "not", .Field = "NOT", .Kind = K::Memo},
        {.Name = "ornek", .Field = "ORNEK"},
        {.Name = "ornekSayi", .Field = "ORNEK", .Kind = K::Number},
        {.Name = "tarihYazi", .Field = "TARIHYAZI", .Alignment = Qt::AlignRight},  // a date the server sends as text
        {.Name = "kod", .Field = "KOD"},
        {.Name = "barkod", .Field = "BARKOD", .Width = 196, .Tag = 2},  // codes of digits, as the lists declare them
        {.Name = "barkodTekSatir", .Field = "BARKOD", .WordWrap = false},
        {.Name = "oemno", .Field = "OEMNO"},
        {.Name = "tutarYazi", .Field = "TUTARYAZI", .Alignment = Qt::AlignRight},  // an amount the server sends as text
    });
}

// The texts `w` paints.
QStringList PaintedTexts(QWidget* w)
{
    TTextRecorder rec(w->size());
    w->render(&rec);
    return rec.Texts();
}

// Opens the next popup menu's item that `pick` chooses (none: closes it) and lists the items
// it offered in `offered`.
void OnNextMenu(QStringList& offered, const std::function<QAction*(QMenu*)>& pick)
{
    QTimer::singleShot(0, [&offered, pick] {
        auto* m = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(m);
        offered.clear();
        for (QAction* a : m->actions())
            if (!a->isSeparator()) offered << a->text();
        if (QAction* a = pick(m)) QTest::mouseClick(m, Qt::LeftButton, {}, m->actionGeometry(a).center());
        if (m->isVisible()) m->close();
    });
}

// Basket lines over the basket's columns (BasketColumns): `lines` lines whose amounts are
// `amount` and whose barcode, date and description are a basket's.
void LoadBasket(TClientDataSet& ds, int lines, double amount)
{
    using dbx::TFieldType;
    dbx::TDBXTable t;
    t.AddColumn("SEC", TFieldType::Integer);
    t.AddColumn("VERILISTARIHI", TFieldType::DateTime);
    for (const char* f : {"BARKOD", "FINISHKOD", "OEMNO", "STOKADI", "INDIRIMYAZI", "VEREN"}) t.AddColumn(f, TFieldType::String);
    for (const char* f : {"MIKTAR", "BIRIMFIYAT", "TUTAR", "NETBIRIMFIYAT", "KDV", "VERGITUTARI", "NETTUTAR"})
        t.AddColumn(f, TFieldType::Float);
    t.AddColumn("DURUM", TFieldType::Integer);
    for (int i = 0; i < lines; ++i) {
        const auto r = t.AppendRow();
        auto set = [&](const char* f, const QVariant& v) { t.SetValue(r, t.IndexOf(QString::fromLatin1(f)), v); };
        set("SEC", 1);
        set("VERILISTARIHI", DaysFromDateTime(QDateTime(QDate(2026, 12, 10), QTime(0, 0))));
        set("BARKOD", QStringLiteral("8690123456789"));
        set("FINISHKOD", QStringLiteral("1234567"));
        set("OEMNO", QStringLiteral("04465-33450"));
        set("STOKADI", QStringLiteral("FREN BALATASI ÖN TAKIM SERAMİK"));
        set("INDIRIMYAZI", QStringLiteral("%10+%5"));
        set("VEREN", QStringLiteral("BAYİ"));
        set("MIKTAR", 2.0);
        for (const char* f : {"BIRIMFIYAT", "TUTAR", "NETBIRIMFIYAT", "VERGITUTARI", "NETTUTAR"}) set(f, amount);
        set("KDV", 20.0);
        set("DURUM", 1);
    }
    // As the forms fill a list: the formats set before the views learn of the rows.
    ds.DisableControls();
    ds.SetData(dbx::TDataPacket(std::move(t)));
    for (int i = 0; i < ds.FieldCount(); ++i)
        if (ds.Fields(i)->ClassName() == QLatin1String("TFloatField")) ds.Fields(i)->SetDisplayFormat("#,###,##0.00");
    ds.EnableControls();
}

// The basket's grid with its footer: the count under the date, the sums of the amounts.
void BasketGrid(DataGrid& g)
{
    g.AddColumns(BasketColumns());
    TGridOptions o;
    o.Footer = true;
    g.SetOptions(o);
    g.SetFooterSummaries({{.Column = "VERILISTARIHI", .Kind = TSummaryKind::Count},
                          {.Column = "MIKTAR", .Kind = TSummaryKind::Sum},
                          {.Column = "NETTUTAR", .Kind = TSummaryKind::Sum}});
}

// The numbers and dates of the first row and of the footer that show "###" or in part.
QStringList NumbersNotWhole(const DataGrid& g)
{
    QStringList out;
    for (const char* c : {"VERILISTARIHI", "MIKTAR", "BIRIMFIYAT", "TUTAR", "NETBIRIMFIYAT", "KDV", "VERGITUTARI", "NETTUTAR"})
        if (!g.ShownCell(0, c).Hint.isEmpty()) out << QString::fromLatin1(c);
    for (const char* c : {"VERILISTARIHI", "MIKTAR", "NETTUTAR"})
        if (!g.ShownFooterCell(c).Hint.isEmpty()) out << QStringLiteral("footer ") + QString::fromLatin1(c);
    return out;
}

// What the screen shows of `w`: the pixels its window holds (on the offscreen platform, its
// backing store), not a fresh paint as QWidget::grab() makes, which cannot see stale pixels.
QImage OnScreen(QWidget* w)
{
    const QImage window = w->screen()->grabWindow(w->window()->winId()).toImage();
    const qreal dpr = window.devicePixelRatio();
    const QRect r(w->mapTo(w->window(), QPoint(0, 0)), w->size());
    return window.copy(QRect(r.topLeft() * dpr, r.size() * dpr)).convertToFormat(QImage::Format_RGB32);
}

// Paints `w` and every widget in it afresh, at once (a widget's repaint() leaves its
// children's pixels as they are).
void RepaintWhole(QWidget* w)
{
    w->repaint();
    for (QWidget* child : w->findChildren<QWidget*>())
        if (child->isVisible()) child->repaint();
}

// The basket of `lines` lines with amounts that differ in every row and digit, a price cell
// its hook writes at the right of what shows of it (as the stock list's "Fiyat Bilgisi"),
// the state dots and the footer's sums: everything a grid draws for where the viewport ends.
void ScrollingBasket(DataGrid& g, TClientDataSet& ds, TImageList& durum, int lines)
{
    LoadBasket(ds, lines, 0);
    for (int i = 0; i < lines; ++i) {
        ds.SetRecNo(i + 1);
        ds.Edit();
        for (const char* f : {"BIRIMFIYAT", "TUTAR", "NETBIRIMFIYAT", "VERGITUTARI", "NETTUTAR"})
            ds.FieldByName(QString::fromLatin1(f))->SetValue(1234.56 * (i + 1) + 7.89 * i);
        ds.FieldByName(QStringLiteral("MIKTAR"))->SetValue(1 + i % 4);
        ds.Post();
    }
    ds.First();
    BasketGrid(g);
    TGridOptions o = g.Options();
    o.IndicatorWidth = 12;  // with the focused row's mark
    g.SetOptions(o);
    TGridColumn* fiyat = g.AddColumn({.Name = "FiyatBilgisi", .Caption = "Fiyat Bilgisi", .Width = 150});
    fiyat->SetCustomDraw([](QPainter& p, const TGridCellInfo& cell) {
        p.drawText(cell.Rect.adjusted(10, 0, -10, 0), Qt::AlignRight | Qt::AlignVCenter,
                   QStringLiteral("Liste Fiyatı: ") + cell.DisplayText(QStringLiteral("BIRIMFIYAT")));
        return true;
    });
    QPixmap dot(10, 10);
    dot.fill(Qt::transparent);
    {
        QPainter p(&dot);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(Qt::darkGreen);
        p.drawEllipse(dot.rect().adjusted(1, 1, -1, -1));
    }
    durum.Add(dot);
    g.ColumnByName("DURUM")->SetImages(&durum, {{"1", 0}});
    g.SetDataSet(&ds);
}

// The fixture's state column shows `durum`: a red picture for 1, a blue one for 3.
void StatePictures(DataGrid& g, TImageList& durum)
{
    durum.Add(Solid(Qt::red, 16, 16));   // 0
    durum.Add(Solid(Qt::blue, 16, 16));  // 1
    g.ColumnByName("colDurum")->SetImages(&durum, {{"1", 0}, {"3", 1}});
}
}  // namespace

class TstDataGrid : public QObject {
    Q_OBJECT
private slots:
    void init() { QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey)); }

    void columnsDeclareCaptionsAndDefaults()
    {
        DataGrid g;
        g.AddColumns(BasketColumns());
        QCOMPARE(g.ColumnCount(), 18);
        QCOMPARE(g.ColumnByName("KDV")->Caption(), QStringLiteral("KDV"));  // no caption: the field name
        QCOMPARE(g.ColumnByName("STOKADI")->Caption(), QStringLiteral("Stok Açıklama"));
        QCOMPARE(g.ColumnByField("sirano")->Name(), QStringLiteral("SIRANO"));
        QVERIFY(!g.ColumnByName("SEC")->Chooser());
        QCOMPARE(g.ColumnByName("STOKADI")->Width(), 291);
        QCOMPARE(int(g.VisibleColumns().size()), 16);
        g.ColumnByName("SIPARISNO")->SetShown(true);
        QVERIFY(g.ColumnByName("SIPARISNO")->Visible() && g.ColumnByName("SIPARISNO")->Chooser());
        QVERIFY(g.View()->horizontalHeader()->isSectionHidden(g.ColumnByName("SIRANO")->Index()));
    }

    void aCaptionKeepsToTheHeaderRow()
    {
        // A caption that needs more lines than the header row holds is shown on the lines
        // that fit, the last one ending in "…": none of it is drawn over the row's edges.
        DataGrid g;
        g.AddColumns({
            {.Name = "colUzun", .Field = "NETBIRIMFIYAT", .Caption = "Net Birim Fiyat Toplam Tutar", .Width = 48},
            {.Name = "colKisa", .Field = "MIKTAR", .Caption = "Miktar", .Width = 90},
        });
        g.resize(400, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView* h = g.View()->horizontalHeader();
        TTextRecorder rec(h->size());
        h->render(&rec);
        QFont f = g.Styles().HeaderFont;
        f.setPixelSize(g.Styles().HeaderFontPixels);
        const int fits = h->height() / QFontMetrics(f).lineSpacing();
        QStringList uzun = rec.Texts();
        uzun.removeAll(QStringLiteral("Miktar"));
        QVERIFY2(!uzun.isEmpty() && uzun.size() <= fits, qPrintable(uzun.join(u'|')));
        QVERIFY2(uzun.last().endsWith(QChar(0x2026)), qPrintable(uzun.join(u'|')));
        QString shown = uzun.join(u' ');
        shown.chop(1);
        QVERIFY2(QStringLiteral("Net Birim Fiyat Toplam Tutar").startsWith(shown.simplified()), qPrintable(shown));
        QVERIFY(rec.Texts().contains(QStringLiteral("Miktar")));  // a caption that fits shows whole
    }

    void tagWeightsSplitTheWidth()
    {
        DataGrid g;
        g.AddColumns(BasketColumns());
        // Grid 1000 wide, Tags of the visible columns sum to 22: k = Trunc(970 / 22) = 44.
        QVERIFY(g.ApplyTagWidths(1000));
        QCOMPARE(g.ColumnByName("STOKADI")->Width(), 132);
        QCOMPARE(g.ColumnByName("BARKOD")->Width(), 88);
        QCOMPARE(g.ColumnByName("MIKTAR")->Width(), 44);
        QCOMPARE(g.ColumnByName("INDIRIMYAZI")->Width(), 88);

        // A shown column of Tag 0 gets width 0.
        g.ColumnByName("SIPARISNO")->SetShown(true);
        QVERIFY(g.ApplyTagWidths(1000));
        QCOMPARE(g.ColumnByName("SIPARISNO")->Width(), 0);

        // Grid 1342 wide with Tags summing to 23: u = Trunc(1312 / 23) = 57.
        g.ColumnByName("VEREN")->SetTag(2);
        QVERIFY(g.ApplyTagWidths(1342));
        QCOMPARE(g.ColumnByName("MIKTAR")->Width(), 57);
        QCOMPARE(g.ColumnByName("STOKADI")->Width(), 171);

        // Every column hidden: nothing to share, the widths stay.
        for (int i = 0; i < g.ColumnCount(); ++i) g.Column(i)->SetVisible(false);
        QVERIFY(!g.ApplyTagWidths(1342));
        QCOMPARE(g.ColumnByName("STOKADI")->Width(), 171);
    }

    // A share narrower than a column's amounts or dates (their values or the footer's sums)
    // leaves the column as wide as they need, and the grid scrolls sideways; a share wide
    // enough is Tag x share exactly, and texts (a description, codes) take their shares and
    // are cut. The floor follows the rows: shares given while the list was empty hold the
    // amounts of the rows loaded afterwards.
    void anAmountTheViewportCutsIsNeverShownInPart()
    {
        // A grid that scrolls sideways: wherever the viewport's edge cuts a column, its
        // amounts, dates and sums are written whole in the part that shows, or as "###";
        // never some of their digits (the rest out of sight), which read as another value.
        TClientDataSet ds;
        LoadBasket(ds, 3, 14294.77);
        DataGrid g;
        BasketGrid(g);
        g.SetDataSet(&ds);
        g.resize(700, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QSet<QString> whole{QStringLiteral("14.294,77"), QStringLiteral("2,00"), QStringLiteral("20,00"),
                                  QStringLiteral("10.12.2026"), QStringLiteral("3"), QStringLiteral("6,00"),
                                  QStringLiteral("42.884,31"),
                                  // codes, which are texts (cut with an ellipsis)
                                  QStringLiteral("8690123456789"), QStringLiteral("1234567"), QStringLiteral("04465-33450")};
        const QRegularExpression numberLike(QStringLiteral("^[0-9.,:/ -]*[0-9][0-9.,:/ -]*$"));
        QScrollBar* bar = g.View()->horizontalScrollBar();
        QVERIFY(bar->maximum() > 0);
        const int step = std::max(1, (bar->maximum() - bar->minimum()) / 40);
        int cutSeen = 0;
        for (int x = bar->minimum(); x <= bar->maximum(); x += step) {
            bar->setValue(x);
            // The cells in the viewport and the sums in the footer below it, each with the
            // span across its widget that the viewport's width shows.
            QWidget* viewport = g.View()->viewport();
            QWidget* footer = nullptr;  // the footer row: the grid's own 26-pixel-high plain widget
            for (QWidget* w : g.findChildren<QWidget*>())
                if (w->metaObject() == &QWidget::staticMetaObject && w->height() == 26 && w->parentWidget() == &g) footer = w;
            const int footerLeft = viewport->mapTo(&g, QPoint(0, 0)).x() - (footer ? footer->mapTo(&g, QPoint(0, 0)).x() : 0);
            std::vector<std::tuple<QWidget*, qreal, qreal>> parts{{viewport, 0, viewport->width()}};
            if (footer) parts.emplace_back(footer, footerLeft, footerLeft + viewport->width());
            for (const auto& [w, from, to] : parts) {
                TTextRecorder rec(w->size());
                w->render(&rec);
                for (qsizetype i = 0; i < rec.Texts().size(); ++i) {
                    const QString& t = rec.Texts()[i];
                    if (t.startsWith(QLatin1Char('#'))) {
                        ++cutSeen;
                        continue;
                    }
                    if (!numberLike.match(t).hasMatch()) continue;
                    QVERIFY2(whole.contains(t), qPrintable(QStringLiteral("at %1: \"%2\"").arg(x).arg(t)));
                    const auto [left, right] = rec.Spans()[i];
                    if (right <= from || left >= to) continue;  // wholly out of sight
                    QVERIFY2(left >= from - 0.5 && right <= to + 0.5,
                             qPrintable(QStringLiteral("at %1: \"%2\" from %3 to %4, shown %5 to %6")
                                            .arg(x).arg(t).arg(left).arg(right).arg(from).arg(to)));
                }
            }
        }
        QVERIFY(cutSeen > 0);  // the edge did cut amounts on the way
    }

    // After any scroll, sideways or down and by any means, the screen shows what a fresh
    // paint of the same grid shows: a cell, a price cell, a state dot or a footer sum that the
    // viewport's edge cut before the scroll is drawn again for where the edge is now, and never
    // left as pixels moved from where it was (digits of two amounts side by side, two dots).
    void aScrollShowsWhatAFreshPaintShows_data()
    {
        QTest::addColumn<QString>("means");
        QTest::addColumn<bool>("byPixel");  // rows scrolled by pixels: cut at the top edge too
        QTest::addColumn<bool>("grouped");  // group rows across the viewport, group footers' sums
        for (const char* m : {"arrows", "pages", "wheel", "bar set", "keys", "scrollTo"})
            QTest::newRow(qPrintable(QStringLiteral("%1 sideways").arg(m))) << QStringLiteral("%1 sideways").arg(m) << false << false;
        QTest::newRow("arrows sideways, grouped") << "arrows sideways" << false << true;
        for (const char* m : {"arrows", "wheel", "keys"})
            QTest::newRow(qPrintable(QStringLiteral("%1 down").arg(m))) << QStringLiteral("%1 down").arg(m) << false << false;
        QTest::newRow("arrows down by pixel") << "arrows down" << true << false;
        QTest::newRow("wheel down by pixel, grouped") << "wheel down" << true << true;
        QTest::newRow("bar set down by pixel, grouped") << "bar set down" << true << true;
    }

    void aScrollShowsWhatAFreshPaintShows()
    {
        QFETCH(QString, means);
        QFETCH(bool, byPixel);
        QFETCH(bool, grouped);
        TClientDataSet ds;
        TImageList durum(10, 10);
        QWidget form;  // the lists stand inside their forms
        form.resize(740, 370);
        DataGrid g(&form);
        ScrollingBasket(g, ds, durum, 30);
        TGridOptions o = g.Options();
        o.ScrollByPixel = byPixel;
        o.GroupFooters = grouped;
        g.SetOptions(o);
        if (grouped) {
            g.SetGroupSummaries({{.Column = "NETTUTAR", .Kind = TSummaryKind::Sum}});
            g.SetGroupColumn("MIKTAR");
        }
        g.setGeometry(20, 20, 700, 330);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QTableView* v = g.View();
        v->setFocus();
        const bool sideways = means.endsWith(QLatin1String("sideways"));
        QScrollBar* bar = sideways ? v->horizontalScrollBar() : v->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        if (!sideways) {  // down with the edge cutting the cells: from the middle of the columns
            v->horizontalScrollBar()->setValue(v->horizontalScrollBar()->maximum() / 2 + 13);
            QCoreApplication::processEvents();
        }
        const int columns = v->model()->columnCount();
        int at = 0;  // the column scrollTo has reached
        // One step of the means there and back: true while the way there goes on.
        auto step = [&](bool there) {
            const int sign = there ? 1 : -1;
            if (means.startsWith(QLatin1String("arrows")))
                bar->triggerAction(there ? QAbstractSlider::SliderSingleStepAdd : QAbstractSlider::SliderSingleStepSub);
            else if (means.startsWith(QLatin1String("pages")))
                bar->triggerAction(there ? QAbstractSlider::SliderPageStepAdd : QAbstractSlider::SliderPageStepSub);
            else if (means.startsWith(QLatin1String("wheel"))) {
                const QPoint pos = v->viewport()->rect().center();
                const QPoint delta = sideways ? QPoint(-40 * sign, 0) : QPoint(0, -40 * sign);
                QWheelEvent wheel(pos, v->viewport()->mapToGlobal(pos), QPoint(), delta, Qt::NoButton, Qt::NoModifier,
                                  Qt::NoScrollPhase, false);
                QApplication::sendEvent(v->viewport(), &wheel);
            } else if (means.startsWith(QLatin1String("bar set")))
                bar->setValue(bar->value() + sign * 37);
            else if (means.startsWith(QLatin1String("keys")))
                QTest::keyClick(v, sideways ? (there ? Qt::Key_Right : Qt::Key_Left) : (there ? Qt::Key_Down : Qt::Key_Up));
            else {
                at = std::clamp(at + sign, 0, columns - 1);
                v->scrollTo(v->model()->index(0, at));
            }
            QCoreApplication::processEvents();  // the paint the scroll asked for
            return there ? bar->value() < bar->maximum() : bar->value() > bar->minimum();
        };
        int steps = 0;
        for (const bool there : {true, false}) {
            for (bool more = true; more && steps < 400; ++steps) {
                more = step(there);
                const QImage shown = OnScreen(&g);
                RepaintWhole(&g);
                const QImage fresh = OnScreen(&g);
                if (shown != fresh) {
                    QRect differs;
                    for (int y = 0; y < shown.height(); ++y)
                        for (int x = 0; x < shown.width(); ++x)
                            if (shown.pixel(x, y) != fresh.pixel(x, y)) differs |= QRect(x, y, 1, 1);
                    QFAIL(qPrintable(QStringLiteral("step %1 %2 (bar at %3): the screen differs from a fresh paint in %4,%5 %6x%7")
                                         .arg(steps).arg(there ? "there" : "back").arg(bar->value())
                                         .arg(differs.x()).arg(differs.y()).arg(differs.width()).arg(differs.height())));
                }
            }
        }
        QVERIFY(steps > 2);
        QCOMPARE(bar->value(), bar->minimum());  // the way back ended where it began
    }

    void sharesNeverNarrowerThanTheirNumbers_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("sharedWhileEmpty");
        QTest::newRow("narrow grid") << 1000 << false;
        QTest::newRow("narrow grid, shared while empty") << 1000 << true;
        QTest::newRow("wide grid") << 2400 << false;
        QTest::newRow("wide grid, shared while empty") << 2400 << true;
    }

    void sharesNeverNarrowerThanTheirNumbers()
    {
        QFETCH(int, gridWidth);
        QFETCH(bool, sharedWhileEmpty);
        const double amount = 14294.77;
        TClientDataSet ds;
        LoadBasket(ds, sharedWhileEmpty ? 0 : 3, amount);
        DataGrid g;
        BasketGrid(g);
        g.SetDataSet(&ds);
        g.resize(gridWidth, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(g.ApplyTagWidths(gridWidth));
        if (sharedWhileEmpty) {  // loaded as the lists load: detached, filled, attached again
            g.BeginUpdate();
            g.SetDataSet(nullptr);
            LoadBasket(ds, 3, amount);
            g.SetDataSet(&ds);
            g.EndUpdate();
        }
        const int unit = (gridWidth - 30) / 22;
        QCOMPARE(NumbersNotWhole(g), QStringList());
        int wider = 0;
        for (TGridColumn* c : g.VisibleColumns()) {
            const int share = c->Tag() * unit;
            if (c->Kind() == TColumnKind::Number || c->Name() == "VERILISTARIHI") {
                QCOMPARE(c->Width(), std::max(share, g.NumbersWidth(c)));
                if (c->Width() > share) ++wider;
            } else {
                QCOMPARE(c->Width(), share);  // texts and pictures: the share exactly
            }
        }
        QTableView* v = g.View();
        if (gridWidth < 2000) {
            QVERIFY(wider >= 4);  // the date and the amounts
            QVERIFY(g.ShownCell(0, "BARKOD").Text.endsWith(QChar(0x2026)));  // a code: its beginning
            QTRY_VERIFY(v->horizontalScrollBar()->maximum() > 0);
        } else {
            QCOMPARE(wider, 0);
            QCOMPARE(v->horizontalScrollBar()->maximum(), 0);
        }
        // A format the form gives a field after the rows came is measured as it is shown.
        ds.FieldByName("NETTUTAR")->SetDisplayFormat("#,###,##0.0000 TL");
        QVERIFY(g.ApplyTagWidths(gridWidth));
        QCOMPARE(NumbersNotWhole(g), QStringList());
    }

    // The same for columns stretched to the grid's width: a column keeps what its numbers
    // need, and the other columns share what is left in proportion, so the grid scrolls only
    // where the numbers alone are wider than it (an amount is never pushed out of sight by a
    // text that could give way); where they fit, the columns fill the grid exactly.
    void stretchedColumnsNeverNarrowerThanTheirNumbers_data()
    {
        QTest::addColumn<int>("gridWidth");
        QTest::addColumn<bool>("numbersFit");  // the numbers' widths alone fit in the grid
        QTest::newRow("the numbers and a little more") << 900 << true;
        QTest::newRow("narrower than the numbers") << 450 << false;
        QTest::newRow("wide") << 2600 << true;
    }

    void stretchedColumnsNeverNarrowerThanTheirNumbers()
    {
        QFETCH(int, gridWidth);
        QFETCH(bool, numbersFit);
        TClientDataSet ds;
        LoadBasket(ds, 3, 14294.77);
        DataGrid g;
        BasketGrid(g);
        TGridOptions o = g.Options();
        o.ColumnAutoWidth = true;
        g.SetOptions(o);
        g.SetDataSet(&ds);
        g.resize(gridWidth, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTableView* v = g.View();
        QTRY_VERIFY(v->horizontalScrollBar()->isVisible() != numbersFit);
        QCOMPARE(NumbersNotWhole(g), QStringList());
        int numbers = 0, total = 0, floored = 0;
        for (TGridColumn* c : g.VisibleColumns()) {
            numbers += g.NumbersWidth(c);
            total += c->Width();
            QVERIFY(c->Width() >= g.NumbersWidth(c));
            if (c->Width() == g.NumbersWidth(c) && c->Width() > 0) ++floored;
        }
        const int room = v->viewport()->width();
        QCOMPARE(numbers <= room, numbersFit);
        if (numbersFit) {
            QCOMPARE(total, room);  // the columns fill the grid, nothing out of sight
            QCOMPARE(v->horizontalScrollBar()->maximum(), 0);
        } else {
            QVERIFY(total > room);  // the numbers whole, the texts their shares, and the grid scrolls
            QVERIFY(v->horizontalScrollBar()->maximum() > 0);
            QVERIFY(g.ColumnByName("STOKADI")->Width() > 0);
        }
        if (gridWidth < 1000) {
            QVERIFY(floored >= 4);  // the date and the amounts, at what they need
            QVERIFY(g.ColumnByName("STOKADI")->Width() < 291);  // a text is narrowed for them
        }
    }

    // A form may give a field its display format after the columns were fitted to its values
    // or given their shares (the invoice detail fits, then formats): a column whose values'
    // display changes follows the values as they now show, before they are painted, whether
    // the grid is shown yet or not; its amounts and its footer's sum show whole.
    void aColumnFollowsTheFormatItsValuesAreGiven_data()
    {
        QTest::addColumn<QString>("rule");
        QTest::addColumn<bool>("whileShown");
        for (const char* rule : {"fit", "share", "stretched"})
            for (const bool shown : {false, true})
                QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(rule).arg(shown ? "while shown" : "before shown")))
                    << QString::fromLatin1(rule) << shown;
    }

    void aColumnFollowsTheFormatItsValuesAreGiven()
    {
        QFETCH(QString, rule);
        QFETCH(bool, whileShown);
        dbx::TDBXTable t;
        t.AddColumn("ADI", dbx::TFieldType::String, 100);
        t.AddColumn("TUTAR", dbx::TFieldType::Float);
        for (const double v : {1234567.89, 9447.93, 26.14}) {
            const auto r = t.AppendRow();
            t.SetString(r, 0, QStringLiteral("FREN BALATASI ÖN TAKIM SERAMİK, SENSÖRLÜ, ARKA AKS İÇİN, 4 PARÇA"));
            t.SetFloat(r, 1, v);
        }
        TClientDataSet ds;
        ds.SetData(dbx::TDataPacket(std::move(t)));
        DataGrid g;
        TGridOptions o;
        o.FilterButtons = false;
        o.Footer = true;
        o.ColumnAutoWidth = rule == QLatin1String("stretched");
        g.SetOptions(o);
        g.AddColumns({{.Name = "ADI", .Field = "ADI", .Caption = "Açıklama", .Tag = 20},
                      {.Name = "TUTAR", .Field = "TUTAR", .Caption = "T", .Tag = 1, .Kind = K::Number}});
        g.SetFooterSummaries({{.Column = "TUTAR", .Kind = TSummaryKind::Sum}});
        g.SetDataSet(&ds);
        g.resize(420, 300);
        if (rule == QLatin1String("share"))
            QVERIFY(g.ApplyTagWidths(420));  // a share of 18 pixels: the amounts' width as they show unformatted
        else
            g.BestFit();
        const auto format = [&ds] { ds.FieldByName(QStringLiteral("TUTAR"))->SetDisplayFormat(QStringLiteral("#,###,##0.00")); };
        if (!whileShown) format();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        if (whileShown) {
            format();
            g.View()->viewport()->repaint();  // the next paint, whatever asks for it
        }
        QStringList notWhole;
        for (int row = 0; row < 3; ++row)
            if (!g.ShownCell(row, "TUTAR").Hint.isEmpty()) notWhole << g.CellText(row, "TUTAR");
        if (!g.ShownFooterCell("TUTAR").Hint.isEmpty()) notWhole << QStringLiteral("footer ") + g.FooterText("TUTAR");
        QCOMPARE(notWhole, QStringList());
        QCOMPARE(g.ShownCell(0, "TUTAR").Text, QStringLiteral("1.234.567,89"));
        QCOMPARE(g.ShownFooterCell("TUTAR").Text, QStringLiteral("1.244.041,96"));
    }

    void columnsStretchToTheGridsWidth()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        g.AddColumns({
            {.Name = "a", .Field = "SIRANO", .Width = 100},
            {.Name = "b", .Field = "STOKADI", .Width = 300},
            {.Name = "c", .Field = "MIKTAR", .Visible = false, .Width = 100},
            {.Name = "d", .Field = "NETTUTAR", .Width = 100},
        });
        TGridOptions o;
        o.ColumnAutoWidth = true;
        g.SetOptions(o);
        g.SetDataSet(&ds);
        g.resize(1000, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int total = g.View()->viewport()->width();
        auto w = [&g](const char* n) { return g.ColumnByName(n)->Width(); };
        QCOMPARE(w("a") + w("b") + w("d"), total);
        QVERIFY(std::abs(w("b") - 3 * w("a")) <= 3);
        g.resize(600, 300);
        QCoreApplication::processEvents();
        QCOMPARE(w("a") + w("b") + w("d"), g.View()->viewport()->width());
    }

    // A best fit measures the rows the list holds now: the columns fitted while the list was
    // empty (or held other rows) fit the rows loaded afterwards, with no resize, as long as
    // no width was set otherwise since; sorting and filtering change no width.
    void aBestFitFollowsTheRowsTheListHolds_data()
    {
        QTest::addColumn<QString>("load");   // "detached": as the lists load; "reset": the dataset refilled
        QTest::addColumn<QString>("before");  // what the list held at the best fit: "empty", "small"
        QTest::newRow("fitted while empty, loaded detached") << "detached" << "empty";
        QTest::newRow("fitted while empty, refilled") << "reset" << "empty";
        QTest::newRow("fitted to small amounts, loaded detached") << "detached" << "small";
    }

    void aBestFitFollowsTheRowsTheListHolds()
    {
        QFETCH(QString, load);
        QFETCH(QString, before);
        TClientDataSet ds;
        LoadBasket(ds, before == "empty" ? 0 : 2, 1.5);
        DataGrid g;
        BasketGrid(g);
        g.SetDataSet(&ds);
        g.resize(1000, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.BestFit();
        const int tutar = g.ColumnByName("TUTAR")->Width();
        g.ColumnByName("VEREN")->SetWidth(33);  // set by the form: stays
        if (load == "detached") {
            g.BeginUpdate();
            g.SetDataSet(nullptr);
            LoadBasket(ds, 3, 1234567.89);
            g.SetDataSet(&ds);
            g.EndUpdate();
        } else {
            LoadBasket(ds, 3, 1234567.89);
        }
        QCOMPARE(NumbersNotWhole(g), QStringList());
        QVERIFY(g.ColumnByName("TUTAR")->Width() > tutar);
        QCOMPARE(g.ShownCell(0, "BARKOD").Hint, QString());  // the texts too
        QCOMPARE(g.ShownCell(0, "STOKADI").Hint, QString());
        QCOMPARE(g.ColumnByName("VEREN")->Width(), 33);

        // Sorting and filtering keep the widths; the user's width stays through a load.
        QList<int> widths;
        for (TGridColumn* c : g.VisibleColumns()) widths << c->Width();
        g.SortBy("STOKADI", Qt::DescendingOrder);
        g.SetFilter("MIKTAR", {"2,00"});
        QList<int> after;
        for (TGridColumn* c : g.VisibleColumns()) after << c->Width();
        QCOMPARE(after, widths);
        g.ClearFilter();
        g.View()->horizontalHeader()->resizeSection(g.ColumnByName("TUTAR")->Index(), 20);  // as a drag does
        LoadBasket(ds, 3, 7654321.5);
        QCOMPARE(g.ColumnByName("TUTAR")->Width(), 20);
        QVERIFY(g.ShownCell(0, "TUTAR").Text.startsWith('#'));
        QVERIFY(g.ShownCell(0, "NETTUTAR").Hint.isEmpty());
    }

    void bestFitMeasuresCaptionsAndValues()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        g.ColumnByName("colStokadi")->SetWidth(10);
        g.ColumnByName("colSirano")->SetWidth(500);
        g.BestFit();
        const QFontMetrics fm(g.View()->font());
        const int longest = fm.horizontalAdvance(QStringLiteral("SİLECEK SÜPÜRGESİ 600 MM"));
        QVERIFY2(g.ColumnByName("colStokadi")->Width() >= longest, qPrintable(QString::number(g.ColumnByName("colStokadi")->Width())));
        QVERIFY(g.ColumnByName("colStokadi")->Width() < longest + 40);
        QVERIFY(g.ColumnByName("colSirano")->Width() < 100);  // caption "SIRANO" and a filter button
    }

    // A list that fits the best fit's sample is measured whole: the column takes the width of
    // its widest text wherever that row stands, even among many longer but narrower texts.
    void bestFitMeasuresEveryRowOfAListThatFits_data()
    {
        QTest::addColumn<int>("rows");
        QTest::addColumn<int>("widestAt");
        const int n = DataGrid::kBestFitCells;  // one text column: the whole budget in rows
        QTest::newRow("first of a full sample") << n << 0;
        QTest::newRow("middle of a full sample") << n << n / 2 + 1;
        QTest::newRow("last of a full sample") << n << n - 1;
        QTest::newRow("short list") << 3 << 1;
    }

    void bestFitMeasuresEveryRowOfAListThatFits()
    {
        QFETCH(int, rows);
        QFETCH(int, widestAt);
        const QString wide = QStringLiteral("WWWWWWWWWW");
        QStringList texts;
        for (int i = 0; i < rows; ++i) texts << QStringLiteral("l").repeated(20 + i % 7);
        texts[widestAt] = wide;
        TClientDataSet ds;
        LoadTexts(ds, texts);
        DataGrid g;
        TextColumn(g);
        g.SetDataSet(&ds);
        QCOMPARE(g.BestFitRows(), DataGrid::kBestFitCells);
        g.BestFit();
        const int fitted = g.ColumnByName("ADI")->Width();
        QVERIFY(fitted >= QFontMetrics(g.View()->font()).horizontalAdvance(wide));
        QCOMPARE(fitted, FittedWidthOf(wide));
    }

    // A longer list is measured by the rows on screen and an even spread over it (its first
    // and last rows among them), so a best fit costs the same for any length.
    void bestFitOfALongListMeasuresTheScreenAndASpread_data()
    {
        QTest::addColumn<int>("widestAt");
        QTest::addColumn<int>("onScreen");
        const int n = 40 * DataGrid::kBestFitCells;
        QTest::newRow("on screen") << n / 2 + 7 << n / 2;
        QTest::newRow("last row") << n - 1 << 0;
        QTest::newRow("first row, screen elsewhere") << 0 << n / 3;
    }

    void bestFitOfALongListMeasuresTheScreenAndASpread()
    {
        QFETCH(int, widestAt);
        QFETCH(int, onScreen);
        const QString wide = QStringLiteral("WWWWWWWWWW");
        QStringList texts;
        for (int i = 0; i < 40 * DataGrid::kBestFitCells; ++i) texts << QStringLiteral("l").repeated(20 + i % 7);
        texts[widestAt] = wide;
        TClientDataSet ds;
        LoadTexts(ds, texts);
        DataGrid g;
        TextColumn(g);
        TGridOptions o = g.Options();
        o.RowHeight = 20;
        g.SetOptions(o);
        g.SetDataSet(&ds);
        g.resize(400, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.View()->scrollTo(g.View()->model()->index(onScreen, 0), QAbstractItemView::PositionAtTop);
        g.BestFit();
        QCOMPARE(g.ColumnByName("ADI")->Width(), FittedWidthOf(wide));
    }

    void footerSummariesOnTheFixture()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        TGridOptions o;
        o.Footer = true;
        g.SetOptions(o);
        g.SetFooterSummaries({{.Column = "colSirano", .Kind = TSummaryKind::Count},
                              {.Column = "colMiktar", .Kind = TSummaryKind::Sum},
                              {.Column = "NETTUTAR", .Kind = TSummaryKind::Average}});
        g.SetDataSet(&ds);
        QCOMPARE(g.FooterText("colSirano"), QStringLiteral("6"));
        QCOMPARE(g.FooterText("colMiktar"), QStringLiteral("28,00"));
        QCOMPARE(g.FooterValue("colMiktar").toDouble(), 28.0);
        QCOMPARE(g.FooterText("colNettutar"), QStringLiteral("632,15"));  // 3160.75 over 5 values; the null counts not
        QCOMPARE(g.FooterText("colStokadi"), QString());

        // Filtered rows only.
        g.SetFilter("colSatici", {"MEHMET"});
        QCOMPARE(g.FooterText("colSirano"), QStringLiteral("2"));
        QCOMPARE(g.FooterText("colMiktar"), QStringLiteral("18,00"));

        // An empty list: a count of 0 and empty sums.
        g.ClearFilter();
        ds.EmptyDataSet();
        QCOMPARE(g.FooterText("colSirano"), QStringLiteral("0"));
        QCOMPARE(g.FooterText("colMiktar"), QString());
    }

    // A summary that cannot take every row (a value that is no number: a text that is none,
    // a value that is not finite) is never shown as a number, which would read as the sum of
    // every row: the footer and the group footer show "###" with the platform's conversion
    // error as their tool tip, and give no value (the export writes none). Empty cells hold
    // no amount and are left out; a count counts every row.
    void aSummaryThatCannotTakeEveryRowShowsNoNumber_data()
    {
        QTest::addColumn<bool>("texts");        // the amounts come as texts (a String field)
        QTest::addColumn<QVariantList>("values");  // invalid: an empty cell
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("hint");
        const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
        const QString sum = QStringLiteral("14.062,99");
        const auto notNumber = [](const char* t) { return QStringLiteral("'%1' is not a valid floating point value").arg(QString::fromUtf8(t)); };
        QTest::newRow("texts that are numbers") << true << QVariantList{"815.32", "13247.67"} << int(TSummaryKind::Sum) << sum << "";
        QTest::newRow("empty cells left out") << false << QVariantList{815.32, QVariant(), 13247.67} << int(TSummaryKind::Sum) << sum << "";
        const std::pair<TSummaryKind, const char*> kinds[] = {
            {TSummaryKind::Sum, "sum"}, {TSummaryKind::Average, "average"}, {TSummaryKind::Min, "least"}, {TSummaryKind::Max, "greatest"}};
        for (const auto& [kind, name] : kinds)
            QTest::newRow(qPrintable(QStringLiteral("a text that is no number, %1").arg(QLatin1String(name))))
                << true << QVariantList{"815.32", "13.247,67", "10"} << int(kind) << "###" << notNumber("13.247,67");
        QTest::newRow("a text that is no number, counted") << true << QVariantList{"815.32", "13.247,67"} << int(TSummaryKind::Count) << "2" << "";
        QTest::newRow("not a number") << false << QVariantList{815.32, nan} << int(TSummaryKind::Sum) << "###" << notNumber("NAN");
        QTest::newRow("infinite") << false << QVariantList{-inf, 1.0} << int(TSummaryKind::Min) << "###" << notNumber("-INF");
    }

    void aSummaryThatCannotTakeEveryRowShowsNoNumber()
    {
        QFETCH(bool, texts);
        QFETCH(QVariantList, values);
        QFETCH(int, kind);
        QFETCH(QString, shown);
        QFETCH(QString, hint);
        dbx::TDBXTable t;
        t.AddColumn("GRUP", dbx::TFieldType::String, 10);
        t.AddColumn("TUTAR", texts ? dbx::TFieldType::String : dbx::TFieldType::Float, 40);
        // Every value in group "A" with a number of group "B" after it: "B" always sums.
        for (const QVariant& v : values) {
            const auto r = t.AppendRow();
            t.SetString(r, 0, QStringLiteral("A"));
            if (v.isValid()) t.SetValue(r, 1, v);
        }
        const auto b = t.AppendRow();
        t.SetString(b, 0, QStringLiteral("B"));
        t.SetValue(b, 1, texts ? QVariant(QStringLiteral("5")) : QVariant(5.0));
        TClientDataSet ds;
        ds.SetData(dbx::TDataPacket(std::move(t)));
        DataGrid g;
        TGridOptions o;
        o.Footer = true;
        o.GroupFooters = true;
        g.SetOptions(o);
        g.AddColumns({{.Name = "GRUP", .Field = "GRUP", .Width = 60},
                      {.Name = "TUTAR", .Field = "TUTAR", .Width = 200, .Kind = K::Number}});
        const TGridSummary summary{.Column = "TUTAR", .Kind = TSummaryKind(kind), .Format = "#,###,##0.00"};
        g.SetGroupSummaries({summary});
        g.SetDataSet(&ds);
        g.SetGroupColumn("GRUP");
        g.resize(400, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.SetFooterSummaries({summary});  // over group "B" too: it fails where "A" fails
        const bool fails = shown == QLatin1String("###");
        const DataGrid::TShownCell footer = g.ShownFooterCell("TUTAR");
        QCOMPARE(footer.Text == QLatin1String("###"), fails);
        QCOMPARE(footer.Hint, hint);
        QCOMPARE(g.FooterValue("TUTAR").isValid(), !fails);
        QVERIFY(!fails || g.FooterText("TUTAR") == QLatin1String("###"));
        // The footer paints no digits of a failed sum.
        const QStringList painted = PaintedTexts(g.FooterWidget());
        QCOMPARE(painted.filter(QRegularExpression(QStringLiteral("\\d"))).isEmpty(), fails);
        // The group footers: group "A"'s as the data says, group "B"'s its own number.
        int footerOfA = -1, footerOfB = -1;
        for (int row = 0; row < g.ViewRowCount(); ++row)
            if (!g.IsDataRow(row) && !g.IsGroupRow(row)) (footerOfA < 0 ? footerOfA : footerOfB) = row;
        QVERIFY(footerOfA >= 0 && footerOfB > footerOfA);
        const DataGrid::TShownCell ofA = g.ShownCell(footerOfA, "TUTAR");
        QCOMPARE(ofA.Text, shown);
        QCOMPARE(ofA.Hint, hint);
        QCOMPARE(g.GroupFooterText(0, "TUTAR"), shown);
        QVERIFY(g.ShownCell(footerOfB, "TUTAR").Text.contains(QLatin1Char(kind == int(TSummaryKind::Count) ? '1' : '5')));
    }

    void groupingWithGroupFootersAndCollapse()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        TGridOptions o;
        o.GroupByBox = true;
        o.Footer = true;
        o.GroupFooters = true;
        g.SetOptions(o);
        const std::vector<TGridSummary> sums{{.Column = "colNettutar", .Kind = TSummaryKind::Sum},
                                             {.Column = "colSirano", .Kind = TSummaryKind::Count}};
        g.SetFooterSummaries(sums);
        g.SetGroupSummaries(sums);
        g.SetDataSet(&ds);
        g.SetGroupColumn("colSatici");
        QCOMPARE(g.GroupCount(), 3);
        QCOMPARE(g.GroupValue(0), QStringLiteral("AHMET"));
        QCOMPARE(g.GroupValue(1), QStringLiteral("MEHMET"));
        QCOMPARE(g.GroupValue(2), QStringLiteral("ZEYNEP"));
        QCOMPARE(g.GroupRecordCount(0), 3);
        QCOMPARE(g.GroupFooterText(0, "colNettutar"), QStringLiteral("2.814,50"));
        QCOMPARE(g.GroupFooterText(0, "colSirano"), QStringLiteral("3"));
        QCOMPARE(g.GroupFooterText(1, "colNettutar"), QStringLiteral("346,25"));
        QCOMPARE(g.GroupFooterText(2, "colNettutar"), QString());  // only a null to add
        QCOMPARE(g.FooterText("colNettutar"), QStringLiteral("3.160,75"));
        // Rows: 3 group rows, 6 data rows, 3 group footers.
        QCOMPARE(g.ViewRowCount(), 12);
        QVERIFY(g.IsGroupRow(0));
        QCOMPARE(g.CellText(1, "STOKADI"), QStringLiteral("FREN BALATASI ÖN"));
        QVERIFY(g.GroupByBox()->isVisibleTo(&g));

        g.FullCollapse();
        QCOMPARE(g.ViewRowCount(), 6);  // group rows and their footers, always visible
        QVERIFY(!g.GroupExpanded(1));
        QCOMPARE(g.ViewRowOfRecord(0), -1);
        QCOMPARE(g.GroupFooterText(0, "colNettutar"), QStringLiteral("2.814,50"));
        // The export still sees every record, groups expanded.
        QCOMPARE(int(g.RecordsInViewOrder().size()), 6);
        QCOMPARE(int(g.ExportLines().size()), 9);

        // A header dropped on the group-by box groups by its column.
        g.SetGroupColumn(QString());
        auto* mime = new QMimeData;
        mime->setData("application/x-zelvo-grid-column", QByteArray::number(g.ColumnByName("colSatici")->Index()));
        QDragEnterEvent enter(QPoint(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.GroupByBox(), &enter);
        QDropEvent drop(QPointF(5, 5), Qt::MoveAction, mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(g.GroupByBox(), &drop);
        QCOMPARE(g.GroupColumn(), QStringLiteral("colSatici"));
        QCOMPARE(g.GroupCount(), 3);
        g.FullCollapse();
        delete mime;

        g.SetGroupExpanded(1, true);
        QCOMPARE(g.ViewRowCount(), 8);
        g.SetGroupColumn(QString());
        QCOMPARE(g.ViewRowCount(), 6);
        QCOMPARE(g.GroupCount(), 0);
    }

    void valueListFilterClearableByCode()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        QCOMPARE(g.DistinctValues("colSatici"), (QStringList{"AHMET", "MEHMET", "ZEYNEP"}));
        QCOMPARE(g.DistinctValues("colMiktar").first(), QStringLiteral("1,00"));  // numbers in numeric order
        g.SetFilter("colSatici", {"AHMET", "ZEYNEP"});
        QVERIFY(g.Filtered());
        QCOMPARE(g.RecordCountInView(), 4);
        QCOMPARE(g.ViewRowCount(), 4);
        QCOMPARE(g.RecordOfViewRow(1), 2);
        g.SetFilter("colNettutar", {"80,00"});
        QCOMPARE(g.RecordCountInView(), 1);
        QCOMPARE(g.CellText(0, "STOKADI"), QStringLiteral("SİLECEK SÜPÜRGESİ 600 MM"));
        g.FullCollapse();  // nothing grouped: the rows stay
        QCOMPARE(g.ViewRowCount(), 1);
        g.ClearFilter();
        QVERIFY(!g.Filtered());
        g.FullCollapse();
        QCOMPARE(g.ViewRowCount(), 6);
        // A new data packet keeps a filter the form did not clear; clearing is the form's call.
        g.SetFilter("colSatici", {"ZEYNEP"});
        gridfixture::Load(ds);
        QCOMPARE(g.ViewRowCount(), 1);
    }

    // The header's own menus, used with the mouse: the quick customization menu offers the
    // chooser columns only and hides what the user unticks; the filter button lists the
    // column's values and "(Tümü)" clears the filter again.
    void headerMenusCustomizeAndFilter()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.ColumnByName("colSirano")->SetChooser(false);
        g.SetDataSet(&ds);
        g.resize(900, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QHeaderView* h = g.View()->horizontalHeader();
        const int satici = g.ColumnByName("colSatici")->Index();
        const int y = h->height() / 2;

        // Clicks the item that `pick` chooses in the next popup menu.
        QStringList offered;
        auto onMenu = [&offered](const std::function<QAction*(QMenu*)>& pick) { OnNextMenu(offered, pick); };
        auto byText = [](const QString& text) {
            return [text](QMenu* m) -> QAction* {
                for (QAction* a : m->actions())
                    if (a->text() == text) return a;
                return nullptr;
            };
        };

        onMenu(byText("Satıcı"));
        QTest::mouseClick(h->viewport(), Qt::RightButton, {}, QPoint(h->sectionViewportPosition(satici) + 5, y));
        QCOMPARE(offered, (QStringList{"Satıcı", "Stok Açıklama", "Miktar", "Net Tutar", "Seç", "Durum"}));
        QVERIFY(!g.ColumnByName("colSatici")->Visible());
        QVERIFY(h->isSectionHidden(satici));

        const int stok = g.ColumnByName("colStokadi")->Index();
        const auto filterButton = [&] { return QPoint(h->sectionViewportPosition(stok) + h->sectionSize(stok) - 5, y); };
        onMenu(byText("BUJİ"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, filterButton());
        QCOMPARE(offered.first(), QStringLiteral("(Tümü)"));
        QCOMPARE(offered.size(), 7);
        QCOMPARE(g.RecordCountInView(), 1);
        QCOMPARE(g.FilterValues("colStokadi"), QStringList{"BUJİ"});
        onMenu(byText("(Tümü)"));
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, filterButton());
        QVERIFY(!g.Filtered());
        QCOMPARE(g.RecordCountInView(), 6);
    }

    void sortingByHeaderValues()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        g.SortBy("colMiktar", Qt::DescendingOrder);
        QCOMPARE(g.CellValue(0, "MIKTAR").toDouble(), 10.0);
        QCOMPARE(g.CellValue(5, "MIKTAR").toDouble(), 1.0);
        g.SortBy("colNettutar", Qt::AscendingOrder);
        QVERIFY(!g.CellValue(0, "NETTUTAR").isValid());  // the null first
        g.SortBy(QString(), Qt::AscendingOrder);
        QCOMPARE(g.CellValue(0, "SIRANO").toInt(), 1);
        // A float that is no number sorts with the nulls; the others keep their order.
        ds.Locate("SIRANO", 3);
        ds.Edit();
        ds.FieldByName("MIKTAR")->SetAsFloat(std::numeric_limits<double>::quiet_NaN());
        ds.Post();
        g.SortBy("colMiktar", Qt::AscendingOrder);
        QList<int> order;
        for (int r = 0; r < g.ViewRowCount(); ++r) order << g.CellValue(r, "SIRANO").toInt();
        QCOMPARE(order, (QList<int>{3, 4, 1, 6, 5, 2}));
        g.SortBy(QString(), Qt::AscendingOrder);
        // Sorting off: a header click keeps the server's order.
        TGridOptions o = g.Options();
        o.Sorting = false;
        g.SetOptions(o);
        emit g.View()->horizontalHeader()->sectionClicked(g.ColumnByName("colMiktar")->Index());
        QCOMPARE(g.CellValue(0, "SIRANO").toInt(), 1);
    }

    void incrementalSearchByTyping()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        g.show();
        g.SetFocusedColumn(g.ColumnByName("colStokadi")->Index());
        QTest::keyClicks(g.View(), "ya");
        QCOMPARE(g.FocusedRowIndex(), 1);
        QCOMPARE(g.SearchText(), QStringLiteral("ya"));
        // Turkish letters: "si" finds "SİLECEK..."; a letter that matches nothing is not taken.
        QVERIFY(g.IncSearch("si"));
        QCOMPARE(g.FocusedRowIndex(), 2);
        QVERIFY(!g.IncSearch("siz"));
        QCOMPARE(g.FocusedRowIndex(), 2);
        QCOMPARE(g.SearchText(), QStringLiteral("si"));
        QTest::keyClick(g.View(), Qt::Key_Escape);
        QCOMPARE(g.SearchText(), QString());
        for (const QString& ch : {QStringLiteral("ş"), QStringLiteral("a")}) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, ch);
            QApplication::sendEvent(g.View(), &press);
        }
        QCOMPARE(g.FocusedRowIndex(), 5);
    }

    void tabLeavesTheGrid()
    {
        // Tab and Shift+Tab go on to the form's next and previous control; the arrows move
        // between the cells. A grid that kept Tab for its cells held a keyboard user in it.
        QWidget form;
        auto* lay = new QVBoxLayout(&form);
        auto* before = new QLineEdit(&form);
        TClientDataSet ds;
        gridfixture::Load(ds);
        auto* g = new DataGrid(&form);
        FixtureColumns(*g);
        g->SetDataSet(&ds);
        auto* after = new QLineEdit(&form);
        lay->addWidget(before);
        lay->addWidget(g);
        lay->addWidget(after);
        form.show();
        QVERIFY(QTest::qWaitForWindowActive(&form));
        g->View()->setFocus();
        QTRY_VERIFY(g->View()->hasFocus());
        const int column = g->FocusedColumn();
        QTest::keyClick(g->View(), Qt::Key_Right);
        QVERIFY(g->FocusedColumn() != column);
        QVERIFY(g->View()->hasFocus());
        QTest::keyClick(g->View(), Qt::Key_Tab);
        QTRY_VERIFY(after->hasFocus());
        g->View()->setFocus();
        QTRY_VERIFY(g->View()->hasFocus());
        QTest::keyClick(g->View(), Qt::Key_Backtab, Qt::ShiftModifier);
        QTRY_VERIFY(before->hasFocus());
    }

    void focusFollowsCursorAndBack()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        QCOMPARE(g.FocusedRowIndex(), 0);
        QSignalSpy spy(&g, &DataGrid::FocusedRecordChanged);
        g.SetFocusedRowIndex(3);
        QCOMPARE(spy.count(), 1);
        QCOMPARE(spy.at(0).at(0).toInt(), 0);
        QCOMPARE(spy.at(0).at(1).toInt(), 3);
        QCOMPARE(g.FocusedValue("STOKADI").toString(), QStringLiteral("AMORTİSÖR ARKA SAĞ"));
        QVERIFY(!g.FocusedValue("NETTUTAR").isValid());
        QCOMPARE(ds.RecNo(), 4);
        QVERIFY(ds.Locate("SIRANO", 5));
        QCOMPARE(g.FocusedRowIndex(), 4);

        QSignalSpy dbl(&g, &DataGrid::DoubleClicked);
        QTableView* v = g.View();
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const QRect r = v->visualRect(v->model()->index(1, 2));
        QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(dbl.count(), 1);
    }

    void viewFollowsDataSetEdits()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        g.SortBy("colMiktar", Qt::AscendingOrder);
        // An edit shows at once, in sorted view too.
        QVERIFY(ds.Locate("SIRANO", 2));
        ds.Edit();
        ds.FieldByName("STOKADI")->SetAsString("YAĞ FİLTRESİ (YENİ)");
        ds.Post();
        QCOMPARE(g.CellText(g.ViewRowOfRecord(1), "STOKADI"), QStringLiteral("YAĞ FİLTRESİ (YENİ)"));
        // Appended and deleted records.
        ds.Append();
        ds.FieldByName("SIRANO")->SetAsInteger(7);
        ds.FieldByName("MIKTAR")->SetAsFloat(0.5);
        ds.Post();
        QCOMPARE(g.ViewRowCount(), 7);
        QCOMPARE(g.CellValue(0, "SIRANO").toInt(), 7);  // sorted first by its quantity
        QCOMPARE(g.FocusedRecord(), 6);                 // the grid focuses the new record
        ds.First();
        ds.Delete();
        QCOMPARE(g.ViewRowCount(), 6);
        // A walk with the controls disabled leaves the grid where it was; enabling resets it once.
        g.SetFocusedRowIndex(2);
        const int focused = g.FocusedRecord();
        ds.DisableControls();
        ds.First();
        while (!ds.Eof()) ds.Next();
        QCOMPARE(g.FocusedRecord(), focused);
        ds.EnableControls();
        QCOMPARE(g.ViewRowCount(), 6);
    }

    void detachLoadInBackgroundAttach()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        // The loader's road: detach and begin an update, fill on a pool thread, attach, end.
        g.SetDataSet(nullptr);
        g.BeginUpdate();
        g.BeginUpdate();  // counted
        QCOMPARE(g.ViewRowCount(), 0);  // no data source: no rows
        QtConcurrent::run([&ds] {
            ds.DisableControls();
            ds.SetData(dbx::TDataPacket(gridfixture::Table()));
            ds.FieldByName("SATICIADI");
            ds.Append();
            ds.FieldByName("SIRANO")->SetAsInteger(7);
            ds.Post();
            ds.EnableControls();
        }).waitForFinished();
        g.SetDataSet(&ds);
        g.EndUpdate();
        QVERIFY(g.Updating());
        g.EndUpdate();
        QVERIFY(!g.Updating());
        QCOMPARE(g.ViewRowCount(), 7);
        QCOMPARE(g.DataSet(), &ds);
        g.setEnabled(false);
        QVERIFY(!g.View()->isEnabled());
        g.setEnabled(true);
    }

    // The loader's road with the window alive: while a pool thread fills the detached
    // dataset, the main thread keeps painting and asking the grid, which must neither
    // read the dataset nor hear from it until it is attached again.
    void poolWritesDetachedDataSetWhileGridPaints()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.resize(700, 400);
        g.show();
        g.SetDataSet(&ds);
        QCOMPARE(g.ViewRowCount(), 6);
        g.SetDataSet(nullptr);
        g.BeginUpdate();
        auto work = QtConcurrent::run([&ds] {
            for (int round = 0; round < 20; ++round) {
                ds.DisableControls();
                dbx::TDBXTable t = gridfixture::Table();
                for (int i = 0; i < 2000; ++i) gridfixture::Table().CopyRow(i % 6, t, t.AppendRow());
                ds.SetData(dbx::TDataPacket(std::move(t)));
                ds.FieldByName("NETTUTAR")->SetDisplayFormat("#,###,##0.00");
                ds.Last();
                ds.Edit();
                ds.FieldByName("SIRANO")->SetAsInteger(round);
                ds.Post();
                ds.EnableControls();
            }
        });
        int looks = 0;
        while (!work.isFinished()) {
            g.View()->viewport()->grab();
            QCOMPARE(g.ViewRowCount(), 0);
            QCOMPARE(g.FocusedRecord(), -1);
            QCoreApplication::processEvents();
            ++looks;
        }
        work.waitForFinished();
        QVERIFY(looks > 0);
        g.SetDataSet(&ds);
        g.EndUpdate();
        QCOMPARE(g.ViewRowCount(), 2006);
        QCOMPARE(g.CellText(0, "NETTUTAR"), QStringLiteral("1.234,50"));
        QCOMPARE(g.CellText(2005, "SIRANO"), QStringLiteral("19"));
        QVERIFY(!g.View()->viewport()->grab().isNull());
    }

    void cellsPaintByKind()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        TImageList durum(16, 16);
        StatePictures(g, durum);
        g.SetDataSet(&ds);
        g.resize(800, 400);
        g.show();
        g.SetFocusedRowIndex(5);
        QCOMPARE(CountColour(Cell(g, 0, 6), Qt::red), 16 * 16);  // value 1: picture 0
        QCOMPARE(CountColour(Cell(g, 2, 6), Qt::blue), 16 * 16);  // value 3: picture 1
        QCOMPARE(CountColour(Cell(g, 4, 6), Qt::red) + CountColour(Cell(g, 4, 6), Qt::blue), 0);  // 9: none
        // Check boxes: rows 0 and 2 checked, row 4 not (all three even rows, not selected).
        QCOMPARE(Cell(g, 0, 5), Cell(g, 2, 5));
        QVERIFY(Cell(g, 2, 5) != Cell(g, 4, 5));
        // Even and odd rows, selected row.
        const QImage even = Cell(g, 0, 1), odd = Cell(g, 1, 1), sel = Cell(g, 5, 1);
        QCOMPARE(QColor(even.pixel(2, 2)), QColor(0xEF, 0xEF, 0xEF));
        QCOMPARE(QColor(odd.pixel(2, 2)), QColor(Qt::white));
        QCOMPARE(QColor(sel.pixel(2, 2)), QColor(0xD2, 0xF0, 0xF9));
    }

    // Cells share one painter, whose state is not saved around each cell: every cell
    // must look the same painted among the others as painted alone, whatever the cells
    // before it changed (a picture's clip, a check box, a custom drawing that leaves its
    // own pen, brush, font and clip behind, the focus rectangle).
    void aCellLooksTheSameAmongOthersAsAlone()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        TImageList durum(16, 16);
        StatePictures(g, durum);
        TImageList buyuk(60, 60);  // larger than a cell: cut at its edges
        buyuk.Add(Solid(Qt::magenta, 60, 60));
        g.AddColumn({.Name = "Buyuk", .Field = "DURUM", .Width = 30, .Kind = K::PictureByValue})
            ->SetImages(&buyuk, {{"1", 0}, {"3", 0}});
        TGridColumn* isaret = g.AddColumn({.Name = "Isaret", .Field = "SATICIADI", .Width = 60});
        isaret->SetCustomDraw([](QPainter& p, const TGridCellInfo& cell) {
            p.setPen(Qt::green);
            p.setBrush(Qt::yellow);
            QFont f = p.font();
            f.setPointSize(f.pointSize() + 6);
            p.setFont(f);
            p.drawRect(cell.Rect.adjusted(2, 2, -3, -3));
            p.setClipRect(cell.Rect.adjusted(4, 4, -4, -4));
            return cell.ViewRow % 2 == 0;  // odd rows: the value is painted after the hook
        });
        g.AddColumn({.Name = "Sonra", .Field = "STOKADI", .Width = 120});
        TGridOptions o = g.Options();
        o.FocusRect = true;
        g.SetOptions(o);
        g.SetDataSet(&ds);
        g.resize(1000, 400);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        g.SetFocusedRowIndex(3);
        g.View()->setFocus();
        QTableView* v = g.View();
        const QImage whole = v->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (int row = 0; row < 8; ++row)
            for (int column = 0; column < v->model()->columnCount(); ++column) {
                const QRect r = v->visualRect(v->model()->index(row, column));
                if (r.isEmpty() || !whole.rect().contains(r)) continue;
                QVERIFY2(whole.copy(r) == Cell(g, row, column), qPrintable(QStringLiteral("cell %1,%2").arg(row).arg(column)));
            }
    }

    // The viewport beyond the last column and below the last row shows the grid's
    // background, also once the rows have gone (nothing painted there before stays).
    void viewportBeyondTheCellsShowsTheBackground()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        g.SetDataSet(&ds);
        g.resize(1200, 700);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QWidget* vp = g.View()->viewport();
        const QColor base = vp->palette().color(vp->backgroundRole());
        const int right = g.View()->horizontalHeader()->length();
        const int bottom = g.View()->verticalHeader()->length();
        QImage img = vp->grab().toImage().convertToFormat(QImage::Format_RGB32);
        QVERIFY(right < img.width() - 4 && bottom > 4 && bottom < img.height() - 4);
        for (const QPoint pt : {QPoint(img.width() - 2, img.height() - 2), QPoint(right + 2, 2), QPoint(2, bottom + 2)})
            QCOMPARE(QColor(img.pixel(pt)), base);
        QVERIFY(QColor(img.pixel(2, 2)) != base);  // a cell
        g.SetDataSet(nullptr);
        img = vp->grab().toImage().convertToFormat(QImage::Format_RGB32);
        for (const QPoint pt : {QPoint(2, 2), QPoint(right - 2, bottom - 2), QPoint(img.width() - 2, img.height() - 2)})
            QCOMPARE(QColor(img.pixel(pt)), base);
    }

    // Every cell draws its lines on its own right and bottom edge, one pixel wide, in every
    // kind of row (even, odd, selected) and kind of column; nothing of them inside the cell.
    void gridLinesOnTheRightAndBottomEdgeOfEachCell()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        TGridStyles st = g.Styles();
        const QColor line(0x12, 0x34, 0x56);
        st.GridLine = line;
        g.SetStyles(st);
        g.SetDataSet(&ds);
        g.resize(800, 400);
        g.show();
        g.SetFocusedRowIndex(5);
        for (int row : {0, 1, 5})
            for (int column : {0, 1, 4, 6}) {
                const QImage c = Cell(g, row, column);
                const int w = c.width(), h = c.height();
                QVERIFY2(w > 3 && h > 3, qPrintable(QStringLiteral("cell %1,%2").arg(row).arg(column)));
                for (int y = 0; y < h; ++y) QCOMPARE(QColor(c.pixel(w - 1, y)), line);
                for (int x = 0; x < w; ++x) QCOMPARE(QColor(c.pixel(x, h - 1)), line);
                QVERIFY(QColor(c.pixel(w - 2, 1)) != line);
                QVERIFY(QColor(c.pixel(0, h - 2)) != line);
                QVERIFY(QColor(c.pixel(0, 0)) != line);
            }
    }

    void labelCellsAlignAsDeclared()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        g.AddColumns({
            {.Name = "left", .Field = "SIRANO", .Width = 200, .Kind = K::Label, .Alignment = Qt::AlignLeft},
            {.Name = "centre", .Field = "SIRANO", .Width = 200, .Kind = K::Label},
            {.Name = "right", .Field = "SIRANO", .Width = 200, .Kind = K::Label, .Alignment = Qt::AlignRight},
        });
        g.SetDataSet(&ds);
        g.resize(700, 300);
        g.show();
        g.SetFocusedRowIndex(5);
        // Where the dark text pixels of row 0 lie, as a share of the cell's width.
        auto inkAt = [&g](int column) {
            const QImage img = Cell(g, 0, column);
            int lo = img.width(), hi = -1;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x)
                    if (QColor(img.pixel(x, y)).lightness() < 100) lo = std::min(lo, x), hi = std::max(hi, x);
            return std::make_pair(double(lo) / img.width(), double(hi) / img.width());
        };
        QVERIFY(inkAt(0).second < 0.3);
        QVERIFY(inkAt(1).first > 0.35 && inkAt(1).second < 0.65);
        QVERIFY(inkAt(2).first > 0.7);
    }

    void customDrawnColumnReadsItsRow()
    {
        TClientDataSet ds;
        gridfixture::Load(ds);
        DataGrid g;
        FixtureColumns(g);
        TGridColumn* fiyat = g.AddColumn({.Name = "FiyatBilgisi", .Caption = "Fiyat Bilgisi", .Width = 150});
        std::map<int, QVariant> seen;
        fiyat->SetCustomDraw([&seen](QPainter& p, const TGridCellInfo& cell) {
            seen[cell.ViewRow] = cell.Value("NETTUTAR");
            p.fillRect(cell.Rect, cell.Background);
            p.drawText(cell.Rect, Qt::AlignRight | Qt::AlignVCenter, cell.DisplayText("NETTUTAR"));
            return true;
        });
        g.SetDataSet(&ds);
        g.SortBy("colMiktar", Qt::DescendingOrder);  // grid rows differ from the records now
        g.resize(900, 400);
        g.show();
        g.View()->viewport()->grab();
        QVERIFY(seen.size() >= 5);
        QCOMPARE(seen[0].toDouble(), 250.25);  // MIKTAR 10
        QCOMPARE(seen[1].toDouble(), 96.0);    // MIKTAR 8
        QCOMPARE(seen[4].toDouble(), 1234.5);  // MIKTAR 2
        QVERIFY(!seen[5].isValid());           // MIKTAR 1: no net amount
        QCOMPARE(ds.RecNo(), g.FocusedRecord() + 1);
    }

    void unboundRowsWithPictures()
    {
        DataGrid g;
        g.AddColumns({
            {.Name = "duyuru", .Width = 300, .Kind = K::PictureBytes, .Filterable = false},
            {.Name = "baslik", .Visible = false, .Chooser = false},
            {.Name = "arama", .Visible = false, .Chooser = false},
        });
        TGridOptions o;
        o.ShowHeader = false;
        o.RowHeight = 120;
        o.ScrollByPixel = true;
        o.FilterButtons = false;
        o.Sorting = false;
        g.SetOptions(o);
        g.SetUnbound(true);
        QImage pic(200, 100, QImage::Format_RGB32);
        pic.fill(QColor(0, 200, 0));
        QByteArray png;
        QBuffer buf(&png);
        buf.open(QIODevice::WriteOnly);
        pic.save(&buf, "PNG");
        g.BeginUpdate();
        g.ClearRows();
        g.AppendRow({png, QStringLiteral("Kampanya"), QStringLiteral("#KAMPANYA#")});
        g.AppendRow({QByteArray(), QStringLiteral("Boş"), QStringLiteral("#YENİ#")});
        g.AppendRow({QByteArray("not a picture"), QStringLiteral("Bozuk"), QStringLiteral("FREN")});
        g.EndUpdate();
        QCOMPARE(g.ViewRowCount(), 3);
        QCOMPARE(g.CellValue(0, "arama").toString(), QStringLiteral("#KAMPANYA#"));
        QCOMPARE(g.CellText(1, "baslik"), QStringLiteral("Boş"));
        g.resize(400, 400);
        g.show();
        QVERIFY(CountColour(Cell(g, 0, 0), QColor(0, 200, 0)) > 100 * 50);
        QCOMPARE(CountColour(Cell(g, 2, 0), QColor(0, 200, 0)), 0);  // undecodable bytes paint nothing
        g.SetFocusedRowIndex(2);
        QCOMPARE(g.FocusedValue("arama").toString(), QStringLiteral("FREN"));
        g.ClearRows();
        QCOMPARE(g.ViewRowCount(), 0);
        QCOMPARE(g.FocusedRowIndex(), -1);
    }

    // A cell whose text does not fit its column shows that it is cut: a number or a date shows
    // "###" (its leading digits cut off would read as another amount, a date cut or wrapped
    // as another date), a text ends in an ellipsis on the right; the whole text is the cell's
    // tool tip. One pixel is the difference: `spare` is the room beyond the text's own width.
    void aCellThatDoesNotFitShowsThatItIsCut_data()
    {
        QTest::addColumn<QString>("where");  // a column; "footer:" or "group footer:" before it
        QTest::addColumn<int>("spare");      // pixels; a large value for a wide column
        QTest::addColumn<QString>("shown");  // "whole", "###" or "…" (cut with an ellipsis)
        QTest::newRow("amount fits") << "tutar" << 0 << "whole";
        QTest::newRow("amount a pixel short") << "tutar" << -1 << "###";
        QTest::newRow("amount left-aligned, short") << "tutarSol" << -1 << "###";
        QTest::newRow("date fits") << "tarih" << 0 << "whole";
        QTest::newRow("date a pixel short: not wrapped, not cut") << "tarih" << -1 << "###";
        QTest::newRow("number in a label cell, short") << "sirano" << -1 << "###";
        QTest::newRow("date as text, right-aligned, short: not wrapped") << "tarihYazi" << -1 << "###";
        QTest::newRow("amount as text, right-aligned, short") << "tutarYazi" << -1 << "###";
        QTest::newRow("code with digits, short: a text") << "kod" << -1 << "…";
        QTest::newRow("barcode fits") << "barkod" << 0 << "whole";
        QTest::newRow("barcode a pixel short: its beginning") << "barkod" << -1 << "…";
        QTest::newRow("barcode unwrapped, short") << "barkodTekSatir" << -1 << "…";
        QTest::newRow("code of digits and a dash, short") << "oemno" << -1 << "…";
        QTest::newRow("text fits") << "adi" << 0 << "whole";
        QTest::newRow("text a pixel short") << "adi" << -1 << "…";
        QTest::newRow("right-aligned text, short") << "adiSag" << -1 << "…";
        QTest::newRow("wrapped text, wide") << "adiSarili" << 400 << "whole";
        QTest::newRow("wrapped text, narrow") << "adiSarili" << -150 << "…";
        QTest::newRow("label text, narrow") << "etiket" << -150 << "…";
        QTest::newRow("memo, wide") << "not" << 400 << "whole";
        QTest::newRow("memo, narrow") << "not" << -250 << "…";
        QTest::newRow("footer sum fits") << "footer:tutar" << 0 << "whole";
        QTest::newRow("footer sum a pixel short") << "footer:tutar" << -1 << "###";
        QTest::newRow("group footer sum a pixel short") << "group footer:tutar" << -1 << "###";
    }

    void aCellThatDoesNotFitShowsThatItIsCut()
    {
        QFETCH(QString, where);
        QFETCH(int, spare);
        QFETCH(QString, shown);
        TClientDataSet ds;
        LoadLine(ds);
        DataGrid g;
        LineColumns(g);
        TGridOptions o;
        o.FilterButtons = false;
        o.Footer = true;
        o.GroupFooters = true;
        g.SetOptions(o);
        g.SetFooterSummaries({{.Column = "tutar", .Kind = TSummaryKind::Sum}});
        g.SetGroupSummaries({{.Column = "tutar", .Kind = TSummaryKind::Sum}});
        g.SetDataSet(&ds);
        const bool footer = where.startsWith("footer:"), groupFooter = where.startsWith("group footer:");
        const QString column = where.section(':', -1);
        int row = 0;
        if (groupFooter) {
            g.SetGroupColumn("ornek");
            QVERIFY(g.IsGroupRow(0) && g.IsDataRow(1) && !g.IsDataRow(2) && !g.IsGroupRow(2));
            row = 2;
        }
        const QString whole = footer || groupFooter ? g.FooterText(column) : g.CellText(0, column);
        QVERIFY(!whole.isEmpty());
        const QFontMetrics fm(g.View()->font());
        g.ColumnByName(column)->SetWidth(fm.horizontalAdvance(whole) + 2 * 4 + spare);
        const DataGrid::TShownCell cell = footer ? g.ShownFooterCell(column) : g.ShownCell(row, column);
        if (shown == "whole") {
            QCOMPARE(cell.Text, whole);
            QCOMPARE(cell.Hint, QString());
            return;
        }
        QCOMPARE(cell.Hint, whole);  // as it is: the tool tip shows it as plain text
        if (shown == "###") {
            QCOMPARE(cell.Text, QStringLiteral("###"));
            return;
        }
        // Cut at the right: the lines shown fit the column, they begin the text, and the last
        // one ends in the ellipsis.
        QVERIFY2(cell.Text.endsWith(QChar(0x2026)), qPrintable(cell.Text));
        const int room = g.ColumnByName(column)->Width() - 2 * 4;
        for (const QString& line : cell.Text.split('\n'))
            QVERIFY2(fm.horizontalAdvance(line) <= room, qPrintable(line));
        QString begun = cell.Text;
        begun.chop(1);
        begun.replace('\n', ' ');
        const QString begunWords = begun.simplified().section(' ', 0, -2);  // the last word may be cut
        QVERIFY2(QString(whole).replace('\n', ' ').startsWith(begunWords), qPrintable(begun));
        if (!whole.contains(' ')) QVERIFY2(whole.startsWith(begun), qPrintable(begun));  // one word (a code): its beginning
        QVERIFY(begun.size() < whole.size());
    }

    // The cell paints what ShownCell says: a cut amount and a cut date look like a cell
    // holding "###", a cut text like a cell holding the text shown.
    void aCutCellPaintsWhatItShows()
    {
        TClientDataSet ds;
        LoadLine(ds);
        DataGrid g;
        LineColumns(g);
        TGridOptions o;
        o.FilterButtons = false;
        g.SetOptions(o);
        g.SetDataSet(&ds);
        for (const char* c : {"tarih", "adi", "ornek"}) g.ColumnByName(c)->SetWidth(60);
        // The amount a pixel too wide for its column, which "4.294,77" fits.
        const int narrow = g.View()->fontMetrics().horizontalAdvance(g.CellText(0, "tutar")) + 2 * 4 - 1;
        for (const char* c : {"tutar", "ornekSayi"}) g.ColumnByName(c)->SetWidth(narrow);
        g.resize(1200, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        const int ornek = g.ColumnByName("ornek")->Index(), ornekSayi = g.ColumnByName("ornekSayi")->Index();
        auto paintedAs = [&](const char* column, const QString& text, int sample) {
            ds.Edit();
            ds.FieldByName("ORNEK")->SetValue(text);
            ds.Post();
            return Cell(g, 0, g.ColumnByName(column)->Index()) == Cell(g, 0, sample);
        };
        QCOMPARE(g.ShownCell(0, "tutar").Text, QStringLiteral("###"));
        QVERIFY(paintedAs("tutar", "###", ornekSayi));
        QVERIFY(!paintedAs("tutar", "4.294,77", ornekSayi));  // the comparison tells cells apart
        QCOMPARE(g.ShownCell(0, "tarih").Text, QStringLiteral("###"));
        QVERIFY(paintedAs("tarih", "###", ornekSayi) || paintedAs("tarih", "###", ornek));
        const QString adi = g.ShownCell(0, "adi").Text;
        QVERIFY(adi.endsWith(QChar(0x2026)));
        QVERIFY(paintedAs("adi", adi, ornek));
    }

    // Hovering a cut cell shows its whole text, as plain text (never as markup); a cell that
    // fits has no tool tip. The footer's cells the same.
    void aCutCellsToolTipIsItsWholeText()
    {
        TClientDataSet ds;
        LoadLine(ds);
        DataGrid g;
        LineColumns(g);
        TGridOptions o;
        o.FilterButtons = false;
        o.Footer = true;
        g.SetOptions(o);
        g.SetFooterSummaries(
            {{.Column = "tutar", .Kind = TSummaryKind::Sum}, {.Column = "sirano", .Kind = TSummaryKind::Count}});
        g.SetDataSet(&ds);
        g.ColumnByName("tutar")->SetWidth(40);
        g.ColumnByName("adi")->SetWidth(60);
        g.ColumnByName("sirano")->SetWidth(100);
        g.resize(1400, 200);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTableView* v = g.View();
        auto hint = [](QWidget* w, QPoint at) {
            QToolTip::hideText();
            for (int i = 0; i < 100 && QToolTip::isVisible(); ++i) QTest::qWait(20);  // it goes after a moment
            QHelpEvent e(QEvent::ToolTip, at, w->mapToGlobal(at));
            QApplication::sendEvent(w, &e);
            if (!QToolTip::isVisible()) return QStringLiteral("(none)");
            QTextDocument d;
            d.setHtml(QToolTip::text());
            return d.toPlainText();
        };
        auto inCell = [&](const char* column) {
            return hint(v->viewport(), v->visualRect(v->model()->index(0, g.ColumnByName(column)->Index())).center());
        };
        auto inFooter = [&](const char* column) {
            const int i = g.ColumnByName(column)->Index();
            QWidget* f = g.FooterWidget();
            const QPoint x = v->viewport()->mapTo(&g, QPoint(v->horizontalHeader()->sectionViewportPosition(i) +
                                                               v->horizontalHeader()->sectionSize(i) / 2, 0));
            return hint(f, QPoint(x.x(), f->height() / 2));
        };
        QCOMPARE(inCell("tutar"), QStringLiteral("14.294,77"));
        QCOMPARE(inCell("adi"), kAdi);  // the tags show as they are
        QCOMPARE(inCell("sirano"), QStringLiteral("(none)"));
        QCOMPARE(inFooter("tutar"), QStringLiteral("14.294,77"));
        QCOMPARE(inFooter("sirano"), QStringLiteral("(none)"));
        QToolTip::hideText();
    }

    // A value of megabytes (a description the server sends whole) costs what its beginning
    // costs: the cell, its tool tip, a group's caption, the best fit and the filter menu
    // measure, lay out and paint at most kShownChars characters of it, and show that it is
    // cut; the value itself stays whole in the data and in a copy.
    void aTextOfMegabytesIsShownByItsBeginning_data()
    {
        QTest::addColumn<QString>("piece");  // repeated into 20 million characters
        QTest::addColumn<int>("kind");
        QTest::newRow("words, wrapped") << "FREN BALATASI ÖN TAKIM " << int(K::Text);
        QTest::newRow("one word") << "X" << int(K::Text);
        QTest::newRow("lines, memo") << "satır\n" << int(K::Memo);
        QTest::newRow("newlines only, memo") << "\n" << int(K::Memo);
        QTest::newRow("digits, number column") << "7" << int(K::Number);
    }

    void aTextOfMegabytesIsShownByItsBeginning()
    {
        QFETCH(QString, piece);
        QFETCH(int, kind);
        const QString big = piece.repeated(20'000'000 / piece.size());
        const QChar ellipsis(0x2026);
        TClientDataSet ds;
        dbx::TDBXTable t;
        t.AddColumn("ADI", dbx::TFieldType::Memo);
        t.SetString(t.AppendRow(), 0, big);
        t.SetString(t.AppendRow(), 0, QStringLiteral("BUJİ"));
        ds.SetData(dbx::TDataPacket(std::move(t)));
        DataGrid g;
        g.AddColumns({{.Name = "adi", .Field = "ADI", .Caption = "Açıklama", .Width = 300, .Kind = TColumnKind(kind)}});
        g.SetDataSet(&ds);
        g.resize(700, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QCOMPARE(g.CellText(0, "adi"), big);  // the data: whole

        // The cell and its tool tip: the beginning, marked as cut.
        const DataGrid::TShownCell cell = g.ShownCell(0, "adi");
        QVERIFY2(cell.Hint.size() <= kShownChars && cell.Hint.endsWith(ellipsis), qPrintable(cell.Hint.right(20)));
        QVERIFY(big.startsWith(cell.Hint.chopped(1)));
        QVERIFY(cell.Text.size() < kShownChars);
        QVERIFY2(cell.Text.endsWith(kind == int(K::Number) ? QStringLiteral("###") : QString(ellipsis)),
                 qPrintable(cell.Text.right(20)));
        QTableView* v = g.View();
        const QRect r = v->visualRect(v->model()->index(0, 0));
        QHelpEvent help(QEvent::ToolTip, r.center(), v->viewport()->mapToGlobal(r.center()));
        QApplication::sendEvent(v->viewport(), &help);
        QVERIFY(QToolTip::isVisible());
        QTextDocument tip;
        tip.setHtml(QToolTip::text());
        QVERIFY(tip.toPlainText().size() <= kShownChars);
        QVERIFY(tip.toPlainText().endsWith(ellipsis));
        QToolTip::hideText();

        // What the painting draws: the short row whole, the long one bounded and marked.
        auto longest = [](const QStringList& texts) {
            qsizetype n = 0;
            for (const QString& s : texts) n = std::max(n, s.size());
            return n;
        };
        QStringList painted = PaintedTexts(v->viewport());
        QVERIFY(painted.contains(QStringLiteral("BUJİ")));
        QVERIFY(longest(painted) <= kShownChars);
        QVERIFY(painted.join(QString()).contains(kind == int(K::Number) ? QStringLiteral("###") : QString(ellipsis)));

        // The filter menu offers the beginning and filters by the whole value.
        QStringList offered;
        OnNextMenu(offered, [](QMenu* m) -> QAction* {
            for (QAction* a : m->actions())
                if (!a->isSeparator() && a->text() != QStringLiteral("(Tümü)") && a->text() != QStringLiteral("BUJİ"))
                    return a;
            return nullptr;
        });
        QHeaderView* h = v->horizontalHeader();
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, QPoint(h->sectionSize(0) - 5, h->height() / 2));
        QCOMPARE(offered.size(), 3);  // "(Tümü)" and the two values
        QVERIFY(longest(offered) <= 200);
        for (const QString& item : offered) QVERIFY(QFontMetrics(QApplication::font()).horizontalAdvance(item) <= 600);
        QCOMPARE(g.RecordCountInView(), 1);
        QCOMPARE(g.FilterValues("adi"), QStringList{big});
        g.ClearFilter();

        // The best fit measures the beginning.
        const QFontMetrics fm(v->font());
        g.BestFit();
        QVERIFY(g.ColumnByName("adi")->Width() <= std::max(fm.horizontalAdvance(ShownPart(big)) + 10, 200));
        QVERIFY(longest(PaintedTexts(v->viewport())) <= kShownChars);

        // A copy takes the whole value.
        v->setFocus();
        v->setCurrentIndex(v->model()->index(0, 0));
        QApplication::clipboard()->clear();
        QTest::keySequence(v, QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text().size(), big.size());


        // A group of that value: its caption bounded and marked, as shown and as painted.
        g.SetGroupColumn("adi");
        QCOMPARE(g.GroupCount(), 2);
        QStringList captions;
        for (int row = 0; row < g.ViewRowCount(); ++row)
            if (g.IsGroupRow(row)) captions << g.ShownCell(row, "adi").Text;
        QCOMPARE(captions.size(), 2);
        QVERIFY(captions.removeOne(QStringLiteral("Açıklama : BUJİ")));
        QVERIFY(captions[0].startsWith(QStringLiteral("Açıklama :")));
        QVERIFY(captions[0].size() <= kShownChars && captions[0].endsWith(ellipsis));
        painted = PaintedTexts(v->viewport());
        QVERIFY(longest(painted) <= kShownChars);
        QVERIFY(painted.join(QString()).contains(QStringLiteral("Açıklama : BUJİ")));
    }

    // A grid that is going away fits, measures and tells nothing: its form may already have
    // freed what the grid reads (the state pictures' list, a member of the form, goes before
    // the form's child widgets), and its handlers may read the form. Destroyed with its
    // columns fitted to a list it still shows, the grid resizes no column and reports no
    // focus change on the way.
    void aGridThatIsGoingAwayFitsNothing()
    {
        struct TForm : QWidget {
            std::unique_ptr<TImageList> Durum = std::make_unique<TImageList>(16, 16);
            DataGrid* Grid = new DataGrid(this);
        };
        TClientDataSet ds;
        gridfixture::Load(ds);
        int resized = 0, focus = 0;
        {
            auto form = std::make_unique<TForm>();
            DataGrid* g = form->Grid;
            FixtureColumns(*g);
            StatePictures(*g, *form->Durum);
            g->SetDataSet(&ds);
            g->BestFit();  // every column follows the rows from now on
            form->resize(800, 400);
            form->show();
            QVERIFY(QTest::qWaitForWindowExposed(form.get()));
            QObject::connect(g->View()->horizontalHeader(), &QHeaderView::sectionResized, [&resized] { ++resized; });
            QObject::connect(g, &DataGrid::FocusedRecordChanged, [&focus] { ++focus; });
            form.reset();
        }
        QCOMPARE(resized, 0);
        QCOMPARE(focus, 0);
    }

    void popupMenuAndFormColours()
    {
        QCOMPARE(ColorFromTColor(14461583), QColor(0x8F, 0xAA, 0xDC));
        QCOMPARE(ColorFromTColor(16513526), QColor(0xF6, 0xF9, 0xFB));
        DataGrid g;
        QMenu menu;
        menu.addAction("Sepete Ekle");
        g.SetPopupMenu(&menu);
        QCOMPARE(g.PopupMenu(), &menu);
    }
};

QTEST_MAIN(TstDataGrid)
#include "tst_datagrid.moc"
