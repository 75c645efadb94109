/*
 * Holds the open race and the operations on its competitors: finding and adding them by bib,
 * formatting names, counting runs, hiding and exposing, emptying the race, and copying records to
 * and from window fields. Racers fill slots 1 to NumComps without gaps, while forerunners fill the
 * top slots downwards, and the searches and shifts rely on both. Changes to a competitor are
 * recorded through MarkCompetitorChanged, which shares ChangeSequence and LastChangeStamp with the
 * rest of the program. An editor's fields go back either whole or, when the record may have
 * changed meanwhile, as only the differences the user made.
 */
#include "race/GeneralLib.h"

#include "platform/Clock.h"
#include "platform/Dialogs.h"
#include "race/Lib.h"
#include "race/RaceEvents.h"
#include "race/RaceHeader.h"
#include "race/RandomIds.h"
#include "race/TimingLogData.h"

RaceType& Race = *new RaceType;
// The next number to hand out. MarkCompetitorChanged treats a record whose ChangeSeq is 0 as not
// yet numbered.
qint32 ChangeSequence = 0;
qint64 LastChangeStamp = 0;

namespace {

// Copies whole records one slot down over slots from..to-1 (slot k takes slot k+1).
void MoveDown(CompListType& list, int from, int to) {
    // Going upwards reads each slot before it is overwritten. With from 3 and to 5, slot 4 goes to
    // 3 and 5 to 4; slot 5 is left moved-from, so the callers blank it afterwards.
    for (int k = from; k < to; ++k)
        list[k] = std::move(list[k + 1]);
}

} // namespace

// ---- Finding and adding ----

bool IsForerunnerBib(const QString& bib) {
    return !bib.isEmpty() && (bib.at(0) == QLatin1Char('F') || bib.at(0) == QLatin1Char('f'));
}

int FreeForerunnerSlot() {
    // The forerunners fill the top slots from 5050 downwards without gaps.
    for (int slot = MaxCompSlots; slot >= FirstForerunnerSlot; --slot)
        if (Race.Comp[slot].Bib.isEmpty())
            return slot;
    // 0 is no valid slot, so it tells FindOrAddCompetitor that the forerunner slots are full.
    return 0;
}

// The first letter decides where to look: a bib starting with F is sought only among the
// forerunners, any other only in slots 1 to NumComps. If a bib occurs twice among the racers, the
// lowest slot wins. The index is 0 whenever the result is false.
bool FindCompetitor(const QString& bib, int& index) {
    index = 0;
    if (bib.isEmpty())
        return false;
    const QString wanted = UpperCaseAscii(bib);
    if (IsForerunnerBib(wanted)) {
        for (int slot = MaxCompSlots; slot >= FirstForerunnerSlot; --slot) {
            const QString& slotBib = Race.Comp[slot].Bib;
            // Forerunners have no gaps, so the first blank bib ends the list. A forerunner stored
            // below a blank slot would not be found.
            if (slotBib.isEmpty())
                break;
            if (UpperCaseAscii(slotBib) == wanted) {
                index = slot;
                return true;
            }
        }
        return false;
    }
    for (int slot = 1; slot <= Race.NumComps; ++slot) {
        if (UpperCaseAscii(Race.Comp[slot].Bib) == wanted) {
            index = slot;
            return true;
        }
    }
    return false;
}

// Has no result value: an index of 0 afterwards means that nothing was found or added, and the
// user has already been told why. Callers must test for it before using the index as a slot.
void FindOrAddCompetitor(const QString& bib, int& index) {
    index = 0;
    if (bib.isEmpty()) {
        MessageDlg(QStringLiteral("Blank Bib !"), mtError, mbOK);
        return;
    }
    if (FindCompetitor(bib, index))
        return;
    int slot = 0;
    if (IsForerunnerBib(bib)) {
        slot = FreeForerunnerSlot();
        if (slot == 0) {
            MessageBeep();
            MessageDlg(QStringLiteral("Maximum number of forerunners exceeded (%1)").arg(MaxForerunners), mtError,
                       mbOK);
            return;
        }
    } else {
        if (Race.NumComps >= MaxRacers) {
            MessageBeep();
            MessageDlg(QStringLiteral("Maximum number of competitors exceeded (5000)"), mtError, mbOK);
            return;
        }
        // Raising the count first makes the new racer the last one: with 12 racers the count
        // becomes 13 and slot 13 is used. Forerunners are not part of NumComps.
        ++Race.NumComps;
        slot = Race.NumComps;
    }
    // Resets the whole record so that nothing left in the slot passes to the new competitor.
    Race.Comp[slot] = CompType{};
    Race.Comp[slot].Bib = bib;
    index = slot;
}

// ---- Names ----

QString CompetitorName(const CompType& comp) {
    // A null character, not a space, means that there is no initial; CompetitorFromEditor stores
    // it that way for an empty field.
    const bool hasInitial = !comp.Initial.isNull();
    if (RaceHeader.NameFormatRadio == NameFormatFirstLast) {
        if (hasInitial)
            return comp.FirstName + " " + comp.Initial + " " + comp.LastName;
        return comp.FirstName + " " + comp.LastName;
    }
    if (hasInitial)
        return comp.LastName + " " + comp.FirstName + " " + comp.Initial;
    return comp.LastName + " " + comp.FirstName;
}

// Shortens in steps: the full name, then without the initial, then the first name cut to one
// letter. "Katherine M Anderson" (20 characters) becomes "Katherine Anderson" for a limit of 18
// and "K Anderson" for 10. The last name is not cut, so the result can still be longer than
// maxLength. The shortened forms put the first name first, whatever the header's name format.
QString ShortCompetitorName(const CompType& comp, int maxLength) {
    QString name = CompetitorName(comp);
    if (name.size() > maxLength && !comp.Initial.isNull())
        name = comp.FirstName + " " + comp.LastName;
    if (name.size() > maxLength)
        name = comp.FirstName.left(1) + " " + comp.LastName;
    return name;
}

QString CityStateText(const AddressType& address) {
    // The comma is used only when both parts hold text; otherwise joining them gives the one that
    // is filled in, without a stray separator.
    if (!TrimText(address.City).isEmpty() && !TrimText(address.State).isEmpty())
        return address.City + ", " + address.State;
    return address.City + address.State;
}

// ---- Runs ----

void ClearCompetitorTimes(CompType& comp) {
    comp.Times.clear();
    MarkCompetitorChanged(comp);
}

// Clearing the times first moves LastChangeStamp, so the blanking counts as a change. The reset
// must come second: it also wipes the marks just set, leaving a fully blank record.
void BlankCompetitor(CompType& comp) {
    ClearCompetitorTimes(comp);
    comp = CompType{};
}

int AddTimeEntry(CompType& comp) {
    comp.Times.append(TimeType{});
    // The new size is the one-based number of the added entry; its index in Times is one less.
    return int(comp.Times.size());
}

int TimeEntryCount(const CompType& comp) {
    return int(comp.Times.size());
}

int RunEntryCount(const CompType& comp, int course) {
    int count = 0;
    // Courses are numbered from 1 in the parameter but from 0 in the run, so course 2 counts the
    // runs whose Course is 1.
    for (const TimeType& run : comp.Times)
        if (run.Course == course - 1)
            ++count;
    return count;
}

// Finds the k-th run on a course and returns its one-based place among all runs, or 0 if there is
// none. With runs on Course 0, 1, 0, asking for course 1 and k 2 gives 3.
int CourseRunEntryIndex(const CompType& comp, int course, int k) {
    int count = 0;
    for (int e = 0; e < comp.Times.size(); ++e) {
        // The count rises only for runs on the wanted course, because the second half of the
        // condition is not evaluated for the others.
        if (comp.Times[e].Course == course - 1 && ++count == k)
            return e + 1;
    }
    return 0;
}

// Here entry is a zero-based index, unlike the place CourseRunEntryIndex returns. For runs on
// Course 0, 1, 0, entry 2 is run number 2 of its course.
int EntryRunNumber(const CompType& comp, int entry) {
    if (entry < 0 || entry >= comp.Times.size())
        throw std::out_of_range("run entry " + std::to_string(entry) + " outside the competitor's runs");
    const qint32 course = comp.Times[entry].Course;
    int number = 1;
    for (int e = 0; e < entry; ++e)
        if (comp.Times[e].Course == course)
            ++number;
    return number;
}

void ClearTimeEntry(TimeType& run) {
    run = TimeType{};
}

// Only the status, start, finish, assigned start and intermediate times decide. A run holding
// nothing but a course, a penalty or speed times still counts as empty.
bool TimeEntryIsEmpty(const TimeType& run) {
    if (run.Status != 0 || run.Start != 0 || run.Finish != 0 || run.AssignedStart != 0)
        return false;
    for (qint32 t : run.Int)
        if (t != 0)
            return false;
    return true;
}

// ---- Change marks ----

qint64 PerformanceCounterNow() {
    return ClockStamp();
}

// A record keeps its nonzero sequence number through later changes, while the stamp is renewed at
// every call.
void MarkCompetitorChanged(CompType& comp) {
    if (comp.ChangeSeq == 0) {
        comp.ChangeSeq = ChangeSequence;
        ++ChangeSequence;
    }
    comp.ChangeStamp = PerformanceCounterNow();
    LastChangeStamp = comp.ChangeStamp;
}

void MarkCompetitorsChanged(CompListType& list, int first, int last) {
    for (int slot = first; slot <= last; ++slot)
        MarkCompetitorChanged(list[slot]);
}

// ---- Swap, hide and expose ----

void SwapCompetitors(CompListType& list, int i, int j) {
    // Whole records change places, including their change marks; neither is marked as changed
    // here.
    CompType& a = list[i];
    CompType& b = list[j];
    std::swap(a, b);
}

// Moves a racer to the end of the hidden list and closes the gap. With 5 racers and index 2, slot
// 2 is copied out, slots 3 to 5 move to 2 to 4, and slot 5 is blanked. The copy must come first,
// since the shift overwrites the slot.
void HideCompetitor(RaceType& race, int index) {
    if (race.NumHiddenComps >= MaxHiddenComps)
        return;
    // Only a racer slot can be hidden; anything else would copy a blank or a forerunner into the hidden list.
    if (index < 1 || index > race.NumComps)
        return;
    // Kept because the count drops before the shift, which still needs the old last slot.
    const int oldCount = race.NumComps;
    ++race.NumHiddenComps;
    race.HiddenComp[race.NumHiddenComps] = race.Comp[index];
    --race.NumComps;
    MoveDown(race.Comp, index, oldCount);
    BlankCompetitor(race.Comp[oldCount]);
}

// The reverse of HideCompetitor, except that the competitor returns as the last racer and not to
// the former slot. Nothing happens when the racer slots are full or the index is outside the
// hidden list.
void ExposeCompetitor(RaceType& race, int hiddenIndex) {
    if (race.NumComps >= MaxRacers)
        return;
    if (hiddenIndex < 1 || hiddenIndex > race.NumHiddenComps)
        return;
    ++race.NumComps;
    CompType& copy = race.Comp[race.NumComps];
    copy = race.HiddenComp[hiddenIndex];
    // Assigned directly because MarkCompetitorChanged would leave a nonzero number from before the
    // hiding in place.
    copy.ChangeSeq = ChangeSequence;
    ++ChangeSequence;
    MarkCompetitorChanged(copy);
    const int oldHidden = race.NumHiddenComps;
    --race.NumHiddenComps;
    MoveDown(race.HiddenComp, hiddenIndex, oldHidden);
    BlankCompetitor(race.HiddenComp[oldHidden]);
}

// Taking the last hidden competitor each time means no records need shifting, but it reverses the
// order: hidden A, B, C become racers C, B, A. If the racer slots run out, the rest stay hidden.
void ExposeAllCompetitors(RaceType& race) {
    while (race.NumComps < MaxRacers && race.NumHiddenComps > 0)
        ExposeCompetitor(race, race.NumHiddenComps);
}

// ---- List questions ----

bool ClassesAreGrouped(const CompListType& list, int first, int last) {
    // Checks that each class forms one unbroken block: A, A, B passes, while A, B, A fails at the
    // third slot because A was already seen. An empty range passes.
    QStringList seen;
    for (int slot = first; slot <= last; ++slot) {
        const QString& cls = list[slot].Class;
        if (slot > first && cls == list[slot - 1].Class)
            continue;
        if (seen.contains(cls))
            return false;
        seen << cls;
    }
    return true;
}

int CountTeamMembers(const CompListType& list, const QString& team) {
    int count = 0;
    // The range comes from the global Race, not from the list passed in, so that list must have
    // its racers in the same slots.
    for (int slot = 1; slot <= Race.NumComps; ++slot)
        if (list[slot].Team == team)
            ++count;
    return count;
}

// ---- Emptying the race ----

void ClearRace(RaceType& race) {
    // Runs over all slots, not just up to NumComps, so that the forerunners at the top are emptied
    // too.
    for (int slot = 1; slot <= MaxCompSlots; ++slot) {
        race.Comp[slot] = CompType{};
        race.HiddenComp[slot] = CompType{};
    }
    race.NumComps = 0;
    race.NumHiddenComps = 0;
    // The collegiate race code and type belong to the race that was open; a new or loaded race starts
    // without them (the race file writes them only when set, so they would otherwise carry over).
    race.USCSARaceCode.clear();
    race.USCSARaceType.clear();

    ClearLog();
    emit Events().TimerRawDataCleared();

    race.RTSendRace = true;
    // Both counts are already 0 here, so this renews only the race's own ids and sent records; the
    // loops over competitors have nothing to visit.
    ResetUploadIds(race);

    ResetRaceHeader();

    race.Intermediates = IntermediatesDataType{};
    ShowIntermediateSettings(race.Intermediates);

    emit Events().LiveResultsChanged();
    emit Events().HeaderOptionsChanged();

    race.Notes = NotesType{};
    emit Events().NotesToShow(race.Notes);
}

void ResetUploadIds(RaceType& race) {
    race.RTRaceID = 0;
    // Emptied first so that EnsureRaceIdTwo does not start from the former id.
    race.RTRaceIDtwo.clear();
    EnsureRaceIdTwo(race);
    race.BVRaceSent.clear();
    race.BVOnCourseSent.clear();
    race.BVPendingDelete.clear();
    for (int slot = 1; slot <= race.NumComps; ++slot) {
        race.Comp[slot].BVSent.clear();
        race.Comp[slot].BVRSent.clear();
    }
    for (int slot = 1; slot <= race.NumHiddenComps; ++slot) {
        race.HiddenComp[slot].BVSent.clear();
        race.HiddenComp[slot].BVRSent.clear();
    }
}

void ClearTeamScoreRecord(TeamScoreType& record) {
    record = TeamScoreType{};
}

// ---- Transfer to and from the windows ----

void ShowIntermediateSettings(const IntermediatesDataType& settings) {
    emit Events().IntermediatesToShow(settings);
}

void IntermediateSettingsToFields(const IntermediatesDataType& settings, IntermediateSettingsFields& fields) {
    // A setting outside its range leaves the field as it was, so no selection is made that the
    // list lacks. The same holds for the three checks below.
    if (settings.NumIntermediates >= 0 && settings.NumIntermediates <= 6)
        fields.NumIntermediatesCombo = settings.NumIntermediates;
    if (settings.NumST >= 0 && settings.NumST <= 3)
        fields.NumSTCombo = settings.NumST;
    if (settings.STDistanceUnits >= 0 && settings.STDistanceUnits <= 1)
        fields.STDistanceUnitsCombo = settings.STDistanceUnits;
    if (settings.STSpeedUnits >= 0 && settings.STSpeedUnits <= 1)
        fields.STSpeedUnitsCombo = settings.STSpeedUnits;
    for (int n = 1; n <= 3; ++n) {
        fields.STLengthEdit[n] = FixedPointText(settings.STLength[n], 0, 2);
        fields.STDescriptionEdit[n] = settings.STDescription[n];
    }
}

void NotesToForm(const NotesType& notes, NotesFormFields& fields) {
    for (int n = 1; n <= NotesPageCount; ++n)
        fields.Memo[n] = notes.Page[n];
    // CurrentPage counts from 0 while Page and Memo count from 1, so CurrentPage 0 stands for
    // Page[1]. A value outside the pages becomes -1.
    const bool onAPage = notes.CurrentPage >= 0 && notes.CurrentPage < NotesPageCount;
    fields.PageIndex = onAPage ? notes.CurrentPage : -1;
}

void NotesFromForm(NotesType& notes, const NotesFormFields& fields) {
    for (int n = 1; n <= NotesPageCount; ++n)
        notes.Page[n] = fields.Memo[n];
    notes.CurrentPage = fields.PageIndex;
}

void CompetitorToEditor(const CompType& comp, EditCompFields& fields) {
    fields.OriginalBib = comp.Bib;
    fields.BibEdit = comp.Bib;
    fields.LastNameEdit = comp.LastName;
    fields.FirstNameEdit = comp.FirstName;
    fields.InitialEdit = comp.Initial.isNull() ? QString() : QString(comp.Initial);
    fields.AddressEdit = comp.AddressData.Address;
    fields.ZipEdit = comp.AddressData.Zip;
    fields.CityEdit = comp.AddressData.City;
    fields.StateCombo = comp.AddressData.State;
    fields.CountryCombo = comp.AddressData.Country;
    fields.EMailEdit = comp.AddressData.EMail;
    fields.GenderCombo = comp.Gender;
    fields.DistanceCombo = comp.Distance;
    fields.MemberEdit = comp.Member;
    fields.BirthdateEdit = comp.Birthdate;
    fields.AgeEdit = IntToStrOrBlank(comp.Age, 0);
    fields.ClassCombo = comp.Class;
    fields.TeamCombo = comp.Team;
    for (int n = 1; n <= 6; ++n)
        fields.CustomEdit[n] = comp.Custom[n];
    // The record stores the position in the list while the editor holds the text. A position
    // outside the list leaves the editor's field unchanged.
    const QStringList& items = IntermediatesComboItems();
    if (comp.NumIntermediates >= 0 && comp.NumIntermediates < items.size())
        fields.IntermediatesComboBox = items.at(comp.NumIntermediates);
    fields.TimeData = comp.Times;
    fields.BVIDEdit = comp.BVLoginName;
    fields.BVLoginIDSave = comp.BVLoginID;
}

// Overwrites the record with everything in the editor, runs included. Where the record may have
// changed since the editor was filled, CompetitorFromEditorChanges keeps those changes.
void CompetitorFromEditor(CompType& comp, const EditCompFields& fields) {
    comp.Bib = TrimText(fields.BibEdit);
    comp.LastName = TrimText(fields.LastNameEdit);
    comp.FirstName = TrimText(fields.FirstNameEdit);
    comp.AddressData.Address = TrimText(fields.AddressEdit);
    comp.AddressData.Zip = TrimText(fields.ZipEdit);
    comp.AddressData.City = TrimText(fields.CityEdit);
    // Only the first two characters count, so "CO - Colorado" is stored as "CO".
    comp.AddressData.State = TrimText(fields.StateCombo.left(2));
    comp.AddressData.Country = TrimText(fields.CountryCombo);
    comp.AddressData.EMail = TrimText(fields.EMailEdit);
    comp.Gender = TrimText(fields.GenderCombo);
    comp.Distance = TrimText(fields.DistanceCombo);
    comp.Member = TrimText(fields.MemberEdit);
    comp.Birthdate = TrimText(fields.BirthdateEdit);
    comp.Class = TrimText(fields.ClassCombo);
    comp.Team = TrimText(fields.TeamCombo);
    comp.Initial = fields.InitialEdit.isEmpty() ? QChar() : fields.InitialEdit.at(0);
    comp.Age = StrToIntSafe(fields.AgeEdit);
    for (int n = 1; n <= 6; ++n)
        comp.Custom[n] = fields.CustomEdit[n];
    // A text that is not in the list gives -1, which CompetitorToEditor later skips.
    comp.NumIntermediates = qint32(IntermediatesComboItems().indexOf(fields.IntermediatesComboBox));
    comp.Times = fields.TimeData;
    comp.BVLoginName = fields.BVIDEdit;
    comp.BVLoginID = fields.BVLoginIDSave;
}

namespace {
// The target may differ from both values; it is overwritten only if the editor's value moved
// between was and now.
template <typename T> void TakeIfChanged(T& target, const T& was, const T& now) {
    if (!(now == was))
        target = now;
}

template <typename T, std::size_t N, std::size_t F>
void TakeArrayChanges(OneBased<T, N, F>& target, const OneBased<T, N, F>& was, const OneBased<T, N, F>& now) {
    // F is the first valid index, so F 1 and N 3 cover 1 to 3.
    for (std::size_t i = F; i < F + N; ++i)
        TakeIfChanged(target[i], was[i], now[i]);
}

// Works field by field so that a finish time recorded while the editor was open survives when the
// user changed only the penalty.
void TakeRunChanges(TimeType& target, const TimeType& was, const TimeType& now) {
    TakeIfChanged(target.Status, was.Status, now.Status);
    TakeIfChanged(target.Course, was.Course, now.Course);
    TakeIfChanged(target.Start, was.Start, now.Start);
    TakeIfChanged(target.Finish, was.Finish, now.Finish);
    TakeIfChanged(target.AssignedStart, was.AssignedStart, now.AssignedStart);
    TakeIfChanged(target.SystemStart, was.SystemStart, now.SystemStart);
    TakeArrayChanges(target.Int, was.Int, now.Int);
    TakeArrayChanges(target.StartOfSpeed, was.StartOfSpeed, now.StartOfSpeed);
    TakeArrayChanges(target.EndOfSpeed, was.EndOfSpeed, now.EndOfSpeed);
    TakeArrayChanges(target.MicroStartOfSpeed, was.MicroStartOfSpeed, now.MicroStartOfSpeed);
    TakeArrayChanges(target.MicroEndOfSpeed, was.MicroEndOfSpeed, now.MicroEndOfSpeed);
    TakeIfChanged(target.Penalty, was.Penalty, now.Penalty);
}
} // namespace

// Applies only what the user edited. If the editor opened with team A, the record has since become
// team B and the user changed just the class, team B stays and the new class is taken.
void CompetitorFromEditorChanges(CompType& comp, const EditCompFields& before, const EditCompFields& after) {
    CompType was = comp;
    CompType now = comp;
    // Both states go through the same trimming and conversion, so a difference of only outer
    // spaces in a trimmed field does not count as an edit.
    CompetitorFromEditor(was, before);
    CompetitorFromEditor(now, after);
    TakeIfChanged(comp.Bib, was.Bib, now.Bib);
    TakeIfChanged(comp.LastName, was.LastName, now.LastName);
    TakeIfChanged(comp.FirstName, was.FirstName, now.FirstName);
    TakeIfChanged(comp.Initial, was.Initial, now.Initial);
    TakeIfChanged(comp.AddressData.Address, was.AddressData.Address, now.AddressData.Address);
    TakeIfChanged(comp.AddressData.Zip, was.AddressData.Zip, now.AddressData.Zip);
    TakeIfChanged(comp.AddressData.City, was.AddressData.City, now.AddressData.City);
    TakeIfChanged(comp.AddressData.State, was.AddressData.State, now.AddressData.State);
    TakeIfChanged(comp.AddressData.Country, was.AddressData.Country, now.AddressData.Country);
    TakeIfChanged(comp.AddressData.EMail, was.AddressData.EMail, now.AddressData.EMail);
    TakeIfChanged(comp.Gender, was.Gender, now.Gender);
    TakeIfChanged(comp.Distance, was.Distance, now.Distance);
    TakeIfChanged(comp.Member, was.Member, now.Member);
    TakeIfChanged(comp.Birthdate, was.Birthdate, now.Birthdate);
    TakeIfChanged(comp.Class, was.Class, now.Class);
    TakeIfChanged(comp.Team, was.Team, now.Team);
    TakeIfChanged(comp.Age, was.Age, now.Age);
    TakeArrayChanges(comp.Custom, was.Custom, now.Custom);
    TakeIfChanged(comp.NumIntermediates, was.NumIntermediates, now.NumIntermediates);
    TakeIfChanged(comp.BVLoginName, was.BVLoginName, now.BVLoginName);
    TakeIfChanged(comp.BVLoginID, was.BVLoginID, now.BVLoginID);
    // The runs: the editor's copy against the one it was given, field by field for the runs both hold.
    const qsizetype editorBefore = before.TimeData.size();
    const qsizetype editorAfter = after.TimeData.size();
    TimeArrayType merged;
    for (qsizetype i = 0; i < editorAfter; ++i) {
        // Runs are matched by position. One that the editor added, or that has since gone from the
        // record, is taken whole from the editor.
        if (i < editorBefore && i < comp.Times.size()) {
            TimeType run = comp.Times[i];
            TakeRunChanges(run, before.TimeData[i], after.TimeData[i]);
            merged.append(run);
        } else {
            merged.append(after.TimeData[i]);
        }
    }
    // Adds the runs the record gained while the editor was open. With 2 runs at opening, 3 in the
    // record now and 1 left in the editor, the result is the merged first run and the record's
    // third; the second stays deleted.
    for (qsizetype i = editorBefore; i < comp.Times.size(); ++i)
        merged.append(comp.Times[i]);
    comp.Times = merged;
}
