#pragma once
// Edit boxes and pick lists as the forms make them: a length limit that holds what is typed, while a longer
// text that the program puts in (a stored or imported value, a lookup) stays whole.

#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;
class QWidget;

// Properties of a limited field: the limit as made, and the limit typing is held to now.
extern const char* const TypingLimit;
extern const char* const FieldLimit;

void LimitTyping(QLineEdit* edit, int limit);
// Lets the field hold a text of that length (never less than its typing limit).
void MakeRoom(QLineEdit* edit, qsizetype length);
// Puts a text in whole, whatever the field's limit.
void PutText(QLineEdit* edit, const QString& text);
// Puts a text into a pick list: an editable one shows it whole; a fixed one selects the item (none when absent).
void SetComboText(QComboBox* combo, const QString& text);
QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength = 0);
QComboBox* NewCombo(QWidget* parent, const QString& name, bool editable, int maxLength = 0);
// Fills a list with the texts, keeping the text in its box; an item longer than the box's limit is taken whole.
void FillList(QComboBox* combo, const QStringList& texts);
