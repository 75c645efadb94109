#pragma once
// Gives a test its own HOME, config, documents and runtime folders, so it never touches the user's, and puts
// every global of the program back to its start value (ResetProgramState).

#include <QTemporaryDir>

class TestEnv {
public:
    TestEnv();
    QString Home() const { return dir.path(); }
    QString Documents() const { return dir.path() + "/Documents"; }
    // A fresh empty folder inside the temporary home.
    QString MakeFolder(const QString& name) const;

private:
    QTemporaryDir dir;
};
