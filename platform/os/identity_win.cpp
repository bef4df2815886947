// The Windows sources of the workstation identity: WMI for the disk serial, NetBIOS for
// the adapter address, the computer and user name calls and WinSock for the address.
#include "platform/os/identity.h"

#ifdef Q_OS_WIN

#include "platform/rtl/exception.h"

// WinSock 1.1 calls (gethostbyname, inet_ntoa) are what the address lookup uses.
#ifndef _WINSOCK_DEPRECATED_NO_WARNINGS
#define _WINSOCK_DEPRECATED_NO_WARNINGS
#endif
#include <winsock2.h>
#include <windows.h>
#include <nb30.h>
#include <objbase.h>
#include <oleauto.h>

#include <cstring>

namespace os {

namespace {

// The HRESULT is shown as eight zero-padded hex digits, so a code of 0x1 reads "failed
// (0x00000001)"; the function never returns.
[[noreturn]] void ComFailure(const char* step, HRESULT hr)
{
    throw Exception(QStringLiteral("%1 failed (0x%2)")
                        .arg(QLatin1String(step))
                        .arg(static_cast<quint32>(hr), 8, 16, QLatin1Char('0')));
}

// Owns one COM reference, released on destruction; copies are deleted so it is never released
// twice. operator& hands out the slot itself for creation calls, without releasing what it holds.
template <class T>
struct TComRef {
    T* p = nullptr;
    TComRef() = default;
    TComRef(const TComRef&) = delete;
    TComRef& operator=(const TComRef&) = delete;
    ~TComRef()
    {
        if (p)
            p->Release();
    }
    T** operator&() { return &p; }
    T* operator->() const { return p; }
};

// VariantClear on destruction frees what the variant holds, so the query text stored in arg needs
// no separate release.
struct TVariant {
    VARIANT v;
    TVariant() { VariantInit(&v); }
    ~TVariant() { VariantClear(&v); }
};

struct TBstr {
    BSTR b;
    explicit TBstr(const QString& s) : b(SysAllocString(reinterpret_cast<const OLECHAR*>(s.utf16()))) {}
    ~TBstr() { SysFreeString(b); }
};

// Late-bound call of a method or property getter through IDispatch.
void Invoke(IDispatch* obj, const wchar_t* name, WORD flags, VARIANT* args, UINT argCount, VARIANT* result)
{
    DISPID id = 0;
    LPOLESTR n = const_cast<LPOLESTR>(name);
    // The name is resolved to a DISPID first, then invoked; a failure at either step throws
    // through ComFailure, so result is only filled on return.
    HRESULT hr = obj->GetIDsOfNames(IID_NULL, &n, 1, LOCALE_USER_DEFAULT, &id);
    if (FAILED(hr))
        ComFailure("IDispatch::GetIDsOfNames", hr);
    DISPPARAMS params{args, nullptr, argCount, 0};
    hr = obj->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result, nullptr, nullptr);
    if (FAILED(hr))
        ComFailure("IDispatch::Invoke", hr);
}

// CoUninitialize runs only when CoInitialize succeeded, which includes the success code for a
// thread already initialised, keeping each success balanced.
struct TComScope {
    HRESULT hr;
    TComScope() : hr(CoInitialize(nullptr)) {}
    ~TComScope()
    {
        if (SUCCEEDED(hr))
            CoUninitialize();
    }
};

}  // namespace

// The bind context and moniker sit in TComRef, so both are released whether the bind returns or
// throws; only obj passes to the caller.
IDispatch* BindMoniker(const QString& moniker)
{
    TComRef<IBindCtx> ctx;
    HRESULT hr = CreateBindCtx(0, &ctx);
    if (FAILED(hr))
        ComFailure("CreateBindCtx", hr);
    TComRef<IMoniker> mk;
    ULONG eaten = 0;
    hr = MkParseDisplayName(ctx.p, reinterpret_cast<LPCOLESTR>(moniker.utf16()), &eaten, &mk);
    if (FAILED(hr))
        ComFailure("MkParseDisplayName", hr);
    IDispatch* obj = nullptr;
    hr = mk->BindToObject(ctx.p, nullptr, IID_IDispatch, reinterpret_cast<void**>(&obj));
    if (FAILED(hr) || !obj)
        ComFailure("IMoniker::BindToObject", hr);
    return obj;
}

QString FirstDiskSerial()
{
    TComScope com;
    TComRef<IDispatch> wmi;
    // wmi is declared after com and so destroyed first, releasing the WMI object before COM is
    // uninitialised.
    wmi.p = BindMoniker(QString::fromUtf16(kWmiMoniker));

    TVariant arg;
    arg.v.vt = VT_BSTR;
    arg.v.bstrVal = SysAllocString(reinterpret_cast<const OLECHAR*>(kWmiDiskQuery));
    TVariant items;
    Invoke(wmi.p, L"ExecQuery", DISPATCH_METHOD, &arg.v, 1, &items.v);
    if (items.v.vt != VT_DISPATCH || !items.v.pdispVal)
        throw Exception(QStringLiteral("ExecQuery returned no collection"));

    TVariant enumVar;
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    HRESULT hr = items.v.pdispVal->Invoke(DISPID_NEWENUM, IID_NULL, LOCALE_USER_DEFAULT,
                                          DISPATCH_METHOD | DISPATCH_PROPERTYGET, &none, &enumVar.v, nullptr, nullptr);
    if (FAILED(hr))
        ComFailure("_NewEnum", hr);
    if (enumVar.v.vt != VT_UNKNOWN && enumVar.v.vt != VT_DISPATCH)
        throw Exception(QStringLiteral("_NewEnum returned no enumerator"));
    TComRef<IEnumVARIANT> en;
    // punkVal is read for both variant kinds; an IDispatch pointer is also an IUnknown pointer in
    // the same union.
    hr = enumVar.v.punkVal->QueryInterface(IID_IEnumVARIANT, reinterpret_cast<void**>(&en));
    if (FAILED(hr))
        ComFailure("IEnumVARIANT", hr);

    QString serial;
    // Every row is read and each overwrites serial, so with several rows the last wins; no rows
    // give an empty text rather than an error.
    for (;;) {
        TVariant item;
        ULONG fetched = 0;
        if (en->Next(1, &item.v, &fetched) != S_OK || fetched == 0)
            break;
        if (item.v.vt != VT_DISPATCH || !item.v.pdispVal)
            continue;
        TVariant value;
        Invoke(item.v.pdispVal, L"SerialNumber", DISPATCH_PROPERTYGET, nullptr, 0, &value.v);
        // A null SerialNumber raises instead of yielding an empty text, and MachineIdentifier then
        // falls back to the adapter address.
        if (value.v.vt == VT_NULL || value.v.vt == VT_EMPTY)
            throw Exception(QStringLiteral("Could not convert variant of type (Null) into type (UnicodeString)"));
        hr = VariantChangeType(&value.v, &value.v, 0, VT_BSTR);
        if (FAILED(hr))
            ComFailure("VariantChangeType", hr);
        serial = QString::fromWCharArray(value.v.bstrVal, static_cast<qsizetype>(SysStringLen(value.v.bstrVal))).toUpper();
    }
    return serial;
}

QString FirstDiskSerialFromSysfs(const QString&, const QString&)
{
    throw Exception(QStringLiteral("No sysfs on this platform"));
}

TNetbios SystemNetbios()
{
    return [](TNcb& n) -> std::uint8_t {
        NCB ncb;
        std::memset(&ncb, 0, sizeof ncb);
        // Only TNcb's fields are copied into a zeroed NCB; the answer lands in the caller's buffer
        // through ncb_buffer, while TNcb's own fields are not updated.
        ncb.ncb_command = n.Command;
        ncb.ncb_lana_num = n.Lana;
        std::memcpy(ncb.ncb_callname, n.CallName, sizeof ncb.ncb_callname);
        ncb.ncb_buffer = n.Buffer;
        ncb.ncb_length = n.Length;
        return static_cast<std::uint8_t>(Netbios(&ncb));
    };
}

QString ComputerName()
{
    // size is 16 on entry, room for 15 characters and the terminator; on success it holds the
    // length without the terminator.
    wchar_t buf[16] = {};
    DWORD size = 16;
    if (!GetComputerNameW(buf, &size))
        return {};
    return QString::fromWCharArray(buf, static_cast<qsizetype>(size));
}

QString UserName()
{
    wchar_t buf[16] = {};
    DWORD size = 16;
    if (!GetUserNameW(buf, &size))  // fails for names longer than 15 characters
        return {};
    // Read up to the terminator rather than by size, since on success size counts the terminator
    // too.
    return QString::fromWCharArray(buf);
}

QString LocalIPv4()
{
    WSADATA wsa;
    // WSACleanup below balances the successful start; the first address of the host's own name is
    // taken, and the loopback text stays when any step fails.
    if (WSAStartup(MAKEWORD(1, 1), &wsa) != 0)
        return QStringLiteral("127.0.0.1");
    QString result = QStringLiteral("127.0.0.1");
    char host[256] = {};
    if (gethostname(host, sizeof host) == 0) {
        if (const hostent* he = gethostbyname(host)) {
            if (he->h_addr_list && he->h_addr_list[0]) {
                in_addr a;
                std::memcpy(&a, he->h_addr_list[0], sizeof a);
                result = QString::fromLatin1(inet_ntoa(a));
            }
        }
    }
    WSACleanup();
    return result;
}

}  // namespace os

#endif  // Q_OS_WIN
