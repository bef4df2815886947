// The dealer BAYI against the whole stand-in on the client's fixed ports (9090 and the web
// site on 8080), under a real display: the opening advertisements after the login with a
// click that searches the catalogue, the announcements tab with its pictures and a
// double-click that opens the campaign tab, a mail and a password-change request that reach
// the stand-in's database, and the contact page in the embedded browser. Screenshots of
// each go to <build>/artifacts.
#include "ui/Unit1.h"
#include "ui/acilisreklamu.h"
#include "ui/girisformu.h"
#include "ui/kullanicikayitu.h"
#include "ui/mailformu.h"

#include "yardim_test.h"

#include "platform/data/clientdataset.h"
#include "platform/gui/waitcursor.h"
#include "platform/widgets/grid/datagrid.h"
#include "platform/widgets/imagebox.h"
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/tabcontrol.h"
#include "platform/widgets/webview.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/servercontract.h"
#include "server/utils.h"
#include "standin/standin.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWebEnginePage>
#include <QWebEngineView>

class TstDuyuruUctanUca : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();
    void bayiYolu();

private:
    QList<QJsonObject> Mailler(const QString& tur);
    QTemporaryDir FDir;
    std::unique_ptr<standin::Standin> Srv;
};

void TstDuyuruUctanUca::initTestCase()
{
    contract::Install();
    Srv = std::make_unique<standin::Standin>(
        standin::StandinConfig{.DbPath = FDir.filePath(QStringLiteral("zelvo.db")), .Port = 9090, .WebPort = 8080});
    QString hata;
    QVERIFY2(SabitPortaBaslat([&] { Srv->Start(); }, &hata), qPrintable(hata));
    Srv->RegisterWorkstation(BilgisayarIdAl(), QStringLiteral("BAYI"));
}

void TstDuyuruUctanUca::cleanupTestCase()
{
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);
    Srv.reset();
}

QList<QJsonObject> TstDuyuruUctanUca::Mailler(const QString& tur)
{
    const auto satirlar = Srv->Db().Read([&](standin::Session& s) {
        return s.Rows(QStringLiteral("SELECT ICERIK FROM MAIL WHERE TUR = ? ORDER BY SIRANO"), {tur});
    });
    QList<QJsonObject> l;
    for (const auto& r : satirlar) l << QJsonDocument::fromJson(r[0].toString().toUtf8()).object();
    return l;
}

void TstDuyuruUctanUca::bayiYolu()
{
    KayitSunucu kutular;
    SurecGozlem surec;
    auto f = std::make_unique<TForm1>();
    Form1 = f.get();

    // The viewer after the login: looked at, moved to the third advertisement ("FILTRE"),
    // and its picture clicked.
    QStringList reklamKonumlari;
    const auto varsayilan = f->ModalGoster;
    f->ModalGoster = [&](QDialog* d) {
        auto* v = qobject_cast<Tacilisreklam*>(d);
        if (!v) return varsayilan(d);
        ModaldaYap<Tacilisreklam>([&](Tacilisreklam* v) {
            (void)QTest::qWaitFor([&] { return !v->Yukleniyor(); }, 20000);
            reklamKonumlari << v->Label2->text();
            v->grab().save(Artifakt(QStringLiteral("uctanuca_acilis_reklami.png")));
            for (int i = 0; i < 2; ++i) {
                QTest::keyClick(v, Qt::Key_Right);
                (void)QTest::qWaitFor([&] { return !v->Yukleniyor(); }, 20000);
                reklamKonumlari << v->Label2->text() + QLatin1Char(' ') + v->arama;
            }
            QTest::mouseClick(v->cxImage1, Qt::LeftButton, {}, v->cxImage1->rect().center());
        });
        return varsayilan(d);
    };
    ModaldaYap<Tgirisform>([](Tgirisform* g) {
        g->findChild<QLineEdit*>(QStringLiteral("adi"))->setText(QStringLiteral("BAYI"));
        g->findChild<QLineEdit*>(QStringLiteral("sifre"))->setText(QStringLiteral("1234"));
        QTest::mouseClick(g->findChild<QPushButton*>(QStringLiteral("Button1")), Qt::LeftButton);
    });
    f->FormCreate();
    QVERIFY(surec.Sonlar.empty());
    f->resize(1350, 900);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.get()));

    // The opening advertisements and the search the third one's key started.
    QTRY_VERIFY_WITH_TIMEOUT(Srv->Server().CallCount("StokAraGetir") == 1, 60000);
    QCOMPARE(reklamKonumlari, (QStringList{"1 / 3", "2 / 3 #YENİ#", "3 / 3 FILTRE"}));
    QCOMPARE(Srv->Server().CallsOf("StokAraGetir")[0].Params[0].Value.toString(), QStringLiteral("FILTRE"));
    QTRY_VERIFY_WITH_TIMEOUT(f->araedit->isEnabled(), 20000);
    QCOMPARE(f->sPageControl1->ActivePage(), f->sstoklistesi);
    QVERIFY(f->stok->RecordCount() > 0);
    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);

    // The announcements with their pictures; a double-click on the campaign announcement.
    f->sPageControl1->SetActivePage(f->sTabSheetduyuru);
    QTRY_VERIFY_WITH_TIMEOUT(!f->DuyuruYukleniyor() && GorevlerBitti(), 30000);
    DataGrid* g = f->cxGridduyuruBandedDuyuru;
    QCOMPARE(g->RecordCountInView(), 6);
    int resimli = 0;
    for (int i = 0; i < 6; ++i) resimli += g->RecordValue(i, QStringLiteral("duyuru")).toByteArray().startsWith("\xFF\xD8");
    QCOMPARE(resimli, 5);
    QTest::qWait(100);  // for the screenshot only
    QVERIFY(f->grab().save(Artifakt(QStringLiteral("uctanuca_duyurular.png"))));
    QCOMPARE(g->RecordValue(0, QStringLiteral("arama")).toString(), QStringLiteral("#KAMPANYA#"));
    const QRect ilk = g->View()->visualRect(g->View()->model()->index(0, 0));
    QTest::mouseClick(g->View()->viewport(), Qt::LeftButton, {}, ilk.center());
    QTest::mouseDClick(g->View()->viewport(), Qt::LeftButton, {}, ilk.center());
    QTRY_COMPARE_WITH_TIMEOUT(f->sPageControl1->ActivePage(), f->skampanyali, 5000);
    QTRY_VERIFY_WITH_TIMEOUT(Srv->Server().CallCount("KampanyaliVer2") >= 1 && GorevlerBitti(), 30000);

    // A mail through the real dialog.
    f->ModalGoster = [&](QDialog* d) {
        if (auto* m = qobject_cast<Tmailform*>(d)) {
            ModaldaYap<Tmailform>([&](Tmailform* m) {
                m->baslik->setText(QStringLiteral("Fatura hk."));
                m->konu->setPlainText(QStringLiteral("Merhaba, faturamız\nTeşekkürler\n"));
                m->grab().save(Artifakt(QStringLiteral("uctanuca_mail.png")));
                QTest::mouseClick(m->Button2, Qt::LeftButton);
                (void)QTest::qWaitFor([&] { return m->Button2->isEnabled(); }, 20000);
                QTest::mouseClick(m->Button1, Qt::LeftButton);
            });
            return m->exec();
        }
        if (auto* k = qobject_cast<Tkullanicikayit*>(d)) {
            ModaldaYap<Tkullanicikayit>([&](Tkullanicikayit* k) {
                k->yetkili->setText(QStringLiteral("Hasan Özkan"));
                k->sifre->setText(QStringLiteral("YENI5678"));
                k->mail->setText(QStringLiteral("hasan@ozkanoto.com.tr"));
                k->grab().save(Artifakt(QStringLiteral("uctanuca_sifre_istegi.png")));
                QTest::mouseClick(k->Button2, Qt::LeftButton);
                QTest::mouseClick(k->Button1, Qt::LeftButton);
            });
            return k->exec();
        }
        return varsayilan(d);
    };
    f->M1->trigger();
    const auto mailler = Mailler(QStringLiteral("MailGonserCariNormal"));
    QCOMPARE(mailler.size(), 1);
    QCOMPARE(mailler[0].value(QStringLiteral("baslik")).toString(), QStringLiteral("Fatura hk."));
    QCOMPARE(mailler[0].value(QStringLiteral("konu")).toString(), QStringLiteral("\"Merhaba, faturamız\",Teşekkürler"));
    QCOMPARE(mailler[0].value(QStringLiteral("firmaadi")).toString(), f->sbilgi->CariAdi());
    QCOMPARE(mailler[0].value(QStringLiteral("idsi")).toString(), BilgisayarIdAl());

    // A password-change request.
    f->N4->trigger();
    const auto istekler = Mailler(QStringLiteral("MailGonserCari"));
    QCOMPARE(istekler.size(), 1);
    const QJsonObject& i = istekler[0];
    QCOMPARE(i.value(QStringLiteral("baslik")).toString(), QStringLiteral("Şifre Değiştirme İsteği"));
    QCOMPARE(i.value(QStringLiteral("firmaadi")).toString(), f->sbilgi->CariAdi());
    QCOMPARE(i.value(QStringLiteral("yetkili")).toString(), QStringLiteral("Hasan Özkan"));
    QCOMPARE(i.value(QStringLiteral("kullaniciadi")).toString(), QStringLiteral("BAYI"));
    QCOMPARE(i.value(QStringLiteral("sifre")).toString(), QStringLiteral("YENI5678"));
    QCOMPARE(i.value(QStringLiteral("mail")).toString(), QStringLiteral("hasan@ozkanoto.com.tr"));
    QVERIFY(!i.value(QStringLiteral("adres1")).toString().isEmpty());
    QCOMPARE(kutular.Metinler(), (QStringList{"Mail Gönderildi !", "İsteğiniz Gönderildi!"}));

    // The contact page in the embedded browser, loaded afresh at every showing.
    QSignalSpy yuklendi(f->WebBrowser1, &WebView::DocumentComplete);
    f->sPageControl1->SetActivePage(f->tab_iletisim);
    QTRY_VERIFY_WITH_TIMEOUT(!yuklendi.isEmpty(), 60000);
    QCOMPARE(yuklendi.first().first().toBool(), true);
    QCOMPARE(f->WebBrowser1->LocationURL(), QStringLiteral("http://127.0.0.1:8080/iletisim.html"));
    QCOMPARE(f->WebBrowser1->Title(), QStringLiteral("İletişim"));
    // The page gives the address and telephone of the login form's contact block.
    QString sayfa;
    f->WebBrowser1->View()->page()->toPlainText([&](const QString& t) { sayfa = t; });
    QTRY_VERIFY_WITH_TIMEOUT(!sayfa.isEmpty(), 20000);
    Tgirisform giris(nullptr);
    auto* blok = giris.findChild<QLabel*>(QStringLiteral("RxLabel1"));
    QVERIFY(blok);
    for (const QString& satir : blok->text().split(QLatin1Char('\n')))
        QVERIFY2(sayfa.contains(satir.trimmed()), qPrintable(satir));
    QTest::qWait(500);  // for the screenshot only: the page reaches the screen
    QVERIFY(f->grab().save(Artifakt(QStringLiteral("uctanuca_iletisim.png"))));
    // A click in the page reaches it after the window's own server calls (the request
    // dialog's above): from the first such call on, the held-input filter sees every
    // object that receives an event, the page's own ones too.
    bool dinliyor = false;
    f->WebBrowser1->View()->page()->runJavaScript(
        QStringLiteral("document.onclick = function () { document.title = 'tıklandı'; }; true"),
        [&](const QVariant&) { dinliyor = true; });
    QTRY_VERIFY_WITH_TIMEOUT(dinliyor, 20000);
    QWidget* sayfaGirdisi = f->WebBrowser1->View()->focusProxy();
    QVERIFY(sayfaGirdisi);
    QTRY_VERIFY_WITH_TIMEOUT(
        [&] {
            QTest::mouseClick(sayfaGirdisi, Qt::LeftButton, {}, QPoint(300, 150));
            return f->WebBrowser1->Title() == QStringLiteral("tıklandı");
        }(),
        30000);
    f->sPageControl1->SetActivePage(f->sstoklistesi);
    f->sPageControl1->SetActivePage(f->tab_iletisim);
    QTRY_COMPARE_WITH_TIMEOUT(yuklendi.size(), 2, 60000);

    // A contact page that calls alert() without end holds nothing: no window turns modal
    // (one that did is noted and closed, so that the test comes to its checks), a few boxes
    // open at most, and the window's timers and painting go on while the page asks.
    ModalBekcisi bekci;
    standin::TFault dongu{standin::TFault::Kind::Body};
    dongu.Body = std::make_shared<const std::string>(
        "<html><head><meta charset=\"utf-8\"><title>İletişim</title></head><body>"
        "<script>setTimeout(function () { for (var i = 0; ; i++) alert('Bize ulaşın ' + i); }, 0);</script></body></html>");
    Srv->Web().SetFault("/iletisim.html", dongu);
    f->sPageControl1->SetActivePage(f->sstoklistesi);
    f->sPageControl1->SetActivePage(f->tab_iletisim);
    QTRY_VERIFY_WITH_TIMEOUT(f->WebBrowser1->ScriptDialogCount() > 500 || bekci.Modal > 0, 60000);
    const int tikOnce = bekci.Tik;
    {
        BoyamaSayaci sayac(f->kullanicilbl);
        f->kullanicilbl->update();
        QTRY_VERIFY_WITH_TIMEOUT(sayac.Sayi > 0, 10000);
        QTRY_VERIFY_WITH_TIMEOUT(bekci.Tik >= tikOnce + 20, 10000);
    }
    QCOMPARE(bekci.Modal, 0);
    QList<QWidget*> uyarilar;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("webPageAlert") && w->isVisible())
            uyarilar << w;
    QCOMPARE(uyarilar.size(), int(WebView::MaxAlertsPerPage));
    QVERIFY(f->screen()->grabWindow(0).save(Artifakt(QStringLiteral("uctanuca_iletisim_uyari.png"))));
    bekci.Durdur();
    for (QWidget* w : uyarilar)
        w->close();
    Srv->Web().ClearFaults();
    f->sPageControl1->SetActivePage(f->sstoklistesi);

    QTRY_VERIFY_WITH_TIMEOUT(GorevlerBitti(), 30000);
    Form1 = nullptr;
}

int main(int argc, char** argv)
{
    TestEviKur();
    QApplication app(argc, argv);
    gui::InstallWaitCursor();  // as the program does: server calls of the main thread hold its input
    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), false);
    TstDuyuruUctanUca t;
    return QTest::qExec(&t, argc, argv);
}

#include "tst_duyuru_uctanuca.moc"
