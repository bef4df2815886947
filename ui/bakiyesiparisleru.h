#pragma once
// Order balances ("Bakiye Siparişler"): the open order lines of one customer account with
// their ordered, delivered and remaining quantities, prices and stock state, their totals
// and the footer texts of the order of the focused line. From the context menu a line's
// open balance is deleted, its remaining quantity changed and (for customer type 2) its
// price and discount changed; every change goes to the server and the list is loaded again.
//
// The opener sets `bagim` and `bilgi` before anything else; the form works on that
// connection on the main thread, opening it with one Open around each server call. It is
// used embedded in the main window's "Bakiyeler" tab, as a modal dialog of the main window
// and as a modal dialog of the customer selection; each opener sets its columns and menu.
#include <QDialog>
#include <QString>

#include <functional>
#include <memory>

#include "platform/widgets/label.h"

class QAction;
class QMenu;
class QPlainTextEdit;
class QPushButton;
class DataGrid;
class TClientDataSet;
class TGridColumn;
class TImageList;
class TSQLConnection;
class TSonucBilgisi;
class TSiparisDipAyrinti;
class TServerMethods1Client;
namespace Ui { class Tbakiyesiparisler; }

class Tbakiyesiparisler : public QDialog {
    Q_OBJECT
public:
    explicit Tbakiyesiparisler(QWidget* AOwner);
    ~Tbakiyesiparisler() override;

    std::unique_ptr<Ui::Tbakiyesiparisler> ui;

    TSQLConnection* bagim = nullptr;  // the opener's connection; not owned
    TSonucBilgisi* bilgi = nullptr;   // whose balances (CARINO); not owned
    std::unique_ptr<TSiparisDipAyrinti> asagi;  // footer texts of the focused line's order

    TClientDataSet* bakiyesepet = nullptr;
    DataGrid* cxGrid2 = nullptr;
    DataGrid* cxGridDBTableView1 = nullptr;  // the grid's view (the same object)
    std::shared_ptr<TImageList> imagedurum;  // stock states, 24 x 24 (shared)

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
    QMenu* PopupMenu1;
    QAction* B1;  // "Bakiyeyi Sil"
    QAction* B2;  // "Bakiye Değiştir"
    QAction* F1;  // "Fiyat Değiştir" (hidden at design)
    QString SaveDialog1Filter;

    // The columns the openers switch.
    TGridColumn* Kolon(const char* alan) const;

    // Seams: the screen's size, the modal showing of the two small dialogs, the save dialog.
    std::function<int()> EkranGenisligi;
    std::function<int()> EkranYuksekligi;
    std::function<int(QDialog*)> ModalGoster;
    std::function<QString()> ExcelDosyaAdiSor;

    // Loads the list of bilgi's account and recomputes the totals.
    void BakiyeAlalim();
    // Sizes the form for a modal showing.
    void Goster();

    void Button1Click();
    void Button2Click();
    void cxGrid2Resize();
    void cxGridDBTableView1FocusedRecordChanged();
    void B1Click();
    void B2Click();
    void F1Click();

    void ToplamHesapla();
    void DipBilgileriYaz();
    void KolonAyarla();

private:
    void KolonlariOlustur();
    void SiparisDipAl(TSiparisDipAyrinti* ayrinti, int siranosu);
    void BakiyeSil(int stokno, int sepetsirano, int siparissirano, int carino, const QString& barkod, double miktar,
                   double bakiye);
    void BakiyeGuncelle(int stokno, int sepetsirano, int siparissirano, int carino, const QString& barkod, double miktar,
                        double bakiye);
    void FiyatGuncelle(int stokno, int sepetsirano, int siparissirano, int carino, const QString& barkod, double miktar,
                       double bakiye, double fiyat, double indirim);
    // Sends one change with a copy of bilgi, loads the list again and then runs `yapildi`
    // (the success text; none for a delete). The error of a failed call is raised after
    // the reload; an error of the reload leaves before `yapildi`.
    void Degistir(const std::function<void(TServerMethods1Client&, std::unique_ptr<TSonucBilgisi>)>& cagri,
                  const std::function<void()>& yapildi);
    QVariant Odakta(const char* alan) const;

protected:
    bool eventFilter(QObject* watched, QEvent* e) override;
};
