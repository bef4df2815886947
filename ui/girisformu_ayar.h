#pragma once
// The login form's settings file "ayar.ini": INI text in UTF-8, written so that only the
// user can read it (it holds the password). Sections and keys are matched without regard
// to case, as the Windows INI functions do; other sections and keys of the file are kept.
#include <QList>
#include <QPair>
#include <QString>

class TAyarDosyasi {
public:
    explicit TAyarDosyasi(QString path);

    const QString& Yol() const { return FYol; }
    bool Var() const;

    // Reads the file; a missing or unreadable file gives an empty set.
    void Oku();
    // Writes the whole file in one piece with user-only permissions; false when it failed,
    // the old file then as it was.
    bool Yaz() const;

    QString ReadString(const QString& section, const QString& key, const QString& def) const;
    bool ReadBool(const QString& section, const QString& key, bool def) const;
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteBool(const QString& section, const QString& key, bool value);

    // The text of a file as INI text, whatever encoding an older writer used
    // (UTF-8 with or without BOM, UTF-16 with BOM, Windows Turkish code page).
    static QString MetinCoz(const QByteArray& bytes);

private:
    struct Bolum {
        QString ad;
        QList<QPair<QString, QString>> anahtarlar;
    };
    const Bolum* BolumBul(const QString& section) const;
    QString FYol;
    QList<Bolum> FBolumler;
};
