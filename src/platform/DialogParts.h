#pragma once
// Pieces that several dialogs build the same way.

class QBoxLayout;
class QDialog;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QString;

// Adds a row to the layout with the "OK" and "Cancel" buttons at its right (objects "OKButton" and
// "CancelButton"): OK is the default button and accepts the dialog, Cancel rejects it.
void AddOKCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

// Appends an item with a check box to the list, checked or not.
QListWidgetItem* AddCheckItem(QListWidget* list, const QString& text, bool checked);
