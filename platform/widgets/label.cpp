#include "platform/widgets/label.h"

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
