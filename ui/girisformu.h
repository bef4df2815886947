#pragma once
// Login form: remembers the last name and password, finds the account that the server
// registered for this workstation and checks, in a fixed order, the connection, the client
// version, the registration, the name and password, the active flag and (for customer
// types 1 and 2) the choice of the customer account.
#include <QDialog>
#include <QString>

#include <memory>

class BusyPicture;
class TSQLConnection;
class TSonucBilgisi;
class QWidget;
namespace Ui { class Tgirisform; }

class Tgirisform : public QDialog {
    Q_OBJECT
public:
    explicit Tgirisform(QWidget* AOwner);
    ~Tgirisform() override;

    std::unique_ptr<Ui::Tgirisform> ui;
    BusyPicture* RxGIFAnimator1 = nullptr;  // busy picture (28 x 28)

    QString idsi;                      // machine identifier sent with BuyukGetir
    TSQLConnection* bagim = nullptr;   // the main connection; not owned
    TSonucBilgisi* Bilgim = nullptr;   // the main window's login record; not owned

    // "ayar.ini" in the settings folder.
    static QString AyarDosyasiYolu();
    // The distributor's web site with a trailing "/".
    static QString SiteAdresi();
    // Site + the access-request page for this workstation.
    static QString IstekAdresi(const QString& site, const QString& id);

    void FormCreate();
    // Enter handling of the two boxes; Key becomes 0 when the key is swallowed.
    void adiKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void sifreKeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void Button1Click();
    void Button2Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void AyarOku();
    void AyarKaydet();
    void Devamet(const QString& address);
    // The login's work part: opens `klon` (no messages) and fetches the workstation's
    // account with this machine's identity filled in; none when the connection or the
    // call failed or the server knows no account.
    static std::unique_ptr<TSonucBilgisi> Baglan(TSQLConnection* klon, const QString& idsi);
    void Kontroller(bool basarili);
    void CariSecimiYap();
    void GuncellemeIndir();
    void IstekFormuAc(const QString& site);
    static QString DisIpAl();
    void BosUyari(class QLineEdit* kutu, const QString& metin);
    void MesgulGoster(bool goster);
};
