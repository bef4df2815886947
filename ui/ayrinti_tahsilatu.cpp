// Collection detail dialog and the card-payment receipt.
//
// Decisions taken here:
// - The receipt is written beside its final name and renamed into place only when the
//   copy holds exactly the size the server announced: a receipt cut short, of size 0 or
//   failing on the way is never saved, and no half-written file is ever opened.
// - The receipt's path is built with the platform's path joining from the documents
//   folder and a name made of the decimal receipt number only.
// - A failure to open the connection is not caught (the default error display shows it);
//   every failure of the download itself is swallowed (logged) and shows nothing.
#include "ui/ayrinti_tahsilatu.h"

#include "ui_ayrinti_tahsilatu.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/os/shell.h"
#include "platform/rtl/log.h"
#include "platform/widgets/grid/datagrid.h"
#include "server/proxim.h"
#include "server/utils.h"
#include "ui/diyalogyardimci.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QSaveFile>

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
    const QString p = QStringLiteral("cxGridDBTableView1");
    int sira = 0;
    // No column has a caption of its own: the headers show the field names.
    const auto kolon = [&](const QString& alan, bool gorunur, bool secilir, TColumnKind kind = TColumnKind::Text) {
        return TGridColumnDef{.Name = p + QString::number(++sira), .Field = alan, .Visible = gorunur,
                              .Chooser = secilir, .Kind = kind};
    };
    using K = TColumnKind;
    cxGrid2->AddColumns(std::vector<TGridColumnDef>{
        kolon(QStringLiteral("Tarih"), true, true),
        kolon(QStringLiteral("Türü"), true, true),
        kolon(QStringLiteral("Cins"), true, true),
        kolon(QStringLiteral("EvrakNo"), false, true),
        kolon(QStringLiteral("Vade"), true, true),
        kolon(QStringLiteral("Tutar"), true, true, K::Number),
        kolon(QStringLiteral("Kur"), false, false),
        kolon(QStringLiteral("KurTL"), false, false, K::Number),
        kolon(QStringLiteral("Açıklama"), true, true),
        kolon(QStringLiteral("Döviz Tutar"), false, false, K::Number),
        kolon(QStringLiteral("Ref"), false, true),
        kolon(QStringLiteral("Saat"), false, true),
    });
    TGridOptions o = cxGrid2->Options();
    o.ReadOnly = true;
    o.GroupByBox = false;
    o.HeaderHeight = 40;
    o.RowHeight = 40;
    o.Footer = true;  // a footer row without totals
    cxGrid2->SetOptions(o);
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
    con->Open();  // one attempt; a failure reaches the default error display
    QString yazilamadi;
    {
        struct TKapat {
            TSQLConnection* c;
            ~TKapat() { c->Close(); }
        } kapat{con};
        TServerMethods1Client px(con->DBXConnection());
        try {
            qint64 boy = 0;
            TStream* akim = px.SAnalPosPdfVer(sirano, boy);
            QByteArray kopya;
            if (boy != 0 && AkimKopyala(akim, boy, kopya)) {
                QDir().mkpath(QFileInfo(yol).absolutePath());  // a desktop without its documents folder yet
                QSaveFile dosya(yol);
                // A receipt that arrived but cannot be written is said so, never dropped in silence.
                if (!dosya.open(QIODevice::WriteOnly) || dosya.write(kopya) != kopya.size() || !dosya.commit())
                    yazilamadi = QStringLiteral("Belge kaydedilemedi: %1 (%2)").arg(QDir::toNativeSeparators(yol), dosya.errorString());
            }
        } catch (...) {
            rtl::LogSwallowed("belgeyazClick");
        }
    }
    if (!yazilamadi.isEmpty()) {
        MesajGoster(yazilamadi, mtError, mbOKOnly, mbOK);
        return;
    }
    if (QFileInfo(yol).isFile()) os::ShellOpen(yol);
}

void Tayrinti_tahsilat::KapatClick()
{
    close();
}

void Tayrinti_tahsilat::Button2Click()
{
    zui::ExcelKaydet(*cxGrid2, ExcelDosyaAdiSor());
}
