// Zelvo B2B: the dealers' ordering client.
#include "heapsettings.h"
#include "ui/Unit1.h"

#include "platform/gui/guard.h"
#include "platform/gui/processend.h"
#include "platform/gui/qttranslations.h"
#include "platform/gui/waitcursor.h"
#include "platform/widgets/stylemanager.h"
#include "platform/widgets/webview.h"

int main(int argc, char** argv) {
    KeepLargeStoresInHeap();
    // The units' initializations (the tab badge hook among them) have run before this.
    WebView::PrepareApplication();
    gui::TGuardedApplication app(argc, argv);
    // Qt's standard dialogs, buttons and menus speak the desktop's language.
    gui::LoadQtTranslations(QLocale::system());
    // The window cannot repaint during a server call of its own thread: the cursor tells,
    // and what the user clicks or types meanwhile is dropped when the call ends.
    gui::InstallWaitCursor();

    TStyleManager::TrySetStyle(QStringLiteral("Wedgewood Light"), true);

    // The main form; its creation runs the whole start-up, the login included, and
    // returns only after a successful login (every other outcome ends the process).
    Form1 = new TForm1();
    Form1->FormCreate();

    // The window appears when the message loop starts.
    Form1->showMaximized();
    app.exec();
    // The loop ends only when the system closes it from outside; the program ends the one
    // way it always does.
    gui::ProcessEnd(0);
    return 0;
}
