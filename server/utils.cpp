/*
 * Wraps platform calls for the workstation's identity and folders, and implements dataset checks,
 * the Turkish message box, the connection retry loop, rounding through formatted text and the hex
 * and stream copy helpers. MesajGoster runs its dialog on the main thread while the caller waits.
 * BaglantiKur reports its final failure through MesajGoster and reads the pause between attempts
 * from an atomic that tests may lower.
 */
#include "server/utils.h"

#include "platform/data/clientdataset.h"
#include "platform/dbx/sqlconnection.h"
#include "platform/gui/guard.h"
#include "platform/gui/mainthread.h"
#include "platform/os/beep.h"
#include "platform/os/folders.h"
#include "platform/os/identity.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/floattext.h"
#include "platform/rtl/formatfloat.h"
#include "platform/rtl/waitscope.h"

#include <QLocale>
#include <QThread>
#include <algorithm>
#include <atomic>

QString MacAdresiAl() { return os::AdapterAddressByLanaWalk(os::SystemNetbios()); }

QString DiskSeriNoAl() { return os::FirstDiskSerial(); }

#ifdef Q_OS_WIN
IDispatch* WmiNesneAl(const QString& moniker) { return os::BindMoniker(moniker); }
#endif

// The two readers are passed as functions, not as values, so MachineIdentifier decides whether and
// when to call them.
QString BilgisayarIdAl() { return os::MachineIdentifier(DiskSeriNoAl, MacAdresiAl); }

QString BilgisayarAdiAl() { return os::ComputerName(); }

QString BilgisayarKullaniciAl() { return os::UserName(); }

QString IcipAl() { return os::LocalIPv4(); }

QString BelgelerKlasoruAl() { return os::DocumentsFolder(); }

QString AyarKlasoruAl() { return os::EnsureSubfolder(os::AppDataFolder(), QStringLiteral("zelvo")); }

void FloatAlanBicimle(TClientDataSet* ds)
{
    if (!ds)
        return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        TField* f = ds->Fields(i);
        // The class name must match exactly, so classes derived from TFloatField keep their
        // format.
        if (f && f->ClassName() == QLatin1String("TFloatField"))
            f->SetDisplayFormat(QStringLiteral("#,###,##0.00"));
    }
}

// Short-circuit order: a null or inactive dataset never reaches RecordCount.
bool VeriVarMi(TClientDataSet* ds) { return ds && ds->Active() && ds->RecordCount() != 0; }

bool SeciliVarMi(TClientDataSet* ds)
{
    if (!VeriVarMi(ds))
        return false;
    // Moves the cursor: a hit leaves it on the selected row, a miss leaves it past the last row.
    ds->First();
    while (!ds->Eof()) {
        if (ds->FieldByName(QStringLiteral("SEC"))->AsInteger() == 1)
            return true;
        ds->Next();
    }
    return false;
}

namespace {

struct TKindInfo {
    const char16_t* Title;
    unsigned Beep;
};

// nullptr means the button keeps the caption the platform gave it.
const char16_t* TurkishCaption(TMsgDlgBtn b)
{
    switch (b) {
    case mbYes: return u"Evet";
    case mbNo: return u"Hayır";
    case mbOK: return u"Tamam";
    case mbCancel: return u"Vazgeç";
    case mbAbort: return u"İptal";
    case mbRetry: return u"Tekrar";
    case mbIgnore: return u"Atla";
    case mbNoToAll: return u"Tümüne Hayır";
    case mbYesToAll: return u"Tümüne Evet";
    case mbHelp: return u"Yardım";
    default: return nullptr;  // All and Close keep the platform's captions
    }
}

}  // namespace

int MesajGoster(const QString& text, TMsgDlgType kind, TMsgDlgButtons buttons, TMsgDlgBtn defaultButton)
{
    // The lambda runs on the main thread while the calling thread waits for its result, which lets
    // it capture the arguments by reference.
    return gui::SynchronizeResult([&] {
        TMessageBox box = CreateMessageDialog(text, kind, buttons);
        box.CentredOnScreen = false;  // over the main window
        switch (kind) {
        case mtWarning:
            box.Title = QStringLiteral("Uyarı");
            os::MessageBeep(os::kBeepExclamation);
            break;
        case mtError:
            box.Title = QStringLiteral("Hata");
            os::MessageBeep(os::kBeepHand);
            break;
        case mtInformation:
            box.Title = QStringLiteral("Bilgi");
            os::MessageBeep(os::kBeepAsterisk);
            break;
        case mtConfirmation:
            box.Title = QStringLiteral("Soru");
            os::MessageBeep(os::kBeepQuestion);
            break;
        default:
            break;
        }
        // Captions are replaced after the box is built, so every button it created gets its
        // Turkish text.
        for (TMessageButton& b : box.Buttons) {
            if (const char16_t* c = TurkishCaption(b.Kind))
                b.Caption = QString::fromUtf16(c);
        }
        box.FocusOn(defaultButton);  // a button the box lacks changes nothing
        return ShowMessageBox(box);
    });
}

namespace {
// Only the value is shared, with no ordering against other data, so relaxed loads and stores are
// enough.
std::atomic<int> gBaglantiBeklemesi{kBaglantiBeklemeMs};
}  // namespace

int BaglantiBeklemesi() { return gBaglantiBeklemesi.load(std::memory_order_relaxed); }

// A negative value is clamped: -5 stores 0.
void BaglantiBeklemesiAyarla(int ms) { gBaglantiBeklemesi.store(std::max(ms, 0), std::memory_order_relaxed); }

bool BaglantiKur(TSQLConnection* con, int report)
{
    if (!con)
        return false;
    // Closing first makes every attempt start from a closed connection.
    con->Close();
    bool open = false;
    int failures = 0;
    // The pause follows every failure, the last one included: with 11 attempts and 500 ms, a
    // complete failure waits about 5.5 s in pauses alone.
    while (!open && failures < kBaglantiDenemeSayisi) {
        try {
            con->Open();
            open = true;
        } catch (...) {
            const QString text = gui::ExceptionText(std::current_exception());
            // Each failed attempt's text is shown whatever report says.
            ShowMessage(text);
            con->Close();
            ++failures;
            {
                const rtl::TWaitScope wait;  // the pause between attempts holds the caller too
                QThread::msleep(static_cast<unsigned long>(BaglantiBeklemesi()));
            }
        }
    }
    // Only report = 1 adds the final message; any other value, such as 0, stays silent.
    if (!open && report == 1)
        MesajGoster(kBaglantiKurulamiyor, mtError, mbOKOnly, mbOK);
    // Connected is checked too, so an Open that returned without a live connection still counts as
    // a failure.
    return open && con->Connected();
}

namespace {

// FormatFloat, the regional thousands separators out, and back to a Double with the same
// regional settings.
double RoundByFormat(double value, const QString& format)
{
    const QLocale locale;
    // If the formatted text is "1.234,57", removing the group separator gives "1234,57" and
    // replacing the decimal point gives "1234.57", which parses to 1234.57.
    QString text = FormatFloat(format, value, locale);
    const QString group = locale.groupSeparator();
    if (!group.isEmpty())
        text.remove(group);
    const QString decimal = locale.decimalPoint();
    if (decimal != QLatin1String("."))
        text.replace(decimal, QStringLiteral("."));
    double result = 0;
    // Text that does not parse returns the input unrounded.
    if (!rtl::TryTextToDouble(text, result))
        return value;  // NAN and INF come back as they went
    return result;
}

int HexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    // -1 marks a character that is not a hexadecimal digit.
    return -1;
}

}  // namespace

double Yuvarla(double value) { return RoundByFormat(value, QStringLiteral("#,###,##.00")); }

double Yuvarla3(double value) { return RoundByFormat(value, QStringLiteral("#,###,##.000")); }

std::unique_ptr<TMemoryStream> HexAkimaCevir(const QString& hex)
{
    QByteArray bytes;
    // One byte per pair, rounded up: 5 digits give 3 bytes.
    bytes.reserve((hex.size() + 1) / 2);
    for (qsizetype i = 0; i < hex.size(); i += 2) {
        // At an odd end, mid returns a single character, so "ABC" gives the bytes 0xAB and 0x0C.
        const QString pair = hex.mid(i, 2);
        int value = 0;
        for (QChar c : pair) {
            const int d = HexDigit(c);
            if (d < 0)
                throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(QLatin1Char('$') + pair));
            value = value * 16 + d;
        }
        bytes.append(static_cast<char>(value));
    }
    auto stream = std::make_unique<TMemoryStream>(std::move(bytes));
    // Rewound so a reader starts at the first byte.
    stream->SetPosition(0);
    return stream;
}

bool AkimKopyala(TStream* akim, qint64 boy, QByteArray& kopya)
{
    kopya.clear();
    // A null stream or a size of 0 returns false and leaves the copy empty.
    if (!akim || boy == 0) return false;
    akim->SetPosition(0);
    char tampon[1024];
    for (;;) {
        const qint64 n = akim->Read(tampon, sizeof tampon);
        if (n > 0) kopya.append(tampon, n);
        // A short read ends the loop; a stream whose length is a multiple of 1024 ends on a read
        // that returns 0.
        if (n < qint64(sizeof tampon)) break;
    }
    // On a size mismatch the function returns false, but the bytes read stay in kopya.
    return kopya.size() == boy;
}
