#pragma once
// Message boxes. A box is first described (TMessageBox: kind, title, text, buttons with
// their captions and results, the button that has the focus), then shown by the one
// message presenter on the main thread. Tests install a presenter of their own that
// records the boxes and answers from a script.
#include <QFont>
#include <QString>
#include <vector>

// Kinds of message (the icon, and the title and beep that the system's box gives them).
enum TMsgDlgType : int { mtWarning = 0, mtError = 1, mtInformation = 2, mtConfirmation = 3, mtCustom = 4 };

// Buttons; a set of them has one bit per kind, bit number = value.
enum TMsgDlgBtn : int {
    mbYes = 0, mbNo = 1, mbOK = 2, mbCancel = 3, mbAbort = 4, mbRetry = 5, mbIgnore = 6,
    mbAll = 7, mbNoToAll = 8, mbYesToAll = 9, mbHelp = 10, mbClose = 11
};
using TMsgDlgButtons = unsigned;
constexpr TMsgDlgButtons MsgBtn(TMsgDlgBtn b) { return 1u << static_cast<unsigned>(b); }
constexpr TMsgDlgButtons mbYesNo = MsgBtn(mbYes) | MsgBtn(mbNo);        // 3
constexpr TMsgDlgButtons mbOKOnly = MsgBtn(mbOK);                        // 4
constexpr TMsgDlgButtons mbOKCancel = MsgBtn(mbOK) | MsgBtn(mbCancel);
constexpr TMsgDlgButtons mbYesNoCancel = mbYesNo | MsgBtn(mbCancel);

// Modal results in the Windows numbering.
enum TModalResult : int {
    mrNone = 0, mrOk = 1, mrCancel = 2, mrAbort = 3, mrRetry = 4, mrIgnore = 5, mrYes = 6, mrNo = 7,
    mrClose = 8, mrHelp = 9, mrTryAgain = 10, mrContinue = 11, mrAll = 12, mrNoToAll = 13, mrYesToAll = 14
};

struct TMessageButton {
    TMsgDlgBtn Kind = mbOK;
    QString Caption;
    int ModalResult = mrOk;
};

struct TMessageBox {
    // Which road the box came by: the message dialog, the plain message box
    // (one OK button, centred on the screen) or the default error display.
    enum class TOrigin { MessageDialog, PlainMessage, ErrorDisplay };

    TOrigin Origin = TOrigin::MessageDialog;
    TMsgDlgType Type = mtCustom;  // the icon
    QString Title;
    QString Text;
    std::vector<TMessageButton> Buttons;  // in the order they stand in the box
    int FocusIndex = -1;   // the button that has the focus when the box opens (Enter presses it)
    int CancelIndex = -1;  // the button Esc presses; -1: closing the box gives mrCancel
    bool CentredOnScreen = false;  // otherwise centred over the active window
    QFont Font;  // the message font at the time the box was made

    int IndexOf(TMsgDlgBtn kind) const;
    TMessageButton* Find(TMsgDlgBtn kind);
    // Gives the button the focus (first in the tab order); false when the box lacks it.
    bool FocusOn(TMsgDlgBtn kind);
};

// The platform's message dialog for a text, a kind and a set of buttons: the platform's
// own titles ("Warning", "Error", "Information", "Confirmation"; the application's title
// for custom) and captions ("&Yes", "&No", "OK", "Cancel", ...) in the order of their
// kinds; the focus on the first button; Esc presses Cancel, else No, else OK.
TMessageBox CreateMessageDialog(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons);
// The plain message box: the application's title, the text, one OK button, on the screen's centre.
TMessageBox CreatePlainMessage(const QString& text);
// The default error display's box: the application's title, the error icon, one OK button.
TMessageBox CreateErrorBox(const QString& text);

// The application's title (the display name, else the application name).
QString ApplicationTitle();

// The font of every message box; start-up sets the 15-point font.
QFont MessageFont();
void SetMessageFont(const QFont& font);
void SetMessageFontSize(int pointSize);

class IMessagePresenter {
public:
    virtual ~IMessagePresenter() = default;
    // Shows the box modally on the main thread and returns the pressed button's modal result.
    virtual int Present(const TMessageBox& box) = 0;
};

// Installs a presenter (nullptr: the real boxes again); returns the previous one. The
// presenter is not owned.
IMessagePresenter* SetMessagePresenter(IMessagePresenter* presenter);

// Shows a box through the presenter on the main thread; from another thread the caller
// waits until the user has closed it. Returns the modal result.
int ShowMessageBox(const TMessageBox& box);
// Shows the plain message box.
void ShowMessage(const QString& text);
