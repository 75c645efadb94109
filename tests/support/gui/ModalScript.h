#pragma once
// Answers the forms that are shown modally (through ShowModalForm) from a queue of steps: each step gets the
// form, shown modeless on the offscreen platform, fills it and presses one of its buttons. A form shown with
// no step queued fails the test and closes with Cancel, so nothing ever waits.

#include "platform/Dialogs.h"
#include "platform/ShowModal.h"

#include <QDialog>
#include <QList>
#include <QTest>
#include <functional>

class ModalScript {
public:
    using Step = std::function<void(QDialog&)>;
    ModalScript() {
        previous = SetShowModalHandler([this](QDialog& form) { return Show(form); });
    }
    ~ModalScript() { SetShowModalHandler(previous); }
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    // A step for a form of type F.
    template <typename F> ModalScript& Then(std::function<void(F&)> step) {
        steps.append([step](QDialog& form) {
            F* typed = qobject_cast<F*>(&form);
            QVERIFY2(typed, qPrintable("unexpected form " + form.objectName()));
            step(*typed);
        });
        return *this;
    }
    int Pending() const { return int(steps.size()); }
    // The object names of the forms shown, in order.
    QStringList Shown;

private:
    int Show(QDialog& form) {
        Shown << form.objectName();
        if (steps.isEmpty()) {
            QTest::qFail(qPrintable("form shown without a step: " + form.objectName()), __FILE__, __LINE__);
            return mrCancel;
        }
        Step step = steps.takeFirst();
        form.show();
        step(form);
        const int result = form.result();
        form.hide();
        return result == 0 ? int(mrCancel) : result;
    }
    QList<Step> steps;
    ShowModalHandler previous;
};
