#pragma once
// Update download: fetches the new setup program from the maker's download host while
// the dialog shows the progress, saves it in the user's Downloads folder, starts it and
// ends the program so that the setup can replace it. The body goes to a temporary file as
// it arrives and becomes the setup only when it is complete and the disk took every byte
// of it (a save that fails is the save's error: nothing started); a compressed body, one larger
// than announced or than the cap, is refused like a failed request. The address is http or
// https (a build setting); a redirect is followed only to the same scheme, host and port,
// one elsewhere is a failed request; an https host's certificate is always checked. The
// setup itself is not checked beyond its transport: the server offers no signature.
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui { class Tdosyaindir; }

class Tdosyaindir : public QDialog {
    Q_OBJECT
public:
    // _y is the client version the server reported.
    Tdosyaindir(QWidget* AOwner, int _y);
    static Tdosyaindir* Yeni(QWidget* AOwner, int _y) { return new Tdosyaindir(AOwner, _y); }
    ~Tdosyaindir() override;

    // Address of the setup program: the download scheme + "://" + the download host +
    // "/exe/TarvikSetup.exe". Tests point it at a web server of their own.
    QString Adres() const { return FAdres; }
    void SetAdres(const QString& adres) { FAdres = adres; }
    bool Basladi() const { return basladi; }
    // The address every new dialog starts with; tests point it at a web server of their
    // own (an empty text gives the download host again).
    static void SetVarsayilanAdres(const QString& adres);
    // The largest setup taken (512 MB); tests lower it (0 gives the default again).
    static void SetEnBuyukBoy(qint64 boy);
    // The certificates (a PEM file) trusted for https in place of the system's: tests trust
    // the certificate of a server of their own (an empty text gives the system's again).
    static void SetGuvenilenSertifikalar(const QString& dosya);

    // The target file in the user's Downloads folder.
    static QString HedefYolu();

    void FormActivate();
    void NetHTTPClient1ReceiveData(qint64 AContentLength, qint64 AReadCount, bool& Abort);
    void NetHTTPClient1RequestError(const QString& AError);

    std::unique_ptr<Ui::Tdosyaindir> ui;

protected:
    bool event(QEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

public Q_SLOTS:
    void reject() override;

private:
    void Indir();
    void KurulumuCalistir(const QString& path);

    bool basladi = false;
    bool FIndiriliyor = false;
    QString FAdres;
};
