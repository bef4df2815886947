#pragma once
// "Mail Gönder": a subject and a text, sent to the distributor through the server with the
// account card of the workstation's account. The send runs in the background; the dialog
// stays open and may send again.
//
// Decisions taken here:
// - While a send runs the dialog cannot be closed by any road ("Kapat", the title bar,
//   Escape): every close waits for the send's completion, so the completion always finds
//   its dialog and one click sends one mail.
// - No account card for the workstation makes the send fail ("Mail Göndermede Hata").
// - Every send works on a clone of its own, made on the main thread from the connection the
//   dialog was opened with, when the send starts.
// - The mail text takes no Tab characters: Tab and Shift+Tab move the focus, as from any
//   memo that is not told to want tabs.
#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class TSQLConnection;
class TSonucBilgisi;
namespace Ui { class Tmailform; }

class Tmailform : public QDialog {
    Q_OBJECT
public:
    Tmailform(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b);
    ~Tmailform() override;
    static Tmailform* Ac(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b)
    {
        return new Tmailform(AOwner, _c, _b);
    }

    std::unique_ptr<Ui::Tmailform> ui;

    QLineEdit* baslik;      // subject
    QPlainTextEdit* konu;   // the mail text
    QPushButton* Button2;   // "Gönder"
    QPushButton* Button1;   // "Kapat"

    std::shared_ptr<TSQLConnection> con;  // the latest send's own clone
    std::unique_ptr<TSonucBilgisi> Bilgim;

    void Button2Click();
    void Button1Click();
    bool Gonderiliyor() const { return FGonderiliyor; }

    bool MailAlanlariTamamMi();
    // The work part of a send (pool thread): true when it failed.
    static bool MailGonder(TSQLConnection* con, const QString& baslik, const QString& konu);

    // The memo's lines: the text split at line breaks; a break at the very end starts no
    // further line.
    static QStringList MemoSatirlari(const QString& metin);
    // Lines as comma text: separated by ","; a line holding a blank, a control character,
    // a "," or a double quote is put in double quotes with its double quotes doubled.
    static QString VirgulluMetin(const QStringList& satirlar);

    void done(int r) override;

private:
    bool FGonderiliyor = false;
    TSQLConnection* FKaynak = nullptr;  // the window's connection, each send's clone is made from
};
