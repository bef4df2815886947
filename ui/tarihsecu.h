#pragma once
// "Tarih Seç": one date or two for a report. The caller may hide the second label and
// picker; "Seç" confirms, closing the window cancels (there is no cancel button).
#include <QDialog>

#include <memory>

#include "platform/widgets/label.h"

class QPushButton;
class DatePicker;
namespace Ui { class Ttarihsec; }

class Ttarihsec : public QDialog {
    Q_OBJECT
public:
    explicit Ttarihsec(QWidget* AOwner);
    ~Ttarihsec() override;

    std::unique_ptr<Ui::Ttarihsec> ui;
    TLabel* Label1;
    DatePicker* DateTimePicker1;
    TLabel* Label2;
    DatePicker* DateTimePicker2;
    QPushButton* Button1;  // "Seç"

    void FormCreate();
    void Button1Click();
};
