#include "ui/ONAYSIPU.h"
#include "ui/diyalogyardimci.h"
#include "ui/hucredegeri.h"

#include "ui_ONAYSIPU.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/dbxreader.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/rtl/log.h"
#include "platform/widgets/radiogroup.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QList>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <memory>

namespace {
QFont Yazi(const QString& family, int pixels, bool bold = true)
{
    QFont f(family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}
}  // namespace

TONAYSIP::TONAYSIP(QWidget* AOwner, TSQLConnection* _c, const QString& mesaj, TSonucBilgisi* _sbilgi,
                   const QString& _toplam)
    : QDialog(AOwner), ui(new Ui::TONAYSIP), bagc(_c), sbilgi(_sbilgi), toplam(_toplam)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    // A tool window without the help button; closing it is a cancel.
    setWindowFlags((windowFlags() | Qt::Tool) & ~Qt::WindowContextHelpButtonHint);
    teslimbox = ui->teslimbox;
    boxkargo = ui->boxkargo;
    kargocombo = ui->kargocombo;
    uyarikargo = ui->uyarikargo;
    aciklamagir = ui->aciklamagir;
    Label1 = ui->Label1;
    Label2 = ui->Label2;
    Label3 = ui->Label3;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    setFont(Yazi(QStringLiteral("Tahoma"), 13));
    teslimbox->setFont(Yazi(QStringLiteral("Tahoma"), 16));
    boxkargo->setFont(Yazi(QStringLiteral("Tahoma"), 16));
    aciklamagir->setFont(Yazi(QStringLiteral("Tahoma"), 11));
    // The header in a fixed-pitch font, so that the padded colons line up.
    Label2->setFont(Yazi(QStringLiteral("Courier New"), 16));
    Label3->setFont(Yazi(QStringLiteral("Courier New"), 16));
    Label1->setFont(Yazi(QStringLiteral("Tahoma"), 20));
    Button1->setFont(Yazi(QStringLiteral("Tahoma"), 16));
    Button2->setFont(Yazi(QStringLiteral("Tahoma"), 16));
    kargo = new TClientDataSet(this);
    kargo->setObjectName(QStringLiteral("kargo"));

    connect(boxkargo, &RadioGroup::Clicked, this, gui::Guarded([this] { boxkargoClick(); }));
    // The user's choice only: the code selects a single company and runs the handler itself.
    connect(kargocombo, qOverload<int>(&QComboBox::activated), this, gui::Guarded([this](int) { kargocomboChange(); }));
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, [this] { reject(); });

    Label3->setText(mesaj);
    Label2->setText(BaslikYazisi(sbilgi->ADI(), sbilgi->CariAdi(), toplam));
    // A server error while filling the lists leaves the constructor; the form's own parts
    // are members and go with it.
    TeslimKargoTurleriAl();
    SekmeSirasiKur();
}

void TONAYSIP::SekmeSirasiKur()
{
    // The kinds' buttons are made after the form's other controls and would come last in
    // the Tab order, after "Hayır"; the order follows the form instead: kinds, company,
    // note, Evet, Hayır. Qt 6.4 moves a control only forward in the focus chain, so the
    // buttons are moved forward to follow the first group, which is in the chain for
    // that moment only.
    QList<QWidget*> sira{teslimbox};
    for (RadioGroup* g : {teslimbox, boxkargo})
        for (int i = 0; i < g->Count(); ++i) sira << g->Button(i);
    const Qt::FocusPolicy grup = teslimbox->focusPolicy();
    teslimbox->setFocusPolicy(Qt::TabFocus);
    for (qsizetype i = 1; i < sira.size(); ++i) QWidget::setTabOrder(sira[i - 1], sira[i]);
    teslimbox->setFocusPolicy(grup);
}

TONAYSIP::~TONAYSIP() = default;

QString TONAYSIP::BaslikYazisi(const QString& kullanici, const QString& cari, const QString& toplam)
{
    return QStringLiteral("Kullanıcı: ") + kullanici + QLatin1Char('\n') + QStringLiteral("Cari     : ") + cari +
           QLatin1Char('\n') + QStringLiteral("Tutar    : ") + toplam;
}

void TONAYSIP::TeslimKargoTurleriAl()
{
    std::unique_ptr<TSQLConnection> con(bagc->CloneConnection());
    SunucuCagir(con.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        TDBXReader* r = px.TeslimVer();
        teslimbox->Clear();
        while (r && r->Next()) teslimbox->AddItem(r->GetString(1), r->GetInt32(0));
        // The second kind is the usual one; with a single kind that one is selected.
        if (teslimbox->Count() > 0) teslimbox->SetItemIndex(1);

        r = px.KargoVer();
        FDolduruluyor = true;
        boxkargo->Clear();
        while (r && r->Next()) boxkargo->AddItem(r->GetString(1), r->GetInt32(0));
        FDolduruluyor = false;
    });
}

void TONAYSIP::KargolarAl(int tur)
{
    const bool alindi =
        SunucuCagir(bagc, TAcilis::Raporlu, [&](TServerMethods1Client& px) { kargo->CopyFromReader(px.KargolarVer(tur)); });
    if (!alindi) return;  // the combo keeps the previous kind's companies
    kargocombo->clear();
    kargocombo->addItem(QStringLiteral(" "));
    if (kargo->Active()) {
        TField* adi = kargo->FieldByName(QStringLiteral("ADI"));
        for (kargo->First(); !kargo->Eof(); kargo->Next()) kargocombo->addItem(adi->AsString());
    }
    if (kargocombo->count() == 2) {
        kargocombo->setCurrentIndex(1);
        kargocomboChange();
    }
}

void TONAYSIP::boxkargoClick()
{
    if (FDolduruluyor) return;
    uyarikargo->clear();
    if (boxkargo->ItemIndex() >= 0) KargolarAl(boxkargo->ItemNumber(boxkargo->ItemIndex()));
}

void TONAYSIP::kargocomboChange()
{
    try {
        kargo->First();
        if (kargo->Locate(QStringLiteral("ADI"), kargocombo->currentText()))
            uyarikargo->setText(kargo->FieldByName(QStringLiteral("UYARI"))->AsString());
        else
            uyarikargo->clear();
    } catch (...) {
        rtl::LogSwallowed("TONAYSIP::kargocomboChange");
        uyarikargo->clear();
    }
}

void TONAYSIP::Button1Click()
{
    if (teslimbox->ItemIndex() < 0) {
        MesajGoster(QStringLiteral("Lütfen Teslim Durumu Seçiniz !"), mtWarning, mbOKOnly, mbOK);
        return;
    }
    if (boxkargo->ItemIndex() < 0) {
        MesajGoster(QStringLiteral("Lütfen Kargo Türünü Seçiniz !"), mtWarning, mbOKOnly, mbOK);
        return;
    }
    if (kargocombo->currentIndex() <= 0) {
        MesajGoster(QStringLiteral("Lütfen Kargo  Seçiniz !"), mtWarning, mbOKOnly, mbOK);
        kargocombo->setFocus();
        return;
    }
    // Locate takes the first company of that name, also when two share it. A company that
    // is not found, or whose number cannot be read, is an error and the dialog stays open:
    // an order is never sent for a company number the list does not hold.
    zui::SatiraGit(kargo, QStringLiteral("ADI"), kargocombo->currentText());
    KN = zui::HucreTamSayi(kargo->FieldByName(QStringLiteral("SIRANO"))->Value(), QStringLiteral("SIRANO"));
    td = teslimbox->ItemNumber(teslimbox->ItemIndex());
    kt = boxkargo->ItemNumber(boxkargo->ItemIndex());
    accept();
}

void TONAYSIP::keyPressEvent(QKeyEvent* e)
{
    // Neither button is the default or the cancel button: Enter and Esc do not close it.
    if (e->key() == Qt::Key_Escape || e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
