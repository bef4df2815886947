/*
 * Keeps each item's caption and number in FItems, in step with its button in FButtons, so one
 * index names both the item and its button. Each button's id in the exclusive QButtonGroup is its
 * index, and ButtonToggled turns a newly checked id into FItemIndex and emits Clicked.
 * SetItemIndex selects an item only by checking its button, so a user's click and a set from code
 * take the same path. Arrange lays the buttons out again after every item added and every change
 * of column count.
 */
#include "platform/widgets/radiogroup.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>

RadioGroup::RadioGroup(QWidget* parent) : QGroupBox(parent)
{
    FGroup = new QButtonGroup(this);
    FGroup->setExclusive(true);
    FLayout = new QGridLayout(this);
    connect(FGroup, &QButtonGroup::idToggled, this, &RadioGroup::ButtonToggled);
}

int RadioGroup::AddItem(const QString& caption, int number)
{
    FItems.append(Item{caption, number});
    auto* b = new QRadioButton(caption, this);
    b->setObjectName(QStringLiteral("item%1").arg(FButtons.size()));
    // The id is the button's index, which ButtonToggled stores as FItemIndex.
    FGroup->addButton(b, int(FButtons.size()));
    FButtons.append(b);
    Arrange();
    return int(FItems.size()) - 1;
}

void RadioGroup::Clear()
{
    for (QRadioButton* b : std::as_const(FButtons)) {
        FGroup->removeButton(b);
        delete b;
    }
    FButtons.clear();
    FItems.clear();
    FItemIndex = -1;
}

QString RadioGroup::ItemCaption(int index) const
{
    return index >= 0 && index < FItems.size() ? FItems[index].caption : QString();
}

int RadioGroup::ItemNumber(int index) const
{
    return index >= 0 && index < FItems.size() ? FItems[index].number : 0;
}

void RadioGroup::SetItemIndex(int index)
{
    if (index < -1)
        index = -1;
    if (index >= FItems.size())
        index = int(FItems.size()) - 1;
    // Setting the current index again emits no Clicked.
    if (index == FItemIndex)
        return;
    if (index < 0) {
        // An exclusive group will not let its checked button go by itself.
        FSetting = true;
        // FSetting keeps ButtonToggled out of this step.
        FGroup->setExclusive(false);
        if (FItemIndex >= 0)
            FButtons[FItemIndex]->setChecked(false);
        FGroup->setExclusive(true);
        FSetting = false;
        FItemIndex = -1;
        return;
    }
    FButtons[index]->setChecked(true);  // ButtonToggled records it and reports the click
}

void RadioGroup::SetColumns(int columns)
{
    FColumns = qMax(1, columns);
    Arrange();
}

void RadioGroup::Arrange()
{
    for (QRadioButton* b : std::as_const(FButtons))
        FLayout->removeWidget(b);
    // The buttons fill column after column: 5 buttons in 2 columns give perColumn 3, so buttons
    // 0–2 fill column 0 and buttons 3–4 column 1. perColumn is 0 only when there are no buttons.
    const int perColumn = (int(FButtons.size()) + FColumns - 1) / FColumns;
    for (int i = 0; i < FButtons.size(); ++i)
        FLayout->addWidget(FButtons[i], perColumn ? i % perColumn : 0, perColumn ? i / perColumn : 0);
}

void RadioGroup::ButtonToggled(int id, bool checked)
{
    // !checked skips the button that loses its check when another one gains it.
    if (FSetting || !checked)
        return;
    FItemIndex = id;
    Q_EMIT Clicked();
}
