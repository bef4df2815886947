#pragma once
// Values of a grid row read as the forms read them: a number from a cell that holds no
// number (a null, a text such as "abc") raises EConvertError, so a command built from the
// row is never sent with a made-up 0; a text from a null is empty.
#include "platform/data/clientdataset.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/floattext.h"

#include <QLocale>
#include <QString>
#include <QVariant>
#include <cmath>

namespace zui {

inline double HucreSayi(const QVariant& v, const QString& alan)
{
    if (!v.isValid() || v.isNull())
        throw EConvertError(QStringLiteral("Could not convert variant of type (Null) into type (Double): %1").arg(alan));
    double d = 0;
    bool ok = false;
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString s = v.toString().trimmed();
        d = QLocale().toDouble(s, &ok);
        if (!ok) ok = rtl::TryTextToDouble(s, d);
        break;
    }
    case QMetaType::QByteArray:
        ok = false;
        break;
    default:
        d = v.toDouble(&ok);
        break;
    }
    if (!ok || !std::isfinite(d))
        throw EConvertError(QStringLiteral("'%1' is not a valid floating point value: %2").arg(v.toString(), alan));
    return d;
}

// Whole numbers: a fraction is rounded to the nearest, a half to the even one (the
// platform's conversion); values outside 32 bits raise.
inline int HucreTamSayi(const QVariant& v, const QString& alan)
{
    const double d = std::nearbyint(HucreSayi(v, alan));
    if (d < -2147483648.0 || d > 2147483647.0)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value: %2").arg(v.toString(), alan));
    return int(d);
}

inline QString HucreYazi(const QVariant& v)
{
    return (!v.isValid() || v.isNull()) ? QString() : v.toString();
}

// Moves `ds` to the row whose `alan` holds `deger`. A row that is not found raises
// EDatabaseError: a command is never built from the row that happened to be current.
inline void SatiraGit(TClientDataSet* ds, const QString& alan, const QVariant& deger)
{
    if (!ds->Locate(alan, deger))
        throw EDatabaseError(QStringLiteral("Record not found: %1 = %2").arg(alan, deger.toString()));
}

}  // namespace zui
