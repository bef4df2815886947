// The login's choice of the customer account for users of customer types 1 and 2.
#include "girisformu.h"

// The customer-selection form (Tseccari) is created here with the login form as owner,
// given bagim and Bilgim, its basket count and order-state counters written, shown
// modally; the program ends unless it is confirmed. Until that form exists the login goes
// on with the account of the login record.
void Tgirisform::CariSecimiYap() {}
