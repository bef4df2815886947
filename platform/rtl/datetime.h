#pragma once
// Dates of the wire: a Double counting days from 30 December 1899, the time of day as its
// fraction. Negative values count back from that day; their fraction is still the time of
// day (-1.25 is 29 December 1899, 06:00).
#include <QDate>
#include <QDateTime>
#include <QTime>

using TDateTime = double;

namespace rtl {

// 30 December 1899, day 0.
QDate DateTimeEpoch();

// Whole days of a date (its time is midnight).
TDateTime DateToDateTime(QDate date);
// The time of day as a fraction of a day (12:00 is 0.5).
TDateTime TimeToDateTime(QTime time);
// Date and time without any time-zone shift: the wall-clock fields are taken as they stand.
TDateTime QDateTimeToDateTime(const QDateTime& value);

// The date part: the whole days of the value (the fraction of a negative value is still
// the time of that day).
QDate DateTimeToDate(TDateTime value);
// The time part, rounded to the millisecond.
QTime DateTimeToTime(TDateTime value);
// Local wall-clock date and time; an invalid QDateTime for values out of range or not finite.
QDateTime DateTimeToQDateTime(TDateTime value);

}  // namespace rtl
