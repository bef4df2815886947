#include "Unit1.h"
#include "ui_Unit1.h"
#include "diyalogyardimci.h"

#include "Vcl.Styles.ColorTabs.h"
#include "girisformu.h"
#include "unit1_yardimci.h"
#include "unit1_resimler.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/gui/messagedialog.h"
#include "platform/gui/processend.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/label.h"
#include "platform/widgets/splitbutton.h"
#include "platform/widgets/webview.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagelist.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "zelvo_hosts.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QToolButton>
#include <QVBoxLayout>

TForm1* Form1 = nullptr;

namespace {

// Unit initialization: the badge hook paints every tab control and page control.
struct Unit1Baslatici {
    Unit1Baslatici() {
        TStyleEngine::RegisterStyleHook<TTabColorControlStyleHook>(TCustomTabControl::staticMetaObject);
        TStyleEngine::RegisterStyleHook<TTabColorControlStyleHook>(TTabControl::staticMetaObject);
    }
} unit1Baslatici;

QFrame* Panel(QWidget* parent, const QString& ad) {
    auto* p = new QFrame(parent);
    p->setObjectName(ad);
    return p;
}

QPushButton* Dugme(QWidget* parent, const QString& ad, const QString& baslik) {
    auto* b = new QPushButton(baslik, parent);
    b->setObjectName(ad);
    b->setAutoDefault(false);
    return b;
}

QAction* Oge(QMenu* menu, const QString& ad, const QString& baslik) {
    auto* a = menu->addAction(baslik);
    a->setObjectName(ad);
    return a;
}

}  // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent), ui(new Ui::TForm1) {
    ui->setupUi(this);
    zui::FormuHazirla(this);
    Olustur();
    BaglaStokSepet();  // stock, new-items, campaign and basket handlers (Unit1_stok.cpp, Unit1_sepet.cpp)
    BaglaBakiyeCari();  // balances tab, reports, another account (Unit1_bakiye.cpp, Unit1_cari.cpp)
    OncekiEkstreOlustur();  // previous orders, statement, movements (Unit1_onceki.cpp, Unit1_ekstre.cpp, Unit1_hareket.cpp)
    BaglaDuyuru();     // announcements (Unit1_duyuru.cpp)
    BaglaIletisim();   // mail, requests, web pages (Unit1_iletisim.cpp)
}

TForm1::~TForm1() {
    // The child widgets go first, while every member still lives: grids and tabs read the
    // image lists and the window's other members as they are destroyed (a grid that lets
    // go of its rows fits its columns again), and QWidget's destructor would delete them
    // only after the members are gone. A child may take a sibling with it, hence the guards.
    QList<QPointer<QWidget>> cocuklar;
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        cocuklar << w;
    for (const QPointer<QWidget>& w : cocuklar)
        delete w.data();
}

// ---- the frame -----------------------------------------------------------------------------

void TForm1::Olustur() {
    setObjectName(QStringLiteral("Form1"));
    resize(1350, 652);
    setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 13, true));
    ui->araedit->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 20, true));

    // Header.
    Image1 = ui->Image1;
    const QPixmap logo = zui::Logo();
    Image1->setPixmap(logo);
    Image1->setFixedWidth(logo.width());
    // The header's captions and labels carry the form's font themselves, so the visual
    // style cannot take it from them.
    for (TLabel* l : ui->GridPanel1->findChildren<TLabel*>())
        l->setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 13, true));
    kullanicilbl = ui->kullanicilbl;
    cariadilbl = ui->cariadilbl;
    saticilbl = ui->saticilbl;

    RxGIFAnimator1 = new AnimatedPicture(ui->Panel1);
    RxGIFAnimator1->setObjectName(QStringLiteral("RxGIFAnimator1"));
    RxGIFAnimator1->SetStretch(true);
    RxGIFAnimator1->SetCenter(true);
    RxGIFAnimator1->SetAutoSize(TAutoSizeMode::Both);
    // The server's banner sizes the box too: within the header's height and a width that
    // leaves the header's labels their room.
    RxGIFAnimator1->SetAutoSizeLimit(QSize(kAnaBannerEnGenis, 100));
    // On a narrow screen the banner gives way to the header's labels, keeping its shape.
    RxGIFAnimator1->SetProportional(true);
    RxGIFAnimator1->LoadFromBytes(zui::AnaBannerGif());
    RxGIFAnimator1->Start();
    ui->panel1Layout->addWidget(RxGIFAnimator1);

    Genelmenu = new QMenu(this);
    Genelmenu->setObjectName(QStringLiteral("Genelmenu"));
    Button3 = new SplitButton(ui->Panel1);
    Button3->setObjectName(QStringLiteral("Button3"));
    Button3->setIcon(QIcon(zui::GenelMenuIkonu()));
    Button3->SetDropDownMenu(Genelmenu);
    Button3->setFixedWidth(84);
    Button3->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    ui->panel1Layout->addWidget(Button3);

    // Search bar.
    Image2 = ui->Image2;
    Image2->setPixmap(zui::AramaSusu());
    araedit = ui->araedit;
    SpeedButton2 = ui->SpeedButton2;
    SpeedButton1 = ui->SpeedButton1;
    SpeedButton2->setIcon(zui::AraIkonu());
    SpeedButton1->setIcon(zui::TemizleIkonu());
    musteritus = ui->musteritus;
    musteritus->setVisible(false);
    BusyPicture** mesgul[] = {&gifstokara, &gifyeniler, &gifkampanyali, &gifduyuru, &gifoncekiler, &gifsepet, &gifekstre};
    const char* mesgulAd[] = {"gifstokara", "gifyeniler", "gifkampanyali", "gifduyuru", "gifoncekiler", "gifsepet", "gifekstre"};
    for (int i = 0; i < 7; ++i) {
        *mesgul[i] = new BusyPicture(ui->Panel2);
        (*mesgul[i])->setObjectName(QString::fromLatin1(mesgulAd[i]));
        (*mesgul[i])->hide();
        ui->panel2Layout->insertWidget(ui->panel2Layout->count() - 1, *mesgul[i]);
    }
    // The search's and the announcements' pictures are a little larger than the other tabs' ones.
    gifstokara->setFixedSize(28, 27);
    gifduyuru->setFixedSize(28, 27);

    // Upper banner: no room until a picture arrives.
    RxGIFAnimator2 = new AnimatedPicture(this);
    RxGIFAnimator2->setObjectName(QStringLiteral("RxGIFAnimator2"));
    RxGIFAnimator2->SetCenter(true);
    RxGIFAnimator2->SetAutoSize(TAutoSizeMode::Height);
    // However tall the server's picture, the tabs and the grid keep the window's height
    // (the bound follows the screen when a picture arrives).
    RxGIFAnimator2->SetAutoSizeLimit(QSize(QWIDGETSIZE_MAX, BannerEnYuksek()));
    ui->anaLayout->insertWidget(2, RxGIFAnimator2);

    SekmeleriOlustur();
    ui->anaLayout->insertWidget(3, sPageControl1, 1);

    // Stock-state legend.
    Panel3 = ui->Panel3;
    QFont efsane(QStringLiteral("MS Sans Serif"));
    efsane.setPixelSize(11);
    efsane.setBold(true);
    // The style sheet first: setting one takes a font given before it away.
    Panel3->setStyleSheet(QStringLiteral("QLabel { color: #434C58; }"));
    Panel3->setFont(efsane);
    struct { int durum; const char* metin; } efsaneler[] = {
        {1, " Stok mevcut  "}, {2, " Telefon Açınız  "}, {3, " Yolda  "},
        {5, " Tedarik Sürecinde "}, {4, " Özel Sipariş  "}, {0, " Yok  "}};
    int sira = 0;
    for (const auto& e : efsaneler) {
        auto* ikon = new TLabel(Panel3);
        ikon->setObjectName(QStringLiteral("durumikon%1").arg(sira));
        ikon->setPixmap(zui::DurumIkonu(e.durum));
        auto* yazi = new TLabel(QString::fromUtf8(e.metin), Panel3);
        yazi->setObjectName(QStringLiteral("durumyazi%1").arg(sira++));
        ui->panel3Layout->addWidget(ikon);
        ui->panel3Layout->addWidget(yazi);
    }
    ui->panel3Layout->addStretch(1);

    // Bottom strip: the lower banner above the news line.
    Panel5 = ui->Panel5;
    QFont arial(QStringLiteral("Arial"));
    arial.setPixelSize(24);
    RealTimeMarquee1 = new Marquee(Panel5);
    RealTimeMarquee1->setObjectName(QStringLiteral("RealTimeMarquee1"));
    RealTimeMarquee1->setFont(arial);
    RealTimeMarquee1->SetItemSpacing(5);
    RealTimeMarquee1->AddOwnerDrawItem();
    RealTimeMarquee1->setFixedHeight(0);
    RealTimeMarquee1->hide();
    connect(RealTimeMarquee1, &Marquee::DrawItem, this,
            [this](int index, QImage& bitmap) { RealTimeMarquee1DrawItem(index, bitmap); });
    kayanyazi = new Marquee(Panel5);
    kayanyazi->setObjectName(QStringLiteral("kayanyazi"));
    kayanyazi->setFont(arial);
    kayanyazi->SetItemSpacing(5);
    kayanyazi->setFixedHeight(40);
    Image3 = ui->Image3;
    Image3->hide();
    Image3Bitmap = zui::AltBannerBitmap();
    ui->panel5Layout->insertWidget(0, RealTimeMarquee1);
    ui->panel5Layout->insertWidget(1, kayanyazi);
    Panel5->setFixedHeight(40);

    MenuleriOlustur();

    SaveDialog1Filter = QStringLiteral("Excel (*.xls*)");

    // The main connection with its design parameters; the host is set at start-up.
    bagc = std::make_unique<TSQLConnection>();
    bagc->ConnectionName = QStringLiteral("DataSnapCONNECTION");
    bagc->DriverName = QStringLiteral("DataSnap");
    bagc->LoginPrompt = false;
    auto& p = bagc->Params();
    p[QStringLiteral("CommunicationProtocol")] = QStringLiteral("tcp/ip");
    p[QStringLiteral("Port")] = QStringLiteral("9090");
    p[QStringLiteral("DatasnapContext")] = QStringLiteral("datasnap/");
    p[QStringLiteral("Filters")] = QStringLiteral("{}");
    p[QStringLiteral("DSProxyPort")] = QStringLiteral("8090");
    p[QStringLiteral("HostName")] = QStringLiteral("localhost");

    araedit->setFocus();
}

void TForm1::SekmeleriOlustur() {
    cxImageList4 = std::make_unique<TImageList>(32, 32);
    for (int i = 0; i <= 20; ++i)
        cxImageList4->Add(zui::SekmeIkonu(i));

    sPageControl1 = new TPageControl(this);
    sPageControl1->setObjectName(QStringLiteral("sPageControl1"));
    sPageControl1->SetTabHeight(45);
    sPageControl1->SetTabWidth(120);
    sPageControl1->SetMultiLine(true);
    sPageControl1->SetImages(cxImageList4.get());
    QFont sekmeFont(QStringLiteral("Tahoma"));
    sekmeFont.setPixelSize(13);
    sekmeFont.setBold(false);
    sPageControl1->setFont(sekmeFont);
    // The tabs' white text is the badge hook's, from the visual style's tab colours. The
    // page control's own palette stays as it is: whatever it holds reaches every label,
    // button and grid on the pages.

    auto sekme = [this](TTabSheet*& t, const char* ad, const QString& baslik, int ikon) {
        t = new TTabSheet(sPageControl1);
        t->setObjectName(QString::fromLatin1(ad));
        t->SetCaption(baslik);
        t->SetImageIndex(ikon);
        t->setLayout(new QVBoxLayout);
        t->layout()->setContentsMargins(0, 0, 0, 0);
        t->layout()->setSpacing(0);
    };
    sekme(sstoklistesi, "sstoklistesi", QStringLiteral("Stok Listesi"), 0);
    sekme(ssepet, "ssepet", QStringLiteral("Sepet"), 8);
    sekme(sonceki, "sonceki", QStringLiteral("Önceki Siparişler"), 3);
    sekme(sccariekstre, "sccariekstre", QStringLiteral("Cari Ekstre"), 1);
    sekme(syeniler, "syeniler", QStringLiteral("Yeni Stoklar"), 10);
    sekme(skampanyali, "skampanyali", QStringLiteral("Kampanyalı Stoklar"), 6);
    sekme(sTabSheetduyuru, "sTabSheetduyuru", QStringLiteral("Duyurular"), 5);
    sekme(sTabbakiyeler, "sTabbakiyeler", QStringLiteral("Bakiyeler"), 7);
    sekme(tab_iletisim, "tab_iletisim", QStringLiteral("İletişim"), 20);

    auto veri = [this](TClientDataSet*& ds, const char* ad) {
        ds = new TClientDataSet(this);
        ds->setObjectName(QString::fromLatin1(ad));
    };
    veri(stok, "stok");
    veri(sepet, "sepet");
    veri(ONCEKILER, "ONCEKILER");
    veri(EKSTRE, "EKSTRE");
    veri(YENILER, "YENILER");
    veri(kampstok, "kampstok");

    auto izgara = [](DataGrid*& g, DataGrid*& gorunum, TTabSheet* sekme, const char* ad, TClientDataSet* ds) {
        g = new DataGrid(sekme);
        g->setObjectName(QString::fromLatin1(ad));
        gorunum = g;
        if (ds)
            g->SetDataSet(ds);
        sekme->layout()->addWidget(g);
    };
    izgara(cxGrid1, cxGrid1DBTableView1, sstoklistesi, "cxGrid1", stok);
    izgara(cxGrid2, cxGridDBTableView1, ssepet, "cxGrid2", sepet);
    izgara(cxGrid3, cxGridDBTableView2, sonceki, "cxGrid3", ONCEKILER);
    izgara(cxGrid5, cxGridDBTableView4, sccariekstre, "cxGrid5", EKSTRE);
    izgara(cxGrid6, cxGridDBTableView5, syeniler, "cxGrid6", YENILER);
    izgara(cxkampanyali, cxGridDBTableViewkampanyali, skampanyali, "cxkampanyali", kampstok);
    izgara(cxGridduyuru, cxGridduyuruBandedDuyuru, sTabSheetduyuru, "cxGridduyuru", nullptr);
    cxGridduyuru->SetUnbound(true);

    // The basket's two panels.
    panelsec = Panel(ssepet, QStringLiteral("panelsec"));
    auto* secL = new QHBoxLayout(panelsec);
    HepsiniSecBtn = Dugme(panelsec, QStringLiteral("HepsiniSecBtn"), QStringLiteral("Hepsini Seç"));
    SecimleriKaldirBtn = Dugme(panelsec, QStringLiteral("SecimleriKaldirBtn"), QStringLiteral("Seçimleri Kaldır"));
    lbluyarbakiye = new TUyariEtiketi(panelsec);
    lbluyarbakiye->setObjectName(QStringLiteral("lbluyarbakiye"));
    lbluyarbakiye->setStyleSheet(QStringLiteral("color: #E20A17;"));
    secL->addWidget(HepsiniSecBtn);
    secL->addWidget(SecimleriKaldirBtn);
    secL->addWidget(lbluyarbakiye, 1);
    static_cast<QVBoxLayout*>(ssepet->layout())->insertWidget(0, panelsec);
    Panel4 = Panel(ssepet, QStringLiteral("Panel4"));
    auto* altL = new QHBoxLayout(Panel4);
    // The two stay out of the Tab order; their underlined letters (Alt+G, Alt+E) are the
    // keyboard's road to them, so an order can be sent without the mouse.
    GonderBtn = Dugme(Panel4, QStringLiteral("GonderBtn"), QStringLiteral("&Gönder"));
    ExcelKaydetBtn = Dugme(Panel4, QStringLiteral("ExcelKaydetBtn"), QStringLiteral("&Excel Kaydet"));
    toplamlbl = new TLabel(Panel4);
    toplamlbl->setObjectName(QStringLiteral("toplamlbl"));
    altL->addWidget(GonderBtn);
    altL->addWidget(ExcelKaydetBtn);
    altL->addStretch(1);
    altL->addWidget(toplamlbl);
    ssepet->layout()->addWidget(Panel4);

    WebBrowser1 = new WebView(tab_iletisim);
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    tab_iletisim->layout()->addWidget(WebBrowser1);

    // Columns of the stock, basket, new-items and campaign grids, the customer-type ones
    // among them (Unit1_stok.cpp, Unit1_sepet.cpp).
    StokSepetKolonlariOlustur();

    sPageControl1->SetActivePage(sstoklistesi);

    // Ctrl+Tab and Ctrl+Shift+Tab switch pages from anywhere in the window, as from the
    // tab strip: the grids and the search box would otherwise keep the keys. The page's
    // showing runs as for a click.
    auto* sonrakiSekme = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Tab), this);
    auto* oncekiSekme = new QShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), this);
    connect(sonrakiSekme, &QShortcut::activated, this, gui::Guarded([this] { sPageControl1->SelectNextPage(true); }));
    connect(oncekiSekme, &QShortcut::activated, this, gui::Guarded([this] { sPageControl1->SelectNextPage(false); }));
}

void TForm1::MenuleriOlustur() {
    M1 = Oge(Genelmenu, QStringLiteral("M1"), QStringLiteral("Mail Gönder"));
    N4 = Oge(Genelmenu, QStringLiteral("N4"), QStringLiteral("Şifre Değiştirme İsteği"));
    WebSitesi1 = Oge(Genelmenu, QStringLiteral("WebSitesi1"), QStringLiteral("WebSitesi1"));
    Genelmenu->addSeparator();
    G1 = Oge(Genelmenu, QStringLiteral("G1"), QStringLiteral("Çıkış"));
    R1 = Oge(Genelmenu, QStringLiteral("R1"), QStringLiteral("Raporlar"));
    R1->setVisible(false);
    connect(G1, &QAction::triggered, this, [this] { gui::Guard([this] { G1Click(); }); });

    popstok = new QMenu(this);
    popstok->setObjectName(QStringLiteral("popstok"));
    S2 = Oge(popstok, QStringLiteral("S2"), QStringLiteral("Sepete Ekle"));
    popstok->addSeparator();
    B1 = Oge(popstok, QStringLiteral("B1"), QStringLiteral("Sipariş Bakiyeleriniz"));
    S3 = Oge(popstok, QStringLiteral("S3"), QStringLiteral("Siparişleri Göster"));
    popstok->addSeparator();
    StokHareketleri1 = Oge(popstok, QStringLiteral("StokHareketleri1"), QStringLiteral("Stok Hareketleri"));
    cxGrid1->SetPopupMenu(popstok);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    Deitir1 = Oge(PopupMenu1, QStringLiteral("Deitir1"), QStringLiteral("Satır Değiştir"));
    PopupMenu1->addSeparator();
    SatrSil1 = Oge(PopupMenu1, QStringLiteral("SatrSil1"), QStringLiteral("Satır Sil"));
    PopupMenu1->addSeparator();
    HepsiniSil1 = Oge(PopupMenu1, QStringLiteral("HepsiniSil1"), QStringLiteral("Hepsini Sil"));
    cxGrid2->SetPopupMenu(PopupMenu1);

    poponceki = new QMenu(this);
    poponceki->setObjectName(QStringLiteral("poponceki"));
    S1 = Oge(poponceki, QStringLiteral("S1"), QStringLiteral("Siparişi İncele"));
    poponceki->addSeparator();
    SipariBakiyeleriniz1 = Oge(poponceki, QStringLiteral("SipariBakiyeleriniz1"), QStringLiteral("Sipariş Bakiyeleriniz"));
    poponceki->addSeparator();
    T1 = Oge(poponceki, QStringLiteral("T1"), QStringLiteral("Tüm Siparişler"));
    cxGrid3->SetPopupMenu(poponceki);

    popekstre = new QMenu(this);
    popekstre->setObjectName(QStringLiteral("popekstre"));
    H1 = Oge(popekstre, QStringLiteral("H1"), QStringLiteral("Hareket İncele"));
    cxGrid5->SetPopupMenu(popekstre);
}

// ---- start-up ------------------------------------------------------------------------------

void TForm1::FormCreate() {
    _acilisadet = 0;
    QApplication::setApplicationName(QStringLiteral("Zelvo Group B2B"));
    setWindowTitle(QStringLiteral("Zelvo Group B2B Programı"));
    SetMessageFontSize(15);

    sbilgi = std::make_unique<TSonucBilgisi>();
    sbilgi->SetBilgiSayarAdi(BilgisayarAdiAl());
    sbilgi->SetBilgisayarKullanici(BilgisayarKullaniciAl());
    sbilgi->SetIcip(IcipAl());
    sbilgi->SetBILGISAYARID(BilgisayarIdAl());

    bagc->Params()[QStringLiteral("HostName")] = QStringLiteral(ZELVO_SERVER_HOST);
    bagc->Params()[QStringLiteral("Port")] = QStringLiteral("9090");

    WebSitesi1->setText(QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST));

    GirisYap();
    if (!FGirisTamam)
        return;  // the program has ended (only observed by tests)

    BaslangicIsiniBaslat();
}

void TForm1::GirisYap() {
    FGirisTamam = false;
    // Owned here, but a window of its own on the taskbar while the main window is hidden.
    std::unique_ptr<Tgirisform> giris(new Tgirisform(nullptr));
    giris->bagim = bagc.get();
    giris->Bilgim = sbilgi.get();
    if (giris->exec() != QDialog::Accepted) {
        gui::ProcessEnd(0);
        return;
    }
    giris.reset();
    if (zui::Kirp(sbilgi->Disip()).isEmpty()) {
        gui::ProcessEnd(0);
        return;
    }
    MusteriTipiUygula(sbilgi->MusteriTipi());
    FGirisTamam = true;
}

void TForm1::MusteriTipiUygula(int tip) {
    if (tip == 1 || tip == 2) {
        musteritus->setVisible(true);
        for (TGridColumn* c : {cxGrid1DBTableView1KALAN, cxGrid1DBTableView1ALINANSIPARIS, cxGrid1DBTableView1VERILENSIPARIS,
                               cxGridDBColumn19, cxGridDBColumn22, cxGridDBColumn23, cxGridDBColumnKALAN,
                               cxGridDBColumn49, cxGridDBColumn50, cxGridDBTableView1KALAN})
            c->SetShown(true);
        R1->setVisible(true);
    } else if (tip == 3) {
        cxGridDBTableView1DURUM->SetShown(false);
        R1->setVisible(false);
    } else if (tip == 4) {
        skampanyali->SetTabVisible(false);
        for (TGridColumn* c : {cxGrid1DBTableView1KAMPFIYAT, cxGrid1DBTableView1K, cxGridDBTableView5K,
                               cxGridDBTableView5KAMPFIYAT})
            c->SetShown(false);
        R1->setVisible(false);
    }
}

// ---- closing -------------------------------------------------------------------------------

void TForm1::FormCloseQuery(bool& CanClose) {
    if (MesajGoster(QStringLiteral("Programdan Çıkmak İstiyor musunuz ?"), mtConfirmation, mbYesNo, mbYes) == mrYes) {
        gui::ProcessEnd(0);
        // The window's own close never runs: the process has ended.
        CanClose = false;
        return;
    }
    CanClose = false;
}

void TForm1::G1Click() { close(); }

void TForm1::closeEvent(QCloseEvent* e) {
    bool kapansin = true;
    gui::Guard([&] { FormCloseQuery(kapansin); });
    if (kapansin)
        e->accept();
    else
        e->ignore();
}
