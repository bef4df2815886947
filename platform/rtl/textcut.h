#pragma once
// Texts cut to a bound: a label, a cell, a news item, a page's alert or a spreadsheet cell
// shows at most so many characters of a text from outside, and a text that goes on shows
// that it is cut.
//
// Decisions taken here:
// - A cut never falls inside a character as the reader sees it: not between the two
//   halves of a surrogate pair (a lone half is no text at all: readers of a file refuse
//   it, and a widget draws a box), and not between a letter and the marks that combine
//   with it, nor inside an emoji made of several code points (a flag, a family), which
//   would leave another letter or picture than the text had. A piece that does not fit
//   whole is left out whole.
// - Only the characters near the cut are looked at, so a text of megabytes costs what its
//   bound costs. A run of combining marks longer than that (no script has one) is cut
//   between two code points, still never inside a pair.
// - A cut text ends in kEllipsis, counted within the bound: what is kept, with its "…",
//   is never longer than the bound.
#include <QChar>
#include <QString>
#include <QStringView>

// "…", which every cut text ends with.
inline constexpr QChar kEllipsis{u'\u2026'};

// The most characters of one text from outside that a widget measures, lays out, paints or
// shows as a tool tip: a few lines' worth of a cell or a label, far more than any of them
// shows, and cheap to lay out.
constexpr qsizetype kShownChars = 4000;

// How many UTF-16 units of `t`'s beginning are kept when at most `most` may be: `t`'s
// size when it fits, else the longest beginning within `most` that ends between two
// characters (see above). 0 for a `most` of 0 or below.
qsizetype WholeCharsLength(QStringView t, qsizetype most);

// The beginning of `t` within `most` UTF-16 units, ending between two characters.
inline QStringView WholeCharsHead(QStringView t, qsizetype most) { return t.left(WholeCharsLength(t, most)); }

// `t` itself when it is at most `most` UTF-16 units long, else its beginning and "…",
// `most` units at the most in all (nothing at all for a `most` of 0).
QString ShownPart(const QString& t, qsizetype most = kShownChars);
