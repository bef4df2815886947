#include "platform/widgets/grid/gridparts.h"
#include "platform/widgets/imagelist.h"
#include "platform/gui/picturereader.h"
#include "platform/rtl/log.h"

#include <QApplication>
#include <QPainter>
#include <QStyleOptionButton>

using gridlook::kPad;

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
}  // namespace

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
    if (en.Kind == TGridRows::TKind::Group) return;  // painted by the view over the whole row
    // The painter's state is not saved and restored around every cell: restoring it took
    // half of a screenful's painting. Every cell sets the pen and the font it writes with;
    // what changes more than those (a custom drawing, a picture's clip, a check box, the
    // focus rectangle) is saved and restored where it is done.
    p->setFont(opt.font);
    if (en.Kind == TGridRows::TKind::GroupFooter) {
        p->fillRect(r, st.Footer);
        p->setPen(st.Text);
        p->drawText(r.adjusted(kPad, 0, -kPad, 0), Qt::AlignRight | Qt::AlignVCenter,
                    index.data(Qt::DisplayRole).toString());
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
        info.Rect = r;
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
    if (!done && record >= 0) PaintValue(p, r, c, record);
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
        p.drawText(rr.adjusted(22, 0, -kPad, 0), Qt::AlignLeft | Qt::AlignVCenter, model->GroupCaption(en.Ref));
    }
}

void TGridDelegate::DrawGridLines(QPainter* p, const QRect& r) const
{
    if (!G->FOptions.GridLines) return;
    // The two lines as one-pixel rectangles: filled directly, where a line is stroked,
    // which took a fifth of a screenful's painting. The pixels are the same.
    p->fillRect(QRect(r.right(), r.top(), 1, r.height()), G->FStyles.GridLine);
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), G->FStyles.GridLine);
}

void TGridDelegate::PaintValue(QPainter* p, const QRect& r, const TGridColumn* c, int record) const
{
    const QRect tr = r.adjusted(kPad, 1, -kPad, -1);
    const Qt::Alignment own = c->Def().Alignment & Qt::AlignHorizontal_Mask;
    auto horizontal = [own](Qt::Alignment byKind) { return int(own ? own : byKind); };
    switch (c->Kind()) {
    case TColumnKind::Text: {
        int flags = horizontal(Qt::AlignLeft) | Qt::AlignVCenter;
        if (c->Def().WordWrap) flags |= Qt::TextWordWrap;
        p->drawText(tr, flags, G->RecordText(record, c));
        break;
    }
    case TColumnKind::Number: {
        p->drawText(tr, horizontal(Qt::AlignRight) | Qt::AlignVCenter, G->RecordText(record, c));
        break;
    }
    case TColumnKind::Label:
        p->drawText(tr, horizontal(Qt::AlignHCenter) | Qt::AlignVCenter | Qt::TextWordWrap, G->RecordText(record, c));
        break;
    case TColumnKind::Memo:
        p->drawText(tr, horizontal(Qt::AlignLeft) | Qt::AlignTop | Qt::TextWordWrap, G->RecordText(record, c));
        break;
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
