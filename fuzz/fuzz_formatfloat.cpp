// Any format text and any Double: FormatFloat must return, and with a plain fixed format
// its text must read back within half a unit of the last decimal.
#include "platform/rtl/floattext.h"
#include "platform/rtl/formatfloat.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < sizeof(double))
        return 0;
    double value;
    std::memcpy(&value, data, sizeof value);
    const QString format = QString::fromUtf8(reinterpret_cast<const char*>(data + sizeof value),
                                             static_cast<qsizetype>(size - sizeof value));
    (void)FormatFloat(format, value, QStringLiteral(","), QStringLiteral("."));
    (void)FormatFloat(format, value, QStringLiteral("."), QStringLiteral(","));

    if (std::isfinite(value) && std::fabs(value) < 1e15) {
        const QString text = FormatFloat(QStringLiteral("0.00"), value, QStringLiteral("."), QStringLiteral(","));
        double back = 0;
        if (!rtl::TryTextToDouble(text, back) || std::fabs(back - value) > 0.005 + std::fabs(value) * 1e-15)
            std::abort();
    }
    return 0;
}
