#pragma once
// Stock movements ("Stok Hareketleri"): the movements of one stock item for the customer
// account, as the data packet the server sent, shown as they are.
#include "platform/dbx/dbxtable.h"

#include <QDialog>
#include <memory>

class DataGrid;
class QPushButton;
class TClientDataSet;
namespace Ui { class Thareket_stok; }

class Thareket_stok : public QDialog {
    Q_OBJECT
public:
    // The form with its owner, and the packet that becomes the data of `har` (a value of
    // the dialog's own).
    Thareket_stok(QWidget* AOwner, dbx::TDataPacket _data);
    ~Thareket_stok() override;
    static Thareket_stok* Ac(QWidget* AOwner, dbx::TDataPacket _data)
    {
        return new Thareket_stok(AOwner, std::move(_data));
    }

    std::unique_ptr<Ui::Thareket_stok> ui;

    TClientDataSet* har;
    DataGrid* cxGrid1;
    DataGrid* cxGrid1DBTableView1;  // the grid's table view (the same object)
    QPushButton* Button1;  // "Kapat"

    void Button1Click();

private:
    void KolonlariOlustur();
};
