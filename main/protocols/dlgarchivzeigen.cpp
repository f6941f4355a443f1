// A customer's archived protocols: return dates entered, archives deleted or previewed.
#include "main/protocols/dlgarchivzeigen.h"

#include "framework/aatarvik.h"
#include "framework/changegroups.h"
#include "framework/editclasses.h"
#include "framework/windowchange.h"
#include "main/protocols/protocoldialogs.h"
#include "main/protocols/rptprotokoll.h"
#include "main/reports/choiceforms.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace protocols {

namespace {

using namespace reports::choiceform;
using gui::ControlKind;

// Shows one customer's protocol archives in a list box and keeps three things in step: the list,
// the archive table and the customer's mark PROTOZ. INIT2 reads the archives into entries_ and
// adds the lines in the same order, so a list position is also the index that selected() uses.
// Entering a date and deleting an archive both change the archive table first, then rewrite the
// mark from it within the same WindowChange, and finally run INIT2 again. The archive server is
// the dialog's own; the address server comes from the caller and may be null.
constexpr gui::FontSpec kGroupFont{"MS Sans Serif", 8, true};

constexpr gui::ControlRow kDlgarchivzeigenRows[] = {
    {.id = 100,
     .kind = ControlKind::ListBox,
     .name = "LSTARCHIV",
     .x = 12,
     .y = 16,
     .width = 250,
     .height = 90},
    push(101, "PSHOK", "Schließen", 276, 118, 60),
    push(102, "PSHPREVIEW", "Druckvorschau", 12, 110, 60),
    push(103, "PSHLOESCHEN", "Löschen", 78, 110, 60),
    fixed(104, nullptr, "zurück am:", 276, 16, 60),
    {.id = 105,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLEDATUMZ",
     .x = 276,
     .y = 30,
     .width = 60,
     .height = 12,
     .className = "SLEDATUM"},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHDATUM",
     .x = 276,
     .y = 46,
     .width = 20,
     .height = 17,
     .bitmap = "DATTIME",
     .tooltip = "übernimmt das aktuelle Tagesdatum für die Eingabe 'zurück am'"},
    {.id = 107,
     .kind = ControlKind::GroupBox,
     .name = "GROUPBOX1",
     .text = "Vorhandene Protokolle",
     .x = 6,
     .y = 4,
     .width = 262,
     .height = 126,
     .font = &kGroupFont},
};

constexpr gui::FormSpec kDlgarchivzeigenForm{.name = "dlgArchivZeigen_vo",
                                             .caption = "Archiviertes Protokoll anzeigen",
                                             .width = 344,
                                             .height = 136,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgarchivzeigenRows};

// The control is looked up by name and dereferenced unchecked, so the row above must keep the name
// LSTARCHIV.
gui::ListBox& listOf(const gui::Window& w) {
    return *w.control<gui::ListBox>("LSTARCHIV");
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGARCHIVZEIGEN_VO, gui::DialogWindow)

const gui::FormSpec& DLGARCHIVZEIGEN_VO::form() {
    return kDlgarchivzeigenForm;
}

DLGARCHIVZEIGEN_VO::DLGARCHIVZEIGEN_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // Must come before buildForm, because the row SLEDATUMZ asks for the edit class SLEDATUM by
    // its name.
    fw::registerEditClasses();
    gui::buildForm(*this, kDlgarchivzeigenForm);
    fw::AATARVIK().applyTo(*this);
}

// Buttons reach their methods by control name, so a name changed in the rows above must be changed
// here too.
TARVIK_COMMAND_TABLE(DLGARCHIVZEIGEN, DLGARCHIVZEIGEN_VO, {"PSHOK", &DLGARCHIVZEIGEN::PSHOK},
                     {"PSHPREVIEW", &DLGARCHIVZEIGEN::PSHPREVIEW},
                     {"PSHLOESCHEN", &DLGARCHIVZEIGEN::PSHLOESCHEN},
                     {"PSHDATUM", &DLGARCHIVZEIGEN::PSHDATUM})

DLGARCHIVZEIGEN::DLGARCHIVZEIGEN(gui::Window* owner, const std::string& adressnr,
                                 dbf::DbServer* address, int show)
    : DLGARCHIVZEIGEN_VO(owner),
      adressnr_(adressnr),
      address_(address),
      archive_(std::make_unique<dbf::DbServer>()) {
    openArchive(*archive_, shell::programFolders().programFolder());
    INIT2(show);
}

DLGARCHIVZEIGEN::~DLGARCHIVZEIGEN() {
    // PSHOK may have closed the server already; this covers the other ways out of the dialog.
    if (archive_->used()) archive_->close();
}

void DLGARCHIVZEIGEN::INIT2(int show) {
    gui::ListBox& list = listOf(*this);
    list.clear();
    // Refilling entries_ invalidates every pointer that selected() returned before. While the
    // archive server is not in use the list stays empty.
    entries_ = archive_->used() ? archivesOf(*archive_, adressnr_) : std::vector<ArchiveEntry>{};
    for (const ArchiveEntry& e : entries_) list.addItem(archiveLine(e));
    // Lines run from oldest to newest, so the last one is selected: index 2 for three archives, -1
    // for none.
    list.setCurrentItem(entries_.empty() ? -1 : int(entries_.size()) - 1);
    LISTBOXSELECT2();
    if (show == 1) PSHPREVIEW();
}

// The range check turns "no selection" (-1) into nullptr. The pointer is good only until the next
// INIT2.
const ArchiveEntry* DLGARCHIVZEIGEN::selected() const {
    const int n = listOf(*this).currentItem();
    return n >= 0 && n < int(entries_.size()) ? &entries_[std::size_t(n)] : nullptr;
}

void DLGARCHIVZEIGEN::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGARCHIVZEIGEN_VO::LISTBOXSELECT(event);
    if (event.name() == "LSTARCHIV") LISTBOXSELECT2();
}

void DLGARCHIVZEIGEN::LISTBOXCLICK(const gui::ControlEvent& event) {
    DLGARCHIVZEIGEN_VO::LISTBOXCLICK(event);
    if (event.name() == "LSTARCHIV") PSHPREVIEW();
}

void DLGARCHIVZEIGEN::EDITFOCUSCHANGE(const gui::FocusChangeEvent& event) {
    DLGARCHIVZEIGEN_VO::EDITFOCUSCHANGE(event);
    // Leaving the field is what stores a typed date. Passing through without a change writes
    // nothing, because DATUMREPLACE stops when the date equals the stored one.
    if (event.control != nullptr && event.control->name() == "SLEDATUMZ" && !event.gotFocus)
        DATUMREPLACE();
}

void DLGARCHIVZEIGEN::LISTBOXSELECT2() {
    const ArchiveEntry* e = selected();
    control("SLEDATUMZ")->setText(rt::dtoc(e != nullptr ? e->datumZ : rt::Date()));
}

void DLGARCHIVZEIGEN::updateMark() {
    if (address_ == nullptr || !address_->used() || address_->eof()) return;
    // The mark may only go into this customer's row. Both numbers are trimmed, since blanks that
    // fill a field must not make equal numbers differ.
    if (rt::trim(address_->fieldGet("ADRESSNR").asString()) != rt::trim(adressnr_)) return;
    // The mark is worked out from the archive table as it stands now, so callers must change the
    // archive before calling this.
    address_->fieldPut("PROTOZ", rt::Value(protocolMark(*archive_, adressnr_)));
    address_->commit();
}

void DLGARCHIVZEIGEN::DATUMREPLACE() {
    const ArchiveEntry* e = selected();
    if (e == nullptr || !archive_->used()) return;
    const std::string typed = rt::alltrim(control("SLEDATUMZ")->text());
    // An empty date can mean an emptied field or text that is no date, and the two must be told
    // apart: ".  ." is blank without its points and clears the date, while "abc" is not and is
    // refused.
    const rt::Date returned = rt::ctod(typed);
    // Only an emptied field clears the date; a typing error must not erase a stored one.
    const bool cleared = typed.empty() || rt::isBlank(rt::strTran(typed, ".", ""));
    if (returned.isEmpty() && !cleared) {
        gui::infoBox(this, "QUENDOR",
                     "\"" + typed +
                         "\" ist kein gültiges Datum. Bitte geben Sie das Datum als "
                         "TT.MM.JJJJ ein.");
        // Puts the stored date back, so the refused text does not stay in the field.
        LISTBOXSELECT2();
        return;
    }
    if (returned == e->datumZ) return;
    // The archive's return date and the customer's mark go as one change.
    fw::WindowChange change(this, fw::contractChanges(shell::programFolders().programFolder()),
                            "Das Rückgabedatum wurde nicht gespeichert.");
    if (!change.ready()) return;
    setReturnDate(*archive_, adressnr_, e->datum, returned);
    updateMark();
    change.commit();
    // Rebuilds the lines with the new date, which also moves the selection back to the newest
    // archive. The pointer e must not be used after this.
    INIT2(0);
}

void DLGARCHIVZEIGEN::PSHDATUM() {
    control("SLEDATUMZ")->setText(rt::dtoc(rt::today()));
    DATUMREPLACE();
}

void DLGARCHIVZEIGEN::PSHLOESCHEN() {
    const ArchiveEntry* e = selected();
    if (e == nullptr) {
        gui::infoBox(this, "QUENDOR", "Klicken Sie zuerst ein Archiv an!");
        return;
    }
    // Copied out of entries_, so nothing after the question depends on a pointer that a rebuild
    // would invalidate.
    const rt::Date datum = e->datum;
    if (!confirm(this, "Archiv",
                 "Möchten Sie das erstellte Protokoll vom " + rt::dtoc(datum) + " jetzt löschen?"))
        return;
    {
        // The archive's rows and the customer's mark go as one change.
        fw::WindowChange change(this, fw::contractChanges(shell::programFolders().programFolder()),
                                "Das Archiv wurde nicht gelöscht.");
        if (!change.ready()) return;
        deleteArchive(*archive_, adressnr_, datum);
        updateMark();
        change.commit();
    }
    // Runs after the block has ended, so the WindowChange is already destroyed when the list is
    // read again.
    INIT2(0);
}

void DLGARCHIVZEIGEN::PSHPREVIEW() {
    const ArchiveEntry* e = selected();
    if (e == nullptr) {
        gui::infoBox(this, "QUENDOR", "Klicken Sie zuerst ein Archiv an!");
        return;
    }
    if (address_ == nullptr) return;
    RPTPROTOKOLLARCHIV printout(this, 2, *address_, e->datum);
}

void DLGARCHIVZEIGEN::PSHOK() {
    if (archive_->used()) archive_->close();
    endDialog(0);
}

}  // namespace protocols
