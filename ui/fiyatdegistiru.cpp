#include "ui/fiyatdegistiru.h"
#include "ui/diyalogyardimci.h"

#include "ui_fiyatdegistiru.h"

#include "platform/gui/guard.h"
#include "platform/rtl/formatfloat.h"
#include "platform/widgets/currencyedit.h"

#include <QRegularExpressionValidator>

#include <cmath>
#include <limits>

namespace {
const QString kIkiHane = QStringLiteral("#,###,##00.00");

// The box's value as typed so far (the box reads what is typed as it changes); 0 for a
// text that holds no number.
double Oku(const CurrencyEdit* e)
{
    const double d = e->Value();
    return std::isfinite(d) ? d : 0;
}
}  // namespace

Tfiyatdegistir::Tfiyatdegistir(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tfiyatdegistir)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::Tool, true);
    _fiyat = ui->_fiyat;
    _iskonto = ui->_iskonto;
    LBLNET = ui->LBLNET;
    LABELKDV = ui->LABELKDV;
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    QFont kalin(QStringLiteral("Tahoma"));
    kalin.setPixelSize(20);
    kalin.setBold(true);
    for (TLabel* l : {ui->Label1, ui->Label2, ui->Label3, ui->Label4}) l->setFont(kalin);
    const QString bicim = QStringLiteral(",0.00 TL;-,0.00 TL");
    _fiyat->SetDisplayFormat(bicim);
    _iskonto->SetDisplayFormat(bicim);
    _iskonto->SetMaxValue(100);
    // A price is never below 0: the box takes no minus sign (typed or pasted) and keeps
    // its value at 0 or above, as the discount box keeps its own within 0 to 100.
    _fiyat->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[^-\\x{2212}]*")), _fiyat));
    _fiyat->SetMinValue(0);
    _fiyat->SetMaxValue(std::numeric_limits<double>::max());
    connect(_fiyat, &CurrencyEdit::KeyUp, this, [this](int& key, Qt::KeyboardModifiers m) {
        gui::Guard([&] { _fiyatKeyUp(key, m); });
    });
    connect(_iskonto, &CurrencyEdit::KeyUp, this, [this](int& key, Qt::KeyboardModifiers m) {
        gui::Guard([&] { _iskontoKeyUp(key, m); });
    });
    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
}

Tfiyatdegistir::~Tfiyatdegistir() = default;

void Tfiyatdegistir::_fiyatKeyUp(int&, Qt::KeyboardModifiers)
{
    FiyatHesapla();
}

void Tfiyatdegistir::_iskontoKeyUp(int&, Qt::KeyboardModifiers)
{
    FiyatHesapla();
}

void Tfiyatdegistir::FiyatHesapla()
{
    const double fiyat = Oku(_fiyat);
    const double indirim = Oku(_iskonto);
    double net = fiyat;
    if (indirim > 0) net = fiyat - indirim * fiyat / 100;
    LBLNET->setText(FormatFloat(kIkiHane, net));
    LABELKDV->setText(FormatFloat(kIkiHane, net * 1.2));
}
