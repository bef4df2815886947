#pragma once
// Small helpers shared by the start-up forms.
#include <QFont>
#include <QString>

namespace zui {

// Leading and trailing blanks and control characters removed (every character up to
// U+0020), as the forms' checks of empty boxes and addresses need.
inline QString Kirp(const QString& s) {
    qsizetype b = 0, e = s.size();
    while (b < e && s.at(b).unicode() <= 0x20)
        ++b;
    while (e > b && s.at(e - 1).unicode() <= 0x20)
        --e;
    return s.mid(b, e - b);
}

// A font given in pixels, as the form layouts give their fonts.
inline QFont YaziTipi(const QString& aile, int piksel, bool kalin) {
    QFont f(aile);
    f.setPixelSize(piksel);
    f.setBold(kalin);
    return f;
}

}  // namespace zui
