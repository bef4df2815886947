/*
 * Lists the fields of each of the three record classes through the ZELVO class macros, under the
 * unit name baglantiu, and implements each class's Kopyala as one setter call per field.
 */
#include "server/baglantiu.h"

// The field list matches the header's private fields one for one and in the same order (20 here);
// a field added, removed or moved must change both places.
ZELVO_CLASS_BEGIN(TSonucBilgisi, "baglantiu", TObject)
    ZELVO_FIELD(FBILGISAYARID),
    ZELVO_FIELD(FSaticiMail),
    ZELVO_FIELD(FSirano),
    ZELVO_FIELD(FCariAdi),
    ZELVO_FIELD(FSIFRE),
    ZELVO_FIELD(FSaticiNo),
    ZELVO_FIELD(FCARINO),
    ZELVO_FIELD(FAKTIF),
    ZELVO_FIELD(FKullanicimail),
    ZELVO_FIELD(FADI),
    ZELVO_FIELD(FSaticiTelefon),
    ZELVO_FIELD(Fcarikod),
    ZELVO_FIELD(FVarmi),
    ZELVO_FIELD(FSaticiAdi),
    ZELVO_FIELD(FBilgiSayarAdi),
    ZELVO_FIELD(FDisip),
    ZELVO_FIELD(FIcip),
    ZELVO_FIELD(FBilgisayarKullanici),
    ZELVO_FIELD(FMusteriTipi),
    ZELVO_FIELD(FVersion),
ZELVO_CLASS_END(TSonucBilgisi)

TSonucBilgisi::TSonucBilgisi() = default;

// Copies all 20 fields. Every getter returns by value, so copying a record onto itself leaves it
// unchanged. A new field needs a line here too, or Kopyala keeps the target's old value for it.
void TSonucBilgisi::Kopyala(const TSonucBilgisi& source)
{
    SetBILGISAYARID(source.BILGISAYARID());
    SetSaticiMail(source.SaticiMail());
    SetSirano(source.Sirano());
    SetCariAdi(source.CariAdi());
    SetSIFRE(source.SIFRE());
    SetSaticiNo(source.SaticiNo());
    SetCARINO(source.CARINO());
    SetAKTIF(source.AKTIF());
    SetKullanicimail(source.Kullanicimail());
    SetADI(source.ADI());
    SetSaticiTelefon(source.SaticiTelefon());
    Setcarikod(source.carikod());
    SetVarmi(source.Varmi());
    SetSaticiAdi(source.SaticiAdi());
    SetBilgiSayarAdi(source.BilgiSayarAdi());
    SetDisip(source.Disip());
    SetIcip(source.Icip());
    SetBilgisayarKullanici(source.BilgisayarKullanici());
    SetMusteriTipi(source.MusteriTipi());
    SetVersion(source.Version());
}

ZELVO_CLASS_BEGIN(TSiparisDipAyrinti, "baglantiu", TObject)
    ZELVO_FIELD(FSizinMesaj),
    ZELVO_FIELD(FDurumu),
    ZELVO_FIELD(FVeren),
    ZELVO_FIELD(FKargo),
    ZELVO_FIELD(FBizimMesaj),
    ZELVO_FIELD(FTeslimCinsi),
    ZELVO_FIELD(FKargoCinsi),
    ZELVO_FIELD(FSaticiNotu),
ZELVO_CLASS_END(TSiparisDipAyrinti)

TSiparisDipAyrinti::TSiparisDipAyrinti() = default;

// The same rule holds for the eight footer texts: the field list, the fields and this copy stay in
// step.
void TSiparisDipAyrinti::Kopyala(const TSiparisDipAyrinti& source)
{
    SetSizinMesaj(source.SizinMesaj());
    SetDurumu(source.Durumu());
    SetVeren(source.Veren());
    SetKargo(source.Kargo());
    SetBizimMesaj(source.BizimMesaj());
    SetTeslimCinsi(source.TeslimCinsi());
    SetKargoCinsi(source.KargoCinsi());
    SetSaticiNotu(source.SaticiNotu());
}

ZELVO_CLASS_BEGIN(TTusSonuclari, "baglantiu", TObject)
    ZELVO_FIELD(FAlindi),
    ZELVO_FIELD(FOnaylandi),
    ZELVO_FIELD(FParcaliHazirlandi),
    ZELVO_FIELD(FSevkEdildi),
    ZELVO_FIELD(FHazirlandi),
    ZELVO_FIELD(FGoruldu),
ZELVO_CLASS_END(TTusSonuclari)

TTusSonuclari::TTusSonuclari() = default;

// The six counters are copied in the order of the field list.
void TTusSonuclari::Kopyala(const TTusSonuclari& source)
{
    SetAlindi(source.Alindi());
    SetOnaylandi(source.Onaylandi());
    SetParcaliHazirlandi(source.ParcaliHazirlandi());
    SetSevkEdildi(source.SevkEdildi());
    SetHazirlandi(source.Hazirlandi());
    SetGoruldu(source.Goruldu());
}

