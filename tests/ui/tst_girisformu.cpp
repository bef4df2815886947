// The login form against the in-process stand-in server: the settings file, the Enter
// handling, the checks in their order with their messages, the update before everything
// else, and the unregistered workstation's access request.
#include "ui/dosyaindiru.h"
#include "zelvo_hosts.h"
#include "ui/formistekyeniu.h"
#include "ui/girisformu.h"
#include "ui/girisformu_ayar.h"

#include "yardim_test.h"
#include "tests/fixtures/fulldisk.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/widgets/stylemanager.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/utils.h"
#include "standin/core/standinserver.h"

#include <httplib.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <thread>

namespace {

// Finds a child by object name; a missing one stops the whole run with qFatal instead of handing
// back a null pointer.
template <class T>
T* Bul(QObject* o, const char* ad) {
    T* w = o->findChild<T*>(QString::fromLatin1(ad));
    if (!w)
        qFatal("no child %s", ad);
    return w;
}

// The next widget that Tab moves to.
QWidget* SonrakiOdak(QWidget* w) {
    // Follows the focus chain past widgets without Tab focus; returns w itself when no other
    // widget takes Tab.
    QWidget* n = w->nextInFocusChain();
    while (n != w && !(n->focusPolicy() & Qt::TabFocus))
        n = n->nextInFocusChain();
    return n;
}

// Typed as keys where the test keyboard can (ASCII), pasted otherwise.
void Yaz(QLineEdit* e, const QString& metin) {
    // QTest key clicks cannot type letters such as İ or Ş, so any non-ASCII character sends the
    // whole text through insert().
    bool ascii = true;
    for (QChar c : metin)
        ascii = ascii && c.unicode() < 128;
    if (ascii)
        QTest::keyClicks(e, metin);
    else
        e->insert(metin);
}

// A login record as the server would send it: active, known workstation, version 1, account 3. The
// password uses dotted capital İ, unlike what upper-casing "gizli1" gives. The workstation id and
// address are server-side values the form must replace on success.
std::unique_ptr<TSonucBilgisi> Kayit(int tip = 3) {
    auto k = std::make_unique<TSonucBilgisi>();
    k->SetADI(QStringLiteral("AHMET"));
    k->SetSIFRE(QStringLiteral("GİZLİ1"));
    k->SetAKTIF(1);
    k->SetVarmi(true);
    k->SetMusteriTipi(tip);
    k->SetVersion(1);
    k->SetCARINO(3);
    k->SetCariAdi(QStringLiteral("ÖZTÜRK OTOMOTİV"));
    k->SetSaticiAdi(QStringLiteral("Mehmet Kaya"));
    k->SetBILGISAYARID(QStringLiteral("SUNUCUNUN"));
    k->SetDisip(QStringLiteral("10.9.9.9"));
    return k;
}

// Reads a key from the [kullanici] section of the settings file; "<yok>" marks an absent key,
// unlike an empty value.
QString IniOku(const QString& anahtar) {
    TAyarDosyasi ini(Tgirisform::AyarDosyasiYolu());
    ini.Oku();
    return ini.ReadString(QStringLiteral("kullanici"), anahtar, QStringLiteral("<yok>"));
}

// Overwrites the settings file with raw bytes. A failed open fails the test but returns only from
// this helper.
void IniYaz(const QByteArray& metin) {
    QFile f(Tgirisform::AyarDosyasiYolu());
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(metin);
}

}  // namespace

class TstGirisFormu : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void ayarlarAcilista_data();
    void ayarlarAcilista();
    void basariliGiris_data();
    void basariliGiris();
    void hatalar_data();
    void hatalar();
    void pasifHesapDosyayiYazar();
    void ayarYazilamazsaGirisSurer_data();
    void ayarYazilamazsaGirisSurer();
    void kucukHarfBuyukKaydedilir();
    void enterTusu();
    void girisSurerkenEnter();
    void bosKutularlaTiklama();
    void baglantiYok();
    void surum2HerSeydenOnce();
    void kayitsizIstasyon();
    void vazgec();
    void sifreYildizlaGorunur();

private:
    std::unique_ptr<Tgirisform> FormAc();
    void GirisYap(Tgirisform* f, const QString& ad, const QString& sifre);
    // Returns true as soon as the login ends one way or another, and false after `ms`.
    bool Bekle(Tgirisform* f, int ms = 20000);
    // The server's answer to BuyukGetir: the test's record, or an error.
    void KayitGonder(standin::TCall& c);

    // One in-process server, started in initTestCase and shared by every test.
    standin::TStandinServer FSrv;
    // Guards FKayit, FHata and FGelenId, which the server's handler reads and writes on its own
    // thread while tests change them.
    std::mutex FKilit;
    // The record the server answers with; null sends no record.
    std::unique_ptr<TSonucBilgisi> FKayit;
    // When set, the handler throws and the server reports an error.
    bool FHata = false;
    // The workstation id of the last BuyukGetir call.
    QString FGelenId;
    // The connection the form uses, rebuilt per test.
    std::unique_ptr<TSQLConnection> FBag;
    // The record the form fills after a successful login.
    std::unique_ptr<TSonucBilgisi> FBilgi;
    // Tests read process ends from Sonlar and beeps from Bipler.
    std::unique_ptr<SurecGozlem> FGozlem;
    // Tests read the shown message boxes from it.
    std::unique_ptr<KayitSunucu> FKutular;
};

// Runs on the server's thread. It keeps argument 0 as the caller's id, then throws when FHata is
// set, or answers with FKayit. A null record leads to the connection message in hatalar.
void TstGirisFormu::KayitGonder(standin::TCall& c) {
    std::lock_guard<std::mutex> l(FKilit);
    FGelenId = c.Text(0);
    if (FHata)
        throw std::runtime_error("Sunucu arızası");
    c.ResultObject(FKayit.get());
}

void TstGirisFormu::initTestCase() {
    // Passing 0 keeps the eleven connection attempts in baglantiYok quick.
    BaglantiBeklemesiAyarla(0);  // what these tests check is not the pause between connection attempts
    FSrv.Handle("BuyukGetir", [this](standin::TCall& c) { KayitGonder(c); });
    FSrv.Start();
}

void TstGirisFormu::init() {
    // Every test starts without a settings file.
    QFile::remove(Tgirisform::AyarDosyasiYolu());
    {
        std::lock_guard<std::mutex> l(FKilit);
        FKayit = Kayit();
        FHata = false;
        FGelenId.clear();
    }
    FSrv.SetRefuseConnections(false);
    // CallCount then counts only this test's calls.
    FSrv.ClearCalls();
    FBag = std::make_unique<TSQLConnection>();
    // HostName starts as localhost; basariliGiris expects the form to rewrite it after logging in.
    FBag->Params()[QStringLiteral("HostName")] = QStringLiteral("localhost");
    FBag->Params()[QStringLiteral("Port")] = QString::number(FSrv.Port());
    FBag->Params()[QStringLiteral("DatasnapContext")] = QStringLiteral("datasnap/");
    FBag->Params()[QStringLiteral("CommunicationProtocol")] = QStringLiteral("tcp/ip");
    FBilgi = std::make_unique<TSonucBilgisi>();
    FGozlem = std::make_unique<SurecGozlem>();
    FKutular = std::make_unique<KayitSunucu>();
}

void TstGirisFormu::cleanup() {
    // A login still running (after a failed check) ends before its boxes lose the recorder.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 120000);
    FSrv.SetRefuseConnections(false);
    // The recorder and watcher are dropped only after every task has ended.
    FKutular.reset();
    FGozlem.reset();
}

std::unique_ptr<Tgirisform> TstGirisFormu::FormAc() {
    auto f = std::make_unique<Tgirisform>(nullptr);
    f->bagim = FBag.get();
    f->Bilgim = FBilgi.get();
    f->show();
    // Focus checks and key clicks need the form as the active window.
    QApplication::setActiveWindow(f.get());
    return f;
}

// Both boxes are cleared first, so repeated calls in one test do not append to the earlier text.
void TstGirisFormu::GirisYap(Tgirisform* f, const QString& ad, const QString& sifre) {
    Bul<QLineEdit>(f, "adi")->clear();
    Bul<QLineEdit>(f, "sifre")->clear();
    Yaz(Bul<QLineEdit>(f, "adi"), ad);
    Yaz(Bul<QLineEdit>(f, "sifre"), sifre);
    QTest::mouseClick(Bul<QPushButton>(f, "Button1"), Qt::LeftButton);
}

// Button1 enabled again means the login failed; an accepted dialog means it succeeded; an entry in
// Sonlar means the process was told to end.
bool TstGirisFormu::Bekle(Tgirisform* f, int ms) {
    return QTest::qWaitFor([&] { return Bul<QPushButton>(f, "Button1")->isEnabled() || f->result() == QDialog::Accepted || !FGozlem->Sonlar.empty(); }, ms);
}

void TstGirisFormu::ayarlarAcilista_data() {
    QTest::addColumn<QByteArray>("dosya");
    QTest::addColumn<bool>("isaretli");
    QTest::addColumn<QString>("ad");
    QTest::addColumn<QString>("sifre");
    // No file leaves the box checked and both boxes empty. A file without hatırla loads its values
    // with the box checked. hatırla=0 leaves the boxes empty even though the file holds values.
    QTest::newRow("dosya yok") << QByteArray() << true << QString() << QString();
    QTest::newRow("hatirla yok") << QByteArray("[kullanici]\nisim=ALI\nsifre=X\n") << true << "ALI" << "X";
    QTest::newRow("hatirla 1") << QStringLiteral("[kullanici]\nisim=ALİ\nsifre=Ş1\nhatırla=1\n").toUtf8() << true << "ALİ" << "Ş1";
    QTest::newRow("hatirla 0 degerlerle") << QStringLiteral("[kullanici]\nisim=ALI\nsifre=X\nhatırla=0\n").toUtf8() << false << "" << "";
}

void TstGirisFormu::ayarlarAcilista() {
    QFETCH(QByteArray, dosya);
    QFETCH(bool, isaretli);
    QFETCH(QString, ad);
    QFETCH(QString, sifre);
    // A null array means no file; init has already removed any old one.
    if (!dosya.isNull())
        IniYaz(dosya);
    // Never shown: the file is read while the form is being built.
    Tgirisform f(nullptr);
    QCOMPARE(Bul<QCheckBox>(&f, "benihatirla")->isChecked(), isaretli);
    QCOMPARE(Bul<QLineEdit>(&f, "adi")->text(), ad);
    QCOMPARE(Bul<QLineEdit>(&f, "sifre")->text(), sifre);
    QCOMPARE(f.idsi, BilgisayarIdAl());
    QCOMPARE(f.windowTitle(), QStringLiteral("Giriş"));
    QCOMPARE(Bul<QCheckBox>(&f, "benihatirla")->text(), QStringLiteral("Beni hatırla"));
    QCOMPARE(Bul<QLineEdit>(&f, "sifre")->echoMode(), QLineEdit::Password);
    // Tab order: Button1, Button2, benihatirla, adi, sifre.
    QCOMPARE(SonrakiOdak(Bul<QPushButton>(&f, "Button1")), static_cast<QWidget*>(Bul<QPushButton>(&f, "Button2")));
    QCOMPARE(SonrakiOdak(Bul<QPushButton>(&f, "Button2")), static_cast<QWidget*>(Bul<QCheckBox>(&f, "benihatirla")));
    QCOMPARE(SonrakiOdak(Bul<QCheckBox>(&f, "benihatirla")), static_cast<QWidget*>(Bul<QLineEdit>(&f, "adi")));
    QCOMPARE(SonrakiOdak(Bul<QLineEdit>(&f, "adi")), static_cast<QWidget*>(Bul<QLineEdit>(&f, "sifre")));
}

void TstGirisFormu::basariliGiris_data() {
    QTest::addColumn<bool>("hatirla");
    QTest::newRow("beni hatirla") << true;
    QTest::newRow("isaretsiz") << false;
}

void TstGirisFormu::basariliGiris() {
    QFETCH(bool, hatirla);
    auto f = FormAc();
    Bul<QCheckBox>(f.get(), "benihatirla")->setChecked(hatirla);
    GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
    // Right after the click, before the server answers, the button is disabled and shows the
    // connecting text.
    QCOMPARE(Bul<QPushButton>(f.get(), "Button1")->text(), QStringLiteral("Bağlanıyor..."));
    QVERIFY(!Bul<QPushButton>(f.get(), "Button1")->isEnabled());
    QVERIFY(Bekle(f.get()));
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(FKutular->Kutular.empty());
    QVERIFY(FGozlem->Sonlar.empty());
    // The server received the form's own workstation id.
    QCOMPARE(FGelenId, f->idsi);
    // The record is the server's, completed with this workstation's identity.
    QCOMPARE(FBilgi->ADI(), QStringLiteral("AHMET"));
    QCOMPARE(FBilgi->CariAdi(), QStringLiteral("ÖZTÜRK OTOMOTİV"));
    QCOMPARE(FBilgi->MusteriTipi(), 3);
    QCOMPARE(FBilgi->Disip(), QStringLiteral("127.0.0.1"));
    QCOMPARE(FBilgi->BILGISAYARID(), BilgisayarIdAl());
    QCOMPARE(FBilgi->BilgiSayarAdi(), BilgisayarAdiAl());
    QCOMPARE(FBilgi->BilgisayarKullanici(), BilgisayarKullaniciAl());
    QCOMPARE(FBag->Params().value(QStringLiteral("HostName")), QStringLiteral(ZELVO_SERVER_HOST));
    // The file holds name and password whatever the box says; the box decides the next start.
    QCOMPARE(IniOku(QStringLiteral("isim")), QStringLiteral("AHMET"));
    QCOMPARE(IniOku(QStringLiteral("sifre")), QStringLiteral("GİZLİ1"));
    QCOMPARE(IniOku(QStringLiteral("hatırla")), hatirla ? QStringLiteral("1") : QStringLiteral("0"));
    // The file holding the password is readable by neither group nor others.
    QCOMPARE(QFile::permissions(Tgirisform::AyarDosyasiYolu()) & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
             QFileDevice::Permissions());
    // A second form reads the file the first one wrote.
    Tgirisform sonraki(nullptr);
    QCOMPARE(Bul<QLineEdit>(&sonraki, "adi")->text(), hatirla ? QStringLiteral("AHMET") : QString());
    QCOMPARE(Bul<QCheckBox>(&sonraki, "benihatirla")->isChecked(), hatirla);
}

void TstGirisFormu::hatalar_data() {
    QTest::addColumn<QString>("durum");
    QTest::addColumn<QString>("mesaj");
    QTest::addColumn<int>("tur");
    // A missing record and a server error give an error box; a wrong password or name gives a
    // warning.
    QTest::newRow("kayit yok") << "yok" << QStringLiteral("Bağlantı Kurulamadı !") << int(mtError);
    QTest::newRow("sunucu hatasi") << "hata" << QStringLiteral("Bağlantı Kurulamadı !") << int(mtError);
    QTest::newRow("yanlis sifre") << "sifre" << QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !") << int(mtWarning);
    QTest::newRow("yanlis ad") << "ad" << QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !") << int(mtWarning);
}

void TstGirisFormu::hatalar() {
    QFETCH(QString, durum);
    QFETCH(QString, mesaj);
    QFETCH(int, tur);
    {
        std::lock_guard<std::mutex> l(FKilit);
        if (durum == QLatin1String("yok"))
            FKayit.reset();
        FHata = durum == QLatin1String("hata");
    }
    // Set before the login, so the check below shows that a failed call leaves the record
    // untouched.
    FBilgi->SetADI(QStringLiteral("ONCEKI"));
    auto f = FormAc();
    GirisYap(f.get(), QStringLiteral("AHMET"), durum == QLatin1String("sifre") ? QStringLiteral("YANLIS") : QStringLiteral("GİZLİ1"));
    if (durum == QLatin1String("ad")) {
        // The box changes only after the click. The warning expected then shows that the server's
        // name is compared with the box's text when the answer arrives.
        Bul<QLineEdit>(f.get(), "adi")->setText(QStringLiteral("MEHMET"));
    }
    QVERIFY(Bekle(f.get()));
    QCOMPARE(FKutular->Metinler(), QStringList{mesaj});
    QCOMPARE(int(FKutular->Kutular[0].Type), tur);
    // The title follows the box type: "Hata" for errors, "Uyarı" for warnings.
    QCOMPARE(FKutular->Kutular[0].Title, tur == mtError ? QStringLiteral("Hata") : QStringLiteral("Uyarı"));
    QCOMPARE(FKutular->Kutular[0].Buttons.size(), size_t(1));
    QVERIFY(f->result() != QDialog::Accepted);
    QVERIFY(Bul<QPushButton>(f.get(), "Button1")->isEnabled());
    QCOMPARE(Bul<QPushButton>(f.get(), "Button1")->text(), QStringLiteral("Giriş!"));
    // The whole name is selected, ready to be typed over.
    QVERIFY(Bul<QLineEdit>(f.get(), "adi")->hasSelectedText());
    QCOMPARE(Bul<QLineEdit>(f.get(), "adi")->selectedText(), Bul<QLineEdit>(f.get(), "adi")->text());
    QVERIFY(FGozlem->Sonlar.empty());
    // A failed login writes no settings file.
    QVERIFY(!QFile::exists(Tgirisform::AyarDosyasiYolu()));
    if (durum == QLatin1String("yok") || durum == QLatin1String("hata"))
        QCOMPARE(FBilgi->ADI(), QStringLiteral("ONCEKI"));  // the record keeps what it held

    // Any number of tries.
    {
        std::lock_guard<std::mutex> l(FKilit);
        FKayit = Kayit();
        FHata = false;
    }
    // After a failure the same form can log in again.
    GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
    QVERIFY(Bekle(f.get()));
    QCOMPARE(f->result(), int(QDialog::Accepted));
}

void TstGirisFormu::pasifHesapDosyayiYazar() {
    // A passive account gets the same warning as a wrong password, yet the file below holds the
    // name: it is written before the active flag decides.
    FKayit->SetAKTIF(0);
    auto f = FormAc();
    GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
    QVERIFY(Bekle(f.get()));
    QCOMPARE(FKutular->Metinler(), QStringList{QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !")});
    QCOMPARE(IniOku(QStringLiteral("isim")), QStringLiteral("AHMET"));
    QVERIFY(f->result() != QDialog::Accepted);
}

void TstGirisFormu::ayarYazilamazsaGirisSurer_data() {
    QTest::addColumn<bool>("doluDisk");
    QTest::newRow("dosyanin yerinde klasor") << false;
    QTest::newRow("dolu disk") << true;
}

void TstGirisFormu::ayarYazilamazsaGirisSurer() {
    // The settings file cannot be written: a folder stands where it goes, or the disk takes
    // 16 bytes of it. The platform's error box names the file, the login goes on, and a
    // file that was there keeps the name and password it held, byte for byte.
    QFETCH(bool, doluDisk);
    const QString yol = Tgirisform::AyarDosyasiYolu();
    // CRLF line ends and Turkish letters make any rewrite of the file show up in the byte
    // comparison.
    const QByteArray eski = QStringLiteral("[kullanici]\r\nisim=ESKİ\r\nsifre=ŞİFRE1\r\nhatırla=1\r\n").toUtf8();
    if (doluDisk)
        IniYaz(eski);
    else
        QVERIFY(QDir().mkpath(yol));
    auto f = FormAc();
    {
        // The full disk lasts only through the login; Active must hold, or the case would prove
        // nothing.
        std::unique_ptr<TFullDisk> disk(doluDisk ? new TFullDisk(16) : nullptr);
        QVERIFY(!disk || disk->Active());
        GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
        QVERIFY(Bekle(f.get()));
    }
    QFile dosya(yol);
    // Read before the folder is removed; in the folder case kalan stays empty.
    const QByteArray kalan = doluDisk && dosya.open(QIODevice::ReadOnly) ? dosya.readAll() : QByteArray();
    if (!doluDisk)
        QDir(yol).removeRecursively();
    // Exactly one box, from the platform's error display, naming the file in native separators,
    // and the login is accepted anyway.
    QCOMPARE(FKutular->Kutular.size(), size_t(1));
    QCOMPARE(FKutular->Kutular[0].Origin, TMessageBox::TOrigin::ErrorDisplay);
    QCOMPARE(FKutular->Kutular[0].Text, QStringLiteral("Unable to write to ") + QDir::toNativeSeparators(yol));
    QCOMPARE(f->result(), int(QDialog::Accepted));
    if (doluDisk) {
        QCOMPARE(kalan, eski);
        // nor a temporary file beside it
        QCOMPARE(QDir(QFileInfo(yol).path()).entryList({QStringLiteral("*ayar.ini*")}, QDir::Files | QDir::Hidden),
                 QStringList{QStringLiteral("ayar.ini")});
    }
}

void TstGirisFormu::kucukHarfBuyukKaydedilir() {
    auto f = FormAc();
    // Lower-case typing ends up upper-case in both boxes.
    GirisYap(f.get(), QStringLiteral("ahmet"), QStringLiteral("gizli1"));
    QCOMPARE(Bul<QLineEdit>(f.get(), "adi")->text(), QStringLiteral("AHMET"));
    // Upper-casing "gizli1" gives dotless I, so it does not match the dotted İ the server holds,
    // and the login fails once.
    QCOMPARE(Bul<QLineEdit>(f.get(), "sifre")->text(), QStringLiteral("GIZLI1"));  // not the server's "GİZLİ1"
    QVERIFY(Bekle(f.get()));
    QCOMPARE(FKutular->Metinler().size(), 1);  // wrong password

    // Once the server holds the dotless form, the same typing logs in and the file stores the
    // upper-case texts.
    FKayit->SetSIFRE(QStringLiteral("GIZLI1"));
    GirisYap(f.get(), QStringLiteral("ahmet"), QStringLiteral("gizli1"));
    QVERIFY(Bekle(f.get()));
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(IniOku(QStringLiteral("isim")), QStringLiteral("AHMET"));
    QCOMPARE(IniOku(QStringLiteral("sifre")), QStringLiteral("GIZLI1"));

    // A server name with lower-case letters can never match the upper-case box.
    {
        std::lock_guard<std::mutex> l(FKilit);
        FKayit->SetADI(QStringLiteral("ahmet"));
    }
    // A second form, while the first still exists.
    auto g = FormAc();
    GirisYap(g.get(), QStringLiteral("ahmet"), QStringLiteral("gizli1"));
    QVERIFY(Bekle(g.get()));
    QVERIFY(g->result() != QDialog::Accepted);
}

void TstGirisFormu::enterTusu() {
    auto f = FormAc();
    Bul<QLineEdit>(f.get(), "adi")->setFocus();
    // Return with an empty name shows a warning, beeps and keeps the focus in the name box.
    QTest::keyClick(Bul<QLineEdit>(f.get(), "adi"), Qt::Key_Return);
    QCOMPARE(FKutular->Metinler(), QStringList{QStringLiteral("Lütfen kullanıcı adını giriniz !")});
    QCOMPARE(FKutular->Kutular[0].Type, mtWarning);
    QCOMPARE(FKutular->Kutular[0].Buttons.size(), size_t(1));
    QCOMPARE(FGozlem->Bipler, std::vector<unsigned>{os::kBeepHand});
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bul<QLineEdit>(f.get(), "adi")));

    QTest::keyClicks(Bul<QLineEdit>(f.get(), "adi"), QStringLiteral("  "));
    // Two blanks count as empty, and Enter is handled like Return.
    QTest::keyClick(Bul<QLineEdit>(f.get(), "adi"), Qt::Key_Enter);
    QCOMPARE(FKutular->Kutular.size(), size_t(2));  // blanks only count as empty

    Bul<QLineEdit>(f.get(), "adi")->setText(QStringLiteral("AHMET"));
    // With a name, Return only moves the focus to the password box, with no box shown.
    QTest::keyClick(Bul<QLineEdit>(f.get(), "adi"), Qt::Key_Return);
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bul<QLineEdit>(f.get(), "sifre")));
    QCOMPARE(FKutular->Kutular.size(), size_t(2));

    QTest::keyClick(Bul<QLineEdit>(f.get(), "sifre"), Qt::Key_Return);
    QCOMPARE(FKutular->Kutular.back().Text, QStringLiteral("Lütfen kullanıcı şifresini giriniz !"));
    QCOMPARE(FKutular->Kutular.back().Type, mtWarning);
    // Three beeps: each of the three warnings beeps once.
    QCOMPARE(FGozlem->Bipler, (std::vector<unsigned>{os::kBeepHand, os::kBeepHand, os::kBeepHand}));
    QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Bul<QLineEdit>(f.get(), "sifre")));
    // None of these key presses reached the server.
    QCOMPARE(FSrv.CallCount("BuyukGetir"), 0);

    QTest::keyClicks(Bul<QLineEdit>(f.get(), "sifre"), QStringLiteral("gizli1"));
    FKayit->SetSIFRE(QStringLiteral("GIZLI1"));
    // With both boxes filled, Return logs in through one call.
    QTest::keyClick(Bul<QLineEdit>(f.get(), "sifre"), Qt::Key_Return);
    QVERIFY(Bekle(f.get()));
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QCOMPARE(FSrv.CallCount("BuyukGetir"), 1);
}

void TstGirisFormu::girisSurerkenEnter() {
    // Enter in the password box while a login runs starts no second one.
    auto birak = std::make_shared<std::atomic<bool>>(false);
    // Holds the answer back up to 30 s (3000 times 10 ms) until birak is set, so the login is
    // still running when Enter is pressed. The shared flag stays alive for a sleeping handler
    // after the handler is replaced.
    FSrv.Handle("BuyukGetir", [this, birak](standin::TCall& c) {
        for (int i = 0; i < 3000 && !*birak; ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        KayitGonder(c);
    });
    auto f = FormAc();
    GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
    // The result is checked only after birak is set, so a failure does not leave the server thread
    // asleep.
    const bool cagrildi = QTest::qWaitFor([&] { return FSrv.CallCount("BuyukGetir") == 1; }, 20000);
    Bul<QLineEdit>(f.get(), "sifre")->setFocus();
    QTest::keyClick(Bul<QLineEdit>(f.get(), "sifre"), Qt::Key_Return);
    *birak = true;
    // Restores the normal answer for the tests that follow.
    FSrv.Handle("BuyukGetir", [this](standin::TCall& c) { KayitGonder(c); });
    QVERIFY(cagrildi);
    QVERIFY(Bekle(f.get()));
    // Every task has ended: a second login, had the Enter started one, has asked by now.
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 20000);
    // Still one call.
    QCOMPARE(FSrv.CallCount("BuyukGetir"), 1);
    QCOMPARE(f->result(), int(QDialog::Accepted));
    QVERIFY(FKutular->Kutular.empty());
}

void TstGirisFormu::bosKutularlaTiklama() {
    auto f = FormAc();
    // Unlike Enter, a click with both boxes empty does ask the server, and gets the wrong-name
    // warning.
    QTest::mouseClick(Bul<QPushButton>(f.get(), "Button1"), Qt::LeftButton);
    QVERIFY(Bekle(f.get()));
    QCOMPARE(FSrv.CallCount("BuyukGetir"), 1);
    QCOMPARE(FKutular->Metinler(), QStringList{QStringLiteral("Kullanıcı Adı ve Şifre Hatalı Lütfen Tekrar Deneyiniz !")});
}

void TstGirisFormu::baglantiYok() {
    // Every connection attempt is refused.
    FSrv.SetRefuseConnections(true);
    auto f = FormAc();
    GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
    // Waits up to 60 s for all attempts.
    QVERIFY(Bekle(f.get(), 60000));
    // Each of the 11 attempts shows its own error text, then the login's message.
    QCOMPARE(FKutular->Kutular.size(), size_t(12));
    for (int i = 0; i < 11; ++i)
        QCOMPARE(FKutular->Kutular[size_t(i)].Origin, TMessageBox::TOrigin::PlainMessage);
    QCOMPARE(FKutular->Kutular.back().Text, QStringLiteral("Bağlantı Kurulamadı !"));
    QVERIFY(Bul<QPushButton>(f.get(), "Button1")->isEnabled());
    // Also done in cleanup, in case a check above fails.
    FSrv.SetRefuseConnections(false);
}

void TstGirisFormu::surum2HerSeydenOnce() {
    // A web server of the test serves the setup.
    httplib::Server web;
    // Binds the loopback to a free port chosen by the system.
    const int port = web.bind_to_any_port("127.0.0.1");
    web.Get("/exe/TarvikSetup.exe", [](const httplib::Request&, httplib::Response& res) {
        res.set_content("MZ-yeni-kurulum", "application/octet-stream");
    });
    // The web server listens on its own thread.
    std::thread is([&] { web.listen_after_bind(); });
    struct Durdur {  // also when a check fails half-way
        httplib::Server& w;
        std::thread& t;
        // Stops the server and joins its thread, so a failing check cannot leave the thread
        // running.
        ~Durdur() {
            w.stop();
            if (t.joinable())
                t.join();
        }
    } durdur{web, is};
    // Waits up to about 10 s for the web server to run.
    for (int i = 0; i < 10000 && !web.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    // The download dialog fetches from the test's web server; the address is cleared again further
    // down.
    Tdosyaindir::SetVarsayilanAdres(QStringLiteral("http://127.0.0.1:%1/exe/TarvikSetup.exe").arg(port));

    // Version 2 on a workstation the server does not even know.
    FKayit->SetVersion(2);
    FKayit->SetVarmi(false);
    QStringList olaylar;
    // Replaces starting a program: records what would start and returns true as if it had.
    os::SetStartProgramHook([&](const QString& p, const QStringList&) {
        // Started from the open update dialog.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<Tdosyaindir*>(w); d && d->isVisible())
                olaylar << QStringLiteral("indir");
        olaylar << QStringLiteral("kurulum:") + QFileInfo(p).fileName();
        return true;
    });
    // Every 20 ms it looks for a visible request form, records it and presses its Button1.
    QTimer izci;
    connect(&izci, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* i = qobject_cast<Tformistekyeni*>(w); i && i->isVisible()) {
                olaylar << QStringLiteral("istek");
                i->Button1Click();
            }
    });
    izci.start(20);
    auto f = FormAc();
    GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
    // Waits up to 30 s for at least two process ends.
    QVERIFY(QTest::qWaitFor([&] { return FGozlem->Sonlar.size() >= 2; }, 30000));
    izci.stop();
    Tdosyaindir::SetVarsayilanAdres(QString());
    // The update runs first, with its dialog still open when the installer starts under the name
    // ZelvoSetup.exe. The unknown workstation's request form follows.
    QCOMPARE(olaylar, (QStringList{QStringLiteral("indir"), QStringLiteral("kurulum:ZelvoSetup.exe"), QStringLiteral("istek")}));
    QVERIFY(FKutular->Kutular.empty());
}

void TstGirisFormu::kayitsizIstasyon() {
    // The server does not know the workstation.
    FKayit->SetVarmi(false);
    QString adres, baslik;
    QTimer izci;
    connect(&izci, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* i = qobject_cast<Tformistekyeni*>(w); i && i->isVisible()) {
                adres = i->Adres();
                baslik = i->windowTitle();
                i->Button1Click();
            }
    });
    izci.start(20);
    auto f = FormAc();
    GirisYap(f.get(), QStringLiteral("AHMET"), QStringLiteral("GİZLİ1"));
    QVERIFY(QTest::qWaitFor([&] { return !FGozlem->Sonlar.empty(); }, 30000));
    izci.stop();
    // The address carries account 0, a blank user and this machine's id.
    QCOMPARE(adres, QStringLiteral("http://") + QStringLiteral(ZELVO_WEB_HOST)
                        + QStringLiteral("/formmailgonder.aspx?carino=0&kullanici= &id=") + BilgisayarIdAl());
    QCOMPARE(baslik, QStringLiteral("Zelvo Group B2B İstek Formu"));
    // The process is told to end with code 0 once the request form closes.
    QCOMPARE(FGozlem->Sonlar, std::vector<int>{0});
    QVERIFY(FKutular->Kutular.empty());
    // Nothing about the name was checked or stored.
    QVERIFY(!QFile::exists(Tgirisform::AyarDosyasiYolu()));
}

void TstGirisFormu::vazgec() {
    auto f = FormAc();
    // Button2 ends the process with code 0 without asking the server.
    QTest::mouseClick(Bul<QPushButton>(f.get(), "Button2"), Qt::LeftButton);
    QCOMPARE(FGozlem->Sonlar, std::vector<int>{0});
    QCOMPARE(FSrv.CallCount("BuyukGetir"), 0);
}

int main(int argc, char** argv) {
    // Runs before the QApplication exists.
    TestEviKur();
    QApplication app(argc, argv);
    TstGirisFormu t;
    // Runs the test slots in their declared order.
    return QTest::qExec(&t, argc, argv);
}

// The password box shows a star for each typed character, also under the program's style
// (an application-wide style sheet must not take the box's own setting away).
void TstGirisFormu::sifreYildizlaGorunur() {
    // Runs once without the program's style and once with it.
    for (const bool stilli : {false, true}) {
        if (stilli) QVERIFY(TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false));
        auto f = FormAc();
        QLineEdit* s = Bul<QLineEdit>(f.get(), "sifre");
        // Three typed characters show as three stars.
        Yaz(s, QStringLiteral("12a"));
        QCOMPARE(s->displayText(), QStringLiteral("***"));
    }
    // Clears the application-wide style sheet the style manager set.
    qApp->setStyleSheet(QString());
}

#include "tst_girisformu.moc"
