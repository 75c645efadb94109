// The folder rule: every #include in src/ reaches only its own folder and the layers below it.
//   platform/                                   Qt and the system only
//   race/                                       platform/
//   timerinput/ timing/ displays/ reports/ online/
//                                               race/ and platform/, and each other only along the timing
//                                               road: timing/ may include timerinput/; displays/, reports/
//                                               and online/ may include timing/ and timerinput/
//   mainwindow/                                 all of the above
//   app/                                        everything
// Between the subsystems only core headers: a window of one subsystem is reached from another only through an
// interface or an install door, never by its own header. Which files are windows (gui) each folder's
// CMakeLists.txt says (gondrel_folder).

#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <QTest>

namespace {

const QStringList& Folders() {
    static const QStringList folders{"platform", "race",   "timerinput", "timing", "displays",
                                     "reports",  "online", "mainwindow", "app"};
    return folders;
}

// The folders a file in `from` may include besides its own.
QSet<QString> Allowed(const QString& from) {
    const QSet<QString> subsystems{"timerinput", "timing", "displays", "reports", "online"};
    if (from == "platform")
        return {};
    if (from == "race")
        return {"platform"};
    if (from == "timerinput")
        return {"race", "platform"};
    if (from == "timing")
        return {"race", "platform", "timerinput"};
    if (from == "displays" || from == "reports" || from == "online")
        return {"race", "platform", "timing", "timerinput"};
    if (from == "mainwindow")
        return QSet<QString>{"race", "platform"} | subsystems;
    if (from == "app")
        return QSet<QString>(Folders().begin(), Folders().end());
    return {};
}

// Why the include `target` (as written between the quotes or angle brackets) breaks the rule for a file
// in the folder `from`; empty when it is allowed. An angle include of a path outside our folders is the
// system's or Qt's; a quoted include names a header from the src/ root, so it must start with a folder.
QString IncludeBreaksRule(const QString& from, const QString& target, bool quoted) {
    const QString first = target.section('/', 0, 0);
    const bool ours = target.contains('/') && Folders().contains(first);
    if (!ours)
        return quoted ? QString("\"%1\" does not name a folder under src/").arg(target) : QString();
    if (first == from || Allowed(from).contains(first))
        return {};
    return QString("%1/ may not include %2/").arg(from, first);
}

const QSet<QString>& Subsystems() {
    static const QSet<QString> subsystems{"timerinput", "timing", "displays", "reports", "online"};
    return subsystems;
}

// Why the include `target` of a file in `from` reaches another subsystem's window; empty when it does not.
// formHeaders: the headers (as "folder/Name.h") of the gui files.
QString FormIncludeBreaksRule(const QString& from, const QString& target, const QSet<QString>& formHeaders) {
    const QString first = target.section('/', 0, 0);
    if (first == from || !Subsystems().contains(from) || !Subsystems().contains(first))
        return {};
    if (!formHeaders.contains(target))
        return {};
    return QString("%1/ may include only core headers of %2/").arg(from, first);
}

// The headers of the gui files of every folder, as gondrel_folder() in the folder's CMakeLists.txt sorts them:
// "core EXCEPT ..." makes the named files gui, "gui EXCEPT ..." makes every other file gui (by base name).
QSet<QString> ReadFormHeaders(const QString& root) {
    static const QRegularExpression call(R"(gondrel_folder\(\s*(core|gui)(?:\s+EXCEPT\s+([^)]*))?\))");
    QSet<QString> forms;
    for (const QString& folder : Folders()) {
        QFile list(root + "/" + folder + "/CMakeLists.txt");
        if (!list.open(QIODevice::ReadOnly))
            continue;
        const auto match = call.match(QString::fromUtf8(list.readAll()));
        if (!match.hasMatch())
            continue;
        const bool guiByDefault = match.captured(1) == "gui";
        QSet<QString> excepted;
        for (const QString& name : match.captured(2).split(QRegularExpression(R"(\s+)"), Qt::SkipEmptyParts))
            excepted << QFileInfo(name).completeBaseName();
        QDirIterator it(root + "/" + folder, {"*.h"}, QDir::Files);
        while (it.hasNext()) {
            const QFileInfo header(it.next());
            if (guiByDefault != excepted.contains(header.completeBaseName()))
                forms << folder + "/" + header.fileName();
        }
    }
    return forms;
}

struct Include {
    QString file; // relative to src/
    int line;
    QString target;
    bool quoted;
};

QList<Include> ReadIncludes(const QString& root) {
    static const QRegularExpression directive(R"(^\s*#\s*include\s*([<"])([^">]+)[">])");
    QList<Include> found;
    QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString relative = QDir(root).relativeFilePath(path);
        int number = 0;
        while (!file.atEnd()) {
            ++number;
            const QString line = QString::fromUtf8(file.readLine());
            const auto match = directive.match(line);
            if (match.hasMatch())
                found.append({relative, number, match.captured(2), match.captured(1) == "\""});
        }
    }
    return found;
}

} // namespace

class TestIncludes : public QObject {
    Q_OBJECT

private slots:
    void rule_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("quoted");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("own folder") << "race"
                                    << "race/Lib.h" << true << true;
        QTest::newRow("Qt in platform") << "platform"
                                        << "QString" << false << true;
        QTest::newRow("system path in platform") << "platform"
                                                 << "sys/stat.h" << false << true;
        QTest::newRow("platform reaches race") << "platform"
                                               << "race/Lib.h" << true << false;
        QTest::newRow("race reaches platform") << "race"
                                               << "platform/Dialogs.h" << true << true;
        QTest::newRow("race reaches a window") << "race"
                                               << "mainwindow/Main.h" << true << false;
        QTest::newRow("race reaches a subsystem") << "race"
                                                  << "timerinput/TimingScreen.h" << true << false;
        QTest::newRow("angle include of ours is checked too") << "race"
                                                              << "mainwindow/Main.h" << false << false;
        QTest::newRow("timing along the road") << "timing"
                                               << "timerinput/TimingScreen.h" << true << true;
        QTest::newRow("timerinput against the road") << "timerinput"
                                                     << "timing/SingleCourse.h" << true << false;
        QTest::newRow("displays reach timing") << "displays"
                                               << "timing/SingleCourse.h" << true << true;
        QTest::newRow("online reaches timerinput") << "online"
                                                   << "timerinput/TimingScreen.h" << true << true;
        QTest::newRow("reports reach online") << "reports"
                                              << "online/UploadQueue.h" << true << false;
        QTest::newRow("timing reaches displays") << "timing"
                                                 << "displays/Scoreboard.h" << true << false;
        QTest::newRow("subsystem reaches a window") << "online"
                                                    << "mainwindow/Main.h" << true << false;
        QTest::newRow("main window reaches online") << "mainwindow"
                                                    << "online/UploadQueue.h" << true << true;
        QTest::newRow("main window reaches app") << "mainwindow"
                                                 << "app/Start.h" << true << false;
        QTest::newRow("app reaches the main window") << "app"
                                                     << "mainwindow/Main.h" << true << true;
        QTest::newRow("quoted name without a folder") << "race"
                                                      << "Lib.h" << true << false;
        QTest::newRow("quoted name of an unknown folder") << "race"
                                                          << "widgets/Lib.h" << true << false;
    }
    void rule() {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(bool, quoted);
        QFETCH(bool, allowed);
        QCOMPARE(IncludeBreaksRule(from, target, quoted).isEmpty(), allowed);
    }

    void formRule_data() {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("displays reach a timing core header") << "displays"
                                                             << "timing/SingleCourseModel.h" << true;
        QTest::newRow("displays reach a timing window") << "displays"
                                                        << "timing/SingleCourse.h" << false;
        QTest::newRow("timing reaches the set-up window") << "timing"
                                                          << "timerinput/TimingTest.h" << false;
        QTest::newRow("a window of its own folder") << "timing"
                                                    << "timing/SingleCourse.h" << true;
        QTest::newRow("the main window reaches a window") << "mainwindow"
                                                          << "timing/SingleCourse.h" << true;
        QTest::newRow("a subsystem reaches a race window") << "reports"
                                                           << "race/Notes.h" << true;
    }
    void formRule() {
        QFETCH(QString, from);
        QFETCH(QString, target);
        QFETCH(bool, allowed);
        const QSet<QString> forms{"timing/SingleCourse.h", "timerinput/TimingTest.h", "race/Notes.h"};
        QCOMPARE(FormIncludeBreaksRule(from, target, forms).isEmpty(), allowed);
    }

    void sourceTreeKeepsTheRule() {
        const QString root = GONDREL_SOURCES;
        const QList<Include> includes = ReadIncludes(root);
        const QSet<QString> forms = ReadFormHeaders(root);
        // The windows must have been found, or the window rule below would pass on nothing.
        QVERIFY2(forms.contains("timing/SingleCourse.h") && !forms.contains("timing/SingleCourseModel.h"),
                 qPrintable("the gui files of src/timing/ were not read"));
        // The scan must have found the tree, or the check below would pass on nothing.
        QVERIFY2(std::any_of(includes.begin(), includes.end(),
                             [](const Include& i) { return i.file == "race/Lib.cpp" && i.target == "race/Lib.h"; }),
                 qPrintable("no sources found under " + root));
        QStringList broken;
        for (const Include& i : includes) {
            const QString from = i.file.section('/', 0, 0);
            if (!Folders().contains(from) || !i.file.contains('/')) {
                broken << QString("%1: a source outside the folders of src/").arg(i.file);
                continue;
            }
            QString why = IncludeBreaksRule(from, i.target, i.quoted);
            if (why.isEmpty())
                why = FormIncludeBreaksRule(from, i.target, forms);
            if (!why.isEmpty())
                broken << QString("%1:%2: #include %3 (%4)").arg(i.file).arg(i.line).arg(i.target, why);
        }
        broken.removeDuplicates();
        QVERIFY2(broken.isEmpty(), qPrintable("\n" + broken.join('\n')));
    }
};

QTEST_GUILESS_MAIN(TestIncludes)
#include "tst_includes.moc"
