// The print choice of the appointment, resubmission and to-do pages: today's and up to the horizon.
#include "main/memo/dlgdruckmemotermine.h"

#include "main/memo/tabmemo.h"
#include "main/shell/iconclasses.h"
#include "platform/gui/checkbox.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace {

using K = gui::ControlKind;

constexpr gui::FontSpec kDlgdruckmemotermineBold{"MS Sans Serif", 8, true};

// The names tie the rows to the code: the push buttons are found through the command table and the
// boxes through kBoxes, so a renamed control must be changed there too. The box texts are replaced
// with dated ones when the dialog is constructed.
constexpr gui::ControlRow kDlgdruckmemotermineRows[] = {
    {.id = 100,
     .kind = K::GroupBox,
     .name = "GRP1",
     .text = "Einzeldruck Heute",
     .x = 8,
     .y = 1,
     .width = 240,
     .height = 49,
     .font = &kDlgdruckmemotermineBold},
    {.id = 101,
     .kind = K::PushButton,
     .name = "PSHDRUCKEN",
     .text = "&Drucken",
     .x = 37,
     .y = 107,
     .width = 53,
     .height = 12},
    {.id = 102,
     .kind = K::PushButton,
     .name = "PSHPREVIEW",
     .text = "&Vorschau",
     .x = 104,
     .y = 107,
     .width = 53,
     .height = 12},
    {.id = 103,
     .kind = K::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbruch",
     .x = 172,
     .y = 107,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = K::CheckBox,
     .name = "CHKTERMINEAKTUELL",
     .text = "Termine vom aktuellen Tag drucken",
     .x = 14,
     .y = 11,
     .width = 228,
     .height = 11},
    {.id = 105,
     .kind = K::CheckBox,
     .name = "CHKWVAKTUELL",
     .text = "Wiedervorlagen vom aktuellen Tag drucken",
     .x = 14,
     .y = 23,
     .width = 231,
     .height = 11},
    {.id = 106,
     .kind = K::CheckBox,
     .name = "CHKTODOAKTUELL",
     .text = "to do's vom aktuellen Tag drucken",
     .x = 14,
     .y = 35,
     .width = 228,
     .height = 11},
    {.id = 107,
     .kind = K::GroupBox,
     .name = "GRPLISTE",
     .text = "Listendruck Zeitraum",
     .x = 8,
     .y = 52,
     .width = 240,
     .height = 50,
     .font = &kDlgdruckmemotermineBold},
    {.id = 108,
     .kind = K::CheckBox,
     .name = "CHKTERMINLISTEBIS",
     .text = "Termine drucken bis",
     .x = 14,
     .y = 64,
     .width = 227,
     .height = 11},
    {.id = 109,
     .kind = K::CheckBox,
     .name = "CHKWVLISTEBIS",
     .text = "Wiedervorlagen drucken bis",
     .x = 14,
     .y = 76,
     .width = 227,
     .height = 11},
    {.id = 110,
     .kind = K::CheckBox,
     .name = "CHKTODOLISTEBIS",
     .text = "to do's drucken bis",
     .x = 14,
     .y = 89,
     .width = 226,
     .height = 11},
};

constexpr gui::FormSpec kDlgdruckmemotermineForm{
    .name = "dlgDruckMemoTermine_vo",
    .caption = "Druckauswahl Memo (Termine/Wiedervorlagen/to do's) ",
    .width = 262,
    .height = 126,
    .font = {"MS Sans Serif", 8},
    .controls = kDlgdruckmemotermineRows};

// The six boxes in the order of the choice, and the box each excludes.
constexpr const char* kBoxes[] = {"CHKTERMINEAKTUELL", "CHKWVAKTUELL",  "CHKTODOAKTUELL",
                                  "CHKTERMINLISTEBIS", "CHKWVLISTEBIS", "CHKTODOLISTEBIS"};

}  // namespace

TARVIK_COMMAND_TABLE(DLGDRUCKMEMOTERMINE_VO, gui::DialogWindow)

const gui::FormSpec& DLGDRUCKMEMOTERMINE_VO::form() {
    return kDlgdruckmemotermineForm;
}

DLGDRUCKMEMOTERMINE_VO::DLGDRUCKMEMOTERMINE_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // The controls are built in this base constructor, so the derived constructor can already look
    // them up by name, set their texts and disable them.
    gui::buildForm(*this, kDlgdruckmemotermineForm);
    ATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGDRUCKMEMOTERMINE, DLGDRUCKMEMOTERMINE_VO,
                     {"PSHDRUCKEN", &DLGDRUCKMEMOTERMINE::PSHDRUCKEN},
                     {"PSHPREVIEW", &DLGDRUCKMEMOTERMINE::PSHPREVIEW},
                     {"PSHABBRUCH", &DLGDRUCKMEMOTERMINE::PSHABBRUCH})

DLGDRUCKMEMOTERMINE::DLGDRUCKMEMOTERMINE(gui::Window* owner, std::string_view)
    : DLGDRUCKMEMOTERMINE_VO(owner) {
    // A page of its own reads the counts and sets the horizon; it is never shown.
    TABMEMO overview(this);
    const std::string today = rt::rtrim(rt::dtoc(rt::clock().today()));
    // MEMOBISDATUM is read only after the overview page has been constructed, since that page sets
    // the horizon. Read earlier, the captions could show a different date from the one the counts
    // were made for.
    const std::string until = rt::rtrim(rt::dtoc(MEMOBISDATUM));
    control("CHKTERMINEAKTUELL")->setText("Termine vom " + today + " drucken");
    control("CHKWVAKTUELL")->setText("Wiedervorlagen vom " + today + " drucken");
    control("CHKTODOAKTUELL")->setText("to do's vom " + today + " drucken");
    control("CHKTERMINLISTEBIS")->setText("Termine drucken bis " + until);
    control("CHKWVLISTEBIS")->setText("Wiedervorlagen drucken bis " + until);
    control("CHKTODOLISTEBIS")->setText("to do's drucken bis " + until);
    // No box is ticked yet, so there is nothing to print. BUTTONCLICK enables both buttons as soon
    // as one box is checked.
    control("PSHPREVIEW")->setEnabled(false);
    control("PSHDRUCKEN")->setEnabled(false);
    // The counts stand in the order of kBoxes, today's three first and then the three up to the
    // horizon. The loop below pairs them by index, so both lists must be changed together.
    const long counts[] = {overview.DWANZAHLTERMINEHEUTE(), overview.DWANZAHLWVHEUTE(),
                           overview.DWANZAHLTODOHEUTE(),    overview.DWANZAHLTERMINEBIS(),
                           overview.DWANZAHLWVBIS(),        overview.DWANZAHLTODOBIS()};
    // With counts of 2, 0, 1, 5, 0 and 1, the two resubmission boxes (index 1 and 4) are disabled
    // and the other four can be chosen.
    for (int i = 0; i < 6; ++i) control(kBoxes[i])->setEnabled(counts[i] > 0);
}

// Keeps the two boxes of one kind exclusive and the print buttons in step with the boxes.
void DLGDRUCKMEMOTERMINE::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGDRUCKMEMOTERMINE_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    int clicked = -1;
    for (int i = 0; i < 6; ++i)
        if (name == kBoxes[i]) clicked = i;
    // Clicks on controls other than the six boxes end here, after the base class has handled them.
    if (clicked < 0) return;
    auto box = [this](int i) { return control<gui::CheckBox>(kBoxes[i]); };
    // The partner box is three places further on, wrapping round: index 1 clears 4, and index 4
    // clears 1, as (4 + 3) % 6 is 1. This happens only when a box is being ticked; unticking one
    // leaves its partner alone, so both may be off.
    if (box(clicked)->isChecked()) box((clicked + 3) % 6)->setChecked(false);
    // The state is worked out from all six boxes after the exclusion, so unticking the last one
    // disables both buttons again.
    bool any = false;
    for (int i = 0; i < 6; ++i) any = any || box(i)->isChecked();
    control("PSHPREVIEW")->setEnabled(any);
    control("PSHDRUCKEN")->setEnabled(any);
}

void DLGDRUCKMEMOTERMINE::BUILDARRAY() {
    // Clearing first keeps the choice at six entries in kBoxes order, even when it is built more
    // than once; otherwise the new values would be appended behind the old ones.
    choice_.clear();
    for (const char* name : kBoxes) choice_.push_back(control<gui::CheckBox>(name)->isChecked());
    // An owner that does not implement PrintChoiceOwner, or no owner at all, gets nothing handed
    // over; the choice can then still be read through choice().
    if (auto* page = dynamic_cast<memo::PrintChoiceOwner*>(owner())) page->takePrintChoice(choice_);
}

void DLGDRUCKMEMOTERMINE::PSHDRUCKEN() {
    // The choice is handed over before the dialog ends, so the owner already has it when it acts
    // on the result.
    BUILDARRAY();
    endDialog(1);
}

void DLGDRUCKMEMOTERMINE::PSHPREVIEW() {
    BUILDARRAY();
    endDialog(2);
}

void DLGDRUCKMEMOTERMINE::PSHABBRUCH() {
    // Cancelling hands over the ticked boxes as well, so the owner must go by the result 0 and not
    // by an empty choice.
    BUILDARRAY();
    endDialog(0);
}
