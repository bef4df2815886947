#pragma once
// Collection or payment detail ("Evrak Ayrıntı"): the collection's rows and, for a card
// payment, "PDF Al", which fetches the card-payment receipt from the server, keeps it in
// the documents folder and opens it with the desktop's program for PDF documents.
#include <QDialog>
#include <memory>
#include <QString>
#include <functional>

class DataGrid;
class QPushButton;
class TClientDataSet;
class TSQLConnection;
namespace Ui { class Tayrinti_tahsilat; }

class Tayrinti_tahsilat : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_tahsilat(QWidget* AOwner);
    ~Tayrinti_tahsilat() override;

    std::unique_ptr<Ui::Tayrinti_tahsilat> ui;

    TClientDataSet* TAH;  // the collection's rows
    DataGrid* cxGrid2;
    DataGrid* cxGridDBTableView1;  // the grid's table view (the same object)
    QPushButton* belgeyaz;  // "PDF Al" (hidden at start)
    QPushButton* Kapat;     // "Kapat"
    QPushButton* Button2;   // "Excel Kaydet"
    TSQLConnection* con = nullptr;  // the opener's connection; not owned
    int sirano = 0;                 // card-payment receipt number; 0 when there is none
    std::function<QString()> ExcelDosyaAdiSor;

    // The receipt's file for a receipt number: "sanalposodeme<number>.pdf" in the folder.
    static QString BelgeYolu(const QString& klasor, int sirano);

    // After the data is loaded: the amount formats.
    void EnIyile();
    void belgeyazClick();
    void KapatClick();
    void Button2Click();

private:
    void KolonlariOlustur();
};
