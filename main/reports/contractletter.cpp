// What the letters about one contract share: one page, letterhead and foot, the register entry.
#include "main/reports/contractletter.h"

#include "main/documents/register.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

namespace reports {

std::string cancellationCategory(std::string_view versSparte) {
    const std::string category = insurerCategory(versSparte);
    return category == "Invest" ? std::string("Sach") : category;
}

ContractLetter::ContractLetter(dbf::DbServer& customer, dbf::DbServer& contract)
    : customer_(customer), contract_(contract) {}

long ContractLetter::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawLetterHeader(d);
    return -1;
}

long ContractLetter::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    selectLetterFooter(d);
    return -1;
}

bool ContractLetter::advance() {
    finished_ = true;
    return false;
}

void ContractLetter::recordDone(fw::RPPRINTER& d, bool draw) {
    if (!draw || !d.INPRINT()) return;
    if (registerLetter(shell::programFolders(), entry_)) registered();
}

std::string ContractLetter::a(std::string_view field) const {
    return customer_.fieldText(field);
}

std::string ContractLetter::v(std::string_view field) const {
    return contract_.fieldText(field);
}

// Trailing blanks print as nothing; they are dropped so that the lines compare as they read.
std::string ContractLetter::salutationLine() const {
    return rt::trim(rt::trim(a("ANREDE")) + " " + a("TITEL"));
}

std::string ContractLetter::nameLine() const {
    return rt::trim(rt::trim(a("VNAME")) + " " + a("NNAME"));
}

std::string ContractLetter::customerTown() const {
    return townLine(a("LAND"), a("PLZ"), a("ORT"));
}

void ContractLetter::setEntry(std::string origin, std::string dispatch, std::string title) {
    entry_ = {std::move(origin),         rt::trim(a("ADRESSNR")),
              rt::trim(v("GESELL")),     documents::personText(customer_),
              rt::trim(v("VERSSPARTE")), std::move(title),
              std::move(dispatch)};
}

}  // namespace reports
