// The dialog that links two addresses in two visits, and lists, deletes and follows their links.
#include "main/customers/dlgverknuepfung.h"

#include "main/customers/addresslinks.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;

// PSHABSCHLUß is spelled with ß here and in the command table, while its method is PSHABSCHLUSS.
// The two strings must stay equal or the button finds no command. LST1 is sorted, so an item's
// position says nothing about the order of the links, and the handlers read the address number
// from the item's text. The sample texts of TXTSPEICHER1 and TXTSPEICHER2 are replaced by the
// constructor.
constexpr gui::ControlRow kDlgverknuepfungRows[] = {
    {.id = 100,
     .kind = ControlKind::ListBox,
     .name = "LST1",
     .x = 7,
     .y = 7,
     .width = 180,
     .height = 60,
     .style = gui::style::Sorted},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Löschen",
     .x = 137,
     .y = 70,
     .width = 50,
     .height = 14},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHABSCHLUß",
     .text = "Übernehmen/Schließen",
     .x = 7,
     .y = 161,
     .width = 180,
     .height = 14,
     .style = gui::style::DefaultButton},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXTSPEICHER1",
     .text = "200001 Vorname Nachname",
     .x = 7,
     .y = 97,
     .width = 180,
     .height = 8},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHVERWERFEN2",
     .text = "Adresse2 Verwerfen/Schließen",
     .x = 7,
     .y = 193,
     .width = 180,
     .height = 14},
    {.id = 105,
     .kind = ControlKind::FixedText,
     .name = "TXTSPEICHER2",
     .text = "200002 Vorname Nachname",
     .x = 7,
     .y = 117,
     .width = 180,
     .height = 8},
    {.id = 106,
     .kind = ControlKind::MultiLineEdit,
     .name = "MLE1",
     .x = 7,
     .y = 128,
     .width = 180,
     .height = 30,
     .style = gui::style::ReadOnly},
    {.id = 107,
     .kind = ControlKind::FixedText,
     .name = "TXT3",
     .text = "Adresse1:",
     .x = 7,
     .y = 88,
     .width = 60,
     .height = 8},
    {.id = 108,
     .kind = ControlKind::FixedText,
     .name = "TXT4",
     .text = "Adresse2:",
     .x = 7,
     .y = 108,
     .width = 60,
     .height = 8},
    {.id = 109,
     .kind = ControlKind::PushButton,
     .name = "PSHVERWERFEN1",
     .text = "Adresse1 Verwerfen/Schließen",
     .x = 7,
     .y = 177,
     .width = 180,
     .height = 14},
};

constexpr gui::FormSpec kDlgverknuepfungForm{.name = "DLGVERKNUEPFUNG_VO",
                                             .caption = "Verknüpfungen",
                                             .width = 194,
                                             .height = 209,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlgverknuepfungRows};

constexpr const char* kTitle = "QUENDOR";
// Shown after the first visit has stored Adresse1. kGuideStep2 belongs to the second visit, when
// both addresses are known.
constexpr const char* kGuideStep1 =
    "Die Adresse1 ist für die Verknüpfung gespeichert. Schließen Sie nun das Fenster und wählen "
    "Sie eine andere Adresse (2) aus, in dem Sie auf den entsprechenden Datensatz gehen. Drücken "
    "Sie dann erneut die Taste Verknüpfung.";
constexpr const char* kGuideStep2 =
    "Die Adresse1  und die Adress2  sind für die Verknüpfung gespeichert. Drücken Sie nun die "
    "Taste  'Übernehmen/Schließen'.";

}  // namespace

// --- DLGVERKNUEPFUNG_VO -----------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGVERKNUEPFUNG_VO, gui::DialogWindow)

const gui::FormSpec& DLGVERKNUEPFUNG_VO::form() {
    return kDlgverknuepfungForm;
}

DLGVERKNUEPFUNG_VO::DLGVERKNUEPFUNG_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgverknuepfungForm);
}

// --- DLGVERKNUEPFUNG --------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGVERKNUEPFUNG, DLGVERKNUEPFUNG_VO,
                     {"PSHABSCHLUß", &DLGVERKNUEPFUNG::PSHABSCHLUSS},
                     {"PSHLOESCHEN", &DLGVERKNUEPFUNG::PSHLOESCHEN},
                     {"PSHVERWERFEN1", &DLGVERKNUEPFUNG::PSHVERWERFEN1},
                     {"PSHVERWERFEN2", &DLGVERKNUEPFUNG::PSHVERWERFEN2},
                     {"PSHOK", &DLGVERKNUEPFUNG::PSHOK},
                     {"LISTBOXREFRESH", &DLGVERKNUEPFUNG::LISTBOXREFRESH})

DLGVERKNUEPFUNG::DLGVERKNUEPFUNG(gui::Window* owner, dbf::DbServer& links, std::string_view text)
    : DLGVERKNUEPFUNG_VO(owner), links_(links), current_(text) {
    // Must be set before LISTBOXREFRESH runs at the end of this constructor, which uses the
    // pointer without a test.
    list_ = control<gui::ListBox>("LST1");
    LinkMemory* m = memory();
    // An empty text means that no Adresse1 is remembered, and it alone decides the step. An owner
    // that is no LinkMemory gives an empty text too, so the dialog then opens in step 1 and
    // remembers nothing.
    std::string remembered = m != nullptr ? m->CVERKNUEPFUNG() : std::string();
    if (remembered.empty()) {
        // Stored on opening, not on closing, so Adresse1 is kept even when the user leaves by the
        // close box.
        if (m != nullptr) m->CVERKNUEPFUNG(current_);
        control("TXTSPEICHER1")->setText(current_);
        control("TXTSPEICHER2")->setText("<leer>");
        control("MLE1")->setText(kGuideStep1);
        step_ = 1;
    } else {
        control("TXTSPEICHER1")->setText(remembered);
        control("TXTSPEICHER2")->setText(current_);
        control("MLE1")->setText(kGuideStep2);
        step_ = 2;
    }
    LISTBOXREFRESH();
}

// Null when the owner is no LinkMemory, so each caller tests the result before using it.
LinkMemory* DLGVERKNUEPFUNG::memory() const {
    return dynamic_cast<LinkMemory*>(owner());
}

void DLGVERKNUEPFUNG::info(std::string_view text) {
    gui::infoBox(this, kTitle, text);
}

// Lists the links of the address in front, in step 2 as well, and not those of the remembered
// Adresse1. The list is cleared first, so it can be refilled after each change without doubling
// entries.
void DLGVERKNUEPFUNG::LISTBOXREFRESH() {
    list_->clear();
    for (const std::string& entry : linkEntries(links_, partyOf(current_).number))
        list_->addItem(entry);
}

void DLGVERKNUEPFUNG::PSHABSCHLUSS() {
    // In step 1 there is no second address yet and Adresse1 is already stored, so the button only
    // closes.
    if (step_ == 1) {
        PSHOK();
        return;
    }
    LinkMemory* m = memory();
    // Read from the owner again instead of from the text shown in the dialog. Without a LinkMemory
    // the party is made from an empty text.
    const LinkParty remembered = partyOf(m != nullptr ? m->CVERKNUEPFUNG() : std::string());
    std::string givenUp;
    // Each result but Made returns from within the switch. The dialog then stays open and Adresse1
    // stays remembered, so the user can try again or choose one of the discard buttons.
    switch (makeLink(links_, partyOf(current_), remembered, &givenUp)) {
        case LinkResult::SameAddress:
            info(
                "Die Verknüpfung ist auf sich selbst bezogen - wählen Sie zuerst eine 2. "
                "Adresse!");
            return;
        case LinkResult::Exists:
            info("Diese Verknüpfung besteht bereits!");
            return;
        case LinkResult::Failed:
            // The user may try again.
            LISTBOXREFRESH();
            // makeLink has put the reason into givenUp. The list was refilled before, so it shows
            // the present links while the message is up.
            info(givenUp);
            return;
        case LinkResult::Busy:
            info(
                "An einem anderen Arbeitsplatz wird gerade gespeichert; die Verknüpfung wurde "
                "nicht hergestellt. Bitte versuchen Sie es in einem Augenblick noch einmal.");
            return;
        case LinkResult::Made:
            break;
    }
    LISTBOXREFRESH();
    info("Die Verknüpfung ist hergestellt!");
    // Forgotten only once the link is written. If it were kept, the next opening would start in
    // step 2 with the old Adresse1.
    if (m != nullptr) m->CVERKNUEPFUNG("");
    PSHOK();
}

void DLGVERKNUEPFUNG::PSHLOESCHEN() {
    const int chosen = list_->currentItem();
    // A negative index means that no entry is selected.
    if (chosen < 0) {
        info("Bitte zuerst eine bestehende Verknüpfung auswählen!");
        return;
    }
    std::string givenUp;
    // Both ends of the link are needed. The other number is taken from the text of the entry, so
    // the entries of linkEntries must keep a form that partyOf can read.
    deleteLink(links_, partyOf(current_).number, partyOf(list_->itemText(chosen)).number, &givenUp);
    LISTBOXREFRESH();
    // The list is refilled whether or not the deletion worked, and a message follows only when
    // deleteLink gave a reason.
    if (!givenUp.empty()) info(givenUp);
}

// Works in both steps. In step 1 it drops the address this visit has just stored, so the next
// opening starts with step 1 again.
void DLGVERKNUEPFUNG::PSHVERWERFEN1() {
    if (LinkMemory* m = memory()) m->CVERKNUEPFUNG("");
    PSHOK();
}

// Leaves the owner's memory untouched: Adresse1 stays, and the user can open the dialog on another
// address as Adresse2.
void DLGVERKNUEPFUNG::PSHVERWERFEN2() {
    PSHOK();
}

// The buttons that close the dialog and the jump to a link all end with 1, so the result does not
// tell whether a link was made.
void DLGVERKNUEPFUNG::PSHOK() {
    endDialog(1);
}

// Follows a link: the owner's address server is moved to the linked address and the dialog closes.
// A click that leaves no entry selected does nothing.
void DLGVERKNUEPFUNG::LISTBOXCLICK(const gui::ControlEvent& event) {
    DLGVERKNUEPFUNG_VO::LISTBOXCLICK(event);
    if (event.control != list_) return;
    const int chosen = list_->currentItem();
    if (chosen < 0) return;
    LinkMemory* m = memory();
    if (m != nullptr && m->SERVER() != nullptr) {
        dbf::DbServer& addresses = *m->SERVER();
        // The order is chosen before the seek, because seek searches by the active index. The key
        // is the first six characters of the entry: "200001 Vorname Nachname" gives "200001".
        // Numbers of another length would need a change here.
        addresses.setOrder(1);
        addresses.seek(rt::Value(rt::left(list_->itemText(chosen), 6)));
    }
    // Done even when the owner has no address server: following a link also gives up a link that
    // was begun.
    if (m != nullptr) m->CVERKNUEPFUNG("");
    PSHOK();
}

void PSHVERKNUEPFUNG(gui::DataWindow& page, dbf::DbServer& links) {
    dbf::DbServer* addresses = page.server();
    if (addresses == nullptr) return;
    {
        // The inner block destroys the dialog before the notification goes out, so the pages are
        // refreshed when it no longer exists.
        DLGVERKNUEPFUNG dialog(&page, links, addressText(*addresses));
        dialog.show();
    }
    // Sent however the dialog ended. The server may stand on another record by now, because
    // LISTBOXCLICK moves this same server when the page hands it out through SERVER.
    addresses->notify(dbf::Notification::RecordChange);
}

}  // namespace customers
