/*
 * Line edit that holds a double and keeps its text in the display format. SetValue, the end of an
 * edit and focus loss pass the value through Limited and ShowValue. Each keystroke goes through
 * TextEdited, which reads the text with ParseAmount and updates FValue without rewriting the text.
 * FShowing marks the box's own writes so they are not read back as input.
 */
#include "platform/widgets/currencyedit.h"

#include "platform/rtl/formatfloat.h"

#include <QKeyEvent>
#include <QLocale>

#include <cmath>

CurrencyEdit::CurrencyEdit(QWidget* parent) : QLineEdit(parent)
{
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &CurrencyEdit::TextEdited);
    connect(this, &QLineEdit::editingFinished, this, &CurrencyEdit::EditEnded);
    ShowValue();
}

// Example with min 0 and max 100: 150 becomes 100 and -5 becomes 0; with both at 0, -5 stays -5.
double CurrencyEdit::Limited(double value) const
{
    // Not a number, or an infinity: kept as it is, to be shown and refused as such.
    if (!std::isfinite(value))
        return value;
    // Both limits 0: no limits; otherwise the value stays within both.
    if (FMaxValue != 0 || FMinValue != 0) {
        if (value > FMaxValue)
            value = FMaxValue;
        if (value < FMinValue)
            value = FMinValue;
    }
    return value;
}

void CurrencyEdit::SetValue(double value)
{
    value = Limited(value);
    // Compared after limiting, so a value clamped to the one already held emits nothing.
    const bool changed = value != FValue;
    FValue = value;
    ShowValue();
    if (changed)
        Q_EMIT ValueChanged(FValue);
}

void CurrencyEdit::SetDisplayFormat(const QString& format)
{
    FDisplayFormat = format;
    ShowValue();
}

void CurrencyEdit::ShowValue()
{
    FShowing = true;
    // If the cursor was at the end it stays at the end; otherwise it keeps its index, cut to the
    // new text's length.
    const int cursor = cursorPosition();
    const bool atEnd = cursor >= text().size();
    setText(FormatFloat(FDisplayFormat, FValue, QLocale()));
    setCursorPosition(atEnd ? int(text().size()) : qMin(cursor, int(text().size())));
    FShowing = false;
}

// Example with ',' as decimal and '.' as group separator: "-1.234,5" keeps the digits 1234, turns
// the ',' into '.', notes the minus and returns -1234.5. A second decimal separator is dropped but
// its digits stay, and a '-' anywhere makes the result negative.
double CurrencyEdit::ParseAmount(const QString& text, const QLocale& locale)
{
    const QString dec = locale.decimalPoint();
    const QString group = locale.groupSeparator();
    QString plain;
    bool negative = false;
    bool seenDecimal = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isDigit()) {
            plain.append(QChar(u'0' + c.digitValue()));
        } else if (!dec.isEmpty() && text.mid(i, dec.size()) == dec && dec != group) {
            if (!seenDecimal)
                plain.append(QLatin1Char('.'));
            seenDecimal = true;
            i += dec.size() - 1;
        } else if (c == QLatin1Char('-') || c == QChar(0x2212)) {
            negative = true;
        }
    }
    if (plain.isEmpty() || plain == QLatin1String("."))
        return 0;
    bool ok = false;
    const double v = plain.toDouble(&ok);
    if (!ok)
        return 0;
    return negative ? -v : v;
}

void CurrencyEdit::TextEdited(const QString& text)
{
    if (FShowing)
        return;
    // A value that is no number is left only by typing: its own text ("NAN") reads as no
    // amount, and leaving the box untouched would otherwise turn it into 0.
    if (!std::isfinite(FValue) && text == FormatFloat(FDisplayFormat, FValue, QLocale()))
        return;
    // Only the value changes here; the text stays as typed until ShowValue runs at the end of the
    // edit.
    const double v = Limited(ParseAmount(text, QLocale()));
    if (v != FValue) {
        FValue = v;
        Q_EMIT ValueChanged(FValue);
    }
}

void CurrencyEdit::EditEnded()
{
    if (isReadOnly())
        return;
    TextEdited(text());
    ShowValue();
}

void CurrencyEdit::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    Q_EMIT KeyDown(key, event->modifiers());
    // A KeyDown handler set key to 0: the key is taken here and QLineEdit never sees it.
    if (key == 0) {
        event->accept();
        return;
    }
    // The keypad's decimal key types the decimal separator of the regional settings.
    if ((event->modifiers() & Qt::KeypadModifier)
        && (event->key() == Qt::Key_Period || event->key() == Qt::Key_Comma) && !isReadOnly()) {
        insert(QLocale().decimalPoint());
        TextEdited(text());
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CurrencyEdit::keyReleaseEvent(QKeyEvent* event)
{
    int key = event->key();
    Q_EMIT KeyUp(key, event->modifiers());
    if (key == 0) {
        event->accept();
        return;
    }
    QLineEdit::keyReleaseEvent(event);
}

void CurrencyEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Leaving the box does what EditEnded does: it reads the text again, then writes it back in
    // the display format.
    if (!isReadOnly()) {
        TextEdited(text());
        ShowValue();
    }
}
