#pragma once
// A captioned radio group whose items can be renamed and which may have no item chosen (-1),
// laid out in one or more columns: the course and status choices of the result dialogs.

#include <QGroupBox>
#include <QStringList>

class QButtonGroup;
class QGridLayout;

class TRadioList : public QGroupBox {
    Q_OBJECT
public:
    TRadioList(const QString& caption, const QStringList& items, int columns = 1, QWidget* parent = nullptr);
    void SetItems(const QStringList& items);
    QStringList Items() const;
    int ItemIndex() const;
    // An index outside the items chooses none.
    void SetItemIndex(int index);

signals:
    void Changed(int index);

private:
    QButtonGroup* buttons;
    QGridLayout* grid;
    int columns;
};
