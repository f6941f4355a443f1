// The reminder reports by class name for the memo window's print commands, arguments by position.
#include "main/reports/memoreportregistrations.h"

#include "main/reports/registrationargs.h"
#include "main/reports/rptmemokalender.h"
#include "main/reports/rptmemolisten.h"
#include "main/shell/serviceregistry.h"
#include "platform/grid/arrayserverobject.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/error.h"

namespace reports {

namespace {

// Only a number counts as a given total, so 0 is passed on as 0; nil or a value of another type
// becomes nullopt, which keeps "left out" apart from "zero".
std::optional<double> total(const shell::Arguments& a, std::size_t n) {
    const rt::Value& v = argument(a, n);
    return v.isNumber() ? std::optional<double>(v.asNumber()) : std::nullopt;
}

// Any value that is not a date, nil included, becomes the empty date; registerRangeList relies on
// that to try its next source.
rt::Date dateArgument(const shell::Arguments& a, std::size_t n) {
    const rt::Value& v = argument(a, n);
    return v.isDate() ? v.asDate() : rt::Date();
}

// A choice text; a box without an item counts as "<Alle>".
std::string choiceText(const shell::Arguments& a, std::size_t n) {
    // Only nil turns into "<Alle>"; every other value goes through text().
    return argument(a, n).isNil() ? std::string("<Alle>") : text(a, n);
}

// The page's rows; anything but an array server is refused as a wrongly typed argument.
bool rowsOf(const shell::Arguments& a, const char* report, MemoListArgs& list) {
    const rt::Value& value = argument(a, 1);
    list.rows = grid::arrayServerOf(value);
    if (list.rows != nullptr) return true;
    rt::ErrorObject e;
    e.genCode = rt::kGenArgument;
    e.subSystem = "BASE";
    e.operation = std::string(report) + ":Init";
    e.description = "Argument ist kein bArrayServer";
    // The row set is position 1 of the registry's arguments but 3 here, which fits a count from 1
    // with the owner ahead of the mode.
    e.argNum = 3;
    e.arg = value;
    e.canDefault = true;
    // The handler's answer is not used: once control comes back, the list is refused.
    rt::raiseError(e);
    return false;
}

using ListRunner = void (*)(gui::Window*, int, const MemoListArgs&);

// Constructing the report is the whole run; the object ends with this call, so args need only live
// that long.
template <class Report>
void runList(gui::Window* owner, int mode, const MemoListArgs& args) {
    Report report(owner, mode, args);
}

// A list with its arguments read by `read` from position 2 on.
template <class Read>
void registerList(const char* name, ListRunner run, Read read) {
    // The lambda keeps the pointer name, not a copy of the text, so callers must pass strings that
    // live as long as the registration, such as the literals below.
    shell::registerDialog(name, [name, run, read](gui::Window* owner, const shell::Arguments& a) {
        MemoListArgs list;
        // A refused row set answers 0 instead of the mode, and neither read nor run is called.
        if (!rowsOf(a, name, list)) return 0;
        read(a, list);
        run(owner, number(a, 0), list);
        return number(a, 0);
    });
}

// Fills positions 2 to 4, so a list's further arguments start at 5. The signature matches a
// reader, which lets it also be registered directly.
void contractChoices(const shell::Arguments& a, MemoListArgs& list) {
    list.gesell = choiceText(a, 2);
    list.vermittler = choiceText(a, 3);
    list.sparte = choiceText(a, 4);
}

template <class Report>
void registerDayReport(const char* name) {
    shell::registerDialog(name, [](gui::Window* owner, const shell::Arguments& a) {
        Report report(owner, number(a, 0));
        return number(a, 0);
    });
}

template <class Report>
void registerRangeList(const char* name) {
    shell::registerDialog(name, [](gui::Window* owner, const shell::Arguments& a) {
        // The horizon is taken from position 4, then from the end date at position 2, then from
        // today. With nil at 4 and 31.12.2006 at 2, the list runs up to 31.12.2006.
        rt::Date horizon = dateArgument(a, 4);
        if (horizon.isEmpty()) horizon = dateArgument(a, 2);
        if (horizon.isEmpty()) horizon = rt::clock().today();
        Report report(owner, number(a, 0), horizon);
        return number(a, 0);
    });
}

}  // namespace

void registerMemoReports() {
    // Name and report class are paired by hand here and below; nothing checks that they agree, so
    // change both together.
    registerDayReport<RPTMEMOTERMIN>("RPTMEMOTERMIN");
    registerDayReport<RPTMEMOWV>("RPTMEMOWV");
    registerDayReport<RPTMEMOTODO>("RPTMEMOTODO");
    registerRangeList<RPTMEMOTERMINLISTEBIS>("RPTMEMOTERMINLISTEBIS");
    registerRangeList<RPTMEMOWVLISTEBIS>("RPTMEMOWVLISTEBIS");
    registerRangeList<RPTMEMOTODOLISTEBIS>("RPTMEMOTODOLISTEBIS");

    registerList("RPTMEMOABLDECK", &runList<RPTMEMOABLDECK>,
                 [](const shell::Arguments& a, MemoListArgs& l) {
                     contractChoices(a, l);
                     l.endDate = dateArgument(a, 5);
                 });
    registerList("RPTMEMOGEBURT", &runList<RPTMEMOGEBURT>,
                 [](const shell::Arguments& a, MemoListArgs& l) {
                     // Only two choices precede the date in this list, so the end date stands at
                     // 4, not at 5 as in the list above.
                     l.vermittler = choiceText(a, 2);
                     l.funktion = choiceText(a, 3);
                     l.endDate = dateArgument(a, 4);
                 });
    const auto cancellations = [](const shell::Arguments& a, MemoListArgs& l) {
        contractChoices(a, l);
        // Six logicals from positions 5 to 10 go into states[0] to states[5] in the same order;
        // the premium total follows at 5 + 6 = 11.
        for (std::size_t i = 0; i < 6; ++i) l.states[i] = logic(a, 5 + i);
        l.premiumSum = total(a, 11);
    };
    registerList("RPTMEMOKUEND", &runList<RPTMEMOKUEND>, cancellations);
    registerList("RPTMEMOABLKUEND", &runList<RPTMEMOABLKUEND>, cancellations);
    const auto premium = [](const shell::Arguments& a, MemoListArgs& l) {
        contractChoices(a, l);
        l.premiumSum = total(a, 5);
    };
    registerList("RPTMEMOSTORNO", &runList<RPTMEMOSTORNO>, premium);
    registerList("RPTMEMOLFDANTRAG", &runList<RPTMEMOLFDANTRAG>, premium);
    registerList("RPTMEMOLFDDECK", &runList<RPTMEMOLFDDECK>, premium);
    registerList("RPTMEMOPRAEMIE", &runList<RPTMEMOPRAEMIE>,
                 [](const shell::Arguments& a, MemoListArgs& l) {
                     contractChoices(a, l);
                     l.premiumSum = total(a, 5);
                     l.arrearsSum = total(a, 6);
                 });
    const auto betreuer = [](const shell::Arguments& a, MemoListArgs& l) {
        // The Betreuer choice travels in the vermittler field, as it does for the birthday list
        // above.
        l.vermittler = choiceText(a, 2);
    };
    registerList("RPTMEMOFEHLMAKLER", &runList<RPTMEMOFEHLMAKLER>, betreuer);
    registerList("RPTMEMOFEHLPROT", &runList<RPTMEMOFEHLPROT>, betreuer);
    registerList("RPTMEMOSCHADEN", &runList<RPTMEMOSCHADEN>, contractChoices);
}

}  // namespace reports
