#pragma once
// The Notes window: five pages of free text kept with the race, and a page of help. A sizeable tool
// window that stays on top of the other windows without blocking them; it lives for the whole run.

#include "race/GeneralLib.h"

#include <QWidget>

class QPlainTextEdit;
class QTabWidget;

class TNotesForm : public QWidget {
    Q_OBJECT
public:
    explicit TNotesForm(QWidget* parent = nullptr);
    ~TNotesForm() override;

    QTabWidget* PageControl1;
    QPlainTextEdit* Memo1;
    QPlainTextEdit* Memo2;
    QPlainTextEdit* Memo3;
    QPlainTextEdit* Memo4;
    QPlainTextEdit* Memo5;
    QPlainTextEdit* Memo6; // the help text, read-only

    // Memo n of the five note pages (1..5).
    QPlainTextEdit* NoteMemo(int n) const;
    // The notes into the window: pages, caret at the end of page 1, the selected page, tab captions.
    void NotesToWindow();
    // The window's pages and selected page back into the race record.
    void NotesFromWindow();
    // The five memo texts and the selected page.
    NotesFormFields WindowFields() const;
    // The selected note page's tab reads "Page n" (its memo gets the focus), the others three blanks + n.
    void SetHeaders();

    void FormShow();
    void FormClose();
    void PageControl1Change();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
};

extern TNotesForm* NotesForm;
