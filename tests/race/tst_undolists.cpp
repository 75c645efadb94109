// The undo lists of the timing screens: count-downs, the five-entry limit and the button visibility.

#include "race/RaceEvents.h"
#include "race/UndoLists.h"

#include <QTest>
#include <memory>

// Drives the undo lists by adding, ticking and removing entries, then checks the slots and the
// button signals. Slot 1 holds the newest entry and older ones follow, so adding shifts entries
// down and removing shifts them up. The lists are globals, so init() empties them before each
// test; it also records button signals in calls, which tests compare with the exact sequence they
// expect. cleanup() destroys context, which ends that connection.
class TestUndoLists : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void listLivesAsLongAsItsNewestEntry();
    void sixthEntryPushesOutTheOldest();
    void removeNewestMovesOlderEntriesUp();
    void buttonFollowsTheListOnlyOnChanges();
    void listWithoutButtonStillWorks();

private:
    QList<QPair<UndoButton, bool>> calls;
    std::unique_ptr<QObject> context;
};

void TestUndoLists::init() {
    calls.clear();
    context = std::make_unique<QObject>();
    connect(&Events(), &RaceEvents::UndoButtonVisibleChanged, context.get(), [this](UndoButton b, bool visible) {
        calls.append({b, visible});
    });
    for (UndoListType* l : {&SingleFalseStartUndo, &SingleFalseFinishUndo, &LeftFalseStartUndo, &LeftFalseFinishUndo,
                            &RightFalseStartUndo, &RightFalseFinishUndo})
        UndoListClear(*l);
    // Emptying a list left over from an earlier test can itself signal its button, so those calls
    // are dropped.
    calls.clear();
}

void TestUndoLists::cleanup() {
    context.reset();
}

void TestUndoLists::listLivesAsLongAsItsNewestEntry() {
    UndoListType& list = SingleFalseStartUndo;
    // Three entries 10 seconds apart: 1000 first, 3000 newest.
    UndoListAdd(list, 1000, 11);
    for (int s = 0; s < 10; ++s)
        UndoListTick(list);
    UndoListAdd(list, 2000, 22);
    for (int s = 0; s < 10; ++s)
        UndoListTick(list);
    UndoListAdd(list, 3000, 33);
    QCOMPARE(list.Count, 3);
    // An entry starts at 30: slot 2 has had 10 ticks since it was added, slot 3 has had 20.
    QCOMPARE(list.Countdown[1], 30);
    QCOMPARE(list.Countdown[2], 20);
    QCOMPARE(list.Countdown[3], 10);

    // The oldest entry's own count-down running out removes nothing.
    for (int s = 0; s < 29; ++s)
        UndoListTick(list);
    // After 29 more ticks slot 1 is at 1 and slot 3 at 10 - 29 = -19. Count-downs run on below
    // zero, and only the one in slot 1 decides when entries go.
    QCOMPARE(list.Count, 3);
    QCOMPARE(list.Countdown[1], 1);
    QCOMPARE(list.Countdown[3], -19);

    // The newest runs out: only the oldest goes in this tick...
    UndoListTick(list);
    QCOMPARE(list.Count, 2);
    QCOMPARE(list.Time[1], 3000);
    QCOMPARE(list.Time[2], 2000);
    QCOMPARE(list.Time[3], 0);
    QVERIFY(UndoListButtonShown(list));
    // ...and the rest in the next one.
    UndoListTick(list);
    QCOMPARE(list.Count, 0);
    // The list must equal a fresh one, so no time, start or count-down may stay behind in a freed
    // slot.
    QCOMPARE(list, UndoListType{});
    QVERIFY(!UndoListButtonShown(list));
}

void TestUndoLists::sixthEntryPushesOutTheOldest() {
    UndoListType& list = LeftFalseFinishUndo;
    for (int n = 1; n <= 6; ++n)
        UndoListAdd(list, n * 100, 0);
    QCOMPARE(list.Count, 5);
    QList<qint32> times;
    for (int slot = 1; slot <= 5; ++slot)
        times << list.Time[slot];
    // Read from slot 1 on, the newest comes first; 100, the oldest, has been dropped.
    QCOMPARE(times, QList<qint32>({600, 500, 400, 300, 200}));
}

void TestUndoLists::removeNewestMovesOlderEntriesUp() {
    UndoListType& list = RightFalseStartUndo;
    UndoListAdd(list, 100, 1);
    UndoListTick(list);
    UndoListAdd(list, 200, 2);
    UndoListTick(list);
    UndoListAdd(list, 300, 3);
    // Slots 1 to 3 now hold 300, 200 and 100 with count-downs 30, 29 and 28. Every field of an
    // entry has to move up with it.
    UndoListRemoveNewest(list);
    QCOMPARE(list.Count, 2);
    QCOMPARE(list.Time[1], 200);
    QCOMPARE(list.SystemStart[1], 2);
    QCOMPARE(list.Countdown[1], 29);
    QCOMPARE(list.Time[2], 100);
    QCOMPARE(list.Countdown[2], 28);
    QCOMPARE(list.Time[3], 0);
    QVERIFY(UndoListButtonShown(list));

    UndoListClear(list);
    UndoListAdd(list, 100, 1);
    // The add has just shown the button; forgetting that signal leaves only the one from removing
    // the last entry.
    calls.clear();
    UndoListRemoveNewest(list);
    QCOMPARE(list.Count, 0);
    QCOMPARE(calls, (QList<QPair<UndoButton, bool>>{{UndoButton::RightUndoFS, false}}));
    UndoListRemoveNewest(list); // empty: nothing happens
    UndoListDropOldest(list);
    QCOMPARE(list.Count, 0);
    // Still one: neither call on the empty list signals again.
    QCOMPARE(calls.size(), 1);
}

// Five calls give three signals, because the second add and the second clear don't change whether
// the list is empty.
void TestUndoLists::buttonFollowsTheListOnlyOnChanges() {
    UndoListAdd(SingleFalseFinishUndo, 1, 0);
    UndoListAdd(SingleFalseFinishUndo, 2, 0);
    UndoListAdd(LeftFalseStartUndo, 3, 0);
    UndoListClear(SingleFalseFinishUndo);
    UndoListClear(SingleFalseFinishUndo);
    QCOMPARE(calls,
             (QList<QPair<UndoButton, bool>>{
                 {UndoButton::SingleUndoFF, true}, {UndoButton::LeftUndoFS, true}, {UndoButton::SingleUndoFF, false}}));
}

void TestUndoLists::listWithoutButtonStillWorks() {
    // This is not one of the global lists, so it has no button: entries are kept as usual, but no
    // signal is sent.
    UndoListType local;
    QCOMPARE(UndoListButton(local), UndoButton::None);
    UndoListAdd(local, 5, 6);
    QCOMPARE(local.Count, 1);
    UndoListRemoveNewest(local);
    QCOMPARE(local.Count, 0);
    QVERIFY(calls.isEmpty());
}

QTEST_GUILESS_MAIN(TestUndoLists)
#include "tst_undolists.moc"
