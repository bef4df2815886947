#pragma once
// A scrolling line (news line, lower banner). Items run from right to left one after the
// other, ItemSpacing pixels apart; when the last one has left the line the run starts
// again at the right edge. An item is plain text, simple HTML (rendered by
// QTextDocument: <b>, <i>, <font color=...>, <span style=...>, ...) or a picture that the
// owner draws: for such an item the line emits DrawItem and scrolls the image the
// handler leaves in `bitmap`. Items are drawn once and kept until the items, the font or
// the height change, or Invalidate is called. HTML is drawn from its own text only: a
// picture, style sheet or other resource it names is never loaded (a picture takes no
// room), and an item's drawing is bounded in size, its text cut beyond.
// An item's text is bounded when it is added, before anything lays it out: a text within
// the bounds is kept as it came, a longer one keeps its beginning and ends in "…". Markup
// is cut only where the text runs, never inside a tag, an entity, a comment or a style or
// script block, so what is kept means what it meant in the whole.
#include <QImage>
#include <QList>
#include <QString>
#include <QTimer>
#include <QWidget>

enum class TMarqueeItemStyle { Text, Html, OwnerDraw };

struct TMarqueeItem {
    QString Text;
    TMarqueeItemStyle Style = TMarqueeItemStyle::Text;
};

class Marquee : public QWidget {
    Q_OBJECT
public:
    explicit Marquee(QWidget* parent = nullptr);

    // The most characters an item shows, and the most characters of markup kept for them.
    static constexpr qsizetype MaxTextLength = 4000;
    static constexpr qsizetype MaxMarkupLength = 16000;
    // `text` as an item of `style` keeps it: whole when within the bounds, else cut and
    // ended with "…".
    static QString BoundedText(const QString& text, TMarqueeItemStyle style);

    int AddItem(const QString& text, TMarqueeItemStyle style = TMarqueeItemStyle::Text);
    int AddOwnerDrawItem();
    void Clear();
    int ItemCount() const { return int(FItems.size()); }
    TMarqueeItem Item(int index) const { return FItems.value(index); }

    void Start();
    void Stop();
    bool Active() const { return FTimer.isActive(); }

    int ItemSpacing() const { return FItemSpacing; }
    void SetItemSpacing(int spacing);
    // Pixels per step and milliseconds between steps.
    int Speed() const { return FSpeed; }
    void SetSpeed(int pixels) { FSpeed = qMax(1, pixels); }
    int Interval() const { return FTimer.interval(); }
    void SetInterval(int ms) { FTimer.setInterval(qMax(1, ms)); }

    // Drops the drawn items; they are drawn again (owner-drawn ones asked for again).
    void Invalidate();
    // Moves the line on by `pixels` (the timer does this every Interval).
    void Step(int pixels);
    // Distance the line has moved since the run began.
    int Offset() const { return FOffset; }
    // Width of all items with their spacing.
    int ContentWidth() const;
    // The drawn picture of item `index` (drawing it when needed).
    QImage ItemImage(int index) const;

Q_SIGNALS:
    // The owner draws item `index` into `bitmap` (any size; its height should suit the line).
    void DrawItem(int index, QImage& bitmap);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void Render() const;

    QList<TMarqueeItem> FItems;
    mutable QList<QImage> FImages;
    mutable bool FDirty = true;
    int FItemSpacing = 5;
    int FSpeed = 1;
    int FOffset = 0;
    QTimer FTimer;
};
