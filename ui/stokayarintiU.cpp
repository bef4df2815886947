#include "ui/stokayarintiU.h"
#include "ui/diyalogyardimci.h"

#include "ui_stokayarintiU.h"

#include "platform/gui/guard.h"
#include "platform/widgets/currencyedit.h"
#include "platform/widgets/spinedit.h"
#include "server/asyncresimu.h"
#include "server/utils.h"
#include "zelvo_hosts.h"

#include <QEvent>
#include <QPainter>
#include <QKeyEvent>
#include <QShowEvent>

#include <cmath>

Tstokayarinti::Tstokayarinti(QWidget* AOwner, int _stokno)
    : QDialog(AOwner), ui(new Ui::Tstokayarinti)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    barkod = ui->barkod;
    adi = ui->adi;
    finishkod = ui->finishkod;
    marka = ui->marka;
    model = ui->model;
    Image1 = ui->Image1;
    adet = ui->adet;
    Label2 = ui->Label2;
    birimfiyat = ui->birimfiyat;
    indirimoran = ui->indirimoran;
    indtutar = ui->indtutar;
    kdvdahiltutar = ui->kdvdahiltutar;
    geneltutar = ui->geneltutar;
    GridPanel2 = ui->GridPanel2;
    edindirim1 = ui->edindirim1;
    edindirim2 = ui->edindirim2;
    edindirim3 = ui->edindirim3;
    edindirim4 = ui->edindirim4;
    ParcaliTus1 = ui->ParcaliTus1;
    ParcaliTus2 = ui->ParcaliTus2;
    GridPanel2->setVisible(false);
    Image1->setPixmap(YerTutucu());

    // The web picture lies over the server picture, in the same area.
    AsyncResim1 = new TAsyncResim(this);
    AsyncResim1->setObjectName(QStringLiteral("AsyncResim1"));
    AsyncResim1->setGeometry(Image1->geometry());
    AsyncResim1->raise();

    stokno = _stokno;

    connect(adet, qOverload<int>(&QSpinBox::valueChanged), this, gui::Guarded([this](int) { adetChange(); }));
    connect(adet, &SpinEdit::KeyDown, this, [this](int& key, Qt::KeyboardModifiers m) {
        gui::Guard([&] { adetKeyDown(key, m); });
    });
    connect(birimfiyat, &CurrencyEdit::KeyDown, this, [this](int& key, Qt::KeyboardModifiers m) {
        gui::Guard([&] { birimfiyatKeyDown(key, m); });
    });
    for (CurrencyEdit* e : {birimfiyat, indtutar, kdvdahiltutar, geneltutar, edindirim1, edindirim2, edindirim3,
                            edindirim4}) {
        connect(e, &CurrencyEdit::KeyUp, this, [this](int& key, Qt::KeyboardModifiers m) {
            gui::Guard([&] { birimfiyatKeyUp(key, m); });
        });
    }
    connect(ParcaliTus1, &QPushButton::clicked, this, gui::Guarded([this](bool) { ParcaliTus1Click(); }));
    connect(ParcaliTus2, &QPushButton::clicked, this, gui::Guarded([this](bool) { ParcaliTus2Click(); }));
    adet->setFocus();
}

QPixmap Tstokayarinti::YerTutucu()
{
    // The picture shown until (or instead of) the server's picture of the item.
    QPixmap p(160, 120);
    p.fill(Qt::transparent);
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(QPen(QColor(0xB8, 0xBE, 0xC6), 3));
    c.setBrush(QColor(0xF2, 0xF4, 0xF6));
    c.drawRoundedRect(QRectF(4, 14, 152, 100), 10, 10);
    c.drawRoundedRect(QRectF(56, 4, 48, 16), 4, 4);
    c.setBrush(Qt::white);
    c.drawEllipse(QPointF(80, 64), 30, 30);
    c.drawEllipse(QPointF(80, 64), 16, 16);
    return p;
}

Tstokayarinti::~Tstokayarinti() = default;

QString Tstokayarinti::ResimAdresi(int stokno)
{
    return QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST) + QStringLiteral("/resimgoster.ashx?id=") +
           QString::number(stokno);
}

void Tstokayarinti::KilitAc(bool panelGoster)
{
    birimfiyat->SetReadOnly(false);
    for (CurrencyEdit* e : {edindirim1, edindirim2, edindirim3, edindirim4}) e->SetReadOnly(false);
    if (panelGoster) GridPanel2->setVisible(true);
}

Tstokayarinti::TIndirimSonucu Tstokayarinti::IndirimHesapla(double brut, double miktar, double d1, double d2,
                                                            double d3, double d4)
{
    double h = brut;
    for (double d : {d1, d2, d3, d4}) {
        // A discount that is no number is not skipped as 0 would be: the amounts then show
        // that they cannot be computed.
        if (d > 0 || !std::isfinite(d)) h = h - h * d / 100;
    }
    TIndirimSonucu s;
    s.indirim = brut - h;
    s.net = Yuvarla(h);
    // A quantity of 0 cannot come from the spin box (1 to 10000) but the division is
    // guarded as the rule says: the unit price is then 0.
    s.birim = miktar != 0 ? Yuvarla(s.net / miktar) : 0;
    return s;
}

void Tstokayarinti::Hesapla()
{
    const double p = birimfiyat->Value();
    const double q = adet->Value();
    const TIndirimSonucu s = IndirimHesapla(p * q, q, edindirim1->Value(), edindirim2->Value(),
                                            edindirim3->Value(), edindirim4->Value());
    indtutar->SetValue(s.indirim);
    kdvdahiltutar->SetValue(Yuvarla(s.birim * (kdvoran / 100 + 1)));
    // The line total is the rounded VAT-inclusive unit price times the quantity.
    geneltutar->SetValue(Yuvarla(kdvdahiltutar->Value() * q));
}

void Tstokayarinti::FormShow()
{
    // Decided once per showing: later edits of the discounts do not change it.
    const double toplam = edindirim1->Value() + edindirim2->Value() + edindirim3->Value() + edindirim4->Value();
    const bool goster = toplam > 1;
    indirimoran->setVisible(goster);
    indtutar->setVisible(goster);
    Hesapla();
    AsyncResim1->SetUrl(ResimAdresi(stokno));
}

void Tstokayarinti::FormActivate()
{
    adet->selectAll();
}

void Tstokayarinti::adetChange()
{
    Hesapla();
}

void Tstokayarinti::adetKeyDown(int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) {
        Key = 0;
        accept();
    }
}

void Tstokayarinti::birimfiyatKeyDown(int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Return || Key == Qt::Key_Enter) Key = 0;
}

void Tstokayarinti::birimfiyatKeyUp(int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_F4) {
        Key = 0;
        // F4 turns a VAT-inclusive price typed into the box into the price without VAT
        // (a fixed 1.2). It only acts on a price the user may edit: for the customer
        // types whose price is locked it would otherwise lower the server's price.
        if (!birimfiyat->ReadOnly()) birimfiyat->SetValue(birimfiyat->Value() / 1.2);
    }
    Hesapla();
}

void Tstokayarinti::ParcaliTus1Click()
{
    accept();
}

void Tstokayarinti::ParcaliTus2Click()
{
    reject();
}

void Tstokayarinti::done(int r)
{
    if (r == QDialog::Accepted) {
        if (!std::isfinite(birimfiyat->Value())) {
            MesajGoster(QStringLiteral("Fiyat geçerli bir sayı değil !"), mtWarning, mbOKOnly, mbOK);
            return;
        }
        for (CurrencyEdit* e : {edindirim1, edindirim2, edindirim3, edindirim4}) {
            if (!std::isfinite(e->Value())) {
                MesajGoster(QStringLiteral("İndirim oranı geçerli bir sayı değil !"), mtWarning, mbOKOnly, mbOK);
                return;
            }
        }
    }
    QDialog::done(r);
}

void Tstokayarinti::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous()) gui::Guard([this] { FormShow(); });
}

bool Tstokayarinti::event(QEvent* e)
{
    const bool r = QDialog::event(e);
    if (e->type() == QEvent::WindowActivate) gui::Guard([this] { FormActivate(); });
    return r;
}
