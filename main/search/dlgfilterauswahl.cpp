// The customer window's filter dialog: sets, removes, deletes and offers stored address filters.
#include "main/search/dlgfilterauswahl.h"

#include <algorithm>

#include "main/customers/addressfieldaids.h"
#include "main/search/addressfilter.h"
#include "main/search/dlgfiltereigene.h"
#include "main/search/dlgfiltergebdat.h"
#include "main/shell/iconclasses.h"
#include "main/shell/serviceregistry.h"
#include "platform/gui/cursor.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using gui::ControlKind;

// Loads the stored address filters into a list and lets the user act on the chosen one against the
// address server of the owning page. The table server, the entries read from it and the list items
// form one chain: each item carries a record number, and that number leads back to the entry in
// memory. Setting, removing or deleting a filter, or building an own one, changes the address
// server, updates the mark in the customer window and closes the dialog. Offering a filter or
// storing a birthday filter leaves it open. A usable address server is optional, so the methods
// test for it before they touch it.
constexpr gui::ControlRow kDlgfilterauswahlRows[] = {
    {.id = 100,
     .kind = ControlKind::ListBox,
     .name = "LSTFILTER",
     .x = 7,
     .y = 7,
     .width = 150,
     .height = 118,
     .style = gui::style::Sorted},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTERSETZEN",
     .text = "&Filter setzen",
     .x = 164,
     .y = 7,
     .width = 88,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTERAUFHEBEN",
     .text = "Filt&er aufheben",
     .x = 164,
     .y = 24,
     .width = 88,
     .height = 14},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTEREIGENE",
     .text = "eige&ne Filter ",
     .x = 164,
     .y = 41,
     .width = 88,
     .height = 14},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTERLOESCHEN",
     .text = "Filter l&öschen",
     .x = 164,
     .y = 75,
     .width = 88,
     .height = 14},
    {.id = 105,
     .kind = ControlKind::GroupBox,
     .name = "GRP1",
     .text = "zu/aus Filter Adressen",
     .x = 160,
     .y = 93,
     .width = 96,
     .height = 46},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTERSELECT",
     .text = "übernehmen",
     .x = 166,
     .y = 105,
     .width = 84,
     .height = 13},
    {.id = 107,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLEFILTER",
     .x = 7,
     .y = 130,
     .width = 150,
     .height = 34,
     .style = gui::style::ReadOnly},
    {.id = 108,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTERDESELECT",
     .text = "entfernen",
     .x = 166,
     .y = 121,
     .width = 84,
     .height = 13},
    {.id = 109,
     .kind = ControlKind::FixedText,
     .text = "Datensätze gesamt:",
     .x = 7,
     .y = 170,
     .width = 70,
     .height = 8},
    {.id = 110,
     .kind = ControlKind::FixedText,
     .name = "TXTRECCOUNT",
     .text = "00000",
     .x = 80,
     .y = 170,
     .width = 40,
     .height = 8,
     .style = gui::style::AlignRight},
    {.id = 111,
     .kind = ControlKind::FixedText,
     .text = "davon gefiltert:",
     .x = 7,
     .y = 181,
     .width = 70,
     .height = 8},
    {.id = 112,
     .kind = ControlKind::FixedText,
     .name = "TXTFILTERCOUNT",
     .text = "00000",
     .x = 80,
     .y = 181,
     .width = 40,
     .height = 8,
     .style = gui::style::AlignRight},
    {.id = 113,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Schließen",
     .x = 164,
     .y = 176,
     .width = 88,
     .height = 14},
    {.id = 114,
     .kind = ControlKind::PushButton,
     .name = "PSHFILTERGEBDAT",
     .text = "Geburtsdatum",
     .x = 164,
     .y = 58,
     .width = 88,
     .height = 14},
};

constexpr gui::FormSpec kDlgfilterauswahlForm{.name = "DLGFILTERAUSWAHL_VO",
                                              .caption = "Filter auf die Kundendatenbank setzen",
                                              .width = 260,
                                              .height = 197,
                                              .font = {"MS Sans Serif", 8},
                                              .controls = kDlgfilterauswahlRows};

// A count as the dialog shows it: right-aligned in five characters, never cut.
std::string countText(std::uint64_t count) {
    // The width grows with the number, so padding cannot shorten it: 42 gives three blanks and
    // "42", while 1234567 asks for width 7 and stays as it is. The explicit long is needed because
    // the literal 5 and size() have different types, from which std::max cannot deduce one.
    return rt::padL(std::to_string(count), std::max<long>(5, std::to_string(count).size()));
}

}  // namespace

// --- DLGFILTERAUSWAHL_VO ----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFILTERAUSWAHL_VO, gui::DialogWindow)

const gui::FormSpec& DLGFILTERAUSWAHL_VO::form() {
    return kDlgfilterauswahlForm;
}

DLGFILTERAUSWAHL_VO::DLGFILTERAUSWAHL_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    // The controls must exist before the derived constructor runs, because that one looks up
    // LSTFILTER by name at once.
    gui::buildForm(*this, kDlgfilterauswahlForm);
    ATARVIK().applyTo(*this);
}

// --- DLGFILTERAUSWAHL -------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGFILTERAUSWAHL, DLGFILTERAUSWAHL_VO,
                     {"LISTBOXREFRESH", &DLGFILTERAUSWAHL::LISTBOXREFRESH},
                     {"PSHABBRUCH", &DLGFILTERAUSWAHL::PSHABBRUCH},
                     {"PSHFILTERAUFHEBEN", &DLGFILTERAUSWAHL::PSHFILTERAUFHEBEN},
                     {"PSHFILTERDESELECT", &DLGFILTERAUSWAHL::PSHFILTERDESELECT},
                     {"PSHFILTEREIGENE", &DLGFILTERAUSWAHL::PSHFILTEREIGENE},
                     {"PSHFILTERGEBDAT", &DLGFILTERAUSWAHL::PSHFILTERGEBDAT},
                     {"PSHFILTERLOESCHEN", &DLGFILTERAUSWAHL::PSHFILTERLOESCHEN},
                     {"PSHFILTERSELECT", &DLGFILTERAUSWAHL::PSHFILTERSELECT},
                     {"PSHFILTERSETZEN", &DLGFILTERAUSWAHL::PSHFILTERSETZEN})

DLGFILTERAUSWAHL::DLGFILTERAUSWAHL(gui::Window* owner) : DLGFILTERAUSWAHL_VO(owner) {
    list_ = control<gui::ListBox>("LSTFILTER");
    // The cast yields null for a missing owner as well as for one that is no data window. The
    // dialog then still lists, offers and deletes stored filters, but sets and counts nothing.
    if (auto* page = dynamic_cast<gui::DataWindow*>(owner)) addresses_ = page->server();
    // A server without an open table is treated like none at all, so a single null test covers
    // both cases in the other methods.
    if (addresses_ != nullptr && !addresses_->used()) addresses_ = nullptr;
    window_ = owner != nullptr ? owner->owner() : nullptr;
    // The table has to be open before LISTBOXREFRESH reads the entries from it.
    openFilterTable(filters_);

    gui::ScopedWaitCursor wait;
    LISTBOXREFRESH();
    if (addresses_ != nullptr && addresses_->hasFilter()) {
        // The entry of the filter set now, if the list has it.
        const std::string active = rt::alltrim(addresses_->filterText());
        // The list is sorted, so an item's position says nothing about its place in entries_. The
        // record number kept as the item's value makes the link. With two entries of the same
        // expression, the one higher in the list is selected.
        for (int i = 0; i < list_->itemCount(); ++i) {
            const auto recno = static_cast<std::uint32_t>(list_->itemValue(i).asNumber());
            const auto entry = std::find_if(entries_.begin(), entries_.end(),
                                            [&](const StoredEntry& e) { return e.recno == recno; });
            // Only the same text counts as a match. A filter that means the same but is written
            // differently leaves the list without a choice.
            if (entry != entries_.end() && entry->expression == active) {
                selectRecord(recno);
                break;
            }
        }
    }
    // This comes after the search above because counting may clear the active filter, and then
    // there would be no text left to look for.
    showCounts();
}

// Covers a dialog that goes away without passing through finish(), which otherwise has closed the
// table already.
DLGFILTERAUSWAHL::~DLGFILTERAUSWAHL() {
    filters_.close();
}

// Counts all live addresses and those passing the filter. Without a filter both fields show the
// same number. With 1200 addresses and a filter that 300 pass, they show 1200 and 300, each padded
// to five characters.
void DLGFILTERAUSWAHL::showCounts() {
    if (addresses_ == nullptr) return;
    // Counting may move the record pointer, so notification is held back until the old position is
    // restored. resetNotification must therefore stay behind goTo.
    addresses_->suspendNotification();
    const std::uint64_t total = liveRecordCount(*addresses_);
    std::uint64_t passing = total;
    if (addresses_->hasFilter()) {
        const std::uint32_t recno = addresses_->recNo();
        passing = addresses_->countVisible();
        // A filter that no address passes is not left active.
        if (passing == 0) {
            addresses_->clearFilter();
            // The count is taken again without the filter, so the field shows what is visible now
            // instead of 0.
            passing = addresses_->countVisible();
        }
        addresses_->goTo(recno);
    }
    addresses_->resetNotification();
    control("TXTRECCOUNT")->setText(countText(total));
    control("TXTFILTERCOUNT")->setText(countText(passing));
}

// Goes from the current item through its record number to the entry. The pointer leads into
// entries_ and is good only until LISTBOXREFRESH replaces that vector, so callers copy what they
// need for longer.
const StoredEntry* DLGFILTERAUSWAHL::chosen() const {
    const int item = list_->currentItem();
    if (item < 0) return nullptr;
    const auto recno = static_cast<std::uint32_t>(list_->itemValue(item).asNumber());
    for (const StoredEntry& entry : entries_)
        if (entry.recno == recno) return &entry;
    return nullptr;
}

// Makes the item of the given record current and shows its expression. If no item carries the
// number, the index stays -1, the list ends up without a choice and the expression field is
// emptied.
void DLGFILTERAUSWAHL::selectRecord(std::uint32_t recno) {
    int found = -1;
    for (int i = 0; i < list_->itemCount() && found < 0; ++i)
        if (list_->itemValue(i).asNumber() == recno) found = i;
    list_->setCurrentItem(found);
    const StoredEntry* entry = chosen();
    control("MLEFILTER")->setText(entry != nullptr ? entry->expression : std::string());
}

// Rebuilds entries_ and the list together, since chosen() depends on both agreeing. The choice is
// lost with the old items, which is why the expression field is emptied too. Callers wanting a
// choice afterwards use selectRecord.
void DLGFILTERAUSWAHL::LISTBOXREFRESH() {
    list_->clear();
    entries_ = readStoredEntries(filters_, StoredKind::AddressFilter);
    for (const StoredEntry& entry : entries_) list_->addItem(entry.name, rt::Value(entry.recno));
    control("MLEFILTER")->setText("");
}

void DLGFILTERAUSWAHL::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGFILTERAUSWAHL_VO::LISTBOXSELECT(event);
    // Events of other controls must not rewrite the expression field.
    if (event.control != list_) return;
    const StoredEntry* entry = chosen();
    control("MLEFILTER")->setText(entry != nullptr ? entry->expression : std::string());
}

// This event on the list acts like the button "Filter setzen", so it also ends the dialog once a
// filter has been handled.
void DLGFILTERAUSWAHL::LISTBOXCLICK(const gui::ControlEvent& event) {
    DLGFILTERAUSWAHL_VO::LISTBOXCLICK(event);
    if (event.control == list_) PSHFILTERSETZEN();
}

void DLGFILTERAUSWAHL::showFilterSet(bool set) {
    customers::showFilterSet(window_, set);
}

// The shared way out of the dialog. The result is 1 whichever button led here, "Schließen"
// included, so a caller cannot tell from it whether a filter was set.
void DLGFILTERAUSWAHL::finish() {
    filters_.close();
    endDialog(1);
}

// Takes the chosen entry first, then the filter already set, and asks for a choice only if there
// is neither. In the second case the name stays empty, because the active filter is known by its
// text alone.
void DLGFILTERAUSWAHL::PSHFILTERSETZEN() {
    if (addresses_ == nullptr) return;
    const StoredEntry* entry = chosen();
    std::string name;
    std::string expression;
    if (entry != nullptr) {
        name = entry->name;
        expression = entry->expression;
    } else if (addresses_->hasFilter()) {
        // Without a choice the filter set now is counted and reported again.
        expression = addresses_->filterText();
    } else {
        gui::infoBox(this, "Filter setzen", "Bitte wählen Sie zuerst einen Filter aus der Liste !");
        return;
    }
    gui::ScopedWaitCursor wait;
    const customers::FilterResult result =
        customers::setAddressFilter(this, *addresses_, name, expression);
    // The mark follows the reported result and not the request, so a filter that did not get set
    // is not shown as set.
    showFilterSet(result.set);
    finish();
}

// Works without an address server too: the mark is taken back and the dialog closes in either
// case.
void DLGFILTERAUSWAHL::PSHFILTERAUFHEBEN() {
    if (addresses_ != nullptr) addresses_->clearFilter();
    showFilterSet(false);
    finish();
}

// Changes the offered flag of the chosen entry in the table and, only if that succeeded, in
// memory. The dialog stays open, so several entries can be changed one after another. Without a
// choice nothing happens.
void DLGFILTERAUSWAHL::offer(bool offered) {
    const StoredEntry* entry = chosen();
    if (entry == nullptr) return;
    const std::string name = entry->name;
    switch (setStoredOffered(filters_, *entry, StoredKind::AddressFilter, offered)) {
        case StoredChange::Done:
            // chosen() hands out a const pointer, so the entry is found again by record number to
            // change it. This saves reading the table anew, which would drop the user's choice.
            for (StoredEntry& e : entries_)
                if (e.recno == entry->recno) e.offered = offered;
            break;
        case StoredChange::Protected:
            // A protected row keeps its flag; that is what protection means, not a failure.
            break;
        case StoredChange::Gone:
            gui::infoBox(this, "Filter", "Filter: " + name + " ist nicht mehr vorhanden !");
            // The list still shows a row that no longer exists, so it is read again. After this
            // call the entry pointer is no longer valid; the message above has to come first.
            LISTBOXREFRESH();
            break;
        case StoredChange::Busy:
            gui::infoBox(this, "Filter",
                         "Filter: " + name +
                             " wird gerade von einem anderen Benutzer bearbeitet ! Bitte "
                             "versuchen Sie es später noch einmal.");
            break;
        case StoredChange::Failed:
            gui::infoBox(this, "Filter", "Filter: " + name + " konnte nicht geändert werden !");
            break;
    }
}

void DLGFILTERAUSWAHL::PSHFILTERSELECT() {
    offer(true);
}

void DLGFILTERAUSWAHL::PSHFILTERDESELECT() {
    offer(false);
}

void DLGFILTERAUSWAHL::PSHFILTERLOESCHEN() {
    // The default answer is No, so confirming the box without a decision deletes nothing and
    // leaves the dialog as it was.
    gui::MessageBoxRequest question{.kind = gui::BoxKind::Question,
                                    .title = "QUENDOR",
                                    .text = "Den Filter wirklich löschen?",
                                    .buttons = gui::BoxButtons::YesNo,
                                    .defaultButton = gui::BoxAnswer::No};
    if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) return;
    if (const StoredEntry* entry = chosen()) {
        const std::string name = entry->name;
        // Each outcome but Done has its own message, and Done is silent because the closing dialog
        // is answer enough.
        switch (deleteStoredEntry(filters_, *entry, StoredKind::AddressFilter)) {
            case StoredChange::Done:
                break;
            case StoredChange::Protected:
                gui::infoBox(this, "Filter löschen",
                             "Filter: " + name + " darf nicht gelöscht werden !");
                break;
            case StoredChange::Gone:
                gui::infoBox(this, "Filter löschen",
                             "Filter: " + name + " ist nicht mehr vorhanden !");
                break;
            case StoredChange::Busy:
                gui::infoBox(this, "Filter löschen",
                             "Filter: " + name +
                                 " wird gerade von einem anderen Benutzer bearbeitet und wurde "
                                 "nicht gelöscht !");
                break;
            case StoredChange::Failed:
                gui::infoBox(this, "Filter löschen",
                             "Filter: " + name + " konnte nicht gelöscht werden !");
                break;
        }
    }
    if (addresses_ != nullptr) addresses_->clearFilter();
    showFilterSet(false);
    finish();
}

// The builder works directly on the same address server. A result of 1 means it left a filter set
// there; with anything else this dialog stays open and unchanged.
void DLGFILTERAUSWAHL::PSHFILTEREIGENE() {
    if (addresses_ == nullptr) return;
    int result = 0;
    {
        DLGFILTEREIGENE builder(this, *addresses_);
        builder.show();
        result = builder.result();
    }
    if (result != 1) return;
    // Puts the page on the first address that passes the new filter, as the record it stood on may
    // now be hidden.
    addresses_->goTop();
    showFilterSet(addresses_->hasFilter());
    finish();
}

// The birthday dialog gets the server as a pointer, which may be null here. If no list item
// carries the record number it returns, such as the initial 0, selectRecord leaves the list
// without a choice.
void DLGFILTERAUSWAHL::PSHFILTERGEBDAT() {
    std::uint32_t stored = 0;
    {
        DLGFILTERGEBDAT birthdays(this, addresses_);
        birthdays.show();
        stored = birthdays.storedRecord();
    }
    // The list is read again: the new row is in it (and what other stations stored meanwhile).
    LISTBOXREFRESH();
    selectRecord(stored);
}

void DLGFILTERAUSWAHL::PSHABBRUCH() {
    finish();
}

void registerAddressFilterDialogs() {
    // The dialog lives on the stack of this function, so its result is read after show() and
    // before it is destroyed. Further arguments are ignored.
    shell::registerDialog("DLGFILTERAUSWAHL", [](gui::Window* owner, const shell::Arguments&) {
        DLGFILTERAUSWAHL dialog(owner);
        dialog.show();
        return dialog.result();
    });
}

}  // namespace search
