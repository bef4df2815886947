#include "platform/gui/messagedialog.h"

#include "platform/gui/mainthread.h"
#include "platform/rtl/log.h"
#include "platform/rtl/textcut.h"

#include <QApplication>
#include <QCloseEvent>
#include <QAtomicPointer>
#include <QFontMetrics>
#include <QMessageBox>
#include <QMutex>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

namespace {

struct TButtonInfo {
    const char* Caption;
    int ModalResult;
};
// The platform's captions and results, by button kind.
const TButtonInfo kButtons[] = {
    {"&Yes", mrYes},     {"&No", mrNo},          {"OK", mrOk},          {"Cancel", mrCancel},
    {"&Abort", mrAbort}, {"&Retry", mrRetry},    {"&Ignore", mrIgnore}, {"&All", mrAll},
    {"N&o to All", mrNoToAll}, {"Yes to &All", mrYesToAll}, {"&Help", mrHelp}, {"&Close", mrClose},
};

// Qt's text of the same standard button (none for "All"): when Qt's translation for the
// user's language is loaded, the boxes that keep the platform's captions (the plain
// message, the error display) speak that language, as the platform's own boxes do.
const char* const kQtButtonTexts[] = {
    "&Yes", "&No", "OK", "Cancel", "Abort", "Retry", "Ignore", nullptr, "N&o to All", "Yes to &All", "Help", "Close",
};

QString ButtonCaption(int kind)
{
    const char* qtText = kQtButtonTexts[kind];
    if (qtText) {
        const QString translated = QCoreApplication::translate("QPlatformTheme", qtText);
        if (translated != QLatin1String(qtText)) return translated;
    }
    return QString::fromLatin1(kButtons[kind].Caption);
}

QMutex gFontLock;
QFont* gFont = nullptr;
QAtomicPointer<IMessagePresenter> gPresenter;

// Room kept around a box for the frame that the window manager puts round it (title bar,
// borders) while the window does not know its frame yet.
constexpr int kFrameRoom = 48;
// A line longer than this is cut before it is laid out: no screen shows more of it, and
// laying out a line of megabytes would hold the window.
constexpr qsizetype kMaxLineChars = 10000;

// The first `count` lines, an ellipsis line when lines were left out; with `width` > 0
// each line is also cut to that many pixels. A cut line ends in an ellipsis.
QString FirstLines(const QStringList& lines, qsizetype count, const QFontMetrics& fm, int width)
{
    QStringList kept;
    for (qsizetype i = 0; i < count && i < lines.size(); ++i) {
        QString line = lines[i];
        bool cut = false;
        if (line.size() > kMaxLineChars) {
            line.truncate(WholeCharsLength(line, kMaxLineChars));
            cut = true;
        }
        if (width > 0) {
            const QString elided = fm.elidedText(line, Qt::ElideRight, width);
            cut = cut || elided != line;
            line = elided;
        }
        if (cut && !line.endsWith(kEllipsis))
            line += kEllipsis;
        kept << line;
    }
    if (count < lines.size())
        kept << QString(kEllipsis);
    return kept.join(QLatin1Char('\n'));
}

// A box closed from its title bar (or Alt+F4) answers Cancel whatever its buttons, as the
// platform's dialogs did; QMessageBox would press its escape button instead, or refuse to
// close when it has none.
// A box also fits the screen's work area whatever its text: QMessageBox bounds its width
// but grows as tall as the text (a server error of thousands of lines put the buttons
// far below the screen). A text that does not fit is cut, lines first, and the whole
// text goes to the log.
class TWindowsMessageBox final : public QMessageBox {
public:
    using QMessageBox::QMessageBox;
    bool ClosedByWindow = false;
    QString WholeText;

protected:
    void closeEvent(QCloseEvent* e) override
    {
        QDialog::closeEvent(e);
        ClosedByWindow = e->isAccepted();
    }

    void showEvent(QShowEvent* e) override
    {
        FitTextToScreen();
        // Qt sizes the box to its text here and then places it on the screen.
        QMessageBox::showEvent(e);
    }

private:
    // While the box is visible, a new text sizes it at once (its fixed size).
    bool FitsWith(const QString& text, const QSize& room)
    {
        setText(text);
        return minimumHeight() <= room.height() && minimumWidth() <= room.width();
    }

    void FitTextToScreen()
    {
        QScreen* s = screen();
        if (!s)
            return;
        const QRect area = s->availableGeometry();
        const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
        const QSize room(area.width() - qMax(frame.left() + frame.right(), kFrameRoom / 3),
                         area.height() - qMax(frame.top() + frame.bottom(), kFrameRoom));
        const QFontMetrics fm(font());
        const QStringList lines = WholeText.split(QLatin1Char('\n'));
        // More lines than the screen has room for cannot show; the rest is never laid out.
        const qsizetype most = qMin<qsizetype>(lines.size(), room.height() / qMax(1, fm.lineSpacing()) + 1);
        if (lines.size() <= most) {
            const QString whole = FirstLines(lines, lines.size(), fm, 0);
            if (FitsWith(whole, room)) {
                if (whole != WholeText)
                    rtl::LogCut("message box", WholeText);
                return;
            }
        }
        // The most lines that fit, whole; when not even one does, lines cut to narrower
        // and narrower widths (Qt lets a box as wide as a small screen, frame not counted).
        bool fitted = false;
        for (int width : {0, room.width(), room.width() / 2, room.width() / 4}) {
            qsizetype lo = 0, hi = most;  // lo lines fit (none always does), hi is the most to try
            while (lo < hi) {
                const qsizetype mid = (lo + hi + 1) / 2;
                if (FitsWith(FirstLines(lines, mid, fm, width), room))
                    lo = mid;
                else
                    hi = mid - 1;
            }
            if (lo > 0) {
                setText(FirstLines(lines, lo, fm, width));
                fitted = true;
                break;
            }
        }
        if (!fitted)
            setText(FirstLines(lines, 1, fm, room.width() / 4));
        rtl::LogCut("message box", WholeText);
    }
};

class TDefaultPresenter final : public IMessagePresenter {
public:
    int Present(const TMessageBox& b) override
    {
        QWidget* parent = b.CentredOnScreen ? nullptr : QApplication::activeWindow();
        TWindowsMessageBox box(parent);
        box.setWindowTitle(b.Title);
        box.setTextFormat(Qt::PlainText);
        // The label gets the text when the box is shown, fitted to the screen: a text of
        // megabytes would be measured whole already when the box is laid out.
        box.WholeText = b.Text;
        box.setFont(b.Font);
        switch (b.Type) {
        case mtWarning: box.setIcon(QMessageBox::Warning); break;
        case mtError: box.setIcon(QMessageBox::Critical); break;
        case mtInformation: box.setIcon(QMessageBox::Information); break;
        case mtConfirmation: box.setIcon(QMessageBox::Question); break;
        default: box.setIcon(QMessageBox::NoIcon); break;
        }
        std::vector<QPushButton*> buttons;
        for (const TMessageButton& mb : b.Buttons) {
            QPushButton* pb = box.addButton(mb.Caption, QMessageBox::ActionRole);
            pb->setObjectName(QStringLiteral("mb%1").arg(static_cast<int>(mb.Kind)));
            pb->setFont(b.Font);
            buttons.push_back(pb);
        }
        if (b.FocusIndex >= 0 && b.FocusIndex < static_cast<int>(buttons.size())) {
            box.setDefaultButton(buttons[static_cast<std::size_t>(b.FocusIndex)]);
            buttons[static_cast<std::size_t>(b.FocusIndex)]->setFocus();
        }
        if (b.CancelIndex >= 0 && b.CancelIndex < static_cast<int>(buttons.size()))
            box.setEscapeButton(buttons[static_cast<std::size_t>(b.CancelIndex)]);
        box.exec();
        if (box.ClosedByWindow)
            return mrCancel;
        QAbstractButton* clicked = box.clickedButton();
        for (std::size_t i = 0; i < buttons.size(); ++i)
            if (buttons[i] == clicked)
                return b.Buttons[i].ModalResult;
        return mrCancel;
    }
};

IMessagePresenter& Presenter()
{
    static TDefaultPresenter real;
    IMessagePresenter* p = gPresenter.loadAcquire();
    return p ? *p : real;
}

TMessageBox OkBox(TMessageBox::TOrigin origin, const QString& text)
{
    TMessageBox box;
    box.Origin = origin;
    box.Title = ApplicationTitle();
    box.Text = text;
    box.Buttons.push_back({mbOK, ButtonCaption(mbOK), mrOk});
    box.FocusIndex = 0;
    box.CancelIndex = 0;
    box.Font = MessageFont();
    return box;
}

}  // namespace

int TMessageBox::IndexOf(TMsgDlgBtn kind) const
{
    for (std::size_t i = 0; i < Buttons.size(); ++i)
        if (Buttons[i].Kind == kind)
            return static_cast<int>(i);
    return -1;
}

TMessageButton* TMessageBox::Find(TMsgDlgBtn kind)
{
    const int i = IndexOf(kind);
    return i < 0 ? nullptr : &Buttons[static_cast<std::size_t>(i)];
}

bool TMessageBox::FocusOn(TMsgDlgBtn kind)
{
    const int i = IndexOf(kind);
    if (i < 0)
        return false;
    FocusIndex = i;
    return true;
}

QString ApplicationTitle()
{
    const QString display = QGuiApplication::applicationDisplayName();
    return display.isEmpty() ? QCoreApplication::applicationName() : display;
}

TMessageBox CreateMessageDialog(const QString& text, TMsgDlgType type, TMsgDlgButtons buttons)
{
    TMessageBox box;
    box.Origin = TMessageBox::TOrigin::MessageDialog;
    box.Type = type;
    box.Text = text;
    box.Font = MessageFont();
    switch (type) {
    case mtWarning: box.Title = QStringLiteral("Warning"); break;
    case mtError: box.Title = QStringLiteral("Error"); break;
    case mtInformation: box.Title = QStringLiteral("Information"); break;
    case mtConfirmation: box.Title = QStringLiteral("Confirmation"); break;
    default: box.Title = ApplicationTitle(); break;
    }
    for (int k = mbYes; k <= mbClose; ++k) {
        if (buttons & (1u << k))
            box.Buttons.push_back({static_cast<TMsgDlgBtn>(k), ButtonCaption(k), kButtons[k].ModalResult});
    }
    // The box opens with the focus on the first button of the tab order.
    box.FocusIndex = box.Buttons.empty() ? -1 : 0;
    box.CancelIndex = box.IndexOf(mbCancel);
    if (box.CancelIndex < 0)
        box.CancelIndex = box.IndexOf(mbNo);
    if (box.CancelIndex < 0)
        box.CancelIndex = box.IndexOf(mbOK);
    return box;
}

TMessageBox CreatePlainMessage(const QString& text)
{
    TMessageBox box = OkBox(TMessageBox::TOrigin::PlainMessage, text);
    box.CentredOnScreen = true;
    return box;
}

TMessageBox CreateErrorBox(const QString& text)
{
    TMessageBox box = OkBox(TMessageBox::TOrigin::ErrorDisplay, text);
    box.Type = mtError;
    return box;
}

QFont MessageFont()
{
    QMutexLocker l(&gFontLock);
    if (gFont)
        return *gFont;
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::font() : QFont();
}

void SetMessageFont(const QFont& font)
{
    QMutexLocker l(&gFontLock);
    if (!gFont)
        gFont = new QFont(font);  // lives for the program's life
    else
        *gFont = font;
}

void SetMessageFontSize(int pointSize)
{
    QFont f = MessageFont();
    f.setPointSize(pointSize);
    SetMessageFont(f);
}

IMessagePresenter* SetMessagePresenter(IMessagePresenter* presenter)
{
    return gPresenter.fetchAndStoreOrdered(presenter);
}

int ShowMessageBox(const TMessageBox& box)
{
    return gui::SynchronizeResult([&] { return Presenter().Present(box); });
}

void ShowMessage(const QString& text) { ShowMessageBox(CreatePlainMessage(text)); }
