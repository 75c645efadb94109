#include "support/gui/RunningProgram.h"

#include "timerinput/TimingScreen.h"
#include "timing/SingleCourse.h"

#include "mainwindow/Main.h"
#include "mainwindow/Program.h"
#include "platform/Clock.h"

#include <QTest>
#include <QTimer>

const QString FirstStartRegistryMessage = QStringLiteral("Error reading from registry: Key does not exist.");

void RunningProgram::Start(DialogScript& script, bool firstStart) {
    // A first start makes the installation number without a message, so both kinds of start answer alike.
    Q_UNUSED(firstStart);
    Q_UNUSED(script);
    // The splash wait reads the program's clock: here it moves on half a second per reading.
    qint64 fake = 1000000;
    SetMonotonicMSForTest([&fake] { return fake += 500; });
    lock = std::make_unique<SingleInstance>();
    const int result = StartProgram(*lock);
    SetMonotonicMSForTest({});
    QCOMPARE(result, -1);
    QVERIFY(MainForm);
    MainForm->Timer1->stop();
    MainForm->Timer2->stop();
    QCOMPARE(script.Unexpected(), 0);
}

void RunningProgram::Stop() {
    if (MainForm) {
        DialogScript quiet;
        for (int k = 0; k < TimingScreenCount; ++k)
            if (auto* w = dynamic_cast<QWidget*>(TimingScreens::Get(TimingScreenKind(k))))
                w->hide();
        // The single course screen's registered object is its model; the window is hidden itself.
        if (SingleCourseForm)
            SingleCourseForm->hide();
        MainForm->close();
    }
    DestroyStartUpForms();
    lock.reset();
}
