// The widths of the columns: their own, their shares of the grid's width, a best fit,
// and the floor that keeps numbers and dates whole (DataGrid's "widths").
#include "platform/data/datasetmodel.h"
#include "platform/widgets/grid/gridparts.h"
#include "platform/widgets/imagelist.h"

#include <QHash>
#include <QScopedValueRollback>
#include <algorithm>
#include <cmath>

using gridlook::kFilterButton;
using gridlook::kPad;

void DataGrid::ApplyColumnLayout()
{
    auto* h = FView->horizontalHeader();
    const QScopedValueRollback guard(FApplyingLayout, true);
    for (const auto& c : FColumns) {
        if (c->FIndex >= h->count()) continue;
        h->setSectionHidden(c->FIndex, !c->FDef.Visible);
        if (c->FWidth >= 0 && !FOptions.ColumnAutoWidth) h->resizeSection(c->FIndex, std::max(c->FWidth, c->FDef.MinWidth));
        h->setSectionResizeMode(c->FIndex, c->FDef.FixedWidth ? QHeaderView::Fixed : QHeaderView::Interactive);
    }
    if (!FOptions.ColumnAutoWidth) return;
    // The visible columns share the view's width in proportion to their own widths. A column
    // whose share is narrower than its numbers need (they would show "###") takes what they
    // need, and the others share what is left: an amount is not pushed out of sight by texts
    // that could have given way. Where the numbers alone are wider than the view, every
    // column takes its share of the whole width or what its numbers need, and the view
    // scrolls sideways (the texts keep a share to be read in).
    const int total = FView->viewport()->width();
    struct TPart {
        TGridColumn* Column;
        qint64 Base;
        int Floor;
        bool Floored = false;
    };
    std::vector<TPart> parts;
    for (const auto& c : FColumns)
        if (c->FDef.Visible && c->FIndex < h->count())
            parts.push_back({c.get(), c->FDef.Width > 0 ? c->FDef.Width : h->defaultSectionSize(),
                             std::max(NumbersWidth(c.get()), c->FDef.MinWidth)});
    if (parts.empty() || total <= 0) return;
    // Taking out a floored column leaves the others less than before: repeat until every
    // share left holds its floor.
    int rest = total;
    qint64 sum = 0;
    for (bool more = true; more;) {
        rest = total;
        sum = 0;
        for (const TPart& p : parts) {
            if (p.Floored)
                rest -= p.Floor;
            else
                sum += p.Base;
        }
        more = false;
        for (TPart& p : parts)
            if (!p.Floored && (rest <= 0 || p.Base * rest / sum < p.Floor)) p.Floored = more = true;
    }
    const TPart* last = nullptr;  // takes what the rounding of the other shares left
    for (const TPart& p : parts)
        if (!p.Floored) last = &p;
    if (!last) {
        qint64 all = 0;
        for (const TPart& p : parts) all += p.Base;
        for (const TPart& p : parts) h->resizeSection(p.Column->FIndex, std::max(int(p.Base * total / all), p.Floor));
        return;
    }
    int used = 0;
    for (const TPart& p : parts) {
        int w = p.Floor;
        if (&p == last) {
            w = rest - used;
        } else if (!p.Floored) {
            w = int(p.Base * rest / sum);
            used += w;
        }
        h->resizeSection(p.Column->FIndex, std::max(w, p.Floor));
    }
}

bool DataGrid::ApplyTagWidths(int gridWidth)
{
    int sum = 0;
    for (const auto& c : FColumns)
        if (c->Visible()) sum += c->Tag();
    if (sum <= 0) return false;
    const int unit = int(std::trunc(double(gridWidth - 30) / double(sum)));
    BeginUpdate();
    for (const auto& c : FColumns)
        if (c->Visible()) {
            c->FRule = TGridColumn::TWidthRule::Share;
            c->FShare = c->Tag() * unit;
            c->FWidth = SharedWidth(c.get());
            c->FDef.Width = c->FWidth;
            c->FWidthFormat = DisplayFormatOf(c.get());
        }
    ApplyColumnLayout();
    EndUpdate();
    return true;
}

int DataGrid::SharedWidth(const TGridColumn* c) const
{
    // A column without a share (Tag 0) is not widened for its numbers: it is given no room.
    if (c->FShare <= 0) return std::max(0, c->MinWidth());
    return std::max({c->FShare, NumbersWidth(c), c->MinWidth()});
}

namespace {
// Columns whose width comes from their texts.
bool MeasuresTexts(const TGridColumn& c)
{
    return c.Visible() && c.Kind() != TColumnKind::CheckBox && c.Kind() != TColumnKind::PictureByValue &&
           c.Kind() != TColumnKind::PictureBytes;
}
}  // namespace

int DataGrid::BestFitRows() const
{
    int columns = 0;
    for (const auto& c : FColumns)
        if (MeasuresTexts(*c)) ++columns;
    return std::max(1, kBestFitCells / std::max(columns, 1));
}

std::vector<int> DataGrid::BestFitSample() const
{
    const std::vector<int> records = Rows().Records();
    const size_t budget = size_t(BestFitRows());
    if (records.size() <= budget) return records;
    // The rows on screen first (up to half the sample): what the user sees must fit.
    std::vector<int> sample;
    sample.reserve(budget);
    const int first = FView->rowAt(0), last = FView->rowAt(FView->viewport()->height() - 1);
    if (first >= 0) {
        const int end = last < 0 ? ViewRowCount() - 1 : last;
        for (int r = first; r <= end && sample.size() < budget / 2; ++r)
            if (const int rec = RecordOfViewRow(r); rec >= 0) sample.push_back(rec);
    }
    // Then an even spread over the whole list, from its first row to its last.
    const size_t spread = budget - sample.size();
    const size_t n = records.size();
    for (size_t i = 0; i < spread; ++i) sample.push_back(records[spread > 1 ? i * (n - 1) / (spread - 1) : 0]);
    return sample;
}

void DataGrid::BestFit()
{
    const std::vector<int> records = BestFitSample();
    QHash<QString, int> measured;  // lists repeat their texts (units, brands, zero amounts)
    for (const auto& c : FColumns) {
        if (!c->Visible()) continue;
        c->FRule = TGridColumn::TWidthRule::Fit;
        c->FWidth = FittedWidth(c.get(), records, measured);
        c->FDef.Width = c->FWidth;
        c->FWidthFormat = DisplayFormatOf(c.get());
    }
    ApplyColumnLayout();
}

int DataGrid::FittedWidth(const TGridColumn* c, const std::vector<int>& records, QHash<QString, int>& measured) const
{
    QFont hf = FStyles.HeaderFont;
    if (FStyles.HeaderFontPixels > 0) hf.setPixelSize(FStyles.HeaderFontPixels);
    int w = c->HideHeaderCaption() ? 0 : QFontMetrics(hf).horizontalAdvance(c->Caption()) + 2 * kPad + 2;
    if (FOptions.FilterButtons && c->Filterable() && c->FieldIndex() >= 0) w += kFilterButton;
    switch (c->Kind()) {
    case TColumnKind::CheckBox: w = std::max(w, 24); break;
    case TColumnKind::PictureByValue:
        w = std::max(w, (c->Def().Images ? c->Def().Images->Width() : 16) + 2 * kPad);
        break;
    case TColumnKind::PictureBytes: w = std::max(w, 64); break;
    default: w = std::max(w, ValuesWidth(c, records, true, measured));
    }
    return std::max(w, c->MinWidth());
}

int DataGrid::ValuesWidth(const TGridColumn* c, const std::vector<int>& records, bool texts,
                          QHash<QString, int>& measured) const
{
    if (!MeasuresTexts(*c)) return 0;
    const QFont font = FView->font();
    // Measured as the cells find whether a text fits: from its characters' advances (a text
    // with characters beyond those is measured exactly, once).
    auto width = [&](const QString& t) {
        if (t.isEmpty()) return 0;
        auto it = measured.constFind(t);
        if (it == measured.constEnd()) it = measured.insert(t, gridlook::TextWidth(font, t));
        return *it;
    };
    const auto* d = static_cast<const TGridDelegate*>(FView->itemDelegate());
    int widest = 0;
    for (int r : records) {
        if (texts) {
            widest = std::max(widest, width(ShownPart(RecordText(r, c))));  // a text of megabytes: its beginning
            continue;
        }
        if (c->CustomDraw()) break;  // what the form's hook draws is the form's
        const gridlook::TCellText cell = d->ValueCell(c, r, QRect());
        // A "number" of more characters than are ever laid out shows "###" at any width.
        if (cell.Text.size() <= kShownChars && gridlook::ShowsAsNumber(cell)) widest = std::max(widest, width(cell.Text));
    }
    // The summaries under the column, where they are shown.
    if (FOptions.Footer)
        if (const TGridSummary* s = FindSummary(FFooterSummaries, c)) widest = std::max(widest, width(SummaryText(*s, Rows().Records())));
    if (FOptions.GroupFooters)
        if (const TGridSummary* s = FindSummary(FGroupSummaries, c))
            for (int g = 0; g < Rows().GroupCount(); ++g)
                widest = std::max(widest, width(SummaryText(*s, Rows().Group(g).Records)));
    return widest > 0 ? widest + 2 * kPad + 2 : 0;
}

QString DataGrid::DisplayFormatOf(const TGridColumn* c) const
{
    const TClientDataSet* ds = Source();
    if (!ds || FSourceModel->Stale() || c->FFieldIndex < 0 || c->FFieldIndex >= ds->FieldCount()) return QString();
    return ds->Fields(c->FFieldIndex)->DisplayFormat();
}

bool DataGrid::NumbersStale(const TGridColumn* c) const
{
    // A form may set its fields' formats after the rows came (no view hears of it): the
    // amounts are measured again as they are now shown.
    return c->FNumbers < 0 || c->FNumbersFormat != DisplayFormatOf(c);
}

int DataGrid::NumbersWidth(const TGridColumn* column) const
{
    if (!column) return 0;
    if (NumbersStale(column)) {
        // Measured for every visible column at once, over one sample of the rows.
        const std::vector<int> records = BestFitSample();
        QHash<QString, int> measured;
        for (const auto& c : FColumns)
            if ((c->Visible() || c.get() == column) && NumbersStale(c.get())) {
                c->FNumbers = ValuesWidth(c.get(), records, false, measured);
                c->FNumbersFormat = DisplayFormatOf(c.get());
            }
    }
    return column->FNumbers;
}

void DataGrid::ForgetMeasures()
{
    for (const auto& c : FColumns) c->FNumbers = -1;
}

void DataGrid::ColumnsFollowRows()
{
    std::vector<TGridColumn*> shown;
    for (const auto& c : FColumns)
        if (c->Visible()) shown.push_back(c.get());
    FollowValues(shown);
}

void DataGrid::FollowValues(const std::vector<TGridColumn*>& columns)
{
    for (TGridColumn* c : columns) c->FWidthFormat = DisplayFormatOf(c);
    // Detached, the list holds nothing of its own: the widths wait for the rows to come back.
    TClientDataSet* ds = Source();
    if (!ds || !ds->Active() || FSourceModel->Stale()) return;
    std::vector<int> records;
    bool sampled = false;
    QHash<QString, int> measured;
    for (TGridColumn* c : columns) {
        switch (c->FRule) {
        case TGridColumn::TWidthRule::Own: continue;
        case TGridColumn::TWidthRule::Share: c->FWidth = SharedWidth(c); break;
        case TGridColumn::TWidthRule::Fit:
            if (!sampled) records = BestFitSample();
            sampled = true;
            c->FWidth = FittedWidth(c, records, measured);
            break;
        }
        c->FDef.Width = c->FWidth;
    }
}

void DataGrid::FollowDisplayFormats()
{
    if (Updating() || FApplyingLayout) return;
    std::vector<TGridColumn*> changed;
    for (const auto& c : FColumns)
        if (c->Visible() && c->FWidthFormat != DisplayFormatOf(c.get())) changed.push_back(c.get());
    if (changed.empty()) return;
    FollowValues(changed);
    ApplyColumnLayout();  // also the floors of stretched columns, as their numbers now show
    // The texts changed with the formats wherever they show, not only where this paint goes.
    FView->viewport()->update();
    FView->horizontalHeader()->viewport()->update();
    FFooter->update();
}
