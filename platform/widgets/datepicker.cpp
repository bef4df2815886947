/*
 * Bridges QDateEdit and TDateTime: the widget holds only the day, FTime keeps the time-of-day
 * fraction last given to SetDateTime, and DateTime() adds that fraction back onto Date(); Changed
 * follows each dateChanged.
 */
#include "platform/widgets/datepicker.h"

#include <cmath>

DatePicker::DatePicker(QWidget* parent) : QDateEdit(parent)
{
    setCalendarPopup(true);
    setDisplayFormat(QStringLiteral("dd.MM.yyyy"));
    setMinimumDate(QDate(1900, 1, 1));
    setMaximumDate(QDate(9999, 12, 31));
    SetDateTime(rtl::QDateTimeToDateTime(QDateTime::currentDateTime()));
    connect(this, &QDateEdit::dateChanged, this, &DatePicker::Changed);
}

TDateTime DatePicker::Date() const { return rtl::DateToDateTime(date()); }

void DatePicker::SetDate(TDateTime value)
{
    const QDate d = rtl::DateTimeToDate(value);
    if (d.isValid())
        setDate(d);
}

TDateTime DatePicker::DateTime() const { return Date() + FTime; }

void DatePicker::SetDateTime(TDateTime value)
{
    // A non-finite value, or one with no valid date, changes neither the date nor the kept time;
    // SetDate leaves FTime alone in every case.
    if (!std::isfinite(value))
        return;
    const QDate d = rtl::DateTimeToDate(value);
    if (!d.isValid())
        return;
    FTime = rtl::TimeToDateTime(rtl::DateTimeToTime(value));
    setDate(d);
}
