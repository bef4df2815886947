#pragma once
// "Fiyat Değiştir": a new unit price and discount for one open order line, with the net
// price and the price with 20 % VAT worked out on every key release. It never calls the
// server: the balances form reads the two boxes after OK.
#include <QDialog>

#include <memory>

#include "platform/widgets/label.h"

class QPushButton;
class CurrencyEdit;
namespace Ui { class Tfiyatdegistir; }

class Tfiyatdegistir : public QDialog {
    Q_OBJECT
public:
    explicit Tfiyatdegistir(QWidget* AOwner);
    ~Tfiyatdegistir() override;

    std::unique_ptr<Ui::Tfiyatdegistir> ui;
    CurrencyEdit* _fiyat;
    CurrencyEdit* _iskonto;
    TLabel* LBLNET;
    TLabel* LABELKDV;
    QPushButton* Button1;  // "Değiştir"
    QPushButton* Button2;  // "Vazgeç"

    void _fiyatKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void _iskontoKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void FiyatHesapla();
};
