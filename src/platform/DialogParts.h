#pragma once
// Pieces that several dialogs build the same way.

class QBoxLayout;
class QDialog;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QSpinBox;
class QString;
class QTime;
class QWidget;

// Makes a push button with the caption, child of the parent, with the object name that tests and the install doors
// find it by; when a row (or column) of buttons is given, the button is added at its end.
QPushButton* NamedButton(QWidget* parent, const QString& name, const QString& caption, QBoxLayout* row = nullptr);

// Adds a row to the layout with the "OK" and "Cancel" buttons at its right (objects "OKButton" and
// "CancelButton"): OK is the default button and accepts the dialog, Cancel rejects it.
void AddOKCancelRow(QDialog* dialog, QBoxLayout* layout, QPushButton*& ok, QPushButton*& cancel);

// Adds a row to the layout with the "OK" button at its right (object "OKButton"); the caller says what it does.
QPushButton* AddOKRow(QWidget* parent, QBoxLayout* layout);

// Discards every key pressed or released in the box but Tab and Shift+Tab, which still move the focus on: a pick
// list then changes only by choosing from it.
void DiscardTypedKeys(QWidget* box);

// Appends an item with a check box to the list, checked or not.
QListWidgetItem* AddCheckItem(QListWidget* list, const QString& text, bool checked);

// Adds the "Set Time to Synchronize" caption and an "Hour" / "Minute" pair of wrapping up-downs (digits only,
// 0-23 and 0-59) under it, as the timer option dialogs ask for the time of day to send to a timer.
void AddSyncTimeRow(QWidget* parent, QBoxLayout* layout, QSpinBox*& hour, QSpinBox*& minute);

// Puts the hour and minute of the time into the up-downs.
void SetHourMinute(QSpinBox* hour, QSpinBox* minute, const QTime& time);
