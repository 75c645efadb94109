/*
 * Shows a small modal menu of flat buttons and leaves the choice in puOption. A click goes through
 * Choose, which stores the entry's number and closes the window with mrOk, or with mrCancel for 0.
 */
#include "mainwindow/TimeOptions.h"

#include "platform/Dialogs.h"
#include "platform/ShowModal.h"

#include <QFrame>
#include <QPushButton>
#include <QVBoxLayout>

TTimeOptionsForm* TimeOptionsForm = nullptr;

TTimeOptionsForm::TTimeOptionsForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TimeOptionsForm");
    setWindowTitle("Time Options");
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    auto* layout = new QVBoxLayout(this);
    layout->setSpacing(0);
    layout->setContentsMargins(4, 4, 4, 4);
    const QList<QPair<QString, int>> entries = {{"Time &Edit", 1},    {"&TOD Edit", 2}, {"DN&F", 3},
                                                {"DS&Q", 4},          {"DN&S", 5},      {"&Delete", 6},
                                                {"&Insert Above", 7}, {"&Cancel", 0}};
    for (const auto& [caption, option] : entries) {
        if (option == 0) {
            auto* line = new QFrame(this);
            line->setFrameShape(QFrame::HLine);
            layout->addWidget(line);
        }
        auto* entry = new QPushButton(caption, this);
        entry->setFlat(true);
        // Push buttons in a dialog are auto-default unless told otherwise, and Enter would then
        // press one.
        entry->setAutoDefault(false);
        entry->setStyleSheet("text-align: left; padding: 2px 8px;");
        layout->addWidget(entry);
        Entries << entry;
        connect(entry, &QPushButton::clicked, this, [this, option = option] { Choose(option); });
    }
}

int TTimeOptionsForm::ShowModal() {
    // Cleared before each run, so that closing the window without a choice leaves 0 and not the
    // entry chosen last time.
    puOption = 0;
    setResult(0);
    return ShowModalForm(*this);
}

void TTimeOptionsForm::Choose(int option) {
    puOption = option;
    done(option == 0 ? mrCancel : mrOk);
}
