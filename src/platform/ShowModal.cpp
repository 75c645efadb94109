#include "platform/ShowModal.h"

#include <QDialog>

namespace {
ShowModalHandler& Handler() {
    static ShowModalHandler handler;
    return handler;
}
} // namespace

ShowModalHandler SetShowModalHandler(ShowModalHandler handler) {
    ShowModalHandler previous = Handler();
    Handler() = std::move(handler);
    return previous;
}

int ShowModalForm(QDialog& form) {
    if (Handler())
        return Handler()(form);
    return form.exec();
}
