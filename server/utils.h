#pragma once
// Support routines of every screen: the workstation's identity, the folders the client
// writes to, small dataset checks, the system's message box, opening a server connection
// with retries, rounding of amounts and hexadecimal picture texts.
#include "platform/dbx/dbxstream.h"
#include "platform/gui/messagedialog.h"

#include <QByteArray>
#include <QString>
#include <memory>

class TSQLConnection;
class TClientDataSet;

#ifdef Q_OS_WIN
struct IDispatch;
#endif

// --- Workstation identity ---------------------------------------------------------------
// Adapter address "XX-XX-XX-XX-XX-XX" by the NetBIOS walk, or empty.
QString MacAdresiAl();
// Serial number of the first physical disk, upper case; raises when it cannot be read.
QString DiskSeriNoAl();
#ifdef Q_OS_WIN
// The automation object of a WMI moniker; raises when a step fails. Caller releases it.
IDispatch* WmiNesneAl(const QString& moniker);
#endif
// The machine identifier the server knows the workstation by. Never raises.
QString BilgisayarIdAl();
QString BilgisayarAdiAl();
QString BilgisayarKullaniciAl();
QString IcipAl();

// --- Folders ------------------------------------------------------------------------------
QString BelgelerKlasoruAl();
// The settings folder ("zelvo" under the user's application-data folder), created when
// missing; no trailing separator; a failure to create it is not reported.
QString AyarKlasoruAl();

// --- Datasets -----------------------------------------------------------------------------
// "#,###,##0.00" on every field whose class is exactly TFloatField.
void FloatAlanBicimle(TClientDataSet* ds);
// Open and not empty.
bool VeriVarMi(TClientDataSet* ds);
// Some basket line has SEC = 1; the cursor stays on it (after the last line when none).
bool SeciliVarMi(TClientDataSet* ds);

// --- Messages and connection ---------------------------------------------------------------
// The system's message box: Turkish title and beep by kind, Turkish captions, the focus on
// the default button. Shown by the main thread (the caller waits). Returns the modal
// result in the Windows numbering (OK 1, Cancel 2, ..., Yes 6, No 7).
int MesajGoster(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton);

// Closes the connection and opens it with up to 11 attempts 500 ms apart, showing each
// failed attempt's own error text; with report = 1 the final failure is reported too.
// Returns whether the connection is open.
bool BaglantiKur(TSQLConnection* con, int report);
inline constexpr int kBaglantiDenemeSayisi = 11;
inline constexpr int kBaglantiBeklemeMs = 500;
// The pause between two attempts, kBaglantiBeklemeMs unless changed. Only tests change it,
// those whose subject is not the pause (tries and messages stay the same); a negative
// value counts as 0.
int BaglantiBeklemesi();
void BaglantiBeklemesiAyarla(int ms);
// The final word when every attempt failed (BaglantiKur's report, and the screens that
// say it themselves).
inline const QString kBaglantiKurulamiyor = QStringLiteral("Bağlantı Kurulamıyor Lütfen Tekrar Deneyin ...!");

// --- Numbers and bytes ------------------------------------------------------------------------
// Two / three decimals, by the platform's formatting under the regional settings.
double Yuvarla(double value);
double Yuvarla3(double value);

// Two hexadecimal digits per byte (a last single digit gives one byte); the stream is at
// position 0 and belongs to the caller. A character that is no hexadecimal digit raises
// EConvertError "'$<pair>' is not a valid integer value".
std::unique_ptr<TMemoryStream> HexAkimaCevir(const QString& hex);

// The caller's copy of a stream result: rewound, read in 1024-byte blocks until a short
// read. True only when the copy holds exactly the size the server announced (`boy`);
// a size of 0 is not read.
bool AkimKopyala(TStream* akim, qint64 boy, QByteArray& kopya);
