#pragma once
// Manual time entry: results typed by bib, without a timer, in a small tool window beside the competitor grid.
// Bib, Enter, (course 1 or 2 in a dual course race), result, Enter: each completed result adds one run.
// Created at start-up and reused.

#include <QDialog>

class QLabel;
class QLineEdit;

class TTimeEntryForm : public QDialog {
    Q_OBJECT
public:
    explicit TTimeEntryForm(QWidget* parent = nullptr);
    ~TTimeEntryForm() override;

    // Shows the window (modeless) at the given place, with the course boxes of the race type.
    void ShowBeside(const QPoint& topLeft);
    void FormShow();

    // The handlers, as the focus and key events call them (tests call them directly).
    void BibEditEnter();
    void CourseOrResultEnter(QLineEdit* edit);
    void ResultEditExit();
    // A key typed into a box; true when it was handled or refused (the box does not get it).
    bool BibEditKeyPress(int key, const QString& text);
    bool CourseEditKeyPress(int key, const QString& text);
    bool ResultEditKeyPress(int key, const QString& text);

    QLabel* Label4;
    QLabel* CourseLabel;
    QLineEdit* BibEdit;
    QLineEdit* CourseEdit;
    QLineEdit* ResultEdit;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

extern TTimeEntryForm* TimeEntryForm;
