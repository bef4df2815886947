/*
 * Builds the date dialog from its generated form. The constructor binds "Seç" to accepting and
 * sets both pickers to today through FormCreate. A caller that only reads the pickers after
 * showing therefore gets today's date when the user changes nothing.
 */
#include "ui/tarihsecu.h"
#include "ui/diyalogyardimci.h"

#include "ui_tarihsecu.h"

#include "platform/gui/guard.h"
#include "platform/rtl/datetime.h"
#include "platform/widgets/datepicker.h"

#include <QDate>

Ttarihsec::Ttarihsec(QWidget* AOwner) : QDialog(AOwner), ui(new Ui::Ttarihsec)
{
    ui->setupUi(this);
    zui::FormuHazirla(this);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    setWindowFlag(Qt::Tool, true);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(13);
    f.setBold(true);
    setFont(f);
    Label1 = ui->Label1;
    DateTimePicker1 = ui->DateTimePicker1;
    Label2 = ui->Label2;
    DateTimePicker2 = ui->DateTimePicker2;
    Button1 = ui->Button1;
    connect(Button1, &QPushButton::clicked, this, gui::Guarded([this](bool) { Button1Click(); }));
    FormCreate();
    DateTimePicker1->setFocus();
}

Ttarihsec::~Ttarihsec() = default;

void Ttarihsec::FormCreate()
{
    // Only the local calendar date is taken, with no time of day, and it is turned into the
    // pickers' TDateTime form.
    const TDateTime bugun = rtl::DateToDateTime(QDate::currentDate());
    DateTimePicker1->SetDate(bugun);
    DateTimePicker2->SetDate(bugun);
}

void Ttarihsec::Button1Click()
{
    accept();
}
