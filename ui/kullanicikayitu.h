#pragma once
// The password-change request ("Şifre Değiştirme İsteği"): the dealer's firm and user data,
// filled from the login record and from the account card registered for this workstation,
// checked and sent to the server as a request mail. It works on the main thread.
//
// Decisions taken here:
// - A workstation for which the server returns no account card opens the dialog with the
//   firm rows empty, as when the server cannot be reached.
// - The dialog's connection is closed after every call, also when the call fails.
#include <QDialog>
#include <QString>

#include <memory>

#include "platform/widgets/label.h"

class QLineEdit;
class QPushButton;
class TSQLConnection;
class TSonucBilgisi;
namespace Ui { class Tkullanicikayit; }

class Tkullanicikayit : public QDialog {
    Q_OBJECT
public:
    // The form with its owner, a clone of `_c`, a copy of `_b`; the firm rows are filled
    // from the server before the dialog is shown. A server error raised while they are
    // fetched leaves the constructor.
    Tkullanicikayit(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b);
    ~Tkullanicikayit() override;
    static Tkullanicikayit* Ac(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b)
    {
        return new Tkullanicikayit(AOwner, _c, _b);
    }

    std::unique_ptr<Ui::Tkullanicikayit> ui;

    TLabel* lblid;
    QLineEdit* firmaadi;
    QLineEdit* adres1;
    QLineEdit* adres2;
    QLineEdit* ilce;
    QLineEdit* sehir;
    QLineEdit* telefon;
    QLineEdit* fax;
    QLineEdit* vd;
    QLineEdit* vn;
    QLineEdit* yetkili;
    QLineEdit* kullaniciadi;
    QLineEdit* sifre;
    QLineEdit* mail;
    QLineEdit* kargoambar;
    QPushButton* Button2;  // "Gönder"
    QPushButton* Button1;  // "Kapat"

    std::unique_ptr<TSQLConnection> con;
    std::unique_ptr<TSonucBilgisi> Bilgim;

    void Button2Click();
    void Button1Click();

    void FirmaBilgileriAl();
    // The nine checks; the first empty field is selected, focused and reported.
    bool IstekAlanlariTamamMi();
    void SifreIstegiGonder();
};
