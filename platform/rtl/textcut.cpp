#include "platform/rtl/textcut.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace {
// The characters before a cut that decide where the character at the cut begins (enough
// for any letter with its marks, and for an emoji of several code points), and the few
// after it that tell whether the cut lies inside one.
constexpr qsizetype kLookBehind = 64;
constexpr qsizetype kLookAhead = 4;
}  // namespace

qsizetype WholeCharsLength(QStringView t, qsizetype most)
{
    if (t.size() <= most)
        return t.size();
    if (most <= 0)
        return 0;
    const qsizetype from = std::max<qsizetype>(0, most - kLookBehind);
    const QStringView near = t.mid(from, std::min(t.size(), most + kLookAhead) - from);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, near.data(), near.size());
    graphemes.setPosition(most - from);
    qsizetype cut = most;
    if (!graphemes.isAtBoundary()) {
        const qsizetype before = graphemes.toPreviousBoundary();
        // At the window's start with text before it: one run of marks longer than the
        // window, cut between code points below. At the text's start: its first character
        // alone is longer than the bound.
        if (before > 0 || from == 0)
            cut = from + std::max<qsizetype>(before, 0);
    }
    if (cut > 0 && t.at(cut - 1).isHighSurrogate() && t.at(cut).isLowSurrogate())
        --cut;
    return cut;
}

QString ShownPart(const QString& t, qsizetype most)
{
    if (t.size() <= most)
        return t;
    if (most <= 0)
        return QString();
    return WholeCharsHead(t, most - 1).toString() + kEllipsis;
}
