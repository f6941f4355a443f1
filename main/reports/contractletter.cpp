// What the letters about one contract share: one page, letterhead and foot, the register entry.
#include "main/reports/contractletter.h"

#include "framework/changegroups.h"
#include "framework/windowchange.h"
#include "main/documents/register.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace reports {

std::string cancellationCategory(std::string_view versSparte) {
    const std::string category = insurerCategory(versSparte);
    return category == "Invest" ? std::string("Sach") : category;
}

std::string missingAddress(const InsurerAddress& address, std::string_view insurer) {
    std::vector<std::string> parts;
    // One filled name line is enough; the name is listed only when both are empty.
    if (address.name1.empty() && address.name2.empty()) parts.emplace_back("Name");
    if (address.street.empty()) parts.emplace_back("Straße");
    if (address.town.empty()) parts.emplace_back("Ort");
    if (parts.empty()) return {};
    std::string list;
    // With street and town empty, the first round adds "Straße" without a separator and the second
    // ", Ort", giving "Straße, Ort".
    for (const std::string& part : parts) list += (list.empty() ? "" : ", ") + part;
    return "Anschrift des Versicherers „" + rt::trim(insurer) + "“ (" + list + ")";
}

bool acceptIncompleteLetter(gui::Window* owner, int mode, const std::vector<std::string>& missing) {
    if (missing.empty() || (mode != 1 && mode != 2)) return true;
    std::string text = "Dem Brief fehlen Angaben, die Felder blieben leer:\r\n";
    for (const std::string& item : missing) text += "\r\n- " + item;
    text += "\r\n\r\nSoll der Brief trotzdem gedruckt werden?";
    // Every answer but Yes holds the letter back.
    return gui::questionBoxNo(owner, "Brief unvollständig", text) == gui::BoxAnswer::Yes;
}

ContractLetter::ContractLetter(dbf::DbServer& customer, dbf::DbServer& contract)
    : customer_(customer), contract_(contract) {}

long ContractLetter::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawLetterHeader(d, writtenByFirm());
    return -1;
}

long ContractLetter::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    selectLetterFooter(d);
    return -1;
}

// The letter counts as a single record: rewind() clears finished_, the first advance() sets it,
// and atEnd() then ends the flow. Another pass over the same object needs rewind() first.
bool ContractLetter::advance() {
    finished_ = true;
    return false;
}

// Passes that do not draw, or draw outside a print, leave the register alone. setEntry() must have
// filled entry_ before this runs, since the entry is written as it stands.
void ContractLetter::recordDone(fw::RPPRINTER& d, bool draw) {
    if (!draw || !d.INPRINT()) return;
    const fw::TableFolders folders = shell::programFolders();
    if (!marksContract()) {
        registerLetter(folders, entry_);
        return;
    }
    // The register's row and the contract's mark go as one change: a kill or a refused write
    // leaves neither.
    std::string why;
    {
        fw::WindowChange change(nullptr, fw::contractChanges(folders.programFolder()),
                                "Der Brief wurde nicht in das Dokumentenregister eingetragen.");
        // Nothing has been written at this point, so there is nothing to take back.
        if (!change.ready()) return;
        if (enterLetter(folders, entry_, why)) {
            // The register row is entered first, then the contract is marked; the result of the
            // mark goes to commit(), so a failed mark is not committed as a success.
            change.commit(markContract());
            return;
        }
    }
    // Reached only when enterLetter() failed. The block above has ended by then, so the change
    // object is already gone while the user is told the reason.
    tellLetterNotRegistered(why);
}

std::string ContractLetter::a(std::string_view field) const {
    return customer_.fieldText(field);
}

std::string ContractLetter::v(std::string_view field) const {
    return contract_.fieldText(field);
}

// Trailing blanks print as nothing; they are dropped so that the lines compare as they read.
std::string ContractLetter::salutationLine() const {
    // The inner trim drops the padding of ANREDE, the outer one the joining blank when TITEL is
    // empty: "Herr   " and "" give "Herr", "Herr   " and "Dr." give "Herr Dr.".
    return rt::trim(rt::trim(a("ANREDE")) + " " + a("TITEL"));
}

std::string ContractLetter::nameLine() const {
    return rt::trim(rt::trim(a("VNAME")) + " " + a("NNAME"));
}

std::string ContractLetter::customerTown() const {
    return townLine(a("LAND"), a("PLZ"), a("ORT"));
}

void ContractLetter::setEntry(std::string origin, std::string dispatch, std::string title) {
    // The values go in by position and must match the member order of RegisterEntry; the dispatch,
    // second among the parameters, comes last here. Both servers must stand on the letter's rows
    // at this call.
    entry_ = {std::move(origin),         rt::trim(a("ADRESSNR")),
              rt::trim(v("GESELL")),     documents::personText(customer_),
              rt::trim(v("VERSSPARTE")), std::move(title),
              std::move(dispatch)};
}

}  // namespace reports
