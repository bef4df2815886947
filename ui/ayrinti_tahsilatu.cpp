// Collection detail dialog and the card-payment receipt.
//
// Decisions taken here:
// - The receipt is written beside its final name and renamed into place only when the
//   copy holds exactly the size the server announced: a receipt cut short, of size 0 or
//   failing on the way is never saved, and no half-written file is ever opened.
// - The receipt's path is built with the platform's path joining from the documents
//   folder and a name made of the decimal receipt number only.
// - A failure to open the connection is not caught (the default error display shows it).
//   A receipt that does not come whole (an error of the call, a size of 0, a copy of
//   another size) is said so ("Belge alınamadı !", with the error's text), and nothing is
//   opened, not even an older file of the same name that could not be deleted; one that
//   cannot be written, or was written but cannot be opened, gets a message giving the
//   file's full path.
#include "ui/ayrinti_tahsilatu.h"

#include "ui_ayrinti_tahsilatu.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/widgets/grid/datagrid.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "ui/diyalogyardimci.h"
#include "ui/kolontablosu.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

namespace {

// The collections' columns in the grid's order: name, field, shown, offered in the header
// menu, Tag (width weight), kind. No column has a caption of its own: the headers show the
// field names.
using K = TColumnKind;
using D = TGridColumnDef;
const std::vector<TGridColumnDef> kTahsilatKolonlari{
    D{.Name = "cxGridDBTableView11", .Field = "Tarih", .Tag = 1},
    D{.Name = "cxGridDBTableView12", .Field = "Türü", .Tag = 1},
    D{.Name = "cxGridDBTableView13", .Field = "Cins", .Tag = 1},
    D{.Name = "cxGridDBTableView14", .Field = "EvrakNo", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView15", .Field = "Vade", .Tag = 1},
    D{.Name = "cxGridDBTableView16", .Field = "Tutar", .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView17", .Field = "Kur", .Visible = false, .Chooser = false, .Tag = 1},
    D{.Name = "cxGridDBTableView18", .Field = "KurTL", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView19", .Field = "Açıklama", .Tag = 1},
    D{.Name = "cxGridDBTableView110", .Field = "Döviz Tutar", .Visible = false, .Chooser = false, .Tag = 1, .Kind = K::Number},
    D{.Name = "cxGridDBTableView111", .Field = "Ref", .Visible = false, .Tag = 1},
    D{.Name = "cxGridDBTableView112", .Field = "Saat", .Visible = false, .Tag = 1},
};

}  // namespace

Tayrinti_tahsilat::Tayrinti_tahsilat(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tayrinti_tahsilat)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    cxGrid2 = ui->cxGrid2;
    cxGridDBTableView1 = cxGrid2;
    belgeyaz = ui->belgeyaz;
    Kapat = ui->Kapat;
    Button2 = ui->Button2;
    belgeyaz->setVisible(false);
    TAH = new TClientDataSet(this);
    TAH->setObjectName(QStringLiteral("TAH"));
    KolonlariOlustur();
    cxGrid2->SetDataSet(TAH);
    ExcelDosyaAdiSor = [this] { return zui::ExcelDosyaAdiSor(this); };
    connect(belgeyaz, &QPushButton::clicked, this, gui::Guarded([this](bool) { belgeyazClick(); }));
    connect(Kapat, &QPushButton::clicked, this, gui::Guarded([this](bool) { KapatClick(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
}

Tayrinti_tahsilat::~Tayrinti_tahsilat()
{
}

void Tayrinti_tahsilat::KolonlariOlustur()
{
    zui::KolonTablosuUygula(cxGrid2, kTahsilatKolonlari);
    cxGrid2->SetOptions(zui::ListeSecenekleri());  // a footer row without totals
    cxGrid2->SetStyles(TGridStyles::Vs2010());
}

void Tayrinti_tahsilat::EnIyile()
{
    FloatAlanBicimle(TAH);
}

QString Tayrinti_tahsilat::BelgeYolu(const QString& klasor, int sirano)
{
    return QDir(klasor).filePath(QStringLiteral("sanalposodeme") + QString::number(sirano) + QStringLiteral(".pdf"));
}

void Tayrinti_tahsilat::belgeyazClick()
{
    const QString yol = BelgeYolu(BelgelerKlasoruAl(), sirano);
    if (QFileInfo::exists(yol)) QFile::remove(yol);
    QByteArray kopya;
    bool geldi = false;
    std::exception_ptr hata;
    // One attempt; a connection that cannot be opened reaches the default error display.
    SunucuCagir(con, TAcilis::TekDeneme, [&](TServerMethods1Client& px) {
        try {
            qint64 boy = 0;
            TStream* akim = px.SAnalPosPdfVer(sirano, boy);
            geldi = boy != 0 && AkimKopyala(akim, boy, kopya);
        } catch (...) {
            hata = std::current_exception();
        }
    });
    if (!geldi) {
        zui::BelgeAlinamadi(QStringLiteral("Belge"), hata);
        return;
    }
    zui::BelgeKaydetVeAc(QStringLiteral("Belge"), yol, kopya);
}

void Tayrinti_tahsilat::KapatClick()
{
    close();
}

void Tayrinti_tahsilat::Button2Click()
{
    zui::ExcelKaydet(*cxGrid2, ExcelDosyaAdiSor());
}
