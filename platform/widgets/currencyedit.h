#pragma once
// An amount box. The text always shows the value in the display format
// ("#,###,##0.00" unless set), also while the box has the focus; what the user types is
// read back with the separators of the regional settings (QLocale()) and the box writes it
// again in the display format when the edit ends (Enter or leaving the box).
//
// A value that is not a finite number (a NaN or an infinity set from outside) is kept and
// shown as the display format shows it ("NAN", "INF"), never as another number: the form
// that reads the box decides what it may do with it. Only typing replaces it.
//
// KeyDown and KeyUp let a form see Enter, F4 and other keys first: a handler that sets
// `key` to 0 swallows the key.
#include <QLineEdit>

class CurrencyEdit : public QLineEdit {
    Q_OBJECT
    Q_PROPERTY(double Value READ Value WRITE SetValue NOTIFY ValueChanged)
public:
    explicit CurrencyEdit(QWidget* parent = nullptr);

    double Value() const { return FValue; }
    // Takes the value as it stands (not rounded to the display format, not a finite
    // number kept as it is) and shows it.
    void SetValue(double value);

    QString DisplayFormat() const { return FDisplayFormat; }
    void SetDisplayFormat(const QString& format);
    bool ReadOnly() const { return isReadOnly(); }
    void SetReadOnly(bool readOnly) { setReadOnly(readOnly); }
    // Limits of the value. Both 0 (the default): any value; otherwise a number is kept
    // within MinValue..MaxValue (a highest value of 100 alone also keeps it at 0 or above).
    double MinValue() const { return FMinValue; }
    void SetMinValue(double value) { FMinValue = value; }
    double MaxValue() const { return FMaxValue; }
    void SetMaxValue(double value) { FMaxValue = value; }

    // The number in `text` read with the separators of `locale`: group separators and any
    // other character than digits, the decimal separator and a minus sign are skipped.
    static double ParseAmount(const QString& text, const QLocale& locale);

Q_SIGNALS:
    void ValueChanged(double value);
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers);
    void KeyUp(int& key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    double Limited(double value) const;
    void ShowValue();
    void TextEdited(const QString& text);
    void EditEnded();

    double FValue = 0;
    double FMinValue = 0;
    double FMaxValue = 0;
    QString FDisplayFormat = QStringLiteral("#,###,##0.00");
    bool FShowing = false;
};
