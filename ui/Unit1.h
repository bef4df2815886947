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
#include <exception>
#include <optional>
#include <vector>

#include "platform/dbx/dbxtable.h"  // dbx::TDataPacket (stock and basket section)
#include "platform/widgets/animatedpicture.h"  // AnimatedPicture::TDecoded (banners)
#include "platform/widgets/label.h"
#include "ui/listeyukleme.h"
#include "ui/uyarietiketi.h"

class QAction;
class QFileDialog;
class QMenu;
class QFrame;
class QPushButton;
class QCloseEvent;
class QDialog;
class QPainter;
struct TGridCellInfo;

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

private:
    std::unique_ptr<Ui::TForm1> ui;

public:

    // ---- own fields ---------------------------------------------------------------------
    // The window owns its login record and its main connection; dialogs and background
    // work get the raw pointer (.get()) or a copy / a clone, never ownership.
    std::unique_ptr<TSonucBilgisi> sbilgi;  // login record (made at start-up)
    int _acilisadet = 0;               // opening advertisements the server reported
    Tbakiyesiparisler* benimbakiyesiparisler = nullptr;
    std::unique_ptr<TSQLConnection> bagc;  // the main connection

    // ---- header ---------------------------------------------------------------------------
    TLabel* Image1 = nullptr;          // logo
    TLabel* kullanicilbl = nullptr;
    TLabel* cariadilbl = nullptr;
    TLabel* saticilbl = nullptr;
    AnimatedPicture* RxGIFAnimator1 = nullptr;  // main banner (animated GIF, 409 x 100)
    SplitButton* Button3 = nullptr;    // split button opening Genelmenu
    QMenu* Genelmenu = nullptr;
    QAction* M1 = nullptr;             // "Mail Gönder"
    QAction* N4 = nullptr;             // "Şifre Değiştirme İsteği"
    QAction* WebSitesi1 = nullptr;     // the distributor's web address
    QAction* G1 = nullptr;             // "Çıkış"
    QAction* R1 = nullptr;             // "Raporlar"

    // ---- search bar -----------------------------------------------------------------------
    TLabel* Image2 = nullptr;                   // decoration left of the search box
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
    TUyariEtiketi* lbluyarbakiye = nullptr;
    QFrame* Panel4 = nullptr;
    QPushButton* GonderBtn = nullptr;           // "Gönder"
    QPushButton* ExcelKaydetBtn = nullptr;      // "Excel Kaydet"
    TLabel* toplamlbl = nullptr;                // totals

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
    TLabel* Image3 = nullptr;               // holds the lower banner's bitmap (never shown)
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
    void Olustur();
    void MenuleriOlustur();
    void SekmeleriOlustur();
    bool FGirisTamam = false;

    // ---- start-up loads (Unit1_baslangic.cpp) ----------------------------------------------------
public:
    void RealTimeMarquee1DrawItem(int index, QImage& bitmap);
    // The banners take their pictures' size, but a picture from the server cannot push the
    // window off its screen: the upper banner and the lower banner's strip grow up to a
    // share of the height of the work area of the window's screen (a taller picture is
    // fitted in), the header's banner up to this width.
    static constexpr int kBannerPayi = 5;  // each of the two: at most a fifth of the height
    static constexpr int kAnaBannerEnGenis = 600;
    // The height the upper banner and the lower banner's picture may take on the window's
    // screen now.
    int BannerEnYuksek() const;
    // The upper banner shows `resim` (at its height, within the bound).
    void UstBannerGoster(const AnimatedPicture::TDecoded& resim);
    // The lower strip scrolls `bmp` above the news line (fitted into the bound).
    void AltBannerGoster(QImage bmp);
private:
    // The start-up job's hold on the window (Unit1_baslangic.cpp). The steps run on a pool
    // thread and never read the window's members there: each clone of the main connection,
    // the login copy and every change of a control are handed over to the main thread, and
    // once the window is gone a hand-over does nothing and the job ends.
    struct TBaslangicIsi;
    static void AnaBilgiAl(TBaslangicIsi& is);
    static void KayanYaziAl(TBaslangicIsi& is);
    static void BannerREsimAl(TBaslangicIsi& is);
    static void BannerREsimAlUst(TBaslangicIsi& is);
    static void BannerREsimAlAlt(TBaslangicIsi& is);
    static void BalonYaz(TBaslangicIsi& is);
    // The opening advertisements' count (Unit1_duyuru.cpp), before the badges.
    static void AcilisReklamAdetAl(TBaslangicIsi& is);

    // ---- handlers of the tab and dialog roads ------------------------------------------------
    // (each area adds its section here)

    // ---- stock list, new items and campaign items (Unit1_stok.cpp) ---------------------------
public:
    // Builds the columns of the stock, basket, new-items and campaign grids (the columns
    // that the customer-type matrix switches among them); once, while the frame is built.
    void StokSepetKolonlariOlustur();
    // Binds the handlers of the stock, new-items, campaign and basket tabs; once, after the
    // frame is built.
    void BaglaStokSepet();

    std::shared_ptr<TImageList> imagedurum;    // stock states, 24 x 24 (shared)
    std::unique_ptr<TImageList> resim;         // picture available
    std::unique_ptr<TImageList> cxImageList2;  // new and campaign flags
    TGridColumn* cxGrid1DBTableView1FiyatBilgisi = nullptr;
    // The screen width that the column sizing of the other grids looks at.
    std::function<int()> EkranGenisligi;

    static QChar HarfCevir(QChar c);
    void araeditKeyPress(QChar& Key);
    void SpeedButton2Click();  // "Ara"
    void SpeedButton1Click();  // "Temizle"
    bool StokAraniyor() const;
    void cxGrid1Resize();
    void StokKolonAyarla();
    // The layout for a window width W and a grid width G.
    void StokKolonAyarla(int W, int G);
    // Weighted widths for grid width G when the screen is wider than 1152, else best fit.
    void EkranaGoreBoyutla(DataGrid* grid, int ekran, int G);
    bool cxGrid1DBTableView1FiyatBilgisiCustomDrawCell(QPainter& ACanvas, const TGridCellInfo& AViewInfo);
    // The text of the "Fiyat Bilgisi" cell, each line ended by CR LF.
    static QString FiyatBilgisiYazisi(const QVariant& liste, const QVariant& kamp, const QVariant& net,
                                      const QVariant& kdvli, bool kampGoster);
    // What the cell shows of its lines in `genislik` pixels: a line that does not fit loses
    // its caption's beginning to an ellipsis and keeps its amount whole; "###" where not even
    // the amount fits. `kesik`: some line was cut.
    static QString FiyatBilgisiSigdir(const QString& yazi, const QFont& font, int genislik, bool* kesik = nullptr);
    QString FiyatBilgisiSatirlari(const TGridCellInfo& AViewInfo) const;
    void syenilerShow();
    void skampanyaliShow();
    void cxGrid6Resize();
    void cxkampanyaliResize();
    void YenilerKolonAyarla();
    void KampanyaliKolonAyarla();

private:
    void StokKolonlariOlustur();
    void BaglaStok();
    // The search's work part: its own connection and login record; the packet, or none
    // when the connection or the call failed or the answer is not a stock list.
    static std::optional<dbx::TDataPacket> StokListesiAl(TSQLConnection* con, const TSonucBilgisi& bilgi,
                                                         const QString& aranan);
    static zui::TYuklemeSonucu<dbx::TDataPacket>
    KatalogAl(TSQLConnection* con, const std::function<dbx::TDataPacket(class TServerMethods1Client&)>& cagri);
    void SekmeYukle(zui::TListeYukleme& y, DataGrid* grid, QWidget* gif, TClientDataSet* ds, TTabSheet* sekme,
                    const QString& baslik, std::function<dbx::TDataPacket(class TServerMethods1Client&)> cagri);
    zui::TListeYukleme FYenilerYukleme{this};
    zui::TListeYukleme FKampanyaliYukleme{this};

    // ---- add to basket, basket tab, order sending (Unit1_sepet.cpp) ---------------------------
public:
    class QGroupBox* GroupBox2 = nullptr;  // "Mesaj": the totals, never shown
    TLabel* aratoplaml = nullptr;
    TLabel* indiriml = nullptr;
    TLabel* nettutarl = nullptr;
    TLabel* vergil = nullptr;
    TLabel* geneltoplaml = nullptr;
    // Shows a dialog modally and returns its result; tests answer for the user.
    std::function<int(QDialog*)> ModalGoster;
    // The save dialog of "Excel Kaydet": the chosen file name, empty when cancelled.
    std::function<QString()> ExcelDosyaAdiSor;

    void cxGrid1DBTableView1DblClick();
    void S2Click();
    void cxGridDBTableView5DblClick();
    void cxGridDBTableViewkampanyaliDblClick();
    void StoktanSepeteEkle(int stokno);
    void YenilerdenSepeteEkle(int stokno);
    void KampanyalidanSepeteEkle(int stokno);
    void SepetSatirDegistir(int sirano);
    void SepetSatirEkle(TClientDataSet* dataset, double miktar, double fiyat, double ind1, double ind2, double ind3,
                        double ind4);
    void SepetSatirGuncelle(int sirano, double miktar, double fiyat, double ind1, double ind2, double ind3,
                            double ind4);
    void ResimAl(int stokno, TLabel* image);
    void SepetAl();

    void ssepetShow();
    void cxGrid2Resize();
    void cxGridDBTableView1DblClick();
    void Deitir1Click();   // "Satır Değiştir"
    void SatrSil1Click();  // "Satır Sil"
    void HepsiniSil1Click();  // "Hepsini Sil"
    void Button4Click();   // "Hepsini Seç"
    void Button5Click();   // "Seçimleri Kaldır"
    void Button2Click();   // "Excel Kaydet"
    void Button1Click();   // "Gönder"
    void SepetToplamHesapla();
    bool SepetSecimKaydet(int sirano, int secim);
    void SepetKolonAyarla();
    bool SiparisGonder(int KN, int kt, int td, const QString& aciklama);

private:
    void SepetKolonlariOlustur();
    void BaglaSepet();
    void KatalogCiftTikla(DataGrid* grid, TClientDataSet* ds, void (TForm1::*ac)(int));
    void EkleDialoguGoster(class Tstokayarinti* d, TClientDataSet* ds);
    void HepsiniIsaretle(int secim);
    // Runs a call that changes the basket or sends an order; when it fails, reloads the basket
    // and raises the error again (Unit1_sepet.cpp).
    void SepetiDegistir(const std::function<void()>& cagri);
    // The basket's fetch: opens `con` (messages on), SepetVer2; nothing when it cannot open.
    static std::optional<dbx::TDataPacket> SepetGetir(TSQLConnection* con, int carino);
    // The overdue-payment warning's work part: opens `con` (no messages) and asks for the
    // text (empty after a server error); none when the connection cannot be made.
    static std::optional<QString> CariBakiyeUyariBak(TSQLConnection* con, int carino);
    zui::TListeYukleme FSepetYukleme{this};

    // ---- order balances, reports and customer selection (Unit1_bakiye.cpp, Unit1_cari.cpp) -----
public:
    // Binds the "Bakiyeler" tab, "Raporlar" and "Başka Cari Seç"; once, after the frame is built.
    void BaglaBakiyeCari();
    void sTabbakiyelerShow();
    void sTabbakiyelerHide();
    // The order balances of the current account as a modal dialog ("Sipariş Bakiyeleriniz"
    // of the previous orders).
    void SiparisBakiyeleriGoster();
    void R1Click();          // "Raporlar"
    void musteritusClick();  // "Başka Cari Seç"
private:
    void BaskaCariSec();

    // ---- previous orders, account statement and movements (Unit1_onceki.cpp,
    //      Unit1_ekstre.cpp, Unit1_hareket.cpp) ---------------------------------------------------
public:
    // Builds the columns of the previous-orders and statement grids and binds their
    // handlers and those of the movements menu items; once, after the frame is built.
    void OncekiEkstreOlustur();

    // previous orders
    void soncekiShow();
    void S1Click();                     // "Siparişi İncele"
    void cxGridDBTableView2DblClick();
    void SipariBakiyeleriniz1Click();   // "Sipariş Bakiyeleriniz"
    void SiparisAyrintisiAl(TClientDataSet* dataset, int idnosu);
    void SiparisDipAl(class TSiparisDipAyrinti* ayrinti, int siranosu);

    // account statement
    void sccariekstreShow();
    void EkstreBakiyeHesapla();
    // 1 collection or payment, 2 invoice, 0 anything else (letter case counts).
    static int HareketTuruBul(const QString& tur);
    void H1Click();                     // "Hareket İncele"
    void cxGridDBTableView4DblClick();
    void FaturaIncele(int idno);
    void TahsilatIncele(int idno);
    void FaturaAl(TClientDataSet* dataset, int idnosu);
    void FaturaAltAl(TClientDataSet* dataset, int idnosu);
    void TahsilatAl(TClientDataSet* dataset, int idnosu, int& sirano);

    // order and stock movements
    void S3Click();                     // "Siparişleri Göster"
    void T1Click();                     // "Tüm Siparişler"
    void SiparisHareketleriGoster(int stokno);
    void StokHareketleri1Click();       // "Stok Hareketleri"
    void StokHareketleriGoster();

    // The work parts of the two loads: their own connection and account number; the rows, or
    // none with BaglantiYok when the connection, the call or the copy failed.
    static zui::TYuklemeSonucu<dbx::TDataPacket> OncekilerAl(TSQLConnection* con, int carino);
    static zui::TYuklemeSonucu<dbx::TDataPacket> EkstreAl(TSQLConnection* con, int carino);
    // The running balance and mark over a statement's table (what EkstreBakiyeHesapla does
    // to EKSTRE); nothing when the table lacks BORC, ALACAK, BAKIYE or D.
    static void BakiyeHesapla(dbx::TDBXTable& t);
    static bool BakiyeHesaplanabilir(const dbx::TDBXTable& t);

private:
    void OncekiKolonlariOlustur();
    void EkstreKolonlariOlustur();
    void BaglaOncekiEkstre();
    void OncekileriYukle();
    void EkstreYukle();
    zui::TListeYukleme FOncekiYukleme{this};
    zui::TListeYukleme FEkstreYukleme{this};

    // ---- announcements and opening advertisements (Unit1_duyuru.cpp) -----------------------
public:
    static constexpr int kDuyuruResimGenisligi = 605;   // the picture column
    static constexpr int kDuyuruSatirYuksekligi = 405;  // every announcement row
    TGridColumn* cxGridduyuruBandedDuyuruduyuru = nullptr;  // the picture
    TGridColumn* cxGridduyuruBandedDuyurubaslik = nullptr;  // hidden: the title
    TGridColumn* cxGridduyuruBandedDuyuruarama = nullptr;   // hidden: the search key

    void sTabSheetduyuruShow();
    void cxGridduyuruBandedDuyuruDblClick();
    // The start-up job's completion: the opening advertisements' viewer.
    void AcilisReklamGoster();
    // Acts on an announcement's or advertisement's search key: nothing for a blank key,
    // the campaign or new-items tab for the two fixed keys, else a catalogue search.
    void AramaAnahtariUygula(const QString& anahtar);
    bool DuyuruYukleniyor() const;

    struct TDuyuru {
        QByteArray Resim;  // the decoded bytes of the picture text, unchanged
        QImage Cizim;      // the same picture, ready to be drawn in its cell
        QString Baslik;
        QString Arama;
    };
    struct TDuyuruSonucu {
        bool BaglantiYok = false;  // the connection did not open
        bool Geldi = false;        // the list arrived (the rows are to be replaced)
        std::vector<TDuyuru> Satirlar;
        std::exception_ptr Hata;   // the first picture text that could not be converted
    };
    // The announcements' work part, on its own connection (opened without the final message).
    static TDuyuruSonucu DuyurularAl(TSQLConnection* con);
    // A picture's bytes decoded (format by content) and fitted into `alan`; null when
    // the bytes are no picture.
    static QImage DuyuruResmiHazirla(const QByteArray& bayt, const QSize& alan);
    static void DuyuruResmiCiz(QPainter& c, const QRect& hucre, const QImage& resim);
    // Replaces the rows of the announcement view (main thread).
    void DuyuruSatirlariniYaz(TDuyuruSonucu& sonuc);

private:
    struct TDuyuruSunucuSatiri {
        QString Resim, Baslik, Arama;
    };
    void DuyuruKolonlariOlustur();
    void BaglaDuyuru();
    std::vector<QImage> FDuyuruResimleri;  // by row of the announcement view
    zui::TListeYukleme FDuyuruYukleme{this};

    // ---- requests, mail and web pages (Unit1_iletisim.cpp) ------------------------------------
public:
    void M1Click();            // "Mail Gönder"
    void N4Click();            // "Şifre Değiştirme İsteği"
    void KullaniciKayitGoster();
    void WebSitesi1Click();
    void tab_iletisimShow();
    // An address on the distributor's web host ("" for the home page).
    static QString WebAdresi(const QString& sayfa = {});

private:
    void BaglaIletisim();

protected:
    void closeEvent(QCloseEvent* e) override;
};

extern TForm1* Form1;
