#pragma once
// Add-to-basket dialog ("Sepete Ekle"): shows one catalogue item or basket line, lets the
// user set the quantity (and, for customer types 1 and 2, the unit price and the four
// discounts) and shows the discount amount, the VAT-inclusive unit price and the line
// total as they change. It never calls the server: the opener reads the values after OK.
//
// Decisions taken here:
// - A price or a discount that came as no number (NaN, an infinity) shows as such and is
//   never turned into another one: OK then says that it is not valid and leaves the
//   dialog open, so nothing is sent with it; the user corrects it, where it may be typed,
//   or cancels. The quantity needs no such check: its box holds whole numbers only.
#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

#include "platform/widgets/label.h"

class QPushButton;
class QWidget;
class CurrencyEdit;
class SpinEdit;
class TAsyncResim;
namespace Ui { class Tstokayarinti; }

class Tstokayarinti : public QDialog {
    Q_OBJECT
public:
    // The constructor of the openers: the form with its owner, then the stock number the
    // web picture's address is built from.
    Tstokayarinti(QWidget* AOwner, int _stokno);
    ~Tstokayarinti() override;
    static Tstokayarinti* Ac(QWidget* AOwner, int _stokno) { return new Tstokayarinti(AOwner, _stokno); }

    std::unique_ptr<Ui::Tstokayarinti> ui;

    int stokno = 0;
    double kdvoran = 0;  // VAT rate in percent, set by the opener before showing

    // Controls by their form names.
    TLabel* barkod;
    TLabel* adi;
    TLabel* finishkod;
    TLabel* marka;
    TLabel* model;
    TLabel* Image1;            // picture from the server
    TAsyncResim* AsyncResim1;  // picture from the web site, over Image1
    SpinEdit* adet;
    TLabel* Label2;            // "Fiyat:" / "Kampanyalı Fiyat:"
    CurrencyEdit* birimfiyat;
    TLabel* indirimoran;       // "İndirim:" and the discount text
    CurrencyEdit* indtutar;
    CurrencyEdit* kdvdahiltutar;
    CurrencyEdit* geneltutar;
    QWidget* GridPanel2;       // discount panel
    CurrencyEdit* edindirim1;
    CurrencyEdit* edindirim2;
    CurrencyEdit* edindirim3;
    CurrencyEdit* edindirim4;
    QPushButton* ParcaliTus1;  // "Sipariş ekle"
    QPushButton* ParcaliTus2;  // "Vazgeç"

    // Unlocks the unit price and the four discounts and, when `panelGoster`, shows their
    // panel (customer types 1 and 2; the campaign list unlocks them but keeps the panel
    // hidden).
    void KilitAc(bool panelGoster);

    // The design-time picture of Image1.
    static QPixmap YerTutucu();
    // The picture address on the distributor's web site for a stock number.
    static QString ResimAdresi(int stokno);

    // What IndirimHesapla yields.
    struct TIndirimSonucu {
        double indirim = 0;   // gross - net, not rounded
        double net = 0;       // Yuvarla(net)
        double birim = 0;     // Yuvarla(net / quantity); 0 for quantity 0
    };
    // Chained discounts on `brut`: each percentage above 0 takes its share of what the
    // previous ones left; 0 and below are skipped (never a surcharge). A percentage that
    // is no number makes the results none either.
    static TIndirimSonucu IndirimHesapla(double brut, double miktar, double d1, double d2, double d3, double d4);
    // Recomputes the three amounts from price, quantity, discounts and VAT rate.
    void Hesapla();

    // Handlers (bound in the constructor).
    void FormShow();
    void FormActivate();
    void adetChange();
    void adetKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void birimfiyatKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void birimfiyatKeyUp(int& Key, Qt::KeyboardModifiers Shift);
    void ParcaliTus1Click();
    void ParcaliTus2Click();

    // Closing with OK only when the price and the discounts are numbers (see above).
    void done(int r) override;

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* e) override;
};
