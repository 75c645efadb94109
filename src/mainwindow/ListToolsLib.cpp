/*
 * Carries out the list tools on the global race record, whose competitor slots count from 1. The
 * block functions hold their range to the list, and a TListOperation stays open while they rewrite
 * or reorder competitors. The bib model first works only on its own items: ticking and growing the
 * list touches no competitor until AssignBibs hands the ticked bibs out. Set Start and Fini before
 * calling Refresh, since both the outside bibs and the number of bibs needed come from them.
 */
#include "mainwindow/ListToolsLib.h"

#include "mainwindow/ListOperation.h"
#include "platform/Dialogs.h"
#include "race/Lib.h"

#include <limits>

// ---- Block edit ----

QStringList BlockEditClassItems(bool uscsa) {
    return uscsa ? USCSAClassItems() : RaceFieldTexts(&CompType::Class, true);
}

namespace {
// "*" clears the field, another non-empty text is stored, an empty one leaves it.
void ApplyText(const QString& box, QString& field) {
    if (box == u"*")
        field.clear();
    else if (!box.isEmpty())
        field = box;
}

// The first run's time from a box: "*" gives 0; a time is read once for the whole block.
struct TimeBox {
    bool Used = false;
    bool Valid = false;
    qint32 MS = 0;
    explicit TimeBox(const QString& box) {
        Used = !box.isEmpty();
        if (box == u"*") {
            Valid = true;
        } else if (Used) {
            QString text = box;
            Valid = TimeTextToMS(text, MS, false);
        }
    }
};
} // namespace

void ApplyBlockEdit(const BlockEditFields& f, int first, int last, bool uscsa) {
    first = qMax(1, first);
    last = qMin(last, Race.NumComps);
    if (first > last)
        return;
    TListOperation operation;
    const TimeBox assigned(f.AssignedStart), startTOD(f.StartTOD);
    const qint32 age = f.Age == u"*" ? 0 : StrToIntSafe(f.Age);
    // A 0 read from the box counts as no age, so the field can be set to 0 only through "*".
    const bool ageSet = f.Age == u"*" || age != 0;
    for (int k = first; k <= last; ++k) {
        CompType& c = Race.Comp[k];
        // A competitor passed over by the member number rule keeps the class it had and still gets
        // the other boxes.
        if (f.Class == u"*")
            c.Class.clear();
        else if (!f.Class.isEmpty() && !(uscsa && (f.Class == u"A" || f.Class == u"B") && TrimText(c.Member).isEmpty()))
            c.Class = f.Class;
        ApplyText(f.Team, c.Team);
        for (int n = 1; n <= 6; ++n)
            ApplyText(f.Custom[std::size_t(n - 1)], c.Custom[n]);
        ApplyText(f.Zip, c.AddressData.Zip);
        ApplyText(f.City, c.AddressData.City);
        // The box shows "VT (Vermont)": the code is stored, as the editor stores it.
        ApplyText(f.State.isEmpty() || f.State == u"*" ? f.State : TrimText(f.State.left(2)), c.AddressData.State);
        ApplyText(f.Country, c.AddressData.Country);
        ApplyText(f.Gender, c.Gender);
        ApplyText(f.Distance, c.Distance);
        if (ageSet)
            c.Age = age;
        // Both boxes write to the first run, Times[0], and the flag picks the field. The run must
        // exist before that write, so a competitor without runs gets one first.
        for (const auto& [box, isAssigned] : {std::pair{&assigned, true}, std::pair{&startTOD, false}}) {
            if (!box->Used)
                continue;
            if (c.Times.isEmpty())
                AddTimeEntry(c);
            if (box->Valid)
                (isAssigned ? c.Times[0].AssignedStart : c.Times[0].Start) = box->MS;
        }
        // The item index is one above the number it stands for: item 1 stores 0, item 4 stores 3,
        // and item 0 leaves the field.
        if (f.IntermediatesIndex >= 1)
            c.NumIntermediates = f.IntermediatesIndex - 1;
    }
    MarkCompetitorsChanged(Race.Comp, first, last);
}

// ---- Manual time entry ----

void AddTypedResult(CompType& comp, const QString& resultText, bool secondCourse) {
    const int entry = AddTimeEntry(comp);
    // AddTimeEntry returns a number counted from 1, hence the - 1 for the index.
    TimeType& run = comp.Times[entry - 1];
    run.Course = secondCourse ? 1 : 0;
    const QString result = NormalizeResultText(UpperCaseAscii(resultText));
    if (result == u"DNF") {
        run.Status = StatusDNF;
    } else if (result == u"DSQ") {
        run.Status = StatusDSQ;
    } else if (const qint32 ms = StrToIntSafe(result); ms != 0) {
        // With the start at 0 the finish is the result itself. A text that reads as 0 sets neither
        // status nor times.
        run.Status = StatusFinished;
        run.Start = 0;
        run.Finish = ms;
    }
    MarkCompetitorChanged(comp);
}

// ---- Move ----

bool MoveBlock(int first, int last, int target) {
    last = qMin(last, Race.NumComps);
    first = qMax(first, 1);
    if (first > last || target < 1 || target > Race.NumComps + 1)
        return false;
    if (target >= first && target <= last + 1)
        return false;
    TListOperation operation;
    // Neighbour swaps carry the block down, last slot first, so its members keep their order.
    // Moving 2..3 before 6 in a b c d e gives by = 2: c goes to slot 5, then b to slot 4, leaving
    // a d e b c.
    if (target > last) {
        const int by = target - 1 - last;
        for (int k = last; k >= first; --k)
            for (int s = k; s < k + by; ++s)
                SwapCompetitors(Race.Comp, s, s + 1);
    } else {
        // Upwards the first slot goes first, for the same reason. Moving 4..5 before 2 in a b c d
        // e gives by = 2: d goes to slot 2, then e to slot 3, leaving a d e b c.
        const int by = first - target;
        for (int k = first; k <= last; ++k)
            for (int s = k; s > k - by; --s)
                SwapCompetitors(Race.Comp, s, s - 1);
    }
    return true;
}

// ---- Bib assignment ----

int BibItemNumber(const QString& text) {
    const qsizetype blank = text.indexOf(u' ');
    return StrToIntSafe(blank >= 0 ? text.left(blank) : text);
}

void BibListModel::TakeOutsideBibs() {
    outside.clear();
    for (int i = 1; i <= Race.NumComps; ++i)
        if (i < Start || i > Fini)
            outside.insert(Race.Comp[i].Bib);
}

// A blank in the text is the sign of an earlier refusal. The first refusal only adds the mark;
// ticking the marked item again brings the message.
bool BibListModel::BibAvailable(int item) {
    BibItem& b = Items[item];
    if (b.Text.contains(u' ')) {
        MessageDlg(b.Text + "\r\r" + "This bib is already assigned to a competitor outside the selection", mtWarning,
                   mbOK);
        return false;
    }
    if (outside.contains(b.Text)) {
        b.Text += " *";
        MarkShown = true;
        return false;
    }
    return true;
}

void BibListModel::Refresh(const QString& firstBib) {
    FirstBib = TrimText(firstBib);
    Items.clear();
    BuildBibList();
}

// Recounts the ticked bibs, then grows the list until the block is served. With Start 3, Fini 5,
// first bib 10 and bib 11 in use outside, the items become 10, "11 *", 12 and 13, three of them
// ticked.
void BibListModel::BuildBibList() {
    // A first bib that is no number of 1 or more gives no list (its box refuses it when left).
    if (Items.isEmpty() && BibItemNumber(FirstBib) < 1)
        return;
    TakeOutsideBibs();
    int count = 0;
    for (int i = 0; i < Items.size(); ++i) {
        if (!Items[i].Checked)
            continue;
        if (BibAvailable(i))
            ++count;
        else
            Items[i].Checked = false;
    }
    const int needed = Fini - Start + 1;
    // Bibs that were usable stay usable while the list grows, so the count goes on from here.
    while (count < needed) {
        BibItem b;
        // The next number follows the last item even when that one is marked, since BibItemNumber
        // drops the mark: "11 *" leads to 12.
        b.Text = Items.isEmpty() ? FirstBib : QString::number(BibItemNumber(Items.last().Text) + 1);
        Items.append(b);
        if (BibAvailable(int(Items.size()) - 1)) {
            Items.last().Checked = true;
            ++count;
        }
    }
    // More ticked than needed (a bib ticked again): the surplus goes from the end of the list, so that the list
    // never offers more bibs than the block takes.
    while (count > needed && !Items.isEmpty()) {
        if (Items.last().Checked)
            --count;
        // Unticked items met on the way from the end go too, until the count fits.
        Items.removeLast();
    }
}

void BibListModel::SetChecked(int item, bool checked) {
    if (item < 0 || item >= Items.size())
        return;
    Items[item].Checked = checked;
    BuildBibList();
}

void BibListModel::UncheckParity(bool odd) {
    // The size is read anew on each pass, because SetChecked can append items that need the same
    // test. Bibs 1, 2, 3 with the odd ones unticked grow by 4, 5 and 6 and end with 2, 4 and 6
    // ticked.
    for (int i = 0; i < Items.size(); ++i) {
        const bool isOdd = BibItemNumber(Items[i].Text) % 2 != 0;
        if (isOdd == odd && Items[i].Checked)
            SetChecked(i, false);
    }
}

QString BibListModel::LastBibText() const {
    return Items.isEmpty() ? QString("Last Bib needed") : "Last Bib   " + Items.last().Text;
}

int BibListModel::AssignBibs() const {
    TListOperation operation;
    int k = Start;
    const int end = qMin(Fini, Race.NumComps);
    for (const BibItem& b : Items) {
        if (k > end)
            break;
        if (!b.Checked)
            continue;
        Race.Comp[k].Bib = b.Text;
        MarkCompetitorChanged(Race.Comp[k]);
        // The slot advances only for a ticked bib, so k - Start is the number given.
        ++k;
    }
    return k - Start;
}

// ---- Assigned start times ----

QVector<qint32> AssignedStartTimes(qint32 firstStart, qint32 interval, int perInterval, int count) {
    QVector<qint32> times;
    perInterval = qMax(1, perInterval);
    qint64 t = firstStart;
    // n counts the places left in the current group. A first start of 1000, interval 500, two per
    // interval and five competitors give 1000, 1000, 1500, 1500, 2000.
    int n = perInterval;
    for (int i = 0; i < count; ++i) {
        if (i > 0) {
            if (n == 1) {
                t += interval;
                n = perInterval;
            } else {
                --n;
            }
        }
        // The sum runs in 64 bits and is held to 0 up to the largest qint32, so a long list cannot
        // wrap to a negative time.
        times.append(qint32(qBound<qint64>(0, t, qint64(std::numeric_limits<qint32>::max()))));
    }
    return times;
}

void ApplyAssignedStarts(int first, int last, qint32 firstStart, qint32 interval, int perInterval) {
    first = qMax(1, first);
    last = qMin(last, Race.NumComps);
    if (first > last)
        return;
    TListOperation operation;
    const QVector<qint32> times = AssignedStartTimes(firstStart, interval, perInterval, last - first + 1);
    for (int k = first; k <= last; ++k) {
        CompType& c = Race.Comp[k];
        if (c.Times.isEmpty())
            AddTimeEntry(c);
        c.Times[0].AssignedStart = times[k - first];
        MarkCompetitorChanged(c);
    }
}

// ---- Intermediate sort ----

QString IntermediateSortCode(int run, int from, int to, int order) {
    auto point = [](int n) { return n == 10 ? QChar(u'A') : QChar(u'0' + n); };
    QString code;
    code += run == 1 ? u'2' : u'1';
    code += from <= 0 ? QChar(u'S') : point(qMin(from, 10));
    // The "to" items are numbered one below their point, hence the + 1. Run 1, from 3, to 5,
    // descending gives "236D"; run 0 from start to finish, ascending, gives "1SFA".
    code += to >= 10 ? QChar(u'F') : point(qMax(to, 0) + 1);
    code += order == 1 ? u'D' : u'A';
    return code;
}

void FromPointChosen(int from, int& to) {
    if (from > to)
        to = from;
}

void ToPointChosen(int& from, int to) {
    if (to < from)
        from = to;
}
