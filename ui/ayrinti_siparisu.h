#pragma once
// Order detail ("Sipariş Ayrıntısı"): the lines of one previous order, its footer texts
// (state, delivery and cargo kinds, cargo company, giver, the two messages and the
// seller's note) and the totals that the dialog works out itself from the lines. The
// main window fills it (lines and footer) and shows it modally.
#include <QDialog>
#include <memory>
#include <QString>
#include <functional>

#include "platform/widgets/label.h"

class DataGrid;
class QPlainTextEdit;
class QPushButton;
class TClientDataSet;
class TSiparisDipAyrinti;
namespace Ui { class Tayrinti_siparis; }

class Tayrinti_siparis : public QDialog {
    Q_OBJECT
public:
    explicit Tayrinti_siparis(QWidget* AOwner);
    ~Tayrinti_siparis() override;

    std::unique_ptr<Ui::Tayrinti_siparis> ui;

    TSiparisDipAyrinti* asagi = nullptr;  // the order's footer; the dialog's own
    TClientDataSet* sepet;                // the order's lines
    DataGrid* cxGrid2;
    DataGrid* cxGridDBTableView1;         // the grid's table view (the same object)
    TLabel* _sipdurun;
    TLabel* _teslimcinsi;
    TLabel* _kargocinsi;
    TLabel* _kargo;
    TLabel* _veren;
    QPlainTextEdit* _sizin;
    QPlainTextEdit* _bizim;
    TLabel* aratoplaml;
    TLabel* indiriml;
    TLabel* nettutarl;
    TLabel* vergil;
    TLabel* geneltoplaml;
    QPushButton* Button1;  // "Kapat"
    QPushButton* Button2;  // "Excel Kaydet"
    // The save dialog of "Excel Kaydet": the chosen name, empty when cancelled (tests answer).
    std::function<QString()> ExcelDosyaAdiSor;

    void FormCreate();
    void FormDestroy();
    // Totals over the lines into the five labels, then the footer texts and the size.
    void SepetHesapla();
    void Button1Click();
    void Button2Click();
    void cxGrid2Resize();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void KolonlariOlustur();
    void KolonAyarla();
    void DipBilgileriYaz();
};
