#pragma once
// The JSON encoding of values on the wire (docs/protocol.md). The client's commands and
// the stand-in server both use these routines, so the two sides cannot drift apart.
// Units: dbxwire.cpp (values and tables written, simple values read), dbxjsonparse.cpp
// (texts parsed), dbxtableread.cpp (tables read), dbxearlycolumns.cpp (large answers
// split, their columns read while they arrive), with dbxcolumnscan (the scan that finds
// the columns), dbxfastcolumn (the one-pass column reader) and dbxcolumnreaders (the
// threads that read columns).
#include "platform/dbx/dbxtable.h"
#include "platform/dbx/dbxtransport.h"
#include "platform/dbx/jsondocumentbuilder.h"
#include "platform/rtl/exception.h"

#include <QByteArray>
#include <QString>
#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <memory>
#include <string>
#include <vector>

// The server's answer does not follow the protocol: not JSON, wrong shape, wrong kind of
// value, missing or extra values.
ZELVO_EXCEPTION(EDBXProtocolError, EDBXError)

namespace dbx::wire {

using TWriter = rapidjson::Writer<rapidjson::StringBuffer, rapidjson::UTF8<>, rapidjson::UTF8<>,
                                  rapidjson::CrtAllocator, rapidjson::kWriteNanAndInfFlag>;

// Parse flags for everything that arrives: no recursion (deep nesting cannot exhaust
// the stack), numbers read back to the very double the writer wrote, NaN/Infinity
// accepted as the writer emits them. Parse and ParseInsitu read the numbers with a
// conversion of their own (from_chars), not with RapidJSON's full-precision path.
constexpr unsigned kParseFlags =
    rapidjson::kParseIterativeFlag | rapidjson::kParseFullPrecisionFlag | rapidjson::kParseNanAndInfFlag;

// RapidJSON 1.1.0's full-precision number conversion reads outside its buffers for
// numbers with hundreds of digits (0.000...0001 with 400 zeros crashes it). No value of
// ours needs more than a few dozen digits, so text holding a longer number is refused
// before it reaches the parser. Strings are skipped: digits inside them are harmless.
constexpr size_t kMaxNumberDigits = 100;
// Objects and arrays nested deeper than this are refused (kParseErrorTermination): no
// answer or request of the protocol nests more than a handful of levels.
constexpr size_t kMaxNestingDepth = json::kMaxNestingDepth;
bool NumbersAreSafe(const char* text, size_t length);

// Every JSON text from the network is parsed with one of these two: kParseFlags, the
// check above, numbers converted by from_chars. A failure returns the error (code and
// offset in `text`) and leaves `doc` with a parse error of its own, so that
// doc.HasParseError() tells it too; a refused number is kParseErrorNumberTooBig.
rapidjson::ParseResult Parse(rapidjson::Document& doc, const char* text, size_t length);
rapidjson::ParseResult ParseInsitu(rapidjson::Document& doc, char* text);  // text ends with '\0'

void WriteString(TWriter& w, const QString& s);
void WriteBytes(TWriter& w, const QByteArray& bytes);  // base64 text
void WriteTable(TWriter& w, const TDBXTable& table);    // JSON table (column-major)
std::string EncodeTable(const TDBXTable& table);

QString ToQString(const rapidjson::Value& s);  // s must be a string
// Decoders raise EDBXProtocolError naming `what` (e.g. "result of TServerMethods1.X").
QByteArray ReadBytes(const rapidjson::Value& v, const QString& what);

constexpr size_t kSplitThreshold = size_t(1) << 20;

// Column arrays of the JSON tables of a large answer, left in the answer's text and parsed
// later by the table reader, several columns at a time (see SplitAnswer). In the
// rest of the answer each such column array is replaced by its index here.
struct TDetachedColumns {
    struct TRegion {
        size_t Begin, End;  // the column array's brackets, both included
    };
    // A column read while the answer was still arriving (TEarlyColumns), for the type and
    // row count it was read as; Ok false when the one-pass reader gave up on it.
    struct TPrepared {
        TFieldType Type = TFieldType::String;
        quint64 Rows = 0;
        bool Ok = false;
        TDBXTable::TColumnData Data;
    };
    char* Base = nullptr;  // the answer's text; regions are parsed in place
    std::vector<TRegion> Regions;
    std::vector<bool> Used;  // each detached column belongs to exactly one table cell
    std::vector<std::unique_ptr<TPrepared>> Prepared;  // per region, or empty
    QString Who;             // for error texts
};

// Reads the column arrays of a large answer's tables while the answer is still arriving,
// on the column readers' threads, so that little is left to do once the last byte is in: the
// transport tells it of every piece of the body (on the calling thread, which scans the
// piece at once), it finds the columns with the same scan as SplitAnswer and has each
// complete one read, as the column's type and the row count stated before the "data"
// member give it, into storage of its own. What it read is used only for the very text, type and row count it was read as;
// everything else is read after the transfer as without it. Threads start only for an
// answer that announces at least `threshold` bytes.
class TEarlyColumns : public IAnswerWatcher {
public:
    explicit TEarlyColumns(size_t threshold = kSplitThreshold);
    ~TEarlyColumns() override;  // waits for its threads
    TEarlyColumns(const TEarlyColumns&) = delete;
    TEarlyColumns& operator=(const TEarlyColumns&) = delete;

    void Announced(size_t length) override;
    void Arrived(const std::string& body) override;
    void Moving() override;
    // The body is complete: reads what is still to read, waits for the threads and ends
    // the scan. The columns are then taken over by SplitAnswer.
    void Finish(const std::string& body);

private:
    friend bool SplitAnswer(std::string&, std::string&, TDetachedColumns&, const QString&, size_t, TEarlyColumns*);
    struct Impl;
    std::unique_ptr<Impl> d;
};

// For an answer {"result":[...]} of at least kSplitThreshold bytes whose result values
// include JSON tables: finds the column arrays of those tables and writes the rest of
// the answer to `skeleton`. Returns false (and touches nothing) when there is nothing
// worth splitting. `body` must outlive the reading of the tables.
// `threshold` replaces kSplitThreshold; with 0 every column array is split off, however
// small (tests and the fuzzer reach the split path with small answers that way).
// `early`: the columns read while the body arrived (the body must be the very text it saw).
bool SplitAnswer(std::string& body, std::string& skeleton, TDetachedColumns& columns, const QString& who,
                 size_t threshold = kSplitThreshold, TEarlyColumns* early = nullptr);

// Detached columns are read by a one-pass reader of the common values where it can, with
// the general reader taking over wherever that one is not certain; tests and the fuzzer
// switch the one-pass reader off to check that both read every column alike. On unless
// switched off.
void SetColumnShortCut(bool on);

// The scan that finds a large answer's columns runs over 32-byte words where the processor
// has them, over 16-byte ones otherwise; tests and the fuzzer switch the wide words off to
// check that both find the same columns. On unless switched off.
void SetWideScan(bool on);

// The most rows a JSON table may state: a dataset counts its rows in an int.
constexpr qint64 kMaxTableRows = 2147483647;

// `detached`: the columns split off the answer that holds `v` (nullptr when none).
// A table's "rowCount" must be what its columns hold: 0 without columns, never more than
// a column's text can describe, at most kMaxTableRows; else EDBXProtocolError.
TDBXTable ReadTable(const rapidjson::Value& v, const QString& what, TDetachedColumns* detached = nullptr);

// Name of a JSON value's kind for error texts ("string", "number", "null", ...).
const char* JsonKindName(const rapidjson::Value& v);

}  // namespace dbx::wire
