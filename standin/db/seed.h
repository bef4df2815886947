#pragma once
// Schema and sample data of the stand-in. The data is made by a seeded generator, so two
// fresh databases hold the same rows (dates count back from the day of seeding).
#include "standin/db/sqlitedb.h"

#include <QDate>

namespace standin {

// Creates every table and fills them: about 20,000 parts, the accounts and their users,
// baskets, orders in every state, invoices, collections, announcements and banners.
void CreateAndSeed(Session& s, const QDate& today = QDate::currentDate());

// Day number of the platform's dates: days since 30 December 1899.
double DelphiDate(const QDate& d);
QDate FromDelphiDate(double v);  // an invalid date outside the years 1 to 9999

// Two-decimal rounding, halves away from zero.
double Yuvarla(double v);

// Amounts of one basket or order line: price, quantity, four chained discounts (a
// percentage above 0 takes its share of what the previous ones left) and VAT.
struct SatirTutar {
    double Tutar = 0;          // price x quantity
    double IndirimTutar = 0;   // what the discounts took
    double NetTutar = 0;       // after the discounts
    double NetBirimFiyat = 0;  // net amount / quantity
    double VergiTutari = 0;    // VAT of the net amount
    double KdvliTutar = 0;     // net amount + VAT
};
SatirTutar HesaplaSatir(double fiyat, double miktar, double d1, double d2, double d3, double d4, double kdv);
// "10+5" style text of the discounts above 0; empty when there are none.
QString IndirimYazi(double d1, double d2, double d3, double d4);

// Fixed sample rows the tests and the demo rely on.
namespace ornek {
inline constexpr int kBalataStokNo = 1;            // list price 100, discounts 10+5, VAT 20
inline constexpr const char* kBalataOem = "7701208145";
inline constexpr int kKampanyaStokNo = 2;          // campaign item
inline constexpr int kYeniStokNo = 3;              // new item without a picture
inline constexpr int kStokSayisi = 20000;
}  // namespace ornek

}  // namespace standin
