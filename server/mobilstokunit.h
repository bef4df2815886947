/*
 * Declares the record types the server exchanges for catalogue items, basket lines, customer
 * account cards and opening-screen items, with list types of the first three kinds and a holder
 * that owns an array of opening-screen items. Each record is a TObject whose members are private
 * and reached through a const getter and a setter that only assigns. The source file registers the
 * members of each record, in the order they are declared here, and gives three of the records a
 * Kopyala that copies member by member in that same order. A new member therefore needs a
 * declaration, an accessor pair, a registration entry and, where Kopyala exists, a copying line.
 */
#pragma once
// Catalogue, basket, account-card and opening-screen records of the server contract
// (unit mobilstokunit). Class names, field names and field order are the wire form.
#include "platform/rtl/datetime.h"
#include "platform/rtl/objectlist.h"
#include "platform/rtl/tobject.h"

#include <QList>
#include <QString>
#include <cstdint>

// Catalogue item.
class TMobilStok : public TObject {
    // Pairs with the ZELVO_CLASS_BEGIN(TMobilStok, ...) block in the source file, which names the
    // same class.
    ZELVO_OBJECT(TMobilStok)
public:
    // Constructs a record with the member initialisers below: zero numbers, empty strings, Birim
    // "ADET" and KDV 20.0.
    TMobilStok();
    // Defaulted in the source file; the record owns no pointers.
    ~TMobilStok() override;
    // This record takes every value of source, each through its property.
    void Kopyala(const TMobilStok& source);

    // Every accessor of the record is a pair like this one: the getter returns the member, the
    // setter stores the value given and checks nothing, so negative, zero or out-of-range numbers
    // are kept as they arrive.
    int32_t StokNo() const { return FStokNo; }
    void SetStokNo(int32_t value) { FStokNo = value; }
    int32_t ResimVar() const { return FResimVar; }
    void SetResimVar(int32_t value) { FResimVar = value; }
    // QString getters return a copy; with Qt's implicit sharing that copy shares the text until
    // one side changes it.
    QString Resim() const { return FResim; }
    void SetResim(const QString& value) { FResim = value; }
    int32_t Yeni() const { return FYeni; }
    void SetYeni(int32_t value) { FYeni = value; }
    QString Departman() const { return FDepartman; }
    void SetDepartman(const QString& value) { FDepartman = value; }
    // Order quantities, prices, discounts and rates in this record are doubles, while flags,
    // states and numbers such as StokNo and BarkodNo are 32-bit integers.
    double VerilenSiparis() const { return FVerilenSiparis; }
    void SetVerilenSiparis(double value) { FVerilenSiparis = value; }
    QString AltGrup() const { return FAltGrup; }
    void SetAltGrup(const QString& value) { FAltGrup = value; }
    int32_t Durum() const { return FDurum; }
    void SetDurum(int32_t value) { FDurum = value; }
    QString Renk() const { return FRenk; }
    void SetRenk(const QString& value) { FRenk = value; }
    QString Birim() const { return FBirim; }
    void SetBirim(const QString& value) { FBirim = value; }
    double KDV() const { return FKDV; }
    void SetKDV(double value) { FKDV = value; }
    double AlinanSiparis() const { return FAlinanSiparis; }
    void SetAlinanSiparis(double value) { FAlinanSiparis = value; }
    double Isk2() const { return FIsk2; }
    void SetIsk2(double value) { FIsk2 = value; }
    QString AnaGrup() const { return FAnaGrup; }
    void SetAnaGrup(const QString& value) { FAnaGrup = value; }
    QString Kod() const { return FKod; }
    void SetKod(const QString& value) { FKod = value; }
    double Isk3() const { return FIsk3; }
    void SetIsk3(double value) { FIsk3 = value; }
    double ListeFiyati() const { return FListeFiyati; }
    void SetListeFiyati(double value) { FListeFiyati = value; }
    QString Beden() const { return FBeden; }
    void SetBeden(const QString& value) { FBeden = value; }
    double NetFiyat() const { return FNetFiyat; }
    void SetNetFiyat(double value) { FNetFiyat = value; }
    double Isk1() const { return FIsk1; }
    void SetIsk1(double value) { FIsk1 = value; }
    double KDVliFiyat() const { return FKDVliFiyat; }
    void SetKDVliFiyat(double value) { FKDVliFiyat = value; }
    double Isk4() const { return FIsk4; }
    void SetIsk4(double value) { FIsk4 = value; }
    QString OzelKod() const { return FOzelKod; }
    void SetOzelKod(const QString& value) { FOzelKod = value; }
    int32_t Kampnayali() const { return FKampnayali; }
    void SetKampnayali(int32_t value) { FKampnayali = value; }
    QString Barkod() const { return FBarkod; }
    void SetBarkod(const QString& value) { FBarkod = value; }
    double IndirimOran() const { return FIndirimOran; }
    void SetIndirimOran(double value) { FIndirimOran = value; }
    double Kalan() const { return FKalan; }
    void SetKalan(double value) { FKalan = value; }
    QString UreticiKod() const { return FUreticiKod; }
    void SetUreticiKod(const QString& value) { FUreticiKod = value; }
    double KampanyaliFiyat() const { return FKampanyaliFiyat; }
    void SetKampanyaliFiyat(double value) { FKampanyaliFiyat = value; }
    QString OemNo() const { return FOemNo; }
    void SetOemNo(const QString& value) { FOemNo = value; }
    int32_t BarkodNo() const { return FBarkodNo; }
    void SetBarkodNo(int32_t value) { FBarkodNo = value; }
    QString PKod() const { return FPKod; }
    void SetPKod(const QString& value) { FPKod = value; }
    QString DpKod() const { return FDpKod; }
    void SetDpKod(const QString& value) { FDpKod = value; }
    QString Adi() const { return FAdi; }
    void SetAdi(const QString& value) { FAdi = value; }
    double Fiyat() const { return FFiyat; }
    void SetFiyat(double value) { FFiyat = value; }

private:
    // Members are declared in the order of the registration list in the source file and of
    // Kopyala; keep all three in step.
    int32_t FStokNo = 0;
    int32_t FResimVar = 0;
    QString FResim;
    int32_t FYeni = 0;
    QString FDepartman;
    double FVerilenSiparis = 0;
    QString FAltGrup;
    int32_t FDurum = 0;
    QString FRenk;
    // Birim starts as "ADET" rather than empty, so a new item carries a unit before any setter
    // runs.
    QString FBirim{QStringLiteral("ADET")};
    // KDV starts at 20.0 here, whereas the basket line's KDV starts at 0.
    double FKDV = 20.0;
    double FAlinanSiparis = 0;
    double FIsk2 = 0;
    QString FAnaGrup;
    QString FKod;
    double FIsk3 = 0;
    double FListeFiyati = 0;
    QString FBeden;
    double FNetFiyat = 0;
    double FIsk1 = 0;
    double FKDVliFiyat = 0;
    double FIsk4 = 0;
    QString FOzelKod;
    int32_t FKampnayali = 0;
    QString FBarkod;
    double FIndirimOran = 0;
    double FKalan = 0;
    QString FUreticiKod;
    double FKampanyaliFiyat = 0;
    QString FOemNo;
    int32_t FBarkodNo = 0;
    QString FPKod;
    QString FDpKod;
    QString FAdi;
    double FFiyat = 0;
};

// Basket line. TARIH and VERILISTARIHI are days since 30 December 1899.
class TMobilSepet : public TObject {
    // Has no destructor declared, unlike the other records; the implicit one frees the QString
    // members.
    ZELVO_OBJECT(TMobilSepet)
public:
    TMobilSepet();
    // This record takes every value of source, each through its property.
    void Kopyala(const TMobilSepet& source);

    // Accessor pairs follow the same plain get and assign pattern as the catalogue item, with the
    // names written as they appear in the registration list.
    int32_t KARGOID() const { return FKARGOID; }
    void SetKARGOID(int32_t value) { FKARGOID = value; }
    int32_t StokNo() const { return FStokNo; }
    void SetStokNo(int32_t value) { FStokNo = value; }
    // The date getter and setter hand over the TDateTime value unchanged; the day-count convention
    // of the class comment applies to whatever is stored.
    TDateTime TARIH() const { return FTARIH; }
    void SetTARIH(TDateTime value) { FTARIH = value; }
    int32_t SIRANO() const { return FSIRANO; }
    void SetSIRANO(int32_t value) { FSIRANO = value; }
    QString CARIADI() const { return FCARIADI; }
    void SetCARIADI(const QString& value) { FCARIADI = value; }
    TDateTime VERILISTARIHI() const { return FVERILISTARIHI; }
    void SetVERILISTARIHI(TDateTime value) { FVERILISTARIHI = value; }
    int32_t Durum() const { return FDurum; }
    void SetDurum(int32_t value) { FDurum = value; }
    double MIKTAR() const { return FMIKTAR; }
    void SetMIKTAR(double value) { FMIKTAR = value; }
    int32_t VERENIDNO() const { return FVERENIDNO; }
    void SetVERENIDNO(int32_t value) { FVERENIDNO = value; }
    double NETTUTAR() const { return FNETTUTAR; }
    void SetNETTUTAR(double value) { FNETTUTAR = value; }
    double KDVLITUTAR() const { return FKDVLITUTAR; }
    void SetKDVLITUTAR(double value) { FKDVLITUTAR = value; }
    double KDV() const { return FKDV; }
    void SetKDV(double value) { FKDV = value; }
    int32_t AKTAR() const { return FAKTAR; }
    void SetAKTAR(int32_t value) { FAKTAR = value; }
    QString SAAT() const { return FSAAT; }
    void SetSAAT(const QString& value) { FSAAT = value; }
    double VERGITUTARI() const { return FVERGITUTARI; }
    void SetVERGITUTARI(double value) { FVERGITUTARI = value; }
    QString PKod() const { return FPKod; }
    void SetPKod(const QString& value) { FPKod = value; }
    QString MODEL() const { return FMODEL; }
    void SetMODEL(const QString& value) { FMODEL = value; }
    double INDIRIMTUTAR() const { return FINDIRIMTUTAR; }
    void SetINDIRIMTUTAR(double value) { FINDIRIMTUTAR = value; }
    int32_t STOK_STOKNO() const { return FSTOK_STOKNO; }
    void SetSTOK_STOKNO(int32_t value) { FSTOK_STOKNO = value; }
    double BIRIMFIYAT() const { return FBIRIMFIYAT; }
    void SetBIRIMFIYAT(double value) { FBIRIMFIYAT = value; }
    int32_t SEC() const { return FSEC; }
    void SetSEC(int32_t value) { FSEC = value; }
    QString OEM2() const { return FOEM2; }
    void SetOEM2(const QString& value) { FOEM2 = value; }
    QString OEM3() const { return FOEM3; }
    void SetOEM3(const QString& value) { FOEM3 = value; }
    QString AnaGrup() const { return FAnaGrup; }
    void SetAnaGrup(const QString& value) { FAnaGrup = value; }
    QString MARKA() const { return FMARKA; }
    void SetMARKA(const QString& value) { FMARKA = value; }
    QString VEREN() const { return FVEREN; }
    void SetVEREN(const QString& value) { FVEREN = value; }
    QString STOKADI() const { return FSTOKADI; }
    void SetSTOKADI(const QString& value) { FSTOKADI = value; }
    QString OEM1() const { return FOEM1; }
    void SetOEM1(const QString& value) { FOEM1 = value; }
    int32_t CARINO() const { return FCARINO; }
    void SetCARINO(int32_t value) { FCARINO = value; }
    int32_t VERENSIRANO() const { return FVERENSIRANO; }
    void SetVERENSIRANO(int32_t value) { FVERENSIRANO = value; }
    int32_t ACIKLAMA() const { return FACIKLAMA; }
    void SetACIKLAMA(int32_t value) { FACIKLAMA = value; }
    double INDIRIMORANI2() const { return FINDIRIMORANI2; }
    void SetINDIRIMORANI2(double value) { FINDIRIMORANI2 = value; }
    QString OEM4() const { return FOEM4; }
    void SetOEM4(const QString& value) { FOEM4 = value; }
    QString KUR() const { return FKUR; }
    void SetKUR(const QString& value) { FKUR = value; }
    double INDIRIMORANI3() const { return FINDIRIMORANI3; }
    void SetINDIRIMORANI3(double value) { FINDIRIMORANI3 = value; }
    int32_t SIPARISNO() const { return FSIPARISNO; }
    void SetSIPARISNO(int32_t value) { FSIPARISNO = value; }
    // IDNO is held as a double, while the other identifiers here, such as KARGOID and SIPARISNO,
    // are 32-bit integers.
    double IDNO() const { return FIDNO; }
    void SetIDNO(double value) { FIDNO = value; }
    QString OzelKod() const { return FOzelKod; }
    void SetOzelKod(const QString& value) { FOzelKod = value; }
    QString DpKod() const { return FDpKod; }
    void SetDpKod(const QString& value) { FDpKod = value; }
    double KURTL() const { return FKURTL; }
    void SetKURTL(double value) { FKURTL = value; }
    double INDIRIMORANI1() const { return FINDIRIMORANI1; }
    void SetINDIRIMORANI1(double value) { FINDIRIMORANI1 = value; }
    QString DIGERADI() const { return FDIGERADI; }
    void SetDIGERADI(const QString& value) { FDIGERADI = value; }
    QString Barkod() const { return FBarkod; }
    void SetBarkod(const QString& value) { FBarkod = value; }
    double TUTAR() const { return FTUTAR; }
    void SetTUTAR(double value) { FTUTAR = value; }
    QString URETICIKODU() const { return FURETICIKODU; }
    void SetURETICIKODU(const QString& value) { FURETICIKODU = value; }
    double Kalan() const { return FKalan; }
    void SetKalan(double value) { FKalan = value; }
    QString FINISHKOD() const { return FFINISHKOD; }
    void SetFINISHKOD(const QString& value) { FFINISHKOD = value; }
    QString CARIKOD() const { return FCARIKOD; }
    void SetCARIKOD(const QString& value) { FCARIKOD = value; }
    double NETBIRIMFIYAT() const { return FNETBIRIMFIYAT; }
    void SetNETBIRIMFIYAT(double value) { FNETBIRIMFIYAT = value; }
    QString OemNo() const { return FOemNo; }
    void SetOemNo(const QString& value) { FOemNo = value; }
    int32_t TESLIMID() const { return FTESLIMID; }
    void SetTESLIMID(int32_t value) { FTESLIMID = value; }
    int32_t ResimVar() const { return FResimVar; }
    void SetResimVar(int32_t value) { FResimVar = value; }
    QString Resim() const { return FResim; }
    void SetResim(const QString& value) { FResim = value; }

private:
    // All members start at zero or empty, KDV included.
    int32_t FKARGOID = 0;
    int32_t FStokNo = 0;
    // A zero date stands for 30 December 1899 itself; 2 would be 1 January 1900.
    TDateTime FTARIH = 0;
    int32_t FSIRANO = 0;
    QString FCARIADI;
    TDateTime FVERILISTARIHI = 0;
    int32_t FDurum = 0;
    double FMIKTAR = 0;
    int32_t FVERENIDNO = 0;
    double FNETTUTAR = 0;
    double FKDVLITUTAR = 0;
    double FKDV = 0;
    int32_t FAKTAR = 0;
    QString FSAAT;
    double FVERGITUTARI = 0;
    QString FPKod;
    QString FMODEL;
    double FINDIRIMTUTAR = 0;
    int32_t FSTOK_STOKNO = 0;
    double FBIRIMFIYAT = 0;
    int32_t FSEC = 0;
    QString FOEM2;
    QString FOEM3;
    QString FAnaGrup;
    QString FMARKA;
    QString FVEREN;
    QString FSTOKADI;
    QString FOEM1;
    int32_t FCARINO = 0;
    int32_t FVERENSIRANO = 0;
    int32_t FACIKLAMA = 0;
    double FINDIRIMORANI2 = 0;
    QString FOEM4;
    QString FKUR;
    double FINDIRIMORANI3 = 0;
    int32_t FSIPARISNO = 0;
    double FIDNO = 0;
    QString FOzelKod;
    QString FDpKod;
    double FKURTL = 0;
    double FINDIRIMORANI1 = 0;
    QString FDIGERADI;
    QString FBarkod;
    double FTUTAR = 0;
    QString FURETICIKODU;
    double FKalan = 0;
    QString FFINISHKOD;
    QString FCARIKOD;
    double FNETBIRIMFIYAT = 0;
    QString FOemNo;
    int32_t FTESLIMID = 0;
    int32_t FResimVar = 0;
    QString FResim;
};

// Customer account card.
class TMobilCariBilgisi : public TObject {
    // Pairs with the ZELVO_CLASS_BEGIN(TMobilCariBilgisi, ...) block in the source file.
    ZELVO_OBJECT(TMobilCariBilgisi)
public:
    TMobilCariBilgisi();
    ~TMobilCariBilgisi() override;
    // This record takes every value of source, each through its property.
    void Kopyala(const TMobilCariBilgisi& source);

    // Accessors follow the same get and assign pattern; only CARINO and the TL amounts are not
    // QString.
    QString BILGISAYARID() const { return FBILGISAYARID; }
    void SetBILGISAYARID(const QString& value) { FBILGISAYARID = value; }
    QString SEHIR() const { return FSEHIR; }
    void SetSEHIR(const QString& value) { FSEHIR = value; }
    QString FAX1() const { return FFAX1; }
    void SetFAX1(const QString& value) { FFAX1 = value; }
    QString SATICIMAIL() const { return FSATICIMAIL; }
    void SetSATICIMAIL(const QString& value) { FSATICIMAIL = value; }
    QString SATICIADI() const { return FSATICIADI; }
    void SetSATICIADI(const QString& value) { FSATICIADI = value; }
    QString CARIADI() const { return FCARIADI; }
    void SetCARIADI(const QString& value) { FCARIADI = value; }
    QString EMAIL() const { return FEMAIL; }
    void SetEMAIL(const QString& value) { FEMAIL = value; }
    QString VERGIDAIRESI() const { return FVERGIDAIRESI; }
    void SetVERGIDAIRESI(const QString& value) { FVERGIDAIRESI = value; }
    QString YETKILI() const { return FYETKILI; }
    void SetYETKILI(const QString& value) { FYETKILI = value; }
    QString AltGrup() const { return FAltGrup; }
    void SetAltGrup(const QString& value) { FAltGrup = value; }
    QString TEL2() const { return FTEL2; }
    void SetTEL2(const QString& value) { FTEL2 = value; }
    QString SIFRE() const { return FSIFRE; }
    void SetSIFRE(const QString& value) { FSIFRE = value; }
    QString GSM() const { return FGSM; }
    void SetGSM(const QString& value) { FGSM = value; }
    QString TEL1() const { return FTEL1; }
    void SetTEL1(const QString& value) { FTEL1 = value; }
    QString ADRES2() const { return FADRES2; }
    void SetADRES2(const QString& value) { FADRES2 = value; }
    // TLBORC, TLALACAK and TLBAKIYE are stored independently; no setter derives one from the
    // others.
    double TLBORC() const { return FTLBORC; }
    void SetTLBORC(double value) { FTLBORC = value; }
    double TLALACAK() const { return FTLALACAK; }
    void SetTLALACAK(double value) { FTLALACAK = value; }
    QString ADRES1() const { return FADRES1; }
    void SetADRES1(const QString& value) { FADRES1 = value; }
    QString ULKE() const { return FULKE; }
    void SetULKE(const QString& value) { FULKE = value; }
    QString AnaGrup() const { return FAnaGrup; }
    void SetAnaGrup(const QString& value) { FAnaGrup = value; }
    int32_t CARINO() const { return FCARINO; }
    void SetCARINO(int32_t value) { FCARINO = value; }
    double TLBAKIYE() const { return FTLBAKIYE; }
    void SetTLBAKIYE(double value) { FTLBAKIYE = value; }
    QString VERGINO() const { return FVERGINO; }
    void SetVERGINO(const QString& value) { FVERGINO = value; }
    QString MAIL() const { return FMAIL; }
    void SetMAIL(const QString& value) { FMAIL = value; }
    QString OzelKod() const { return FOzelKod; }
    void SetOzelKod(const QString& value) { FOzelKod = value; }
    QString KULLANICIADI() const { return FKULLANICIADI; }
    void SetKULLANICIADI(const QString& value) { FKULLANICIADI = value; }
    QString SATICITELEFON() const { return FSATICITELEFON; }
    void SetSATICITELEFON(const QString& value) { FSATICITELEFON = value; }
    QString CARIKOD() const { return FCARIKOD; }
    void SetCARIKOD(const QString& value) { FCARIKOD = value; }
    QString FAX2() const { return FFAX2; }
    void SetFAX2(const QString& value) { FFAX2 = value; }
    QString ILCE() const { return FILCE; }
    void SetILCE(const QString& value) { FILCE = value; }

private:
    // Strings start empty and numbers at zero; the card has no other defaults.
    QString FBILGISAYARID;
    QString FSEHIR;
    QString FFAX1;
    QString FSATICIMAIL;
    QString FSATICIADI;
    QString FCARIADI;
    QString FEMAIL;
    QString FVERGIDAIRESI;
    QString FYETKILI;
    QString FAltGrup;
    QString FTEL2;
    QString FSIFRE;
    QString FGSM;
    QString FTEL1;
    QString FADRES2;
    double FTLBORC = 0;
    double FTLALACAK = 0;
    QString FADRES1;
    QString FULKE;
    QString FAnaGrup;
    int32_t FCARINO = 0;
    double FTLBAKIYE = 0;
    QString FVERGINO;
    QString FMAIL;
    QString FOzelKod;
    QString FKULLANICIADI;
    QString FSATICITELEFON;
    QString FCARIKOD;
    QString FFAX2;
    QString FILCE;
};

// Opening-screen item; Resim is a JPEG picture as hexadecimal text.
class TAcilisEkran : public TObject {
    // Pairs with the ZELVO_CLASS_BEGIN(TAcilisEkran, ...) block in the source file; the item has
    // no Kopyala.
    ZELVO_OBJECT(TAcilisEkran)
public:
    TAcilisEkran();
    ~TAcilisEkran() override;

    // SiraNo is stored as given; nothing here sorts items by it or keeps it unique.
    int32_t SiraNo() const { return FSiraNo; }
    void SetSiraNo(int32_t value) { FSiraNo = value; }
    // The hexadecimal text is stored and returned as is; nothing in this class converts it to
    // bytes or checks it.
    QString Resim() const { return FResim; }
    void SetResim(const QString& value) { FResim = value; }
    QString Baslik() const { return FBaslik; }
    void SetBaslik(const QString& value) { FBaslik = value; }
    QString Arama() const { return FArama; }
    void SetArama(const QString& value) { FArama = value; }

private:
    // All four members start at zero or empty.
    int32_t FSiraNo = 0;
    QString FResim;
    QString FBaslik;
    QString FArama;
};

// Adds nothing to TObjectList<TMobilStok> beyond its registration under this class name.
class TMobilStoklar : public TObjectList<TMobilStok> {
    ZELVO_OBJECT(TMobilStoklar)
public:
    TMobilStoklar();
};

// Adds nothing to TObjectList<TMobilSepet> beyond its registration under this class name.
class TMobilSepetler : public TObjectList<TMobilSepet> {
    ZELVO_OBJECT(TMobilSepetler)
public:
    TMobilSepetler();
};

// Adds nothing to TObjectList<TAcilisEkran> beyond its registration; TAcilisEkranlariki holds its
// items in a QList of pointers instead.
class TAcilisEkranlar : public TObjectList<TAcilisEkran> {
    ZELVO_OBJECT(TAcilisEkranlar)
public:
    TAcilisEkranlar();
};

// Holder of the opening-screen items; it owns them and frees each one once.
class TAcilisEkranlariki : public TObject {
    // Pairs with the ZELVO_CLASS_BEGIN(TAcilisEkranlariki, ...) block, which registers FEkranlar
    // as its only member.
    ZELVO_OBJECT(TAcilisEkranlariki)
public:
    // Starts with an empty array, so destroying a holder that was never filled frees nothing.
    TAcilisEkranlariki();
    // Frees the items held at the moment of destruction, so a pointer taken from Ekranlar must not
    // be used after the holder is gone.
    ~TAcilisEkranlariki() override;

    // Returns a reference to the member itself, valid only while the holder lives; the items it
    // points to belong to the holder.
    const QList<TAcilisEkran*>& Ekranlar() const { return FEkranlar; }
    // Only assigns: items of the previous array are not freed here.
    void SetEkranlar(const QList<TAcilisEkran*>& value) { FEkranlar = value; }

private:
    // Raw pointers owned by the holder; an item listed twice is freed only once when the holder is
    // destroyed.
    QList<TAcilisEkran*> FEkranlar;
};
