#pragma once
// The basket's overdue-payment warning: a text of the server's, one sentence with the
// account's name and an amount, in a bar beside two buttons. On a narrow screen one line
// cannot hold it, and a label cut at its edge showed half a word and could hide the amount.
//
// Decisions taken here:
// - The text wraps at its blanks into at most kEnCokSatir lines; the bar grows with them
//   (heightForWidth). A word is never broken, so an amount shows whole or not at all.
// - What does not fit in those lines ends, after the last whole word that fits, with "…";
//   the whole text is then the tool tip, as plain text.
// - Only the first kEnUzun characters are measured and laid out: a warning of megabytes
//   costs no more than a short one (the tool tip holds no more either).
#include "platform/widgets/label.h"

class TUyariEtiketi : public TLabel {
    Q_OBJECT
public:
    static constexpr int kEnCokSatir = 3;
    static constexpr int kEnUzun = 2000;

    explicit TUyariEtiketi(QWidget* parent = nullptr);

    // The warning (empty: none).
    void Yaz(const QString& metin);
    void Temizle() { Yaz(QString()); }
    // The warning as the server sent it, up to kEnUzun characters.
    const QString& Metin() const { return FMetin; }
    // Whether the label shows only part of it.
    bool Kesik() const { return FKesik; }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int w) const override;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* e) override;

private:
    // The lines of the text at the width `w`: each line's text, at most kEnCokSatir, the
    // last ending with "…" where the text goes on.
    QStringList Satirlar(int w, bool* kesik) const;
    void Sigdir();

    QString FMetin;
    bool FKesik = false;
    int FGenislik = -1;  // the width the shown text was made for
};
