/*
 * Adds a text setter that accepts only an in-range number, and lets a KeyDown handler look at each
 * key before the spin box does.
 */
#include "platform/widgets/spinedit.h"

#include <QKeyEvent>

SpinEdit::SpinEdit(QWidget* parent) : QSpinBox(parent)
{
    setRange(0, 100);
    setAccelerated(true);
}

void SpinEdit::SetText(const QString& text)
{
    bool ok = false;
    // Surrounding spaces are trimmed, so " 12 " is accepted.
    const int v = text.trimmed().toInt(&ok);
    if (ok && v >= minimum() && v <= maximum())
        setValue(v);
}

void SpinEdit::keyPressEvent(QKeyEvent* event)
{
    int key = event->key();
    Q_EMIT KeyDown(key, event->modifiers());
    // A handler that set `key` to 0 swallows the press: QSpinBox never sees it.
    if (key == 0) {
        event->accept();
        return;
    }
    QSpinBox::keyPressEvent(event);
}
