// Customer selection.
//
// Decisions taken here:
// - A number read from the focused row that the cell does not hold (a null, a text) raises
//   a conversion error: the default error display shows it and no account is chosen, no
//   balances opened and no report fetched for a made-up account 0. "Bakiyelerini Göster"
//   still opens account 0 when the row says 0.
// - The card shows a TLBAKIYE that is no number as its text, and nothing for a null.
// - A report is written to a temporary file beside its name and renamed into place only
//   when the whole document has arrived; only a report written by this very call is
//   opened, never an older file that could not be deleted.
// - A report that does not come whole (an error of the call, a size of 0, a copy of
//   another size) is said so ("Rapor alınamadı !", with the error's text); one that
//   arrived but cannot be written, or was written but cannot be opened, gets a message
//   giving the file's full path. The documents folder is made when it is missing.
#include "ui/seccariu.h"
#include "ui/diyalogyardimci.h"

#include "ui_seccariu.h"

#include "ui/bakiyesiparisleru.h"
#include "ui/hucredegeri.h"
#include "ui/okuyucukopya.h"
#include "ui/tarihsecu.h"
#include "ui/unit1_yardimci.h"

#include "platform/data/clientdataset.h"
#include "platform/data/displayformat.h"
#include "platform/dbx/dbxstream.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/processend.h"
#include "platform/rtl/formatfloat.h"
#include "ui/kolontablosu.h"
#include "platform/widgets/datepicker.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/label.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QValidator>

namespace {

// Prefix of every column name in kCariKolonlari. It is joined with a field name to address a
// column, e.g. the footer count on kOnEk + "CARIKOD".
const QString kOnEk = QStringLiteral("cxGrid1DBTableView1");

// Re-enables CARILER's controls when ListeYukle's lambda ends, including when OkuyucuKopyala or
// FloatAlanBicimle throws, so a failed list load never leaves the grid frozen.
struct TKontrolAc {
    TClientDataSet* ds;
    ~TKontrolAc() { ds->EnableControls(); }
};

// Keeps the search text in upper case, typed or pasted.
class TBuyukHarf : public QValidator {
public:
    using QValidator::QValidator;
    // Rewrites the text in place and always accepts it, so every edit or paste ends up upper-cased
    // and nothing is ever rejected.
    State validate(QString& input, int&) const override
    {
        input = input.toUpper();
        return Acceptable;
    }
};

// A value of the row as its text: numbers in the regional form, nothing for a null.
QString Metin(const QVariant& v)
{
    // An invalid or null value gives an empty string, and a double is formatted by ZFloatToStr.
    // Anything else, including a string that looks like a number, is returned through toString
    // unchanged.
    if (!v.isValid() || v.isNull()) return QString();
    if (v.typeId() == QMetaType::Double) return ZFloatToStr(v.toDouble());
    return v.toString();
}

// The buttons' pictures: a coloured disc with the mark of its list.
QIcon DugmeResmi(QColor renk, int tur)
{
    // Draws a 40x40 transparent picture with a disc inset by 2 pixels. tur selects the white mark:
    // 0 to 6 have their own case and any other value draws the truck. The constructor passes 0 to
    // 7 in button order, so sevktus, the eighth, gets the truck.
    QPixmap p(40, 40);
    p.fill(Qt::transparent);
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(Qt::NoPen);
    c.setBrush(renk);
    c.drawEllipse(QRectF(2, 2, 36, 36));
    c.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.setBrush(Qt::NoBrush);
    switch (tur) {
    case 0:  // all accounts: a list
        for (int y : {13, 20, 27}) c.drawLine(12, y, 28, y);
        break;
    case 1:  // basket
        c.drawPolyline(QPolygonF({QPointF(10, 13), QPointF(14, 13), QPointF(17, 25), QPointF(28, 25), QPointF(30, 16),
                                  QPointF(15, 16)}));
        c.drawPoint(QPointF(18, 30));
        c.drawPoint(QPointF(27, 30));
        break;
    case 2:  // new: a star-like plus
        c.drawLine(20, 11, 20, 29);
        c.drawLine(11, 20, 29, 20);
        break;
    case 3:  // approved: a tick
        c.drawPolyline(QPolygonF({QPointF(12, 20), QPointF(18, 26), QPointF(28, 14)}));
        break;
    case 4:  // seen: an eye
        c.drawEllipse(QRectF(10, 15, 20, 10));
        c.drawPoint(QPointF(20, 20));
        break;
    case 5:  // partly prepared: half a box
        c.drawRect(QRectF(12, 12, 16, 16));
        c.fillRect(QRectF(12, 20, 16, 8), Qt::white);
        break;
    case 6:  // prepared: a box
        c.drawRect(QRectF(12, 12, 16, 16));
        c.drawLine(12, 18, 28, 18);
        break;
    default:  // shipped: a truck
        c.drawRect(QRectF(9, 14, 14, 10));
        c.drawPolyline(QPolygonF({QPointF(23, 17), QPointF(28, 17), QPointF(31, 21), QPointF(31, 24), QPointF(23, 24)}));
        c.drawPoint(QPointF(14, 28));
        c.drawPoint(QPointF(26, 28));
        break;
    }
    return QIcon(p);
}

// Search-box picture: a dark ring with a handle, drawn on a 28x28 transparent pixmap.
QPixmap AramaResmi()
{
    QPixmap p(28, 28);
    p.fill(Qt::transparent);
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(QPen(QColor(0x3D, 0x41, 0x4A), 3, Qt::SolidLine, Qt::RoundCap));
    c.drawEllipse(QRectF(4, 4, 14, 14));
    c.drawLine(QPointF(16, 16), QPointF(24, 24));
    return p;
}

// The list's columns in the grid's order: name, field, shown, width (none: the grid's),
// kind; every column is offered in the column chooser and shows its field's name.
const std::vector<TGridColumnDef> kCariKolonlari{
    TGridColumnDef{.Name = "cxGrid1DBTableView1CARINO", .Field = "CARINO", .Visible = false, .Width = 84},
    TGridColumnDef{.Name = "cxGrid1DBTableView1CARIKOD", .Field = "CARIKOD", .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1CARIADI", .Field = "CARIADI", .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1SATICISI", .Field = "SATICISI"},
    TGridColumnDef{.Name = "cxGrid1DBTableView1TLBAKIYE", .Field = "TLBAKIYE", .Width = 84, .Kind = TColumnKind::Number},
    TGridColumnDef{.Name = "cxGrid1DBTableView1DURUM", .Field = "DURUM", .Width = 90},
    TGridColumnDef{.Name = "cxGrid1DBTableView1OZELKOD", .Field = "OZELKOD", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1KOD1", .Field = "KOD1", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1KOD2", .Field = "KOD2", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1KOD3", .Field = "KOD3", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1KOD4", .Field = "KOD4", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1KOD5", .Field = "KOD5", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1TEL1", .Field = "TEL1", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1TEL2", .Field = "TEL2", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1ILCE", .Field = "ILCE", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1IL", .Field = "IL", .Visible = false, .Width = 244},
    TGridColumnDef{.Name = "cxGrid1DBTableView1GSM", .Field = "GSM", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1SEPET", .Field = "SEPET", .Width = 84},
    TGridColumnDef{.Name = "cxGrid1DBTableView1YETKILI", .Field = "YETKILI", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1INDIRIM", .Field = "INDIRIM", .Visible = false, .Width = 84},
    TGridColumnDef{.Name = "cxGrid1DBTableView1VADE", .Field = "VADE", .Visible = false, .Width = 84},
    TGridColumnDef{.Name = "cxGrid1DBTableView1VADEKONTROLGUN", .Field = "VADEKONTROLGUN", .Visible = false, .Width = 84},
    TGridColumnDef{.Name = "cxGrid1DBTableView1VADEKONTROLAY", .Field = "VADEKONTROLAY", .Visible = false, .Width = 84},
    TGridColumnDef{.Name = "cxGrid1DBTableView1VERGIDAIRESI", .Field = "VERGIDAIRESI", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1VERGINO", .Field = "VERGINO", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1ADRES1", .Field = "ADRES1", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1ADRES2", .Field = "ADRES2", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1ANAGRUP", .Field = "ANAGRUP", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1ALTGRUP", .Field = "ALTGRUP", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1FAX1", .Field = "FAX1", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1FAX2", .Field = "FAX2", .Visible = false, .Width = 204},
    TGridColumnDef{.Name = "cxGrid1DBTableView1EMAIL", .Field = "EMAIL", .Visible = false, .Width = 404},
    TGridColumnDef{.Name = "cxGrid1DBTableView1ALINDI", .Field = "ALINDI"},
    TGridColumnDef{.Name = "cxGrid1DBTableView1ONAYLANDI", .Field = "ONAYLANDI"},
    TGridColumnDef{.Name = "cxGrid1DBTableView1GORULDU", .Field = "GORULDU"},
    TGridColumnDef{.Name = "cxGrid1DBTableView1HAZIRLANDI", .Field = "HAZIRLANDI"},
    TGridColumnDef{.Name = "cxGrid1DBTableView1PARCALIHAZIRLANDI", .Field = "PARCALIHAZIRLANDI"},
};

}  // namespace

// Replaces each dotless ı (U+0131) with a plain i before searching and leaves every other
// character as it is; "ışık" becomes "işik".
QString HarfDuzelt(const QString& text)
{
    QString s = text;
    s.replace(QChar(0x0131), QLatin1Char('i'));
    return s;
}

Tseccari::Tseccari(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tseccari)
{
    ui->setupUi(this);
    // The lambda reads CalismaAlani when FormuHazirla calls it, not now. This is needed because
    // CalismaAlani is only assigned further down in this constructor.
    zui::FormuHazirla(this, [this] { return CalismaAlani(); });
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 11, false));
    sBitBtn2 = ui->sBitBtn2;
    sepettus = ui->sepettus;
    alinditus = ui->alinditus;
    onaylanditus = ui->onaylanditus;
    goruldutus = ui->goruldutus;
    parcalihazirlandi = ui->parcalihazirlandi;
    hazirlanditus = ui->hazirlanditus;
    sevktus = ui->sevktus;
    NEdit1 = ui->NEdit1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;

    // The eight buttons: picture, red bold text, hint.
    struct D {
        QPushButton* b;
        const char* ipucu;
        QColor renk;
    };
    // The order of this array decides each button's picture: the loop below hands out tur 0 to 7
    // in sequence, matching the cases in DugmeResmi.
    const D dugmeler[] = {
        {sBitBtn2, "Tüm Carileri Listeler", QColor(0x3D, 0x41, 0x4A)},
        {sepettus, "Sipariş sepetinde \r\nstok olan carileri listeler.", QColor(0x1F, 0x6F, 0xB5)},
        {alinditus, "Yeni Alınan \r\nSiparişleri Listeler", QColor(0x2E, 0x9E, 0x3E)},
        {onaylanditus, "Onaylanan Siparişler", QColor(0x0F, 0x8A, 0x7E)},
        {goruldutus, "Görülen Siparişler", QColor(0x7B, 0x4F, 0xB0)},
        {parcalihazirlandi, "Eksik Hazırlanan siparişler", QColor(0xE0, 0x8A, 0x00)},
        {hazirlanditus, "Hazırlanan Siparişler", QColor(0xC0, 0x6A, 0x00)},
        {sevktus, "Sevk Edilen Siparişler", QColor(0xB0, 0x2A, 0x2A)},
    };
    int tur = 0;
    for (const D& d : dugmeler) {
        d.b->setToolTip(QString::fromUtf8(d.ipucu));
        d.b->setIcon(DugmeResmi(d.renk, tur++));
        d.b->setIconSize(QSize(40, 40));
        // The style sheet is set before the font for the same reason as with the card captions
        // below, so the bold 27-point font survives.
        d.b->setStyleSheet(QStringLiteral("QPushButton { color: #FF0000; }"));
        d.b->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 27, true));
    }

    // The validator is parented to NEdit1, so it is released together with the edit.
    NEdit1->setValidator(new TBuyukHarf(NEdit1));
    NEdit1->setStyleSheet(QStringLiteral("QLineEdit { color: black; background-color: #F6F9FB; }"));
    NEdit1->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 20, false));
    // Lets eventFilter see NEdit1's key presses, which is how Return or Enter starts a search. The
    // destructor removes the filter again.
    NEdit1->installEventFilter(this);
    ui->Image1->setPixmap(AramaResmi());

    // The card: bold captions in the legend's colour ("Bakiye:" not bold).
    QFont baslik(QStringLiteral("MS Sans Serif"));
    baslik.setPixelSize(11);
    baslik.setBold(true);
    // Only labels whose object name starts with "CaptionLabel" are restyled. The value labels that
    // cxGrid1DBTableView1FocusedRecordChanged fills keep their own font.
    for (TLabel* l : ui->GroupBox1->findChildren<TLabel*>()) {
        if (!l->objectName().startsWith(QStringLiteral("CaptionLabel"))) continue;
        QFont f = baslik;
        if (l->text() == QStringLiteral("Bakiye:")) f.setBold(false);
        // The style sheet first: setting one takes a font given before it away.
        l->setStyleSheet(QStringLiteral("color: #434C58;"));
        l->setFont(f);
    }
    // The card stays hidden until a row is focused. cxGrid1DBTableView1FocusedRecordChanged shows
    // or hides it from then on.
    ui->GroupBox1->setVisible(false);
    // When the dialog is resized, the grid pane takes all the extra space and the card pane keeps
    // its size.
    ui->Splitter1->setStretchFactor(0, 1);
    ui->Splitter1->setStretchFactor(1, 0);

    // The list.
    CARILER = new TClientDataSet(this);
    CARILER->setObjectName(QStringLiteral("CARILER"));
    cxGrid1 = new DataGrid(ui->izgaraAlani);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    cxGrid1DBTableView1 = cxGrid1;
    ui->izgaraLayout->addWidget(cxGrid1);
    zui::KolonTablosuUygula(cxGrid1, kCariKolonlari);
    TGridOptions o = zui::ListeSecenekleri();
    o.RowHeight = 26;
    o.HeaderHeight = 30;
    cxGrid1->SetOptions(o);
    TGridStyles st = TGridStyles::Vs2010();
    st.GridLine = ColorFromTColor(14461583);  // the form's own grid line colour over the skin's
    cxGrid1->SetStyles(st);
    cxGrid1->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 15, false));
    // Counts the rows through the CARIKOD column, so the footer shows how many accounts the
    // current list holds.
    cxGrid1->SetFooterSummaries({TGridSummary{.Column = kOnEk + QStringLiteral("CARIKOD"), .Kind = TSummaryKind::Count}});
    cxGrid1->SetDataSet(CARILER);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    // Adds a popup action with the given caption and sets its object name, so each menu item can
    // be found by name like the other widgets.
    const auto oge = [this](const char* ad, const QString& baslik) {
        QAction* a = PopupMenu1->addAction(baslik);
        a->setObjectName(QString::fromLatin1(ad));
        return a;
    };
    C1 = oge("C1", QStringLiteral("Cari Özeti Göster"));
    PopupMenu1->addSeparator();
    B1 = oge("B1", QStringLiteral("Bakiyelerini Göster"));
    PopupMenu1->addSeparator();
    CariAlSatTablosuSatcl1 = oge("CariAlSatTablosuSatcl1", QStringLiteral("Cari Alış Satış Tablosu (Satıcılı)"));
    CariTopluAlacakVadeleri1 = oge("CariTopluAlacakVadeleri1", QStringLiteral("Cari Toplu Alacak Vadeleri"));
    cxGrid1->SetPopupMenu(PopupMenu1);

    // When there is no primary screen it falls back to 0,0,1920x1040. FormShow then sizes the
    // dialog to 1820x940 at 50,50.
    CalismaAlani = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->availableGeometry() : QRect(0, 0, 1920, 1040);
    };
    // Modal dialogs opened from this dialog go through this member, both in B1Click and in
    // TarihSor.
    ModalGoster = [](QDialog* d) { return d->exec(); };

    // Connects a button's click to a member function through gui::Guarded. One helper covers all
    // ten buttons.
    const auto bagla = [this](QPushButton* b, void (Tseccari::*f)()) {
        connect(b, &QPushButton::clicked, this, gui::Guarded([this, f](bool) { (this->*f)(); }));
    };
    bagla(Button1, &Tseccari::Button1Click);
    bagla(Button2, &Tseccari::Button2Click);
    bagla(sBitBtn2, &Tseccari::sBitBtn2Click);
    bagla(sepettus, &Tseccari::sepettusClick);
    bagla(alinditus, &Tseccari::alinditusClick);
    bagla(onaylanditus, &Tseccari::onaylanditusClick);
    bagla(goruldutus, &Tseccari::goruldutusClick);
    bagla(parcalihazirlandi, &Tseccari::parcalihazirlandiClick);
    bagla(hazirlanditus, &Tseccari::hazirlanditusClick);
    bagla(sevktus, &Tseccari::sevktusClick);
    connect(cxGrid1, &DataGrid::DoubleClicked, this, gui::Guarded([this] { cxGrid1DBTableView1DblClick(); }));
    connect(cxGrid1, &DataGrid::FocusedRecordChanged, this,
            gui::Guarded([this](int, int) { cxGrid1DBTableView1FocusedRecordChanged(); }));
    connect(C1, &QAction::triggered, this, gui::Guarded([this](bool) { C1Click(); }));
    connect(B1, &QAction::triggered, this, gui::Guarded([this](bool) { B1Click(); }));
    connect(CariAlSatTablosuSatcl1, &QAction::triggered, this, gui::Guarded([this](bool) { CariAlSatTablosuSatcl1Click(); }));
    connect(CariTopluAlacakVadeleri1, &QAction::triggered, this,
            gui::Guarded([this](bool) { CariTopluAlacakVadeleri1Click(); }));
    // Focus starts in the search box, so the user can type a name and press Enter straight away.
    NEdit1->setFocus();
}

Tseccari::~Tseccari()
{
    // The grid may still report focus changes while its children go; nothing here listens.
    cxGrid1->disconnect(this);
    // Removes the filter that the constructor installed on NEdit1, so the dying edit's key events
    // no longer reach this dialog.
    NEdit1->removeEventFilter(this);
}

// key is passed by reference. The key press is swallowed only if NEdit1KeyDown has set it to 0.
// Otherwise the event continues to QDialog::eventFilter and on to the edit.
bool Tseccari::eventFilter(QObject* watched, QEvent* e)
{
    if (watched == NEdit1 && e->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(e)->key();
        const Qt::KeyboardModifiers m = static_cast<QKeyEvent*>(e)->modifiers();
        gui::Guard([&] { NEdit1KeyDown(key, m); });
        if (key == 0) return true;
    }
    return QDialog::eventFilter(watched, e);
}

void Tseccari::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Only a show that the program asked for resizes the window. A spontaneous show, sent by the
    // window system, leaves the size the user chose alone.
    if (!e->spontaneous()) gui::Guard([this] { FormShow(); });
}

void Tseccari::keyPressEvent(QKeyEvent* e)
{
    // Escape would reject the dialog, and a rejected choice at login ends the program: the
    // ways out are the window's close button and "Vazgeç".
    if (e->matches(QKeySequence::Cancel) || e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    // Every other key, Enter included, keeps QDialog's default handling.
    QDialog::keyPressEvent(e);
}

void Tseccari::FormShow()
{
    // The dialog is placed 50 pixels in from the work area's origin and made 100 pixels smaller in
    // each direction. A 1920x1040 area gives 1820x940.
    const QRect alan = CalismaAlani();
    resize(alan.width() - 100, alan.height() - 100);
    move(50, 50);
}

// ---- counters -----------------------------------------------------------------------------------

void Tseccari::SepetSayisiYaz()
{
    // The copy is made before the call and moved into SepetSayisi, so bilgim itself is never
    // handed over.
    auto kopya = SonucKopyasi(bilgim);
    const int n = *SunucuCagir(bag, TAcilis::TekDeneme,
                               [&](TServerMethods1Client& px) { return px.SepetSayisi(std::move(kopya)); });
    // A count below 1 leaves the basket button without text: 0 shows nothing and 3 shows "3".
    sepettus->setText(n < 1 ? QString() : QString::number(n));
}

// t stays a fresh TTusSonuclari unless the server returns a record to copy, so a null answer still
// sets all six counters from t.
void Tseccari::TusSonuclari()
{
    auto kopya = SonucKopyasi(bilgim);
    TTusSonuclari t;
    SunucuCagir(bag, TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        if (TTusSonuclari* r = px.TusSonuclariVer(std::move(kopya))) t.Kopyala(*r);
    });
    alinditus->setText(QString::number(t.Alindi()));
    onaylanditus->setText(QString::number(t.Onaylandi()));
    goruldutus->setText(QString::number(t.Goruldu()));
    parcalihazirlandi->setText(QString::number(t.ParcaliHazirlandi()));
    hazirlanditus->setText(QString::number(t.Hazirlandi()));
    sevktus->setText(QString::number(t.SevkEdildi()));
}

// ---- lists ----------------------------------------------------------------------------------------

void Tseccari::ListeYukle(const std::function<TDBXReader*(TServerMethods1Client&, std::unique_ptr<TSonucBilgisi>)>& cagri)
{
    // The server is called before DisableControls, so a call that throws leaves CARILER as it was.
    // CARILER has no field defs, so OkuyucuKopyala takes the reader's whole table when the reader
    // has not been moved.
    SunucuCagir(bag, TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        TDBXReader* r = cagri(px, SonucKopyasi(bilgim));
        CARILER->DisableControls();
        TKontrolAc ac{CARILER};
        zui::OkuyucuKopyala(CARILER, r);
        FloatAlanBicimle(CARILER);
    });
    // BestFit sizes the columns to the rows just loaded. Focus then goes to the first visible row,
    // when there is one.
    cxGrid1DBTableView1->BestFit();
    if (cxGrid1DBTableView1->ViewRowCount() > 0) cxGrid1DBTableView1->SetFocusedRowIndex(0);
    // The card follows the list also when the focus stayed on row 0 or there is no row.
    cxGrid1DBTableView1FocusedRecordChanged();
}

void Tseccari::CariAraListele()
{
    // The search text is run through HarfDuzelt and then zui::Kirp. The lambda captures aranan by
    // reference, which holds because ListeYukle runs it before returning.
    const QString aranan = zui::Kirp(HarfDuzelt(NEdit1->text()));
    ListeYukle([&](TServerMethods1Client& px, std::unique_ptr<TSonucBilgisi> k) { return px.CariAra(std::move(k), aranan); });
}

void Tseccari::SiparisListele(int n)
{
    // n is the list code sent to CariSepetVer: 1 for the basket, and 2 to 7 for the six
    // order-status buttons, from alinditus to sevktus.
    ListeYukle([n](TServerMethods1Client& px, std::unique_ptr<TSonucBilgisi> k) { return px.CariSepetVer(std::move(k), n); });
}

void Tseccari::AramaKutusunaDon()
{
    // Selecting the whole text means the next search typed replaces the last one instead of adding
    // to it.
    NEdit1->selectAll();
    NEdit1->setFocus();
}

void Tseccari::NEdit1KeyDown(int& Key, Qt::KeyboardModifiers)
{
    // Any key other than Return or Enter returns at once and leaves Key unchanged, so the edit
    // handles it as usual.
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
    CariAraListele();
    AramaKutusunaDon();
}

void Tseccari::sBitBtn2Click()
{
    // The box is cleared first, so CariAra is sent an empty search, which is what this button
    // relies on to list every account.
    NEdit1->clear();
    CariAraListele();
    AramaKutusunaDon();
}

void Tseccari::sepettusClick()
{
    // Only the basket list sends focus back to the search box; the six status buttons leave it on
    // the button.
    SiparisListele(1);
    AramaKutusunaDon();
}

void Tseccari::alinditusClick() { SiparisListele(2); }
void Tseccari::onaylanditusClick() { SiparisListele(3); }
void Tseccari::goruldutusClick() { SiparisListele(4); }
void Tseccari::parcalihazirlandiClick() { SiparisListele(5); }
void Tseccari::hazirlanditusClick() { SiparisListele(6); }
void Tseccari::sevktusClick() { SiparisListele(7); }

// ---- card -------------------------------------------------------------------------------------------

void Tseccari::cxGrid1DBTableView1FocusedRecordChanged()
{
    DataGrid* v = cxGrid1DBTableView1;
    // No focused record, such as an empty list, hides the card instead of showing the last
    // account's details.
    if (v->FocusedRecord() < 0) {
        ui->GroupBox1->setVisible(false);
        return;
    }
    const auto d = [v](const char* alan) { return Metin(v->FocusedValue(QString::fromLatin1(alan))); };
    ui->carikod->setText(d("CARIKOD"));
    ui->cariadi->setText(d("CARIADI"));
    ui->yetkili->setText(d("YETKILI"));
    ui->ozelkod->setText(d("OZELKOD"));
    ui->anagrup->setText(d("ANAGRUP"));
    ui->altgrup->setText(d("ALTGRUP"));
    ui->adres1->setText(d("ADRES1"));
    ui->adres2->setText(d("ADRES2"));
    ui->ilce->setText(d("ILCE"));
    // District and province are joined with '/', so "A" and "B" give "A/B", and two nulls give a
    // lone "/".
    ui->ilce->setText(ui->ilce->text() + QLatin1Char('/') + d("IL"));
    ui->vergi->setText(d("VERGIDAIRESI"));
    ui->vergi->setText(ui->vergi->text() + QLatin1Char('/') + d("VERGINO"));
    ui->telefon1->setText(d("TEL1"));
    ui->telefon2->setText(d("TEL2"));
    ui->fax1->setText(d("FAX1"));
    ui->fax2->setText(d("FAX2"));
    ui->gsm->setText(d("GSM"));
    ui->email->setText(d("EMAIL"));
    const QVariant b = v->FocusedValue(QStringLiteral("TLBAKIYE"));
    double tl = 0;
    bool sayi = b.isValid() && !b.isNull() && b.typeId() != QMetaType::QString;
    if (sayi) {
        tl = b.toDouble(&sayi);
        sayi = sayi && std::isfinite(tl);
    }
    // A finite number such as 1234.5 is formatted with the pattern "#,###,##0.00", which gives two
    // decimals and grouped thousands.
    ui->bakiye->setText(sayi ? FormatFloat(QStringLiteral("#,###,##0.00"), tl) : Metin(b));
    // DURUM is appended after one space, so the balance line reads as the amount followed by the
    // state.
    ui->bakiye->setText(ui->bakiye->text() + QLatin1Char(' ') + d("DURUM"));
    ui->vade->setText(d("VADE"));
    ui->indirim->setText(d("INDIRIM"));
    ui->GroupBox1->setVisible(true);
}

// ---- choosing ---------------------------------------------------------------------------------------

void Tseccari::CariSec()
{
    DataGrid* v = cxGrid1DBTableView1;
    if (v->FocusedRecord() < 0) return;
    // HucreTamSayi throws when the cell holds no number. An account number of 0 or less returns
    // without choosing, and the dialog stays open.
    const int carino = zui::HucreTamSayi(v->FocusedValue(QStringLiteral("CARINO")), QStringLiteral("CARINO"));
    if (carino <= 0) return;
    // The three values are written into bilgim before accept, so the caller finds them set once
    // exec returns Accepted.
    bilgim->SetCARINO(carino);
    bilgim->Setcarikod(zui::HucreYazi(v->FocusedValue(QStringLiteral("CARIKOD"))));
    bilgim->SetCariAdi(zui::HucreYazi(v->FocusedValue(QStringLiteral("CARIADI"))));
    accept();
}

void Tseccari::Button1Click() { CariSec(); }
void Tseccari::cxGrid1DBTableView1DblClick() { CariSec(); }

void Tseccari::Button2Click()
{
    // Calls gui::ProcessEnd with 0 instead of rejecting the dialog.
    gui::ProcessEnd(0);
}

// ---- balances and reports -------------------------------------------------------------------------

void Tseccari::B1Click()
{
    DataGrid* v = cxGrid1DBTableView1;
    if (v->FocusedRecord() < 0) return;
    // Unlike CariSec and the report items, there is no check for a number above 0 here, so the
    // balances can open for account 0.
    const int carino = zui::HucreTamSayi(v->FocusedValue(QStringLiteral("CARINO")), QStringLiteral("CARINO"));
    std::unique_ptr<Tbakiyesiparisler> f(new Tbakiyesiparisler(this));
    // The balances dialog works on its own copy with the focused row's CARINO, so bilgim's chosen
    // account is left unchanged.
    std::unique_ptr<TSonucBilgisi> kopya = SonucKopyasi(bilgim);
    kopya->SetCARINO(carino);
    f->bagim = bag;
    f->bilgi = kopya.get();
    f->setWindowState(f->windowState() | Qt::WindowMaximized);
    // Customer type 2 also gets the ILKFIYAT column and F1. The three stock columns below are
    // shown for every type.
    if (bilgim->MusteriTipi() == 2) {
        f->Kolon("ILKFIYAT")->SetShown(true);
        f->F1->setVisible(true);
    }
    for (const char* a : {"ELDEKI", "ALINANSIPARIS", "VERILENSIPARIS"}) f->Kolon(a)->SetShown(true);
    // The balances are fetched before the dialog is shown modally, so it opens already filled.
    f->BakiyeAlalim();
    ModalGoster(f.get());
}

QString Tseccari::RaporDosyasi(int raporno, int carino)
{
    // Only digits (and a sign) come into the name, so the file stays in the folder.
    const qint64 no = qint64(raporno) + qint64(carino);
    return QDir(BelgelerKlasoruAl()).filePath(QStringLiteral("rapor") + QString::number(no) + QStringLiteral(".pdf"));
}

void Tseccari::RaporAc(int raporno, int carino, double tarih1, double tarih2, const QString& saticiadi)
{
    const QString yol = RaporDosyasi(raporno, carino);
    // An old file of the same name is removed first. Any earlier copy left there is never opened
    // in place of a new report.
    if (QFile::exists(yol)) QFile::remove(yol);
    QByteArray kopya;
    bool geldi = false;
    std::exception_ptr hata;
    // A connection that cannot be opened leaves here for the default error display.
    SunucuCagir(bag, TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        // Errors of the call itself are caught inside the lambda and kept in hata. geldi stays
        // false, and the failure is reported by BelgeAlinamadi instead of the default error
        // display.
        try {
            qint64 boy = 0;
            TStream* akim = px.RaporGetir(raporno, raporno, bilgim->Sirano(), carino, saticiadi, tarih1, tarih2, boy);
            // boy is filled in by RaporGetir. AkimKopyala reads the stream into kopya and returns
            // whether a whole report of that size was copied.
            geldi = AkimKopyala(akim, boy, kopya);
        } catch (...) {
            hata = std::current_exception();
        }
    });
    if (!geldi) {
        zui::BelgeAlinamadi(QStringLiteral("Rapor"), hata);
        return;
    }
    zui::BelgeKaydetVeAc(QStringLiteral("Rapor"), yol, kopya);
}

namespace {
// The date dialog with one picker or two; false when it was not confirmed.
bool TarihSor(Tseccari* sahip, bool ikiTarih, double& t1, double& t2)
{
    // With one date, the second label and picker are hidden and t2 takes t1's value, so the server
    // always receives two dates.
    std::unique_ptr<Ttarihsec> d(new Ttarihsec(sahip));
    if (!ikiTarih) {
        d->Label2->setVisible(false);
        d->DateTimePicker2->setVisible(false);
    }
    if (sahip->ModalGoster(d.get()) != QDialog::Accepted) return false;
    t1 = d->DateTimePicker1->Date();
    t2 = ikiTarih ? d->DateTimePicker2->Date() : t1;
    return true;
}
}  // namespace

void Tseccari::C1Click()
{
    DataGrid* v = cxGrid1DBTableView1;
    if (v->FocusedRecord() < 0) return;
    const int carino = zui::HucreTamSayi(v->FocusedValue(QStringLiteral("CARINO")), QStringLiteral("CARINO"));
    // The focused account must have a number above 0. Report 6 is asked for that account on a
    // single date, with the row's SATICISI as the salesperson.
    if (carino <= 0) return;
    const QString satici = zui::HucreYazi(v->FocusedValue(QStringLiteral("SATICISI")));
    double t1 = 0, t2 = 0;
    if (!TarihSor(this, false, t1, t2)) return;
    RaporAc(6, carino, t1, t2, satici);
}

void Tseccari::CariAlSatTablosuSatcl1Click()
{
    DataGrid* v = cxGrid1DBTableView1;
    if (v->FocusedRecord() < 0) return;
    // The focused row must hold an account number above 0. The report itself, report 7 over a
    // two-date range, is asked for bilgim's CARINO with the row's salesperson.
    const int carino = zui::HucreTamSayi(v->FocusedValue(QStringLiteral("CARINO")), QStringLiteral("CARINO"));
    if (carino <= 0) return;
    const QString satici = zui::HucreYazi(v->FocusedValue(QStringLiteral("SATICISI")));
    double t1 = 0, t2 = 0;
    if (!TarihSor(this, true, t1, t2)) return;
    RaporAc(7, bilgim->CARINO(), t1, t2, satici);
}

void Tseccari::CariTopluAlacakVadeleri1Click()
{
    // No row is needed here. Report 6 is asked with account 0, so it is saved as "rapor6.pdf".
    // Customer type 1 sends its own ADI as the salesperson, and every other type sends ".".
    double t1 = 0, t2 = 0;
    if (!TarihSor(this, false, t1, t2)) return;
    RaporAc(6, 0, t1, t2, bilgim->MusteriTipi() == 1 ? bilgim->ADI() : QStringLiteral("."));
}
