#pragma once
// The opening advertisements' viewer: one advertisement at a time, its title above the
// picture, arrows (and the Left and Right keys) to the previous and next one, the position
// "n / count"; a click on a picture that carries a search key chooses it.
//
// Decisions taken here:
// - Every load works on a clone of its own, made from the connection the viewer was opened
//   with on the main thread when the load starts; `con` is the latest load's clone, held by
//   a shared pointer that the load keeps as well: a viewer closed during a load frees its
//   share at once, and the clone goes when the load has ended. The load hands back what it fetched; its completion
//   belongs to the viewer and is dropped when the viewer is gone, so a late load never
//   touches a closed viewer.
// - The arrows move only within 1 .. the last count the server reported: when the
//   count shrinks while the viewer is open, "next" stops at the new last one instead of
//   asking for advertisements that are no longer there.
// - The picture is read as a JPEG only; anything else leaves the previous picture (and
//   the position label) as it was, without a message.
// - The title comes from the server and may be of any length or hold line breaks: it
//   shows on one line cut at the viewer's width, so the viewer keeps its size with its
//   arrows and "Kapat" in sight.
// - The window's title is a blank: no title text, where an empty one would make the
//   window system show the program's name.
#include <QDialog>
#include <QImage>
#include <QString>

#include <memory>

#include "platform/widgets/label.h"

class QFrame;
class QPushButton;
class BusyPicture;
class ImageBox;
class TImageList;
class TSQLConnection;
class TSonucBilgisi;
namespace Ui { class Tacilisreklam; }

class Tacilisreklam : public QDialog {
    Q_OBJECT
public:
    // The plain form, owned by AOwner; Ac makes it a viewer.
    explicit Tacilisreklam(QWidget* AOwner);
    ~Tacilisreklam() override;

    std::unique_ptr<Ui::Tacilisreklam> ui;

    QFrame* Panel1xx;
    QPushButton* Button1xxx;  // "Kapat"
    ImageBox* cxImage1;
    TLabel* Label1;           // title
    std::unique_ptr<TImageList> cxImageList1;  // 0 next, 1 previous, 2 close (16 x 16)
    QPushButton* Button1;     // previous
    QPushButton* Button2;     // next
    TLabel* Label2;           // "n / count"
    BusyPicture* gifstokara;

    int adet = 0;        // count the last load reported
    std::shared_ptr<TSQLConnection> con;  // the latest load's own clone
    std::unique_ptr<TSonucBilgisi> Bilgim;
    int sirasi = 1;      // number shown, from 1
    QString arama;       // search key of the last advertisement fetched

    void Ac(QWidget* AOwner, TSQLConnection* _c, TSonucBilgisi* _b);
    // Starts the load of advertisement i (from 1).
    void REsimGoster(int i);
    bool Yukleniyor() const { return FYukleniyor; }

    void Button1Click();
    void Button2Click();
    void Button1xxxClick();
    void cxImage1Click();
    // Qt key codes; a key the viewer acts on is set to 0.
    void FormKeyDown(int& Key, Qt::KeyboardModifiers Shift);

    // What one load hands back from the pool thread.
    struct TReklamSonucu {
        bool AdetGeldi = false;
        int Adet = 0;
        bool Geldi = false;   // an advertisement was fetched
        QString Baslik;
        QString Arama;
        QImage Resim;         // null when the picture is no JPEG
    };
    // The work part of a load: opens `con` (its final message on), the count and
    // advertisement i (the server counts from 0), the picture decoded; server and
    // picture errors are swallowed; `con` is closed.
    static TReklamSonucu ReklamAl(TSQLConnection* con, int i);
    // The three button pictures.
    static QPixmap DugmeResmi(int index);

protected:
    bool event(QEvent* e) override;

private:
    void Konum();
    bool FYukleniyor = false;
    TSQLConnection* FKaynak = nullptr;  // the window's connection, each load's clone is made from
};
