/*
 * Paints tab captions of the form count=title for tab controls. BaslikAyir splits a caption into a
 * number and a title. DrawTab, called once per tab, enlarges the selected tab and draws its themed
 * background, its image, the title and, for a count above 0, a red "(n)" badge. Left and right
 * tabs get their title turned a quarter turn through AciliYaziYaz; top and bottom tabs get it
 * wrapped and centred. RegisterColorTabsHook ties the hook to both tab control classes.
 */
#include "ui/Vcl.Styles.ColorTabs.h"

#include <QFontMetrics>
#include <QPainter>

void BaslikAyir(const QString& caption, TSonuc& result)
{
    // Defaults for a caption without "=": the whole text is the title and the count is 0.
    result.sayi = 0;
    result.baslik = caption;
    // Only the first "=" splits, so "3=a=b" gives count 3 and title "a=b".
    const qsizetype p = caption.indexOf(QLatin1Char('='));
    if (p < 0)
        return;
    // At most 100 characters after the "=" are kept, so "12=Sepet" gives the title "Sepet".
    result.baslik = caption.mid(p + 1, 100);
    // Every writer puts a whole number before the "="; anything else counts as 0 so that
    // the tab still paints its title.
    bool ok = false;
    // Trimming lets " 12 =x" parse as 12. A negative count such as "-3=x" is kept, but DrawTab
    // shows a badge only above 0.
    const int n = caption.left(p).trimmed().toInt(&ok, 10);
    result.sayi = ok ? n : 0;
}

void TTabColorControlStyleHook::AciliYaziYaz(QPainter& canvas, int angle, int x, int y, const QString& text)
{
    // The save/restore pair keeps the translation, rotation and background mode from reaching
    // later drawing on the same canvas.
    canvas.save();
    canvas.setBackgroundMode(Qt::TransparentMode);
    canvas.translate(x, y);
    // The angle is in tenths of a degree and is negated, so 900 becomes -90 degrees: a
    // counter-clockwise quarter turn, with text reading bottom to top.
    canvas.rotate(-angle / 10.0);
    // The reference point is the top left corner of the text cell, as for unturned text.
    canvas.drawText(QPoint(0, QFontMetrics(canvas.font()).ascent()), text);
    canvas.restore();
}

void TTabColorControlStyleHook::DrawTab(QPainter& canvas, int index)
{
    TImageList* images = Images();
    int imageWidth = 0;
    int imageHeight = 0;
    int imageStep = 0;
    // The icon size and the 3-pixel gap stay 0 without an image list, so the text then uses the
    // whole tab.
    if (images && index < images->Count()) {
        imageWidth = images->Width();
        imageHeight = images->Height();
        imageStep = 3;
    }

    QRect r = TabRect(index);
    if (r.left() < 0)
        return;

    const TTabPosition side = TabPosition();
    const bool selected = index == TabIndex();
    const bool vertical = side == TTabPosition::tpLeft || side == TTabPosition::tpRight;
    // The selected tab grows by 2 pixels: on vertical sides its left edge moves out, while other
    // tabs lose 2 pixels on the right; on top or bottom it grows 2 up and 2 down.
    if (vertical) {
        if (selected)
            r.setLeft(r.left() - 2);
        else
            r.setRight(r.right() - 2);
    } else if (selected) {
        r.adjust(0, -2, 0, 2);
    }

    // Both exits below, the early return and the end, restore this state.
    canvas.save();
    canvas.setClipRect(r);
    canvas.setFont(Font());
    // l is the layout rectangle: placing the icon shrinks it, and the rest holds the text.
    QRect l = r;
    TSonuc caption;
    BaslikAyir(TabCaption(index), caption);

    const TThemedTab element = TabElement(index);
    if (TStyleServices::Available())
        TStyleServices::DrawElement(canvas, element, r);

    const int imageIndex = TabImageIndex(index);
    if (images && imageIndex >= 0 && imageIndex < images->Count()) {
        QRect icon;
        switch (side) {
        case TTabPosition::tpTop:
        case TTabPosition::tpBottom: {
            // Example: a tab 20 high with a 16-high image puts the icon 2 pixels below the top;
            // the selected tab then moves it 1 further toward the outer edge.
            int top = l.top() + (l.height() - imageHeight) / 2;
            if (selected)
                top += side == TTabPosition::tpTop ? -1 : 1;
            icon = QRect(l.left() + imageStep, top, imageWidth, imageHeight);
            l.setLeft(icon.left() + imageWidth);
            break;
        }
        case TTabPosition::tpLeft:
            // On the left the icon sits at the bottom, and the upward-reading text ends just above
            // it.
            icon = QRect(l.left() + (l.width() - imageWidth) / 2, l.top() + l.height() - imageStep - imageHeight,
                         imageWidth, imageHeight);
            l.setBottom(icon.top() - 1);
            break;
        case TTabPosition::tpRight:
            icon = QRect(l.left() + (l.width() - imageWidth) / 2, l.top() + imageStep, imageWidth, imageHeight);
            l.setTop(icon.top() + imageHeight);
            break;
        }
        if (TStyleServices::Available())
            TStyleServices::DrawIcon(canvas, *images, imageIndex, icon, TabControl()->TabEnabled(index));
    }

    // Without style services nothing is drawn, not even the text.
    if (!TStyleServices::Available()) {
        canvas.restore();
        return;
    }

    const QColor textColor = TStyleServices::TextColor(element);
    if (selected && side == TTabPosition::tpTop)
        l.translate(0, -1);
    else if (selected && side == TTabPosition::tpBottom)
        l.translate(0, 1);

    const QFontMetrics fm(canvas.font());
    if (side == TTabPosition::tpLeft) {
        canvas.setPen(textColor);
        // Example: a tab 24 wide and 100 high, font height 14, title 40 wide gives x = left+5 and
        // y = top+70; the turned text runs up to top+30, centred.
        AciliYaziYaz(canvas, 900, l.left() + l.width() / 2 - fm.height() / 2,
                     l.top() + l.height() / 2 + fm.horizontalAdvance(caption.baslik) / 2, caption.baslik);
    } else if (side == TTabPosition::tpRight) {
        canvas.setPen(textColor);
        // This mirrors the left case: the turn is clockwise, and the text starts above the centre
        // and reads downward.
        AciliYaziYaz(canvas, -900, l.left() + l.width() / 2 + fm.height() / 2,
                     l.top() + l.height() / 2 - fm.horizontalAdvance(caption.baslik) / 2, caption.baslik);
    } else {
        // The 5-pixel inset at top and bottom leaves room for the wrapped title.
        l.adjust(0, 5, 0, -5);
        canvas.setFont(Font());
        TStyleServices::DrawText(canvas, caption.baslik, l, Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap,
                                 textColor);
        if (caption.sayi > 0) {
            // After the 5-pixel inset, this brings the badge's top back to 2 pixels below the
            // layout top and keeps it 2 pixels in from each side.
            l.adjust(2, -3, -2, 3);
            // The selected tab's raise lifts its layout rectangle above the tab itself
            // (past the control's top edge in the first row, over the row above in the
            // others): the badge starts no higher than the tab's own top edge.
            l.setTop(qMax(l.top(), TabRect(index).top()));
            TStyleServices::DrawText(canvas, QStringLiteral("(%1)").arg(caption.sayi), l,
                                     Qt::AlignRight | Qt::AlignTop, QColor(0xFF, 0x00, 0x00));
        }
    }
    canvas.restore();
}

void RegisterColorTabsHook()
{
    // Both classes are registered so that either kind of tab control gets the hook.
    TStyleEngine::RegisterStyleHook<TTabColorControlStyleHook>(TCustomTabControl::staticMetaObject);
    TStyleEngine::RegisterStyleHook<TTabColorControlStyleHook>(TTabControl::staticMetaObject);
}
