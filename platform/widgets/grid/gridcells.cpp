#include "platform/widgets/grid/gridparts.h"
#include "platform/widgets/imagelist.h"
#include "platform/gui/picturereader.h"
#include "platform/rtl/log.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QStyleOptionButton>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>

#include <array>
#include <cmath>
#include <optional>

using gridlook::kPad;
using gridlook::TCellText;

namespace {
// The painter's state as it was, back at the end of the scope.
class TKeepState {
public:
    explicit TKeepState(QPainter* p) : P(p) { P->save(); }
    ~TKeepState() { P->restore(); }
    TKeepState(const TKeepState&) = delete;
    TKeepState& operator=(const TKeepState&) = delete;

private:
    QPainter* P;
};

// Widths of texts from their characters' own advances, without shaping the texts: for most
// cells the question is only whether the text fits, and shaping it to ask took as long as
// drawing it. Kerning and ligatures narrow a text in the fonts of the grids, so the sum bounds
// its width from above (a pixel is added for rounding); a text that does not fit so is
// measured exactly. One font at a time, on the GUI thread; kept for the program's life (a
// font must not outlive the application).
class TQuickWidths {
public:
    // The width of `t` in `font`, or -1 where it holds a character beyond the table.
    qreal Of(const QFont& font, QStringView t)
    {
        Use(font);
        if (!FPlain) return -1;
        qreal sum = 1;
        for (const QChar ch : t) {
            const char16_t u = ch.unicode();
            if (u >= kKept) return -1;
            float& a = FAdvances[u];
            if (a < 0) a = float(FMetrics->horizontalAdvance(ch));
            sum += a;
        }
        return sum;
    }
    // Whether `t`, wrapped at its blanks into lines of `width`, takes at most `lines` lines: a
    // text that does so is also within them as the painter wraps it (at more places).
    bool FitsWrapped(const QFont& font, QStringView t, qreal width, int lines)
    {
        qreal line = -1;  // the width of the line being filled; -1: none yet
        int used = 0;
        for (QStringView word : t.tokenize(u' ')) {
            if (word.isEmpty()) continue;
            const qreal w = Of(font, word);
            if (w < 0 || w > width) return false;
            const qreal joined = line < 0 ? w : line + FMetrics->horizontalAdvance(QLatin1Char(' ')) + w;
            if (line >= 0 && joined <= width) {
                line = joined;
                continue;
            }
            if (++used > lines) return false;
            line = w;
        }
        return true;
    }

    // The lines of `font` a cell of `height` holds, as the painter spaces them (at most).
    int Lines(const QFont& font, int height)
    {
        Use(font);
        return int((height + FMetrics->leading()) / std::ceil(std::max<qreal>(1, FMetrics->lineSpacing())));
    }

private:
    void Use(const QFont& font)
    {
        if (FMetrics && font == FFont) return;
        FFont = font;
        FMetrics.emplace(font);
        FAdvances.fill(-1.0F);
        // Spacing and capitals change a text's width beyond its characters' own advances.
        FPlain = font.capitalization() == QFont::MixedCase && font.letterSpacing() == 0 && font.wordSpacing() == 0;
    }
    static constexpr char16_t kKept = 0x250;  // Latin, with the Turkish letters
    QFont FFont;
    bool FPlain = true;
    std::optional<QFontMetricsF> FMetrics;
    std::array<float, kKept> FAdvances{};
};

TQuickWidths& QuickWidths()
{
    static auto* widths = new TQuickWidths;
    return *widths;
}

// A text of nothing but digits and the signs of amounts, dates and times ("1.234,50",
// "10.12.2026 14:30", "%10"): a number or a date that came as text, where its cell says so.
bool NumberLike(QStringView t)
{
    bool digit = false;
    for (const QChar ch : t) {
        if (ch.isDigit()) {
            digit = true;
            continue;
        }
        if (!QStringView(u" .,:/-+%").contains(ch)) return false;
    }
    return digit;
}
}  // namespace

int gridlook::TextWidth(const QFont& font, QStringView t)
{
    const qreal quick = QuickWidths().Of(font, t);
    if (quick >= 0) return int(std::ceil(quick));
    return QFontMetrics(font).horizontalAdvance(t.toString());
}

// ---- texts that do not fit

bool gridlook::ShowsAsNumber(const TCellText& cell)
{
    if (cell.Number) return true;
    // Codes of digits (barcodes, OEM and finish codes) stand left-aligned in text columns and
    // are texts; a right-aligned text of digits and signs is an amount or a date. A text of
    // megabytes is judged by its beginning.
    const QStringView t = QStringView(cell.Text).left(kShownChars);
    return (cell.Flags & Qt::AlignRight) && !t.contains(QLatin1Char('\n')) && NumberLike(t);
}

namespace {
// FittedText over a text of at most kShownChars characters.
QString Fit(const TCellText& cell, bool number, const QFont& font, bool* cut)
{
    const QString& t = cell.Text;
    const int w = cell.Area.width();
    if (t.isEmpty()) return t;
    const bool oneLine = !t.contains(QLatin1Char('\n'));
    const bool wrap = (cell.Flags & Qt::TextWordWrap) && !number;
    // Most cells hold one line that fits, or a few words that wrap into the lines there are.
    TQuickWidths& quick = QuickWidths();
    if (oneLine) {
        const qreal upTo = quick.Of(font, t);
        if (upTo >= 0 && upTo <= w) return t;
        if (wrap && quick.FitsWrapped(font, t, w, quick.Lines(font, cell.Area.height()))) return t;
    }
    const QFontMetrics fm(font);
    if (oneLine && fm.horizontalAdvance(t) <= w) return t;
    if (!oneLine || wrap) {
        const QRect need = fm.boundingRect(cell.Area, wrap ? cell.Flags : cell.Flags & ~Qt::TextWordWrap, t);
        if (need.width() <= w && need.height() <= cell.Area.height()) return t;
    }
    if (cut) *cut = true;
    if (number) {
        // Some of a number's digits would read as another number, and a date cut or
        // wrapped as another date: the cell shows that it is too narrow instead.
        const int mark = std::max(1, fm.horizontalAdvance(QLatin1Char('#')));
        return QString(std::clamp(w / mark, 0, 3), QLatin1Char('#'));
    }
    // The lines the text takes, as the cell breaks them, with where each starts in the text.
    const int maxLines = std::max(1, (cell.Area.height() + fm.leading()) / std::max(1, fm.lineSpacing()));
    QStringList lines;
    std::vector<qsizetype> starts;
    qsizetype at = 0;
    for (const QString& para : t.split(QLatin1Char('\n'))) {
        if (!wrap || para.isEmpty()) {
            lines << para;
            starts.push_back(at);
        } else {
            QTextLayout layout(para, font);
            QTextOption o;
            o.setWrapMode(QTextOption::WordWrap);  // as the cell wraps: a word too long is cut below
            layout.setTextOption(o);
            layout.beginLayout();
            for (QTextLine l = layout.createLine(); l.isValid() && qsizetype(lines.size()) <= maxLines;
                 l = layout.createLine()) {
                l.setLineWidth(w);
                lines << para.mid(l.textStart(), l.textLength());
                starts.push_back(at + l.textStart());
            }
            layout.endLayout();
        }
        at += para.size() + 1;
        if (qsizetype(lines.size()) > maxLines) break;
    }
    QStringList shown;
    for (qsizetype i = 0; i < lines.size() && i < maxLines; ++i) {
        QString line = (i + 1 == maxLines) ? t.mid(starts[size_t(i)]) : lines[i];
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        while (!line.isEmpty() && line.back().isSpace()) line.chop(1);
        shown << fm.elidedText(line, Qt::ElideRight, w);
    }
    return shown.join(QLatin1Char('\n'));
}
}  // namespace

QString gridlook::FittedText(const TCellText& cell, const QFont& font, bool* cut)
{
    if (cut) *cut = false;
    if (!cell.Fault.isEmpty()) {
        if (cut) *cut = true;
        const int mark = std::max(1, QFontMetrics(font).horizontalAdvance(QLatin1Char('#')));
        return QString(std::clamp(cell.Area.width() / mark, 0, 3), QLatin1Char('#'));
    }
    if (cell.Text.size() <= kShownChars) return Fit(cell, ShowsAsNumber(cell), font, cut);
    // A text of megabytes costs what its beginning costs: only that is measured and laid out,
    // and it ends in the ellipsis that shows it cut, also where the cell would hold all of it.
    TCellText part = cell;
    part.Text = ShownPart(cell.Text);
    if (cut) *cut = true;
    return Fit(part, ShowsAsNumber(cell), font, nullptr);
}

void gridlook::DrawCellText(QPainter* p, const TCellText& cell)
{
    bool cut = false;
    const QString shown = FittedText(cell, p->font(), &cut);
    p->drawText(cell.Area, cut ? cell.Flags & ~Qt::TextWordWrap : cell.Flags, shown);
}

QString gridlook::CellHint(const TCellText& cell, bool cut)
{
    if (!cell.Fault.isEmpty()) return ShownPart(cell.Fault);
    return cut ? ShownPart(cell.Text) : QString();
}

void gridlook::ShowCellHint(const QString& whole, const QPoint& globalPos, QWidget* w, const QRect& cell)
{
    if (whole.isEmpty()) {
        QToolTip::hideText();
        return;
    }
    // Texts come from the server: shown as they are, never as markup, and no longer than a
    // tool tip can be laid out in a moment.
    QToolTip::showText(globalPos, Qt::convertFromPlainText(ShownPart(whole), Qt::WhiteSpaceNormal), w, cell);
}

// ---- cells

TGridDelegate::TGridDelegate(DataGrid* g) : QStyledItemDelegate(g), G(g) { FPictures.setMaxCost(64 * 1024 * 1024); }

void TGridDelegate::paint(QPainter* p, const QStyleOptionViewItem& opt, const QModelIndex& index) const
{
    const TGridStyles& st = G->FStyles;
    if (index.column() >= G->ColumnCount()) {
        p->fillRect(opt.rect, opt.palette.base());  // the viewport leaves its filling to the cells
        return;
    }
    const TGridRows::TEntry en = G->FRowModel->Rows().At(index.row());
    const TGridColumn* c = G->Column(index.column());
    const QRect r = opt.rect;
    // A cell that the viewport's edge cuts writes in the part that shows: an amount partly
    // scrolled out of sight would otherwise read as another amount.
    const QRect seen = SeenPart(r);
    if (en.Kind == TGridRows::TKind::Group) return;  // painted by the view over the whole row
    // The painter's state is not saved and restored around every cell: restoring it took
    // half of a screenful's painting. Every cell sets the pen and the font it writes with;
    // what changes more than those (a custom drawing, a picture's clip, a check box, the
    // focus rectangle) is saved and restored where it is done.
    p->setFont(opt.font);
    if (en.Kind == TGridRows::TKind::GroupFooter) {
        p->fillRect(r, st.Footer);
        p->setPen(st.Text);
        gridlook::DrawCellText(p, TextCell(index.row(), index.column(), seen));
        DrawGridLines(p, r);
        return;
    }
    const bool selected = opt.state & QStyle::State_Selected;
    const QColor bg = selected ? st.Selection : ((index.row() % 2 == 0) ? st.EvenRow : st.OddRow);
    p->fillRect(r, bg);
    p->setPen(selected ? st.SelectionText : st.Text);
    const int record = en.Ref;
    bool done = false;
    if (c->CustomDraw() && record >= 0) {
        TGridCellInfo info;
        info.Grid = G;
        info.ViewRow = index.row();
        info.RecordRow = record;
        info.Rect = seen;
        info.Selected = selected;
        info.Background = bg;
        const TKeepState keep(p);
        try {
            done = c->CustomDraw()(*p, info);
        } catch (...) {
            done = false;  // a failing hook must not break painting
            rtl::LogSwallowed("DataGrid (custom cell drawing)");
        }
    }
    if (!done && record >= 0) PaintValue(p, seen, c, record);
    DrawGridLines(p, r);
    if (G->FOptions.FocusRect && (opt.state & QStyle::State_HasFocus)) {
        const TKeepState keep(p);
        p->setPen(QPen(st.Text, 1, Qt::DotLine));
        p->setBrush(Qt::NoBrush);
        p->drawRect(r.adjusted(0, 0, -1, -1));
    }
}

void TGridDelegate::PaintGroupRows(QTableView& view) const
{
    const TGridRowModel* model = G->FRowModel;
    const TGridRows& rows = model->Rows();
    if (rows.GroupCount() == 0) return;
    QPainter p(view.viewport());
    const int first = view.rowAt(0), last = view.rowAt(view.viewport()->height() - 1);
    const int end = last < 0 ? model->rowCount() - 1 : last;
    for (int r = std::max(first, 0); r <= end; ++r) {
        const TGridRows::TEntry en = rows.At(r);
        if (en.Kind != TGridRows::TKind::Group) continue;
        const QRect rr(0, view.rowViewportPosition(r), view.viewport()->width(), view.rowHeight(r));
        const bool focused = view.currentIndex().row() == r;
        p.fillRect(rr, focused ? G->FStyles.Selection : G->FStyles.GroupRow);
        p.setPen(G->FStyles.GridLine);
        p.drawLine(rr.bottomLeft(), rr.bottomRight());
        const QRect box(rr.left() + 6, rr.center().y() - 5, 10, 10);
        p.setPen(G->FStyles.Text);
        p.setBrush(Qt::white);
        p.drawRect(box);
        p.drawLine(box.left() + 2, box.center().y(), box.right() - 2, box.center().y());
        if (!rows.Group(en.Ref).Expanded) p.drawLine(box.center().x(), box.top() + 2, box.center().x(), box.bottom() - 2);
        p.setFont(view.font());
        gridlook::DrawCellText(&p, GroupCell(r, rr));
    }
}

TCellText TGridDelegate::GroupCell(int viewRow, const QRect& r) const
{
    if (viewRow < 0 || viewRow >= G->FRowModel->rowCount()) return {};
    const TGridRows::TEntry en = G->FRowModel->Rows().At(viewRow);
    if (en.Kind != TGridRows::TKind::Group) return {};
    return TCellText{.Text = G->FRowModel->ShownGroupCaption(en.Ref), .Area = r.adjusted(22, 0, -kPad, 0),
                     .Flags = Qt::AlignLeft | Qt::AlignVCenter};
}

void TGridDelegate::DrawGridLines(QPainter* p, const QRect& r) const
{
    if (!G->FOptions.GridLines) return;
    // The two lines as one-pixel rectangles: filled directly, where a line is stroked,
    // which took a fifth of a screenful's painting. The pixels are the same.
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), G->FStyles.GridLine);
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), G->FStyles.GridLine);
}

QRect gridlook::Between(const QRect& r, int left, int right)
{
    const int from = std::max(r.left(), left), to = std::min(r.right(), right);
    if (to < from) return r;
    return QRect(QPoint(from, r.top()), QPoint(to, r.bottom()));
}

QRect TGridDelegate::SeenPart(const QRect& r) const
{
    const QRect v = G->View()->viewport()->rect();
    return gridlook::Between(r, v.left(), v.right());
}

void TGridDelegate::PaintValue(QPainter* p, const QRect& r, const TGridColumn* c, int record) const
{
    switch (c->Kind()) {
    case TColumnKind::Text:
    case TColumnKind::Number:
    case TColumnKind::Label:
    case TColumnKind::Memo: gridlook::DrawCellText(p, ValueCell(c, record, r)); break;
    case TColumnKind::CheckBox: {
        const TKeepState keep(p);
        const QVariant v = G->RecordValue(record, c);
        const bool checked = v.isValid() && v.toString().trimmed() == QLatin1String("1");
        QStyleOptionButton b;
        const int s = 16;
        b.rect = QRect(r.center().x() - s / 2, r.center().y() - s / 2, s, s);
        b.state = QStyle::State_Enabled | (checked ? QStyle::State_On : QStyle::State_Off);
        QApplication::style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &b, p, G->View());
        break;
    }
    case TColumnKind::PictureByValue: {
        const TGridColumnDef& d = c->Def();
        if (!d.Images) break;
        const QVariant v = G->RecordValue(record, c);
        int image = d.DefaultImage;
        if (v.isValid()) {
            QString key = v.toString().trimmed();
            if (v.typeId() == QMetaType::Double) key = QString::number(v.toDouble(), 'g', 15);
            auto it = d.ImageMap.find(key);
            if (it != d.ImageMap.end()) image = it->second;
        } else {
            image = -1;
        }
        if (image < 0 || image >= d.Images->Count()) break;
        const QRect at(r.center().x() - d.Images->Width() / 2 + 1, r.center().y() - d.Images->Height() / 2 + 1,
                       d.Images->Width(), d.Images->Height());
        if (r.contains(at)) {
            d.Images->Draw(*p, at.x(), at.y(), image);
            break;
        }
        const TKeepState keep(p);  // a picture larger than its cell is cut at the cell's edges
        p->setClipRect(r);
        d.Images->Draw(*p, at.x(), at.y(), image);
        break;
    }
    case TColumnKind::PictureBytes: {
        const quint64 key = (quint64(quint32(record)) << 16) | quint64(c->Index() & 0xFFFF);
        QPixmap* pm = FPictures.object(key);
        if (!pm) {
            const QVariant v = G->RecordValue(record, c);
            QImage img;
            // The format by content; a picture out of reason is refused before decoding.
            if (v.isValid()) img = gui::ReadPictureOrNull(v.toByteArray());
            auto* made = new QPixmap(img.isNull() ? QPixmap() : QPixmap::fromImage(img));
            const int cost = std::max(1, int(qint64(made->width()) * made->height() * 4 / 1024));
            FPictures.insert(key, made, cost);
            pm = FPictures.object(key);
        }
        if (!pm || pm->isNull()) break;
        const QRect area = r.adjusted(1, 1, -1, -1);
        QSize s = pm->size();
        if (s.width() > area.width() || s.height() > area.height()) s.scale(area.size(), Qt::KeepAspectRatio);
        const QRect target(area.center().x() - s.width() / 2 + 1, area.center().y() - s.height() / 2 + 1, s.width(),
                           s.height());
        const TKeepState keep(p);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->drawPixmap(target, *pm);
        break;
    }
    }
}

TCellText TGridDelegate::ValueCell(const TGridColumn* c, int record, const QRect& r) const
{
    TCellText cell;
    cell.Area = r.adjusted(kPad, 1, -kPad, -1);
    const Qt::Alignment own = c->Def().Alignment & Qt::AlignHorizontal_Mask;
    auto horizontal = [own](Qt::Alignment byKind) { return int(own ? own : byKind); };
    switch (c->Kind()) {
    case TColumnKind::Text:
        cell.Flags = horizontal(Qt::AlignLeft) | Qt::AlignVCenter | (c->Def().WordWrap ? Qt::TextWordWrap : 0);
        break;
    case TColumnKind::Number: cell.Flags = horizontal(Qt::AlignRight) | Qt::AlignVCenter; break;
    case TColumnKind::Label: cell.Flags = horizontal(Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextWordWrap; break;
    case TColumnKind::Memo: cell.Flags = horizontal(Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap; break;
    default: return TCellText{};
    }
    // A number or a date keeps to one line, whatever the column's kind.
    cell.Number = c->Kind() == TColumnKind::Number || c->NumberField();
    if (cell.Number) cell.Flags &= ~Qt::TextWordWrap;
    cell.Text = G->RecordText(record, c);
    return cell;
}

TCellText TGridDelegate::TextCell(int viewRow, int column, const QRect& r) const
{
    if (viewRow < 0 || viewRow >= G->FRowModel->rowCount() || column < 0 || column >= G->ColumnCount()) return {};
    const TGridRows::TEntry en = G->FRowModel->Rows().At(viewRow);
    const TGridColumn* c = G->Column(column);
    switch (en.Kind) {
    case TGridRows::TKind::Group: return {};
    case TGridRows::TKind::GroupFooter: {
        TCellText cell;
        cell.Area = r.adjusted(kPad, 0, -kPad, 0);
        cell.Flags = Qt::AlignRight | Qt::AlignVCenter;
        cell.Number = true;  // counts and sums
        if (const TGridSummary* s = G->FindSummary(G->FGroupSummaries, c)) {
            const DataGrid::TSummaryOf sum = G->Summarize(*s, G->FRowModel->Rows().Group(en.Ref).Records);
            cell.Text = G->SummaryText(*s, sum);
            cell.Fault = sum.Fault;
        }
        return cell;
    }
    case TGridRows::TKind::Data: break;
    }
    if (en.Ref < 0 || c->CustomDraw()) return {};  // what a hook draws is the form's
    return ValueCell(c, en.Ref, r);
}

QString TGridDelegate::Hint(int viewRow, int column, const QRect& r, const QFont& font) const
{
    if (viewRow < 0 || viewRow >= G->FRowModel->rowCount() || column < 0 || column >= G->ColumnCount()) return {};
    const TGridColumn* c = G->Column(column);
    const TGridRows::TEntry en = G->FRowModel->Rows().At(viewRow);
    if (en.Kind == TGridRows::TKind::Data && c->CustomDraw()) {
        if (!c->CustomHint() || en.Ref < 0) return {};
        TGridCellInfo info;
        info.Grid = G;
        info.ViewRow = viewRow;
        info.RecordRow = en.Ref;
        info.Rect = r;
        try {
            return ShownPart(c->CustomHint()(info));
        } catch (...) {
            rtl::LogSwallowed("DataGrid (custom cell hint)");
            return {};
        }
    }
    const TCellText cell = TextCell(viewRow, column, r);
    bool cut = false;
    gridlook::FittedText(cell, font, &cut);
    return gridlook::CellHint(cell, cut);
}

bool TGridDelegate::helpEvent(QHelpEvent* e, QAbstractItemView* view, const QStyleOptionViewItem& opt,
                              const QModelIndex& index)
{
    if (e->type() != QEvent::ToolTip || !index.isValid()) return QStyledItemDelegate::helpEvent(e, view, opt, index);
    gridlook::ShowCellHint(Hint(index.row(), index.column(), SeenPart(opt.rect), opt.font), e->globalPos(),
                           view->viewport(), opt.rect);
    return true;
}
