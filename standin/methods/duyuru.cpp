// Announcements and opening advertisements.
#include "standin/servermethods.h"

#include "standin/methods/ortak.h"
#include "server/baglantiu.h"
#include "server/mobilstokunit.h"
#include "standin/db/seed.h"
#include "standin/pdfwriter.h"
#include "standin/pictures.h"
#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>

namespace standin {

using namespace ortak;

// Returns the DUYURU rows whose REKLAM flag equals reklam, ordered by SIRANO. The handlers below
// use 0 for announcements and 1 for opening screens.
dbx::TDBXTable ServerMethods::Duyurular(Session& s, int reklam) const
{
    return s.Table(QStringLiteral("SELECT SIRANO, BASLIK, ARAMA, RESIM FROM DUYURU WHERE REKLAM = ? ORDER BY SIRANO"), {reklam});
}

void ServerMethods::DuyuruKaydet(TStandinServer& srv)
{
    // Counts only the REKLAM = 1 rows, which are the same rows that AcilisREklamVer indexes with
    // sira.
    srv.Handle("AcilisReklamAdet", [this](TCall& c) {
        c.ResultInt(FDb.Read([](Session& s) { return int(s.Int(QStringLiteral("SELECT count(*) FROM DUYURU WHERE REKLAM = 1"))); }));
    });
    srv.Handle("AcilisREklamVer", [this](TCall& c) {
        const int sira = c.Int("sira");
        const auto rows = FDb.Read([&](Session& s) {
            // sira is a zero-based offset into the REKLAM = 1 rows sorted by SIRANO. With rows
            // SIRANO 3, 5 and 9, sira 2 gives SIRANO 9. A negative sira becomes offset 1000000,
            // which in practice returns no row.
            return s.Rows(QStringLiteral("SELECT SIRANO, RESIM, BASLIK, ARAMA FROM DUYURU WHERE REKLAM = 1 ORDER BY SIRANO LIMIT 1 OFFSET ?"),
                          {sira < 0 ? 1000000 : sira});
        });
        if (rows.empty()) {
            // When no row is found, the client gets a null object instead of an error.
            c.ResultObject(nullptr);
            return;
        }
        TAcilisEkran e;
        e.SetSiraNo(rows[0][0].toInt());
        e.SetResim(rows[0][1].toString());
        e.SetBaslik(rows[0][2].toString());
        e.SetArama(rows[0][3].toString());
        c.ResultObject(&e);
    });
    // Builds one TAcilisEkran with new for each row of the given REKLAM value. The returned list
    // holds raw pointers that the caller must pass on to an owner.
    auto ekranlar = [this](int reklam) {
        QList<TAcilisEkran*> list;
        const auto rows = FDb.Read([&](Session& s) {
            return s.Rows(QStringLiteral("SELECT SIRANO, RESIM, BASLIK, ARAMA FROM DUYURU WHERE REKLAM = ? ORDER BY SIRANO"), {reklam});
        });
        for (const auto& r : rows) {
            auto* e = new TAcilisEkran();
            e->SetSiraNo(r[0].toInt());
            e->SetResim(r[1].toString());
            e->SetBaslik(r[2].toString());
            e->SetArama(r[3].toString());
            list.append(e);
        }
        return list;
    };
    srv.Handle("AcilisEkranlarVer2", [ekranlar](TCall& c) {
        TAcilisEkranlariki h;
        // This variant lists the REKLAM = 0 rows, while AcilisEkranlarVer below lists the REKLAM =
        // 1 rows.
        h.SetEkranlar(ekranlar(0));
        c.ResultObject(&h);
    });
    srv.Handle("AcilisEkranlarVer", [ekranlar](TCall& c) {
        TAcilisEkranlar l;
        // The list is marked as owning its items before the heap-allocated screens from ekranlar
        // are added to it.
        l.SetOwnsObjects(true);
        for (TAcilisEkran* e : ekranlar(1)) l.Add(e);
        c.ResultObject(&l);
    });
    // Both method names are answered with the same announcement table.
    for (const char* m : {"DuyuruVer", "DuyuruVer2"})
        srv.Handle(m, TabloDondur([this](TCall&, Session& s) { return Duyurular(s, 0); }));
    // Returns the same REKLAM = 1 rows as AcilisEkranlarVer, but as a table instead of a list of
    // objects.
    srv.Handle("AcilisEkranlariVerData", TabloDondur([this](TCall&, Session& s) { return Duyurular(s, 1); }));
}

}  // namespace standin
