// Texts from the server that look like markup reach the labels of the forms and are shown
// as they stand. The stand-in's database holds, in the texts that the header, the customer
// card, the opening advertisement, the invoice, order and balance details, the basket's
// overdue-payment warning and line dialog and the order confirmation show, bold markup, a
// picture on this disk and /dev/zero: a label that took them for markup would draw the
// picture (and read /dev/zero without end).
#include "ui/ONAYSIPU.h"
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/ayrinti_faturau.h"
#include "ui/ayrinti_siparisu.h"
#include "ui/bakiyesiparisleru.h"
#include "ui/seccariu.h"
#include "ui/stokayarintiU.h"

#include "../standin/standinsunucu.h"

#include "platform/data/clientdataset.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/radiogroup.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// What every text from the server below begins with.
const QString kIsaret = QStringLiteral("<b>X</b>");

// The picture's colour, which no form uses (the warnings are red).
bool Eflatun(QColor c) { return c.alpha() > 200 && c.red() > 200 && c.green() < 60 && c.blue() > 200; }

// Counts the pixels of `resim` that pass Eflatun, checking every pixel. A label that drew the
// 40x40 magenta picture yields a count above zero; one that shows the markup as characters yields
// 0.
int ResimNoktalari(const QImage& resim)
{
    int n = 0;
    for (int y = 0; y < resim.height(); ++y)
        for (int x = 0; x < resim.width(); ++x)
            if (Eflatun(resim.pixelColor(x, y))) ++n;
    return n;
}

}  // namespace

class TstDuzMetin : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    void girisSonrasiBaslikVeKayanYazi();
    void cariKartiVeCariDegisimi();
    void acilisReklami();
    void faturaAyrintisi();
    void siparisAyrintisi();
    void bakiyeAyrintisi();
    void sepetUyarisiVeSiparisOnayi();

private:
    // The labels show the server's texts literally: the markup as characters, no picture.
    void Duz(const QList<QLabel*>& etiketler);
    // The login record of `kullanici` as the server gives it.
    std::unique_ptr<TSonucBilgisi> Kayit(const QString& kullanici);
    // Waits up to 30 s until every background task has ended and the three grids are enabled and
    // no longer updating, so the data a test reads next is in place.
    void Bekle();
    standin::TStandinServer& S() { return Srv->S->Server(); }

    // Holds the magenta picture that Metin points at; the folder goes away with the test object.
    QTemporaryDir Dizin;
    // kIsaret followed by an img tag for the magenta picture and one for /dev/zero.
    QString Metin;  // the markup the database holds
    // Created in initTestCase and deleted in cleanupTestCase, so every test shares one server and
    // its database.
    TStandinSunucu* Srv = nullptr;
    // Rebuilt in init and deleted in cleanup for each test.
    TForm1* F = nullptr;
    // Made before the form in init and reset only after the form is deleted in cleanup.
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    // The test's handler for modal dialogs; while it is null every dialog the form opens is
    // rejected.
    std::function<int(QDialog*)> Modal;
};

void TstDuzMetin::initTestCase()
{
    // Makes the Turkish locale the default for everything built after it.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    QImage eflatun(40, 40, QImage::Format_RGB32);
    // Qt::magenta is full red and blue with no green and alpha 255, so every pixel passes Eflatun.
    eflatun.fill(Qt::magenta);
    const QString resim = Dizin.filePath(QStringLiteral("eflatun.png"));
    // Without the file a label that took the markup would draw nothing, and the picture check
    // would pass for the wrong reason.
    QVERIFY(eflatun.save(resim));
    // The picture's path is filled in through arg(), so Metin differs from run to run, while
    // kIsaret stays a fixed prefix.
    Metin = kIsaret + QStringLiteral("<img src=\"%1\"><img src=\"/dev/zero\">").arg(resim);
    Srv = new TStandinSunucu();
    // All the updates run in one write session before any test logs in.
    Srv->S->Db().Write([this](standin::Session& s) {
        // One bind; each ?1 in the statements reuses that first value, so every column receives
        // the same Metin.
        const standin::Binds h{Metin};
        // Appending CARIKOD keeps the account names distinct while each still begins with Metin,
        // which the tests check with startsWith. The overdue days and amount are set for every
        // account; the basket test expects its overdue-payment label to carry the markup.
        s.Run(QStringLiteral("UPDATE CARI SET CARIADI = ? || CARIKOD, YETKILI = ?1, ADRES1 = ?1, ADRES2 = ?1, ILCE = ?1, "
                             "EMAIL = ?1, GECIKENGUN = 45, GECIKENTUTAR = 1250"),
              h);
        s.Run(QStringLiteral("UPDATE SATICI SET ADI = ?, TELEFON = ?1, MAIL = ?1"), h);
        s.Run(QStringLiteral("UPDATE DUYURU SET BASLIK = ?"), h);
        s.Run(QStringLiteral("UPDATE FATURA SET SATICIADI = ?"), h);
        s.Run(QStringLiteral("UPDATE SIPARIS SET VEREN = ?"), h);
        s.Run(QStringLiteral("UPDATE TESLIM SET ADI = ?"), h);
        s.Run(QStringLiteral("UPDATE KARGOTUR SET ADI = ?"), h);
        s.Run(QStringLiteral("UPDATE KARGOFIRMA SET ADI = ?, UYARI = ?1"), h);
        // Only the KAYANYAZI row changes; the header test expects the news line's single item to
        // be exactly Metin.
        s.Run(QStringLiteral("UPDATE AYAR SET DEGER = ? WHERE ANAHTAR = 'KAYANYAZI'"), h);
        s.Run(QStringLiteral("UPDATE SEPET SET STOKADI = ?"), h);
        // Brand and model change only for stock items that appear in a basket, which are the ones
        // the basket line dialog can show.
        s.Run(QStringLiteral("UPDATE STOK SET MARKA = ?, MODEL = ?1 WHERE STOKNO IN (SELECT STOKNO FROM SEPET)"), h);
    });
}

void TstDuzMetin::cleanupTestCase() { delete Srv; }

void TstDuzMetin::init()
{
    // The presenter exists before the form is made.
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    F = new TForm1();
    F->bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    F->bagc->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    // A fixed screen width keeps the form's layout independent of the test machine's screen.
    F->EkranGenisligi = [] { return 1920; };
    // A handler left from the previous test captures that test's locals by reference, so it is
    // dropped before anything can call it.
    Modal = nullptr;
    // Dialogs no longer run their own modal loop: the test's handler decides the result, or
    // Rejected is returned when there is none.
    F->ModalGoster = [this](QDialog* d) { return Modal ? Modal(d) : int(QDialog::Rejected); };
}

void TstDuzMetin::cleanup()
{
    // Tasks still running could finish into a deleted form, so the form is deleted only once they
    // have all ended, waiting up to 30 s.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);
    delete F;
    F = nullptr;
    Kutular.reset();
}

void TstDuzMetin::Bekle()
{
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && F->cxGrid2->isEnabled() && F->cxGrid3->isEnabled() && F->cxGrid5->isEnabled()
                                 && !F->cxGrid2->Updating() && !F->cxGrid3->Updating() && !F->cxGrid5->Updating(),
                             30000);
}

// Registers the workstation "duzmetin-<user>" for the user, then asks the server for that
// workstation's login record through a temporary client.
std::unique_ptr<TSonucBilgisi> TstDuzMetin::Kayit(const QString& kullanici)
{
    const QString id = QStringLiteral("duzmetin-") + kullanici;
    Srv->S->RegisterWorkstation(id, kullanici);
    TIstemci c(*Srv);
    // The caller owns the returned record.
    return std::unique_ptr<TSonucBilgisi>(c->BuyukGetir(id));
}

void TstDuzMetin::Duz(const QList<QLabel*>& etiketler)
{
    for (QLabel* l : etiketler) {
        // A label that findChild did not find arrives as null and fails here.
        QVERIFY(l);
        const QByteArray ad = l->objectName().toUtf8();
        // Without this check a label that shows nothing at all would also pass the picture check
        // below.
        QVERIFY2(l->text().contains(kIsaret), ad.constData());  // the server's text reached it
        // At least 120x40 leaves room for the 40x40 picture, which the size hint of plain text
        // would not.
        l->resize(l->sizeHint().expandedTo(QSize(120, 40)));
        // grab() renders the label off screen; a single magenta pixel means the picture was drawn.
        QVERIFY2(ResimNoktalari(l->grab().toImage()) == 0, ad.constData());
        QVERIFY2(l->textFormat() == Qt::PlainText, ad.constData());
    }
}

// ---- the header and the news line after the login ---------------------------------------------

void TstDuzMetin::girisSonrasiBaslikVeKayanYazi()
{
    // CariAdi begins with Metin because the database update prefixed every account name with it.
    F->sbilgi = Kayit(QStringLiteral("BAYI"));
    QVERIFY(F->sbilgi && F->sbilgi->CariAdi().startsWith(Metin));
    F->MusteriTipiUygula(F->sbilgi->MusteriTipi());
    F->resize(1350, 800);
    F->show();
    // The form must be exposed before grab() renders the real widgets.
    QVERIFY(QTest::qWaitForWindowExposed(F));
    F->BaslangicIsiniBaslat();
    // The wait ends after BalonGetir has been called exactly once and the tasks have finished.
    QTRY_VERIFY_WITH_TIMEOUT(S().CallCount("BalonGetir") == 1 && GorevlerBitti(), 30000);
    Duz({F->cariadilbl, F->saticilbl});
    // The marquee holds one item whose text is Metin unchanged, and the image drawn for that item
    // contains none of the picture.
    QCOMPARE(F->kayanyazi->ItemCount(), 1);
    QCOMPARE(F->kayanyazi->Item(0).Text, Metin);
    QVERIFY(!F->kayanyazi->ItemImage(0).isNull());
    QCOMPARE(ResimNoktalari(F->kayanyazi->ItemImage(0)), 0);
}

// ---- the customer card, and the header after an account change ----------------------------------

void TstDuzMetin::cariKartiVeCariDegisimi()
{
    F->sbilgi = Kayit(QStringLiteral("AHMET"));  // a salesperson
    QVERIFY(F->sbilgi);
    F->MusteriTipiUygula(1);
    F->resize(1350, 800);
    F->show();
    // Counts how often the account-choice dialog opened.
    int secim = 0;
    Modal = [&](QDialog* q) {
        auto* d = qobject_cast<Tseccari*>(q);
        if (!d) return int(QDialog::Rejected);
        ++secim;
        // Shown so that grab() in Duz renders the card labels.
        d->show();
        d->sBitBtn2Click();  // every account of the salesperson
        // QVERIFY returns from the function it sits in, so inside this lambda a failure leaves
        // only the lambda, and the dialog still gets closed and answered below.
        [&] {
            // A focused record means an account is selected, so the card labels hold its texts.
            QVERIFY(d->cxGrid1->FocusedRecord() >= 0);
            QList<QLabel*> kart;
            for (const char* ad : {"cariadi", "yetkili", "adres1", "adres2", "email"})
                kart << d->findChild<QLabel*>(QString::fromLatin1(ad));
            Duz(kart);
        }();
        // Takes the focused account, and its result goes back to the form.
        d->Button1Click();
        return d->result();
    };
    F->musteritus->click();
    QCOMPARE(secim, 1);
    // After the change the record names the newly chosen account, whose name also begins with
    // Metin.
    QVERIFY(F->sbilgi->CariAdi().startsWith(Metin));
    Duz({F->cariadilbl, F->saticilbl});
}

// ---- the opening advertisement ----------------------------------------------------------------

void TstDuzMetin::acilisReklami()
{
    F->sbilgi = Kayit(QStringLiteral("BAYI"));
    // The advertisement window takes F as its parent and lives only within this test.
    Tacilisreklam v(F);
    v.Ac(F, F->bagc.get(), F->sbilgi.get());
    v.show();
    // Waits up to 20 s until the window stops loading and the tasks have ended.
    QTRY_VERIFY_WITH_TIMEOUT(!v.Yukleniyor() && GorevlerBitti(), 20000);
    Duz({v.Label1});
}

// ---- invoice, order and balance details -------------------------------------------------------

void TstDuzMetin::faturaAyrintisi()
{
    F->sbilgi = Kayit(QStringLiteral("BAYI"));
    F->MusteriTipiUygula(3);
    F->resize(1350, 800);
    F->show();
    // The account statement page loads EKSTRE, which the invoice detail reads from.
    F->sPageControl1->SetActivePage(F->sccariekstre);
    Bekle();
    // The first invoice of account 3, by IDNO.
    const int idno = Srv->S->Db().Read([](standin::Session& s) {
        return int(s.Int(QStringLiteral("SELECT IDNO FROM FATURA WHERE CARINO = 3 ORDER BY IDNO LIMIT 1")));
    });
    QVERIFY(F->EKSTRE->Locate(QStringLiteral("IDNO"), idno));
    // RecNo counts from 1, hence the minus one; focusing the grid row that shows this record makes
    // H1 open this invoice's details.
    F->cxGridDBTableView4->SetFocusedRowIndex(F->cxGrid5->ViewRowOfRecord(F->EKSTRE->RecNo() - 1));
    int acilan = 0;
    Modal = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_fatura*>(d);
        if (!a) return int(QDialog::Rejected);
        ++acilan;
        Duz({a->_saticiadi});
        // The dialog is rejected after its label has been checked.
        return int(QDialog::Rejected);
    };
    F->H1->trigger();
    // The action opened exactly one invoice detail.
    QCOMPARE(acilan, 1);
}

void TstDuzMetin::siparisAyrintisi()
{
    F->sbilgi = Kayit(QStringLiteral("BAYI"));
    F->MusteriTipiUygula(3);
    F->resize(1350, 800);
    F->show();
    F->sPageControl1->SetActivePage(F->sonceki);
    Bekle();
    // An empty order list would leave no row to open.
    QVERIFY(F->ONCEKILER->RecordCount() > 0);
    F->cxGridDBTableView2->SetFocusedRowIndex(0);
    int acilan = 0;
    Modal = [&](QDialog* d) {
        auto* a = qobject_cast<Tayrinti_siparis*>(d);
        if (!a) return int(QDialog::Rejected);
        ++acilan;
        Duz({a->_teslimcinsi, a->_kargocinsi, a->_veren});
        return int(QDialog::Rejected);
    };
    // A double-click on the focused first row opens that order's details.
    emit F->cxGridDBTableView2->DoubleClicked();
    QCOMPARE(acilan, 1);
}

void TstDuzMetin::bakiyeAyrintisi()
{
    F->sbilgi = Kayit(QStringLiteral("BAYI"));
    F->MusteriTipiUygula(3);
    F->resize(1350, 800);
    F->show();
    F->sPageControl1->SetActivePage(F->sTabbakiyeler);
    // The balance page is an embedded form owned by the main form.
    Tbakiyesiparisler* b = F->benimbakiyesiparisler;
    QVERIFY(b);
    // Waits up to 20 s until the balance basket has at least one record.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti() && b->bakiyesepet->RecordCount() > 0, 20000);
    b->cxGridDBTableView1->SetFocusedRowIndex(0);
    // After focusing row 0 the test calls the focus-change handler itself; the labels checked next
    // are expected to show that row.
    b->cxGridDBTableView1FocusedRecordChanged();
    Duz({b->_teslimcinsi, b->_kargocinsi, b->_veren});
}

// ---- the basket: its overdue-payment warning, a line's dialog and the order confirmation ---------

void TstDuzMetin::sepetUyarisiVeSiparisOnayi()
{
    F->sbilgi = Kayit(QStringLiteral("BAYI"));
    F->MusteriTipiUygula(3);
    F->resize(1350, 800);
    F->show();
    F->sPageControl1->SetActivePage(F->ssepet);
    Bekle();
    // Waits up to 20 s for the overdue-payment warning to carry the server's text.
    QTRY_VERIFY_WITH_TIMEOUT(F->lbluyarbakiye->text().contains(kIsaret), 20000);
    Duz({F->lbluyarbakiye});
    QVERIFY(F->sepet->RecordCount() > 0);
    // Selects every basket line before the send button is clicked.
    F->HepsiniSecBtn->click();
    int acilan = 0;
    Modal = [&](QDialog* d) {
        auto* o = qobject_cast<TONAYSIP*>(d);
        if (!o) return int(QDialog::Rejected);
        ++acilan;
        o->show();
        // Picks the first entry in the cargo box, which decides what the cargo combo offers.
        o->boxkargo->SetItemIndex(0);
        [&] {
            // At least two entries are needed so that index 1 exists.
            QVERIFY(o->kargocombo->count() > 1);
            o->kargocombo->setCurrentIndex(1);
            // setCurrentIndex does not emit activated, which Qt sends only for a user's choice, so
            // it is emitted by hand to run the dialog's handler.
            emit o->kargocombo->activated(1);
            Duz({o->Label2, o->Label3, o->uyarikargo});
        }();
        // The dialog is rejected once its labels have been checked.
        return int(QDialog::Rejected);
    };
    F->GonderBtn->click();
    QCOMPARE(acilan, 1);
    // A basket line's dialog.
    Modal = [&](QDialog* d) {
        auto* a = qobject_cast<Tstokayarinti*>(d);
        if (!a) return int(QDialog::Rejected);
        ++acilan;
        Duz({a->adi, a->marka, a->model});
        return int(QDialog::Rejected);
    };
    // The first basket line; its SIRANO selects the line whose dialog opens.
    F->sepet->First();
    F->SepetSatirDegistir(F->sepet->FieldByName(QStringLiteral("SIRANO"))->AsInteger());
    // acilan keeps counting from the confirmation dialog, so 2 means the line dialog opened once.
    QCOMPARE(acilan, 2);
}

QTEST_MAIN(TstDuzMetin)
#include "tst_duzmetin.moc"
