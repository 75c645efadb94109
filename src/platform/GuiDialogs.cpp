#include "platform/GuiDialogs.h"

#include "platform/Dialogs.h"
#include "platform/ShowModal.h"

#include <QApplication>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace {

QString Visible(const QString& text) {
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return shown;
}

DialogReply ShowMessageBox(const DialogRequest& request) {
    // Over the timing screen while one shows, never hidden behind it, and with the keyboard.
    QMessageBox box(DialogParent());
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
    struct Map {
        TMsgDlgBtn flag;
        QMessageBox::StandardButton button;
        int result;
    };
    static const Map map[] = {
        {mbYes, QMessageBox::Yes, mrYes},
        {mbNo, QMessageBox::No, mrNo},
        {mbOK, QMessageBox::Ok, mrOk},
        {mbCancel, QMessageBox::Cancel, mrCancel},
        {mbAbort, QMessageBox::Abort, mrAbort},
        {mbRetry, QMessageBox::Retry, mrRetry},
        {mbIgnore, QMessageBox::Ignore, mrIgnore},
        {mbAll, QMessageBox::YesToAll, mrAll},
    };
    QMessageBox::StandardButtons buttons;
    for (const Map& m : map)
        if (request.buttons & m.flag)
            buttons |= m.button;
    if (!buttons)
        buttons = QMessageBox::Ok;
    box.setStandardButtons(buttons);
    box.raise();
    box.activateWindow();
    const int clicked = box.exec();
    DialogReply reply;
    reply.result = mrCancel;
    for (const Map& m : map)
        if (clicked == m.button)
            reply.result = m.result;
    return reply;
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
    SetBeepHandler([] { QApplication::beep(); });
}
