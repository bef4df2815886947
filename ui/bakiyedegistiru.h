#pragma once
// "Bakiye Değiştir": one open order line's item, ordered, delivered and held quantities
// and its old balance, and the new remaining quantity (1 to 1000). It never calls the
// server: the balances form reads `adet` after OK.
#include <QDialog>

#include <memory>

#include "platform/widgets/label.h"

class QPushButton;
class SpinEdit;
namespace Ui { class Tbakiyedegistir; }

class Tbakiyedegistir : public QDialog {
    Q_OBJECT
public:
    explicit Tbakiyedegistir(QWidget* AOwner);
    ~Tbakiyedegistir() override;

    std::unique_ptr<Ui::Tbakiyedegistir> ui;
    TLabel* barkod;
    TLabel* adi;
    TLabel* finishkod;
    TLabel* marka;
    TLabel* model;
    TLabel* alinansiparis;
    TLabel* teslimedilen;
    TLabel* elimizde;
    TLabel* eskibakiye;
    SpinEdit* adet;
    QPushButton* Button1;  // "Değiştir"
    QPushButton* Button2;  // "Vazgeç"

    // Enter confirms when the new balance is above 0; the key never reaches the box.
    void adetKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void Button1Click();
    void Button2Click();
};
