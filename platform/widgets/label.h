#pragma once
// The label of every form. Most labels show texts that come from the server or the web
// site (account names, addresses, totals, titles), and QLabel would guess rich text from
// a text's look: a "<b>" in an account name would be rendered and an "<img src=...>" read
// from the disk. A TLabel shows its text exactly as it stands; a label whose own markup
// must be rendered says so with setTextFormat and never gets a text from outside.
#include <QLabel>

class TLabel : public QLabel {
    Q_OBJECT
public:
    explicit TLabel(QWidget* parent = nullptr, Qt::WindowFlags flags = {});
    explicit TLabel(const QString& text, QWidget* parent = nullptr, Qt::WindowFlags flags = {});
};
