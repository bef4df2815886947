#pragma once
// What the areas of the stand-in's server methods share: price and discount columns of
// catalogue rows, the common SELECT texts, clock texts and LIKE patterns.
#include "standin/db/sqlitedb.h"
#include "standin/db/seed.h"

#include <QString>
#include <memory>

class TMobilStok;


namespace standin::ortak {

using FT = dbx::TFieldType;

QString TL(double v);
// Now as the server's date-time number.
double Simdi();
QString Saat();
// A LIKE pattern that finds `t` anywhere, with the pattern characters escaped by '\\'.
QString LikeDeseni(const QString& t);
// The letters and digits of s.
QString Sikistir(const QString& s);
void StokFiyatlari(dbx::TDBXTable& t);
void SatirIndirimYazisi(dbx::TDBXTable& t);
std::unique_ptr<TMobilStok> MobilStok(const dbx::TDBXTable& t, qsizetype r);
void SatirYaz(Session& s, const char* tablo, const char* anahtar, qint64 no, const SatirTutar& t);

// a's values followed by b's, for a condition put before the rest of a statement.
inline Binds Birlestir(Binds a, const Binds& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

extern const QString kStokSecim;
extern const TypeHints kStokTipleri;
extern const QString kDurumMetni;
extern const QString kBakiyeIfadesi;

}  // namespace standin::ortak
