#include "girisformu.h"
#include "ui_girisformu.h"
#include "diyalogyardimci.h"

#include "dosyaindiru.h"
#include "formistekyeniu.h"
#include "girisformu_ayar.h"
#include "unit1_resimler.h"
#include "unit1_yardimci.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/gui/messagedialog.h"
#include "platform/gui/processend.h"
#include "platform/rtl/log.h"
#include "platform/os/beep.h"
#include "platform/widgets/busypicture.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"
#include "zelvo_hosts.h"

#include <QProxyStyle>
#include <QDir>
#include <QGraphicsDropShadowEffect>
#include <QKeyEvent>
#include <QPointer>
#include <QValidator>

#include <memory>

namespace {

// The boxes hold upper-case text: whatever is typed or pasted is shown in upper case.
class BuyukHarf : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& input, int&) const override {
        input = input.toUpper();
        return Acceptable;
    }
};

bool EnterMi(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

const char* const kBolum = "kullanici";

}  // namespace

namespace {
class TSifreStili : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        if (hint == SH_LineEdit_PasswordCharacter) return u'*';
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};
}  // namespace

Tgirisform::Tgirisform(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tgirisform) {
    ui->setupUi(this);
    zui::FormuHazirla(this);
    // A window without parent, so it has a taskbar button of its own while the main
    // window is not shown yet; a title and a close box only, like a tool window.
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(369, 554);
    setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 13, true));
    ui->RxLabel1->setFont(zui::YaziTipi(QStringLiteral("Arial"), 15, true));
    for (QWidget* w : std::initializer_list<QWidget*>{ui->Label1, ui->Label2, ui->adi, ui->sifre, ui->benihatirla,
                                                      ui->Button1, ui->Button2})
        w->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 13, true));

    ui->Image1->setPixmap(zui::GirisArkaPlani());
    ui->RxLabel1->setText(QStringLiteral("Zelvo Group Otomotiv San. ve Tic. A.Ş.\nOrganize Sanayi Bölgesi 12. Cadde No: 4\nNilüfer / BURSA\nsiparis@zelvogroup.com.tr\nTel: 0 (224) 000 00 00"));
    auto* golge = new QGraphicsDropShadowEffect(ui->RxLabel1);
    golge->setColor(Qt::white);
    golge->setOffset(1, 1);
    golge->setBlurRadius(0);
    ui->RxLabel1->setGraphicsEffect(golge);

    ui->adi->setValidator(new BuyukHarf(ui->adi));
    ui->sifre->setValidator(new BuyukHarf(ui->sifre));
    // A star for each character, as the box is declared. Set through a style of the box's
    // own: a style sheet property would be lost to any style sheet the program applies.
    auto* yildiz = new TSifreStili;
    yildiz->setParent(ui->sifre);
    ui->sifre->setStyle(yildiz);
    ui->adi->installEventFilter(this);
    ui->sifre->installEventFilter(this);

    RxGIFAnimator1 = new BusyPicture(this);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->setGeometry(170, 482, 28, 28);
    RxGIFAnimator1->hide();
    RxGIFAnimator1->setFocusPolicy(Qt::NoFocus);  // never in the tab order

    connect(ui->Button1, &QPushButton::clicked, this, [this] { gui::Guard([this] { Button1Click(); }); });
    connect(ui->Button2, &QPushButton::clicked, this, [this] { gui::Guard([this] { Button2Click(); }); });

    FormCreate();
    ui->adi->setFocus();
}

Tgirisform::~Tgirisform() = default;

QString Tgirisform::AyarDosyasiYolu() { return QDir(AyarKlasoruAl()).filePath(QStringLiteral("ayar.ini")); }

QString Tgirisform::SiteAdresi() { return QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST) + QLatin1Char('/'); }

QString Tgirisform::IstekAdresi(const QString& site, const QString& id) {
    return site + QStringLiteral("formmailgonder.aspx?carino=0&kullanici= &id=") + id;
}

void Tgirisform::FormCreate() {
    idsi = BilgisayarIdAl();
    AyarOku();
}

void Tgirisform::AyarOku() {
    TAyarDosyasi ini(AyarDosyasiYolu());
    if (!ini.Var())
        return;
    ini.Oku();
    ui->benihatirla->setChecked(ini.ReadBool(QLatin1String(kBolum), QStringLiteral("hatırla"), true));
    if (ui->benihatirla->isChecked()) {
        ui->adi->setText(ini.ReadString(QLatin1String(kBolum), QStringLiteral("isim"), QString()));
        ui->sifre->setText(ini.ReadString(QLatin1String(kBolum), QStringLiteral("sifre"), QString()));
    }
}

void Tgirisform::AyarKaydet() {
    TAyarDosyasi ini(AyarDosyasiYolu());
    ini.Oku();
    ini.WriteString(QLatin1String(kBolum), QStringLiteral("isim"), ui->adi->text());
    ini.WriteString(QLatin1String(kBolum), QStringLiteral("sifre"), ui->sifre->text());
    ini.WriteBool(QLatin1String(kBolum), QStringLiteral("hatırla"), ui->benihatirla->isChecked());
    if (!ini.Yaz())
        throw Exception(QStringLiteral("EIniFileException"),
                        QStringLiteral("Unable to write to %1").arg(QDir::toNativeSeparators(ini.Yol())));
}

bool Tgirisform::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && (watched == ui->adi || watched == ui->sifre)) {
        auto* ke = static_cast<QKeyEvent*>(event);
        int key = ke->key();
        gui::Guard([&] {
            if (watched == ui->adi)
                adiKeyDown(key, ke->modifiers());
            else
                sifreKeyDown(key, ke->modifiers());
        });
        if (key == 0)
            return true;  // swallowed
    }
    return QDialog::eventFilter(watched, event);
}

void Tgirisform::BosUyari(QLineEdit* kutu, const QString& metin) {
    os::MessageBeep(os::kBeepHand);
    ShowMessageBox(CreateMessageDialog(metin, mtWarning, mbOKOnly));
    kutu->selectAll();
    kutu->setFocus();
}

void Tgirisform::adiKeyDown(int& Key, Qt::KeyboardModifiers) {
    if (!EnterMi(Key))
        return;
    Key = 0;
    if (zui::Kirp(ui->adi->text()).isEmpty()) {
        BosUyari(ui->adi, QStringLiteral("Lütfen kullanıcı adını giriniz !"));
        return;
    }
    ui->sifre->selectAll();
    ui->sifre->setFocus();
}

void Tgirisform::sifreKeyDown(int& Key, Qt::KeyboardModifiers) {
    if (!EnterMi(Key))
        return;
    Key = 0;
    // While a login runs (the button is disabled) a second one would write the same record
    // from another thread and run the checks twice; Enter waits for the first to end.
    if (!ui->Button1->isEnabled())
        return;
    if (zui::Kirp(ui->sifre->text()).isEmpty()) {
        BosUyari(ui->sifre, QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
        return;
    }
    Button1Click();
}

void Tgirisform::MesgulGoster(bool goster) {
    // The wheel turns while it is visible.
    RxGIFAnimator1->setVisible(goster);
}

QString Tgirisform::DisIpAl() { return QStringLiteral("127.0.0.1"); }

void Tgirisform::Button1Click() {
    ui->Button1->setText(QStringLiteral("Bağlanıyor..."));
    ui->Button1->setEnabled(false);
    auto adres = std::make_shared<QString>();
    // The hand-over asks on the main thread whether the form is still there.
    AsyncGorev([form = QPointer<Tgirisform>(this), adres] {
        gui::Synchronize([&form] {
            if (form)
                form->MesgulGoster(true);
        });
        *adres = DisIpAl();
    }).Await(this, [this, adres] {
        ui->Button1->setText(QStringLiteral("Giriş!"));
        MesgulGoster(false);
        Devamet(*adres);
    });
}

void Tgirisform::Devamet(const QString& address) {
    if (zui::Kirp(address).isEmpty()) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyiniz !"), mtError, mbOKOnly, mbOK);
        ui->Button1->setEnabled(true);
        return;
    }
    Bilgim->SetDisip(address);
    bagim->Params()[QStringLiteral("HostName")] = QStringLiteral(ZELVO_SERVER_HOST);
    // The work gets its own clone and the identifier and hands back the account's record;
    // the login record is written here, on the main thread, in the completion.
    std::shared_ptr<TSQLConnection> klon(bagim->CloneConnection());
    auto kayit = std::make_shared<std::unique_ptr<TSonucBilgisi>>();
    AsyncGorev([klon, id = idsi, kayit] { *kayit = Baglan(klon.get(), id); }).Await(this, [this, kayit] {
        if (*kayit)
            Bilgim->Kopyala(**kayit);
        Kontroller(*kayit != nullptr);
    });
}

std::unique_ptr<TSonucBilgisi> Tgirisform::Baglan(TSQLConnection* klon, const QString& idsi) {
    std::unique_ptr<TSonucBilgisi> bilgi;
    SunucuCagir(klon, TAcilis::Sessiz, [&](TServerMethods1Client& proxy) {
        try {
            bilgi = SonucKopyasi(proxy.BuyukGetir(idsi));
        } catch (...) {
            // The form's checks tell the user what is missing; the cause goes to the log.
            rtl::LogSwallowed("Tgirisform::Baglan (BuyukGetir)");
            bilgi.reset();
        }
    });
    if (!bilgi)
        return nullptr;
    bilgi->SetBilgiSayarAdi(BilgisayarAdiAl());
    bilgi->SetBilgisayarKullanici(BilgisayarKullaniciAl());
    bilgi->SetIcip(IcipAl());
    bilgi->SetBILGISAYARID(BilgisayarIdAl());
    bilgi->SetDisip(DisIpAl());
    return bilgi;
}

void Tgirisform::Kontroller(bool basarili) {
    MesgulGoster(false);
    if (!basarili) {
        MesajGoster(QStringLiteral("Bağlantı Kurulamadı !"), mtError, mbOKOnly, mbOK);
        ui->Button1->setEnabled(true);
        ui->adi->selectAll();
        ui->adi->setFocus();
        return;
    }
    if (Bilgim->Version() != 1)
        GuncellemeIndir();
    if (!Bilgim->Varmi()) {
        IstekFormuAc(SiteAdresi());
        gui::ProcessEnd(0);
        return;
    }
    if (ui->adi->text() == Bilgim->ADI() && ui->sifre->text() == Bilgim->SIFRE()) {
        // A settings file that cannot be written is reported, but does not keep the user
        // out: the login goes on.
        try {
            AyarKaydet();
        } catch (...) {
            gui::ShowException(std::current_exception());
        }
        if (Bilgim->AKTIF() == 1) {
            if (Bilgim->MusteriTipi() == 1 || Bilgim->MusteriTipi() == 2) {
                // The account choice's counters are read before it is shown; when that
                // fails the error is shown and the login can be tried again, instead of
                // leaving the form with its button disabled.
                try {
                    CariSecimiYap();
                } catch (...) {
                    gui::ShowException(std::current_exception());
                    ui->Button1->setEnabled(true);
                    ui->adi->selectAll();
                    ui->adi->setFocus();
                    return;
                }
            }
            accept();
            return;
        }
    }
    MesajGoster(QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !"), mtWarning, mbOKOnly, mbOK);
    ui->Button1->setEnabled(true);
    ui->adi->selectAll();
    ui->adi->setFocus();
}

void Tgirisform::GuncellemeIndir() {
    std::unique_ptr<Tdosyaindir> form(Tdosyaindir::Yeni(this, Bilgim->Version()));
    form->exec();
}

void Tgirisform::IstekFormuAc(const QString& site) {
    std::unique_ptr<Tformistekyeni> form(new Tformistekyeni(this));
    form->setWindowTitle(QStringLiteral("Zelvo Group B2B İstek Formu"));
    form->Navigate(IstekAdresi(site, BilgisayarIdAl()));
    form->exec();
}

void Tgirisform::Button2Click() { gui::ProcessEnd(0); }
