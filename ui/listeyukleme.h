#pragma once
// The background load of a list (a tab's grid or view): every list of the main window loads
// through TListeYukleme, so its showings follow one outline and one policy.
//
// Decisions taken here:
// - One load of a list at a time: a showing while the list loads does not start another
//   load beside it; it has exactly one more load start when the running one has completed
//   (several showings meanwhile make that one load). So one load at a time writes the
//   list's dataset, and every load detaches and re-attaches its view exactly once.
// - A failed load reports its failure before anything else happens: the message that the
//   connection could not be made, then an error of the work or of applying its data
//   (through the default error display). The load counts as running until those boxes are
//   closed, so a showing made while one is open waits like any other; the waiting load
//   starts when the last box is closed. The user meets attempt, message, next attempt,
//   never the next load's boxes over the failure's, and never two of them at once.
// - An error thrown while the waiting load starts is reported the same way (the routine
//   stays busy while its box is open) and is never lost; a showing made meanwhile is tried
//   again after it.
// - The work returns one result shape (TYuklemeSonucu): the data when it arrived, whether
//   the connection could not be made, and an error to report after the data has been
//   applied. An error thrown by the work lands in the same place.
// - The routine belongs to the object its completions touch (the window) and is a member
//   of it: when that object is gone the completion is dropped, and the routine with it. A
//   routine that goes while its failure's box is open starts nothing when the box closes.
#include "server/beklesinu.h"

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QObject;

namespace zui {

// What a list load's work hands to its completion.
template <class T>
struct TYuklemeSonucu {
    std::optional<T> Veri;       // the data; none when nothing arrived
    bool BaglantiYok = false;    // the connection could not be made: "Bağlantı Kurulamıyor ..." follows
    std::exception_ptr Hata;     // reported after the data has been applied, before a waiting load starts
};

class TListeYukleme {
public:
    explicit TListeYukleme(const QObject* sahip) : FSahip(sahip) {}
    ~TListeYukleme() { *FVar = false; }
    TListeYukleme(const TListeYukleme&) = delete;
    TListeYukleme& operator=(const TListeYukleme&) = delete;

    // A showing of the list. `hazirla` runs on the main thread when the load starts: it shows
    // the busy picture, detaches the view and makes the work's inputs (a clone of the main
    // connection, copies of what the work reads), and returns the work (pool thread: returns
    // the result, touches nothing of the window). `uygula` runs on the main thread when the
    // work has ended and applies the result (also when nothing arrived: the view comes back).
    template <class T>
    void Goster(std::function<std::function<TYuklemeSonucu<T>()>()> hazirla,
                std::function<void(TYuklemeSonucu<T>&)> uygula)
    {
        Goster([hazirla = std::move(hazirla), uygula = std::move(uygula)]() -> TAdimlar {
            auto sonuc = std::make_shared<TYuklemeSonucu<T>>();
            std::function<TYuklemeSonucu<T>()> is = hazirla();
            return TAdimlar{[is = std::move(is), sonuc] {
                                try {
                                    *sonuc = is();
                                } catch (...) {
                                    sonuc->Hata = std::current_exception();
                                }
                            },
                            [uygula, sonuc]() -> TBitti {
                                uygula(*sonuc);
                                sonuc->Veri.reset();
                                return TBitti{sonuc->BaglantiYok, sonuc->Hata};
                            }};
        });
    }

    // A load runs: its work, or its completion with the boxes of its failure, has not ended.
    bool Calisiyor() const { return FCalisiyor; }
    // A showing waits for the running load.
    bool Bekleyen() const { return FBekleyen; }

private:
    struct TBitti {
        bool BaglantiYok = false;
        std::exception_ptr Hata;
    };
    struct TAdimlar {
        TProc Is;
        std::function<TBitti()> Uygula;
    };
    void Goster(std::function<TAdimlar()> adimlar);
    void Baslat();
    // The end of a completed load: its failure reported, then the waiting load started.
    void Bitir(TBitti bitti);

    const QObject* FSahip;
    std::function<TAdimlar()> FAdimlar;
    bool FCalisiyor = false;
    bool FBekleyen = false;
    // False once the routine is gone: a box closed after that touches nothing of it.
    std::shared_ptr<bool> FVar = std::make_shared<bool>(true);
};

}  // namespace zui
