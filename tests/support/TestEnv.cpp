/*
 * Points the process at a temporary home by creating its folders, setting the environment
 * variables to them, and then resetting the program's globals. The variables stay set after the
 * object is gone.
 */
#include "support/TestEnv.h"

#include "mainwindow/ProgramState.h"

#include <QDir>
#include <QStandardPaths>

TestEnv::TestEnv() {
    const QString home = dir.path();
    QDir(home).mkpath("Documents");
    QDir(home).mkpath(".config");
    QDir(home).mkpath("runtime");
    // The XDG rules want a runtime folder that only its owner can access.
    QFile::setPermissions(home + "/runtime", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (home + "/.config").toLocal8Bit());
    qputenv("XDG_DOCUMENTS_DIR", (home + "/Documents").toLocal8Bit());
    qputenv("XDG_DATA_HOME", (home + "/.local/share").toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", (home + "/runtime").toLocal8Bit());
    QStandardPaths::setTestModeEnabled(false);
    ResetProgramState();
}

QString TestEnv::MakeFolder(const QString& name) const {
    QDir(dir.path()).mkpath(name);
    return dir.path() + "/" + name;
}
