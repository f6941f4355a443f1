// The print command of the contract list page: the print choice and what it names.

#include "main/contracts/tabvertraege.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <random>

#include "framework/officefolder.h"
#include "main/contracts/contractcascade.h"
#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"

namespace contracts {

namespace {

// Element n (from 1) of the choice is the logical true.
bool ticked(const rt::Value& choice, std::size_t n) {
    // A missing choice, one that is no array or one shorter than n counts as not ticked. The
    // callers count from 1 while the array starts at 0, so element 17 is read at index 16; n must
    // not be 0.
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < n) return false;
    const rt::Value& v = (*choice.asArray())[n - 1];
    return v.isLogic() && v.asLogic();
}

// Reads by the same count from 1 as ticked(). The conversion cuts decimals off, so 2.9 gives 2; a
// missing or non-numeric element gives 0.
int numberAt(const rt::Value& choice, std::size_t n) {
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < n) return 0;
    const rt::Value& v = (*choice.asArray())[n - 1];
    return v.isNumber() ? int(v.asNumber()) : 0;
}

// The running number of the first claim of the copy (the only one, when it holds one).
int onlyClaimNumber(const std::string& copy) {
    dbf::DbServer claims;
    // A result of 0 can mean that the copy did not open, that it has no rows or that SCHADZAHL is
    // not numeric; the caller passes it on as it is.
    if (!claims.open(copy, true, true)) return 0;
    claims.goTop();
    const rt::Value v = claims.eof() ? rt::Value() : claims.fieldGet("SCHADZAHL");
    return v.isNumber() ? int(v.asNumber()) : 0;
}

// A name for a print job's copy of rows in the folder at which nothing stands yet: every
// workstation and every job of one workstation copies into a table of its own, which the table
// engine makes fresh. Empty when the folder cannot be opened.
std::string freshCopyName(const std::string& folderPath) {
    // Seeded once per process, so successive jobs go on in the same sequence. The process id is
    // mixed in to keep two programs apart even if their random devices yield the same value.
    static std::mt19937 random{std::random_device{}() ^ static_cast<unsigned>(::getpid())};
    const std::optional<os::Folder> folder = fw::officeFolder(folderPath);
    if (!folder) return {};
    for (;;) {
        // The sum lies between 10000000 and 99999999, so the number has eight digits: a draw of
        // 123456789 leaves 33456789 and gives Temp43456789.
        const std::string stem = "Temp" + std::to_string(10000000u + random() % 90000000u);
        // The memo name has to be free too, because the copy may get a .dbt beside its .dbf. The
        // answer holds only for this moment; copyToTemp() settles the claim to the name when it
        // creates the table.
        if (!folder->entry(stem + ".dbf") && !folder->entry(stem + ".dbt"))
            return folder->pathOf(stem + ".dbf");
    }
}

// Removes the copy's table and memo file through their folder: only regular files of one name,
// as the engine made them; whatever else came to those names stays.
void removeCopy(const std::string& path) {
    // An empty path is the ordinary case of a job that found no rows.
    if (path.empty()) return;
    const std::optional<fw::FolderEntry> at = fw::entryAt(path);
    if (!at) return;
    // Cuts four characters, so it relies on the name ending in ".dbf" as freshCopyName() builds
    // it: Temp43456789.dbf leads to Temp43456789.dbt.
    const std::string memo = at->name.substr(0, at->name.size() - 4) + ".dbt";
    for (const std::string& name : {at->name, memo}) {
        const std::optional<struct stat> there = at->folder.entry(name);
        if (there && S_ISREG(there->st_mode) && there->st_nlink == 1)
            at->folder.removeOwn(name, there->st_ino);
    }
}

// Removes the job's copy when the report that read it is done.
struct PrintCopy {
    // Hold it as one local for the whole report. A second PrintCopy of the same path would remove
    // the table as soon as either of them goes out of scope.
    std::string path;
    ~PrintCopy() { removeCopy(path); }
};

std::string filterText(const char* key) {
    const rt::Value v = GETSETGLOBAL(key);
    return v.isString() ? v.asString() : std::string("alle");
}

}  // namespace

// The choice dialog answers in two ways: its result is the mode handed to the reports, and the
// ticks are read from aDruckAuswahl_. Both are fetched once, then printItem() is called item by
// item until one returns false.
void TABVERTRAEGE::DATENSATZDRUCKEN() {
    // A dialog closed without a button leaves no choice of an earlier print behind.
    aDruckAuswahl_ = rt::Value();
    const int marked = markedRow() != nullptr ? 1 : 0;
    const std::optional<int> result = shell::runDialog(
        "DLGDRUCKVERTRAEGE", this, {rt::Value(marked), rt::Value(kindSymbol(kind_))});
    if (!result || *result == 0) return;
    const rt::Value choice = aDruckAuswahl_;
    // 17 is the highest element printItem() reads; a shorter array prints nothing at all.
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < 17) return;
    // This list sets the order of printing, not the order of the enum: the policy letter comes
    // before the claim items. That matters because an item that returns false drops those behind
    // it.
    for (PrintItem item :
         {PrintItem::DataSheet, PrintItem::AllDataSheets, PrintItem::RiskKeys,
          PrintItem::Cancellation, PrintItem::CoverConfirmation, PrintItem::PortfolioTransfer,
          PrintItem::PolicyLetter, PrintItem::ClaimSheets, PrintItem::ClaimNotice,
          PrintItem::AllClaimSheets, PrintItem::List})
        if (!printItem(item, choice, *result)) return;
}

// Returns true also for an item that is not ticked or lacks the marked row it needs, so the
// command goes on. Only a copy without rows gives false.
bool TABVERTRAEGE::printItem(PrintItem item, const rt::Value& choice, int mode) {
    const rt::Value modeValue(mode);
    const rt::Value kindValue(kindSymbol(kind_));
    const ListRow* marked = markedRow();
    switch (item) {
        case PrintItem::DataSheet:
            if (!ticked(choice, 1) || marked == nullptr) return true;
            shell::runDialog(
                "RPTVERTRAG", this,
                {modeValue, rt::Value(addressOf(*marked)), rt::Value(marked->contractNumber),
                 rt::Value(false), rt::Value(false), rt::Value(std::string())});
            return true;
        case PrintItem::AllDataSheets: {
            if (!ticked(choice, 2)) return true;
            // Lives until the end of this case, so the table is there while the report dialog runs
            // and goes on the early return as well.
            const PrintCopy copy{copyShownRows()};
            if (copy.path.empty()) {
                gui::infoBox(this, "QUENDOR", "Es sind keine Verträge vorhanden!");
                return false;
            }
            // Same report as for the single data sheet, but with contract number 0, the first flag
            // set and the path of the copy in place of one contract.
            shell::runDialog("RPTVERTRAG", this,
                             {modeValue, rt::Value(ownerParty().addressNumber), rt::Value(0),
                              rt::Value(true), rt::Value(false), rt::Value(copy.path)});
            return true;
        }
        case PrintItem::RiskKeys:
            if (ticked(choice, 3)) shell::runDialog("RPTRISIKO", this, {modeValue});
            return true;
        case PrintItem::Cancellation:
            // "VN an VR" and "Makler an VR" together make one letter, in the customer's name.
            if ((!ticked(choice, 4) && !ticked(choice, 5)) || marked == nullptr) return true;
            // Element 4 decides in whose name the letter is written: with 4 and 5 both ticked the
            // flag is true, with 5 alone it is false.
            shell::runDialog("RPTKUEND", this,
                             {modeValue, rt::Value(addressOf(*marked)),
                              rt::Value(marked->contractNumber), rt::Value(ticked(choice, 4)),
                              rt::Value(ticked(choice, 6)), rt::Value(ticked(choice, 7))});
            return true;
        case PrintItem::CoverConfirmation:
            if (!ticked(choice, 8) || marked == nullptr) return true;
            shell::runDialog("RPTDECKBEST", this,
                             {modeValue, rt::Value(addressOf(*marked)),
                              rt::Value(marked->contractNumber), rt::Value(ticked(choice, 9))});
            return true;
        case PrintItem::PortfolioTransfer:
            if (!ticked(choice, 10) || marked == nullptr) return true;
            shell::runDialog(
                "RPTBESTUBER", this,
                {modeValue, rt::Value(addressOf(*marked)), rt::Value(marked->contractNumber)});
            return true;
        case PrintItem::PolicyLetter:
            if (!ticked(choice, 17) || marked == nullptr) return true;
            shell::runDialog(
                "RPTPOLICENVERSAND", this,
                {modeValue, rt::Value(addressOf(*marked)), rt::Value(marked->contractNumber)});
            return true;
        case PrintItem::ClaimSheets:
        case PrintItem::ClaimNotice:
        case PrintItem::AllClaimSheets: {
            // At most one of the three flags is true per call. With 11 and 12 both ticked, the
            // ClaimSheets call prints the sheets and the ClaimNotice call then passes without
            // printing.
            const bool sheets = item == PrintItem::ClaimSheets && ticked(choice, 11);
            // The notice is written when the record sheets of the same claims are not asked for.
            const bool notice =
                item == PrintItem::ClaimNotice && ticked(choice, 12) && !ticked(choice, 11);
            const bool all = item == PrintItem::AllClaimSheets && ticked(choice, 13);
            if (!sheets && !notice && !all) return true;
            std::pair<std::string, std::size_t> copy;
            // On the claims page the shown rows are claims already and can be copied directly; on
            // the other pages they are contracts, whose claims must be gathered first.
            if (all && kind_ == PageKind::Claims) {
                copy.first = copyShownRows();
                copy.second = rows_.size();
            } else if (all) {
                std::vector<const ListRow*> shown;
                for (const ListRow& row : rows_) shown.push_back(&row);
                copy = copyClaimsOf(shown);
            } else if (marked != nullptr) {
                // Takes all claims of the marked row's contract, on the claims page too, where the
                // marked row is a single claim. With no row marked the copy stays empty and the
                // message below ends the command.
                copy = copyClaimsOf({marked});
            }
            const PrintCopy job{copy.first};
            if (copy.first.empty()) {
                gui::infoBox(this, "QUENDOR", "Es sind keine Schäden vorhanden!");
                return false;
            }
            const rt::Value claims(copy.first);
            if (!notice) {
                shell::runDialog("RPTSCHADEN", this, {modeValue, claims, kindValue});
            } else if (copy.second > 1) {
                // Several claims go to a selection dialog first; a single one goes straight to the
                // notice with its number.
                shell::runDialog("DLGSCHADENAUSWAHL", this,
                                 {modeValue, claims, kindValue, rt::Value(ticked(choice, 16))});
            } else {
                shell::runDialog("RPTSCHADENANZEIGE", this,
                                 {modeValue, claims, kindValue, rt::Value(ticked(choice, 16)),
                                  rt::Value(onlyClaimNumber(copy.first))});
            }
            return true;
        }
        case PrintItem::List: {
            if (!ticked(choice, 14)) return true;
            const PrintCopy copy{copyShownRows()};
            if (copy.path.empty()) {
                gui::infoBox(this, "QUENDOR",
                             kind_ == PageKind::Claims ? "Es sind keine Schäden vorhanden!"
                                                       : "Es sind keine Verträge vorhanden!");
                return false;
            }
            const PageKindInfo& info = pageKindInfo(kind_);
            dbf::DbServer* owner = server();
            std::string name;
            // The name stays empty unless the owner server stands on a record and has the field
            // this kind of page is keyed by.
            if (owner != nullptr && owner->used() && !owner->eof() &&
                owner->fieldPos(info.ownerField) != 0) {
                const rt::Value key = owner->fieldGet(info.ownerField);
                if (key.isString()) name = key.asString();
            }
            shell::runDialog(
                "RPTLISTEVERTRAG", this,
                {modeValue, rt::Value(copy.path), rt::Value(name), rt::Value(numberAt(choice, 15)),
                 kindValue, rt::Value(allRows_), rt::Value(filterText(info.firstFilterKey)),
                 rt::Value(filterText(info.secondFilterKey))});
            return true;
        }
    }
    return true;
}

// On the address page the owner record is the customer of every row; on the other pages each row
// names its own.
std::string TABVERTRAEGE::addressOf(const ListRow& row) const {
    return kind_ == PageKind::Address ? ownerParty().addressNumber : rowParty(row).addressNumber;
}

std::string TABVERTRAEGE::copyShownRows() {
    std::vector<std::uint32_t> records;
    records.reserve(rows_.size());
    for (const ListRow& row : rows_) records.push_back(row.recno);
    return copyToTemp(kind_ == PageKind::Claims ? *claims_ : *contracts_, records);
}

std::pair<std::string, std::size_t> TABVERTRAEGE::copyClaimsOf(
    const std::vector<const ListRow*>& rows) {
    dbf::DbServer& claims = *claims_;
    if (!claims.used()) return {};
    // The page and its dialogs share this server, so its position is put back after the search.
    const std::uint32_t standing = claims.recNo();
    std::vector<std::uint32_t> records;
    for (const ListRow* row : rows) {
        std::vector<std::uint32_t> found =
            rowsOfContract(claims, row->contractNumber, addressOf(*row));
        // Record numbers grow as rows are appended, so sorting gives the order of entry. It is
        // done per contract: records 9, 4 of one and 7, 2 of the next become 4, 9, 2, 7.
        std::sort(found.begin(), found.end());
        records.insert(records.end(), found.begin(), found.end());
    }
    claims.goTo(standing);
    return {copyToTemp(claims, records), records.size()};
}

std::string TABVERTRAEGE::copyToTemp(dbf::DbServer& table,
                                     const std::vector<std::uint32_t>& records) {
    // Tested before a name is sought, so no table is created when there is nothing to copy.
    if (records.empty() || !table.used()) return {};
    // Made only while its name is free, in one act: a copy another workstation took the name for
    // meanwhile stays, and another name is tried.
    std::string path;
    // The breaks leave only the switch: a name already taken leads to another round, while a
    // failed creation or a folder without a usable name gives up with an empty path.
    for (bool made = false; !made;) {
        path = freshCopyName(folder_);
        if (path.empty()) return {};
        switch (dbf::DbServer::createWhenMissing(path, table.structure())) {
            case dbf::DbServer::Creation::Made:
                made = true;
                break;
            case dbf::DbServer::Creation::Existed:
                break;
            case dbf::DbServer::Creation::Failed:
                removeCopy(path);
                return {};
        }
    }
    const std::uint32_t standing = table.recNo();
    dbf::DbServer copy;
    if (!copy.open(path, false)) {
        removeCopy(path);
        return {};
    }
    // The copy was created from this same structure, so field f means the same column in both
    // tables; the raw transfer depends on that.
    const std::vector<dbf::FieldSpec> fields = table.structure();
    copy.beginBulk();
    for (const std::uint32_t recno : records) {
        // The move comes first, so a record that cannot be reached leaves no blank row in the
        // copy; the remaining records still follow.
        if (!table.goTo(recno) || !copy.append()) continue;
        // Fields are numbered from 1, the vector from 0: field 1 is described by fields[0].
        for (int f = 1; f <= int(fields.size()); ++f) {
            // Memo texts move by value: the copy has a memo file of its own.
            if (fields[std::size_t(f - 1)].type == 'M')
                copy.fieldPut(f, table.fieldGet(f));
            else
                copy.fieldPutRaw(f, table.fieldGetRaw(f));
        }
    }
    copy.endBulk();
    // Closed before the path is returned, so that the report opens a finished table.
    copy.close();
    table.goTo(standing);
    return path;
}

}  // namespace contracts
