// Main window: the reports dialog ("Raporlar") and choosing another customer account
// ("Başka Cari Seç").
#include "ui/Unit1.h"

// Until the reports dialog and the customer selection exist, both items do nothing.
void TForm1::R1Click() {}

void TForm1::musteritusClick()
{
    BaskaCariSec();
}

void TForm1::BaskaCariSec() {}
