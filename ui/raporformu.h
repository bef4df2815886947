#pragma once
// "Raporlar": the received orders, grouped by salesperson, and the items sold, each for a
// range of dates and fetched on "Göster" for the page that is shown. Works on its own
// clone of the main connection, on the main thread.
#include <QDialog>

#include <memory>

#include "platform/widgets/label.h"

class QPushButton;
class DataGrid;
class DatePicker;
class TClientDataSet;
class TPageControl;
class TSQLConnection;
class TSonucBilgisi;
class TTabSheet;

namespace Ui {
class Traporform;
}

class Traporform : public QDialog {
    Q_OBJECT
public:
    explicit Traporform(QWidget* AOwner);
    ~Traporform() override;

    // A clone of the main connection, released with the dialog.
    std::unique_ptr<TSQLConnection> bag;
    TSonucBilgisi* sbilgi = nullptr;  // the main window's login record; not owned

    DatePicker* tarih1;
    DatePicker* tarih2;
    QPushButton* Button1;  // "Göster"
    TPageControl* PageControl1;
    TTabSheet* tabsiparis;  // "Alınan Siparişler"
    TTabSheet* tabstok;     // "Satılan Stoklar"
    TClientDataSet* siparis;
    TClientDataSet* stok;
    DataGrid* cxGrid1;
    DataGrid* cxGrid1DBTableView1;
    DataGrid* cxGrid2;
    DataGrid* cxGridDBTableView1;

    void FormCreate();
    void Button1Click();

private:
    std::unique_ptr<Ui::Traporform> ui;

    void AlinanSiparislerAl();
    void SatilanStoklarAl();
};
