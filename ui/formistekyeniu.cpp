/*
 * Builds the access-request dialog: a web view placed in the form's holder, a Navigate that
 * records the address before loading it, and a button that closes the dialog.
 */
#include "formistekyeniu.h"
#include "ui_formistekyeniu.h"
#include "diyalogyardimci.h"

#include "unit1_yardimci.h"

#include "platform/gui/guard.h"
#include "platform/widgets/webview.h"

Tformistekyeni::Tformistekyeni(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tformistekyeni) {
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 11, false));
    auto* tarayici = new WebView(ui->sitemYeri);
    tarayici->setObjectName(QStringLiteral("sitem"));
    ui->sitemLayout->addWidget(tarayici);
    sitem = tarayici;
    connect(ui->Button1, &QPushButton::clicked, this, [this] { gui::Guard([this] { Button1Click(); }); });
}

Tformistekyeni::~Tformistekyeni() = default;

void Tformistekyeni::Navigate(const QString& address) {
    FAdres = address;
    // sitem always holds the WebView made in the constructor, so this cast matches the widget's
    // real type.
    static_cast<WebView*>(sitem)->Navigate(address);
}

void Tformistekyeni::Button1Click() { close(); }
