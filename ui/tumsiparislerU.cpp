// Order movements dialog.
//
// Decisions taken here:
// - The four pictures of the status list that no status number shows (places 3, 6, 7 and
//   9) are neutral marks; the six states use the legend's pictures.
#include "ui/tumsiparislerU.h"

#include "ui_tumsiparislerU.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxreader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagelist.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/utils.h"
#include "ui/diyalogyardimci.h"
#include "ui/unit1_resimler.h"

#include <QPainter>
#include <QPushButton>

namespace {

QPixmap DurumResmi(int durum)
{
    QPixmap p(24, 24);
    p.fill(Qt::transparent);
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    if (durum >= 0) {
        c.drawPixmap(QRect(2, 2, 20, 20), zui::DurumIkonu(durum));
    } else {
        c.setPen(QPen(QColor(0x9A, 0x9A, 0x9A), 1.5));
        c.setBrush(QColor(0xE4, 0xE4, 0xE4));
        c.drawEllipse(QRectF(5.5, 5.5, 13, 13));
    }
    return p;
}

}  // namespace

Ttumsiparisler::Ttumsiparisler(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Ttumsiparisler)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid1 = ui->cxGrid1;
    cxGridDBTableView1 = cxGrid1;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    bakiyesepet = new TClientDataSet(this);
    bakiyesepet->setObjectName(QStringLiteral("bakiyesepet"));
    // Picture place -> state: 0 Var, 1 Özel Sipariş, 2 Yolda, 4 Yok, 5 Tedarik Sürecinde,
    // 8 Telefon Açınız; 3, 6, 7 and 9 belong to no state.
    imagedurum = std::make_unique<TImageList>(24, 24);
    const int durumlar[10] = {1, 4, 3, -1, 0, 5, -1, -1, 2, -1};
    for (int d : durumlar) imagedurum->Add(DurumResmi(d));
    KolonlariOlustur();
    cxGrid1->SetDataSet(bakiyesepet);
    ExcelDosyaAdiSor = [this] { return zui::ExcelDosyaAdiSor(this); };
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
}

Ttumsiparisler::~Ttumsiparisler()
{
}

void Ttumsiparisler::KolonlariOlustur()
{
    using K = TColumnKind;
    const QString p = QStringLiteral("cxGridDBTableView1");
    int sira = 0;
    const auto kolon = [&](const char* alan, const QString& baslik, int width, K kind = K::Text) {
        return TGridColumnDef{.Name = p + QString::fromLatin1(alan), .Field = QString::fromLatin1(alan),
                              .Caption = baslik, .Width = width, .Kind = kind};
    };
    const auto gizli = [&](const char* alan, const QString& baslik, bool secilir) {
        // IDNO has two columns: the names are kept apart by their place.
        return TGridColumnDef{.Name = p + QString::fromLatin1(alan) + QString::number(++sira),
                              .Field = QString::fromLatin1(alan), .Caption = baslik, .Visible = false,
                              .Chooser = secilir};
    };
    TGridColumnDef durum = kolon("DURUM", QStringLiteral("Durum"), -1, K::PictureByValue);
    durum.Images = imagedurum.get();
    durum.ImageMap = {{QStringLiteral("0"), 4}, {QStringLiteral("1"), 0}, {QStringLiteral("2"), 8},
                      {QStringLiteral("3"), 2}, {QStringLiteral("4"), 1}, {QStringLiteral("5"), 5}};
    cxGrid1->AddColumns(std::vector<TGridColumnDef>{
        kolon("VERILISTARIHI", QStringLiteral("Sipariş Tarihi"), 84),
        kolon("BARKOD", QStringLiteral("Barkod"), 196),
        kolon("FINISHKOD", QStringLiteral("FinishKod"), 169),
        kolon("OEMNO", QStringLiteral("OEMNo"), 178),
        kolon("STOKADI", QStringLiteral("Stok Açıklama"), 291),
        kolon("MIKTAR", QStringLiteral("Miktar"), 84, K::Number),
        kolon("BIRIMFIYAT", QStringLiteral("Birim Fiyat"), 84, K::Number),
        kolon("TUTAR", QStringLiteral("Tutar"), 84, K::Number),
        kolon("INDIRIMORANI1", QStringLiteral("İn.Oranı%"), 84, K::Number),
        kolon("NETBIRIMFIYAT", QStringLiteral("Net Fiyat"), 84, K::Number),
        kolon("KDV", QString(), 84, K::Number),
        kolon("VERGITUTARI", QStringLiteral("Vergi Tutarı"), 84, K::Number),
        kolon("NETTUTAR", QStringLiteral("Net Tutar"), 84, K::Number),
        kolon("VEREN", QStringLiteral("Veren"), 133),
        kolon("TESLIMEDILEN", QStringLiteral("Teslim Edilen"), 74, K::Number),
        kolon("KALAN", QStringLiteral("Kalan Bakiye"), 74, K::Number),
        durum,
        // hidden, offered to the user
        gizli("TARIH", QStringLiteral("Tarih"), true),
        gizli("KUR", QStringLiteral("Kur"), true),
        gizli("SAAT", QStringLiteral("Saat"), true),
        gizli("ACIKLAMA", QStringLiteral("Açıklama"), true),
        gizli("OEM1", QString(), true),
        gizli("OEM3", QString(), true),
        gizli("OEM2", QString(), true),
        gizli("OEM4", QString(), true),
        gizli("DIGERADI", QString(), true),
        gizli("DPKOD", QString(), true),
        gizli("MARKA", QStringLiteral("Marka"), true),
        gizli("MODEL", QStringLiteral("Model"), true),
        gizli("ANAGRUP", QStringLiteral("Ana Grup"), true),
        gizli("OZELKOD", QStringLiteral("Özel Kod"), true),
        gizli("PKOD", QString(), true),
        // hidden, not offered
        gizli("SIRANO", QString(), false),
        gizli("SIPARISNO", QStringLiteral("Sipariş No"), false),
        gizli("AKTAR", QString(), false),
        gizli("STOKNO", QString(), false),
        gizli("ILKFIYAT", QStringLiteral("İlk Fiyat"), false),
        gizli("INDIRIMORANI2", QString(), false),
        gizli("INDIRIMORANI3", QString(), false),
        gizli("INDIRIMTUTAR", QStringLiteral("İndirim Tutar"), false),
        gizli("KURTL", QString(), false),
        gizli("VERENIDNO", QString(), false),
        gizli("TESLIMID", QString(), false),
        gizli("KARGOID", QString(), false),
        gizli("IDNO", QString(), false),
        gizli("VERENSIRANO", QString(), false),
        gizli("CARIKOD", QStringLiteral("Cari Kod"), false),
        gizli("CARIADI", QStringLiteral("Cari Adı"), false),
        gizli("STOK_STOKNO", QString(), false),
        gizli("URETICIKODU", QString(), false),
        gizli("TESLIM", QString(), false),
        gizli("KARGO", QString(), false),
        gizli("IDNO", QString(), false),
        gizli("STOKHAR_NO", QString(), false),
        gizli("ELDEKI", QStringLiteral("Eldeki"), false),
        gizli("ALINANSIPARIS", QString(), false),
        gizli("VERILENSIPARIS", QString(), false),
    });
    TGridOptions o = cxGrid1->Options();
    o.ReadOnly = true;
    o.IncSearch = true;
    o.FilterButtons = true;
    o.QuickCustomization = true;
    o.GroupByBox = false;
    o.HeaderHeight = 40;
    o.RowHeight = 40;
    o.Footer = true;
    o.ColumnAutoWidth = true;  // columns stretched to the grid's width
    cxGrid1->SetOptions(o);
    cxGrid1->SetStyles(TGridStyles::Vs2010());
    cxGrid1->SetFooterSummaries({TGridSummary{.Column = p + QStringLiteral("VERILISTARIHI"), .Kind = TSummaryKind::Count},
                                 TGridSummary{.Column = p + QStringLiteral("MIKTAR"), .Kind = TSummaryKind::Sum},
                                 TGridSummary{.Column = p + QStringLiteral("KALAN"), .Kind = TSummaryKind::Sum}});
}

void Ttumsiparisler::Getir()
{
    bagim->Open();  // one attempt; a failure reaches the default error display
    struct TKapat {
        TSQLConnection* c;
        ~TKapat() { c->Close(); }
    } kapat{bagim.get()};
    TServerMethods1Client px(bagim->DBXConnection());
    TDBXReader* okuyucu = px.TumSiparislerVer(bilgi->CARINO(), stokno);
    bakiyesepet->DisableControls();
    try {
        bakiyesepet->CopyFromReader(okuyucu);
        FloatAlanBicimle(bakiyesepet);
    } catch (...) {
        bakiyesepet->EnableControls();
        throw;
    }
    bakiyesepet->EnableControls();
}

void Ttumsiparisler::Goster()
{
    const QSize ekran = zui::EkranBoyutu();
    resize(ekran.width() - 100, ekran.height() - 150);
    move(50, 50);  // the frame's corner, not the client area's
}

void Ttumsiparisler::Button1Click()
{
    close();
}

void Ttumsiparisler::Button2Click()
{
    zui::ExcelKaydet(*cxGrid1, ExcelDosyaAdiSor());
}
