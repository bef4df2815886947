#pragma once
// Invoice detail ("Evrak Ayrıntısı"): the invoice's lines, its header data from the first
// line and the totals as the server computed them (the footer's first row). The main
// window fills the two datasets and calls EnIyile before showing it modally.
#include <QDialog>
#include <memory>
#include <QString>
#include <functional>

#include "platform/widgets/label.h"

class DataGrid;
class QPushButton;
class TClientDataSet;
namespace Ui { class Tayrinti_fatura; }

class Tayrinti_fatura : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_fatura(QWidget* AOwner);
    ~Tayrinti_fatura() override;

    std::unique_ptr<Ui::Tayrinti_fatura> ui;

    TClientDataSet* fatura;  // the lines, shown in the grid
    TClientDataSet* alt;     // the footer: TOPLAM, TOPLAMINDIRIM, MATRAH, KDVDAHIL, KDVTUTAR
    DataGrid* cxGrid2;
    DataGrid* cxGridDBTableView1;  // the grid's table view (the same object)
    TLabel* _tarih;
    TLabel* _evrakcinsi;
    TLabel* _saticiadi;
    TLabel* _evrakno;
    TLabel* _vadegun;
    TLabel* aratoplaml;
    TLabel* indiriml;
    TLabel* nettutarl;
    TLabel* vergil;
    TLabel* geneltoplaml;
    QPushButton* Kapat;    // "Kapat"
    QPushButton* Button2;  // "Excel Kaydet"
    std::function<QString()> ExcelDosyaAdiSor;

    // After the data is loaded: best fit, totals, header texts, size, amount formats.
    // Raises when the lines or the footer lack a field it reads.
    void EnIyile();
    void KapatClick();
    void Button2Click();

private:
    void KolonlariOlustur();
};
