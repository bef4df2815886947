#include "girisformu_ayar.h"

#include "platform/rtl/wholesave.h"

#include <QFile>
#include <QFileInfo>
#include <QStringConverter>
#include <QStringDecoder>

TAyarDosyasi::TAyarDosyasi(QString path) : FYol(std::move(path)) {}

bool TAyarDosyasi::Var() const { return QFileInfo::exists(FYol); }

QString TAyarDosyasi::MetinCoz(const QByteArray& bytes) {
    if (auto bom = QStringConverter::encodingForData(bytes)) {
        QStringDecoder dec(*bom);  // drops the BOM
        return dec.decode(bytes);
    }
    QStringDecoder utf8(QStringConverter::Utf8);
    QString metin = utf8.decode(bytes);
    if (!utf8.hasError())
        return metin;
    QStringDecoder tr("windows-1254");
    if (tr.isValid()) {
        metin = tr.decode(bytes);
        if (!tr.hasError())
            return metin;
    }
    return QString::fromLatin1(bytes);
}

void TAyarDosyasi::Oku() {
    FBolumler.clear();
    QFile f(FYol);
    if (!f.open(QIODevice::ReadOnly))
        return;
    const QString metin = MetinCoz(f.readAll());
    Bolum* gecerli = nullptr;
    for (QString satir : metin.split(QLatin1Char('\n'))) {
        if (satir.endsWith(QLatin1Char('\r')))
            satir.chop(1);
        const QString t = satir.trimmed();
        if (t.isEmpty() || t.startsWith(QLatin1Char(';')))
            continue;
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            const QString ad = t.mid(1, t.size() - 2).trimmed();
            gecerli = nullptr;
            for (auto& b : FBolumler)
                if (b.ad.compare(ad, Qt::CaseInsensitive) == 0)
                    gecerli = &b;
            if (!gecerli) {
                FBolumler.append(Bolum{ad, {}});
                gecerli = &FBolumler.last();
            }
            continue;
        }
        const int esit = satir.indexOf(QLatin1Char('='));
        if (!gecerli || esit < 0)
            continue;
        const QString anahtar = satir.left(esit).trimmed();
        QString deger = satir.mid(esit + 1).trimmed();
        // The Windows INI reader drops one pair of enclosing quotes.
        if (deger.size() >= 2 && ((deger.startsWith(QLatin1Char('"')) && deger.endsWith(QLatin1Char('"')))
                                  || (deger.startsWith(QLatin1Char('\'')) && deger.endsWith(QLatin1Char('\'')))))
            deger = deger.mid(1, deger.size() - 2);
        bool bulundu = false;
        for (auto& kv : gecerli->anahtarlar)
            if (kv.first.compare(anahtar, Qt::CaseInsensitive) == 0) {
                bulundu = true;  // the first occurrence wins, as with the Windows reader
                break;
            }
        if (!bulundu)
            gecerli->anahtarlar.append({anahtar, deger});
    }
}

const TAyarDosyasi::Bolum* TAyarDosyasi::BolumBul(const QString& section) const {
    for (const auto& b : FBolumler)
        if (b.ad.compare(section, Qt::CaseInsensitive) == 0)
            return &b;
    return nullptr;
}

QString TAyarDosyasi::ReadString(const QString& section, const QString& key, const QString& def) const {
    if (const Bolum* b = BolumBul(section))
        for (const auto& kv : b->anahtarlar)
            if (kv.first.compare(key, Qt::CaseInsensitive) == 0)
                return kv.second;
    return def;
}

bool TAyarDosyasi::ReadBool(const QString& section, const QString& key, bool def) const {
    // As the platform's INI class: an integer, 0 is false and any other number true;
    // text that is no number gives the default.
    const QString s = ReadString(section, key, QString());
    bool ok = false;
    const long long v = s.toLongLong(&ok);
    if (!ok)
        return def;
    return v != 0;
}

void TAyarDosyasi::WriteString(const QString& section, const QString& key, const QString& value) {
    // Line breaks cannot live in a one-line INI value.
    QString v = value;
    v.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    Bolum* b = const_cast<Bolum*>(BolumBul(section));
    if (!b) {
        FBolumler.append(Bolum{section, {}});
        b = &FBolumler.last();
    }
    for (auto& kv : b->anahtarlar)
        if (kv.first.compare(key, Qt::CaseInsensitive) == 0) {
            kv.second = v;
            return;
        }
    b->anahtarlar.append({key, v});
}

void TAyarDosyasi::WriteBool(const QString& section, const QString& key, bool value) {
    WriteString(section, key, value ? QStringLiteral("1") : QStringLiteral("0"));
}

bool TAyarDosyasi::Yaz() const {
    QString metin;
    for (const auto& b : FBolumler) {
        metin += QLatin1Char('[') + b.ad + QStringLiteral("]\r\n");
        for (const auto& kv : b.anahtarlar) {
            // Readers trim values and drop one pair of enclosing quotes: a value with
            // blanks at its ends, or itself enclosed in quotes, is quoted to come back whole.
            QString v = kv.second;
            const bool kenar = !v.isEmpty() && (v.front().isSpace() || v.back().isSpace());
            const bool tirnakli = v.size() >= 2 && ((v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"'))
                                                    || (v.front() == QLatin1Char('\'') && v.back() == QLatin1Char('\'')));
            if (kenar || tirnakli)
                v = QLatin1Char('"') + v + QLatin1Char('"');
            metin += kv.first + QLatin1Char('=') + v + QStringLiteral("\r\n");
        }
        metin += QStringLiteral("\r\n");
    }
    // The password is in the file: user-only before any byte is written. A file the disk
    // did not take whole is not saved at all: the old one stays.
    const QFileDevice::Permissions yalnizKullanici = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    if (!rtl::SaveWhole(FYol, metin.toUtf8(), nullptr, yalnizKullanici))
        return false;
    QFile::setPermissions(FYol, yalnizKullanici);
    return true;
}
