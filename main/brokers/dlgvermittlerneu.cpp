// Asks for a new broker or account-manager number and refuses one another broker holds.
#include "main/brokers/dlgvermittlerneu.h"

#include "main/brokers/brokernumbers.h"
#include "main/brokers/tabvermittler1.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/strings.h"

namespace {

constexpr gui::FontSpec kDlgvermittlerneuBold10{"MS Sans Serif", 10, true};

// The names are the keys by which the constructor and PSHOK fetch the controls and the command
// table binds the buttons. A control renamed here must be renamed there and in the field tie too.
constexpr gui::ControlRow kDlgvermittlerneuRows[] = {
    {.id = 100,
     .kind = gui::ControlKind::FixedText,
     .name = "TXT1",
     .x = 6,
     .y = 4,
     .width = 250,
     .height = 66,
     .font = &kDlgvermittlerneuBold10},
    {.id = 101,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEVERMITTNR",
     .x = 6,
     .y = 80,
     .width = 120,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 102,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 204,
     .y = 114,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 103,
     .kind = gui::ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "Abbruch",
     .x = 146,
     .y = 114,
     .width = 53,
     .height = 12},
};

// The broker's number as the clerk typed it.
constexpr gui::FieldTie kDlgvermittlerneuTies[] = {
    {"SLEVERMITTNR", "Vermitt.dbf", "VERMITTNR"},
};

// The caption here is only a starting value; the DLGVERMITTLERNEU constructor sets the one that
// fits the mode.
constexpr gui::FormSpec kDlgvermittlerneuForm{.name = "dlgVermittlerNeu_vo",
                                              .caption = "neuen Vermittler anlegen",
                                              .width = 262,
                                              .height = 132,
                                              .font = {"MS Sans Serif", 8},
                                              .controls = kDlgvermittlerneuRows,
                                              .fields = kDlgvermittlerneuTies};

// The ten characters promised here match the picture the constructor gives the edit for a broker
// number; change both together.
constexpr const char* kBrokerText =
    "Bitte geben Sie eine neue Vermittlernummer ein. Diese kann 10 Zeichen Ihrer Wahl beinhalten "
    "z.B:  'VH0001'  oder  '100000-000' . Diese Vermittlernummer können Sie dann jedem "
    "Interessenten/Kunden zuweisen und jedem einzelnen Vertrag. Eine spätere Änderung ist "
    "möglich.";
// Here the promise is twelve characters, again the width of the picture set in the constructor.
constexpr const char* kManagerText =
    "Bitte geben Sie eine neue Betreuernummer ein. Diese kann 12 Zeichen Ihrer Wahl beinhalten "
    "z.B:  'TeamNord01'  oder  '100000-555' . Diese Betreuernummer können Sie dann jedem "
    "Interessenten/Kunden zuweisen. Eine spätere Änderung ist möglich.";

}  // namespace

TARVIK_COMMAND_TABLE(DLGVERMITTLERNEU_VO, gui::DialogWindow)

const gui::FormSpec& DLGVERMITTLERNEU_VO::form() {
    return kDlgvermittlerneuForm;
}

// The controls are built in this base constructor, so they already exist when the constructor of
// DLGVERMITTLERNEU looks them up by name.
DLGVERMITTLERNEU_VO::DLGVERMITTLERNEU_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    gui::buildForm(*this, kDlgvermittlerneuForm);
}

TARVIK_COMMAND_TABLE(DLGVERMITTLERNEU, DLGVERMITTLERNEU_VO, {"PSHOK", &DLGVERMITTLERNEU::PSHOK},
                     {"PSHABBRUCH", &DLGVERMITTLERNEU::PSHABBRUCH})

DLGVERMITTLERNEU::DLGVERMITTLERNEU(gui::Window* owner, int mode, dbf::DbServer* brokers)
    : DLGVERMITTLERNEU_VO(owner), mode_(mode), brokers_(brokers) {
    const bool manager = mode_ == 3;
    // As many places as the field holds: nothing typed is cut when it is stored.
    control<gui::SingleLineEdit>("SLEVERMITTNR")->setPicture(std::string(manager ? 12 : 10, 'X'));
    control("TXT1")->setText(manager ? kManagerText : kBrokerText);
    // Modes 1 and 2 differ in this caption alone: they share the text, the width and the checks in
    // PSHOK. What happens with the number afterwards is up to the owner.
    setCaption(mode_ == 1   ? "neuen Vermittler anlegen"
               : mode_ == 2 ? "Vermittlernummer ändern"
                            : "Betreuernummer ändern");
}

// Checks run from the cheapest to the scan of the table. Each refusal returns without ending the
// dialog, so the clerk can correct the entry and try again.
void DLGVERMITTLERNEU::PSHOK() {
    if (mode_ < 1 || mode_ > 3) {
        endDialog(0);
        return;
    }
    const bool manager = mode_ == 3;
    // Only trailing blanks go; a leading blank stays part of the number that is checked and handed
    // over.
    const std::string typed = rt::rtrim(control("SLEVERMITTNR")->text());
    if (rt::isBlank(typed)) {
        gui::infoBox(this, "QUENDOR",
                     manager ? "Die Betreuernummer darf nicht leer sein!"
                             : "Die Vermittlernummer darf nicht leer sein!");
        return;
    }
    // A character no table holds is said before the number is handed to the page, which
    // appends the broker with it.
    if (brokers_ != nullptr && brokers_->used() &&
        !gui::acceptControlText(*control("SLEVERMITTNR"), *brokers_,
                                manager ? "BETREUNR" : "VERMITTNR", typed))
        return;
    // Every row counts, the shown broker's own included: its current number is no new one.
    const bool taken =
        brokers_ != nullptr && brokers_->used() &&
        brokers::numberTaken(*brokers_, manager ? "BETREUNR" : "VERMITTNR", typed, 0);
    // Without an open server there are no rows to compare with, and taken is false.
    if (taken) {
        gui::infoBox(this, "QUENDOR",
                     manager ? "Die Betreuernummer ist bereits vergeben!"
                             : "Die Vermittlernummer ist bereits vergeben!");
        return;
    }
    // Set only after every check has passed, so number() does not return a refused entry.
    number_ = typed;
    // The cast gives null for an owner that is not the broker page; such a caller gets the number
    // from number() alone. For the page, the mode decides which of its two methods receives it.
    if (auto* page = dynamic_cast<TABVERMITTLER1*>(owner())) {
        if (manager)
            page->BETREUNR(number_);
        else
            page->VERMITTNR(number_);
    }
    // The page has received the number before the dialog ends; the result 1 tells acceptance from
    // the 0 of a cancelled dialog.
    endDialog(1);
}

// Leaves number_ as it was, which is empty, because PSHOK fills it only on the way to its own
// endDialog(1).
void DLGVERMITTLERNEU::PSHABBRUCH() {
    endDialog(0);
}
