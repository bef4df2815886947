/*
 * Builds the password-change request dialog. The constructor wires the widgets, centres the dialog
 * over its owner's window, takes its own clone of the caller's connection and a copy of the login
 * record, and fills the firm rows from the server. "Gönder" runs the required-field checks first,
 * then sends every field through the server as one mail, and confirms only when the call went
 * through; "Kapat" rejects. Both server calls go through SunucuCagir on the dialog's own clone,
 * never on `_c`.
 */
#include "ui/kullanicikayitu.h"
#include "ui/diyalogyardimci.h"

#include "ui_kullanicikayitu.h"

#include "unit1_yardimci.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/widgets/label.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QLineEdit>
#include <QPushButton>


Tkullanicikayit::Tkullanicikayit(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b)
    : QDialog(AOwner), ui(new Ui::Tkullanicikayit)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setObjectName(QStringLiteral("kullanicikayit"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 13, true));
    lblid = ui->lblid;
    firmaadi = ui->firmaadi;
    adres1 = ui->adres1;
    adres2 = ui->adres2;
    ilce = ui->ilce;
    sehir = ui->sehir;
    telefon = ui->telefon;
    fax = ui->fax;
    vd = ui->vd;
    vn = ui->vn;
    yetkili = ui->yetkili;
    kullaniciadi = ui->kullaniciadi;
    sifre = ui->sifre;
    mail = ui->mail;
    kargoambar = ui->kargoambar;
    Button2 = ui->Button2;
    Button1 = ui->Button1;
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    // The dialog is centred over the owner's top-level window. For example, a 1000×800 window at
    // (0,0) puts the 705×514 dialog's top-left corner at (148,143).
    resize(705, 514);
    if (AOwner) {
        const QRect r = AOwner->window()->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }

    // The dialog owns this clone for its whole life, and both server calls use it.
    con = std::unique_ptr<TSQLConnection>(_c->CloneConnection());
    Bilgim = std::make_unique<TSonucBilgisi>();
    // The fields are copied, so the dialog keeps no pointer to `_b` after construction.
    Bilgim->Kopyala(*_b);
    lblid->setText(QStringLiteral("Bilgisayar ID: ") + BilgisayarIdAl());
    kullaniciadi->setText(Bilgim->ADI());
    firmaadi->setText(Bilgim->CariAdi());
    FirmaBilgileriAl();
    setWindowTitle(QStringLiteral("Şifre Değiştirme İsteği"));
    firmaadi->setFocus();
}

Tkullanicikayit::~Tkullanicikayit() = default;

void Tkullanicikayit::FirmaBilgileriAl()
{
    SunucuCagir(con.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        const TMobilCariBilgisi* kart = px.MobilCariBilgisiGetir(0, BilgisayarIdAl());
        // With no card for this workstation id, the address, phone and tax rows stay empty. The
        // user and firm names were already taken from the login record.
        if (!kart) return;
        adres1->setText(kart->ADRES1());
        adres2->setText(kart->ADRES2());
        ilce->setText(kart->ILCE());
        sehir->setText(kart->SEHIR());
        telefon->setText(kart->TEL1());
        fax->setText(kart->FAX1());
        vd->setText(kart->VERGIDAIRESI());
        vn->setText(kart->VERGINO());
    });
}

bool Tkullanicikayit::IstekAlanlariTamamMi()
{
    // Only these nine fields are required. The second address, fax, tax office, tax number and
    // cargo depot may stay empty. The checks run in table order, so only the first empty field
    // from the top is reported.
    const struct {
        QLineEdit* alan;
        const char* mesaj;
    } kontroller[] = {
        {firmaadi, "Firma Adı boş olamaz !"},   {adres1, "Adres boş olamaz !"},
        {ilce, "İlçe Adı boş olamaz !"},        {sehir, "Şehir Adı boş olamaz !"},
        {telefon, "Telefon  boş olamaz !"},     {yetkili, "Yetkili  boş olamaz !"},
        {kullaniciadi, "Kullanıcı  boş olamaz !"}, {sifre, "Şifre  boş olamaz !"},
        {mail, "Mail  boş olamaz !"},
    };
    for (const auto& k : kontroller) {
        if (!zui::Kirp(k.alan->text()).isEmpty()) continue;
        k.alan->selectAll();
        k.alan->setFocus();
        // The messages are UTF-8 literals because they hold Turkish letters, hence fromUtf8.
        MesajGoster(QString::fromUtf8(k.mesaj), mtWarning, mbOKOnly, mbOK);
        return false;
    }
    return true;
}

void Tkullanicikayit::SifreIstegiGonder()
{
    const bool gitti = SunucuCagir(con.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        // Each value exactly as typed.
        px.MailGonserCari(BilgisayarIdAl(), QStringLiteral("Şifre Değiştirme İsteği"), firmaadi->text(), adres1->text(),
                          adres2->text(), ilce->text(), sehir->text(), telefon->text(), fax->text(), vd->text(),
                          vn->text(), yetkili->text(), kullaniciadi->text(), sifre->text(), mail->text(),
                          kargoambar->text());
    });
    // A false result from SunucuCagir ends the send without the confirmation box.
    if (!gitti) return;
    MesajGoster(QStringLiteral("İsteğiniz Gönderildi!"), mtInformation, mbOKOnly, mbOK);
}

void Tkullanicikayit::Button2Click()
{
    if (!IstekAlanlariTamamMi()) return;
    SifreIstegiGonder();
}

void Tkullanicikayit::Button1Click()
{
    // Nothing is sent; the dialog closes with Rejected.
    done(QDialog::Rejected);
}
