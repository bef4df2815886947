#pragma once
// A date box with a drop-down calendar. It holds a TDateTime (days since 30 December
// 1899, the time of day as the fraction): Date() is the whole day, DateTime() keeps the
// time it was given. A new picker holds the current date and time.
#include "platform/rtl/datetime.h"

#include <QDateEdit>

class DatePicker : public QDateEdit {
    Q_OBJECT
public:
    explicit DatePicker(QWidget* parent = nullptr);

    TDateTime Date() const;
    void SetDate(TDateTime value);
    TDateTime DateTime() const;
    void SetDateTime(TDateTime value);

Q_SIGNALS:
    void Changed();

private:
    TDateTime FTime = 0;  // fraction of the day kept beside the date
};
