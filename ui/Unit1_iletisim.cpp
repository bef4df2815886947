// Main window: the mail and password-change request dialogs of the general menu, the
// distributor's web site and the contact tab.
#include "ui/Unit1.h"

#include "ui/kullanicikayitu.h"
#include "ui/mailformu.h"

#include "platform/gui/guard.h"
#include "platform/os/shell.h"
#include "platform/widgets/tabcontrol.h"
#include "platform/widgets/webview.h"
#include "zelvo_hosts.h"

#include <QAction>
#include <QLineEdit>
#include <QUrl>

void TForm1::BaglaIletisim()
{
    connect(M1, &QAction::triggered, this, gui::Guarded([this](bool) { M1Click(); }));
    connect(N4, &QAction::triggered, this, gui::Guarded([this](bool) { N4Click(); }));
    connect(WebSitesi1, &QAction::triggered, this, gui::Guarded([this](bool) { WebSitesi1Click(); }));
    connect(tab_iletisim, &TTabSheet::Shown, this, gui::Guarded([this] { tab_iletisimShow(); }));
}

QString TForm1::WebAdresi(const QString& sayfa)
{
    return QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST) + QLatin1Char('/') + sayfa;
}

void TForm1::M1Click()
{
    std::unique_ptr<Tmailform> d(Tmailform::Ac(this, bagc.get(), sbilgi.get()));
    ModalGoster(d.get());
}

void TForm1::N4Click()
{
    KullaniciKayitGoster();
}

void TForm1::KullaniciKayitGoster()
{
    std::unique_ptr<Tkullanicikayit> d(Tkullanicikayit::Ac(this, bagc.get(), sbilgi.get()));
    ModalGoster(d.get());
}

void TForm1::WebSitesi1Click()
{
    // What the desktop makes of it is its own affair: no failure is reported.
    os::ShellOpenUrl(QUrl(WebAdresi()));
    araedit->selectAll();
    araedit->setFocus();
}

void TForm1::tab_iletisimShow()
{
    WebBrowser1->Navigate(WebAdresi(QStringLiteral("iletisim.html")));
}
