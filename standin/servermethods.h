#pragma once
// What the stand-in's TServerMethods1 does: the methods of the server class on the sample
// database. Register() hands one handler per method to the protocol core; a method whose
// meaning is not plain answers with a clear error.
#include "standin/core/standinserver.h"
#include "standin/db/sqlitedb.h"

#include <atomic>
#include <memory>

class TSonucBilgisi;

namespace standin {

struct ServerOptions {
    int ClientVersion = 1;  // the client version BuyukGetir announces
};

class ServerMethods {
public:
    ServerMethods(Database& db, ServerOptions options);

    void Register(TStandinServer& server);

    void SetClientVersion(int v) { FClientVersion = v; }
    int ClientVersion() const { return FClientVersion; }

    // The user behind a login record, as the server knows it.
    struct Kullanici {
        bool Bulundu = false;
        int Sirano = 0;
        QString Adi;
        int Carino = 0;
        int Tip = 1;
        int SaticiNo = 0;
    };

private:
    // The registration of each area's methods (standin/methods/<area>.cpp).
    void GirisKaydet(TStandinServer& srv);
    void KatalogKaydet(TStandinServer& srv);
    void SepetKaydet(TStandinServer& srv);
    void SiparisKaydet_(TStandinServer& srv);
    void CariKaydet(TStandinServer& srv);
    void RaporKaydet(TStandinServer& srv);
    void DuyuruKaydet(TStandinServer& srv);
    void PostaKaydet(TStandinServer& srv);
    // A handler answering the table that fn reads.
    THandler TabloDondur(std::function<dbx::TDBXTable(TCall&, Session&)> fn);
    // A handler answering that this server cannot give the method's meaning.
    static THandler Desteklenmiyor(const char* neden);

    Kullanici KullaniciBul(Session& s, const TSonucBilgisi* b) const;
    // SQL condition on the account alias C: the accounts this user works for.
    // (Its values are bound: the condition's text holds only placeholders.)
    struct TKosul {
        QString Sql;
        Binds Degerler;
    };
    TKosul CariKosulu(const Kullanici& k) const;
    bool Erisebilir(Session& s, const Kullanici& k, int carino) const;

    dbx::TDBXTable StokAra(Session& s, const QString& kod, const QString& ekKosul = {}, const Binds& ekDegerler = {},
                           int limit = 1000) const;
    dbx::TDBXTable StokListe(Session& s, const QString& kosul, const Binds& degerler, int limit) const;
    dbx::TDBXTable Sepet(Session& s, int carino) const;
    dbx::TDBXTable Siparisler(Session& s, int carino) const;
    dbx::TDBXTable SiparisSatirlari(Session& s, const QString& kosul, const Binds& binds) const;
    dbx::TDBXTable Ekstre(Session& s, int carino) const;
    dbx::TDBXTable Cariler(Session& s, const QString& kosul, const Binds& binds) const;
    dbx::TDBXTable Duyurular(Session& s, int reklam) const;

    int SepetEkle(TCall& c, double ind1, double ind2, double ind3, double ind4);
    int SepetGuncelle(TCall& c, double ind1, double ind2, double ind3, double ind4);
    bool SiparisKaydet(TCall& c, double ekIndirim, const QString& ekBilgi);
    QByteArray Rapor(Session& s, int raporno, int idno, int carino, const QString& saticiadi, double t1, double t2) const;
    QByteArray Dekont(Session& s, int sirano) const;
    double CariBakiye(Session& s, int carino) const;

    Database& FDb;
    std::atomic<int> FClientVersion;
};

}  // namespace standin
