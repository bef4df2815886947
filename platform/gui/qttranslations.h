#pragma once
// Qt's own texts (standard buttons, the file dialog, the edit boxes' context menus) in
// the user's language, as the platform's own dialogs speak it.
#include <QLocale>

class QTranslator;

namespace gui {

// Installs Qt's translation (qtbase) for `locale` from Qt's translations folder and
// returns it (owned by the application object); nullptr, and Qt's English texts stay,
// when there is none for that language.
QTranslator* LoadQtTranslations(const QLocale& locale = QLocale::system());

}  // namespace gui
