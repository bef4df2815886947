#pragma once
// The scan that finds the column arrays of the JSON tables in a large answer, skipping
// strings whole: used after the transfer (SplitAnswer) and while the answer arrives
// (TEarlyColumns), with the same outcome either way. Part of the wire unit, not for
// other callers.
#include "platform/dbx/dbxwire.h"

#include <cstddef>
#include <vector>

namespace dbx::wire {

using TRegion = TDetachedColumns::TRegion;

// The scan's state: nesting depth and where it stands among a table's "data" arrays.
struct TColumnScan {
    int depth = 0;
    bool inData = false;    // inside the "data" array of a table at result level
    bool inColumn = false;  // inside one of its column arrays
    size_t colBegin = 0;
};

// Finds the column arrays of the tables among the result values: in
// {"result":[ ..., {"columns":..., "data":[ [col0], [col1], ... ]}, ... ]} the arrays at
// depth 5 inside a "data" member at depth 3. Strings are skipped whole, so brackets
// inside texts do not count. The scan may be fed a text while it grows: it then stops
// before a string that is not complete yet and goes on from there with more text, with
// the same outcome as one scan of the whole.
class TColumnScanner {
public:
    explicit TColumnScanner(std::vector<TRegion>& out) : FOut(out) {}

    // Scans p[Pos, n). `final`: the text ends at n. False: the text cannot be JSON.
    bool Run(const char* p, size_t n, bool final);
    size_t Pos() const { return FPos; }
    // Of the table whose "data" array was last entered: where its object starts, where its
    // "data" key starts, and the index in the regions of its first column.
    bool DataSeen() const { return FDataSeen; }
    size_t TableBegin() const { return FTableBegin; }
    size_t DataKeyBegin() const { return FDataKeyBegin; }
    size_t FirstColumn() const { return FFirstColumn; }

private:
    std::vector<TRegion>& FOut;
    TColumnScan FSt;
    bool FDataKey = false;   // the last string was the key "data" of such a table
    bool FAfterKey = false;  // ... and its ':' followed
    bool FFailed = false;
    size_t FPos = 0;
    size_t FObjectBegin = 0;  // the last object entered at depth 3
    size_t FKeyBegin = 0;     // the last string at depth 3
    bool FDataSeen = false;
    size_t FTableBegin = 0, FDataKeyBegin = 0, FFirstColumn = 0;
};

// The columns of a whole text; false when the text cannot be JSON.
bool FindColumns(const char* p, size_t n, std::vector<TRegion>& out);

}  // namespace dbx::wire
