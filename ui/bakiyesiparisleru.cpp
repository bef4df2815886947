// Order balances.
//
// Decisions taken here:
// - A number read from the focused row (line numbers, quantities) that the cell does not
//   hold (a null, a text) raises a conversion error before anything is asked or sent: the
//   default error display shows it and no balance is changed with a made-up 0.
// - A load copies the server's table with the grid's view detached from the dataset's
//   changes, closes the connection and only then lets the view follow again; the footer of
//   the line the view then focuses is fetched on a closed connection, never inside the load.
// - Whatever fails inside a server operation, the proxy is released and the connection
//   closed before the error reaches the default error display.
// - The integer answers of the three changes carry no meaning the client could read: once
//   the call has returned, the list is loaded again and the success text follows (none after
//   a delete). A reload that fails leaves with its error before the success text.
// - A change whose call failed or whose answer was lost on its way back is still followed by
//   a reload, before its error is shown: the server may have made it, and only the server's
//   list tells. Such a change is never sent again by itself (the user sees the list and
//   decides).
#include "ui/bakiyesiparisleru.h"
#include "ui/diyalogyardimci.h"

#include "ui_bakiyesiparisleru.h"

#include "ui/bakiyedegistiru.h"
#include "ui/fiyatdegistiru.h"
#include "ui/hucredegeri.h"
#include "ui/okuyucukopya.h"
#include "ui/unit1_resimler.h"

#include "platform/data/clientdataset.h"
#include "platform/data/displayformat.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/messagedialog.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/grid/gridexport.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/label.h"
#include "platform/widgets/spinedit.h"
#include "platform/rtl/log.h"
#include "ui/kolontablosu.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QAction>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <exception>

namespace {

// Format of every total label except the grand total, which uses its own pattern below.
const QString kTutar = QStringLiteral("#,###,##0.00");
const QString kGenelToplam = QStringLiteral("#,###,##00.00");
// Column names are this prefix followed by the field name, so `Kolon` and the footer summaries can
// find a column from its field; a name in `kBakiyeKolonlari` that breaks this pattern cannot be
// reached that way.
const QString kOnEk = QStringLiteral("cxGridDBTableView1");

// The dataset's views follow it again when the load is left, also by an error.
struct TKontrolAc {
    // Built only right after `DisableControls`, so each destructor undoes exactly one disable.
    TClientDataSet* ds;
    ~TKontrolAc() { ds->EnableControls(); }
};


// The balances' columns in the grid's order: name, field, caption, shown, offered in the
// column chooser, width (none: the grid's), Tag (width weight), kind. The second IDNO
// column takes the name with a 1 after it.
using K = TColumnKind;
using D = TGridColumnDef;
// Applied once by `KolonlariOlustur`, before the dataset is attached to the grid; the DURUM
// entry's pictures come from `imagedurum`, so that list must already exist when this table is
// applied.
const std::vector<TGridColumnDef> kBakiyeKolonlari{
    D{.Name = "cxGridDBTableView1VERILISTARIHI", .Field = "VERILISTARIHI", .Caption = "Sipariş Tarihi", .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView1SIRANO", .Field = "SIRANO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 0, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1SIPARISNO", .Field = "SIPARISNO", .Caption = "Sipariş No", .Visible = false, .Chooser = false, .Width = 84, .Tag = 0},
    D{.Name = "cxGridDBTableView1TARIH", .Field = "TARIH", .Caption = "Tarih", .Visible = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView1AKTAR", .Field = "AKTAR", .Visible = false, .Chooser = false, .Width = 84, .Tag = 0},
    D{.Name = "cxGridDBTableView1STOKNO", .Field = "STOKNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 0, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1BARKOD", .Field = "BARKOD", .Caption = "Barkod", .Width = 196, .Tag = 2},
    D{.Name = "cxGridDBTableView1FINISHKOD", .Field = "FINISHKOD", .Caption = "FinishKod", .Width = 169, .Tag = 2},
    D{.Name = "cxGridDBTableView1OEMNO", .Field = "OEMNO", .Caption = "OEMNo", .Width = 178, .Tag = 2},
    D{.Name = "cxGridDBTableView1STOKADI", .Field = "STOKADI", .Caption = "Stok Açıklama", .Width = 291, .Tag = 3},
    D{.Name = "cxGridDBTableView1MIKTAR", .Field = "MIKTAR", .Caption = "Miktar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1BIRIMFIYAT", .Field = "BIRIMFIYAT", .Caption = "Birim Fiyat", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1ILKFIYAT", .Field = "ILKFIYAT", .Caption = "İlk Fiyat", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1TUTAR", .Field = "TUTAR", .Caption = "Tutar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMYAZI", .Field = "INDIRIMYAZI", .Caption = "İn.Oranı%", .Tag = 2, .Kind = K::Label},
    D{.Name = "cxGridDBTableView1INDIRIMORANI1", .Field = "INDIRIMORANI1", .Caption = "İn.Oranı%", .Visible = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMORANI2", .Field = "INDIRIMORANI2", .Visible = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMORANI3", .Field = "INDIRIMORANI3", .Visible = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMORANI4", .Field = "INDIRIMORANI4", .Visible = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1INDIRIMTUTAR", .Field = "INDIRIMTUTAR", .Caption = "İndirim Tutar", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1NETBIRIMFIYAT", .Field = "NETBIRIMFIYAT", .Caption = "Net Fiyat", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KDV", .Field = "KDV", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VERGITUTARI", .Field = "VERGITUTARI", .Caption = "Vergi Tutarı", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1NETTUTAR", .Field = "NETTUTAR", .Caption = "Net Tutar", .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KUR", .Field = "KUR", .Caption = "Kur", .Visible = false, .Width = 44, .Tag = 1},
    D{.Name = "cxGridDBTableView1KURTL", .Field = "KURTL", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VERENIDNO", .Field = "VERENIDNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1SAAT", .Field = "SAAT", .Caption = "Saat", .Visible = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView1TESLIMID", .Field = "TESLIMID", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KARGOID", .Field = "KARGOID", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1ACIKLAMA", .Field = "ACIKLAMA", .Caption = "Açıklama", .Visible = false, .Width = 84, .Tag = 1},
    D{.Name = "cxGridDBTableView1IDNO", .Field = "IDNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VERENSIRANO", .Field = "VERENSIRANO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VEREN", .Field = "VEREN", .Caption = "Veren", .Width = 133, .Tag = 1},
    D{.Name = "cxGridDBTableView1CARIKOD", .Field = "CARIKOD", .Caption = "Cari Kod", .Visible = false, .Chooser = false, .Width = 204, .Tag = 1},
    D{.Name = "cxGridDBTableView1CARIADI", .Field = "CARIADI", .Caption = "Cari Adı", .Visible = false, .Chooser = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM1", .Field = "OEM1", .Visible = false, .Width = 244, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM3", .Field = "OEM3", .Visible = false, .Width = 244, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM2", .Field = "OEM2", .Visible = false, .Width = 244, .Tag = 1},
    D{.Name = "cxGridDBTableView1OEM4", .Field = "OEM4", .Visible = false, .Width = 244, .Tag = 1},
    D{.Name = "cxGridDBTableView1STOK_STOKNO", .Field = "STOK_STOKNO", .Visible = false, .Chooser = false, .Width = 84, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1URETICIKODU", .Field = "URETICIKODU", .Visible = false, .Chooser = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1DIGERADI", .Field = "DIGERADI", .Visible = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1DPKOD", .Field = "DPKOD", .Visible = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1MARKA", .Field = "MARKA", .Caption = "Marka", .Visible = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1MODEL", .Field = "MODEL", .Caption = "Model", .Visible = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1ANAGRUP", .Field = "ANAGRUP", .Caption = "Ana Grup", .Visible = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1OZELKOD", .Field = "OZELKOD", .Caption = "Özel Kod", .Visible = false, .Width = 204, .Tag = 1},
    D{.Name = "cxGridDBTableView1PKOD", .Field = "PKOD", .Visible = false, .Width = 404, .Tag = 1},
    D{.Name = "cxGridDBTableView1TESLIM", .Field = "TESLIM", .Visible = false, .Chooser = false, .Width = 354, .Tag = 0},
    D{.Name = "cxGridDBTableView1KARGO", .Field = "KARGO", .Visible = false, .Chooser = false, .Width = 354, .Tag = 0},
    D{.Name = "cxGridDBTableView1TESLIMEDILEN", .Field = "TESLIMEDILEN", .Caption = "Teslim Edilen", .Width = 74, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1KALAN", .Field = "KALAN", .Caption = "Kalan Bakiye", .Width = 74, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1IDNO1", .Field = "IDNO", .Visible = false, .Chooser = false, .Tag = 0, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1STOKHAR_NO", .Field = "STOKHAR_NO", .Visible = false, .Chooser = false, .Tag = 0, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1ELDEKI", .Field = "ELDEKI", .Caption = "Eldeki", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1DURUM", .Field = "DURUM", .Caption = "Durum", .Tag = 1, .Kind = K::PictureByValue, .ImageMap = zui::DurumResimSirasi()},
    D{.Name = "cxGridDBTableView1ALINANSIPARIS", .Field = "ALINANSIPARIS", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView1VERILENSIPARIS", .Field = "VERILENSIPARIS", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
};

}  // namespace

// The grid is built in code rather than in the form: it goes in front of the layout's other
// widgets with stretch 1, so it takes the height the dialog gains.
Tbakiyesiparisler::Tbakiyesiparisler(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tbakiyesiparisler)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    _sipdurun = ui->_sipdurun;
    _teslimcinsi = ui->_teslimcinsi;
    _kargocinsi = ui->_kargocinsi;
    _kargo = ui->_kargo;
    _veren = ui->_veren;
    _sizin = ui->_sizin;
    _bizim = ui->_bizim;
    aratoplaml = ui->aratoplaml;
    indiriml = ui->indiriml;
    nettutarl = ui->nettutarl;
    vergil = ui->vergil;
    geneltoplaml = ui->geneltoplaml;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    SaveDialog1Filter = QStringLiteral("Excel (*.xls*)");

    // Created before anything can fetch or show a footer, because `DipBilgileriYaz` and
    // `SiparisDipAl` dereference it without a check.
    asagi = std::make_unique<TSiparisDipAyrinti>();  // FormCreate

    // Must come before `KolonlariOlustur`, which hands `imagedurum.get()` to the DURUM column.
    imagedurum = zui::DurumResimleri();

    bakiyesepet = new TClientDataSet(this);
    bakiyesepet->setObjectName(QStringLiteral("bakiyesepet"));
    cxGrid2 = new DataGrid(this);
    cxGrid2->setObjectName(QStringLiteral("cxGrid2"));
    // Both pointers name one object, so calls made through either one reach the same grid.
    cxGridDBTableView1 = cxGrid2;
    ui->anaLayout->insertWidget(0, cxGrid2, 1);
    // Columns first, then the dataset, so the grid binds its columns to the dataset's fields when
    // they arrive.
    KolonlariOlustur();
    cxGrid2->SetDataSet(bakiyesepet);

    // Legend bar.
    QFont efsane(QStringLiteral("MS Sans Serif"));
    efsane.setPixelSize(11);
    efsane.setBold(true);
    // The style sheet first: setting one takes a font given before it away.
    ui->Panel2->setStyleSheet(QStringLiteral("QLabel { color: #434C58; }"));
    ui->Panel2->setFont(efsane);
    // The legend shows the pairs in this order, so status 5 comes before 4; each picture comes
    // from the same status index the DURUM column maps.
    struct { int durum; const char* metin; } efsaneler[] = {
        {1, " Stok mevcut  "}, {2, " Telefon Açınız  "}, {3, " Yolda  "},
        {5, " Tedarik Sürecinde "}, {4, " Özel Sipariş  "}, {0, " Yok  "}};
    // Counts the pairs so that each icon and text label gets its own object name, from
    // durumikon0/durumyazi0 up to durumikon5/durumyazi5.
    int sira = 0;
    for (const auto& e : efsaneler) {
        auto* ikon = new TLabel(ui->Panel2);
        ikon->setObjectName(QStringLiteral("durumikon%1").arg(sira));
        ikon->setPixmap(zui::DurumIkonu(e.durum));
        auto* yazi = new TLabel(QString::fromUtf8(e.metin), ui->Panel2);
        yazi->setObjectName(QStringLiteral("durumyazi%1").arg(sira++));
        ui->efsaneLayout->addWidget(ikon);
        ui->efsaneLayout->addWidget(yazi);
    }
    // The stretch after the last pair keeps the legend packed at the left edge.
    ui->efsaneLayout->addStretch(1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    B1 = PopupMenu1->addAction(QStringLiteral("Bakiyeyi Sil"));
    B1->setObjectName(QStringLiteral("B1"));
    PopupMenu1->addSeparator();
    B2 = PopupMenu1->addAction(QStringLiteral("Bakiye Değiştir"));
    B2->setObjectName(QStringLiteral("B2"));
    PopupMenu1->addSeparator();
    F1 = PopupMenu1->addAction(QStringLiteral("Fiyat Değiştir"));
    F1->setObjectName(QStringLiteral("F1"));
    // Hidden at start; this file never shows it, so the price change can only be reached once some
    // other code makes the action visible.
    F1->setVisible(false);
    cxGrid2->SetPopupMenu(PopupMenu1);

    // Screen size, modal display and file-name prompt are held as replaceable functions; with no
    // primary screen the size falls back to 1920×1080.
    EkranGenisligi = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().width() : 1920;
    };
    EkranYuksekligi = [] {
        QScreen* s = QGuiApplication::primaryScreen();
        return s ? s->geometry().height() : 1080;
    };
    ModalGoster = [](QDialog* d) { return d->exec(); };
    // An empty name means the user cancelled; `Button2Click` then writes nothing.
    ExcelDosyaAdiSor = [this] { return QFileDialog::getSaveFileName(this, QString(), QString(), SaveDialog1Filter); };

    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
    connect(B1, &QAction::triggered, this, gui::Guarded([this](bool) { B1Click(); }));
    connect(B2, &QAction::triggered, this, gui::Guarded([this](bool) { B2Click(); }));
    connect(F1, &QAction::triggered, this, gui::Guarded([this](bool) { F1Click(); }));
    // Each change of the focused line fetches that line's footer from the server, through
    // `cxGridDBTableView1FocusedRecordChanged`.
    connect(cxGrid2, &DataGrid::FocusedRecordChanged, this,
            gui::Guarded([this](int, int) { cxGridDBTableView1FocusedRecordChanged(); }));
    // Resize events of the grid reach `eventFilter`, which refits the columns.
    cxGrid2->installEventFilter(this);
    resize(1284, 636);
}

Tbakiyesiparisler::~Tbakiyesiparisler()
{
    // The grid may still report focus changes while it goes; no footer is fetched then.
    cxGrid2->disconnect(this);
    cxGrid2->removeEventFilter(this);
}

void Tbakiyesiparisler::KolonlariOlustur()
{
    // Only the DURUM field gets an image list; every other column takes its kind from the table.
    zui::KolonTablosuUygula(cxGrid2, kBakiyeKolonlari, {{"DURUM", imagedurum.get()}});

    cxGrid2->SetOptions(zui::ListeSecenekleri());
    // The footer counts lines under the date column and sums the ordered and remaining quantities;
    // each column name must match a name in `kBakiyeKolonlari` exactly.
    cxGrid2->SetFooterSummaries({TGridSummary{.Column = kOnEk + QStringLiteral("VERILISTARIHI"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = kOnEk + QStringLiteral("MIKTAR"), .Kind = TSummaryKind::Sum},
                                 TGridSummary{.Column = kOnEk + QStringLiteral("KALAN"), .Kind = TSummaryKind::Sum}});
}

// Finds a column by its field name. For IDNO this is the column named without the trailing 1.
TGridColumn* Tbakiyesiparisler::Kolon(const char* alan) const
{
    return cxGrid2->ColumnByName(kOnEk + QString::fromLatin1(alan));
}

QVariant Tbakiyesiparisler::Odakta(const char* alan) const
{
    // Reads by field name, not by column name, from the focused record; the result is the cell's
    // raw value, possibly null.
    return cxGridDBTableView1->FocusedValue(QString::fromLatin1(alan));
}

// ---- load and totals ---------------------------------------------------------------------------

void Tbakiyesiparisler::BakiyeAlalim()
{
    // The whole copy runs inside the server call, while the reader from `BakiyelerVer2` can still
    // be read. Disabling comes first and `TKontrolAc` re-enables the views at the end of the
    // lambda, also when the copy throws.
    SunucuCagir(bagim, TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        TDBXReader* okuyucu = px.BakiyelerVer2(bilgi->CARINO());
        bakiyesepet->DisableControls();
        TKontrolAc ac{bakiyesepet};
        zui::OkuyucuKopyala(bakiyesepet, okuyucu);
        FloatAlanBicimle(bakiyesepet);
    });
    // Runs after `SunucuCagir` has returned, so the totals, and the footer texts written at their
    // end, are computed with the connection already closed.
    ToplamHesapla();
}

void Tbakiyesiparisler::ToplamHesapla()
{
    // Without an active dataset every total stays 0 and the labels still get written.
    double toplam = 0, indirim = 0;
    if (bakiyesepet->Active()) {
        bakiyesepet->DisableControls();
        TKontrolAc ac{bakiyesepet};
        TField* tutar = bakiyesepet->FieldByName(QStringLiteral("TUTAR"));
        TField* ind = bakiyesepet->FieldByName(QStringLiteral("INDIRIMTUTAR"));
        // Views are detached while the loop walks every row, so the grid does not follow each move
        // of the current record.
        for (bakiyesepet->First(); !bakiyesepet->Eof(); bakiyesepet->Next()) {
            // Each running sum is rounded after every addition, not once at the end.
            toplam = Yuvarla(toplam + tutar->AsFloat());
            indirim = Yuvarla(indirim + ind->AsFloat());
        }
    }
    // Worked example: TUTAR sum 1000.00 and INDIRIMTUTAR sum 150.00 give net 850.00, vergi =
    // Yuvarla(1020.00) − 850.00 = 170.00, and genel 1020.00.
    const double net = Yuvarla(toplam - indirim);
    aratoplaml->setText(FormatFloat(kTutar, toplam));
    indiriml->setText(FormatFloat(kTutar, indirim));
    // A flat 20 %, whatever rates the lines carry.
    const double vergi = Yuvarla(net * 1.2) - net;
    vergil->setText(FormatFloat(kTutar, vergi));
    // Rounding again keeps the grand total at the rounded sum, even if `vergi` picked up a
    // floating-point tail from the subtraction.
    const double genel = Yuvarla(net + vergi);
    nettutarl->setText(FormatFloat(kTutar, net));
    geneltoplaml->setText(FormatFloat(kGenelToplam, genel));
    // The footer shows whatever `asagi` last received: empty fields before the first fetch,
    // otherwise the most recently focused line.
    DipBilgileriYaz();
}

void Tbakiyesiparisler::DipBilgileriYaz()
{
    // Every field is written on each call, so nothing from an earlier line stays on screen once a
    // new footer has been copied.
    _sipdurun->setText(asagi->Durumu());
    _teslimcinsi->setText(asagi->TeslimCinsi());
    _kargocinsi->setText(asagi->KargoCinsi());
    _kargo->setText(asagi->Kargo());
    _veren->setText(asagi->Veren());
    // Texts of the server: a memo lays out no more than a label does.
    _sizin->setPlainText(ShownPart(asagi->SizinMesaj()));
    _bizim->setPlainText(ShownPart(asagi->BizimMesaj()));
}

void Tbakiyesiparisler::cxGridDBTableView1FocusedRecordChanged()
{
    // With no focused line, for example an empty list, the server is not asked and the last footer
    // stays.
    if (cxGridDBTableView1->FocusedRecord() < 0) return;
    // A null or non-integer IDNO throws here, before the server call.
    const int idno = zui::HucreTamSayi(Odakta("IDNO"), QStringLiteral("IDNO"));
    SiparisDipAl(asagi.get(), idno);
    DipBilgileriYaz();
}

void Tbakiyesiparisler::SiparisDipAl(TSiparisDipAyrinti* ayrinti, int siranosu)
{
    SunucuCagir(bagim, TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        // A null answer leaves `ayrinti` as it was, so the previous line's footer is shown again
        // by the caller.
        if (TSiparisDipAyrinti* d = px.SiparisAytintisiDip(0, siranosu)) ayrinti->Kopyala(*d);
    });
}

// ---- layout -----------------------------------------------------------------------------------

void Tbakiyesiparisler::Goster()
{
    // Example: on a 1920×1080 screen the dialog becomes 1820×930.
    resize(EkranGenisligi() - 100, EkranYuksekligi() - 150);
    // The top is the one the centring on the owner gives; a plain move would also keep the
    // dialog from being centred when it is shown.
    zui::OrtalaSoldan(this, 50);
}

void Tbakiyesiparisler::KolonAyarla()
{
    // Screens wider than 1152 px share the grid's width among the columns by their Tag weights;
    // narrower ones fit each column to its content.
    if (EkranGenisligi() > 1152) {
        // Begin/End brackets the width changes so the grid applies them together.
        cxGridDBTableView1->BeginUpdate();
        cxGridDBTableView1->ApplyTagWidths(cxGrid2->width());  // a Tag sum of 0 changes nothing
        cxGridDBTableView1->EndUpdate();
    } else {
        cxGridDBTableView1->BestFit();
    }
}

void Tbakiyesiparisler::cxGrid2Resize()
{
    KolonAyarla();
}

bool Tbakiyesiparisler::eventFilter(QObject* watched, QEvent* e)
{
    // The guard keeps an error from the refit from leaving the event filter; the event always goes
    // on to the base class and is never consumed here.
    if (watched == cxGrid2 && e->type() == QEvent::Resize) gui::Guard([this] { cxGrid2Resize(); });
    return QDialog::eventFilter(watched, e);
}

// ---- buttons ----------------------------------------------------------------------------------

void Tbakiyesiparisler::Button1Click()
{
    // Only closes the dialog; nothing is saved or sent.
    close();
}

void Tbakiyesiparisler::Button2Click()
{
    const QString ad = ExcelDosyaAdiSor();
    if (ad.isEmpty()) return;
    // The export writes the legacy workbook: the name gets the extension "xls".
    QFileInfo fi(ad);
    // Examples: "rapor" becomes "rapor.xls", "C:/a/rapor.xlsx" becomes "C:/a/rapor.xls", and
    // "a.b.csv" becomes "a.b.xls", because `completeBaseName` keeps everything before the last
    // dot.
    const QString dosya = fi.suffix().isEmpty()
                              ? ad + QStringLiteral(".xls")
                              : fi.path() + QLatin1Char('/') + fi.completeBaseName() + QStringLiteral(".xls");
    ExportGridToExcel(*cxGrid2, dosya);
}

// ---- changes ------------------------------------------------------------------------------------

void Tbakiyesiparisler::B1Click()
{
    // Without a focused line the menu item does nothing, and no question is asked.
    if (cxGridDBTableView1->FocusedRecord() < 0) return;
    const int stokno = zui::HucreTamSayi(Odakta("STOK_STOKNO"), QStringLiteral("STOK_STOKNO"));
    const int sirano = zui::HucreTamSayi(Odakta("SIRANO"), QStringLiteral("SIRANO"));
    const int stokharno = zui::HucreTamSayi(Odakta("STOKHAR_NO"), QStringLiteral("STOKHAR_NO"));
    const double miktar = zui::HucreSayi(Odakta("MIKTAR"), QStringLiteral("MIKTAR"));
    const double kalan = zui::HucreSayi(Odakta("KALAN"), QStringLiteral("KALAN"));
    const QString barkod = zui::HucreYazi(Odakta("BARKOD"));
    // The question's default button is No, so pressing Enter does not delete.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Silmek İstiyor musunuz ?"), mtConfirmation, mbYesNo, mbNo) != mrYes)
        return;
    BakiyeSil(stokno, sirano, stokharno, bilgi->CARINO(), barkod, miktar, kalan);
}

// Passes no success callback to `Degistir`, so a successful delete ends with the reload alone,
// without a message.
void Tbakiyesiparisler::BakiyeSil(int stokno, int sepetsirano, int siparissirano, int, const QString& barkod,
                                  double miktar, double bakiye)
{
    Degistir(
        [&](TServerMethods1Client& px, std::unique_ptr<TSonucBilgisi> kopya) {
            // The result copy is moved into the call, so every call gets a fresh copy from
            // `Degistir`.
            px.BakiyeDuzenle(std::move(kopya), stokno, sepetsirano, siparissirano, miktar, bakiye, barkod);
        },
        nullptr);
}

void Tbakiyesiparisler::B2Click()
{
    if (cxGridDBTableView1->FocusedRecord() < 0) return;
    const int stokno = zui::HucreTamSayi(Odakta("STOK_STOKNO"), QStringLiteral("STOK_STOKNO"));
    const int sirano = zui::HucreTamSayi(Odakta("SIRANO"), QStringLiteral("SIRANO"));
    const int stokharno = zui::HucreTamSayi(Odakta("STOKHAR_NO"), QStringLiteral("STOKHAR_NO"));
    const double miktar = zui::HucreSayi(Odakta("MIKTAR"), QStringLiteral("MIKTAR"));
    const double kalan = zui::HucreSayi(Odakta("KALAN"), QStringLiteral("KALAN"));
    const QString barkod = zui::HucreYazi(Odakta("BARKOD"));
    const QString aciklama = zui::HucreYazi(Odakta("ACIKLAMA"));
    const QString finishkod = zui::HucreYazi(Odakta("FINISHKOD"));
    const QString marka = zui::HucreYazi(Odakta("MARKA"));
    const QString model = zui::HucreYazi(Odakta("MODEL"));
    const double teslim = zui::HucreSayi(Odakta("TESLIMEDILEN"), QStringLiteral("TESLIMEDILEN"));
    const QString eldeki = zui::HucreYazi(Odakta("ELDEKI"));
    // Unlike the delete, this question defaults to Yes.
    if (MesajGoster(QStringLiteral("Sipariş Bakiyesini Değiştirmek İstiyor musunuz ?"), mtConfirmation, mbYesNo, mbYes)
        != mrYes)
        return;
    // Owned here and destroyed when this method returns, which is after `adet` has been read.
    std::unique_ptr<Tbakiyedegistir> d(new Tbakiyedegistir(this));
    d->barkod->setText(barkod);
    d->adi->setText(aciklama);
    d->finishkod->setText(finishkod);
    d->marka->setText(marka);
    d->model->setText(model);
    d->alinansiparis->setText(ZFloatToStr(miktar));
    d->teslimedilen->setText(ZFloatToStr(teslim));
    d->elimizde->setText(eldeki);
    // For customer type 0 the held quantity stays hidden in the dialog.
    if (bilgi->MusteriTipi() == 0) d->elimizde->setVisible(false);
    d->eskibakiye->setText(ZFloatToStr(kalan));
    // Any result other than Accepted, including closing the window, sends nothing.
    if (ModalGoster(d.get()) != QDialog::Accepted) return;
    const double yeni = d->adet->Value();
    // The new quantity goes to the server both as the quantity and as the balance.
    BakiyeGuncelle(stokno, sirano, stokharno, bilgi->CARINO(), barkod, yeni, yeni);
}

void Tbakiyesiparisler::BakiyeGuncelle(int stokno, int sepetsirano, int siparissirano, int, const QString& barkod,
                                       double miktar, double bakiye)
{
    Degistir(
        [&](TServerMethods1Client& px, std::unique_ptr<TSonucBilgisi> kopya) {
            px.BakiyeDegistir(std::move(kopya), stokno, sepetsirano, siparissirano, miktar, bakiye, barkod);
        },
        [] { MesajGoster(QStringLiteral("Bakiye Değiştirildi !"), mtInformation, mbOKOnly, mbOK); });
}

void Tbakiyesiparisler::F1Click()
{
    if (cxGridDBTableView1->FocusedRecord() < 0) return;
    const double miktar = zui::HucreSayi(Odakta("MIKTAR"), QStringLiteral("MIKTAR"));
    const double ind1 = zui::HucreSayi(Odakta("INDIRIMORANI1"), QStringLiteral("INDIRIMORANI1"));
    const double fiyat = zui::HucreSayi(Odakta("BIRIMFIYAT"), QStringLiteral("BIRIMFIYAT"));
    const int sirano = zui::HucreTamSayi(Odakta("SIRANO"), QStringLiteral("SIRANO"));
    const int stokharno = zui::HucreTamSayi(Odakta("STOKHAR_NO"), QStringLiteral("STOKHAR_NO"));
    const QString barkod = zui::HucreYazi(Odakta("BARKOD"));
    // The dialog opens filled with the line's current unit price and its first discount rate.
    std::unique_ptr<Tfiyatdegistir> d(new Tfiyatdegistir(this));
    d->_fiyat->SetValue(fiyat);
    d->_iskonto->SetValue(ind1);
    if (ModalGoster(d.get()) != QDialog::Accepted) return;
    const double indirim = d->_iskonto->Value();
    const double yeniFiyat = d->_fiyat->Value();
    // The line's quantity is sent both as the quantity and as the balance, so only the price and
    // the discount change.
    FiyatGuncelle(0, sirano, stokharno, bilgi->CARINO(), barkod, miktar, miktar, yeniFiyat, indirim);
}

void Tbakiyesiparisler::FiyatGuncelle(int stokno, int sepetsirano, int siparissirano, int, const QString& barkod,
                                      double miktar, double bakiye, double fiyat, double indirim)
{
    Degistir(
        [&](TServerMethods1Client& px, std::unique_ptr<TSonucBilgisi> kopya) {
            px.BakiyeFiyatDegistir(std::move(kopya), stokno, sepetsirano, siparissirano, miktar, bakiye, barkod, fiyat,
                                   indirim);
        },
        [] {
            // A plain message box with its own "Bilgi" title rather than `MesajGoster`.
            TMessageBox kutu = CreatePlainMessage(QStringLiteral("Fiyat Değiştirildi !"));
            kutu.Title = QStringLiteral("Bilgi");
            kutu.Type = mtInformation;
            ShowMessageBox(kutu);
        });
}

// Shared by the delete, balance change and price change paths. `cagri` makes the one server call,
// and `yapildi` is an optional success step that may be null.
void Tbakiyesiparisler::Degistir(const std::function<void(TServerMethods1Client&, std::unique_ptr<TSonucBilgisi>)>& cagri,
                                 const std::function<void()>& yapildi)
{
    // An error from the call itself is kept here instead of leaving the lambda, so `SunucuCagir`
    // finishes its cleanup normally before the reload starts.
    std::exception_ptr cagriHatasi;
    // Not open: the error leaves here, nothing was sent and the list stays as it is.
    SunucuCagir(bagim, TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        try {
            // `SonucKopyasi` makes a new result copy from `bilgi` for this one call.
            cagri(px, SonucKopyasi(bilgi));
        } catch (...) {
            cagriHatasi = std::current_exception();
        }
    });
    if (cagriHatasi) {
        // An answer lost on its way back may belong to a change the server made: the list is
        // loaded again before the error is shown. The call is not repeated.
        try {
            // A reload that fails now is logged and dropped, so the error shown afterwards is the
            // one from the change itself.
            BakiyeAlalim();
        } catch (...) {
            rtl::LogSwallowed("Tbakiyesiparisler::Degistir (yeniden yükleme)");
        }
        // The kept error reaches the default error display, and `yapildi` is skipped.
        std::rethrow_exception(cagriHatasi);
    }
    // On success, a failing reload throws from here, so neither the list's new totals nor the
    // success text follow.
    BakiyeAlalim();
    if (yapildi) yapildi();
}
