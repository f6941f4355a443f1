// The print command of the contract list page: the print choice and what it names.

#include "main/contracts/tabvertraege.h"

#include <filesystem>

#include "main/shell/globalstore.h"
#include "main/shell/serviceregistry.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/paths.h"

namespace contracts {

namespace {

// Element n (from 1) of the choice is the logical true.
bool ticked(const rt::Value& choice, std::size_t n) {
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < n) return false;
    const rt::Value& v = (*choice.asArray())[n - 1];
    return v.isLogic() && v.asLogic();
}

int numberAt(const rt::Value& choice, std::size_t n) {
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < n) return 0;
    const rt::Value& v = (*choice.asArray())[n - 1];
    return v.isNumber() ? int(v.asNumber()) : 0;
}

std::string filterText(const char* key) {
    const rt::Value v = GETSETGLOBAL(key);
    return v.isString() ? v.asString() : std::string("alle");
}

}  // namespace

void TABVERTRAEGE::DATENSATZDRUCKEN() {
    // A dialog closed without a button leaves no choice of an earlier print behind.
    aDruckAuswahl_ = rt::Value();
    const int marked = markedRow() != nullptr ? 1 : 0;
    const std::optional<int> result = shell::runDialog(
        "DLGDRUCKVERTRAEGE", this, {rt::Value(marked), rt::Value(kindSymbol(kind_))});
    if (!result || *result == 0) return;
    const rt::Value choice = aDruckAuswahl_;
    if (!choice.isArray() || !choice.asArray() || choice.asArray()->size() < 17) return;
    for (PrintItem item : {PrintItem::DataSheet, PrintItem::AllDataSheets, PrintItem::RiskKeys,
                           PrintItem::PolicyLetter, PrintItem::ClaimSheets, PrintItem::ClaimNotice,
                           PrintItem::AllClaimSheets, PrintItem::List})
        if (!printItem(item, choice, *result)) return;
}

bool TABVERTRAEGE::printItem(PrintItem item, const rt::Value& choice, int mode) {
    const rt::Value modeValue(mode);
    switch (item) {
    case PrintItem::DataSheet:
        // The data sheet of the marked contract (RPTVERTRAG) comes with the data-sheet report.
        return true;
    case PrintItem::AllDataSheets:
        // The data sheets of all selected contracts over the copy (RPTVERTRAG, all flag true)
        // come with the data-sheet report; an empty selection already ends the command here.
        if (!ticked(choice, 2)) return true;
        if (copyShownRows().empty()) {
            gui::infoBox(this, "QUENDOR", "Es sind keine Verträge vorhanden!");
            return false;
        }
        return true;
    case PrintItem::RiskKeys:
        if (ticked(choice, 3)) shell::runDialog("RPTRISIKO", this, {modeValue});
        return true;
    case PrintItem::PolicyLetter:
    case PrintItem::ClaimSheets:
    case PrintItem::ClaimNotice:
    case PrintItem::AllClaimSheets:
        // Letters and claim sheets come with their reports (RPTPOLICENVERSAND, RPTSCHADEN,
        // RPTSCHADENANZEIGE).
        return true;
    case PrintItem::List: {
        if (!ticked(choice, 14)) return true;
        const std::string copy = copyShownRows();
        if (copy.empty()) {
            gui::infoBox(this, "QUENDOR",
                         kind_ == PageKind::Claims ? "Es sind keine Schäden vorhanden!"
                                                   : "Es sind keine Verträge vorhanden!");
            return false;
        }
        const PageKindInfo& info = pageKindInfo(kind_);
        dbf::DbServer* owner = server();
        std::string name;
        if (owner != nullptr && owner->used() && !owner->eof() &&
            owner->fieldPos(info.ownerField) != 0) {
            const rt::Value key = owner->fieldGet(info.ownerField);
            if (key.isString()) name = key.asString();
        }
        shell::runDialog("RPTLISTEVERTRAG", this,
                         {modeValue, rt::Value(copy), rt::Value(name),
                          rt::Value(numberAt(choice, 15)), rt::Value(kindSymbol(kind_)),
                          rt::Value(allRows_), rt::Value(filterText(info.firstFilterKey)),
                          rt::Value(filterText(info.secondFilterKey))});
        return true;
    }
    }
    return true;
}

std::string TABVERTRAEGE::copyShownRows() {
    if (rows_.empty()) return {};
    dbf::DbServer& table = kind_ == PageKind::Claims ? *claims_ : *contracts_;
    const std::string path = os::joinPath(folder_, "Temp.dbf");
    const std::uint32_t standing = table.recNo();
    if (!dbf::DbServer::create(path, table.structure())) return {};
    dbf::DbServer copy;
    if (!copy.open(path, false)) return {};
    const std::vector<dbf::FieldSpec> fields = table.structure();
    copy.beginBulk();
    for (const ListRow& row : rows_) {
        if (!table.goTo(row.recno) || !copy.append()) continue;
        for (int f = 1; f <= int(fields.size()); ++f) {
            // Memo texts move by value: the copy has a memo file of its own.
            if (fields[std::size_t(f - 1)].type == 'M')
                copy.fieldPut(f, table.fieldGet(f));
            else
                copy.fieldPutRaw(f, table.fieldGetRaw(f));
        }
    }
    copy.endBulk();
    copy.close();
    table.goTo(standing);
    return path;
}

}  // namespace contracts
