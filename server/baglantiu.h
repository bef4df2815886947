/*
 * Declares three record types built the same way. Each derives from TObject, keeps its values in
 * private fields and offers one getter and one setter per field, which only return a copy or
 * assign. Each also has a Kopyala that copies one record of its type into another. The source file
 * lists the same fields in the same order for each class, so a field is added, removed or moved in
 * both places at once.
 */
#pragma once
// Login record and order records of the server contract (unit baglantiu). Class names,
// field names and field order are the wire form the server reads and writes.
#include "platform/rtl/tobject.h"

#include <QString>
#include <cstdint>

// Login record: the account the server returns for this workstation, completed with the
// workstation's own identity. Wire order is the declaration order.
class TSonucBilgisi : public TObject {
    ZELVO_OBJECT(TSonucBilgisi)
public:
    // Default construction leaves every field at its initializer below: numbers at 0, Varmi false
    // and texts empty, except MusteriTipi and Version, which start at 1.
    TSonucBilgisi();
    // This record takes every value of source, each through its property.
    void Kopyala(const TSonucBilgisi& source);

    // No setter checks or converts: any text or number given is stored as is. A getter returns a
    // copy, so changing that copy does not change the record.
    QString BILGISAYARID() const { return FBILGISAYARID; }
    void SetBILGISAYARID(const QString& value) { FBILGISAYARID = value; }
    QString SaticiMail() const { return FSaticiMail; }
    void SetSaticiMail(const QString& value) { FSaticiMail = value; }
    // Numbers are int32_t, so their width is 32 bits whatever the platform's int.
    int32_t Sirano() const { return FSirano; }
    void SetSirano(int32_t value) { FSirano = value; }
    QString CariAdi() const { return FCariAdi; }
    void SetCariAdi(const QString& value) { FCariAdi = value; }
    QString SIFRE() const { return FSIFRE; }
    void SetSIFRE(const QString& value) { FSIFRE = value; }
    int32_t SaticiNo() const { return FSaticiNo; }
    void SetSaticiNo(int32_t value) { FSaticiNo = value; }
    int32_t CARINO() const { return FCARINO; }
    void SetCARINO(int32_t value) { FCARINO = value; }
    // AKTIF is a 32-bit number, not a flag; Varmi is the one bool field.
    int32_t AKTIF() const { return FAKTIF; }
    void SetAKTIF(int32_t value) { FAKTIF = value; }
    QString Kullanicimail() const { return FKullanicimail; }
    void SetKullanicimail(const QString& value) { FKullanicimail = value; }
    QString ADI() const { return FADI; }
    void SetADI(const QString& value) { FADI = value; }
    QString SaticiTelefon() const { return FSaticiTelefon; }
    void SetSaticiTelefon(const QString& value) { FSaticiTelefon = value; }
    QString carikod() const { return Fcarikod; }
    void Setcarikod(const QString& value) { Fcarikod = value; }
    bool Varmi() const { return FVarmi; }
    void SetVarmi(bool value) { FVarmi = value; }
    QString SaticiAdi() const { return FSaticiAdi; }
    void SetSaticiAdi(const QString& value) { FSaticiAdi = value; }
    QString BilgiSayarAdi() const { return FBilgiSayarAdi; }
    void SetBilgiSayarAdi(const QString& value) { FBilgiSayarAdi = value; }
    QString Disip() const { return FDisip; }
    void SetDisip(const QString& value) { FDisip = value; }
    QString Icip() const { return FIcip; }
    void SetIcip(const QString& value) { FIcip = value; }
    QString BilgisayarKullanici() const { return FBilgisayarKullanici; }
    void SetBilgisayarKullanici(const QString& value) { FBilgisayarKullanici = value; }
    int32_t MusteriTipi() const { return FMusteriTipi; }
    void SetMusteriTipi(int32_t value) { FMusteriTipi = value; }
    int32_t Version() const { return FVersion; }
    void SetVersion(int32_t value) { FVersion = value; }

private:
    // This order is the order of the field list in the source file; keep the two in step.
    QString FBILGISAYARID;
    QString FSaticiMail;
    int32_t FSirano = 0;
    QString FCariAdi;
    QString FSIFRE;
    int32_t FSaticiNo = 0;
    int32_t FCARINO = 0;
    int32_t FAKTIF = 0;
    QString FKullanicimail;
    QString FADI;
    QString FSaticiTelefon;
    QString Fcarikod;
    bool FVarmi = false;
    QString FSaticiAdi;
    QString FBilgiSayarAdi;
    QString FDisip;
    QString FIcip;
    QString FBilgisayarKullanici;
    // These are the two fields that do not start at 0: a new record holds 1 in both until they are
    // set.
    int32_t FMusteriTipi = 1;
    int32_t FVersion = 1;
};

// Footer texts of one order.
class TSiparisDipAyrinti : public TObject {
    ZELVO_OBJECT(TSiparisDipAyrinti)
public:
    // All eight texts start empty.
    TSiparisDipAyrinti();
    // This record takes every value of source, each through its property.
    void Kopyala(const TSiparisDipAyrinti& source);

    // Texts only: every getter here returns a QString copy and every setter assigns one.
    QString SizinMesaj() const { return FSizinMesaj; }
    void SetSizinMesaj(const QString& value) { FSizinMesaj = value; }
    QString Durumu() const { return FDurumu; }
    void SetDurumu(const QString& value) { FDurumu = value; }
    QString Veren() const { return FVeren; }
    void SetVeren(const QString& value) { FVeren = value; }
    QString Kargo() const { return FKargo; }
    void SetKargo(const QString& value) { FKargo = value; }
    QString BizimMesaj() const { return FBizimMesaj; }
    void SetBizimMesaj(const QString& value) { FBizimMesaj = value; }
    QString TeslimCinsi() const { return FTeslimCinsi; }
    void SetTeslimCinsi(const QString& value) { FTeslimCinsi = value; }
    QString KargoCinsi() const { return FKargoCinsi; }
    void SetKargoCinsi(const QString& value) { FKargoCinsi = value; }
    QString SaticiNotu() const { return FSaticiNotu; }
    void SetSaticiNotu(const QString& value) { FSaticiNotu = value; }

private:
    // Same order as the TSiparisDipAyrinti field list in the source file.
    QString FSizinMesaj;
    QString FDurumu;
    QString FVeren;
    QString FKargo;
    QString FBizimMesaj;
    QString FTeslimCinsi;
    QString FKargoCinsi;
    QString FSaticiNotu;
};

// Order counters shown on the customer-selection buttons.
class TTusSonuclari : public TObject {
    ZELVO_OBJECT(TTusSonuclari)
public:
    // All six counters start at 0.
    TTusSonuclari();
    // This record takes every value of source, each through its property.
    void Kopyala(const TTusSonuclari& source);

    // These are signed 32-bit counters; the setters store any value, negative ones included.
    int32_t Alindi() const { return FAlindi; }
    void SetAlindi(int32_t value) { FAlindi = value; }
    int32_t Onaylandi() const { return FOnaylandi; }
    void SetOnaylandi(int32_t value) { FOnaylandi = value; }
    int32_t ParcaliHazirlandi() const { return FParcaliHazirlandi; }
    void SetParcaliHazirlandi(int32_t value) { FParcaliHazirlandi = value; }
    int32_t SevkEdildi() const { return FSevkEdildi; }
    void SetSevkEdildi(int32_t value) { FSevkEdildi = value; }
    int32_t Hazirlandi() const { return FHazirlandi; }
    void SetHazirlandi(int32_t value) { FHazirlandi = value; }
    int32_t Goruldu() const { return FGoruldu; }
    void SetGoruldu(int32_t value) { FGoruldu = value; }

private:
    // Same order as the TTusSonuclari field list in the source file.
    int32_t FAlindi = 0;
    int32_t FOnaylandi = 0;
    int32_t FParcaliHazirlandi = 0;
    int32_t FSevkEdildi = 0;
    int32_t FHazirlandi = 0;
    int32_t FGoruldu = 0;
};

