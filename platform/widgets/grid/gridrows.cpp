/*
 * Computes the grid's view rows from a row source. Records are filtered by exact display text,
 * stable-sorted by typed value, optionally grouped by text, and the groups are flattened into
 * group, data and footer entries with a map from record to view row. When nothing filters, sorts
 * or groups, no lists are built and view row r is record r. Setting changes take effect at the
 * next Compute, and expansion changes at the next Flatten. CompareGridValues orders sorting,
 * groups and distinct texts alike.
 */
#include "platform/widgets/grid/gridrows.h"

#include <QDateTime>
#include <algorithm>
#include <cmath>

int CompareGridValues(const QVariant& a, const QVariant& b)
{
    // Invalid (null) values come first and are equal to each other.
    const bool an = !a.isValid(), bn = !b.isValid();
    if (an || bn) return an == bn ? 0 : (an ? -1 : 1);
    const int ta = a.typeId(), tb = b.typeId();
    auto numeric = [](int t) {
        return t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::Double || t == QMetaType::Bool;
    };
    // Int, LongLong, Double and Bool are compared as doubles, so true equals 1 and the int 2 is
    // less than the double 2.5.
    if (numeric(ta) && numeric(tb)) {
        const double x = a.toDouble(), y = b.toDouble();
        // NaN compares with nothing: it goes with the nulls so that the order stays an order.
        const bool xn = std::isnan(x), yn = std::isnan(y);
        if (xn || yn) return xn == yn ? 0 : (xn ? -1 : 1);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // Dates are compared as dates only when both values are QDateTime. A date against a string
    // falls through to the string comparison.
    if (ta == QMetaType::QDateTime && tb == QMetaType::QDateTime) {
        const auto x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // All other values, including mixed types, are compared as locale-aware strings.
    return QString::localeAwareCompare(a.toString(), b.toString());
}

// ---- settings

void TGridRows::SetFilter(int column, const QStringList& texts)
{
    // An empty list removes the filter rather than hiding every record.
    if (texts.isEmpty())
        FFilters.erase(column);
    else
        FFilters[column] = QSet<QString>(texts.begin(), texts.end());
}

QStringList TGridRows::FilterValues(int column) const
{
    auto it = FFilters.find(column);
    if (it == FFilters.end()) return {};
    // The set has no order of its own, so the values are sorted for a stable list.
    QStringList out(it->second.begin(), it->second.end());
    out.sort();
    return out;
}

void TGridRows::SetSort(int column, Qt::SortOrder order)
{
    // The column is not checked here; Compute ignores a column that ValidColumn rejects.
    FSortColumn = column;
    FSortOrder = order;
}

void TGridRows::ResetSettings()
{
    // The sort order and the group footers setting are left as they are. Nothing is recomputed
    // until Compute runs.
    FFilters.clear();
    FSortColumn = -1;
    FGroupColumn = -1;
}

// ---- computing

bool TGridRows::PassesFilter(int record) const
{
    for (const auto& [column, texts] : FFilters)
        if (ValidColumn(column) && !texts.contains(FSource.Text(record, column))) return false;
    return true;
}

void TGridRows::Compute()
{
    const int n = FSource.RecordCount();
    FEntries.clear();
    FGroups.clear();
    FFiltered.clear();
    FRecordToView.clear();
    // Identity mode keeps only the record count; At and ViewOfRecord map view rows to records one
    // to one.
    FIdentity = FFilters.empty() && FSortColumn < 0 && FGroupColumn < 0;
    FIdentityRows = n;
    if (FIdentity) return;
    FFiltered.reserve(size_t(n));
    for (int r = 0; r < n; ++r)
        if (PassesFilter(r)) FFiltered.push_back(r);
    if (ValidColumn(FSortColumn)) {
        // The keys are indexed by record and fetched once each, not once per comparison; only
        // filtered records get one.
        std::vector<QVariant> keys(static_cast<size_t>(n));
        for (int r : FFiltered) keys[size_t(r)] = FSource.Value(r, FSortColumn);
        const bool desc = FSortOrder == Qt::DescendingOrder;
        // The stable sort keeps the source order of equal keys. Descending uses cmp > 0, so ties
        // keep their source order too.
        std::stable_sort(FFiltered.begin(), FFiltered.end(), [&](int a, int b) {
            const int cmp = CompareGridValues(keys[size_t(a)], keys[size_t(b)]);
            return desc ? cmp > 0 : cmp < 0;
        });
    }
    // The value -1 marks a record that is filtered out or, later, inside a collapsed group.
    FRecordToView.assign(size_t(n), -1);
    if (ValidColumn(FGroupColumn)) {
        // Groups are keyed by display text; the first record of each text supplies the group's
        // Key. Records keep their sorted order within a group.
        std::map<QString, int> byText;
        for (int r : FFiltered) {
            const QString t = FSource.Text(r, FGroupColumn);
            auto it = byText.find(t);
            if (it == byText.end()) {
                it = byText.emplace(t, int(FGroups.size())).first;
                FGroups.push_back(TGroup{t, FSource.Value(r, FGroupColumn), {}, true});
            }
            FGroups[size_t(it->second)].Records.push_back(r);
        }
        // Groups go ascending by their Key whatever the sort order: groups met as "B" then "A" end
        // up as "A", "B".
        std::stable_sort(FGroups.begin(), FGroups.end(),
                         [](const TGroup& a, const TGroup& b) { return CompareGridValues(a.Key, b.Key) < 0; });
        Flatten();
        return;
    }
    FEntries.reserve(FFiltered.size());
    for (int r : FFiltered) {
        FRecordToView[size_t(r)] = int(FEntries.size());
        FEntries.push_back({TKind::Data, r});
    }
}

void TGridRows::Flatten()
{
    if (!Grouped()) return;
    FEntries.clear();
    // The map is cleared first because records of collapsed groups get no row.
    std::fill(FRecordToView.begin(), FRecordToView.end(), -1);
    for (size_t g = 0; g < FGroups.size(); ++g) {
        FEntries.push_back({TKind::Group, int(g)});
        if (FGroups[g].Expanded)
            for (int r : FGroups[g].Records) {
                FRecordToView[size_t(r)] = int(FEntries.size());
                FEntries.push_back({TKind::Data, r});
            }
        // A group footer is added even for a collapsed group, when group footers are on.
        if (FGroupFooters) FEntries.push_back({TKind::GroupFooter, int(g)});
    }
}

// ---- the rows

int TGridRows::RowCount() const { return FIdentity ? FIdentityRows : int(FEntries.size()); }

TGridRows::TEntry TGridRows::At(int viewRow) const
{
    // An out-of-range row yields a data entry with Ref -1, which the model shows empty.
    if (viewRow < 0 || viewRow >= RowCount()) return {TKind::Data, -1};
    // FIdentityRows is fixed at Compute; the source may hold fewer records by now.
    if (FIdentity) return {TKind::Data, viewRow < FSource.RecordCount() ? viewRow : -1};
    return FEntries[size_t(viewRow)];
}

int TGridRows::ViewOfRecord(int record) const
{
    if (record < 0) return -1;
    if (FIdentity) return record < FIdentityRows ? record : -1;
    // A record added after the last Compute has no row.
    return record < int(FRecordToView.size()) ? FRecordToView[size_t(record)] : -1;
}

// This counts filtered records, including those in collapsed groups; group and footer rows are not
// counted.
int TGridRows::RecordCountInView() const { return FIdentity ? FIdentityRows : int(FFiltered.size()); }

std::vector<int> TGridRows::Records() const
{
    if (FIdentity) {
        std::vector<int> all(static_cast<size_t>(FIdentityRows));
        for (int i = 0; i < FIdentityRows; ++i) all[size_t(i)] = i;
        return all;
    }
    // When grouped, records come in group order, including those of collapsed groups.
    if (!FGroups.empty() || FGroupColumn >= 0) {
        std::vector<int> out;
        for (const auto& g : FGroups) out.insert(out.end(), g.Records.begin(), g.Records.end());
        return out;
    }
    return FFiltered;
}

// ---- groups

void TGridRows::SetExpanded(int group, bool expanded)
{
    // An out-of-range group is ignored. The change shows only after Flatten.
    if (group >= 0 && group < GroupCount()) FGroups[size_t(group)].Expanded = expanded;
}

void TGridRows::SetAllExpanded(bool expanded)
{
    for (auto& g : FGroups) g.Expanded = expanded;
}

int TGridRows::ViewRowOfGroup(int group) const
{
    // A linear scan; a collapsed group still has its own row.
    if (FIdentity) return -1;
    for (size_t r = 0; r < FEntries.size(); ++r)
        if (FEntries[r].Kind == TKind::Group && FEntries[r].Ref == group) return int(r);
    return -1;
}

// All records are read, not only the filtered ones, so the values a column's filter offers include
// records hidden by other filters. Texts go by their values: numeric texts "10" and "9" come out
// as "9", "10".
QStringList TGridRows::DistinctTexts(int column) const
{
    if (!ValidColumn(column)) return {};
    QSet<QString> seen;
    std::vector<std::pair<QVariant, QString>> values;
    const int n = FSource.RecordCount();
    for (int r = 0; r < n; ++r) {
        QString t = FSource.Text(r, column);
        if (seen.contains(t)) continue;
        seen.insert(t);
        values.emplace_back(FSource.Value(r, column), std::move(t));
    }
    std::stable_sort(values.begin(), values.end(),
                     [](const auto& a, const auto& b) { return CompareGridValues(a.first, b.first) < 0; });
    QStringList out;
    for (auto& v : values) out << std::move(v.second);
    return out;
}
