// Mail, requests, file lists and the methods this server cannot give.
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

void ServerMethods::PostaKaydet(TStandinServer& srv)
{
    // Gathers every WideString parameter of the called method into a JSON object under its
    // declared name and stores it compactly as ICERIK. idsi and baslik are taken from that object
    // and are empty when the method has no such parameters.
    auto mailKaydet = [this](TCall& c, const QString& tur) {
        QJsonObject o;
        for (int i = 0; i < int(c.Method().Params.size()); ++i)
            if (c.Method().Params[size_t(i)].Type == dbx::TDBXDataType::WideString)
                o.insert(QString::fromLatin1(c.Method().Params[size_t(i)].Name), c.Text(i));
        const QString idsi = o.value(QStringLiteral("idsi")).toString();
        const QString baslik = o.value(QStringLiteral("baslik")).toString();
        FDb.Write([&](Session& s) {
            s.Run(QStringLiteral("INSERT INTO MAIL (TARIH, TUR, BILGISAYARID, BASLIK, ICERIK) VALUES (?,?,?,?,?)"),
                  {Simdi(), tur, idsi, baslik, QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact))});
        });
    };
    // The handler only records the message as a MAIL row with TUR set to the method's name, then
    // returns 1.
    srv.Handle("MailGonserCari", [mailKaydet](TCall& c) {
        mailKaydet(c, QStringLiteral("MailGonserCari"));
        c.ResultInt(1);
    });
    srv.Handle("MailGonserCariNormal", [mailKaydet](TCall& c) {
        mailKaydet(c, QStringLiteral("MailGonserCariNormal"));
        c.ResultInt(1);
    });
    srv.Handle("SifremiUnuttum", [this](TCall& c) {
        const QString idsi = c.Text("idsi");
        const QString mail = FDb.Read([&](Session& s) {
            return s.Text(QStringLiteral("SELECT K.MAIL FROM ISTASYON I JOIN KULLANICI K ON K.SIRANO = I.KULLANICINO WHERE I.BILGISAYARID = ?"), {idsi});
        });
        // A mail address that is missing or only blanks writes no row and answers mailvarmi 0 with
        // result false.
        const bool var = !mail.trimmed().isEmpty();
        if (var)
            FDb.Write([&](Session& s) {
                s.Run(QStringLiteral("INSERT INTO MAIL (TARIH, TUR, BILGISAYARID, BASLIK, ICERIK) VALUES (?,'SifremiUnuttum',?,?,?)"),
                      {Simdi(), idsi, QStringLiteral("Şifre hatırlatma"), mail});
            });
        c.SetInt("mailvarmi", var ? 1 : 0);
        c.ResultFlag(var);
    });
    srv.Handle("AramaGonderAl", [this](TCall& c) {
        // Without a "b" object, the search is logged with KULLANICINO 0.
        const auto b = c.ObjectAs<TSonucBilgisi>("b");
        const QString kod = c.Text("kod");
        const int adet = c.Int("Adet");
        FDb.Write([&](Session& s) {
            s.Run(QStringLiteral("INSERT INTO ARAMAKAYIT (TARIH, KULLANICINO, KOD, ADET) VALUES (?,?,?,?)"),
                  {Simdi(), b ? b->Sirano() : 0, kod, adet});
        });
    });
    for (const char* m : {"DosyaListesi", "DosyaListesi2"})
        srv.Handle(m, TabloDondur([](TCall&, Session& s) {
            // "WHERE 0 = 1" yields no rows but keeps the four columns and their declared types.
            return s.Table(QStringLiteral("SELECT 0 AS SIRANO, '' AS ADI, 0 AS BOYUT, 0.0 AS TARIH WHERE 0 = 1"), {},
                           {{"SIRANO", FT::Integer}, {"ADI", FT::String}, {"BOYUT", FT::Integer}, {"TARIH", FT::DateTime}});
        }));
    // These methods answer through Desteklenmiyor with a reason text instead of data.
    srv.Handle("DosyaIndir", Desteklenmiyor("indirilecek dosya tanımlı değil"));
    srv.Handle("BelgeIndir", Desteklenmiyor("belge arşivi yok"));
    srv.Handle("BelgeIndir2", Desteklenmiyor("belge arşivi yok"));
    srv.Handle("SarvolenVer", Desteklenmiyor("bu dosya tanımlı değil"));
}

}  // namespace standin
