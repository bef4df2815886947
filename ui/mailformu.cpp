/*
 * Runs the mail dialog. The subject and text are checked first, then the text is turned into comma
 * text line by line. The send runs on a pool thread through AsyncGorev, using a fresh clone of the
 * source connection. MailGonder fetches the workstation's account card and sends it with the
 * subject and text. Its result comes back to the main thread through Await, which shows the
 * outcome and re-enables "Gönder". Until then, FGonderiliyor blocks a second send and every close.
 */
#include "ui/mailformu.h"
#include "ui/diyalogyardimci.h"

#include "ui_mailformu.h"

#include "unit1_yardimci.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/rtl/log.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/mobilstokunit.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

Tmailform::Tmailform(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b)
    : QDialog(AOwner), ui(new Ui::Tmailform)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setObjectName(QStringLiteral("mailform"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 11, false));
    baslik = ui->baslik;
    konu = ui->konu;
    Button2 = ui->Button2;
    Button1 = ui->Button1;
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    resize(671, 451);
    if (AOwner) {
        const QRect r = AOwner->window()->geometry();
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
    // Each send later makes its clone from this pointer, so the caller's connection must stay
    // alive for as long as the dialog can send.
    FKaynak = _c;
    con = std::shared_ptr<TSQLConnection>(_c->CloneConnection());
    Bilgim = std::make_unique<TSonucBilgisi>();
    Bilgim->Kopyala(*_b);
    baslik->setFocus();
}

Tmailform::~Tmailform() = default;

QStringList Tmailform::MemoSatirlari(const QString& metin)
{
    if (metin.isEmpty()) return {};
    QString m = metin;
    // CRLF pairs and the paragraph separator U+2029 both become plain line breaks before the
    // split.
    m.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m.replace(QChar(0x2029), QLatin1Char('\n'));
    QStringList l = m.split(QLatin1Char('\n'));
    // For example, "x\n" gives ["x"] and "\n" gives [""]. An empty text never reaches the split
    // and gives no lines at all.
    if (l.size() > 1 && l.last().isEmpty()) l.removeLast();
    return l;
}

QString Tmailform::VirgulluMetin(const QStringList& satirlar)
{
    // A single empty line becomes a pair of quotes, while an empty list joins to an empty string.
    if (satirlar.size() == 1 && satirlar.first().isEmpty()) return QStringLiteral("\"\"");
    QStringList parca;
    parca.reserve(satirlar.size());
    for (const QString& s : satirlar) {
        bool tirnak = false;
        for (QChar c : s) {
            // A space or control character (anything up to U+0020), a comma or a quote forces
            // quoting. For example, ["a b", "c"] gives "a b",c, and ab"c becomes "ab""c".
            if (c.unicode() <= 0x20 || c == QLatin1Char(',') || c == QLatin1Char('"')) {
                tirnak = true;
                break;
            }
        }
        if (!tirnak) {
            parca << s;
            continue;
        }
        QString q = s;
        q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        parca << QLatin1Char('"') + q + QLatin1Char('"');
    }
    return parca.join(QLatin1Char(','));
}

bool Tmailform::MailAlanlariTamamMi()
{
    if (zui::Kirp(baslik->text()).isEmpty()) {
        baslik->selectAll();
        baslik->setFocus();
        MesajGoster(QStringLiteral("Lütfen Başlık Giriniz !"), mtWarning, mbOKOnly, mbOK);
        return false;
    }
    if (zui::Kirp(konu->toPlainText()).isEmpty()) {
        konu->selectAll();
        konu->setFocus();
        MesajGoster(QStringLiteral("Lütfen Konu Giriniz !"), mtWarning, mbOKOnly, mbOK);
        return false;
    }
    return true;
}

bool Tmailform::MailGonder(TSQLConnection* con, const QString& baslik, const QString& konu)
{
    // The flag stays true unless a card was found and the send call returned. An exception inside
    // is logged and swallowed, so the caller sees only the flag.
    bool hata = true;
    SunucuCagir(con, TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        try {
            const QString id = BilgisayarIdAl();
            // The card stays the proxy's until MobilCariBilgisiGetir is called again.
            const TMobilCariBilgisi* kart = px.MobilCariBilgisiGetir(0, id);
            if (kart) {
                px.MailGonserCariNormal(id, baslik, kart->CARIADI(), kart->ADRES1(), kart->ADRES2(), kart->ILCE(),
                                        kart->SEHIR(), kart->TEL1(), kart->FAX1(), kart->VERGIDAIRESI(),
                                        kart->VERGINO(), kart->YETKILI(), kart->KULLANICIADI(), kart->SIFRE(),
                                        kart->MAIL(), QString(), konu);
                hata = false;
            }
        } catch (...) {
            rtl::LogSwallowed("Tmailform::MailGonder");
        }
    });
    return hata;
}

void Tmailform::Button2Click()
{
    // A click while a send runs, or with an empty field, starts nothing.
    if (FGonderiliyor || !MailAlanlariTamamMi()) return;
    FGonderiliyor = true;
    Button2->setEnabled(false);
    const QString b = baslik->text();
    const QString k = VirgulluMetin(MemoSatirlari(konu->toPlainText()));
    // The work's own copy `c` keeps this clone alive even if `con` is replaced later.
    con = std::shared_ptr<TSQLConnection>(FKaynak->CloneConnection());
    std::shared_ptr<TSQLConnection> c = con;
    // The pool thread writes `hata` and the completion reads it, and only after the work has
    // ended.
    auto hata = std::make_shared<bool>(true);
    // The subject and text are captured as values, so the pool thread reads no widget.
    AsyncGorev([c, b, k, hata] { *hata = MailGonder(c.get(), b, k); }).Await(this, [this, hata] {
        // The button stays disabled until the result has been read.
        gui::Guard([&] {
            if (*hata)
                MesajGoster(QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !"), mtError, mbOKOnly, mbOK);
            else
                MesajGoster(QStringLiteral("Mail Gönderildi !"), mtInformation, mbOKOnly, mbOK);
        });
        // Closing and sending open again only after the result has been shown.
        FGonderiliyor = false;
        Button2->setEnabled(true);
    });
}

void Tmailform::Button1Click()
{
    if (FGonderiliyor) return;
    done(QDialog::Rejected);
}

// QDialog routes accept, reject, Escape and the title bar's close through done(), so this single
// check holds all of them.
void Tmailform::done(int r)
{
    // Title bar, Escape and "Kapat" alike: no close while a send runs.
    if (FGonderiliyor) return;
    QDialog::done(r);
}
