#include "platform/widgets/marquee.h"

#include "platform/rtl/textcut.h"

#include <QAbstractTextDocumentLayout>
#include <QEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QTextDocument>
#include <QTextObjectInterface>

namespace {

// Each item is drawn once into a picture as wide as its text. The text comes from the
// server: a text of megabytes would take gigabytes, so the picture is bounded and what lies
// beyond it is cut (a line this long never scrolls by in full anyway).
constexpr qint64 kMaxItemBytes = qint64(64) << 20;

// The news line's text comes from the server. Its markup (bold, italic, colour, size) is
// rendered, but nothing it names is fetched: no file, no network address, no style sheet.
class TClosedDocument final : public QTextDocument {
public:
    // Nor does a provider that the application might set for all documents.
    TClosedDocument() { setResourceProvider([](const QUrl&) { return QVariant(); }); }

protected:
    QVariant loadResource(int, const QUrl&) override { return {}; }
};

// Qt's own picture handler reads a picture's file by itself when the document gives it
// none (an "<img src=/dev/zero>" would be read without end): here a picture takes no
// room and draws nothing.
class TNoPicture final : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override { return {}; }
    void drawObject(QPainter*, const QRectF&, QTextDocument*, int, const QTextFormat&) override {}
};

bool NameChar(QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; }

// The end (just past its ">") of the tag that starts at `at`, a quoted value within it
// taken whole; -1 when the text ends first.
qsizetype TagEnd(QStringView v, qsizetype at)
{
    QChar quote;
    for (qsizetype i = at + 1; i < v.size(); ++i) {
        const QChar c = v.at(i);
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'>') {
            return i + 1;
        }
    }
    return -1;
}

// Where markup may be cut so that what is kept holds at most MaxTextLength characters of
// text and MaxMarkupLength characters in all: after a piece of text, never inside a tag,
// an entity ("&amp;"), a comment, the content of a style, script or title element (the
// rest would then be read as style or script) or a surrogate pair. -1: nothing is cut, the
// markup is within both bounds. A markup that ends in what would be an unfinished tag or
// entity ("R&D", "a <", "<b") is within them when all of it was read: it is taken as it
// came. Reads no further than MaxMarkupLength characters, however long the text.
qsizetype MarkupCut(const QString& text)
{
    const QStringView v = QStringView(text).left(Marquee::MaxMarkupLength);
    // All of the text was read: what looks unfinished at its end is its own end.
    const bool whole = v.size() == text.size();
    qsizetype i = 0;
    qsizetype safe = 0;
    qsizetype shown = 0;
    const auto unfinished = [&] { return whole ? -1 : safe; };
    while (i < v.size()) {
        const QChar c = v.at(i);
        if (c == u'<') {
            qsizetype end = -1;
            if (v.mid(i).startsWith(u"<!--")) {
                end = v.indexOf(u"-->", i + 4);
                if (end >= 0)
                    end += 3;
            } else {
                end = TagEnd(v, i);
                qsizetype n = i + 1;
                while (n < v.size() && NameChar(v.at(n)))
                    ++n;
                const QStringView name = v.mid(i + 1, n - i - 1);
                for (const auto block : {u"style", u"script", u"title"}) {
                    if (end < 0 || name.compare(QStringView(block), Qt::CaseInsensitive) != 0)
                        continue;
                    const qsizetype close = v.indexOf(QStringLiteral("</").append(name), end, Qt::CaseInsensitive);
                    end = close < 0 ? -1 : TagEnd(v, close);
                }
            }
            if (end < 0)
                return unfinished();  // the tag (or block) runs to the end of what is read
            i = end;
            safe = i;
            continue;
        }
        if (shown == Marquee::MaxTextLength)
            return safe;
        if (c == u'&') {
            qsizetype n = i + 1;
            while (n < v.size() && (NameChar(v.at(n)) || v.at(n) == u'#'))
                ++n;
            if (n >= v.size())
                return unfinished();
            i = v.at(n) == u';' ? n + 1 : n;
        } else {
            i += c.isHighSurrogate() ? 2 : 1;
            if (i > v.size())
                return unfinished();
        }
        ++shown;
        safe = i;
    }
    return unfinished();
}

}  // namespace

QString Marquee::BoundedText(const QString& text, TMarqueeItemStyle style)
{
    switch (style) {
    case TMarqueeItemStyle::OwnerDraw:
        return text;
    case TMarqueeItemStyle::Html: {
        const qsizetype cut = MarkupCut(text);
        return cut < 0 ? text : text.left(cut) + kEllipsis;
    }
    case TMarqueeItemStyle::Text:
        break;
    }
    return ShownPart(text, MaxTextLength);
}

Marquee::Marquee(QWidget* parent) : QWidget(parent)
{
    FTimer.setInterval(15);
    connect(&FTimer, &QTimer::timeout, this, [this] { Step(FSpeed); });
}

int Marquee::AddItem(const QString& text, TMarqueeItemStyle style)
{
    FItems.append(TMarqueeItem{BoundedText(text, style), style});
    Invalidate();
    return int(FItems.size()) - 1;
}

int Marquee::AddOwnerDrawItem() { return AddItem(QString(), TMarqueeItemStyle::OwnerDraw); }

void Marquee::Clear()
{
    FItems.clear();
    FOffset = 0;
    Invalidate();
}

void Marquee::Start()
{
    if (!FTimer.isActive())
        FTimer.start();
}

void Marquee::Stop() { FTimer.stop(); }

void Marquee::SetItemSpacing(int spacing)
{
    FItemSpacing = qMax(0, spacing);
    update();
}

void Marquee::Invalidate()
{
    FDirty = true;
    FImages.clear();
    update();
}

void Marquee::Render() const
{
    if (!FDirty)
        return;
    FDirty = false;
    FImages.clear();
    const int h = qMax(1, height());
    for (int i = 0; i < FItems.size(); ++i) {
        const TMarqueeItem& item = FItems.at(i);
        QImage img;
        if (item.Style == TMarqueeItemStyle::OwnerDraw) {
            Q_EMIT const_cast<Marquee*>(this)->DrawItem(i, img);
        } else if (!item.Text.isEmpty()) {
            TClosedDocument doc;
            TNoPicture noPicture;
            // Before the text goes in: its layout asks for the pictures' sizes.
            doc.documentLayout()->registerHandler(QTextFormat::ImageObject, &noPicture);
            doc.setDocumentMargin(0);
            doc.setDefaultFont(font());
            if (item.Style == TMarqueeItemStyle::Html)
                doc.setHtml(item.Text);
            else
                doc.setPlainText(item.Text);
            // One line: the news text never wraps.
            doc.setTextWidth(-1);
            QTextOption opt = doc.defaultTextOption();
            opt.setWrapMode(QTextOption::NoWrap);
            doc.setDefaultTextOption(opt);
            const QSizeF size = doc.size();
            const double most = double(qMax<qint64>(1, kMaxItemBytes / 4 / h));
            img = QImage(qMax(1, qCeil(qMin(size.width(), most))), h, QImage::Format_ARGB32_Premultiplied);
            img.fill(Qt::transparent);
            QPainter p(&img);
            p.translate(0, (h - size.height()) / 2.0);
            QAbstractTextDocumentLayout::PaintContext ctx;
            ctx.palette = palette();
            ctx.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
            doc.documentLayout()->draw(&p, ctx);
        }
        FImages.append(img);
    }
}

QImage Marquee::ItemImage(int index) const
{
    Render();
    return FImages.value(index);
}

int Marquee::ContentWidth() const
{
    Render();
    int w = 0;
    int n = 0;
    for (const QImage& img : FImages) {
        if (img.isNull())
            continue;
        w += img.width();
        ++n;
    }
    if (n > 1)
        w += (n - 1) * FItemSpacing;
    return w;
}

void Marquee::Step(int pixels)
{
    const int cycle = width() + ContentWidth();
    if (cycle <= 0)
        return;
    FOffset = (FOffset + pixels) % cycle;
    update();
}

void Marquee::paintEvent(QPaintEvent*)
{
    Render();
    QPainter p(this);
    int x = width() - FOffset;
    for (const QImage& img : std::as_const(FImages)) {
        if (img.isNull())
            continue;
        if (x + img.width() > 0 && x < width())
            p.drawImage(x, (height() - img.height()) / 2, img);
        x += img.width() + FItemSpacing;
    }
}

void Marquee::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::PaletteChange)
        Invalidate();
    QWidget::changeEvent(event);
}

void Marquee::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (event->oldSize().height() != event->size().height())
        Invalidate();
}

#include "marquee.moc"
