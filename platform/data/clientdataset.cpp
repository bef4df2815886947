/*
 * Implements an in-memory dataset over a dbx::TDBXTable, with typed field access, a current-row
 * cursor with BOF and EOF flags, edit, insert, post and cancel states, and observer notifications.
 * TClientDataSet owns the table and one TField per column. Each TField reads the dataset's table
 * at the cursor FCur and writes it through WriteRow, which throws unless Edit, Insert or Append
 * set dsEdit or dsInsert. Data enters through SetData, SetTable, CopyFromReader or Open from field
 * definitions, and each path ends in Activate, which rebuilds the fields, resets the cursor and
 * signals a reset. Date-times are stored as float day counts from 1899-12-30.
 */
#include "platform/data/clientdataset.h"

#include "platform/data/displayformat.h"
#include "platform/dbx/dbxreader.h"

#include <QLocale>
#include <QTimeZone>
#include <algorithm>
#include <cmath>
#include <limits>

using dbx::TFieldType;

namespace {
// Raised by CheckEditable, and therefore by every field write made while the dataset is in neither
// dsEdit nor dsInsert.
[[noreturn]] void NotEditing()
{
    throw EDatabaseError(QStringLiteral("Dataset not in edit or insert mode"));
}

// Day 0 of every stored date-time value: 1.0 is 1899-12-31 and -1.0 is 1899-12-29.
const QDate kDayZero(1899, 12, 30);

// Round half to even, as the platform's Round does; a value that is no integer raises.
qint64 RoundToInteger(double v)
{
    // nearbyint follows the current rounding mode, which is round-to-nearest-even by default: 2.5
    // gives 2, 3.5 gives 4.
    const double r = std::nearbyint(v);
    // The limits ±9.2e18 lie just inside the qint64 range of about ±9.22e18, so the cast below
    // cannot overflow. NaN and infinity fail the isfinite test.
    if (!std::isfinite(r) || r < -9.2e18 || r > 9.2e18)
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(v));
    return qint64(r);
}

bool IsNumericType(TFieldType t)
{
    return t == TFieldType::Integer || t == TFieldType::LargeInt || t == TFieldType::Float ||
           t == TFieldType::Currency;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Dates

QDateTime DateTimeFromDays(double days)
{
    // The integral part counts days (negative before 1899-12-30); the fraction is the time
    // of day, always positive (the platform's convention for dates before the zero day).
    // Values beyond the years 1..9999 are no date: an invalid QDateTime.
    if (!std::isfinite(days) || days < -693593.0 || days > 2958466.0) return QDateTime();
    // Example: -1.25 gives whole -1 and frac 0.25, which is 1899-12-29 at 06:00. The fraction is
    // read as a time of day and not subtracted.
    const double whole = std::trunc(days);
    double frac = std::fabs(days - whole);
    qint64 ms = qint64(std::llround(frac * 86400000.0));
    qint64 d = qint64(whole);
    // Rounding to milliseconds can reach a full day, e.g. a fraction of 0.9999999999. The carry
    // then moves the day one further from zero: -1.9999999999 becomes day -2 at 00:00.
    if (ms >= 86400000) {
        ms -= 86400000;
        d += (days < 0 ? -1 : 1);
    }
    return QDateTime(kDayZero.addDays(d), QTime::fromMSecsSinceStartOfDay(int(ms)));
}

double DaysFromDateTime(const QDateTime& dt)
{
    // This is the inverse of DateTimeFromDays. For dates before the zero day the time fraction is
    // subtracted, so 1899-12-29 06:00 gives -1 - 0.25 = -1.25.
    const qint64 d = kDayZero.daysTo(dt.date());
    const double frac = double(dt.time().msecsSinceStartOfDay()) / 86400000.0;
    return d >= 0 ? double(d) + frac : double(d) - frac;
}

namespace {
// Qt's long time format names the time zone ("t"); a field's value is the wall-clock time
// the server stored, which belongs to no zone, so the zone letters (and the blank or the
// brackets around them) are left out.
QString WithoutZone(const QString& format)
{
    QString out;
    out.reserve(format.size());
    for (int i = 0; i < format.size();) {
        const QChar c = format[i];
        // Quoted literals are copied whole, so a 't' inside quotes is kept; an unterminated quote
        // runs to the end of the text.
        if (c == u'\'') {
            const int end = format.indexOf(u'\'', i + 1);
            const int stop = end < 0 ? int(format.size()) : end + 1;
            out += format.mid(i, stop - i);
            i = stop;
            continue;
        }
        if (c == u't') {
            while (i < format.size() && format[i] == u't') ++i;
            while (!out.isEmpty() && (out.back().isSpace() || out.back() == u'(')) out.chop(1);
            if (i < format.size() && format[i] == u')') ++i;
            continue;
        }
        out += c;
        ++i;
    }
    // Trimming removes the blank left when the zone stood first, e.g. "t HH:mm" becomes "HH:mm".
    return out.trimmed();
}

// A date-time field without a display format: the regional short date and long time, as
// the platform shows it; a value without a time of day shows the date alone. The C locale
// has no regional form of its own (its short date spells the month in English): it gets
// the day, month and year in digits, as the Excel export writes them.
QString DefaultDateTimeText(const QDateTime& dt)
{
    const QLocale loc;
    const bool c = loc.language() == QLocale::C;
    const QString dateFormat = c ? QStringLiteral("dd.MM.yyyy") : loc.dateFormat(QLocale::ShortFormat);
    QString text = loc.toString(dt.date(), dateFormat);
    // Only exactly 00:00:00.000 counts as no time of day; any other time, even one millisecond,
    // adds the long time.
    if (dt.time().msecsSinceStartOfDay() != 0)
        text += u' ' + loc.toString(dt.time(), WithoutZone(loc.timeFormat(QLocale::LongFormat)));
    return text;
}

// The platform's date-time display format letters (d, m, y, h, n, s, z) as Qt's.
QString DateTimeText(const QDateTime& dt, const QString& format)
{
    if (format.isEmpty()) return DefaultDateTimeText(dt);
    QString qt;
    qt.reserve(format.size());
    // Decides whether 'm' means minutes or month: after an hour letter it is minutes, so "hh:mm"
    // gives "HH:mm", while "dd/mm/yyyy" gives "dd/MM/yyyy". Only letters update this flag, so
    // separators in between do not reset it.
    bool lastWasHour = false;
    for (int i = 0; i < format.size();) {
        const QChar c = format[i].toLower();
        int n = 1;
        while (i + n < format.size() && format[i + n].toLower() == c) ++n;
        // Text in either quote kind becomes a Qt single-quoted literal.
        if (c == u'"' || c == u'\'') {
            const int end = format.indexOf(format[i], i + 1);
            const int stop = end < 0 ? int(format.size()) : end + 1;
            qt += u'\'' + format.mid(i + 1, stop - i - 2) + u'\'';
            i = stop;
            continue;
        }
        QString token;
        switch (c.unicode()) {
        // Runs longer than Qt accepts are capped, e.g. "ddddd" gives "dddd".
        case 'd': token = QString(std::min(n, 4), u'd'); break;
        // One or two y's give a two-digit year; three or more give four digits.
        case 'y': token = n <= 2 ? QStringLiteral("yy") : QStringLiteral("yyyy"); break;
        case 'm': token = lastWasHour ? QString(std::min(n, 2), u'm') : QString(std::min(n, 4), u'M'); break;
        // 'h' always maps to Qt's 24-hour H.
        case 'h': token = QString(std::min(n, 2), u'H'); break;
        case 'n': token = QString(std::min(n, 2), u'm'); break;
        case 's': token = QString(std::min(n, 2), u's'); break;
        // Any run of z gives three-digit milliseconds.
        case 'z': token = QStringLiteral("zzz"); break;
        default:
            // Other letters are quoted so that Qt does not read them as its own format letters;
            // non-letters pass through unchanged.
            if (c.isLetter())
                token = u'\'' + format.mid(i, n) + u'\'';
            else
                token = format.mid(i, n);
        }
        if (c.isLetter()) lastWasHour = (c == u'h');
        qt += token;
        i += n;
    }
    // Formatting uses the default locale, so month and day names follow it.
    return QLocale().toString(dt, qt);
}
}  // namespace

// Returns empty text for a null cell or for a row outside the table. Boolean text is always "True"
// or "False", whatever the display format.
QString FieldDisplayText(const dbx::TDBXTable& table, qsizetype row, int col, const QString& displayFormat)
{
    if (row < 0 || row >= table.RowCount() || table.IsNull(row, col)) return QString();
    switch (table.Column(col).Type) {
    case TFieldType::Integer:
    case TFieldType::LargeInt:
        if (!displayFormat.isEmpty()) return ZFormatFloat(displayFormat, double(table.AsInteger(row, col)));
        return QString::number(table.AsInteger(row, col));
    case TFieldType::Float:
        if (!displayFormat.isEmpty()) return ZFormatFloat(displayFormat, table.AsFloat(row, col));
        return ZFloatToStr(table.AsFloat(row, col));
    case TFieldType::Currency:
        // Currency always goes through ZFormatFloat and defaults to two decimals with thousands
        // separators when no format is set.
        return ZFormatFloat(displayFormat.isEmpty() ? QStringLiteral("#,##0.00") : displayFormat,
                            table.AsFloat(row, col));
    case TFieldType::DateTime: return DateTimeText(DateTimeFromDays(table.AsFloat(row, col)), displayFormat);
    case TFieldType::Boolean: return table.AsBoolean(row, col) ? QStringLiteral("True") : QStringLiteral("False");
    case TFieldType::Blob: return QStringLiteral("(BLOB)");
    case TFieldType::String:
    case TFieldType::Memo: break;
    }
    // String and Memo columns, and any type not listed in the switch, show the table's own text.
    return table.AsString(row, col);
}

// ---------------------------------------------------------------------------------------
// TField

TField::TField(TClientDataSet* dataSet, int index, const dbx::TColumnInfo& info)
    : FDataSet(dataSet), FIndex(index), FName(info.Name), FType(info.Type), FSize(info.Size)
{
}

// Names the field class by column type; a type outside the switch gets "TField".
QString TField::ClassName() const
{
    switch (FType) {
    case TFieldType::String: return QStringLiteral("TStringField");
    case TFieldType::Integer: return QStringLiteral("TIntegerField");
    case TFieldType::LargeInt: return QStringLiteral("TLargeintField");
    case TFieldType::Float: return QStringLiteral("TFloatField");
    case TFieldType::Currency: return QStringLiteral("TCurrencyField");
    case TFieldType::DateTime: return QStringLiteral("TDateTimeField");
    case TFieldType::Boolean: return QStringLiteral("TBooleanField");
    case TFieldType::Memo: return QStringLiteral("TMemoField");
    case TFieldType::Blob: return QStringLiteral("TBlobField");
    }
    return QStringLiteral("TField");
}

// Returns -1 when the dataset has no current row; every reader below then returns its empty value
// instead of touching the table.
qsizetype TField::ReadRow() const { return FDataSet->FCur; }

// Checks the dataset state before returning the row, so a write outside edit or insert throws
// before the table changes.
qsizetype TField::WriteRow() const
{
    FDataSet->CheckEditable(this);
    return FDataSet->FCur;
}

bool TField::IsNull() const
{
    const qsizetype r = ReadRow();
    // Having no current row counts as null.
    return r < 0 || FDataSet->FTable.IsNull(r, FIndex);
}

QString TField::AsString() const
{
    const qsizetype r = ReadRow();
    if (r < 0) return QString();
    // Date-times use the default date-time text, and floats use ZFloatToStr, both without the
    // field's display format, which only DisplayText applies.
    if (FType == TFieldType::DateTime) {
        if (FDataSet->FTable.IsNull(r, FIndex)) return QString();
        return DateTimeText(AsDateTime(), QString());
    }
    if (FType == TFieldType::Float || FType == TFieldType::Currency) {
        if (FDataSet->FTable.IsNull(r, FIndex)) return QString();
        return ZFloatToStr(FDataSet->FTable.AsFloat(r, FIndex));
    }
    return FDataSet->FTable.AsString(r, FIndex);
}

int TField::AsInteger() const
{
    // Only text fields are range-checked here; for other types the value is the one AsLargeInt
    // gives, cast to int.
    const qint64 v = AsLargeInt();
    // A text field reads its text as a 32-bit integer: a longer number is no such value.
    if ((FType == TFieldType::String || FType == TFieldType::Memo) &&
        (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()))
        throw EConvertError(QStringLiteral("'%1' is not a valid integer value").arg(AsString()));
    return int(v);
}

qint64 TField::AsLargeInt() const
{
    const qsizetype r = ReadRow();
    if (r < 0) return 0;
    // A date-time reads as its rounded day count, e.g. 45000.5 (noon) gives 45000 because the tie
    // goes to even. A NaN raises EConvertError.
    if (FType == TFieldType::Float || FType == TFieldType::Currency || FType == TFieldType::DateTime) {
        // A float read as an integer is rounded half to even, as the platform's Round does.
        return RoundToInteger(FDataSet->FTable.AsFloat(r, FIndex));
    }
    return FDataSet->FTable.AsInteger(r, FIndex);
}

double TField::AsFloat() const
{
    const qsizetype r = ReadRow();
    if (r < 0) return 0.0;
    return FDataSet->FTable.AsFloat(r, FIndex);
}

QDateTime TField::AsDateTime() const
{
    const qsizetype r = ReadRow();
    // A null value or a missing row gives the zero day at midnight, not an invalid QDateTime.
    if (r < 0 || FDataSet->FTable.IsNull(r, FIndex)) return QDateTime(kDayZero, QTime(0, 0));
    // Text is tried as an ISO date-time with milliseconds, then as the locale's short date-time,
    // then as the short date alone at midnight. Anything else raises.
    if (FType == TFieldType::String || FType == TFieldType::Memo) {
        const QString t = FDataSet->FTable.AsString(r, FIndex).trimmed();
        QDateTime dt = QDateTime::fromString(t, Qt::ISODateWithMs);
        if (!dt.isValid()) dt = QLocale().toDateTime(t, QLocale::ShortFormat);
        if (!dt.isValid()) {
            const QDate d = QLocale().toDate(t, QLocale::ShortFormat);
            if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
        }
        if (!dt.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(t));
        return dt;
    }
    return DateTimeFromDays(FDataSet->FTable.AsFloat(r, FIndex));
}

bool TField::AsBoolean() const
{
    const qsizetype r = ReadRow();
    if (r < 0) return false;
    return FDataSet->FTable.AsBoolean(r, FIndex);
}

QByteArray TField::AsBytes() const
{
    const qsizetype r = ReadRow();
    if (r < 0) return QByteArray();
    return FDataSet->FTable.AsBytes(r, FIndex);
}

QVariant TField::Value() const
{
    const qsizetype r = ReadRow();
    if (r < 0 || FDataSet->FTable.IsNull(r, FIndex)) return QVariant();
    // Date-time fields give a QDateTime, not the stored day count; all other types give the
    // table's raw value.
    if (FType == TFieldType::DateTime) return QVariant(AsDateTime());
    return FDataSet->FTable.Value(r, FIndex);
}

void TField::SetAsString(const QString& v)
{
    const qsizetype r = WriteRow();
    // Accepts ISO text or the locale's short date-time, but not a date alone, unlike AsDateTime.
    // The value is stored as a day count.
    if (FType == TFieldType::DateTime) {
        QDateTime dt = QDateTime::fromString(v.trimmed(), Qt::ISODateWithMs);
        if (!dt.isValid()) dt = QLocale().toDateTime(v.trimmed(), QLocale::ShortFormat);
        if (!dt.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(v));
        FDataSet->FTable.SetFloat(r, FIndex, DaysFromDateTime(dt));
    } else if ((FType == TFieldType::String) && v.isEmpty()) {
        FDataSet->FTable.SetNull(r, FIndex);  // an empty text is a null string field
    } else if (IsNumericType(FType) && v.trimmed().isEmpty()) {
        FDataSet->FTable.SetNull(r, FIndex);
    } else {
        FDataSet->FTable.SetString(r, FIndex, v);
    }
    // Every field write tells observers that the current row changed.
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

void TField::SetAsInteger(qint64 v)
{
    const qsizetype r = WriteRow();
    FDataSet->FTable.SetInteger(r, FIndex, v);
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

void TField::SetAsFloat(double v)
{
    const qsizetype r = WriteRow();
    // Integer columns round half to even, e.g. 2.5 gives 2 and 3.5 gives 4; a non-finite value
    // raises.
    if (FType == TFieldType::Integer || FType == TFieldType::LargeInt)
        FDataSet->FTable.SetInteger(r, FIndex, RoundToInteger(v));
    else
        FDataSet->FTable.SetFloat(r, FIndex, v);
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

void TField::SetAsBoolean(bool v)
{
    const qsizetype r = WriteRow();
    FDataSet->FTable.SetBoolean(r, FIndex, v);
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

void TField::SetAsDateTime(const QDateTime& v)
{
    const qsizetype r = WriteRow();
    // Text columns get ISO text, which carries seconds but no milliseconds.
    if (FType == TFieldType::String || FType == TFieldType::Memo)
        FDataSet->FTable.SetString(r, FIndex, v.toString(Qt::ISODate));
    else
        FDataSet->FTable.SetFloat(r, FIndex, DaysFromDateTime(v));
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

void TField::SetAsBytes(const QByteArray& v)
{
    const qsizetype r = WriteRow();
    FDataSet->FTable.SetBytes(r, FIndex, v);
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

void TField::SetValue(const QVariant& v)
{
    // QDateTime and QDate values go through SetAsDateTime, with a QDate taken as midnight. Null or
    // other variants go straight to the table.
    if (v.isValid() && !v.isNull() && v.typeId() == QMetaType::QDateTime) {
        SetAsDateTime(v.toDateTime());
        return;
    }
    if (v.isValid() && !v.isNull() && v.typeId() == QMetaType::QDate) {
        SetAsDateTime(QDateTime(v.toDate(), QTime(0, 0)));
        return;
    }
    const qsizetype r = WriteRow();
    FDataSet->FTable.SetValue(r, FIndex, v);
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

void TField::Clear()
{
    const qsizetype r = WriteRow();
    FDataSet->FTable.SetNull(r, FIndex);
    FDataSet->Notify([r](IDataSetObserver* o) { o->RowChanged(r); });
}

QString TField::DisplayText() const
{
    const qsizetype r = ReadRow();
    if (r < 0) return QString();
    // The field's display format is applied here, unlike AsString.
    return FieldDisplayText(FDataSet->FTable, r, FIndex, FDisplayFormat);
}

// ---------------------------------------------------------------------------------------
// TClientDataSet

TClientDataSet::TClientDataSet(QObject* parent) : QObject(parent) {}

// The observer list is copied and cleared first, so an observer that calls RemoveObserver from
// DataSetDestroyed does not alter the list being walked.
TClientDataSet::~TClientDataSet()
{
    // A grid model may outlive its dataset: it must drop its pointer now.
    auto observers = FObservers;
    FObservers.clear();
    for (auto* o : observers) o->DataSetDestroyed();
}

// Field definitions change only while closed. Open uses them when the table has no columns, and
// CopyFromReader always puts them first.
void TClientDataSet::AddFieldDef(const QString& name, TFieldType type, int size)
{
    if (Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    FFieldDefs.push_back(dbx::TColumnInfo{name, type, size});
}

void TClientDataSet::ClearFieldDefs()
{
    if (Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an open dataset"));
    FFieldDefs.clear();
}

void TClientDataSet::CheckActive() const
{
    if (!Active()) throw EDatabaseError(QStringLiteral("Cannot perform this operation on a closed dataset"));
}

void TClientDataSet::CheckEditable(const TField* f) const
{
    // The field is unused; only the dataset state decides whether a write is allowed.
    Q_UNUSED(f);
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) NotEditing();
}

// Destroys every TField and creates new ones, so pointers from Fields or FieldByName become
// invalid after any Activate or Close.
void TClientDataSet::RebuildFields()
{
    FFields.clear();
    FFields.reserve(size_t(FTable.ColumnCount()));
    for (int c = 0; c < FTable.ColumnCount(); ++c)
        FFields.push_back(std::make_unique<TField>(this, c, FTable.Column(c)));
}

// Shared by every load path: it puts the cursor on the first row (or -1 when empty), drops any
// edit backup and sends one reset.
void TClientDataSet::Activate()
{
    RebuildFields();
    FState = TDataSetState::dsBrowse;
    FEditBackup.clear();
    FCur = FTable.RowCount() > 0 ? 0 : -1;
    FBof = true;
    FEof = FTable.RowCount() == 0;
    NotifyReset();
}

void TClientDataSet::Open()
{
    if (Active()) return;
    // The definitions are used only when the table has no columns; with neither columns nor
    // definitions, Open fails.
    if (FTable.ColumnCount() == 0) {
        if (FFieldDefs.empty())
            throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
        for (const auto& d : FFieldDefs) FTable.AddColumn(d.Name, d.Type, d.Size);
    }
    Activate();
}

void TClientDataSet::Close()
{
    // Returns early when there is nothing to close. Otherwise the table loses its columns and
    // rows, and the fields are destroyed.
    if (!Active() && FTable.ColumnCount() == 0) return;
    FTable.ClearAll();
    FFields.clear();
    FEditBackup.clear();
    FState = TDataSetState::dsInactive;
    FCur = -1;
    FBof = FEof = true;
    NotifyReset();
}

void TClientDataSet::EmptyDataSet()
{
    CheckActive();
    // Keeps the columns and the TField objects, so existing field pointers stay valid; only the
    // rows go.
    FTable.ClearRows();
    FEditBackup.clear();
    FState = TDataSetState::dsBrowse;
    FCur = -1;
    FBof = FEof = true;
    NotifyReset();
}

int TClientDataSet::RecordCount() const { return Active() ? int(FTable.RowCount()) : 0; }

void TClientDataSet::CheckBrowseMove()
{
    // Moving the cursor first posts a pending edit or insert, keeping the values already written.
    CheckActive();
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) Post();
}

void TClientDataSet::SetCursor(qsizetype row)
{
    // Notifies only on a real change; Cancel and Delete set FCur to -2 first so that the
    // notification always goes out.
    if (row == FCur) return;
    FCur = row;
    Notify([row](IDataSetObserver* o) { o->CurrentChanged(row); }, true);
}

void TClientDataSet::First()
{
    CheckBrowseMove();
    SetCursor(FTable.RowCount() > 0 ? 0 : -1);
    FBof = true;
    FEof = FTable.RowCount() == 0;
}

void TClientDataSet::Last()
{
    CheckBrowseMove();
    // On an empty table this sets the cursor to -1.
    SetCursor(FTable.RowCount() - 1);
    FEof = true;
    FBof = FTable.RowCount() == 0;
}

void TClientDataSet::Next()
{
    CheckBrowseMove();
    // At the last row the cursor stays put and only EOF is set, e.g. with 3 rows at row 2, Next
    // leaves row 2 with EOF true.
    if (FCur + 1 < FTable.RowCount()) {
        SetCursor(FCur + 1);
        FEof = false;
    } else {
        FEof = true;
    }
    FBof = FTable.RowCount() == 0;
}

void TClientDataSet::Prior()
{
    CheckBrowseMove();
    // At row 0 the cursor stays and BOF is set; EOF clears unless the table is empty.
    if (FCur > 0) {
        SetCursor(FCur - 1);
        FBof = false;
    } else {
        FBof = true;
    }
    FEof = FTable.RowCount() == 0;
}

// One-based, and 0 when the dataset is closed or has no current row.
int TClientDataSet::RecNo() const { return Active() && FCur >= 0 ? int(FCur + 1) : 0; }

void TClientDataSet::SetRecNo(int recNo)
{
    CheckBrowseMove();
    // An out-of-range number is ignored without error, though any pending edit has already been
    // posted.
    if (recNo < 1 || recNo > FTable.RowCount()) return;
    SetCursor(recNo - 1);
    FBof = FEof = false;
}

TField* TClientDataSet::Fields(int i) const
{
    if (i < 0 || i >= FieldCount()) throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(i));
    return FFields[size_t(i)].get();
}

TField* TClientDataSet::FindField(const QString& name) const
{
    // Matches names case-insensitively with a linear scan; the first of any duplicate names wins.
    for (const auto& f : FFields)
        if (f->FName.compare(name, Qt::CaseInsensitive) == 0) return f.get();
    return nullptr;
}

TField* TClientDataSet::FieldByName(const QString& name) const
{
    TField* f = FindField(name);
    if (!f) throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
    return f;
}

void TClientDataSet::Edit()
{
    CheckActive();
    // Calling Edit again while editing keeps the backup taken by the first call.
    if (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert) return;
    if (FTable.RowCount() == 0) {  // editing an empty dataset starts a new record
        Insert();
        return;
    }
    FEditBackup.clear();
    FEditBackup.reserve(size_t(FTable.ColumnCount()));
    // Saves the whole current row so that Cancel can restore each column.
    for (int c = 0; c < FTable.ColumnCount(); ++c) FEditBackup.push_back(FTable.Value(FCur, c));
    FState = TDataSetState::dsEdit;
}

void TClientDataSet::Append()
{
    CheckBrowseMove();
    // Append always adds at the end, wherever the cursor stood.
    const qsizetype row = FTable.AppendRow();
    FCur = row;
    FState = TDataSetState::dsInsert;
    FBof = FEof = false;
    // Observers get the insertion first, then the cursor move to the new row.
    Notify([row](IDataSetObserver* o) { o->RowsInserted(row, row); });
    Notify([row](IDataSetObserver* o) { o->CurrentChanged(row); }, true);
}

void TClientDataSet::Insert()
{
    CheckBrowseMove();
    // The new row goes before the current one, or at 0 when there is no current row; the cursor
    // index stays the same but now names the new row.
    const qsizetype row = FCur < 0 ? 0 : FCur;
    FTable.InsertRow(row);
    FCur = row;
    FState = TDataSetState::dsInsert;
    FBof = FEof = false;
    Notify([row](IDataSetObserver* o) { o->RowsInserted(row, row); });
    Notify([row](IDataSetObserver* o) { o->CurrentChanged(row); }, true);
}

// Field writes already went into the table, so Post only leaves the edit state and drops the
// backup.
void TClientDataSet::Post()
{
    CheckActive();
    if (FState != TDataSetState::dsEdit && FState != TDataSetState::dsInsert) return;
    FState = TDataSetState::dsBrowse;
    FEditBackup.clear();
}

void TClientDataSet::Cancel()
{
    if (FState == TDataSetState::dsEdit) {
        const qsizetype row = FCur;
        // Restores the saved values column by column; a column beyond the backup's size keeps its
        // current value.
        for (int c = 0; c < FTable.ColumnCount() && size_t(c) < FEditBackup.size(); ++c)
            FTable.SetValue(row, c, FEditBackup[size_t(c)]);
        FEditBackup.clear();
        FState = TDataSetState::dsBrowse;
        Notify([row](IDataSetObserver* o) { o->RowChanged(row); });
    } else if (FState == TDataSetState::dsInsert) {
        const qsizetype row = FCur;
        FTable.RemoveRow(row);
        FState = TDataSetState::dsBrowse;
        Notify([row](IDataSetObserver* o) { o->RowsRemoved(row, row); });
        // Example: a row inserted at index 2 of 3 is removed, leaving 2 rows, so the cursor moves
        // to min(2, 1) = 1. An emptied table gives -1.
        const qsizetype cur = std::min(row, FTable.RowCount() - 1);
        FCur = -2;  // force the cursor notification
        SetCursor(cur);
        FBof = cur <= 0;
        FEof = FTable.RowCount() == 0;
    }
}

void TClientDataSet::Delete()
{
    CheckActive();
    // In insert mode, Delete discards the new row through Cancel.
    if (FState == TDataSetState::dsInsert) {
        Cancel();
        return;
    }
    if (FTable.RowCount() == 0) throw EDatabaseError(QStringLiteral("Cannot perform this operation on an empty dataset"));
    // A pending edit is dropped without being restored or posted before its row is removed.
    FState = TDataSetState::dsBrowse;
    FEditBackup.clear();
    const qsizetype row = FCur;
    FTable.RemoveRow(row);
    Notify([row](IDataSetObserver* o) { o->RowsRemoved(row, row); });
    const qsizetype cur = std::min(row, FTable.RowCount() - 1);
    FCur = -2;
    SetCursor(cur);
    FBof = cur <= 0;
    // EOF is set when the deleted row was the last one: deleting row 2 of 3 leaves the cursor on
    // row 1 with EOF true.
    FEof = FTable.RowCount() == 0 || row >= FTable.RowCount();
}

// Searches from the first row for an exact match; on a miss the cursor stays where it was and the
// result is false.
bool TClientDataSet::Locate(const QString& fieldName, const QVariant& value)
{
    CheckBrowseMove();
    const TField* f = FieldByName(fieldName);
    const int c = f->FIndex;
    const qsizetype n = FTable.RowCount();
    // An invalid or null value finds the first null cell.
    const bool wantNull = !value.isValid() || value.isNull();
    const TFieldType t = FTable.Column(c).Type;
    auto matches = [&](qsizetype r) -> bool {
        if (FTable.IsNull(r, c)) return wantNull;
        if (wantNull) return false;
        switch (t) {
        case TFieldType::Integer:
        case TFieldType::LargeInt:
        case TFieldType::Boolean: {
            bool ok = false;
            // The value is converted to a double, so the text "5" matches the integer 5.
            const double want = value.toDouble(&ok);
            return ok && double(FTable.AsInteger(r, c)) == want;
        }
        case TFieldType::Float:
        case TFieldType::Currency:
        case TFieldType::DateTime: {
            bool ok = false;
            double want = 0;
            // A QDateTime value is converted to a day count, and the comparison is exact float
            // equality.
            if (value.typeId() == QMetaType::QDateTime)
                want = DaysFromDateTime(value.toDateTime()), ok = true;
            else
                want = value.toDouble(&ok);
            return ok && FTable.AsFloat(r, c) == want;
        }
        case TFieldType::Blob: return FTable.AsBytes(r, c) == value.toByteArray();
        case TFieldType::String:
        case TFieldType::Memo: break;
        }
        // Text is compared exactly and case-sensitively.
        return FTable.AsString(r, c) == value.toString();
    };
    for (qsizetype r = 0; r < n; ++r) {
        if (matches(r)) {
            SetCursor(r);
            FBof = FEof = false;
            return true;
        }
    }
    return false;
}

// Calls nest, and notifications made while the count is above zero are collapsed.
void TClientDataSet::DisableControls() { ++FDisableCount; }

void TClientDataSet::EnableControls()
{
    // An EnableControls without a matching DisableControls is ignored.
    if (FDisableCount == 0) return;
    // Only the outermost EnableControls sends a reset, and only if something was suppressed.
    if (--FDisableCount == 0 && FPendingChange) {
        FPendingChange = false;
        NotifyReset();
    }
}

namespace {
// The dataset counts its records in an int (RecordCount, RecNo, the views' rows): a table
// of more rows is refused before anything of it is taken or copied, the dataset left as
// it was.
void CheckRowCount(qsizetype rows)
{
    // Example: a table of 2^31 rows is refused, because 2^31 is one more than the largest int.
    if (rows > std::numeric_limits<int>::max())
        throw EDatabaseError(QStringLiteral("A table of %1 rows is more than a dataset holds").arg(rows));
}
}  // namespace

void TClientDataSet::SetData(dbx::TDataPacket packet)
{
    // A null packet closes the dataset instead of loading it.
    if (packet.IsNull()) {
        Close();
        return;
    }
    CheckRowCount(packet.Table().RowCount());
    // Any pending edit or insert is neither posted nor cancelled; the table it lived in is simply
    // replaced.
    FTable = packet.TakeTable();
    Activate();
}

void TClientDataSet::SetTable(const dbx::TDBXTable& table)
{
    CheckRowCount(table.RowCount());
    // The table is assigned by copy, so the caller keeps its own table.
    FTable = table;
    Activate();
}

void TClientDataSet::CopyFromReader(TDBXReader* reader)
{
    if (!reader) throw EDatabaseError(QStringLiteral("Missing data provider or data packet"));
    CheckRowCount(reader->Table().RowCount());
    // A pending edit or insert is cancelled, not posted, before the new table is built.
    DropPendingEdit();
    // Structure: the declared fields with their own types, then every reader column that
    // no declared field names, with the reader's type; without declared fields, the
    // reader's columns as they come.
    dbx::TDBXTable table;
    for (const auto& d : FFieldDefs) table.AddColumn(d.Name, d.Type, d.Size);
    for (int i = 0; i < reader->ColumnCount(); ++i)
        if (table.IndexOf(reader->ColumnName(i)) < 0)
            table.AddColumn(reader->ColumnName(i), reader->ColumnType(i), reader->ColumnSize(i));
    // Maps each table column to the first reader column with the same name, or -1. Example:
    // definitions CODE and PRICE with reader columns PRICE and NAME give the table CODE, PRICE,
    // NAME and the map [-1, 0, 1].
    std::vector<int> source(size_t(table.ColumnCount()), -1);
    for (int i = 0; i < reader->ColumnCount(); ++i) {
        const int c = table.IndexOf(reader->ColumnName(i));
        if (c >= 0 && source[size_t(c)] < 0) source[size_t(c)] = i;
    }
    while (reader->Next()) {
        const qsizetype r = table.AppendRow();
        for (int c = 0; c < table.ColumnCount(); ++c) {
            const int i = source[size_t(c)];
            // Cells with no reader column, or with a null reader value, are left as AppendRow made
            // them.
            if (i < 0 || reader->IsNull(i)) continue;
            const TFieldType want = table.Column(c).Type;
            const TFieldType have = reader->ColumnType(i);
            // Text becomes a date-time only as an ISO date-time or an ISO date; locale forms are
            // not tried here, unlike AsDateTime. Bad text raises before FTable is replaced.
            if (want == TFieldType::DateTime && (have == TFieldType::String || have == TFieldType::Memo)) {
                const QString text = reader->GetString(i).trimmed();
                QDateTime dt = QDateTime::fromString(text, Qt::ISODateWithMs);
                if (!dt.isValid()) {
                    const QDate d = QDate::fromString(text, Qt::ISODate);
                    if (d.isValid()) dt = QDateTime(d, QTime(0, 0));
                }
                if (!dt.isValid()) throw EConvertError(QStringLiteral("'%1' is not a valid date and time").arg(text));
                table.SetFloat(r, c, DaysFromDateTime(dt));
            } else if ((want == TFieldType::Integer || want == TFieldType::LargeInt) &&
                       (have == TFieldType::Float || have == TFieldType::Currency)) {
                // As a float assigned to an integer field: rounded half to even.
                table.SetInteger(r, c, RoundToInteger(reader->GetDouble(i)));
            } else if ((want == TFieldType::String || want == TFieldType::Memo) && have == TFieldType::DateTime) {
                // A day count becomes ISO text.
                table.SetString(r, c, DateTimeFromDays(reader->GetDouble(i)).toString(Qt::ISODate));
            } else {
                table.SetValue(r, c, reader->Value(i));
            }
        }
    }
    // The old table is replaced only after every row has converted.
    FTable = std::move(table);
    Activate();
    // As after the last inserted and posted row: the cursor stands on the last record.
    if (FTable.RowCount() > 0) {
        // The cursor ends on the last row, and BOF holds only when there is a single row.
        SetCursor(FTable.RowCount() - 1);
        FBof = FTable.RowCount() == 1;
        FEof = false;
    }
}

void TClientDataSet::DropPendingEdit()
{
    if (Active() && (FState == TDataSetState::dsEdit || FState == TDataSetState::dsInsert)) Cancel();
}

void TClientDataSet::AddObserver(IDataSetObserver* o)
{
    // Adding an observer twice is ignored. The dataset keeps the pointers but does not own them.
    if (std::find(FObservers.begin(), FObservers.end(), o) == FObservers.end()) FObservers.push_back(o);
}

void TClientDataSet::RemoveObserver(IDataSetObserver* o)
{
    FObservers.erase(std::remove(FObservers.begin(), FObservers.end(), o), FObservers.end());
}

void TClientDataSet::Notify(const std::function<void(IDataSetObserver*)>& f, bool isCursorMove)
{
    // Cursor moves are treated like any other change: while controls are disabled they too only
    // mark a reset as pending.
    Q_UNUSED(isCursorMove);
    // With no observers nothing is marked pending, so a later EnableControls sends no reset.
    if (FObservers.empty()) return;
    if (FDisableCount > 0) {
        FPendingChange = true;
        return;
    }
    auto observers = FObservers;  // an observer may detach itself while being told
    for (auto* o : observers) f(o);
}

void TClientDataSet::NotifyReset()
{
    // Every load, close and empty ends here, as does EnableControls after suppressed changes.
    Notify([](IDataSetObserver* o) { o->DataSetChanged(); });
}
