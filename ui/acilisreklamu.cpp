/*
 * Shows opening advertisements one at a time. Ac copies the caller's result info, keeps the source
 * connection and loads advertisement 1. Each load in REsimGoster disables the arrows, shows the
 * busy picture and runs ReklamAl on a new clone of the connection in a background task. The
 * completion runs on the dialog: it stores the count, title, search key and picture, then enables
 * the arrows again. Arrows and Left/Right keys step sirasi and start a new load, ignored while
 * FYukleniyor is set; Kapat, other keys or a picture click end the dialog.
 */
#include "ui/acilisreklamu.h"
#include "ui/diyalogyardimci.h"

#include "ui_acilisreklamu.h"

#include "unit1_yardimci.h"

#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/picturereader.h"
#include "platform/rtl/log.h"
#include "platform/widgets/busypicture.h"
#include "platform/widgets/imagebox.h"
#include "platform/widgets/imagelist.h"
#include "server/baglantiu.h"
#include "server/beklesinu.h"
#include "server/proxim.h"
#include "server/sunucucagri.h"
#include "server/utils.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPushButton>

Tacilisreklam::Tacilisreklam(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Tacilisreklam)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setObjectName(QStringLiteral("acilisreklam"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // No title text. An empty title is not enough: the window system would be given the
    // program's name instead ("Zelvo Group B2B"); a blank shows nothing.
    setWindowTitle(QStringLiteral(" "));
    setFont(zui::YaziTipi(QStringLiteral("Tahoma"), 11, false));
    setFocusPolicy(Qt::StrongFocus);
    Panel1xx = ui->Panel1xx;
    Button1xxx = ui->Button1xxx;
    cxImage1 = ui->cxImage1;
    Label1 = ui->Label1;
    Label1->setContentsMargins(3, 10, 3, 10);
    // A title of any length stays inside the viewer's width, cut where it goes on.
    Label1->SetCutAtWidth(true);
    Button1 = ui->Button1;
    Button2 = ui->Button2;
    Label2 = ui->Label2;
    gifstokara = ui->gifstokara;
    // The busy picture shows only while a load runs.
    gifstokara->hide();

    // Index 0 is the right-pointing "next" triangle for Button2, 1 the left-pointing one for
    // Button1, 2 the red close circle.
    cxImageList1 = std::make_unique<TImageList>(16, 16);
    for (int i = 0; i < 3; ++i) cxImageList1->Add(DugmeResmi(i));
    Button1->setIcon(cxImageList1->Picture(1));
    Button2->setIcon(cxImageList1->Picture(0));
    Button1xxx->setIcon(cxImageList1->Picture(2));

    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    connect(Button2, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button2Click(); }));
    connect(Button1xxx, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1xxxClick(); }));
    connect(cxImage1, &ImageBox::Clicked, this, gui::Guarded([this] { cxImage1Click(); }));
    resize(606, 480);
    if (AOwner) {
        // Centred on the main window.
        const QRect r = AOwner->window()->geometry();
        // Example: an owner centred at (500,400) with the dialog at 606 by 480 moves it to
        // (197,160).
        move(r.center() - QPoint(width() / 2, height() / 2));
    }
}

Tacilisreklam::~Tacilisreklam() = default;

QPixmap Tacilisreklam::DugmeResmi(int index)
{
    QPixmap p(16, 16);
    // The transparent fill means only the drawn shape shows on the button.
    p.fill(Qt::transparent);
    QPainter c(&p);
    c.setRenderHint(QPainter::Antialiasing);
    c.setPen(Qt::NoPen);
    if (index == 2) {
        c.setBrush(QColor(0xC6, 0x28, 0x28));
        c.drawEllipse(QRectF(1, 1, 14, 14));
        c.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        c.drawLine(QPointF(5, 5), QPointF(11, 11));
        c.drawLine(QPointF(11, 5), QPointF(5, 11));
        return p;
    }
    c.setBrush(QColor(0x2B, 0x57, 0x9A));
    const QPolygonF ileri({QPointF(4, 2), QPointF(13, 8), QPointF(4, 14)});
    const QPolygonF geri({QPointF(12, 2), QPointF(3, 8), QPointF(12, 14)});
    // Any index other than 0 and 2 gets the left-pointing triangle.
    c.drawPolygon(index == 0 ? ileri : geri);
    return p;
}

void Tacilisreklam::Ac(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b)
{
    Q_UNUSED(AOwner);
    FKaynak = _c;
    Bilgim = std::make_unique<TSonucBilgisi>();
    Bilgim->Kopyala(*_b);
    // Every opening starts at advertisement 1.
    sirasi = 1;
    REsimGoster(sirasi);
}

Tacilisreklam::TReklamSonucu Tacilisreklam::ReklamAl(TSQLConnection* con, int i)
{
    TReklamSonucu r;
    SunucuCagir(con, TAcilis::Raporlu, [&](TServerMethods1Client& px) {
        try {
            r.Adet = px.AcilisReklamAdet();
            // AdetGeldi is set only once the count call returns. If it throws, the completion
            // keeps the previous count.
            r.AdetGeldi = true;
            // The server counts from 0, the viewer from 1. An advertisement the server no
            // longer has comes as no record: nothing fetched.
            if (TAcilisEkran* e = px.AcilisREklamVer(i - 1)) {
                r.Geldi = true;
                r.Baslik = e->Baslik();
                r.Arama = e->Arama();
                std::unique_ptr<TMemoryStream> akim = HexAkimaCevir(e->Resim());
                // Checked and decoded here, on the pool thread; a picture out of reason is
                // refused before it is decoded and leaves the previous one.
                r.Resim = gui::ReadPictureOrNull(akim->Bytes(), "JPEG");
            }
        } catch (...) {
            // Fields set before an exception stay set; for example, a count fetched with a failed
            // advertisement gives AdetGeldi true and Geldi false.
            rtl::LogSwallowed("Tacilisreklam::ReklamAl");
        }
    });
    return r;
}

void Tacilisreklam::REsimGoster(int i)
{
    Button1->setEnabled(false);
    Button2->setEnabled(false);
    gifstokara->show();
    FYukleniyor = true;
    // Assigning con drops the viewer's share of the previous load's clone.
    con = std::shared_ptr<TSQLConnection>(FKaynak->CloneConnection());
    // The task holds its own share, so the clone lives until the work ends even if con is replaced
    // or the viewer closes.
    std::shared_ptr<TSQLConnection> baglanti = con;
    auto sonuc = std::make_shared<TReklamSonucu>();
    AsyncGorev([baglanti, sonuc, i] { *sonuc = ReklamAl(baglanti.get(), i); }).Await(this, [this, sonuc, i] {
        // The title and search key change whenever an advertisement arrives, but the position
        // label changes only when its picture decoded.
        if (sonuc->AdetGeldi) adet = sonuc->Adet;
        if (sonuc->Geldi) {
            Label1->setText(sonuc->Baslik);
            arama = sonuc->Arama;
            if (!sonuc->Resim.isNull()) {
                cxImage1->SetImage(sonuc->Resim);
                Label2->setText(QString::number(i) + QStringLiteral(" / ") + QString::number(adet));
            }
        }
        // The arrows come back whether or not the fetch succeeded.
        Button1->setEnabled(true);
        Button2->setEnabled(true);
        gifstokara->hide();
        FYukleniyor = false;
    });
}

void Tacilisreklam::Konum()
{
    // This runs right after a load starts, so it shows the new number against the count of the
    // last finished load.
    Label2->setText(QString::number(sirasi) + QStringLiteral(" / ") + QString::number(adet));
}

void Tacilisreklam::Button1Click()
{
    // Example: with sirasi at 1, "previous" does nothing; during a load both arrows are ignored.
    if (FYukleniyor || sirasi <= 1) return;
    --sirasi;
    REsimGoster(sirasi);
    Konum();
}

void Tacilisreklam::Button2Click()
{
    // While adet is 0, as when no count has arrived yet, "next" never moves.
    if (FYukleniyor || sirasi >= adet) return;
    ++sirasi;
    REsimGoster(sirasi);
    Konum();
}

void Tacilisreklam::Button1xxxClick()
{
    done(QDialog::Rejected);
}

void Tacilisreklam::cxImage1Click()
{
    // The dialog is accepted only when the search key, after zui::Kirp, is not empty.
    done(zui::Kirp(arama).isEmpty() ? QDialog::Rejected : QDialog::Accepted);
}

void Tacilisreklam::FormKeyDown(int& Key, Qt::KeyboardModifiers)
{
    if (Key == Qt::Key_Left) {
        Key = 0;
        Button1Click();
    } else if (Key == Qt::Key_Right) {
        Key = 0;
        Button2Click();
    } else {
        // Any key other than Left or Right closes the viewer as rejected.
        done(QDialog::Rejected);
    }
}

bool Tacilisreklam::event(QEvent* e)
{
    // Every key reaches the form first (Tab, Escape and Enter included).
    if (e->type() == QEvent::KeyPress) {
        auto* ke = static_cast<QKeyEvent*>(e);
        int k = ke->key();
        gui::Guard([&] { FormKeyDown(k, ke->modifiers()); });
        // The press is always consumed here, so QDialog never applies its own Escape or Enter
        // handling.
        ke->accept();
        return true;
    }
    return QDialog::event(e);
}
