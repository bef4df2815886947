#pragma once
// Customer selection ("Cari Seçimi") for the users who work for several customer accounts:
// find accounts by text or by the state of their orders, look at an account's card, open
// its order balances, fetch three PDF reports and choose the account to go on working for.
// Choosing writes the account's number, code and name into the login record it was given.
//
// The creator sets `bag` and `bilgim`, calls SepetSayisiYaz and TusSonuclari, shows the
// dialog modally and frees it. Every server call opens `bag` with one Open and closes it.
#include <QDialog>
#include <QRect>
#include <QString>

#include <functional>
#include <memory>

#include "platform/widgets/label.h"

class QAction;
class QLineEdit;
class QMenu;
class QPushButton;
class DataGrid;
class TClientDataSet;
class TSQLConnection;
class TSonucBilgisi;
namespace Ui { class Tseccari; }

// The text with every "ı" replaced by "i".
QString HarfDuzelt(const QString& text);

class Tseccari : public QDialog {
    Q_OBJECT
public:
    explicit Tseccari(QWidget* AOwner);
    ~Tseccari() override;

    std::unique_ptr<Ui::Tseccari> ui;

    TSQLConnection* bag = nullptr;    // the main connection; not owned
    TSonucBilgisi* bilgim = nullptr;  // the main window's login record itself; not owned

    QPushButton* sBitBtn2;           // "Tüm Carileri Listeler"
    QPushButton* sepettus;           // accounts with a basket (1)
    QPushButton* alinditus;          // newly received orders (2)
    QPushButton* onaylanditus;       // approved (3)
    QPushButton* goruldutus;         // seen (4)
    QPushButton* parcalihazirlandi;  // partly prepared (5)
    QPushButton* hazirlanditus;      // prepared (6)
    QPushButton* sevktus;            // shipped (7)
    QLineEdit* NEdit1;
    QPushButton* Button1;  // "Seç"
    QPushButton* Button2;  // "Vazgeç"
    TClientDataSet* CARILER;
    DataGrid* cxGrid1;
    DataGrid* cxGrid1DBTableView1;  // the grid's view (the same object)
    QMenu* PopupMenu1;
    QAction* C1;                             // "Cari Özeti Göster"
    QAction* B1;                             // "Bakiyelerini Göster"
    QAction* CariAlSatTablosuSatcl1;         // "Cari Alış Satış Tablosu (Satıcılı)"
    QAction* CariTopluAlacakVadeleri1;       // "Cari Toplu Alacak Vadeleri"

    // Seams: the screen's work area, the modal showing of the dialogs opened from here.
    std::function<QRect()> CalismaAlani;
    std::function<int(QDialog*)> ModalGoster;

    void SepetSayisiYaz();
    void TusSonuclari();

    void FormShow();
    void Button1Click();
    void cxGrid1DBTableView1DblClick();
    void Button2Click();
    void NEdit1KeyDown(int& Key, Qt::KeyboardModifiers Shift);
    void sBitBtn2Click();
    void sepettusClick();
    void alinditusClick();
    void onaylanditusClick();
    void goruldutusClick();
    void parcalihazirlandiClick();
    void hazirlanditusClick();
    void sevktusClick();
    void cxGrid1DBTableView1FocusedRecordChanged();
    void C1Click();
    void B1Click();
    void CariAlSatTablosuSatcl1Click();
    void CariTopluAlacakVadeleri1Click();

    // The report's file in the documents folder: "rapor" + (raporno + carino) + ".pdf".
    static QString RaporDosyasi(int raporno, int carino);
    void RaporAc(int raporno, int carino, double tarih1, double tarih2, const QString& saticiadi);

private:
    void CariSec();
    void CariAraListele();
    void SiparisListele(int n);
    void ListeYukle(const std::function<class TDBXReader*(class TServerMethods1Client&, std::unique_ptr<TSonucBilgisi>)>& cagri);
    void AramaKutusunaDon();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
};
