/*
 * Binds the generated form's widgets to the public pointers the caller fills before showing the
 * dialog. Enter in the quantity box accepts only when its value is above 0. OK accepts, Vazgeç
 * rejects, and the caller reads `adet` once exec has returned Accepted.
 */
#include "ui/bakiyedegistiru.h"
#include "ui/diyalogyardimci.h"

#include "ui_bakiyedegistiru.h"

#include "platform/gui/guard.h"
#include "platform/widgets/spinedit.h"

Tbakiyedegistir::Tbakiyedegistir(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tbakiyedegistir)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::Tool, true);
    barkod = ui->barkod;
    adi = ui->adi;
    finishkod = ui->finishkod;
    marka = ui->marka;
    model = ui->model;
    alinansiparis = ui->alinansiparis;
    teslimedilen = ui->teslimedilen;
    elimizde = ui->elimizde;
    eskibakiye = ui->eskibakiye;
    adet = ui->adet;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    connect(adet, &SpinEdit::KeyDown, this, [this](int& key, Qt::KeyboardModifiers m) {
        gui::Guard([&] { adetKeyDown(key, m); });
    });
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
    adet->setFocus();
}

Tbakiyedegistir::~Tbakiyedegistir() = default;

void Tbakiyedegistir::adetKeyDown(int& Key, Qt::KeyboardModifiers)
{
    if (Key != Qt::Key_Return && Key != Qt::Key_Enter) return;
    // Zeroing the key keeps the spin box from handling Enter itself, also when the value is 0 and
    // the dialog stays open.
    Key = 0;
    if (adet->Value() > 0) accept();
}

void Tbakiyedegistir::Button1Click()
{
    accept();
}

void Tbakiyedegistir::Button2Click()
{
    reject();
}
