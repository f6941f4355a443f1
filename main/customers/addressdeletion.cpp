// Deleting an address: the checks that refuse it, the question, the cascade into dependent rows.
#include "main/customers/addressdeletion.h"

#include <memory>

#include "framework/changegroups.h"
#include "framework/collectederrors.h"
#include "framework/windowchange.h"
#include "main/customers/addresslinks.h"
#include "main/customers/pagerules.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

// Deletes the records the seek of the number finds, one after the other, until none is left.
int deleteBySeek(dbf::DbServer& table, std::string_view number) {
    int deleted = 0;
    while (table.seek(rt::Value(std::string(number))) && table.deleteRecord() && table.commit())
        ++deleted;
    return deleted;
}

// Opens a table of its folder with its index; false when either is missing or fails.
bool openIndexed(dbf::DbServer& table, const std::string& file, const std::string& index) {
    return os::fileExists(file) && table.open(file) && table.setIndex(index);
}

gui::BoxAnswer box(gui::ModalDriver& driver, gui::Window* owner, gui::BoxKind kind,
                   std::string title, std::string text,
                   gui::BoxButtons buttons = gui::BoxButtons::Ok,
                   std::optional<gui::BoxAnswer> defaultButton = std::nullopt) {
    gui::MessageBoxRequest request;
    request.kind = kind;
    request.title = std::move(title);
    request.text = std::move(text);
    request.buttons = buttons;
    request.defaultButton = defaultButton;
    return driver.messageBox(owner, request);
}

// The number lies among the first five of a young table, where the last address must stay.
bool amongFirstNumbers(std::string_view number) {
    return number > std::string_view("200000") && number <= std::string_view("200005");
}

bool deleteCurrent(dbf::DbServer& table) {
    table.suspendNotification();
    const bool ok = table.deleteRecord() && table.commit();
    table.resetNotification();
    return ok;
}

}  // namespace

bool hasContracts(const fw::TableFolders& folders, std::string_view number) {
    dbf::DbServer contracts;
    if (!openIndexed(contracts, folders.inProgram("Vertrag.dbf"),
                     folders.inProgram(schema::contractIndexFile(1))))
        return false;
    return contracts.seek(rt::Value(std::string(number)));
}

DependentRows deleteDependents(const fw::TableFolders& folders, dbf::DbServer& links,
                               std::string_view number) {
    DependentRows rows;
    rows.links = deleteLinksOf(links, number);
    // Whatever the salutation: contact rows of a deleted number are orphans (see the header).
    dbf::DbServer contacts;
    if (openIndexed(contacts, folders.inProgram("AdressG.dbf"), folders.inProgram("AdressG.ntx")))
        rows.contacts = deleteBySeek(contacts, number);
    dbf::DbServer companion;
    if (openIndexed(companion, folders.inAddress("Adrw.dbf"), folders.inAddress("Adrwnr.ntx")))
        rows.companions = deleteBySeek(companion, number);
    return rows;
}

DeleteOutcome DATENSATZLOESCHEN(gui::Window* owner, gui::ModalDriver& driver,
                                dbf::DbServer& addresses, dbf::DbServer& links,
                                const fw::TableFolders& folders, bool selection) {
    if (addresses.eof()) return DeleteOutcome::Failed;
    const std::string number = addresses.fieldText("ADRESSNR");
    const std::string anrede = addresses.fieldText("ANREDE");
    const std::string name = addresses.fieldText("NNAME");

    if (hasContracts(folders, number)) {
        box(driver, owner, gui::BoxKind::Information, "QUENDOR",
            "Dieser Kunde hat noch Verträge gespeichert! Löschen Sie zuerst diese!");
        return DeleteOutcome::HasContracts;
    }

    // The table that holds the customer itself: in selection mode the address table, found by
    // the number (a copy whose customer is gone already has nothing else to delete).
    std::unique_ptr<dbf::DbServer> real;
    if (selection) {
        real = std::make_unique<dbf::DbServer>();
        if (!openIndexed(*real, folders.inAddress("Adressen.dbf"),
                         folders.inAddress("Adressnr.ntx")) ||
            !real->seek(rt::Value(number)))
            real.reset();
    }
    dbf::DbServer& customerTable = real ? *real : addresses;
    if (amongFirstNumbers(number) && (!selection || real) && customerTable.countVisible() == 1) {
        box(driver, owner, gui::BoxKind::Information, "Löschen",
            "Achtung! Mindestens eine Adresse muß in der Datenbank erhalten bleiben!");
        return DeleteOutcome::LastAddress;
    }

    const std::string question = "Den Versicherungskunden " + rt::trim(anrede) + " " +
                                 rt::trim(name) + " (" + number + ")  löschen ?";
    if (box(driver, owner, gui::BoxKind::Question, "Löschen", question, gui::BoxButtons::YesNo,
            gui::BoxAnswer::No) != gui::BoxAnswer::Yes) {
        if (addresses.eof()) addresses.goBottom();
        return DeleteOutcome::NotConfirmed;
    }

    const gui::ScopedWaitCursor wait;
    // The customer and every row that hangs on its number go as one change: a kill in between
    // leaves all of them or none, and under the gate no contract of the customer is saved
    // between the look above and the deletion. A write that fails for a full disk fails at once
    // and is told with what to do.
    const fw::CollectedErrors fullDisk(fw::CollectedErrors::Keep::FullDisk);
    dbf::ChangeSet change(fw::contractChanges(folders.programFolder()));
    if (change.begin() != dbf::ChangeBegin::Ready) {
        box(driver, owner, gui::BoxKind::Information, "Löschen",
            fw::changeRefusal(change) + "\r\nDer Kunde wurde nicht gelöscht.");
        return DeleteOutcome::Failed;
    }
    if (hasContracts(folders, number)) {
        box(driver, owner, gui::BoxKind::Information, "QUENDOR",
            "Dieser Kunde hat noch Verträge gespeichert! Löschen Sie zuerst diese!");
        return DeleteOutcome::HasContracts;
    }
    const bool deleted = (!real || deleteCurrent(*real)) && deleteCurrent(addresses);
    if (deleted && (!selection || real)) deleteDependents(folders, links, number);
    if (!deleted || fullDisk.diskFull() || !change.commit()) {
        // A deletion mark a failed write left in a server's buffer would go to the table with the
        // server's next move or close, after the change was taken back: it is dropped.
        addresses.discardChanges();
        if (real) real->discardChanges();
        change.takeBack();
        box(driver, owner, gui::BoxKind::Information, "Löschen",
            "Der Kunde konnte nicht gelöscht werden; nichts wurde gelöscht." +
                fw::fullDiskWords(change, fullDisk));
        return DeleteOutcome::Failed;
    }

    addresses.skip(1);
    if (addresses.eof()) addresses.goBottom();
    return DeleteOutcome::Deleted;
}

}  // namespace customers
