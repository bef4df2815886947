// The password-change request and mail dialogs against the stand-in (its database keeps
// what the server receives), the comma text of the mail, and the web-site menu item.
#include "ui/Unit1.h"
#include "ui/kullanicikayitu.h"
#include "ui/mailformu.h"

#include "yardim_test.h"
#include "../standin/standinsunucu.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/mobilstokunit.h"
#include "server/utils.h"
#include "zelvo_hosts.h"
#include "tests/platform/gui/recordingpresenter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Last text that the message presenter records when every connection attempt has failed;
// istekBaglantiYok compares it with the final recorded box, both when the dialog opens and when
// "Gönder" is pressed.
const QString kBaglantiYok = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");
// The single text mailHatasi expects for every kind of failed send, from a card error to a
// malformed answer, with a CR LF line break between its two sentences.
const QString kMailHata = QStringLiteral("Mail Göndermede Hata\r\nLütfen Tekrar Deneyin !");

// The fourteen edits of the request dialog in their tab order.
const char* const kIstekAlanlari[] = {"firmaadi", "adres1", "adres2", "ilce", "sehir", "telefon", "fax",
                                      "vd", "vn", "yetkili", "kullaniciadi", "sifre", "mail", "kargoambar"};

}  // namespace

// Qt Test runs each private slot as one test in declaration order, with init before and cleanup
// after each one; initTestCase and cleanupTestCase wrap the whole run.
class TstIletisim : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Runs once: starts the test server, registers this workstation and keeps its card in FKart as
    // the expected values for every dialog test.
    void initTestCase();
    void cleanupTestCase();
    // Gives each test a fresh presenter, connection and login record, and empties both the MAIL
    // table and the call log so counts and rows start from zero.
    void init();
    // The order matters: held calls are released before waiting for tasks, or a held send would
    // keep GorevlerBitti false until the timeout; faults and refusals are reset only once nothing
    // runs.
    void cleanup();

    // request
    void istekAcilir();
    void istekKontrolleri_data();
    void istekKontrolleri();
    void istekGonderilirDiyalogKalir();
    void istekKartYok();
    void istekKartHatasiDiyalogAcilmaz();
    void istekBaglantiYok();

    // mail
    void virgulluMetin_data();
    void virgulluMetin();
    void memoSatirlari_data();
    void memoSatirlari();
    void mailKontrolleri();
    void mailGonderilir();
    void mailMetniTabAlmaz();
    void gonderimSirasindaKapanmaz();
    void mailHatasi_data();
    void mailHatasi();

    // web site
    void webSitesi();

private:
    // Rows of the stand-in's MAIL table of one kind: their contents by parameter name.
    QList<QJsonObject> Mailler(const QString& tur);
    // Lets everything run that the steps so far have set going: every event posted until
    // now and those these post in turn, then every background task to its end. A send that
    // a step queued has reached the server when this returns.
    void KalaniIsle();
    // Opens the request dialog on the fixture's connection and login record; each test owns the
    // result by wrapping it in a unique_ptr.
    Tkullanicikayit* Istek();
    Tmailform* Mail();
    // Finds an edit by object name, so the names in kIstekAlanlari and the field part of each
    // "field=value" pair must match the dialog's object names exactly; an unknown name gives null.
    QLineEdit* Alan(Tkullanicikayit* d, const char* ad) { return d->findChild<QLineEdit*>(QString::fromLatin1(ad)); }

    // Created in initTestCase and deleted in cleanupTestCase, so it outlives every test.
    TStandinSunucu* Srv = nullptr;
    // The server's call log, faults, canned bodies and held calls, which the tests set and read.
    standin::TStandinServer& S() { return Srv->S->Server(); }
    // The connection handed to the dialogs; tests check that it is closed again after each fetch
    // or send.
    std::unique_ptr<TSQLConnection> FCon;
    // Login record with user BAYI, a chosen account name and account number 3; the request dialog
    // takes its firm name and user name from here.
    std::unique_ptr<TSonucBilgisi> FBilgi;
    // Collects the message boxes of one test; Texts, Entries and Count read them and Clear empties
    // them.
    std::unique_ptr<gui::TRecordingPresenter> Kutular;
    // This workstation's id, which the request dialog shows and both dialogs send as "idsi".
    QString FId;
    // The card read once through the real proxy; its fields are the expected address, phone, tax
    // and user values.
    std::unique_ptr<TMobilCariBilgisi> FKart;
};

void TstIletisim::initTestCase()
{
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    Srv = new TStandinSunucu();
    FId = BilgisayarIdAl();
    // The card read just below belongs to this registration, so the dialogs opened later fetch the
    // same card.
    Srv->S->RegisterWorkstation(FId, QStringLiteral("BAYI"));
    // The card the server gives for this workstation, read once through the real proxy.
    TIstemci k(*Srv);
    // Called with 0 and FId, the same arguments istekAcilir expects the request dialog to send.
    std::unique_ptr<TMobilCariBilgisi> kart(k->MobilCariBilgisiGetir(0, FId));
    QVERIFY(kart);
    // Non-empty values keep later comparisons meaningful: istekBaglantiYok expects adres1 to be
    // empty, which an empty card address would not tell apart from a failed fetch.
    QVERIFY(!kart->ADRES1().isEmpty() && !kart->ILCE().isEmpty() && !kart->TEL1().isEmpty());
    FKart = std::move(kart);
}

void TstIletisim::cleanupTestCase()
{
    delete Srv;
}

void TstIletisim::init()
{
    Kutular = std::make_unique<gui::TRecordingPresenter>();
    FCon = std::make_unique<TSQLConnection>();
    FCon->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    FCon->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    FBilgi = std::make_unique<TSonucBilgisi>();
    FBilgi->SetADI(QStringLiteral("BAYI"));
    FBilgi->SetCariAdi(QStringLiteral("SEÇİLEN CARİ A.Ş."));  // a chosen account's name
    FBilgi->SetCARINO(3);
    // Rows left by an earlier test would otherwise shift the indices and sizes Mailler returns.
    Srv->S->Db().Write([](standin::Session& s) { s.Run(QStringLiteral("DELETE FROM MAIL")); });
    // Clears the card read of initTestCase, so istekAcilir counts exactly one
    // MobilCariBilgisiGetir call.
    S().ClearCalls();
}

void TstIletisim::cleanup()
{
    S().ReleaseHeld();  // a check that failed may have left a call held
    // A send still running from this test could otherwise write its MAIL row after the next test's
    // DELETE.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);
    S().ClearFaults();
    // Only istekBaglantiYok sets refusals, but a failed check there would leave them on for every
    // later test.
    S().SetRefuseConnections(false);
    // Reset last, so boxes raised by tasks that finish during the wait above still go to this
    // test's presenter.
    Kutular.reset();
}

QList<QJsonObject> TstIletisim::Mailler(const QString& tur)
{
    const auto satirlar = Srv->S->Db().Read([&](standin::Session& s) {
        // Rows come back in SIRANO order, so index 0 is the first send of the test.
        return s.Rows(QStringLiteral("SELECT ICERIK FROM MAIL WHERE TUR = ? ORDER BY SIRANO"), {tur});
    });
    QList<QJsonObject> l;
    // Column 0 is ICERIK; text that is not a JSON object gives an empty QJsonObject, which fails
    // the size checks.
    for (const auto& r : satirlar) l << QJsonDocument::fromJson(r[0].toString().toUtf8()).object();
    return l;
}

void TstIletisim::KalaniIsle()
{
    // A mark posted now runs after every event posted before it; one more round takes
    // what those posted meanwhile, a task's completion included.
    for (int tur = 0; tur < 2; ++tur) {
        // Captured by reference; the lambda runs on the application's event loop and QTRY_VERIFY
        // keeps processing events until it has run.
        bool isaret = false;
        QMetaObject::invokeMethod(qApp, [&isaret] { isaret = true; }, Qt::QueuedConnection);
        QTRY_VERIFY(isaret);
        // A task still running after 20 seconds fails the test instead of hanging it.
        QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    }
}

Tkullanicikayit* TstIletisim::Istek()
{
    // No parent widget; the connection and login record stay owned by the fixture.
    return Tkullanicikayit::Ac(nullptr, FCon.get(), FBilgi.get());
}

Tmailform* TstIletisim::Mail()
{
    return Tmailform::Ac(nullptr, FCon.get(), FBilgi.get());
}

// ---- request -------------------------------------------------------------------------------

void TstIletisim::istekAcilir()
{
    std::unique_ptr<Tkullanicikayit> d(Istek());
    QCOMPARE(d->windowTitle(), QStringLiteral("Şifre Değiştirme İsteği"));
    QCOMPARE(d->lblid->text(), QStringLiteral("Bilgisayar ID: ") + FId);
    // The firm's name from the login record (a chosen account's), the rest from the card
    // of the account registered for this workstation.
    QCOMPARE(d->firmaadi->text(), QStringLiteral("SEÇİLEN CARİ A.Ş."));
    QCOMPARE(d->kullaniciadi->text(), QStringLiteral("BAYI"));
    QCOMPARE(d->adres1->text(), FKart->ADRES1());
    QCOMPARE(d->adres2->text(), FKart->ADRES2());
    QCOMPARE(d->ilce->text(), FKart->ILCE());
    QCOMPARE(d->sehir->text(), FKart->SEHIR());
    QCOMPARE(d->telefon->text(), FKart->TEL1());
    QCOMPARE(d->fax->text(), FKart->FAX1());
    QCOMPARE(d->vd->text(), FKart->VERGIDAIRESI());
    QCOMPARE(d->vn->text(), FKart->VERGINO());
    for (QLineEdit* e : {d->yetkili, d->sifre, d->mail, d->kargoambar}) QVERIFY(e->text().isEmpty());
    QCOMPARE(d->sifre->echoMode(), QLineEdit::Normal);
    // Opening the dialog makes one card fetch, with 0 and this workstation's id as its two
    // parameters.
    const auto c = S().CallsOf("MobilCariBilgisiGetir");
    QCOMPARE(c.size(), size_t(1));
    QCOMPARE(c[0].Params[0].Value.toInt(), 0);
    QCOMPARE(c[0].Params[1].Value.toString(), FId);
    // The dialog closes the connection again once the card is read.
    QVERIFY(!FCon->Connected());
    // The edits in tab order.
    QStringList sira;
    QWidget* w = d->firmaadi;
    // i counts only line edits: the inner loop skips labels and buttons in the focus chain, and
    // the increment steps past the edit just recorded, so fourteen names are collected starting at
    // firmaadi.
    for (int i = 0; i < 14; ++i, w = w->nextInFocusChain()) {
        while (!qobject_cast<QLineEdit*>(w)) w = w->nextInFocusChain();
        sira << w->objectName();
    }
    QStringList beklenen;
    for (const char* a : kIstekAlanlari) beklenen << QString::fromLatin1(a);
    QCOMPARE(sira, beklenen);
    d->show();
    // Saves a screenshot of the shown dialog; a failed save fails the test.
    QVERIFY(d->grab().save(Artifakt(QStringLiteral("sifre_istegi.png"))));
}

void TstIletisim::istekKontrolleri_data()
{
    // Each entry is split at its first '=', so the value after it may be empty or only blanks.
    QTest::addColumn<QStringList>("bosalt");   // field=value pairs written before "Gönder"
    QTest::addColumn<QString>("mesaj");        // "" : sent
    QTest::addColumn<QString>("odak");
    // Fills the three edits that open empty; every other edit keeps its value from the card or
    // login record.
    const QStringList dolu{"yetkili=Ali Veli", "sifre=YENI1234", "mail=ali@ozkan.com.tr"};
    QTest::newRow("hepsi dolu") << dolu << "" << "";
    QTest::newRow("isteğe bağlılar boş")
        << (dolu + QStringList{"adres2=", "fax=", "vd=", "vn=", "kargoambar="}) << "" << "";
    // With several empty fields only the first one in tab order is reported and focused.
    QTest::newRow("birden çok boş: ilki") << (dolu + QStringList{"firmaadi=", "adres1=", "mail="})
                                         << "Firma Adı boş olamaz !" << "firmaadi";
    QTest::newRow("adres") << (dolu + QStringList{"adres1=  "}) << "Adres boş olamaz !" << "adres1";
    // Blanks alone count as empty, and ilce is checked before sehir.
    QTest::newRow("ilçe boşluklar") << (dolu + QStringList{"ilce=   ", "sehir="}) << "İlçe Adı boş olamaz !" << "ilce";
    QTest::newRow("şehir") << (dolu + QStringList{"sehir=\t"}) << "Şehir Adı boş olamaz !" << "sehir";
    QTest::newRow("telefon") << (dolu + QStringList{"telefon= "}) << "Telefon  boş olamaz !" << "telefon";
    // Leaves out dolu so yetkili stays empty while the fields after it are filled.
    QTest::newRow("yetkili") << QStringList{"sifre=X", "mail=Y"} << "Yetkili  boş olamaz !" << "yetkili";
    QTest::newRow("kullanıcı") << (dolu + QStringList{"kullaniciadi="}) << "Kullanıcı  boş olamaz !" << "kullaniciadi";
    // yetkili is filled here so the check reaches sifre.
    QTest::newRow("şifre") << QStringList{"yetkili=A", "mail=Y"} << "Şifre  boş olamaz !" << "sifre";
    QTest::newRow("mail") << QStringList{"yetkili=A", "sifre=X", "mail=  "} << "Mail  boş olamaz !" << "mail";
}

void TstIletisim::istekKontrolleri()
{
    QFETCH(QStringList, bosalt);
    QFETCH(QString, mesaj);
    QFETCH(QString, odak);
    std::unique_ptr<Tkullanicikayit> d(Istek());
    d->show();
    for (const QString& a : bosalt) {
        const int e = a.indexOf(QLatin1Char('='));
        // For example "adres1=  " gives the edit name "adres1" and the text "  ".
        Alan(d.get(), qPrintable(a.left(e)))->setText(a.mid(e + 1));
    }
    // Only the calls caused by the click below are counted.
    S().ClearCalls();
    d->Button2->click();
    if (mesaj.isEmpty()) {
        QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("İsteğiniz Gönderildi!")});
        QCOMPARE(Kutular->Entries()[0].Box.Type, mtInformation);
        // Lets any work the click started finish before the call count is read.
        KalaniIsle();
        QCOMPARE(S().CallCount("MailGonserCari"), 1);
        return;
    }
    QCOMPARE(Kutular->Texts(), QStringList{mesaj});
    const auto kutular = Kutular->Entries();
    const TMessageBox& k = kutular[0].Box;
    // A warning titled "Uyarı" with a single button.
    QCOMPARE(k.Type, mtWarning);
    QCOMPARE(k.Title, QStringLiteral("Uyarı"));
    QCOMPARE(k.Buttons.size(), size_t(1));
    QLineEdit* e = Alan(d.get(), qPrintable(odak));
    // Focus moves to the offending edit and selects its whole text, so typing replaces it.
    QCOMPARE(d->focusWidget(), e);
    QCOMPARE(e->selectedText(), e->text());
    // Nothing is sent even after pending work runs, no row is written and no second box follows.
    KalaniIsle();
    QCOMPARE(S().CallCount("MailGonserCari"), 0);
    QVERIFY(Mailler(QStringLiteral("MailGonserCari")).isEmpty());
    QCOMPARE(Kutular->Count(), 1);
}

void TstIletisim::istekGonderilirDiyalogKalir()
{
    std::unique_ptr<Tkullanicikayit> d(Istek());
    d->show();
    // Exactly as typed: blanks at both ends, Turkish letters, commas and quotes.
    d->firmaadi->setText(QStringLiteral("  ÖZKAN OTO PARÇA, \"Şube\"  "));
    // Values are written untrimmed so the check below shows that the send keeps them exactly.
    d->yetkili->setText(QStringLiteral(" Çağrı Işık"));
    d->sifre->setText(QStringLiteral("Yeni Şifre 1 "));
    d->mail->setText(QStringLiteral("cagri@ozkan.com.tr"));
    d->kargoambar->setText(QStringLiteral("  "));
    d->Button2->click();
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("İsteğiniz Gönderildi!")});
    // The dialog stays open after a send, and the connection is closed again.
    QVERIFY(d->isVisible());
    QVERIFY(!FCon->Connected());
    // A repeated send is not suppressed: two identical rows follow.
    d->Button2->click();  // the same request once more
    const auto m = Mailler(QStringLiteral("MailGonserCari"));
    QCOMPARE(m.size(), 2);
    const QJsonObject& o = m[0];
    // Sixteen keys: the fourteen edits plus "idsi" and "baslik".
    QCOMPARE(o.size(), 16);
    QCOMPARE(o.value(QStringLiteral("idsi")).toString(), FId);
    QCOMPARE(o.value(QStringLiteral("baslik")).toString(), QStringLiteral("Şifre Değiştirme İsteği"));
    QCOMPARE(o.value(QStringLiteral("firmaadi")).toString(), QStringLiteral("  ÖZKAN OTO PARÇA, \"Şube\"  "));
    QCOMPARE(o.value(QStringLiteral("adres1")).toString(), FKart->ADRES1());
    QCOMPARE(o.value(QStringLiteral("adres2")).toString(), FKart->ADRES2());
    QCOMPARE(o.value(QStringLiteral("ilce")).toString(), FKart->ILCE());
    QCOMPARE(o.value(QStringLiteral("sehir")).toString(), FKart->SEHIR());
    QCOMPARE(o.value(QStringLiteral("telefon")).toString(), FKart->TEL1());
    QCOMPARE(o.value(QStringLiteral("fax")).toString(), FKart->FAX1());
    QCOMPARE(o.value(QStringLiteral("vd")).toString(), FKart->VERGIDAIRESI());
    QCOMPARE(o.value(QStringLiteral("vn")).toString(), FKart->VERGINO());
    QCOMPARE(o.value(QStringLiteral("yetkili")).toString(), QStringLiteral(" Çağrı Işık"));
    QCOMPARE(o.value(QStringLiteral("kullaniciadi")).toString(), QStringLiteral("BAYI"));
    QCOMPARE(o.value(QStringLiteral("sifre")).toString(), QStringLiteral("Yeni Şifre 1 "));
    QCOMPARE(o.value(QStringLiteral("mail")).toString(), QStringLiteral("cagri@ozkan.com.tr"));
    QCOMPARE(o.value(QStringLiteral("kargoambar")).toString(), QStringLiteral("  "));
    QCOMPARE(m[1], m[0]);
    // "Kapat" closes it.
    d->Button1->click();
    // "Kapat" closes the dialog with the Rejected result.
    QVERIFY(!d->isVisible());
    QCOMPARE(d->result(), int(QDialog::Rejected));
}

void TstIletisim::istekKartYok()
{
    // No account card for the workstation: the firm rows stay empty, the dialog opens.
    S().SetCannedBody("MobilCariBilgisiGetir", R"({"result":[null]})");
    // The canned body makes the card null; it is cleared right after opening so later calls get
    // real answers.
    std::unique_ptr<Tkullanicikayit> d(Istek());
    S().ClearCanned("MobilCariBilgisiGetir");
    QCOMPARE(d->firmaadi->text(), QStringLiteral("SEÇİLEN CARİ A.Ş."));
    QVERIFY(d->adres1->text().isEmpty());
    QVERIFY(Kutular->Texts().isEmpty());
}

void TstIletisim::istekKartHatasiDiyalogAcilmaz()
{
    // A server error while the card is fetched reaches the default error display from
    // the menu item, and no dialog opens.
    S().SetFault("MobilCariBilgisiGetir",
                 standin::TFault{.kind = standin::TFault::Kind::Error, .ErrorText = QStringLiteral("Kart okunamadı")});
    // The main form is built directly and its own connection is pointed at the test server.
    TForm1 f;
    f.bagc->Params()[QStringLiteral("HostName")] = QStringLiteral("127.0.0.1");
    f.bagc->Params()[QStringLiteral("Port")] = QString::number(Srv->S->Port());
    f.sbilgi = std::make_unique<TSonucBilgisi>();
    f.sbilgi->Kopyala(*FBilgi);
    int acilan = 0;
    // Counts a dialog that would be shown modally and rejects it instead of blocking in a modal
    // loop; zero here means none was shown.
    f.ModalGoster = [&](QDialog*) {
        ++acilan;
        return int(QDialog::Rejected);
    };
    // Triggers the menu action as the user's choice would.
    f.N4->trigger();
    QCOMPARE(acilan, 0);
    QCOMPARE(Kutular->Count(), 1);
    // ErrorDisplay as origin tells the server error apart from the dialog's own warnings.
    QCOMPARE(Kutular->Entries()[0].Box.Origin, TMessageBox::TOrigin::ErrorDisplay);
    QVERIFY(Kutular->Texts()[0].contains(QStringLiteral("Kart okunamadı")));
}

void TstIletisim::istekBaglantiYok()
{
    // The server cannot be reached: the attempts' messages and the final one; the dialog
    // opens with only the login record's values. "Gönder" then sends nothing and
    // confirms nothing.
    S().SetRefuseConnections(true);
    std::unique_ptr<Tkullanicikayit> d(Istek());
    // One box per connection attempt plus the final message; with three attempts, four boxes.
    QCOMPARE(Kutular->Count(), kBaglantiDenemeSayisi + 1);
    QCOMPARE(Kutular->Texts().last(), kBaglantiYok);
    QCOMPARE(d->firmaadi->text(), QStringLiteral("SEÇİLEN CARİ A.Ş."));
    QVERIFY(d->adres1->text().isEmpty());
    d->show();
    // Every edit holds "X" so the checks pass and the click reaches the send.
    for (const char* a : kIstekAlanlari) Alan(d.get(), a)->setText(QStringLiteral("X"));
    // Clears the boxes from opening so the count below covers only the click.
    Kutular->Clear();
    d->Button2->click();
    QCOMPARE(Kutular->Count(), kBaglantiDenemeSayisi + 1);
    QCOMPARE(Kutular->Texts().last(), kBaglantiYok);
    QVERIFY(d->isVisible());
    S().SetRefuseConnections(false);
    QVERIFY(Mailler(QStringLiteral("MailGonserCari")).isEmpty());
}

// ---- mail ----------------------------------------------------------------------------------

void TstIletisim::virgulluMetin_data()
{
    QTest::addColumn<QStringList>("satirlar");
    QTest::addColumn<QString>("metin");
    QTest::newRow("boşluklu satır tırnakta, sonraki çıplak")
        << QStringList{"Merhaba dünya", "Teşekkürler"} << "\"Merhaba dünya\",Teşekkürler";
    // A quote inside a line is doubled and the whole line is then quoted.
    QTest::newRow("tırnak ikilenir") << QStringList{"Şube \"Merkez\""} << "\"Şube \"\"Merkez\"\"\"";
    QTest::newRow("tek tırnak, boşluksuz") << QStringList{"a\"b"} << "\"a\"\"b\"";
    QTest::newRow("virgül") << QStringList{"1,5 adet", "x,y"} << "\"1,5 adet\",\"x,y\"";
    // Letters outside ASCII alone do not cause quoting.
    QTest::newRow("Türkçe harfler çıplak") << QStringList{"Şişli", "ÇARŞI", "ığüşöç"} << "Şişli,ÇARŞI,ığüşöç";
    QTest::newRow("boş satır") << QStringList{"a", "", "b"} << "a,,b";
    QTest::newRow("sekme") << QStringList{"a\tb"} << "\"a\tb\"";
    QTest::newRow("baştaki boşluk") << QStringList{" a"} << "\" a\"";
    // One empty line is written as a pair of quotes, unlike the empty text that no lines give.
    QTest::newRow("tek boş satır") << QStringList{""} << "\"\"";
    QTest::newRow("hiç satır") << QStringList{} << "";
}

void TstIletisim::virgulluMetin()
{
    QFETCH(QStringList, satirlar);
    QFETCH(QString, metin);
    // Called without a dialog.
    QCOMPARE(Tmailform::VirgulluMetin(satirlar), metin);
}

void TstIletisim::memoSatirlari_data()
{
    QTest::addColumn<QString>("metin");
    QTest::addColumn<QStringList>("satirlar");
    QTest::newRow("iki satır") << "a\nb" << QStringList{"a", "b"};
    // A trailing line break adds no empty last line.
    QTest::newRow("sonda satır sonu") << "a\nb\n" << QStringList{"a", "b"};
    QTest::newRow("boş satır arada") << "a\n\nb" << QStringList{"a", "", "b"};
    // CR LF splits like a bare LF and leaves no CR in the lines.
    QTest::newRow("CR LF") << "a\r\nb" << QStringList{"a", "b"};
    QTest::newRow("boş") << "" << QStringList{};
}

void TstIletisim::memoSatirlari()
{
    QFETCH(QString, metin);
    QFETCH(QStringList, satirlar);
    QCOMPARE(Tmailform::MemoSatirlari(metin), satirlar);
}

void TstIletisim::mailKontrolleri()
{
    std::unique_ptr<Tmailform> d(Mail());
    d->show();
    QCOMPARE(d->windowTitle(), QStringLiteral("Mail Gönder"));
    // The subject edit has focus when the dialog opens.
    QCOMPARE(d->focusWidget(), d->baslik);
    // A subject of blanks only is refused, and the subject is checked before the mail text.
    d->baslik->setText(QStringLiteral("   "));
    d->konu->setPlainText(QStringLiteral("metin"));
    d->Button2->click();
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Lütfen Başlık Giriniz !")});
    QCOMPARE(d->focusWidget(), d->baslik);
    QCOMPARE(d->baslik->selectedText(), QStringLiteral("   "));
    d->baslik->setText(QStringLiteral("Konu"));
    // Spaces, tabs and line breaks alone count as an empty mail text.
    d->konu->setPlainText(QStringLiteral(" \n\t\n "));
    d->Button2->click();
    QCOMPARE(Kutular->Texts().last(), QStringLiteral("Lütfen Konu Giriniz !"));
    QCOMPARE(Kutular->Entries().back().Box.Type, mtWarning);
    QCOMPARE(d->focusWidget(), d->konu);
    // The whole mail text is selected: the selection is as long as the text.
    QCOMPARE(d->konu->textCursor().selectedText().size(), d->konu->toPlainText().size());
    // Nothing was started, now or later.
    QVERIFY(d->Button2->isEnabled());
    // An enabled button means no send began; pending work runs before the counts so a late start
    // would still show.
    KalaniIsle();
    QCOMPARE(S().CallCount("MailGonserCariNormal"), 0);
    QCOMPARE(S().CallCount("MobilCariBilgisiGetir"), 0);  // a send's first call
    QCOMPARE(Kutular->Count(), 2);
}

void TstIletisim::mailGonderilir()
{
    std::unique_ptr<Tmailform> d(Mail());
    d->show();
    d->baslik->setText(QStringLiteral("  Sipariş hk."));  // leading blanks pass and are sent
    // Becomes the comma text below: the line with a comma is quoted, the quotes around Merkez are
    // doubled and the line quoted, the empty line gives an empty field and the trailing line break
    // adds nothing.
    d->konu->setPlainText(QStringLiteral("Merhaba, iyi günler\nŞube: \"Merkez\"\n\nTeşekkürler\n"));
    QVERIFY(d->grab().save(Artifakt(QStringLiteral("mail_gonder.png"))));
    d->Button2->click();
    // The button stays disabled while a send runs and is enabled again when it ends.
    QVERIFY(!d->Button2->isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(d->Button2->isEnabled(), 20000);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Mail Gönderildi !")});
    QCOMPARE(Kutular->Entries()[0].Box.Type, mtInformation);
    QVERIFY(d->isVisible());
    // A second mail from the same dialog, on a connection of its own.
    std::weak_ptr<TSQLConnection> ilk = d->con;
    d->baslik->setText(QStringLiteral("İkinci"));
    d->konu->setPlainText(QStringLiteral("Tek"));
    d->Button2->click();
    QTRY_VERIFY_WITH_TIMEOUT(d->Button2->isEnabled(), 20000);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    QVERIFY(ilk.expired());
    const auto m = Mailler(QStringLiteral("MailGonserCariNormal"));
    QCOMPARE(m.size(), 2);
    const QJsonObject& o = m[0];
    // Seventeen keys: the sixteen of the request plus "konu".
    QCOMPARE(o.size(), 17);
    QCOMPARE(o.value(QStringLiteral("idsi")).toString(), FId);
    QCOMPARE(o.value(QStringLiteral("baslik")).toString(), QStringLiteral("  Sipariş hk."));
    // Unlike the request dialog, the firm name comes from the card's CARIADI, not from the login
    // record.
    QCOMPARE(o.value(QStringLiteral("firmaadi")).toString(), FKart->CARIADI());
    QCOMPARE(o.value(QStringLiteral("adres1")).toString(), FKart->ADRES1());
    QCOMPARE(o.value(QStringLiteral("adres2")).toString(), FKart->ADRES2());
    QCOMPARE(o.value(QStringLiteral("ilce")).toString(), FKart->ILCE());
    QCOMPARE(o.value(QStringLiteral("sehir")).toString(), FKart->SEHIR());
    QCOMPARE(o.value(QStringLiteral("telefon")).toString(), FKart->TEL1());
    QCOMPARE(o.value(QStringLiteral("fax")).toString(), FKart->FAX1());
    QCOMPARE(o.value(QStringLiteral("vd")).toString(), FKart->VERGIDAIRESI());
    QCOMPARE(o.value(QStringLiteral("vn")).toString(), FKart->VERGINO());
    QCOMPARE(o.value(QStringLiteral("yetkili")).toString(), FKart->YETKILI());
    QCOMPARE(o.value(QStringLiteral("kullaniciadi")).toString(), FKart->KULLANICIADI());
    QCOMPARE(o.value(QStringLiteral("sifre")).toString(), FKart->SIFRE());
    QCOMPARE(o.value(QStringLiteral("mail")).toString(), FKart->MAIL());
    QCOMPARE(o.value(QStringLiteral("kargoambar")).toString(), QString());
    QCOMPARE(o.value(QStringLiteral("konu")).toString(),
             QStringLiteral("\"Merhaba, iyi günler\",\"Şube: \"\"Merkez\"\"\",,Teşekkürler"));
    QCOMPARE(m[1].value(QStringLiteral("konu")).toString(), QStringLiteral("Tek"));
    QCOMPARE(S().CallCount("MailGonserCariNormal"), 2);
    QVERIFY(!d->con->Connected());
}

// The mail text is a memo that takes no Tab: Tab and Shift+Tab move between the subject,
// the text and the buttons, and the mail sent from the keyboard carries no tab.
void TstIletisim::mailMetniTabAlmaz()
{
    std::unique_ptr<Tmailform> d(Mail());
    d->show();
    // Key clicks go to the focused widget, so the window must be active first.
    QVERIFY(QTest::qWaitForWindowActive(d.get()));
    QStringList yol;
    // Records the focused widget's name before each key, so yol lists where every key press
    // landed.
    const auto tus = [&](Qt::Key k, Qt::KeyboardModifiers m = {}) {
        yol << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), k, m);
    };
    QTest::keyClicks(d->baslik, QStringLiteral("Konu"));
    tus(Qt::Key_Tab);
    QTest::keyClicks(d->konu, QStringLiteral("Metin"));
    tus(Qt::Key_Tab);
    tus(Qt::Key_Backtab, Qt::ShiftModifier);
    tus(Qt::Key_Backtab, Qt::ShiftModifier);
    tus(Qt::Key_Tab);
    tus(Qt::Key_Tab);
    tus(Qt::Key_Space);
    // Tab leaves the mail text for Button2 instead of inserting a tab, Backtab walks back to
    // baslik, and Space on Button2 starts the send.
    QCOMPARE(yol, (QStringList{"baslik", "konu", "Button2", "konu", "baslik", "konu", "Button2"}));
    // Neither Tab nor Backtab put any character into the mail text.
    QCOMPARE(d->konu->toPlainText(), QStringLiteral("Metin"));
    QTRY_VERIFY_WITH_TIMEOUT(d->Button2->isEnabled(), 20000);
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Mail Gönderildi !")});
    const auto m = Mailler(QStringLiteral("MailGonserCariNormal"));
    QCOMPARE(m.size(), 1);
    QCOMPARE(m[0].value(QStringLiteral("konu")).toString(), QStringLiteral("Metin"));
}

void TstIletisim::gonderimSirasindaKapanmaz()
{
    // While a send runs: "Kapat", the title bar and Escape leave the dialog in place, and
    // a second click sends nothing more; after the completion "Kapat" closes it.
    S().SetFault("MailGonserCariNormal", standin::TFault{.kind = standin::TFault::Kind::Hold, .Times = 1});
    // The first MailGonserCariNormal call is held by the server until ReleaseHeld.
    std::unique_ptr<Tmailform> d(Mail());
    d->show();
    d->baslik->setText(QStringLiteral("Konu"));
    d->konu->setPlainText(QStringLiteral("Metin"));
    d->Button2->click();
    // The second click while the first send runs adds no send; the MAIL table ends with one row.
    d->Button2->click();
    QVERIFY(d->Gonderiliyor());
    d->Button1->click();
    QVERIFY(d->isVisible());
    // close() returns false because the close is refused while sending.
    QVERIFY(!d->close());
    QVERIFY(d->isVisible());
    QTest::keyClick(d.get(), Qt::Key_Escape);
    QVERIFY(d->isVisible());
    // A direct reject() is refused as well.
    d->reject();
    QVERIFY(d->isVisible());
    S().ReleaseHeld();
    QTRY_VERIFY_WITH_TIMEOUT(d->Button2->isEnabled(), 20000);
    // Pending work runs so any extra send from the double click would have reached the server
    // before rows are counted.
    KalaniIsle();
    QCOMPARE(Kutular->Texts(), QStringList{QStringLiteral("Mail Gönderildi !")});
    QCOMPARE(Mailler(QStringLiteral("MailGonserCariNormal")).size(), 1);
    d->Button1->click();
    QVERIFY(!d->isVisible());
}

void TstIletisim::mailHatasi_data()
{
    QTest::addColumn<QString>("yontem");
    QTest::addColumn<int>("tur");
    // Each row fails one of the two calls a send makes: the card fetch or the mail call.
    QTest::newRow("kart hatası") << "MobilCariBilgisiGetir" << int(standin::TFault::Kind::Error);
    QTest::newRow("gönderme hatası") << "MailGonserCariNormal" << int(standin::TFault::Kind::Error);
    QTest::newRow("bağlantı koptu") << "MailGonserCariNormal" << int(standin::TFault::Kind::Refuse);
    QTest::newRow("bozuk cevap") << "MailGonserCariNormal" << int(standin::TFault::Kind::MalformedJson);
    // -1 marks the canned null card instead of a fault.
    QTest::newRow("kart yok") << "MobilCariBilgisiGetir" << -1;
}

void TstIletisim::mailHatasi()
{
    // A negative kind sets the canned null card; any other value is turned back into a TFault kind
    // with no other fields set.
    QFETCH(QString, yontem);
    QFETCH(int, tur);
    if (tur < 0)
        S().SetCannedBody(yontem.toStdString(), R"({"result":[null]})");
    else
        S().SetFault(yontem.toStdString(), standin::TFault{.kind = standin::TFault::Kind(tur)});
    std::unique_ptr<Tmailform> d(Mail());
    d->show();
    d->baslik->setText(QStringLiteral("Konu"));
    d->konu->setPlainText(QStringLiteral("Metin"));
    d->Button2->click();
    QTRY_VERIFY_WITH_TIMEOUT(d->Button2->isEnabled(), 20000);
    // Canned bodies are cleared here; faults are cleared in cleanup.
    S().ClearCanned(yontem.toStdString());
    // Exactly one error box with the same text, whatever the cause.
    QCOMPARE(Kutular->Texts(), QStringList{kMailHata});
    QCOMPARE(Kutular->Entries()[0].Box.Type, mtError);
    QVERIFY(d->isVisible());
    // The connection is closed again after a failed send too.
    QVERIFY(!d->con->Connected());
}

// ---- web site ------------------------------------------------------------------------------

void TstIletisim::webSitesi()
{
    // Collects the URLs opened while it exists.
    SurecGozlem gozlem;
    TForm1 f;
    f.sbilgi = std::make_unique<TSonucBilgisi>();
    f.sbilgi->Kopyala(*FBilgi);
    f.show();
    f.araedit->setText(QStringLiteral("BALATA"));
    // Focus is moved away first, so the check below shows the action puts it back on the search
    // edit with its text selected.
    f.sPageControl1->setFocus();
    f.WebSitesi1->trigger();
    QCOMPARE(gozlem.Acilan.size(), size_t(1));
    // Exactly one URL is opened: the site's root, with a trailing slash.
    QCOMPARE(gozlem.Acilan[0], QUrl(QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST) + QStringLiteral("/")));
    QCOMPARE(f.focusWidget(), f.araedit);
    QCOMPARE(f.araedit->selectedText(), QStringLiteral("BALATA"));
    // WebAdresi joins a page name to the same host after the slash.
    QCOMPARE(TForm1::WebAdresi(QStringLiteral("iletisim.html")),
             QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST) + QStringLiteral("/iletisim.html"));
}

int main(int argc, char** argv)
{
    TestEviKur();
    QApplication app(argc, argv);
    // The screenshots the tests save are taken in this style.
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    TstIletisim t;
    // Passes the command-line arguments on, so a single test function or data row can be chosen at
    // run time.
    return QTest::qExec(&t, argc, argv);
}

#include "tst_iletisim.moc"
