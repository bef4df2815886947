#pragma once
// The rows a grid shows over its records: the records that pass the value-list filters, in
// sort order, and, when grouped, one group row per value (with a group footer row under each
// group when asked). Plain data over a narrow source: no widget, no item model; the grid's
// item model reads it and tells the view when it changed.
//
// Decisions taken here:
// - Filters and groups go by the displayed text (what the user picks in the filter menu
//   and reads in the group row); sorting and the order of the groups go by the raw value,
//   so numbers and dates sort as numbers and dates.
// - Nothing filtered, sorted or grouped: the rows are the records one to one and nothing
//   is computed or stored (a 20,000-row list costs no index vectors).
// - Settings take effect at the next Compute; collapsing and expanding groups and turning
//   group footers on or off only lay the rows out again (Flatten), keeping the groups.
// - The number of records is read from the source each time a row is asked for without a
//   filter, sort or group, so that a source emptied before the next Compute gives no
//   records it no longer has.
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <vector>

// What the rows are computed from: the records of the grid's data source, by column.
class TGridRowSource {
public:
    virtual ~TGridRowSource() = default;
    virtual int RecordCount() const = 0;
    virtual int ColumnCount() const = 0;
    virtual QString Text(int record, int column) const = 0;    // the displayed text
    virtual QVariant Value(int record, int column) const = 0;  // the raw value (invalid: null)
};

// Order of two raw values: nulls (and NaN) first, numbers by value, dates by time, texts by
// the locale's collation. Negative, zero or positive.
int CompareGridValues(const QVariant& a, const QVariant& b);

class TGridRows {
public:
    enum class TKind { Data, Group, GroupFooter };
    struct TEntry {
        TKind Kind = TKind::Data;
        int Ref = -1;  // the record for data rows (-1: none), the group otherwise
    };
    struct TGroup {
        QString Text;               // displayed text of the group's value
        QVariant Key;               // raw value of its first record: the group's order
        std::vector<int> Records;   // in sort order
        bool Expanded = true;
    };

    explicit TGridRows(const TGridRowSource& source) : FSource(source) {}

    // ---- settings (columns by index; they take effect at the next Compute)
    void SetFilter(int column, const QStringList& texts);  // empty: no filter on the column
    void ClearFilters() { FFilters.clear(); }
    bool Filtered() const { return !FFilters.empty(); }
    bool HasFilter(int column) const { return FFilters.count(column) > 0; }
    QStringList FilterValues(int column) const;  // sorted
    void SetSort(int column, Qt::SortOrder order);  // column -1: the source's order
    int SortColumn() const { return FSortColumn; }
    Qt::SortOrder SortOrder() const { return FSortOrder; }
    void SetGroupColumn(int column) { FGroupColumn = column; }  // -1: no groups
    int GroupColumn() const { return FGroupColumn; }
    void SetGroupFooters(bool on) { FGroupFooters = on; }  // Flatten shows it
    bool GroupFooters() const { return FGroupFooters; }
    // Forgets filters, sort and grouping (the columns they named are gone).
    void ResetSettings();

    // ---- computing
    void Compute();
    // Lays the groups out again after expanding, collapsing or a group-footer change
    // (nothing to do unless Grouped).
    void Flatten();
    bool Grouped() const { return !FIdentity && FGroupColumn >= 0; }

    // ---- the rows
    int RowCount() const;
    TEntry At(int viewRow) const;  // a data row with record -1 when out of range
    int ViewOfRecord(int record) const;  // -1 when filtered out, collapsed or unknown
    int RecordCountInView() const;       // data rows that pass the filter
    // The records in view order with every group expanded.
    std::vector<int> Records() const;

    // ---- groups
    int GroupCount() const { return int(FGroups.size()); }
    const TGroup& Group(int group) const { return FGroups.at(size_t(group)); }
    void SetExpanded(int group, bool expanded);
    void SetAllExpanded(bool expanded);
    int ViewRowOfGroup(int group) const;  // -1 when there is no such group

    // Every displayed text of a column over all records (filter or not), in value order.
    QStringList DistinctTexts(int column) const;

private:
    bool PassesFilter(int record) const;
    bool ValidColumn(int column) const { return column >= 0 && column < FSource.ColumnCount(); }

    const TGridRowSource& FSource;
    std::map<int, QSet<QString>> FFilters;
    int FSortColumn = -1;
    Qt::SortOrder FSortOrder = Qt::AscendingOrder;
    int FGroupColumn = -1;
    bool FGroupFooters = false;

    bool FIdentity = true;
    int FIdentityRows = 0;
    std::vector<TEntry> FEntries;
    std::vector<TGroup> FGroups;
    std::vector<int> FFiltered;      // records passing the filter, in sort order
    std::vector<int> FRecordToView;  // -1 when not shown
};
