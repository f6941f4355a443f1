// The user administration's list: shows the users, and creates, edits or deletes one by rights.

#include "commission/shell/dtastammanwender.h"

#include "commission/shell/tablescreators.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/dlgstammanwender.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/usersforms.h"
#include "commission/shell/usersrules.h"
#include "framework/changegroups.h"
#include "framework/editclasses.h"
#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "framework/serviceregistry.h"
#include "framework/windowchange.h"
#include "platform/dbf/changeset.h"
#include "platform/os/paths.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/shellwindow.h"
#include "platform/gui/statusbar.h"
#include "platform/runtime/date.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

// The colour of the grids' column headings (COLORFGHEADLINE).
constexpr gui::Color kUserswindowHeadline{0, 0, 147};

// caption is the heading shown and field the table field read; the two may differ, as in
// "Nachname" over NName.
struct ListColumn {
    const char* caption;
    const char* field;
    int width;
};

constexpr ListColumn kListColumns[] = {
    {"UserNr", "UserNr", 80},   {"Username", "Username", 130}, {"Anrede", "Anrede", 60},
    {"Nachname", "NName", 110}, {"Vorname", "VName", 110},
};

// A value that holds no date is formatted as a default-constructed date, so asDate is not asked of
// a value of another type.
std::string dateText(const rt::Value& value) {
    return value.isDate() ? rt::dtoc(value.asDate()) : rt::dtoc(rt::Date());
}

}  // namespace

TARVIK_COMMAND_TABLE(DTASTAMMANWENDER_VO, fwc::DTAWINDOW)
TARVIK_COMMAND_TABLE(DTASTAMMANWENDER, DTASTAMMANWENDER_VO, {"PSHOK", &DTASTAMMANWENDER::PSHOK},
                     {"PSHABBRECHEN", &DTASTAMMANWENDER::PSHABBRECHEN},
                     {"PSHANWENDERNEU", &DTASTAMMANWENDER::PSHANWENDERNEU},
                     {"PSHANWENDERBEARBEITEN", &DTASTAMMANWENDER::PSHANWENDERBEARBEITEN},
                     {"PSHANWENDERLOESCHEN", &DTASTAMMANWENDER::PSHANWENDERLOESCHEN},
                     {"REFRESHBROWSER", &DTASTAMMANWENDER::REFRESHBROWSER})

DTASTAMMANWENDER_VO::DTASTAMMANWENDER_VO(gui::Window* owner) : fwc::DTAWINDOW(owner) {
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    gui::buildForm(*this, detail::dtaStammAnwenderForm());
}

// A table that cannot be opened leaves its pointer null, which the button methods test before they
// use it. The message comes last, after the title and the list are set up.
DTASTAMMANWENDER::DTASTAMMANWENDER(gui::Window* owner, std::string dataFolder)
    : DTASTAMMANWENDER_VO(owner), dataFolder_(std::move(dataFolder)) {
    ensureCommissionTable(dataFolder_, "ProvUser.dbf");
    // The rights rows are written with every new user: a missing rights table is made too.
    ensureCommissionTable(dataFolder_, "ProvRech.dbf");
    rights_ = std::make_unique<dbf::DbServer>();
    if (!detail::openRightsTable(*rights_, dataFolder_)) rights_.reset();
    users_ = std::make_unique<dbf::DbServer>();
    if (!detail::openUserTable(*users_, dataFolder_)) users_.reset();
    fw::setTitleBar(*this, "CCUEBERSCHRIFT", "Anwenderdaten");
    ANWENDERANZEIGEN();
    if (!users_ || !rights_) tellTablesUnavailable();
}

// An empty list must not pass for a firm without users: the window says which table it could
// not open, and offers nothing to change.
void DTASTAMMANWENDER::tellTablesUnavailable() {
    // With both tables missing only the user table is named, since without it there is no list at
    // all.
    const char* table = !users_ ? "ProvUser.dbf" : "ProvRech.dbf";
    // A double click does not pass through these buttons, so PSHANWENDERBEARBEITEN tests both
    // pointers again itself.
    for (const char* button : {"PSHANWENDERNEU", "PSHANWENDERBEARBEITEN", "PSHANWENDERLOESCHEN"})
        if (gui::Control* c = control(button)) c->disable();
    tellTableUnavailable(
        this, std::string("Die Anwenderdaten können zurzeit nicht angezeigt werden:\r\n") +
                  "Die Tabelle " + table +
                  " kann nicht geöffnet werden, da sie von einem anderen Programm\r\n"
                  "oder Arbeitsplatz benutzt wird oder beschädigt ist.\r\n"
                  "Bitte schließen Sie das Fenster und versuchen Sie es später noch einmal.");
}

DTASTAMMANWENDER::~DTASTAMMANWENDER() {
    DESTRUCT();
}

grid::Browser* DTASTAMMANWENDER::BBANWENDER() const {
    return control<grid::Browser>("BBANWENDER");
}

// Without the user table it returns at once and the grid stays unbound; a missing rights table
// alone does not keep the users from being shown.
void DTASTAMMANWENDER::ANWENDERANZEIGEN() {
    grid::Browser* browser = BBANWENDER();
    if (browser == nullptr || !users_) return;
    // Notifications stay suspended while the columns are built, so each path from here on must
    // reach ResetNotification.
    browser->SuspendNotification();
    browser->Editable(false);
    browser->CurrentMode(49);
    browser->RowHeight(20);
    browser->Use(users_.get(), std::vector<std::string>{});
    for (const ListColumn& spec : kListColumns) {
        // The column is set up fully before AddColumn, because the move hands over ownership and
        // leaves this pointer empty.
        auto column = std::make_unique<grid::Column>(spec.field);
        column->Caption(spec.caption);
        column->Width(spec.width);
        column->CaptionView({kUserswindowHeadline, std::nullopt, grid::ColumnAlignment::Left});
        browser->OpenColumn(browser->AddColumn(std::move(column)));
    }
    // Stripes the list: a row with OrderKeyNo 4 gives 4%2==0 and gets the brush, one with 3 gives
    // 1 and does not. The condition is handed the raw server pointer.
    browser->ColorCondition().Add(grid::ColorCondition("Server:OrderKeyNo%2==0", users_.get(),
                                                       std::nullopt, fw::gridBrush()));
    browser->Recalculate();
    browser->ResetNotification();
    browser->Refresh();
    REFRESHSTATUSBAR();
}

void DTASTAMMANWENDER::REFRESHBROWSER() {
    if (grid::Browser* browser = BBANWENDER()) browser->Refresh();
    REFRESHSTATUSBAR();
}

// The text is kept in statusText_ even when there is no shell or status bar to show it, so
// statusText() can be read in either case.
void DTASTAMMANWENDER::REFRESHSTATUSBAR() {
    if (!users_) return;
    statusText_ = "Neu: " + rt::trim(users_->fieldGet("UNameNeu").asString()) + "/" +
                  dateText(users_->fieldGet("UDatumNeu")) +
                  " - Änderung: " + rt::trim(users_->fieldGet("UNameAend").asString()) + "/" +
                  dateText(users_->fieldGet("UDatumAend"));
    if (gui::ShellWindow* main = shell(); main != nullptr && main->statusBar() != nullptr)
        main->statusBar()->setMessage(statusText_);
}

void DTASTAMMANWENDER::CELLSELECT(const grid::BrowserEvent&) {
    REFRESHSTATUSBAR();
}

void DTASTAMMANWENDER::CELLDOUBLECLICK(const grid::BrowserEvent&) {
    PSHANWENDERBEARBEITEN();
}

// Needs an open user table, which the callers check first. After true the caller owes an unlock;
// after false there is nothing to release.
bool DTASTAMMANWENDER::lockCurrentRow() {
    if (users_->rlock()) return true;
    gui::infoBox(this, "Netzwerkmeldung",
                 "Der aktuelle Datensatz wird gerade durch einen anderen\r\n"
                 "Benutzer bearbeitet und kann daher nicht geöffnet werden!");
    return false;
}

// No row is locked here, since the dialog edits no existing row in this mode.
void DTASTAMMANWENDER::PSHANWENDERNEU() {
    if (!CHECKRECHTE("STAMMANWENDER", "FN")) {
        KEINZUGRIFF(this, "Anlegen von Anwenderstammdaten");
        return;
    }
    if (!users_ || !rights_) return;
    DLGSTAMMANWENDER dialog(this, *users_, *rights_, DLGSTAMMANWENDER::Mode::NEU);
    dialog.show();
}

void DTASTAMMANWENDER::PSHANWENDERBEARBEITEN() {
    if (!CHECKRECHTE("STAMMANWENDER", "FW")) {
        KEINZUGRIFF(this, "Ändern von Anwenderstammdaten");
        return;
    }
    if (!users_ || !rights_ || users_->eof()) return;
    // Kept so that the unlock names the locked row, wherever the server stands once the dialog is
    // done.
    const std::uint32_t record = users_->recNo();
    if (!lockCurrentRow()) return;
    {
        // The inner block destroys the dialog before the unlock, so its destructor still runs
        // while the row is locked.
        DLGSTAMMANWENDER dialog(this, *users_, *rights_, DLGSTAMMANWENDER::Mode::BEARBEITEN);
        dialog.show();
    }
    users_->unlock(record);
}

// Whatever can refuse without a lock (right, tables, no current row, administrator) is tested
// before lockCurrentRow. After the lock the code runs down to the unlock at the end, also when the
// question is not answered with 1.
void DTASTAMMANWENDER::PSHANWENDERLOESCHEN() {
    if (!CHECKRECHTE("STAMMANWENDER", "FD")) {
        KEINZUGRIFF(this, "Löschen von Anwenderstammdaten");
        return;
    }
    if (!users_ || !rights_ || users_->eof()) return;
    const std::uint32_t record = users_->recNo();
    // Read while the row still exists: the number is needed later to find the rights rows and to
    // word the failure message.
    const std::string userNr = users_->fieldTrimmed("UserNr");
    if (isAdministratorNr(userNr)) {
        gui::infoBox(this, "Hinweis",
                     "Der aktuelle Datensatz beinhaltet die Administratordaten\r\n"
                     "und kann daher nicht gelöscht werden!");
        return;
    }
    if (!lockCurrentRow()) return;
    const std::string description =
        "Anwender " + userNr + " " + rt::trim(users_->fieldGet("Username").asString());
    // Without an answer the optional is empty and compares unequal to 1, so nothing is deleted.
    const std::optional<int> answer = fw::runDialog("DLGLOESCHEN", this, {rt::Value(description)});
    if (answer == 1) {
        std::string failure;
        std::string then = "Bitte versuchen Sie es gleich noch einmal.";
        {
            // The rights and the row go as one change of the commission tables: a kill leaves
            // the user whole or gone.
            const CollectedTableErrors errors;
            dbf::ChangeSet change(fw::userChanges(os::parentFolder(users_->path())));
            if (change.begin() != dbf::ChangeBegin::Ready) {
                // The refusal says what to do about a full disk itself.
                failure = fw::changeRefusal(change);
                if (change.diskFull()) then.clear();
            } else if (!removeRightsOf(*rights_, userNr) || errors.any()) {
                // A write that failed on the way fails the deletion, even where a later one
                // made up for it: nothing of it stays.
                failure = usersWriteFailure(errors, "ProvRech.dbf");
            } else if (!removeUserRow(*users_, record) || errors.any() || !change.commit()) {
                // Covers a row that could not be removed, an error collected on the way and a
                // failed commit. The || chain stops at the first of them, so commit is not called
                // once something has gone wrong.
                failure = usersWriteFailure(errors, "ProvUser.dbf", change.diskFull());
            }
            if (!failure.empty()) {
                // Both servers drop their pending writes while the change set is still alive, as
                // the failure may have come after rights rows were already removed.
                rights_->discardChanges();
                users_->discardChanges();
            }
            if (!failure.empty() && !then.empty())
                then = usersTryAgain(errors, change.diskFull(), then);
        }
        // Runs after the block, when the change set has ended, so the list is redrawn and the
        // message shown with the outcome settled.
        users_->skip(0);
        REFRESHBROWSER();
        if (!failure.empty())
            gui::infoBox(this, "Hinweis",
                         "Der Anwender " + userNr + " wurde nicht gelöscht:\r\n" + failure +
                             (then.empty() ? std::string() : "\r\n" + then));
    }
    users_->unlock(record);
}

void DTASTAMMANWENDER::PSHOK() {
    close();
}

void DTASTAMMANWENDER::PSHABBRECHEN() {
    DESTRUCT();
    close();
}

void DTASTAMMANWENDER::CLOSE(const gui::Event& event) {
    DESTRUCT();
    DTASTAMMANWENDER_VO::CLOSE(event);
}

// May run several times, from PSHABBRECHEN, CLOSE and the destructor: after the first run the
// pointers are null and later calls find nothing to close.
void DTASTAMMANWENDER::DESTRUCT() {
    // The grid holds the raw server pointer, so it is detached before the server is closed and
    // destroyed. The cast states which pointer type Use is called with.
    if (grid::Browser* browser = BBANWENDER()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    if (users_) users_->close();
    if (rights_) rights_->close();
    users_.reset();
    rights_.reset();
}

}  // namespace prov
