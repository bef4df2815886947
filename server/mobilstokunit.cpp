/*
 * Declares the runtime registration of the catalogue, basket, account-card and opening-screen
 * records, their list types and the holder of opening-screen items, and defines their
 * constructors, destructors and copy methods. Each ZELVO_CLASS_BEGIN block names the class, the
 * unit string "mobilstokunit" and the base class, then lists the members in the same order as the
 * header declares them. The Kopyala methods read every property of a source record and write it
 * into this one through the setters, in that same order. Only the opening-screen holder frees
 * anything, in its destructor.
 */
#include "server/mobilstokunit.h"

// The entries follow the header's declaration order one for one; a member left out here is still
// copied by Kopyala but is absent from this list, so add both when a field is added.
ZELVO_CLASS_BEGIN(TMobilStok, "mobilstokunit", TObject)
    ZELVO_FIELD(FStokNo),
    ZELVO_FIELD(FResimVar),
    ZELVO_FIELD(FResim),
    ZELVO_FIELD(FYeni),
    ZELVO_FIELD(FDepartman),
    ZELVO_FIELD(FVerilenSiparis),
    ZELVO_FIELD(FAltGrup),
    ZELVO_FIELD(FDurum),
    ZELVO_FIELD(FRenk),
    ZELVO_FIELD(FBirim),
    ZELVO_FIELD(FKDV),
    ZELVO_FIELD(FAlinanSiparis),
    ZELVO_FIELD(FIsk2),
    ZELVO_FIELD(FAnaGrup),
    ZELVO_FIELD(FKod),
    ZELVO_FIELD(FIsk3),
    ZELVO_FIELD(FListeFiyati),
    ZELVO_FIELD(FBeden),
    ZELVO_FIELD(FNetFiyat),
    ZELVO_FIELD(FIsk1),
    ZELVO_FIELD(FKDVliFiyat),
    ZELVO_FIELD(FIsk4),
    ZELVO_FIELD(FOzelKod),
    ZELVO_FIELD(FKampnayali),
    ZELVO_FIELD(FBarkod),
    ZELVO_FIELD(FIndirimOran),
    ZELVO_FIELD(FKalan),
    ZELVO_FIELD(FUreticiKod),
    ZELVO_FIELD(FKampanyaliFiyat),
    ZELVO_FIELD(FOemNo),
    ZELVO_FIELD(FBarkodNo),
    ZELVO_FIELD(FPKod),
    ZELVO_FIELD(FDpKod),
    ZELVO_FIELD(FAdi),
    ZELVO_FIELD(FFiyat),
ZELVO_CLASS_END(TMobilStok)

TMobilStok::TMobilStok() = default;
// Every member of TMobilStok is an integer, a double or a QString, so the defaulted destructor has
// nothing of its own to free.
TMobilStok::~TMobilStok() = default;

// Each line reads a getter of source and passes the result to the matching setter, so anything
// later added to a setter also runs here. With a freshly constructed source, this record ends with
// Birim "ADET", KDV 20.0 and zeros and empty strings elsewhere, whatever it held before. Copying a
// record onto itself leaves it unchanged, because each setter then assigns a member its own value.
void TMobilStok::Kopyala(const TMobilStok& source)
{
    SetStokNo(source.StokNo());
    SetResimVar(source.ResimVar());
    SetResim(source.Resim());
    SetYeni(source.Yeni());
    SetDepartman(source.Departman());
    SetVerilenSiparis(source.VerilenSiparis());
    SetAltGrup(source.AltGrup());
    SetDurum(source.Durum());
    SetRenk(source.Renk());
    SetBirim(source.Birim());
    SetKDV(source.KDV());
    SetAlinanSiparis(source.AlinanSiparis());
    SetIsk2(source.Isk2());
    SetAnaGrup(source.AnaGrup());
    SetKod(source.Kod());
    SetIsk3(source.Isk3());
    SetListeFiyati(source.ListeFiyati());
    SetBeden(source.Beden());
    SetNetFiyat(source.NetFiyat());
    SetIsk1(source.Isk1());
    SetKDVliFiyat(source.KDVliFiyat());
    SetIsk4(source.Isk4());
    SetOzelKod(source.OzelKod());
    SetKampnayali(source.Kampnayali());
    SetBarkod(source.Barkod());
    SetIndirimOran(source.IndirimOran());
    SetKalan(source.Kalan());
    SetUreticiKod(source.UreticiKod());
    SetKampanyaliFiyat(source.KampanyaliFiyat());
    SetOemNo(source.OemNo());
    SetBarkodNo(source.BarkodNo());
    SetPKod(source.PKod());
    SetDpKod(source.DpKod());
    SetAdi(source.Adi());
    SetFiyat(source.Fiyat());
}

// FTARIH and FVERILISTARIHI are the only entries registered with ZELVO_DATE_FIELD, matching their
// TDateTime type in the header; every other member of the basket line uses ZELVO_FIELD.
ZELVO_CLASS_BEGIN(TMobilSepet, "mobilstokunit", TObject)
    ZELVO_FIELD(FKARGOID),
    ZELVO_FIELD(FStokNo),
    ZELVO_DATE_FIELD(FTARIH),
    ZELVO_FIELD(FSIRANO),
    ZELVO_FIELD(FCARIADI),
    ZELVO_DATE_FIELD(FVERILISTARIHI),
    ZELVO_FIELD(FDurum),
    ZELVO_FIELD(FMIKTAR),
    ZELVO_FIELD(FVERENIDNO),
    ZELVO_FIELD(FNETTUTAR),
    ZELVO_FIELD(FKDVLITUTAR),
    ZELVO_FIELD(FKDV),
    ZELVO_FIELD(FAKTAR),
    ZELVO_FIELD(FSAAT),
    ZELVO_FIELD(FVERGITUTARI),
    ZELVO_FIELD(FPKod),
    ZELVO_FIELD(FMODEL),
    ZELVO_FIELD(FINDIRIMTUTAR),
    ZELVO_FIELD(FSTOK_STOKNO),
    ZELVO_FIELD(FBIRIMFIYAT),
    ZELVO_FIELD(FSEC),
    ZELVO_FIELD(FOEM2),
    ZELVO_FIELD(FOEM3),
    ZELVO_FIELD(FAnaGrup),
    ZELVO_FIELD(FMARKA),
    ZELVO_FIELD(FVEREN),
    ZELVO_FIELD(FSTOKADI),
    ZELVO_FIELD(FOEM1),
    ZELVO_FIELD(FCARINO),
    ZELVO_FIELD(FVERENSIRANO),
    ZELVO_FIELD(FACIKLAMA),
    ZELVO_FIELD(FINDIRIMORANI2),
    ZELVO_FIELD(FOEM4),
    ZELVO_FIELD(FKUR),
    ZELVO_FIELD(FINDIRIMORANI3),
    ZELVO_FIELD(FSIPARISNO),
    ZELVO_FIELD(FIDNO),
    ZELVO_FIELD(FOzelKod),
    ZELVO_FIELD(FDpKod),
    ZELVO_FIELD(FKURTL),
    ZELVO_FIELD(FINDIRIMORANI1),
    ZELVO_FIELD(FDIGERADI),
    ZELVO_FIELD(FBarkod),
    ZELVO_FIELD(FTUTAR),
    ZELVO_FIELD(FURETICIKODU),
    ZELVO_FIELD(FKalan),
    ZELVO_FIELD(FFINISHKOD),
    ZELVO_FIELD(FCARIKOD),
    ZELVO_FIELD(FNETBIRIMFIYAT),
    ZELVO_FIELD(FOemNo),
    ZELVO_FIELD(FTESLIMID),
    ZELVO_FIELD(FResimVar),
    ZELVO_FIELD(FResim),
ZELVO_CLASS_END(TMobilSepet)

TMobilSepet::TMobilSepet() = default;

// The two TDateTime values pass through unchanged as day counts, so a source TARIH of 2 leaves
// this record at 1 January 1900 as well. The copy order is the registration order above.
void TMobilSepet::Kopyala(const TMobilSepet& source)
{
    SetKARGOID(source.KARGOID());
    SetStokNo(source.StokNo());
    SetTARIH(source.TARIH());
    SetSIRANO(source.SIRANO());
    SetCARIADI(source.CARIADI());
    SetVERILISTARIHI(source.VERILISTARIHI());
    SetDurum(source.Durum());
    SetMIKTAR(source.MIKTAR());
    SetVERENIDNO(source.VERENIDNO());
    SetNETTUTAR(source.NETTUTAR());
    SetKDVLITUTAR(source.KDVLITUTAR());
    SetKDV(source.KDV());
    SetAKTAR(source.AKTAR());
    SetSAAT(source.SAAT());
    SetVERGITUTARI(source.VERGITUTARI());
    SetPKod(source.PKod());
    SetMODEL(source.MODEL());
    SetINDIRIMTUTAR(source.INDIRIMTUTAR());
    SetSTOK_STOKNO(source.STOK_STOKNO());
    SetBIRIMFIYAT(source.BIRIMFIYAT());
    SetSEC(source.SEC());
    SetOEM2(source.OEM2());
    SetOEM3(source.OEM3());
    SetAnaGrup(source.AnaGrup());
    SetMARKA(source.MARKA());
    SetVEREN(source.VEREN());
    SetSTOKADI(source.STOKADI());
    SetOEM1(source.OEM1());
    SetCARINO(source.CARINO());
    SetVERENSIRANO(source.VERENSIRANO());
    SetACIKLAMA(source.ACIKLAMA());
    SetINDIRIMORANI2(source.INDIRIMORANI2());
    SetOEM4(source.OEM4());
    SetKUR(source.KUR());
    SetINDIRIMORANI3(source.INDIRIMORANI3());
    SetSIPARISNO(source.SIPARISNO());
    SetIDNO(source.IDNO());
    SetOzelKod(source.OzelKod());
    SetDpKod(source.DpKod());
    SetKURTL(source.KURTL());
    SetINDIRIMORANI1(source.INDIRIMORANI1());
    SetDIGERADI(source.DIGERADI());
    SetBarkod(source.Barkod());
    SetTUTAR(source.TUTAR());
    SetURETICIKODU(source.URETICIKODU());
    SetKalan(source.Kalan());
    SetFINISHKOD(source.FINISHKOD());
    SetCARIKOD(source.CARIKOD());
    SetNETBIRIMFIYAT(source.NETBIRIMFIYAT());
    SetOemNo(source.OemNo());
    SetTESLIMID(source.TESLIMID());
    SetResimVar(source.ResimVar());
    SetResim(source.Resim());
}

// Apart from the integer CARINO and the three TL amounts held as doubles, every member of the
// account card is a QString.
ZELVO_CLASS_BEGIN(TMobilCariBilgisi, "mobilstokunit", TObject)
    ZELVO_FIELD(FBILGISAYARID),
    ZELVO_FIELD(FSEHIR),
    ZELVO_FIELD(FFAX1),
    ZELVO_FIELD(FSATICIMAIL),
    ZELVO_FIELD(FSATICIADI),
    ZELVO_FIELD(FCARIADI),
    ZELVO_FIELD(FEMAIL),
    ZELVO_FIELD(FVERGIDAIRESI),
    ZELVO_FIELD(FYETKILI),
    ZELVO_FIELD(FAltGrup),
    ZELVO_FIELD(FTEL2),
    ZELVO_FIELD(FSIFRE),
    ZELVO_FIELD(FGSM),
    ZELVO_FIELD(FTEL1),
    ZELVO_FIELD(FADRES2),
    ZELVO_FIELD(FTLBORC),
    ZELVO_FIELD(FTLALACAK),
    ZELVO_FIELD(FADRES1),
    ZELVO_FIELD(FULKE),
    ZELVO_FIELD(FAnaGrup),
    ZELVO_FIELD(FCARINO),
    ZELVO_FIELD(FTLBAKIYE),
    ZELVO_FIELD(FVERGINO),
    ZELVO_FIELD(FMAIL),
    ZELVO_FIELD(FOzelKod),
    ZELVO_FIELD(FKULLANICIADI),
    ZELVO_FIELD(FSATICITELEFON),
    ZELVO_FIELD(FCARIKOD),
    ZELVO_FIELD(FFAX2),
    ZELVO_FIELD(FILCE),
ZELVO_CLASS_END(TMobilCariBilgisi)

TMobilCariBilgisi::TMobilCariBilgisi() = default;
TMobilCariBilgisi::~TMobilCariBilgisi() = default;

// The card's members, including SIFRE, are all copied in plain form through their setters; nothing
// is left out or transformed on the way.
void TMobilCariBilgisi::Kopyala(const TMobilCariBilgisi& source)
{
    SetBILGISAYARID(source.BILGISAYARID());
    SetSEHIR(source.SEHIR());
    SetFAX1(source.FAX1());
    SetSATICIMAIL(source.SATICIMAIL());
    SetSATICIADI(source.SATICIADI());
    SetCARIADI(source.CARIADI());
    SetEMAIL(source.EMAIL());
    SetVERGIDAIRESI(source.VERGIDAIRESI());
    SetYETKILI(source.YETKILI());
    SetAltGrup(source.AltGrup());
    SetTEL2(source.TEL2());
    SetSIFRE(source.SIFRE());
    SetGSM(source.GSM());
    SetTEL1(source.TEL1());
    SetADRES2(source.ADRES2());
    SetTLBORC(source.TLBORC());
    SetTLALACAK(source.TLALACAK());
    SetADRES1(source.ADRES1());
    SetULKE(source.ULKE());
    SetAnaGrup(source.AnaGrup());
    SetCARINO(source.CARINO());
    SetTLBAKIYE(source.TLBAKIYE());
    SetVERGINO(source.VERGINO());
    SetMAIL(source.MAIL());
    SetOzelKod(source.OzelKod());
    SetKULLANICIADI(source.KULLANICIADI());
    SetSATICITELEFON(source.SATICITELEFON());
    SetCARIKOD(source.CARIKOD());
    SetFAX2(source.FAX2());
    SetILCE(source.ILCE());
}

// The opening-screen item registers four members and has no Kopyala, unlike the three records
// above.
ZELVO_CLASS_BEGIN(TAcilisEkran, "mobilstokunit", TObject)
    ZELVO_FIELD(FSiraNo),
    ZELVO_FIELD(FResim),
    ZELVO_FIELD(FBaslik),
    ZELVO_FIELD(FArama),
ZELVO_CLASS_END(TAcilisEkran)

TAcilisEkran::TAcilisEkran() = default;
TAcilisEkran::~TAcilisEkran() = default;

// The three list types register no members of their own; what they hold comes from TObjectList of
// the named record type.
ZELVO_CLASS_BEGIN(TMobilStoklar, "mobilstokunit", TObjectList<TMobilStok>)
ZELVO_CLASS_END(TMobilStoklar)
TMobilStoklar::TMobilStoklar() = default;

ZELVO_CLASS_BEGIN(TMobilSepetler, "mobilstokunit", TObjectList<TMobilSepet>)
ZELVO_CLASS_END(TMobilSepetler)
TMobilSepetler::TMobilSepetler() = default;

ZELVO_CLASS_BEGIN(TAcilisEkranlar, "mobilstokunit", TObjectList<TAcilisEkran>)
ZELVO_CLASS_END(TAcilisEkranlar)
TAcilisEkranlar::TAcilisEkranlar() = default;

// The single registered member is the pointer array of the holder, not a TAcilisEkranlar list.
ZELVO_CLASS_BEGIN(TAcilisEkranlariki, "mobilstokunit", TObject)
    ZELVO_FIELD(FEkranlar),
ZELVO_CLASS_END(TAcilisEkranlariki)
TAcilisEkranlariki::TAcilisEkranlariki() = default;
// rtl::FreeDistinct runs on the array as it stands when the holder dies, so items put in through
// SetEkranlar are freed here and items replaced earlier are not.
TAcilisEkranlariki::~TAcilisEkranlariki() { rtl::FreeDistinct(FEkranlar); }
