// Start-up loads of the main window: the header, the news line, the three banners, the
// opening advertisements' count and the tab badges. Each loader runs on the start-up job's pool thread with its own clone of the
// main connection (made on the main thread) and hands every change of a control to the
// main thread through the job's hold on the window, which finds a closed window gone.
#include "Unit1.h"

#include "unit1_yardimci.h"

#include "platform/dbx/dbxreader.h"
#include "platform/dbx/dbxstream.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/mainthread.h"
#include "platform/gui/picturereader.h"
#include "platform/rtl/log.h"
#include "platform/widgets/animatedpicture.h"
#include "platform/widgets/label.h"
#include "platform/widgets/marquee.h"
#include "platform/widgets/tabcontrol.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QBuffer>
#include <QFrame>
#include <QPointer>
#include <QScreen>
#include <QTextDocument>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>

namespace {
// A picture taller than `enYuksek`, scaled down to it with its proportions (a picture that
// fits is kept as it is).
QImage BannereSigdir(QImage bmp, int enYuksek)
{
    if (bmp.height() <= enYuksek) return bmp;
    const int genislik = int(std::max<qint64>(1, qint64(bmp.width()) * enYuksek / bmp.height()));
    return bmp.scaled(genislik, enYuksek, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}
}  // namespace

struct TForm1::TBaslangicIsi {
    QPointer<TForm1> Pencere;  // read on the main thread only

    // Runs fn with the window on the main thread and waits for it; false (fn not run) when
    // the window is gone.
    bool Ekrana(const std::function<void(TForm1&)>& fn) {
        bool oldu = false;
        gui::Synchronize([&] {
            if (!Pencere)
                return;
            fn(*Pencere);
            oldu = true;
        });
        return oldu;
    }

    // A clone of the main connection, made on the main thread at the step's start; the
    // step opens it here with BaglantiKur (its final message on). nullptr when the window
    // is gone.
    std::unique_ptr<TSQLConnection> KlonAl() {
        std::unique_ptr<TSQLConnection> klon;
        if (!Ekrana([&](TForm1& f) { klon = f.bagc->CloneConnection(); }))
            return nullptr;
        return klon;
    }
};

void TForm1::BaslangicIsiniBaslat() {
    auto is = std::make_shared<TBaslangicIsi>();
    is->Pencere = this;
    AsyncGorev([is] {
        for (auto adim : {&AnaBilgiAl, &KayanYaziAl, &BannerREsimAl, &BannerREsimAlUst, &BannerREsimAlAlt,
                          &AcilisReklamAdetAl, &BalonYaz}) {
            if (!is->Ekrana([](TForm1&) {}))
                return;  // the window has closed: the job ends here
            adim(*is);
        }
    }).Await(this, [this] { AcilisReklamGoster(); });
}

void TForm1::AnaBilgiAl(TBaslangicIsi& is) {
    is.Ekrana([](TForm1& f) {
        f.kullanicilbl->setText(f.sbilgi->ADI());
        f.cariadilbl->setText(f.sbilgi->CariAdi());
        f.saticilbl->setText(f.sbilgi->SaticiAdi() + QStringLiteral(" Telefonu: ") + f.sbilgi->SaticiTelefon()
                             + QStringLiteral(" email: ") + f.sbilgi->SaticiMail());
    });
}

void TForm1::KayanYaziAl(TBaslangicIsi& is) {
    auto klon = is.KlonAl();
    if (!klon)
        return;
    const std::optional<QString> gelen =
        SunucuCagir(klon.get(), TAcilis::Raporlu, [](TServerMethods1Client& proxy) { return proxy.KayanYaziGetir(); });
    klon.reset();
    if (!gelen)
        return;
    const QString& metin = *gelen;
    is.Ekrana([&](TForm1& f) {
        f.kayanyazi->Stop();
        f.kayanyazi->Clear();
        if (!zui::Kirp(metin).isEmpty()) {
            // Markup is rendered; a plain text is shown exactly as it came (a "<" or "&"
            // in it must not be taken for markup). The line keeps only the beginning of a
            // text of megabytes, cut where no tag is broken and marked with "…".
            f.kayanyazi->AddItem(metin, Qt::mightBeRichText(metin) ? TMarqueeItemStyle::Html : TMarqueeItemStyle::Text);
        }
        f.kayanyazi->Start();
    });
}

void TForm1::BannerREsimAl(TBaslangicIsi& is) {
    auto klon = is.KlonAl();
    if (!klon)
        return;
    SunucuCagir(klon.get(), TAcilis::Raporlu, [&](TServerMethods1Client& proxy) {
        try {
            qint64 boy = 0;
            TStream* akim = proxy.BannerResimVer(boy);
            QByteArray kopya;
            if (boy != 0 && AkimKopyala(akim, boy, kopya)) {
                // Checked and decoded here, off the main thread; a picture out of reason is
                // refused before it is decoded.
                const AnimatedPicture::TDecoded resim = AnimatedPicture::Decode(kopya);
                is.Ekrana([&](TForm1& f) { f.RxGIFAnimator1->SetPicture(resim); });
            }
        } catch (...) {
            // A banner that cannot be fetched or read leaves the header as it is.
            rtl::LogSwallowed("BannerREsimAl");
        }
    });
}

void TForm1::BannerREsimAlUst(TBaslangicIsi& is) {
    auto klon = is.KlonAl();
    if (!klon)
        return;
    SunucuCagir(klon.get(), TAcilis::Raporlu, [&](TServerMethods1Client& proxy) {
        try {
            qint64 boy = 0;
            TStream* akim = proxy.BannerResimVer2(boy);
            QByteArray kopya;
            if (boy == 0) {
                is.Ekrana([](TForm1& f) {
                    f.RxGIFAnimator2->Clear();
                    f.RxGIFAnimator2->setFixedHeight(0);
                });
            } else if (AkimKopyala(akim, boy, kopya)) {
                const AnimatedPicture::TDecoded resim = AnimatedPicture::Decode(kopya);
                is.Ekrana([&](TForm1& f) { f.UstBannerGoster(resim); });
            }
        } catch (...) {
            rtl::LogSwallowed("BannerREsimAlUst");
        }
    });
}

void TForm1::BannerREsimAlAlt(TBaslangicIsi& is) {
    auto klon = is.KlonAl();
    if (!klon)
        return;
    SunucuCagir(klon.get(), TAcilis::Raporlu, [&](TServerMethods1Client& proxy) {
        try {
            qint64 boy = 0;
            TStream* akim = proxy.BannerResimVer3(boy);
            QByteArray kopya;
            if (boy == 0) {
                is.Ekrana([](TForm1& f) { f.Panel5->setFixedHeight(40); });
            } else if (AkimKopyala(akim, boy, kopya) && kopya.size() >= 11) {
                // Decoded and fitted here, off the main thread, into the bound of the
                // window's screen.
                int sinir = 0;
                if (!is.Ekrana([&](TForm1& f) { sinir = f.BannerEnYuksek(); })) return;
                const QImage bmp = BannereSigdir(gui::ReadPicture(kopya, "BMP"), sinir);
                is.Ekrana([&](TForm1& f) { f.AltBannerGoster(bmp); });
            }
        } catch (...) {
            rtl::LogSwallowed("BannerREsimAlAlt");
        }
    });
}

int TForm1::BannerEnYuksek() const
{
    const QScreen* ekran = screen();
    const int yukseklik = ekran ? ekran->availableGeometry().height() : 768;
    return std::max(1, yukseklik / kBannerPayi);
}

void TForm1::UstBannerGoster(const AnimatedPicture::TDecoded& resim)
{
    // The banner takes the picture's height (auto-size, within the bound), the window's width.
    RxGIFAnimator2->SetAutoSizeLimit(QSize(QWIDGETSIZE_MAX, BannerEnYuksek()));
    RxGIFAnimator2->SetPicture(resim);
}

void TForm1::AltBannerGoster(QImage bmp)
{
    bmp = BannereSigdir(std::move(bmp), BannerEnYuksek());
    Image3Bitmap = bmp;
    Image3->setPixmap(QPixmap::fromImage(bmp));
    RealTimeMarquee1->Invalidate();
    RealTimeMarquee1->setVisible(true);
    RealTimeMarquee1->Start();
    RealTimeMarquee1->setFixedHeight(bmp.height());
    Panel5->setFixedHeight(bmp.height() + 40);
}

void TForm1::RealTimeMarquee1DrawItem(int, QImage& bitmap) { bitmap = Image3Bitmap.copy(); }

// The number of opening advertisements, for the viewer that the job's completion shows
// (Unit1_duyuru.cpp). Its own errors are not reported: the count stays 0.
void TForm1::AcilisReklamAdetAl(TBaslangicIsi& is)
{
    if (!is.Ekrana([](TForm1& f) { f._acilisadet = 0; }))
        return;
    auto klon = is.KlonAl();
    if (!klon) return;
    try {
        SunucuCagir(klon.get(), TAcilis::Raporlu, [&](TServerMethods1Client& px) {
            const int adet = px.AcilisReklamAdet();
            is.Ekrana([&](TForm1& f) {
                f._acilisadet = adet;
                f.sTabSheetduyuru->SetCaption(QString::number(adet) + QStringLiteral("=Duyurular"));
            });
        });
    } catch (...) {
        is.Ekrana([](TForm1& f) { f._acilisadet = 0; });
        rtl::LogSwallowed("AcilisReklamAdetAl");
    }
}

void TForm1::BalonYaz(TBaslangicIsi& is) {
    std::unique_ptr<TSonucBilgisi> kopya;
    if (!is.Ekrana([&](TForm1& f) { kopya = SonucKopyasi(f.sbilgi.get()); }))
        return;
    auto klon = is.KlonAl();
    if (!klon)
        return;  // the copy is freed here
    SunucuCagir(klon.get(), TAcilis::Raporlu, [&](TServerMethods1Client& proxy) {
        TDBXReader* okuyucu = proxy.BalonGetir(std::move(kopya));
        while (okuyucu && okuyucu->Next()) {
            const int sepetSayi = okuyucu->GetInt32(0);
            const int yeniSayi = okuyucu->GetInt32(1);
            const int kampSayi = okuyucu->GetInt32(2);
            const int duyuruSayi = okuyucu->GetInt32(3);
            // A whole number of balances; a fraction is cut off.
            const double bakiye = okuyucu->GetDouble(4);
            const long long bakiyeSayi = std::isfinite(bakiye) && std::fabs(bakiye) < 9.0e18 ? (long long)std::trunc(bakiye) : 0;
            is.Ekrana([&](TForm1& f) {
                f.ssepet->SetCaption(QString::number(sepetSayi) + QStringLiteral("=Sepet"));
                f.syeniler->SetCaption(QString::number(yeniSayi) + QStringLiteral("=Yeni Stoklar"));
                f.skampanyali->SetCaption(QString::number(kampSayi) + QStringLiteral("=Kampanyalı"));
                f.sTabSheetduyuru->SetCaption(QString::number(duyuruSayi) + QStringLiteral("=Duyurular"));
                f.sTabbakiyeler->SetCaption(QString::number(bakiyeSayi) + QStringLiteral("=Bakiyeler"));
            });
        }
    });
}
