// The birthday filter dialog: a span of days in a month, stored as an address filter.
#include "main/search/dlgfiltergebdat.h"

#include "framework/slenumeric.h"
#include "main/customers/addressfieldaids.h"
#include "main/search/addressfilter.h"
#include "main/shell/iconclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using gui::ControlKind;

// Prefills three number fields from today's date and turns what the user leaves in them into a
// stored address filter. The layout class only creates the controls; the class derived from it
// adds the presets and the two buttons. On confirmation the texts go through birthdayFilter, then
// through an optional check on the address server, then to storeAddressFilter, and a failure at
// any of these steps shows a message and leaves the dialog open. The record number is kept only
// once storing has succeeded, just before the dialog ends with 1; cancelling ends it with 0.
constexpr gui::ControlRow labelDlgfiltergebdat(int id, const char* text, int y) {
    return {.id = id,
            .kind = ControlKind::FixedText,
            .text = text,
            .x = 7,
            .y = y,
            .width = 60,
            .height = 8};
}
// The class name has to stay SLENUMERIC, because the constructor looks the field up by that type
// to set its length.
constexpr gui::ControlRow number(int id, const char* name, int y) {
    return {.id = id,
            .kind = ControlKind::SingleLineEdit,
            .name = name,
            .x = 75,
            .y = y,
            .width = 24,
            .height = 12,
            .className = "SLENUMERIC"};
}

constexpr gui::ControlRow kDlgfiltergebdatRows[] = {
    labelDlgfiltergebdat(100, "Monatstag von:", 9),
    labelDlgfiltergebdat(101, "Monatstag bis:", 25),
    labelDlgfiltergebdat(102, "Monat (1-12)", 41),
    number(103, "SLEVON", 7),
    number(104, "SLEBIS", 23),
    number(105, "SLEMONAT", 39),
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 7,
     .y = 60,
     .width = 60,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 107,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "Abbruch",
     .x = 75,
     .y = 60,
     .width = 60,
     .height = 14},
};

constexpr gui::FormSpec kDlgfiltergebdatForm{.name = "DLGFILTERGEBDAT_VO",
                                             .caption = "Eigener Filter für Geburtsdaten",
                                             .width = 168,
                                             .height = 81,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgfiltergebdatRows};

constexpr const char* kDlgfiltergebdatTitle = "Geburtstagsfilter";

}  // namespace

// --- DLGFILTERGEBDAT_VO -----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFILTERGEBDAT_VO, gui::DialogWindow)

const gui::FormSpec& DLGFILTERGEBDAT_VO::form() {
    return kDlgfiltergebdatForm;
}

DLGFILTERGEBDAT_VO::DLGFILTERGEBDAT_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    setFieldKeys(true);
    gui::buildForm(*this, kDlgfiltergebdatForm);
    ATARVIK().applyTo(*this);
}

// --- DLGFILTERGEBDAT --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFILTERGEBDAT, DLGFILTERGEBDAT_VO, {"PSHOK", &DLGFILTERGEBDAT::PSHOK},
                     {"PSHABBRUCH", &DLGFILTERGEBDAT::PSHABBRUCH})

DLGFILTERGEBDAT::DLGFILTERGEBDAT(gui::Window* owner, dbf::DbServer* addresses)
    : DLGFILTERGEBDAT_VO(owner), addresses_(addresses) {
    // One reading of the clock gives both day and month, so the two presets cannot come from
    // different days around midnight.
    const rt::Date today = rt::today();
    // Opened on 5 March the fields show 5, 20 and 3. Opened on 25 March they show 25, 20 and 3,
    // which is the span into the following month.
    const struct {
        const char* name;
        int preset;
    } fields[] = {{"SLEVON", today.day()}, {"SLEBIS", 20}, {"SLEMONAT", today.month()}};
    for (const auto& f : fields) {
        // The typed lookup gives null for a control of another class; the preset is then written
        // as plain text.
        if (auto* edit = control<fw::SLENUMERIC>(f.name)) {
            edit->SETLEN(2, 0);
            edit->VALUE(f.preset);
        } else {
            control(f.name)->setText(std::to_string(f.preset));
        }
    }
}

void DLGFILTERGEBDAT::PSHOK() {
    // The texts go over unconverted. Name and expression are used only when error is empty.
    const BirthdayFilter filter = birthdayFilter(
        control("SLEVON")->text(), control("SLEBIS")->text(), control("SLEMONAT")->text());
    if (!filter.error.empty()) {
        gui::infoBox(this, kDlgfiltergebdatTitle, filter.error);
        return;
    }
    // Without an open address table the expression is stored unchecked.
    if (addresses_ != nullptr && addresses_->used()) {
        if (const auto error =
                addresses_->checkExpression(filter.expression, dbf::ExprScope::Stored)) {
            gui::infoBox(this, kDlgfiltergebdatTitle,
                         customers::invalidFilterText(filter.name, *error));
            return;
        }
    }
    const StoredAppend stored = storeAddressFilter(filter.name, filter.expression);
    // Record number 0 means that nothing was appended; stored_ then keeps its 0 and the user can
    // try again.
    if (stored.recno == 0) {
        gui::infoBox(this, kDlgfiltergebdatTitle,
                     "Der Filter " + filter.name + " konnte nicht gespeichert werden !");
        return;
    }
    stored_ = stored.recno;
    endDialog(1);
}

void DLGFILTERGEBDAT::PSHABBRUCH() {
    endDialog(0);
}

}  // namespace search
