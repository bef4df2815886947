/*
 * Converts between Qt dates and times and a Double of days counted from 30 December 1899, with the
 * time of day as its fraction. The three conversions back to Qt share Split, so a value that is
 * not finite or is out of range gives an invalid Qt value from each of them.
 */
#include "platform/rtl/datetime.h"

#include <cmath>

namespace rtl {

namespace {
constexpr qint64 MsPerDay = 86400000;
}

QDate DateTimeEpoch()
{
    return QDate(1899, 12, 30);
}

TDateTime DateToDateTime(QDate date)
{
    if (!date.isValid())
        return 0;
    // daysTo is negative for dates before the epoch, so 29 December 1899 gives -1.
    return double(DateTimeEpoch().daysTo(date));
}

TDateTime TimeToDateTime(QTime time)
{
    if (!time.isValid())
        return 0;
    return double(time.msecsSinceStartOfDay()) / double(MsPerDay);
}

TDateTime QDateTimeToDateTime(const QDateTime& value)
{
    if (!value.isValid())
        return 0;
    const double days = DateToDateTime(value.date());
    const double fraction = TimeToDateTime(value.time());
    // Before day 0 the fraction still counts forward into the day: -1.25 is 29.12.1899 06:00.
    return days < 0 ? days - fraction : days + fraction;
}

namespace {
// Splits into whole days and milliseconds of the day, rounding to the millisecond.
bool Split(TDateTime value, qint64& days, qint64& ms)
{
    if (!std::isfinite(value) || std::fabs(value) > 3.0e6)  // beyond year 9999 either way
        return false;
    double whole = std::trunc(value);
    // The fraction is taken without its sign, so -1.25 gives ms 21600000 (06:00) and days -1.
    ms = std::llround(std::fabs(value - whole) * double(MsPerDay));
    // Rounding can reach a whole day (0.99999999999 gives 86400000 ms); one day is then carried
    // away from zero and ms restarts at 0.
    if (ms >= MsPerDay) {
        ms -= MsPerDay;
        whole += value < 0 ? -1 : 1;
    }
    days = qint64(whole);
    return true;
}
}  // namespace

QDate DateTimeToDate(TDateTime value)
{
    qint64 days = 0, ms = 0;
    if (!Split(value, days, ms))
        return {};
    return DateTimeEpoch().addDays(days);
}

QTime DateTimeToTime(TDateTime value)
{
    qint64 days = 0, ms = 0;
    if (!Split(value, days, ms))
        return {};
    return QTime::fromMSecsSinceStartOfDay(int(ms));
}

QDateTime DateTimeToQDateTime(TDateTime value)
{
    qint64 days = 0, ms = 0;
    if (!Split(value, days, ms))
        return {};
    return QDateTime(DateTimeEpoch().addDays(days), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

}  // namespace rtl
