#pragma once
// Order movements ("Sipariş Hareketleri"): the order lines of the login's customer account
// for one stock item, or for every item (stock number 0), as the server lists them.
#include <QDialog>
#include <QString>
#include <functional>
#include <memory>

class DataGrid;
class QPushButton;
class TClientDataSet;
class TImageList;
class TSQLConnection;
class TSonucBilgisi;
namespace Ui { class Ttumsiparisler; }

class Ttumsiparisler : public QDialog {
    Q_OBJECT
public:
    explicit Ttumsiparisler(QWidget* AOwner);
    ~Ttumsiparisler() override;

    std::unique_ptr<Ui::Ttumsiparisler> ui;

    std::unique_ptr<TSQLConnection> bagim;  // a clone made by the opener; the dialog's own
    TSonucBilgisi* bilgi = nullptr;         // the main window's login record (not a copy)
    int stokno = 0;                         // 0: the lines of every item
    TClientDataSet* bakiyesepet;
    DataGrid* cxGrid1;
    DataGrid* cxGridDBTableView1;  // the grid's table view (the same object)
    std::shared_ptr<TImageList> imagedurum;  // stock states of the DURUM column, 24 x 24 (shared)
    QPushButton* Button1;  // "Kapat"
    QPushButton* Button2;  // "Excel Kaydet"
    std::function<QString()> ExcelDosyaAdiSor;

    // Fetches the lines on `bagim` (one connection attempt, errors not caught).
    void Getir();
    // Position and size by the screen.
    void Goster();
    void Button1Click();
    void Button2Click();

private:
    void KolonlariOlustur();
};
