// The main window's quick search dialog: six groups of fields, the first filled one searched.
#include "main/search/dlgschnellsuche.h"

#include <array>

#include "framework/editclasses.h"
#include "framework/mltitel.h"
#include "framework/sleselection0.h"
#include "main/search/dtaschnellsucheauswahl.h"
#include "main/search/quickhandover.h"
#include "main/shell/iconclasses.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using K = gui::ControlKind;

// Takes a value typed into one of fourteen fields and searches for it. The table in groups() ties
// each field to a topic and a criterion; EDITCHANGE uses it to lock the other groups and to record
// topic, criterion and text, and PSHVERWERFEN uses it to reset the fields. PSHSUCHEN works from
// the recorded values, fills hits_ and goes on to the result list, a single record's window or a
// message. DESTRUCT is the common way out and empties hits_, so anything needed from the hits has
// to be taken before it runs. The functions at the end register the dialog and its form.
constexpr gui::ControlRow kDlgschnellsucheRows[] = {
    {.id = 100,
     .kind = K::SingleLineEdit,
     .name = "SLEPKNACHNAME",
     .x = 126,
     .y = 19,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 101,
     .kind = K::SingleLineEdit,
     .name = "SLEPKKDNR",
     .x = 126,
     .y = 33,
     .width = 40,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 102,
     .kind = K::SingleLineEdit,
     .name = "SLEPKPLZ",
     .x = 126,
     .y = 47,
     .width = 30,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 103,
     .kind = K::SingleLineEdit,
     .name = "SLEPKORT",
     .x = 160,
     .y = 47,
     .width = 92,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 104,
     .kind = K::SingleLineEdit,
     .name = "SLEFKNAME12",
     .x = 126,
     .y = 79,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 105,
     .kind = K::SingleLineEdit,
     .name = "SLEFKANSP",
     .x = 126,
     .y = 93,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 106,
     .kind = K::SingleLineEdit,
     .name = "SLEVTGVNR",
     .x = 126,
     .y = 125,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 107,
     .kind = K::SingleLineEdit,
     .name = "SLEVTGORT",
     .x = 126,
     .y = 139,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 108,
     .kind = K::SingleLineEdit,
     .name = "SLESCHADENNR",
     .x = 126,
     .y = 171,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 109,
     .kind = K::SingleLineEdit,
     .name = "SLEINTSCHADENNR",
     .x = 126,
     .y = 185,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 110,
     .kind = K::SingleLineEdit,
     .name = "SLEGESELLNAME",
     .x = 126,
     .y = 217,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 111,
     .kind = K::SingleLineEdit,
     .name = "SLEGESELLANSP",
     .x = 126,
     .y = 231,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 112,
     .kind = K::SingleLineEdit,
     .name = "SLEGESELLBETREUER",
     .x = 126,
     .y = 245,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 113,
     .kind = K::SingleLineEdit,
     .name = "SLEBETRNACHNAME",
     .x = 126,
     .y = 277,
     .width = 126,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 114,
     .kind = K::CustomControl,
     .name = "CCUEBERPK",
     .text = "Personenkunden",
     .x = 4,
     .y = 4,
     .width = 252,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 115,
     .kind = K::CustomControl,
     .name = "CCTOPICPKNNAME",
     .text = "Nachname:",
     .x = 8,
     .y = 19,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 116,
     .kind = K::CustomControl,
     .name = "CCTOPICPKNR",
     .text = "Kundennummer:",
     .x = 8,
     .y = 33,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 117,
     .kind = K::CustomControl,
     .name = "CCTOPICPKORT",
     .text = "PLZ / Ort:",
     .x = 8,
     .y = 47,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 118,
     .kind = K::CustomControl,
     .name = "CCUEBERVTG",
     .text = "Verträge",
     .x = 4,
     .y = 110,
     .width = 252,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 119,
     .kind = K::CustomControl,
     .name = "CCTOPICVERSNR",
     .text = "Versicherungsnummer:",
     .x = 8,
     .y = 125,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 120,
     .kind = K::CustomControl,
     .name = "CCTOPICSACHE",
     .text = "Ort/Sache/FZ-KZ:",
     .x = 8,
     .y = 139,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 121,
     .kind = K::CustomControl,
     .name = "CCUEBERSCHADEN",
     .text = "Schäden",
     .x = 4,
     .y = 156,
     .width = 252,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 122,
     .kind = K::CustomControl,
     .name = "CCTOPICSCHADENNR",
     .text = "Schadennummer:",
     .x = 8,
     .y = 171,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 123,
     .kind = K::CustomControl,
     .name = "CCTOPICINTSCHADEN",
     .text = "Interne Schadennummer:",
     .x = 8,
     .y = 185,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 124,
     .kind = K::CustomControl,
     .name = "CCUEBERGESELL",
     .text = "Gesellschaften",
     .x = 4,
     .y = 202,
     .width = 252,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 125,
     .kind = K::CustomControl,
     .name = "CCTOPICGESELLNAME",
     .text = "Name:",
     .x = 8,
     .y = 217,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 126,
     .kind = K::CustomControl,
     .name = "CCUEBERFK",
     .text = "Firmenkunden",
     .x = 4,
     .y = 64,
     .width = 252,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 127,
     .kind = K::CustomControl,
     .name = "CCUEBERBETREUER",
     .text = "Betreuer",
     .x = 4,
     .y = 262,
     .width = 252,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 128,
     .kind = K::CustomControl,
     .name = "CCTOPICFKNAME",
     .text = "Firma 1 + 2:",
     .x = 8,
     .y = 79,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 129,
     .kind = K::CustomControl,
     .name = "CCTOPICFKANSP",
     .text = "Ansprechpartner:",
     .x = 8,
     .y = 93,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 130,
     .kind = K::CustomControl,
     .name = "CCTOPICGESELLANSP",
     .text = "Ansprechpartner:",
     .x = 8,
     .y = 231,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 131,
     .kind = K::CustomControl,
     .name = "CCTOPICGESELLBETREUER",
     .text = "Betreuer:",
     .x = 8,
     .y = 245,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 132,
     .kind = K::CustomControl,
     .name = "CCTOPICBETREUERNACHNAME",
     .text = "Nachname:",
     .x = 8,
     .y = 277,
     .width = 114,
     .height = 12,
     .className = "MLGRADIENTTITEL"},
    {.id = 133,
     .kind = K::PushButton,
     .name = "PSHVERWERFEN",
     .text = "&Verwerfen",
     .x = 82,
     .y = 297,
     .width = 53,
     .height = 12},
    {.id = 134,
     .kind = K::PushButton,
     .name = "PSHSUCHEN",
     .text = "&Suchen",
     .x = 141,
     .y = 297,
     .width = 53,
     .height = 12,
     .style = gui::style::DefaultButton},
    {.id = 135,
     .kind = K::PushButton,
     .name = "PSHOK",
     .text = "&Schliessen",
     .x = 200,
     .y = 297,
     .width = 53,
     .height = 12},
};

constexpr gui::FormSpec kDlgschnellsucheForm{.name = "dlgSchnellsuche_vo",
                                             .caption = "Tarvik - Schnellsuche",
                                             .width = 260,
                                             .height = 315,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgschnellsucheRows};

// The fields of a group in the order the criterion is chosen by (the place before the
// postcode).
struct GroupField {
    // Has to be written in upper case: groupOf raises the name it is given to upper case but
    // compares the entry as it stands.
    const char* control;
    QuickCriterion criterion;
};
// A group is the unit of locking. While one of its fields is being typed into, the fields of the
// other groups are disabled.
struct Group {
    // Passed to the result list as a symbol by way of topic_, so it is a key and not a text for
    // display.
    const char* topic;
    std::vector<GroupField> fields;
};

// The list is built on the first call and the same object is returned from then on. That matters
// because groupOf hands out addresses of its elements and EDITCHANGE compares them; with a copy
// for each call no address would match. The order of the groups does not affect which criterion is
// chosen, but the order of the fields within a group does.
const std::array<Group, 6>& groups() {
    static const std::array<Group, 6> list{{
        {"PK",
         {{"SLEPKNACHNAME", QuickCriterion::PKNACHNAME},
          {"SLEPKKDNR", QuickCriterion::PKKDNR},
          {"SLEPKORT", QuickCriterion::PKORT},
          {"SLEPKPLZ", QuickCriterion::PKPLZ}}},
        {"FK", {{"SLEFKNAME12", QuickCriterion::FKNAME12}, {"SLEFKANSP", QuickCriterion::FKANSP}}},
        {"VTG", {{"SLEVTGVNR", QuickCriterion::VTGVNR}, {"SLEVTGORT", QuickCriterion::VTGORT}}},
        {"SCHAD",
         {{"SLESCHADENNR", QuickCriterion::SCHADENNR},
          {"SLEINTSCHADENNR", QuickCriterion::INTSCHADENNR}}},
        {"GESELL",
         {{"SLEGESELLNAME", QuickCriterion::GESELLNAME},
          {"SLEGESELLANSP", QuickCriterion::GESELLANSP},
          {"SLEGESELLBETREUER", QuickCriterion::GESELLBETREUER}}},
        {"BETR", {{"SLEBETRNACHNAME", QuickCriterion::BETRNACHNAME}}},
    }};
    return list;
}

// Searches the table for the control's name without regard to case. A name that is not in it, such
// as that of a button or a title bar, gives null, which EDITCHANGE takes as nothing to do.
const Group* groupOf(std::string_view control) {
    for (const Group& g : groups())
        for (const GroupField& f : g.fields)
            if (rt::upper(control) == f.control) return &g;
    return nullptr;
}

// The nineteen title texts, set when the dialog starts.
constexpr std::array<std::pair<const char*, const char*>, 19> kTitles{{
    {"CCUEBERPK", "Personenkunden"},
    {"CCTOPICPKNNAME", "Nachname:"},
    {"CCTOPICPKNR", "Kundennummer:"},
    {"CCTOPICPKORT", "PLZ / Ort:"},
    {"CCUEBERVTG", "Verträge"},
    {"CCTOPICVERSNR", "Versicherungsnummer:"},
    {"CCTOPICSACHE", "Ort/Sache/FZ-KZ:"},
    {"CCUEBERSCHADEN", "Schäden"},
    {"CCTOPICSCHADENNR", "Schadennummer:"},
    {"CCTOPICINTSCHADEN", "Interne Schadennummer:"},
    {"CCUEBERGESELL", "Gesellschaften"},
    {"CCTOPICGESELLNAME", "Name:"},
    {"CCUEBERFK", "Firmenkunden"},
    {"CCUEBERBETREUER", "Betreuer"},
    {"CCTOPICFKNAME", "Firma 1 + 2:"},
    {"CCTOPICFKANSP", "Ansprechpartner:"},
    {"CCTOPICGESELLANSP", "Ansprechpartner:"},
    {"CCTOPICGESELLBETREUER", "Betreuer:"},
    {"CCTOPICBETREUERNACHNAME", "Nachname:"},
}};

}  // namespace

// --- DLGSCHNELLSUCHE_VO --------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSCHNELLSUCHE_VO, gui::DialogWindow)

const gui::FormSpec& DLGSCHNELLSUCHE_VO::form() {
    return kDlgschnellsucheForm;
}

// The false handed to the base class makes this dialog modeless, so the main window stays usable
// beside it.
DLGSCHNELLSUCHE_VO::DLGSCHNELLSUCHE_VO(gui::Window* owner) : gui::DialogWindow(owner, false) {
    // The form's rows name their control classes as text, so the classes have to be registered
    // before buildForm creates the controls.
    fw::registerTitleBarClasses();
    fw::registerEditClasses();
    {
        // The guard covers the building of the form only. The block ends it before applyTo and
        // before the derived constructor sets titles and masks.
        const QuietEvents quiet(*this);
        gui::buildForm(*this, kDlgschnellsucheForm);
    }
    ATARVIK().applyTo(*this);
}

// --- DLGSCHNELLSUCHE -----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSCHNELLSUCHE, DLGSCHNELLSUCHE_VO, {"PSHOK", &DLGSCHNELLSUCHE::PSHOK},
                     {"PSHVERWERFEN", &DLGSCHNELLSUCHE::PSHVERWERFEN},
                     {"PSHSUCHEN", &DLGSCHNELLSUCHE::PSHSUCHEN},
                     {"DESTRUCT", &DLGSCHNELLSUCHE::DESTRUCT})

DLGSCHNELLSUCHE::DLGSCHNELLSUCHE(gui::Window* owner) : DLGSCHNELLSUCHE_VO(owner) {
    // These titles repeat the texts of the form's rows and are set after them. A changed title
    // therefore has to be changed in both tables, or the one here wins.
    for (const auto& [name, title] : kTitles) {
        fw::setTitleBar(*this, name, title);
    }
    // Nothing has been typed yet, so there is no criterion to search by. EDITCHANGE enables the
    // button at the first text that is not blank.
    control("PSHSUCHEN")->disable();
    // Uses the button's own method, so a new dialog starts with the same masks and empty fields as
    // one that was reset.
    PSHVERWERFEN();
}

DLGSCHNELLSUCHE::~DLGSCHNELLSUCHE() = default;

// Gives null when the control is missing or is not an SLESELECTION0; the callers test for that
// before they use the field.
fw::SLESELECTION0* DLGSCHNELLSUCHE::field(const char* name) const {
    return control<fw::SLESELECTION0>(name);
}

// Works out the criterion anew from the whole group and not just from the control that changed.
// The table order therefore decides, not the order of typing: with 89073 in SLEPKPLZ and Ulm in
// SLEPKORT the criterion is PKORT, and when the place is cleared it falls back to PKPLZ.
void DLGSCHNELLSUCHE::EDITCHANGE(const gui::ControlEvent& event) {
    DLGSCHNELLSUCHE_VO::EDITCHANGE(event);
    if (event.control == nullptr) return;
    const Group* group = groupOf(event.name());
    if (group == nullptr) return;
    for (const Group& other : groups()) {
        // Comparing addresses is enough, since both pointers lead into the one static table.
        if (&other == group) continue;
        for (const GroupField& f : other.fields)
            if (auto* edit = field(f.control)) edit->disable();
    }
    // Recorded even if the group turns out to be blank: the other groups have just been locked,
    // and they stay so until PSHVERWERFEN enables them.
    topic_ = group->topic;
    for (const GroupField& f : group->fields) {
        const auto* edit = field(f.control);
        const std::string typed = edit != nullptr ? rt::alltrim(edit->text()) : std::string();
        // A field that holds only blanks counts as empty and leaves the choice to the next one.
        if (typed.empty()) continue;
        criterion_ = f.criterion;
        text_ = typed;
        control("PSHSUCHEN")->enable();
        // Later fields of the group are not looked at, even when they are filled.
        return;
    }
    // Reached only when the whole group is blank, so there is nothing to search for.
    control("PSHSUCHEN")->disable();
}

// Goes over the table twice, first for masks and texts, then for enabling, and passes over fields
// that do not exist.
void DLGSCHNELLSUCHE::PSHVERWERFEN() {
    for (const Group& g : groups()) {
        for (const GroupField& f : g.fields) {
            auto* edit = field(f.control);
            if (edit == nullptr) continue;
            // The customer number gets six digit places, the postcode five, and the other fields
            // 80 places for any character. The std::string in the last branch makes the whole
            // expression a string, to which the two literals are converted.
            edit->setPicture(f.criterion == QuickCriterion::PKKDNR  ? "999999"
                             : f.criterion == QuickCriterion::PKPLZ ? "99999"
                                                                    : std::string(80, 'X'));
            edit->setText("");
        }
    }
    // Enabling waits until the last field is empty. If emptying a field raises EDITCHANGE, that
    // method disables the other groups, and a field enabled in the first pass could be locked
    // again by a later one.
    for (const Group& g : groups())
        for (const GroupField& f : g.fields)
            if (auto* edit = field(f.control)) edit->enable();
}

// Does not read the controls again but uses what EDITCHANGE recorded. Before any typing there is
// no criterion, and the method returns without a message.
void DLGSCHNELLSUCHE::PSHSUCHEN() {
    if (!criterion_ || text_.empty()) return;
    {
        // The block limits the wait cursor to the search, so it is gone before a message or
        // another window comes up.
        const gui::ScopedWaitCursor wait;
        const fw::TableFolders folders = shell::programFolders();
        // Replaces the hits of an earlier search. After a search without hits the dialog stays
        // open, so this can run several times for one dialog.
        hits_ = quickSearch(*criterion_, text_, {folders.programFolder(), folders.addressFolder()});
    }
    if (hits_.count() == 0) {
        AUSGABENOTFOUND();
        return;
    }
    // Two or more hits go to the list whatever the criterion is; for a single hit listsSingleHit
    // decides by the criterion.
    if (hits_.count() > 1 || listsSingleHit(*criterion_)) {
        MEHRFACHAUSWAHL();
        return;
    }
    // Exactly one hit is left here. What the record's window needs is taken from it now, because
    // DESTRUCT resets hits_.
    const QuickHandOver hit = handOverOf(*criterion_, hits_.rows.front());
    // The dialog is gone before the record's window comes up.
    DESTRUCT();
    handOverHit(*this, hit);
}

// Like AUSGABENOTFOUND, this reads criterion_ without a test. Both are called only from PSHSUCHEN,
// which has made sure that it is set; a new caller would have to do the same.
void DLGSCHNELLSUCHE::MEHRFACHAUSWAHL() {
    // With an owner that is not a WINSHELL no list appears, but the dialog closes all the same.
    if (auto* shell = dynamic_cast<WINSHELL*>(owner())) {
        shell->SCHNELLSUCHEAUSWAHL(rt::Value(rt::Symbol(topic_)),
                                   rt::Value(rt::Symbol(criterionName(*criterion_))),
                                   rt::Value(text_), columnArray(*criterion_), hitArray(hits_));
    }
    // Has to follow the call above, since hitArray reads the hits that DESTRUCT clears.
    DESTRUCT();
}

// Leaves text, criterion and locks as they are, so the user can correct the entry and search again
// at once.
void DLGSCHNELLSUCHE::AUSGABENOTFOUND() {
    gui::infoBox(this, "Hinweis zur Suche...", notFoundText(*criterion_, text_));
}

void DLGSCHNELLSUCHE::PSHOK() {
    DESTRUCT();
}

// Can be called more than once: a second call clears the hits again and skips destroy. Closing and
// both successful ends of a search come through here.
void DLGSCHNELLSUCHE::DESTRUCT() {
    hits_ = QuickHits();
    if (!isDestroyed()) destroy();
}

// The result window is registered together with the dialog, because a search with several hits
// depends on it.
void registerQuickSearch() {
    registerQuickSearchResultWindow();
    shell::registerDialog("DLGSCHNELLSUCHE", [](gui::Window* owner, const shell::Arguments&) {
        // Created on the heap because the dialog has to outlive this function, which returns while
        // the window is still open. deleteWhenDestroyed ties the object's life to the window, so
        // nobody else may delete it.
        auto* dialog = new DLGSCHNELLSUCHE(owner);
        dialog->deleteWhenDestroyed();
        dialog->show();
        dialog->center();
        // Returned as soon as the window is up and not when it closes, so it says nothing about
        // the search.
        return 0;
    });
}

// Enters the layout class, so a form opened from the catalog has the controls but none of the
// masks, locks or search steps of the derived class.
void addQuickSearchForms(gui::FormCatalog& forms) {
    forms.push_back({"DLGSCHNELLSUCHE_VO", gui::withOwner<DLGSCHNELLSUCHE_VO>});
    addQuickSearchResultForms(forms);
}

}  // namespace search
