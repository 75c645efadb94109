#pragma once
// A captioned group of radio buttons addressed by the position of the chosen item, counted from 0
// (-1 = none chosen), as the header page's option groups are read and set.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QVBoxLayout;

class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& caption, const QStringList& items, QWidget* parent = nullptr);

    int ItemIndex() const;
    // Chooses the item; an index outside the items leaves the group as it is.
    void SetItemIndex(int index);
    int Count() const;
    QStringList Items() const;

signals:
    // The user or the program chose another item.
    void Changed(int index);

private:
    QButtonGroup* buttons;
    QVBoxLayout* layout;
};
