// The choice behind "Neu anlegen": an empty contract, or a copy as old contract or cover order.
#include "main/contracts/dlgneuanlegen.h"

#include "main/contracts/contractcascade.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/clock.h"

namespace contracts {

namespace {

using gui::ControlKind;

// Offers three ways to create a contract and reports the choice as the dialog's result: 1 for an
// empty contract, 2 for a copy that makes the marked one the old contract, 3 for a copy as cover
// order, 0 for cancel or a refused copy. The constructor looks up the marked contract and disables
// both copy buttons if it finds none. The two buttons share copy(), which creates the new contract
// itself and keeps its number before the dialog ends; for result 1 nothing is created here.
constexpr gui::ControlRow kDlgneuanlegenRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHDECKUNGSAUFTRAG",
     // The long captions stand on two lines.
     .text = "Deckungsauftrag aus aktuell markierten Vertrag erstellen\nund Daten 1:1 in "
             "Deckungsauftrag kopieren.",
     .x = 8,
     .y = 70,
     .width = 236,
     .height = 28},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHABBRUCH",
     .text = "&Abbruch",
     .x = 194,
     .y = 106,
     .width = 50,
     .height = 14},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHNEU",
     .text = "Neuvertrag anlegen",
     .x = 8,
     .y = 8,
     .width = 236,
     .height = 18,
     .style = gui::style::DefaultButton},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHALTVERTRAG",
     .text = "Neuvertrag aus aktuell markierten Vertrag (künftig 'Altvertrag')\nerstellen und "
             "'Altvertrag'sdaten 1:1 in Neuvertrag kopieren.",
     .x = 8,
     .y = 32,
     .width = 236,
     .height = 32},
};

constexpr gui::FormSpec kDlgneuanlegenForm{.name = "dlgNeuAnlegen_vo",
                                           .caption = "Verträge anlegen",
                                           .width = 252,
                                           .height = 128,
                                           .font = {"MS Sans Serif", 8},
                                           .controls = kDlgneuanlegenRows};

}  // namespace

TARVIK_COMMAND_TABLE(DLGNEUANLEGEN_VO, gui::DialogWindow)

const gui::FormSpec& DLGNEUANLEGEN_VO::form() {
    return kDlgneuanlegenForm;
}

DLGNEUANLEGEN_VO::DLGNEUANLEGEN_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlgneuanlegenForm);
}

TARVIK_COMMAND_TABLE(DLGNEUANLEGEN, DLGNEUANLEGEN_VO, {"PSHNEU", &DLGNEUANLEGEN::PSHNEU},
                     {"PSHALTVERTRAG", &DLGNEUANLEGEN::PSHALTVERTRAG},
                     {"PSHDECKUNGSAUFTRAG", &DLGNEUANLEGEN::PSHDECKUNGSAUFTRAG},
                     {"PSHABBRUCH", &DLGNEUANLEGEN::PSHABBRUCH})

DLGNEUANLEGEN::DLGNEUANLEGEN(gui::Window* owner, dbf::DbServer& contracts,
                             const std::string& addressNumber, int contractNumber,
                             int selectedCount, std::string programFolder)
    : DLGNEUANLEGEN_VO(owner),
      contracts_(contracts),
      addressNumber_(addressNumber),
      oldNumber_(contractNumber),
      folder_(std::move(programFolder)) {
    // Without a selection or a positive number no search is made, and found_ keeps both copies
    // barred.
    if (selectedCount > 0 && contractNumber > 0) {
        const std::vector<std::uint32_t> rows =
            rowsOfContract(contracts_, contractNumber, addressNumber_);
        // The emptiness test must stand first, as front() needs an element. goTo moves the server
        // passed in by the caller, which stays on the contract's first row.
        if (!rows.empty() && contracts_.goTo(rows.front())) {
            found_ = true;
            line_ = contracts_.fieldGet("VERSSPARTE").asString();
        }
    }
    if (!found_) {
        control("PSHALTVERTRAG")->disable();
        control("PSHDECKUNGSAUFTRAG")->disable();
    }
}

void DLGNEUANLEGEN::PSHNEU() {
    endDialog(1);
}

void DLGNEUANLEGEN::PSHABBRUCH() {
    endDialog(0);
}

void DLGNEUANLEGEN::PSHALTVERTRAG() {
    copy(false);
}

void DLGNEUANLEGEN::PSHDECKUNGSAUFTRAG() {
    copy(true);
}

void DLGNEUANLEGEN::copy(bool coverOrder) {
    // Repeats the constructor's condition, so that no copy starts without a contract found,
    // whatever calls this.
    if (!found_) return;
    const CopyOutcome outcome =
        copyContract(contracts_, folder_, oldNumber_,
                     coverOrder ? CopyKind::CoverOrder : CopyKind::OldContract, rt::today());
    // A refusal text takes precedence; if it is empty, the message is made from the outcome of the
    // number assignment. The dialog then closes with 0, the same result as cancelling, and
    // newNumber_ is not set.
    if (!outcome.copied()) {
        gui::infoBox(
            this, "QUENDOR",
            outcome.refusal.empty() ? contractNumberMessage(outcome.number) : outcome.refusal);
        endDialog(0);
        return;
    }
    // Stored before endDialog, so the number is in place when the result 2 or 3 is reported.
    newNumber_ = outcome.number.number;
    endDialog(coverOrder ? 3 : 2);
}

}  // namespace contracts
