#include "platform/GuiDialogs.h"

#include "platform/Dialogs.h"
#include "platform/ShowModal.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>

namespace {

QString Visible(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

struct ButtonMap {
    TMsgDlgBtn flag;
    QMessageBox::StandardButton button;
    int result;
};
const ButtonMap Buttons[] = {
    {mbYes, QMessageBox::Yes, mrYes},
    {mbNo, QMessageBox::No, mrNo},
    {mbOK, QMessageBox::Ok, mrOk},
    {mbCancel, QMessageBox::Cancel, mrCancel},
    {mbAbort, QMessageBox::Abort, mrAbort},
    {mbRetry, QMessageBox::Retry, mrRetry},
    {mbIgnore, QMessageBox::Ignore, mrIgnore},
    {mbAll, QMessageBox::YesToAll, mrAll},
};

// Over the timing screen while one shows, never hidden behind it, and with the keyboard.
void SetUpMessageBox(QMessageBox& box, const DialogRequest& request) {
    PlaceDialogOnTop(box);
    box.setText(Visible(request.text));
    box.setWindowTitle(QApplication::applicationDisplayName());
    switch (request.type) {
    case mtWarning:
        box.setIcon(QMessageBox::Warning);
        box.setWindowTitle(QObject::tr("Warning"));
        break;
    case mtError:
        box.setIcon(QMessageBox::Critical);
        box.setWindowTitle(QObject::tr("Error"));
        break;
    case mtInformation:
        box.setIcon(QMessageBox::Information);
        box.setWindowTitle(QObject::tr("Information"));
        break;
    case mtConfirmation:
        box.setIcon(QMessageBox::Question);
        box.setWindowTitle(QObject::tr("Confirm"));
        break;
    case mtCustom:
        break;
    }
    QMessageBox::StandardButtons buttons;
    for (const ButtonMap& m : Buttons)
        if (request.buttons & m.flag)
            buttons |= m.button;
    if (!buttons)
        buttons = QMessageBox::Ok;
    box.setStandardButtons(buttons);
}

// The modal result of the button clicked (Cancel when none was).
int ResultOf(int clicked) {
    for (const ButtonMap& m : Buttons)
        if (clicked == m.button)
            return m.result;
    return mrCancel;
}

DialogReply ShowMessageBox(const DialogRequest& request) {
    QMessageBox box(DialogParent());
    SetUpMessageBox(box, request);
    box.raise();
    box.activateWindow();
    DialogReply reply;
    reply.result = ResultOf(box.exec());
    return reply;
}

// An open question: a message box that does not block (the program's ticks go on); its button answers the
// question, and the code can close it.
void ShowOpenQuestion(const std::shared_ptr<OpenQuestion>& question) {
    auto* box = new QMessageBox(DialogParent());
    box->setAttribute(Qt::WA_DeleteOnClose);
    SetUpMessageBox(*box, question->Request());
    const std::weak_ptr<OpenQuestion> weak = question;
    QObject::connect(box, &QMessageBox::finished, box, [box, weak] {
        const int clicked = box->clickedButton() ? int(box->standardButton(box->clickedButton())) : 0;
        if (const auto q = weak.lock())
            q->Answer(ResultOf(clicked));
    });
    // A box that goes without an answer (its parent window closed) leaves the question answered as cancelled, so
    // the caller does not wait for it for ever. After an answer or a close from code this changes nothing.
    QObject::connect(box, &QObject::destroyed, [weak] {
        if (const auto q = weak.lock())
            q->Answer(mrCancel);
    });
    const QPointer<QMessageBox> shown = box;
    question->SetCloser([shown] {
        if (!shown)
            return;
        QObject::disconnect(shown, &QMessageBox::finished, nullptr, nullptr);
        shown->close();
    });
    box->open();
    box->raise();
    box->activateWindow();
}

DialogReply Show(const DialogRequest& request) {
    DialogReply reply;
    QWidget* parent = DialogParent();
    switch (request.kind) {
    case DialogKind::Message:
        return ShowMessageBox(request);
    case DialogKind::Input: {
        bool ok = false;
        reply.value = QInputDialog::getText(parent, request.caption, Visible(request.text), QLineEdit::Normal,
                                            request.value, &ok);
        reply.result = ok ? mrOk : mrCancel;
        return reply;
    }
    case DialogKind::OpenFile: {
        QString start = request.value.isEmpty() ? request.initialDir : request.initialDir + "/" + request.value;
        reply.value = QFileDialog::getOpenFileName(parent, request.caption, start, request.filter);
        break;
    }
    case DialogKind::SaveFile: {
        QString start = request.value.isEmpty() ? request.initialDir : request.initialDir + "/" + request.value;
        // The program asks itself before it replaces a file, so the dialog must not ask as well.
        reply.value = QFileDialog::getSaveFileName(parent, request.caption, start, request.filter, nullptr,
                                                   QFileDialog::DontConfirmOverwrite);
        break;
    }
    case DialogKind::SelectFolder:
        reply.value = QFileDialog::getExistingDirectory(parent, request.caption, request.initialDir);
        break;
    }
    reply.result = reply.value.isEmpty() ? mrCancel : mrOk;
    return reply;
}

} // namespace

void InstallGuiDialogs() {
    SetDialogHandler(Show);
    SetOpenQuestionHandler(ShowOpenQuestion);
    SetBeepHandler([] { QApplication::beep(); });
}
