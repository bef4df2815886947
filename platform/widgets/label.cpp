#include "platform/widgets/label.h"

#include <QPainter>
#include <QStyle>

TLabel::TLabel(QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    setTextFormat(Qt::PlainText);
}

TLabel::TLabel(const QString& text, QWidget* parent, Qt::WindowFlags flags) : QLabel(parent, flags)
{
    // The format first: the text must never be looked at as markup, not even once.
    setTextFormat(Qt::PlainText);
    setText(text);
}

QString TLabel::Shown(const QString& text) const
{
    if (!FCutAtWidth) return ShownPart(text);
    // Where the text's first line ends, looked for within what is laid out at the most.
    const QStringView head = QStringView(text).left(kShownChars);
    qsizetype end = -1;
    for (qsizetype i = 0; i < head.size() && end < 0; ++i) {
        const char16_t c = head[i].unicode();
        if (c == u'\n' || c == u'\r' || c == QChar::LineSeparator || c == QChar::ParagraphSeparator) end = i;
    }
    if (end < 0) return ShownPart(text);
    // Line ends and blanks after the last line are no more text.
    if (head.size() == text.size() && head.mid(end).trimmed().isEmpty()) return text.left(end);
    return text.left(end) + kEllipsis;
}

void TLabel::setText(const QString& text)
{
    const QString shown = Shown(text);
    if (shown == text) {
        FWhole.clear();
        FShown.clear();
        QLabel::setText(text);
        return;
    }
    QLabel::setText(shown);
    FWhole = text;
    FShown = QLabel::text();  // the label's own copy, shared: its data tells that it is still the one
}

QString TLabel::text() const
{
    QString shown = QLabel::text();
    if (!FWhole.isNull() && shown.constData() == FShown.constData()) return FWhole;
    return shown;
}

void TLabel::SetCutAtWidth(bool cut)
{
    if (cut == FCutAtWidth) return;
    const QString whole = text();
    FCutAtWidth = cut;
    QSizePolicy policy = sizePolicy();
    policy.setHorizontalPolicy(cut ? QSizePolicy::Ignored : QSizePolicy::Preferred);
    setSizePolicy(policy);
    if (textFormat() == Qt::PlainText && pixmap().isNull()) setText(whole);
    update();
}

void TLabel::paintEvent(QPaintEvent* event)
{
    if (!FCutAtWidth || textFormat() != Qt::PlainText || QLabel::text().isEmpty()) {
        QLabel::paintEvent(event);
        return;
    }
    // Where QLabel would write its one line: inside the frame, the margin and the indent.
    QPainter p(this);
    drawFrame(&p);
    QRect r = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    const Qt::Alignment align = QStyle::visualAlignment(layoutDirection(), alignment());
    int ind = indent();
    if (ind < 0 && frameWidth() > 0) ind = fontMetrics().horizontalAdvance(QLatin1Char('x')) / 2;
    if (ind > 0) {
        if (align & Qt::AlignLeft) r.setLeft(r.left() + ind);
        if (align & Qt::AlignRight) r.setRight(r.right() - ind);
    }
    const QString line = fontMetrics().elidedText(QLabel::text(), Qt::ElideRight, std::max(r.width(), 0));
    style()->drawItemText(&p, r, int(align) | Qt::TextSingleLine, palette(), isEnabled(), line, foregroundRole());
}
