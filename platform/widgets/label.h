#pragma once
// The label of every form. Most labels show texts that come from the server or the web
// site (account names, addresses, totals, titles), and QLabel would guess rich text from
// a text's look: a "<b>" in an account name would be rendered and an "<img src=...>" read
// from the disk. A TLabel shows its text exactly as it stands; a label whose own markup
// must be rendered says so with setTextFormat and never gets a text from outside.
//
// Decisions taken here:
// - A text from outside may be of any length, and QLabel lays out the whole of it for its
//   size hint and its painting: a name of 20 MB held the window for seconds. A TLabel lays
//   out at most kShownChars characters of its text (ShownPart: the beginning and an
//   ellipsis), so a label costs the same for any text.
// - text() gives back the text as it was set, whole: the forms build a label's text from
//   its own (the card's "district/province"), and the whole value stays the form's. What the
//   label lays out is QLabel::text(). A text set past TLabel (through a QLabel pointer,
//   clear(), setNum(), a picture) is what text() then gives.
// - A label that a form cuts at its width (SetCutAtWidth) asks its layout for no width at
//   all, so that no text widens its form, and shows one line: its text's first line,
//   ended with "…" where the text goes on, beyond the line or beyond the label's width.
#include <QLabel>

#include "platform/rtl/textcut.h"

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    explicit TLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The text as it was set, whole (see above).
    QString text() const;

    // One line cut at the label's width (see above); off by default.
    void SetCutAtWidth(bool cut);
    bool CutAtWidth() const { return FCutAtWidth; }

public slots:
    // Shows ShownPart(text) (of a label cut at its width, its first line); text() keeps
    // the whole of it.
    void setText(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString Shown(const QString& text) const;

    QString FWhole;  // the text set, where the label lays out only a part of it
    QString FShown;  // what the label was then given: text() knows it by its data
    bool FCutAtWidth = false;
};
