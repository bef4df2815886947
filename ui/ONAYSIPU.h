#pragma once
// Order confirmation ("Sipariş Onay"): who orders for which account and the grand total,
// the overdue-payment warning, and the choice of delivery kind, cargo kind and cargo
// company from the server's lists, with a note. The dialog reads the lists itself (on
// the main thread); the main window sends the order after OK with td, kt and KN.
//
// Decisions taken here:
// - The note takes no Tab characters: Tab and Shift+Tab move between the dialog's
//   controls (kinds, company, note, Evet, Hayır), so a note never carries a tab typed to
//   leave it. The Tab order follows the form from top left to bottom right.
#include <QDialog>
#include <QString>

#include <memory>

#include "platform/widgets/label.h"

class QComboBox;
class QPlainTextEdit;
class QPushButton;
class RadioGroup;
class TClientDataSet;
class TSQLConnection;
class TSonucBilgisi;
namespace Ui { class TONAYSIP; }

class TONAYSIP : public QDialog {
    Q_OBJECT
public:
    // Keeps the connection and the login record (neither owned), shows the warning and
    // the header text, then fills the delivery and cargo kinds from the server.
    TONAYSIP(QWidget* AOwner, TSQLConnection* _c, const QString& mesaj, TSonucBilgisi* _sbilgi,
             const QString& _toplam);
    ~TONAYSIP() override;
    static TONAYSIP* Ac(QWidget* AOwner, TSQLConnection* _c, const QString& mesaj, TSonucBilgisi* _sbilgi,
                        const QString& _toplam)
    {
        return new TONAYSIP(AOwner, _c, mesaj, _sbilgi, _toplam);
    }

    std::unique_ptr<Ui::TONAYSIP> ui;

    int td = 0;  // chosen delivery kind (after OK)
    int kt = 0;  // chosen cargo kind (after OK)
    int KN = 0;  // SIRANO of the chosen cargo company (after OK)

    RadioGroup* teslimbox;
    RadioGroup* boxkargo;
    QComboBox* kargocombo;
    TLabel* uyarikargo;
    QPlainTextEdit* aciklamagir;
    TLabel* Label1;
    TLabel* Label2;
    TLabel* Label3;
    QPushButton* Button1;  // "Evet"
    QPushButton* Button2;  // "Hayır"
    TClientDataSet* kargo;  // cargo companies of the chosen kind (ADI, SIRANO, UYARI)

    // The header text of Label2 for a user, an account and a total (colons aligned in
    // the fixed-pitch font).
    static QString BaslikYazisi(const QString& kullanici, const QString& cari, const QString& toplam);

    void boxkargoClick();
    void kargocomboChange();
    void Button1Click();

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void KargolarAl(int tur);
    void TeslimKargoTurleriAl();
    void SekmeSirasiKur();

    TSQLConnection* bagc;
    TSonucBilgisi* sbilgi;
    QString toplam;
    bool FDolduruluyor = false;
};
