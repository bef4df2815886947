#pragma once
// The 32 x 32 tab pictures of the main window's page control, drawn at start-up (no
// picture files to ship). Index -> picture: 0 stock list (shelves), 1 account statement
// (ledger), 3 previous orders (clock), 5 announcements (megaphone), 6 campaign (percent
// tag), 7 balances (scales), 8 basket, 10 new items (star), 20 contact (envelope); the
// indices between them hold a plain page so that every index of the list is valid.
#include "platform/widgets/imagelist.h"

// Fills `images` (32 x 32) with the 21 tab pictures.
void FillTabIcons(TImageList& images);
