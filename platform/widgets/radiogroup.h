#pragma once
// A framed group of radio buttons whose items each carry a number (a delivery kind, a
// cargo kind...). ItemIndex is the selected item, -1 for none; setting it beyond the last
// item selects the last one. Clicked() follows every change of the selection to an item,
// whether the user clicked it or the code set ItemIndex.
#include <QGroupBox>
#include <QList>

class QButtonGroup;
class QGridLayout;
class QRadioButton;

class RadioGroup : public QGroupBox {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    QString Caption() const { return title(); }
    void SetCaption(const QString& caption) { setTitle(caption); }

    int AddItem(const QString& caption, int number);
    void Clear();
    int Count() const { return int(FItems.size()); }
    QString ItemCaption(int index) const;
    // The number attached to item `index`; 0 for an index outside the items.
    int ItemNumber(int index) const;

    int ItemIndex() const { return FItemIndex; }
    void SetItemIndex(int index);
    int Columns() const { return FColumns; }
    void SetColumns(int columns);
    QRadioButton* Button(int index) const { return FButtons.value(index); }

Q_SIGNALS:
    void Clicked();

private:
    struct Item {
        QString caption;
        int number;
    };
    void Arrange();
    void ButtonToggled(int id, bool checked);

    QList<Item> FItems;
    QList<QRadioButton*> FButtons;
    QButtonGroup* FGroup;
    QGridLayout* FLayout;
    int FItemIndex = -1;
    int FColumns = 1;
    bool FSetting = false;
};
