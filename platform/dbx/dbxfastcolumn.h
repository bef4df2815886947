#pragma once
// The one-pass reader of a detached column's plainest values (see dbxfastcolumn.cpp).
// Part of the wire unit, not for other callers.
#include "platform/dbx/dbxtable.h"

#include <cstddef>

namespace dbx::wire {

// Whether the one-pass reader reads columns of this type at all.
bool FastColumnHandles(TFieldType type);
// Reads the column array text[0, length) of `rows` values of `type` into `out`; false
// when it is not certain of the outcome (the general reader then reads the column).
bool ReadColumnFast(const char* text, size_t length, TFieldType type, size_t rows, TDBXTable::TColumnData& out);

}  // namespace dbx::wire
