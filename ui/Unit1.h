#pragma once
// The main window: header, search bar, banners, the nine tabs with their grids and
// datasets, the stock-state legend, the news line, the menus and the main connection.
//
// The window is one class whose members are spread over several files, one per area:
//   Unit1.cpp           start-up, frame, login, customer-type matrix, closing
//   Unit1_baslangic.cpp start-up loads: news line, banners, tab badges
//   Unit1_<area>.cpp    the handlers of a tab or dialog road (stock list, basket, ...)
// Each area declares its members in its own marked section below.
#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>

class QAction;
class QFileDialog;
class QLabel;
class QMenu;
class QFrame;
class QPushButton;
class QCloseEvent;

class AnimatedPicture;
class BusyPicture;
class DataGrid;
class Marquee;
class SplitButton;
class WebView;
class TClientDataSet;
class TGridColumn;
class TImageList;
class TPageControl;
class TTabSheet;
class TSQLConnection;
class TSonucBilgisi;
class Tbakiyesiparisler;

namespace Ui { class TForm1; }

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    Ui::TForm1* ui;

    // ---- own fields ---------------------------------------------------------------------
    TSonucBilgisi* sbilgi = nullptr;   // login record; lives as long as the process
    int _acilisadet = 0;               // opening advertisements the server reported
    Tbakiyesiparisler* benimbakiyesiparisler = nullptr;
    TSQLConnection* bagc = nullptr;    // the main connection

    // ---- header ---------------------------------------------------------------------------
    QLabel* Image1 = nullptr;          // logo
    QLabel* kullanicilbl = nullptr;
    QLabel* cariadilbl = nullptr;
    QLabel* saticilbl = nullptr;
    AnimatedPicture* RxGIFAnimator1 = nullptr;  // main banner (animated GIF, 409 x 100)
    SplitButton* Button3 = nullptr;    // split button opening Genelmenu
    QMenu* Genelmenu = nullptr;
    QAction* M1 = nullptr;             // "Mail Gönder"
    QAction* N4 = nullptr;             // "Şifre Değiştirme İsteği"
    QAction* WebSitesi1 = nullptr;     // the distributor's web address
    QAction* G1 = nullptr;             // "Çıkış"
    QAction* R1 = nullptr;             // "Raporlar"

    // ---- search bar -----------------------------------------------------------------------
    class QLineEdit* araedit = nullptr;
    class QToolButton* SpeedButton2 = nullptr;  // "Ara"
    class QToolButton* SpeedButton1 = nullptr;  // "Temizle"
    QPushButton* musteritus = nullptr;          // "Başka Cari Seç"
    BusyPicture* gifstokara = nullptr;
    BusyPicture* gifyeniler = nullptr;
    BusyPicture* gifkampanyali = nullptr;
    BusyPicture* gifduyuru = nullptr;
    BusyPicture* gifoncekiler = nullptr;
    BusyPicture* gifsepet = nullptr;
    BusyPicture* gifekstre = nullptr;

    // ---- upper banner -----------------------------------------------------------------------
    AnimatedPicture* RxGIFAnimator2 = nullptr;

    // ---- tabs -----------------------------------------------------------------------------
    TPageControl* sPageControl1 = nullptr;
    std::unique_ptr<TImageList> cxImageList4;  // 32 x 32 tab icons
    TTabSheet* sstoklistesi = nullptr;
    TTabSheet* ssepet = nullptr;
    TTabSheet* sonceki = nullptr;
    TTabSheet* sccariekstre = nullptr;
    TTabSheet* syeniler = nullptr;
    TTabSheet* skampanyali = nullptr;
    TTabSheet* sTabSheetduyuru = nullptr;
    TTabSheet* sTabbakiyeler = nullptr;
    TTabSheet* tab_iletisim = nullptr;

    // Datasets: in-memory, their structure comes with the server's data. A grid's view is
    // attached to its dataset with SetDataSet and detached with SetDataSet(nullptr).
    TClientDataSet* stok = nullptr;        // DataSource1
    TClientDataSet* sepet = nullptr;       // DataSource_SEPET
    TClientDataSet* ONCEKILER = nullptr;   // DataSource_ONCEKI (no automatic editing)
    TClientDataSet* EKSTRE = nullptr;      // DataSource_EKSTRE
    TClientDataSet* YENILER = nullptr;     // DataSource_yeniler
    TClientDataSet* kampstok = nullptr;    // kampsource

    // Grids. The data grid is grid and table view in one: the view names point to it.
    DataGrid* cxGrid1 = nullptr;       DataGrid* cxGrid1DBTableView1 = nullptr;
    DataGrid* cxGrid2 = nullptr;       DataGrid* cxGridDBTableView1 = nullptr;
    DataGrid* cxGrid3 = nullptr;       DataGrid* cxGridDBTableView2 = nullptr;
    DataGrid* cxGrid5 = nullptr;       DataGrid* cxGridDBTableView4 = nullptr;
    DataGrid* cxGrid6 = nullptr;       DataGrid* cxGridDBTableView5 = nullptr;
    DataGrid* cxkampanyali = nullptr;  DataGrid* cxGridDBTableViewkampanyali = nullptr;
    DataGrid* cxGridduyuru = nullptr;  DataGrid* cxGridduyuruBandedDuyuru = nullptr;
    WebView* WebBrowser1 = nullptr;    // contact page (tab_iletisim); the engine starts at the first page

    // Basket tab panels.
    QFrame* panelsec = nullptr;
    QPushButton* HepsiniSecBtn = nullptr;       // "Hepsini Seç"
    QPushButton* SecimleriKaldirBtn = nullptr;  // "Seçimleri Kaldır"
    QLabel* lbluyarbakiye = nullptr;
    QFrame* Panel4 = nullptr;
    QPushButton* GonderBtn = nullptr;           // "Gönder"
    QPushButton* ExcelKaydetBtn = nullptr;      // "Excel Kaydet"
    QLabel* toplamlbl = nullptr;                // totals

    // Columns that the customer-type matrix switches (the tab Parts add the others).
    TGridColumn* cxGrid1DBTableView1KALAN = nullptr;
    TGridColumn* cxGrid1DBTableView1ALINANSIPARIS = nullptr;
    TGridColumn* cxGrid1DBTableView1VERILENSIPARIS = nullptr;
    TGridColumn* cxGrid1DBTableView1KAMPFIYAT = nullptr;
    TGridColumn* cxGrid1DBTableView1K = nullptr;
    TGridColumn* cxGridDBColumn19 = nullptr;   // new items: KALAN
    TGridColumn* cxGridDBColumn22 = nullptr;   // new items: ALINANSIPARIS
    TGridColumn* cxGridDBColumn23 = nullptr;   // new items: VERILENSIPARIS
    TGridColumn* cxGridDBTableView5K = nullptr;
    TGridColumn* cxGridDBTableView5KAMPFIYAT = nullptr;
    TGridColumn* cxGridDBColumnKALAN = nullptr;  // campaign: KALAN
    TGridColumn* cxGridDBColumn49 = nullptr;     // campaign: ALINANSIPARIS
    TGridColumn* cxGridDBColumn50 = nullptr;     // campaign: VERILENSIPARIS
    TGridColumn* cxGridDBTableView1KALAN = nullptr;  // basket "Kalan"
    TGridColumn* cxGridDBTableView1DURUM = nullptr;  // basket "Durum"

    // Context menus.
    QMenu* popstok = nullptr;
    QAction* S2 = nullptr;                  // "Sepete Ekle"
    QAction* B1 = nullptr;                  // "Sipariş Bakiyeleriniz" (no action)
    QAction* S3 = nullptr;                  // "Siparişleri Göster"
    QAction* StokHareketleri1 = nullptr;    // "Stok Hareketleri"
    QMenu* PopupMenu1 = nullptr;
    QAction* Deitir1 = nullptr;             // "Satır Değiştir"
    QAction* SatrSil1 = nullptr;            // "Satır Sil"
    QAction* HepsiniSil1 = nullptr;         // "Hepsini Sil"
    QMenu* poponceki = nullptr;
    QAction* S1 = nullptr;                  // "Siparişi İncele"
    QAction* SipariBakiyeleriniz1 = nullptr;  // "Sipariş Bakiyeleriniz"
    QAction* T1 = nullptr;                  // "Tüm Siparişler"
    QMenu* popekstre = nullptr;
    QAction* H1 = nullptr;                  // "Hareket İncele"

    QString SaveDialog1Filter;              // "Excel|*.xls*" as a Qt name filter

    // ---- stock-state legend and bottom strip ------------------------------------------------
    QFrame* Panel3 = nullptr;
    QFrame* Panel5 = nullptr;
    Marquee* kayanyazi = nullptr;           // news line
    Marquee* RealTimeMarquee1 = nullptr;    // lower banner
    QLabel* Image3 = nullptr;               // holds the lower banner's bitmap (never shown)
    QImage Image3Bitmap;

    // ---- start-up (Unit1.cpp) ------------------------------------------------------------------
    void FormCreate();
    void FormCloseQuery(bool& CanClose);
    void G1Click();
    // Applies what customer type `tip` may see (types outside 1 to 4 keep the design state).
    void MusteriTipiUygula(int tip);
    // The start-up job's steps in order, and its completion. Set by the start-up; tests
    // may run them on their own.
    void BaslangicIsiniBaslat();

private:
    void GirisYap();
    void AnaBilgiAl();
    void Olustur();
    void MenuleriOlustur();
    void SekmeleriOlustur();
    bool FGirisTamam = false;

    // ---- start-up loads (Unit1_baslangic.cpp) ----------------------------------------------------
public:
    void RealTimeMarquee1DrawItem(int index, QImage& bitmap);
private:
    void KayanYaziAl();
    void BannerREsimAl();
    void BannerREsimAlUst();
    void BannerREsimAlAlt();
    void BalonYaz();

    // ---- handlers of the tab and dialog roads ------------------------------------------------
    // (each area adds its section here)

protected:
    void closeEvent(QCloseEvent* e) override;
};

extern TForm1* Form1;
