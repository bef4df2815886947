// Start-up loads of the main window: the news line, the three banners and the tab badges.
// Each loader runs on the start-up job's pool thread with its own clone of the main
// connection and hands every change of a control to the main thread.
#include "Unit1.h"

#include "unit1_yardimci.h"

#include "platform/dbx/dbxreader.h"
#include "platform/dbx/dbxstream.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/mainthread.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/proxim.h"
#include "server/utils.h"

#include <QBuffer>
#include <QFrame>
#include <QLabel>
#include <QTextDocument>

#include <cmath>
#include <memory>

namespace {

// A clone of the main connection opened with BaglantiKur (its final message on);
// nullptr when it could not be opened.
std::unique_ptr<TSQLConnection> KlonAc(TSQLConnection* bagc) {
    std::unique_ptr<TSQLConnection> klon(bagc->CloneConnection());
    if (!BaglantiKur(klon.get(), 1))
        return nullptr;
    return klon;
}

}  // namespace

void TForm1::KayanYaziAl() {
    auto klon = KlonAc(bagc);
    if (!klon)
        return;
    QString metin;
    {
        TServerMethods1Client proxy(klon->DBXConnection());
        metin = proxy.KayanYaziGetir();
    }
    klon->Close();
    klon.reset();
    gui::Synchronize([&] {
        kayanyazi->Stop();
        kayanyazi->Clear();
        if (!zui::Kirp(metin).isEmpty()) {
            // Markup is rendered; a plain text is shown exactly as it came (a "<" or "&"
            // in it must not be taken for markup).
            kayanyazi->AddItem(metin, Qt::mightBeRichText(metin) ? TMarqueeItemStyle::Html : TMarqueeItemStyle::Text);
        }
        kayanyazi->Start();
    });
}

void TForm1::BannerREsimAl() {
    auto klon = KlonAc(bagc);
    if (!klon)
        return;
    try {
        TServerMethods1Client proxy(klon->DBXConnection());
        qint64 boy = 0;
        TStream* akim = proxy.BannerResimVer(boy);
        QByteArray kopya;
        if (boy != 0 && AkimKopyala(akim, boy, kopya))
            gui::Synchronize([&] { RxGIFAnimator1->LoadFromBytes(kopya); });
    } catch (...) {
        // A banner that cannot be fetched or read leaves the header as it is.
    }
    klon->Close();
}

void TForm1::BannerREsimAlUst() {
    auto klon = KlonAc(bagc);
    if (!klon)
        return;
    try {
        TServerMethods1Client proxy(klon->DBXConnection());
        qint64 boy = 0;
        TStream* akim = proxy.BannerResimVer2(boy);
        QByteArray kopya;
        if (boy == 0) {
            gui::Synchronize([&] {
                RxGIFAnimator2->Clear();
                RxGIFAnimator2->setFixedHeight(0);
            });
        } else if (AkimKopyala(akim, boy, kopya)) {
            // The banner takes the picture's height (auto-size), the window's width.
            gui::Synchronize([&] { RxGIFAnimator2->LoadFromBytes(kopya); });
        }
    } catch (...) {
    }
    klon->Close();
}

void TForm1::BannerREsimAlAlt() {
    auto klon = KlonAc(bagc);
    if (!klon)
        return;
    try {
        TServerMethods1Client proxy(klon->DBXConnection());
        qint64 boy = 0;
        TStream* akim = proxy.BannerResimVer3(boy);
        QByteArray kopya;
        if (boy == 0) {
            gui::Synchronize([&] { Panel5->setFixedHeight(40); });
        } else if (AkimKopyala(akim, boy, kopya)) {
            gui::Synchronize([&] {
                if (kopya.size() < 11)
                    return;
                QImage bmp;
                if (!bmp.loadFromData(kopya, "BMP") || bmp.isNull())
                    throw EInvalidGraphic(QStringLiteral("Bitmap image is not valid"));
                Image3Bitmap = bmp;
                Image3->setPixmap(QPixmap::fromImage(bmp));
                RealTimeMarquee1->Invalidate();
                RealTimeMarquee1->setVisible(true);
                RealTimeMarquee1->Start();
                RealTimeMarquee1->setFixedHeight(bmp.height());
                Panel5->setFixedHeight(bmp.height() + 40);
            });
        }
    } catch (...) {
    }
    klon->Close();
}

void TForm1::RealTimeMarquee1DrawItem(int, QImage& bitmap) { bitmap = Image3Bitmap.copy(); }

void TForm1::BalonYaz() {
    auto kopya = std::make_unique<TSonucBilgisi>();
    kopya->Kopyala(*sbilgi);
    auto klon = KlonAc(bagc);
    if (!klon)
        return;  // the copy is freed here
    {
        TServerMethods1Client proxy(klon->DBXConnection());
        TDBXReader* okuyucu = proxy.BalonGetir(kopya.release());
        while (okuyucu && okuyucu->Next()) {
            const int sepetSayi = okuyucu->GetInt32(0);
            const int yeniSayi = okuyucu->GetInt32(1);
            const int kampSayi = okuyucu->GetInt32(2);
            const int duyuruSayi = okuyucu->GetInt32(3);
            // A whole number of balances; a fraction is cut off.
            const double bakiye = okuyucu->GetDouble(4);
            const long long bakiyeSayi = std::isfinite(bakiye) && std::fabs(bakiye) < 9.0e18 ? (long long)std::trunc(bakiye) : 0;
            gui::Synchronize([&] {
                ssepet->SetCaption(QString::number(sepetSayi) + QStringLiteral("=Sepet"));
                syeniler->SetCaption(QString::number(yeniSayi) + QStringLiteral("=Yeni Stoklar"));
                skampanyali->SetCaption(QString::number(kampSayi) + QStringLiteral("=Kampanyalı"));
                sTabSheetduyuru->SetCaption(QString::number(duyuruSayi) + QStringLiteral("=Duyurular"));
                sTabbakiyeler->SetCaption(QString::number(bakiyeSayi) + QStringLiteral("=Bakiyeler"));
            });
        }
    }
    klon->Close();
}
