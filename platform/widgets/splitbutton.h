#pragma once
// A button with an arrow part that opens a drop-down menu; the button part itself acts
// only when the form connects clicked().
#include <QMenu>
#include <QToolButton>

class SplitButton : public QToolButton {
    Q_OBJECT
public:
    explicit SplitButton(QWidget* parent = nullptr) : QToolButton(parent)
    {
        setPopupMode(QToolButton::MenuButtonPopup);
        setToolButtonStyle(Qt::ToolButtonIconOnly);
        setIconSize(QSize(48, 48));
    }
    QMenu* DropDownMenu() const { return menu(); }
    void SetDropDownMenu(QMenu* menu) { setMenu(menu); }
};
