#include "mainwindow/FormControls.h"

#include <QComboBox>
#include <QLineEdit>

// A field's length limit holds what is typed. A longer text put in by the program (a stored or imported
// competitor, a lookup) stays whole, so that loading and storing a competitor never cuts it; typing cannot make
// the field longer than that text, and emptying the editor brings the limit back.
const char* const TypingLimit = "TypingLimit";
const char* const FieldLimit = "FieldLimit";

void LimitTyping(QLineEdit* edit, int limit) {
    edit->setProperty(FieldLimit, limit);
    edit->setProperty(TypingLimit, limit);
    edit->setMaxLength(limit);
}

// The limit for a text of that length. setMaxLength puts the text in again (cut to the new limit, the modified
// flag reset), so it runs only when the limit changes: before a longer text is put in, after a shorter one.
void MakeRoom(QLineEdit* edit, qsizetype length) {
    const int limit = edit->property(TypingLimit).toInt();
    const int wanted = limit > 0 ? qMax(limit, int(length)) : qMax(edit->maxLength(), int(length));
    if (edit->maxLength() != wanted)
        edit->setMaxLength(wanted);
}

void PutText(QLineEdit* edit, const QString& text) {
    if (text.size() > edit->maxLength())
        MakeRoom(edit, text.size());
    edit->setText(text);
    MakeRoom(edit, text.size());
}

QLineEdit* NewEdit(QWidget* parent, const QString& name, int maxLength) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    if (maxLength > 0)
        LimitTyping(e, maxLength);
    return e;
}

QComboBox* NewCombo(QWidget* parent, const QString& name, bool editable, int maxLength) {
    auto* c = new QComboBox(parent);
    c->setObjectName(name);
    c->setEditable(editable);
    c->setInsertPolicy(QComboBox::NoInsert);
    if (editable && maxLength > 0)
        LimitTyping(c->lineEdit(), maxLength);
    return c;
}

void SetComboText(QComboBox* combo, const QString& text) {
    const int index = combo->findText(text, Qt::MatchExactly);
    if (combo->isEditable()) {
        if (text.size() > combo->lineEdit()->maxLength())
            MakeRoom(combo->lineEdit(), text.size());
        if (index >= 0)
            combo->setCurrentIndex(index);
        combo->setEditText(text);
        MakeRoom(combo->lineEdit(), text.size());
    } else {
        combo->setCurrentIndex(index);
    }
}

// Fills a list with the texts, keeping the text in its box.
void FillList(QComboBox* combo, const QStringList& texts) {
    const QString keep = combo->currentText();
    combo->clear();
    combo->addItems(texts);
    // An item longer than the field's limit (another competitor's imported class or team) is taken whole.
    if (QLineEdit* line = combo->lineEdit(); line && line->property(FieldLimit).toInt() > 0) {
        int longest = line->property(FieldLimit).toInt();
        for (const QString& t : texts)
            longest = qMax(longest, int(t.size()));
        line->setProperty(TypingLimit, longest);
    }
    SetComboText(combo, keep);
}
