#pragma once
// A whole-number box with up and down arrows, limited to MinValue..MaxValue.
// KeyDown lets a form see Enter first; a handler that sets `key` to 0 swallows it.
#include <QSpinBox>

class SpinEdit : public QSpinBox {
    Q_OBJECT
public:
    explicit SpinEdit(QWidget* parent = nullptr);

    int MinValue() const { return minimum(); }
    void SetMinValue(int value) { setMinimum(value); }
    int MaxValue() const { return maximum(); }
    void SetMaxValue(int value) { setMaximum(value); }
    int Value() const { return value(); }
    void SetValue(int value) { setValue(value); }
    QString Text() const { return text(); }
    // Sets the value from a text; a text that is not a number in range leaves it unchanged.
    void SetText(const QString& text);

Q_SIGNALS:
    void KeyDown(int& key, Qt::KeyboardModifiers modifiers);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
