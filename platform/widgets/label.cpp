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

void TLabel::setText(const QString& text)
{
    if (text.size() <= kShownChars) {
        FWhole.clear();
        FShown.clear();
        QLabel::setText(text);
        return;
    }
    QLabel::setText(ShownPart(text));
    FWhole = text;
    FShown = QLabel::text();  // the label's own copy, shared: its data tells that it is still the one
}

QString TLabel::text() const
{
    QString shown = QLabel::text();
    if (!FWhole.isNull() && shown.constData() == FShown.constData()) return FWhole;
    return shown;
}
