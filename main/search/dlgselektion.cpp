// The contract selection dialog: lists stored selections, runs one into AdrTemp.dbf, deletes one.
#include "main/search/dlgselektion.h"

#include "framework/aatarvik.h"
#include "framework/dlgprogress2.h"
#include "main/search/dlgselektioneigene.h"
#include "main/search/selectionrun.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace search {

namespace {

using gui::ControlKind;

// Lets the user run, add or delete stored contract selections from one dialog. The constructor
// opens the filter table if it exists, and LISTBOXREFRESH copies its selections into entries_,
// while each list item carries only an index into that vector. Running and deleting both start
// from current(), which turns the chosen item back into an entry. A run hands the entry's
// condition to runContractSelection together with the address table received from the opening
// page. PSHOK closes the filter table and ends the dialog with result_, which
// registerSelectionClasses returns to the caller.
constexpr gui::ControlRow kDlgselektionRows[] = {
    {.id = 100,
     .kind = ControlKind::ListBox,
     .name = "LSTSELEKTION",
     .x = 7,
     .y = 18,
     .width = 198,
     .height = 104,
     .style = gui::style::Sorted},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHSELEKTION",
     .text = "&Selektion ausführen",
     .x = 210,
     .y = 18,
     .width = 96,
     .height = 14},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHSELEKTIONEIGENE",
     .text = "eige&ne Selektion erstellen",
     .x = 210,
     .y = 37,
     .width = 96,
     .height = 22},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Selektion l&öschen",
     .x = 210,
     .y = 64,
     .width = 96,
     .height = 14},
    {.id = 104,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLESELEKTION",
     .x = 7,
     .y = 128,
     .width = 299,
     .height = 44,
     .style = gui::style::ReadOnly},
    {.id = 105,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 210,
     .y = 179,
     .width = 96,
     .height = 14},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .name = "TXTGESPEICHERT",
     .text = "bereits gespeicherte Selektionen:",
     .x = 7,
     .y = 7,
     .width = 150,
     .height = 8},
};

constexpr gui::FormSpec kDlgselektionForm{.name = "dlgSelektion_vo",
                                          .caption = "Selektion auf die Vertragsdaten",
                                          .width = 313,
                                          .height = 200,
                                          .font = {"MS Sans Serif", 8},
                                          .controls = kDlgselektionRows};

constexpr const char* kRunTitle = "Selektion ausführen";

const char* const kOpenQuestion =
    "Es wurde in Ihrem Tarvik-Verzeichnis eine Datei mit dem Namen 'AdrTemp.dbf' erstellt. Diese "
    "'AdrTemp.dbf' kann mit Ihrer Textverarbeitung (z.B. Winword) zum Erstellen eines "
    "Serienbriefs geöffnet werden. Diese Datei enthält die temporär selektierten "
    "Datensätze/Adressen. Durch diese Vorgehensweise können Sie einzelne Adressen (temporär) "
    "löschen, ohne diese in Ihrer Adressen.dbf zu löschen. Möchten Sie jetzt diese selektierten "
    "Adressen sofort öffnen ? ";

// Returns the button the user chose. The callers here pass the declining answer (Cancel or No) as
// the default, so confirming a box by habit neither starts a run nor deletes a selection.
gui::BoxAnswer ask(gui::Window* owner, const char* title, const std::string& text,
                   gui::BoxButtons buttons, gui::BoxAnswer defaultButton) {
    gui::MessageBoxRequest request;
    request.kind = gui::BoxKind::Question;
    request.title = title;
    request.text = text;
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return gui::modalDriver().messageBox(owner, request);
}

}  // namespace

// An empty PROGRAMMPFAD falls back to the current folder. The slash is added only when it is
// missing, so "C:/Daten" becomes "C:/Daten/" and "C:/Daten/" stays as it is. A folder that is
// still empty is left empty, since a lone slash would mean the root.
std::string selectionFolder() {
    std::string folder = PROGRAMMPFAD.empty() ? os::currentFolder() : PROGRAMMPFAD;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// --- DLGSELEKTION_VO ---------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSELEKTION_VO, gui::DialogWindow)

const gui::FormSpec& DLGSELEKTION_VO::form() {
    return kDlgselektionForm;
}

// The form is built here in the base class, so its controls exist by the time the DLGSELEKTION
// constructor body looks up the list box.
DLGSELEKTION_VO::DLGSELEKTION_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgselektionForm);
    fw::AATARVIK().applyTo(*this);
}

// --- DLGSELEKTION ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSELEKTION, DLGSELEKTION_VO,
                     {"LISTBOXREFRESH", &DLGSELEKTION::LISTBOXREFRESH},
                     {"PSHSELEKTION", &DLGSELEKTION::PSHSELEKTION},
                     {"PSHSELEKTIONEIGENE", &DLGSELEKTION::PSHSELEKTIONEIGENE},
                     {"PSHLOESCHEN", &DLGSELEKTION::PSHLOESCHEN}, {"PSHOK", &DLGSELEKTION::PSHOK})

DLGSELEKTION::DLGSELEKTION(gui::Window* owner, dbf::DbServer* addresses)
    : DLGSELEKTION_VO(owner),
      addresses_(addresses),
      filters_(std::make_unique<dbf::DbServer>()),
      folder_(selectionFolder()) {
    // list_ has to be set before LISTBOXREFRESH, which works on it directly.
    list_ = control<gui::ListBox>("LSTSELEKTION");
    // Without Filter.dbf (before the first reorganisation) the list stays empty.
    if (os::fileExists(os::joinPath(folder_, kFilterTable)))
        filters_->open(os::joinPath(folder_, kFilterTable));
    LISTBOXREFRESH();
    result_ = 0;
}

// Defaulted here rather than in the header, because destroying the unique_ptr needs the complete
// DbServer type and the header only declares it forward.
DLGSELEKTION::~DLGSELEKTION() = default;

// The list is sorted by name, so an item's position says nothing about its place in entries_; the
// index stored as the item's value does. A value that is no number, or an index past the end,
// gives nullptr. The pointer leads into entries_ and holds only until the next LISTBOXREFRESH.
const StoredEntry* DLGSELEKTION::current() const {
    const rt::Value value = list_->itemValue(list_->currentItem());
    if (!value.isNumber()) return nullptr;
    const auto index = static_cast<std::size_t>(value.asNumber());
    return index < entries_.size() ? &entries_[index] : nullptr;
}

void DLGSELEKTION::showCurrent() {
    const StoredEntry* entry = current();
    control("MLESELEKTION")->setText(entry != nullptr ? entry->expression : std::string());
}

// With the filter table closed or without entries, newest stays -1, which leaves no item chosen,
// and showCurrent empties the condition text.
void DLGSELEKTION::LISTBOXREFRESH() {
    entries_ = filters_->used() ? readStoredEntries(*filters_, StoredKind::Selection)
                                : std::vector<StoredEntry>{};
    list_->clear();
    int newest = -1;
    // Each item carries its index in entries_ as value: with "B" read first and "A" second the
    // list shows A, B, but A carries 1 and B carries 0. The position returned by the last addItem
    // stays right, as nothing is inserted after it.
    for (std::size_t i = 0; i < entries_.size(); ++i)
        newest = list_->addItem(entries_[i].name, rt::Value(static_cast<double>(i)));
    // The newest selection (the last record, added last) is chosen, also right after the
    // builder saved one.
    list_->setCurrentItem(newest);
    showCurrent();
}

void DLGSELEKTION::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGSELEKTION_VO::LISTBOXSELECT(event);
    showCurrent();
}

void DLGSELEKTION::LISTBOXCLICK(const gui::ControlEvent& event) {
    DLGSELEKTION_VO::LISTBOXCLICK(event);
    PSHSELEKTION();
}

void DLGSELEKTION::PSHSELEKTION() {
    const StoredEntry* chosen = current();
    if (chosen == nullptr) {
        gui::infoBox(this, kRunTitle, "Bitte wählen Sie zuerst eine Selektion aus der Liste aus.");
        return;
    }
    if (ask(this, kRunTitle, "Achtung - der Vorgang kann einige Minuten in Anspruch nehmen!",
            gui::BoxButtons::OkCancel, gui::BoxAnswer::Cancel) != gui::BoxAnswer::Ok)
        return;
    if (addresses_ == nullptr || !addresses_->used()) {
        gui::errorBox(this, kRunTitle, "Die Adressdatei ist nicht geöffnet.");
        return;
    }
    // A copy, because chosen points into entries_ and would dangle if the list were read again
    // during the run.
    const StoredEntry entry = *chosen;
    SelectionResult result;
    {
        // The inner block ends the wait cursor and the progress window before the result boxes
        // appear.
        gui::ScopedWaitCursor wait;
        fw::DLGPROGRESS2 progress(this, 0, 100, kRunTitle);
        progress.show();
        progress.UPDATE(0, "Die Verträge werden gelesen ...");
        result = runContractSelection(
            *addresses_, folder_, entry.expression, entry.name, [&progress](int percent) {
                // The percentage also picks the text: 69 still shows the reading of the contracts,
                // 70 the transfer of the addresses.
                progress.UPDATE(percent, percent < 70 ? "Die Verträge werden gelesen ..."
                                                      : "Die Adressen werden übernommen ...");
            });
        progress.ENDDIALOG();
    }
    switch (result.outcome) {
        case SelectionOutcome::Done:
            gui::infoBox(this, kRunTitle, selectedAddressesText(result.count));
            // Only a Yes here sets result_ to 1; otherwise it keeps the 0 from the constructor.
            if (ask(this, "Selektion", kOpenQuestion, gui::BoxButtons::YesNo, gui::BoxAnswer::No) ==
                gui::BoxAnswer::Yes)
                result_ = 1;
            break;
        case SelectionOutcome::NoneFound:
            gui::infoBox(this, kRunTitle, selectedAddressesText(0));
            break;
        case SelectionOutcome::BadCondition:
        case SelectionOutcome::InUse:
        case SelectionOutcome::Failed:
            // Nothing was replaced; the user may put it right and run again.
            gui::warningBox(this, kRunTitle, result.message);
            return;
    }
    PSHOK();
}

void DLGSELEKTION::PSHSELEKTIONEIGENE() {
    {
        DLGSELEKTIONEIGENE builder(this);
        builder.show();
    }
    // The builder saves through a server of its own, so the entries are read again here, whether
    // or not something was saved.
    LISTBOXREFRESH();
}

void DLGSELEKTION::PSHLOESCHEN() {
    if (ask(this, "QUENDOR", "Die Selektion wirklich löschen?", gui::BoxButtons::YesNo,
            gui::BoxAnswer::No) != gui::BoxAnswer::Yes)
        return;
    // Without a chosen entry nothing is deleted. Otherwise the entry as read earlier is passed on,
    // and the outcome tells whether the record was changed or removed at another workplace since
    // then.
    if (const StoredEntry* entry = current()) {
        const char* title = "Selektion löschen";
        switch (deleteStoredEntry(*filters_, *entry, StoredKind::Selection)) {
            case StoredChange::Done:
                break;
            case StoredChange::Protected:
                gui::infoBox(this, title,
                             "Selektion: " + entry->name + " darf nicht gelöscht werden !");
                break;
            case StoredChange::Gone:
                gui::infoBox(this, title,
                             "Die Selektion wurde inzwischen an einem anderen Arbeitsplatz "
                             "geändert oder gelöscht.");
                break;
            case StoredChange::Busy:
                gui::infoBox(this, title,
                             "Die Selektion wird gerade an einem anderen Arbeitsplatz bearbeitet "
                             "und kann jetzt nicht gelöscht werden.");
                break;
            case StoredChange::Failed:
                gui::errorBox(this, title, "Die Selektion konnte nicht gelöscht werden.");
                break;
        }
    }
    LISTBOXREFRESH();
}

void DLGSELEKTION::PSHOK() {
    if (filters_->used()) filters_->close();
    endDialog(result_);
}

void registerSelectionClasses() {
    shell::registerDialog("DLGSELEKTION", [](gui::Window* owner, const shell::Arguments&) {
        // An owner that is not a DataWindow gives a null address table: the list and the deletion
        // still work, but PSHSELEKTION reports that the address file is not open.
        auto* page = dynamic_cast<gui::DataWindow*>(owner);
        DLGSELEKTION dialog(owner, page != nullptr ? page->server() : nullptr);
        dialog.show();
        return dialog.RESULT();
    });
}

}  // namespace search
