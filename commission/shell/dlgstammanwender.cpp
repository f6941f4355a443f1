// The dialog of one user: personal data and rights per area, each tick written at once.

#include "commission/shell/dlgstammanwender.h"
#include "commission/shell/tablesscrambler.h"

#include <QTableView>

#include <algorithm>

#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/tableerrors.h"
#include "commission/shell/usersforms.h"
#include "commission/shell/usersrules.h"
#include "framework/changegroups.h"
#include "framework/commission/fwwinregister.h"
#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "framework/windowchange.h"
#include "platform/dbf/changeset.h"
#include "platform/os/paths.h"
#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

constexpr gui::Color kUsersdialogHeadline{0, 0, 147};

// The rights grid's flag columns: field, heading.
constexpr std::pair<const char*, const char*> kFlagColumns[] = {
    {"FR", "Anzeigen"}, {"FW", "Ändern"}, {"FN", "Neu"}, {"FD", "Löschen"}, {"FP", "Drucken"},
};

// The personal data: the edit and the member it shows (the form ties the edits the user's row
// holds as typed to their fields; the password is stored in another form).
struct EditField {
    const char* control;
    std::string ANWENDERDATEN::*member;
};

constexpr EditField kEdits[] = {
    {"SLEVNAME", &ANWENDERDATEN::vname},       {"SLENNAME", &ANWENDERDATEN::nname},
    {"SLETELEFON", &ANWENDERDATEN::telefon},   {"SLETELEFAX", &ANWENDERDATEN::telefax},
    {"SLEEMAIL", &ANWENDERDATEN::email},       {"SLEUSERNAME", &ANWENDERDATEN::username},
    {"SLEPASSWORT", &ANWENDERDATEN::passwort},
};

// The heading of a flag column, by field name.
std::string flagHeading(const rt::Value& field) {
    const std::string name = field.isSymbol() ? rt::upper(field.asSymbol().name()) : std::string();
    for (const auto& [column, heading] : kFlagColumns)
        if (name == column) return heading;
    return {};
}

}  // namespace

// Writes a tick set or cleared in the rights grid into its row at once, so that it stays
// whatever button ends the dialog. A tick that cannot be written is taken back: the row is read
// again, so that the grid shows what is stored, and the dialog says so.
class DLGSTAMMANWENDER::RightsWriter : public dbf::DbClient {
public:
    RightsWriter(DLGSTAMMANWENDER& dialog, dbf::DbServer& rights)
        : dialog_(dialog), rights_(rights) {
        rights_.registerClient(this);
    }
    ~RightsWriter() override {
        if (rights_.used()) rights_.unregisterClient(this);
    }
    bool notify(dbf::Notification code, const rt::Value& field) override {
        if (code != dbf::Notification::FieldChange || writing_) return true;
        writing_ = true;
        std::string failure;
        const std::uint32_t record = rights_.recNo();
        {
            const CollectedTableErrors errors;
            if (!rights_.commit()) {
                failure = usersWriteFailure(errors, "ProvRech.dbf");
                rights_.discardChanges();
                rights_.goTo(record);
            }
        }
        writing_ = false;
        if (!failure.empty()) dialog_.tellRightNotSaved(record, flagHeading(field), failure);
        return true;
    }

private:
    DLGSTAMMANWENDER& dialog_;
    dbf::DbServer& rights_;
    bool writing_ = false;
};

TARVIK_COMMAND_TABLE(DLGSTAMMANWENDER_VO, gui::DialogWindow)
TARVIK_COMMAND_TABLE(DLGSTAMMANWENDER, DLGSTAMMANWENDER_VO, {"PSHOK", &DLGSTAMMANWENDER::PSHOK},
                     {"PSHABBRECHEN", &DLGSTAMMANWENDER::PSHABBRECHEN})

DLGSTAMMANWENDER_VO::DLGSTAMMANWENDER_VO(gui::Window* owner) : gui::DialogWindow(owner, true) {
    fw::registerTitleBarClasses();
    grid::registerGridClasses();
    fwc::registerWinControls();
    gui::buildForm(*this, detail::dlgStammAnwenderForm());
    setResizable(false);
}

DLGSTAMMANWENDER::DLGSTAMMANWENDER(gui::Window* owner, dbf::DbServer& users, dbf::DbServer& rights,
                                   Mode mode)
    : DLGSTAMMANWENDER_VO(owner), mode_(mode), users_(&users), rights_(&rights) {
    fw::setTitleBar(*this, "CCUEBERSCHRIFT",
                    mode_ == Mode::NEU ? "Neuer Anwender" : "Anwender bearbeiten");
    if (auto* salutation = control<gui::ComboBox>("CMBANREDE")) {
        // The entry for no salutation is empty, not a blank: a blank shown would stand behind
        // what the clerk types into the box and count against its width, unseen.
        for (const char* item : {"", "Frau", "Herr"}) salutation->addItem(item);
    }
    // Typing stops at the fields' widths instead of the fields cutting it.
    gui::tieToFields(*this, *users_);
    ANWENDEREINLESEN();
    if (mode_ == Mode::NEU) NEUERANWENDER();
    record_ = mode_ == Mode::NEU ? record_ : users_->recNo();
    if (mode_ == Mode::BEARBEITEN && isAdministratorNr(users_->fieldGet("UserNr").asString())) {
        control("BBRECHTE")->hide();
        control("TXTADMIN")->show();
        return;
    }
    control("TXTADMIN")->hide();
    control("BBRECHTE")->show();
    RECHTEANZEIGEN();
}

DLGSTAMMANWENDER::~DLGSTAMMANWENDER() {
    if (finished_) return;
    // Ended in a way no button or close box took: what can be taken back quietly is, and the
    // list's servers are left as the list needs them.
    if (mode_ == Mode::NEU) removeNewUser();
    DESTRUCT();
}

grid::Browser* DLGSTAMMANWENDER::BBRECHTE() const {
    return control<grid::Browser>("BBRECHTE");
}

void DLGSTAMMANWENDER::ANWENDEREINLESEN() {
    auto* salutation = control<gui::ComboBox>("CMBANREDE");
    auto* change = control<gui::CheckBox>("CHKPWCHANGE");
    const ANWENDERDATEN data =
        mode_ == Mode::BEARBEITEN ? prov::ANWENDEREINLESEN(*users_) : ANWENDERDATEN{};
    if (salutation != nullptr) {
        // A stored blank salutation reads as one blank, which finds the empty entry.
        const int item = salutation->findItem(data.anrede);
        if (item >= 0)
            salutation->setCurrentItem(item);
        else
            salutation->setText(data.anrede);
    }
    for (const EditField& edit : kEdits) control(edit.control)->setText(data.*edit.member);
    if (mode_ == Mode::BEARBEITEN)
        control("SLEPASSWORT")->setToolTip("Leer lassen, um das bisherige Passwort zu behalten");
    if (change != nullptr) change->setValue(rt::Value(data.pwChange));
}

void DLGSTAMMANWENDER::NEUERANWENDER() {
    const CollectedTableErrors errors;
    // The user's row and its rights rows are one change of the commission tables: a kill leaves
    // the user whole or not there.
    dbf::ChangeSet change(fw::userChanges(os::parentFolder(users_->path())));
    if (change.begin() != dbf::ChangeBegin::Ready) {
        number_ = 0;
        record_ = 0;
        failure_ = fw::changeRefusal(change);
        return;
    }
    std::string_view refused;
    record_ = prov::NEUERANWENDER(*users_, *rights_, number_, &refused);
    if (number_ != 0 && !change.commit()) {
        number_ = 0;
        record_ = 0;
        refused = "ProvRech.dbf";
    }
    if (number_ == 0 && !refused.empty()) failure_ = usersWriteFailure(errors, refused);
}

void DLGSTAMMANWENDER::RECHTEANZEIGEN() {
    grid::Browser* browser = BBRECHTE();
    if (browser == nullptr) return;
    const std::string userNr = users_->fieldTrimmed("UserNr");
    rights_->setFilter(
        [userNr](dbf::DbServer& row) { return row.fieldTrimmed("UserNr") == userNr; });
    areaNames_.clear();
    for (rights_->goTop(); !rights_->eof(); rights_->skip(1))
        areaNames_[rights_->recNo()] = plainFieldGet(*rights_, "Anzeige");
    rights_->goTop();
    if (!writer_) writer_ = std::make_unique<RightsWriter>(*this, *rights_);

    browser->SuspendNotification();
    browser->CurrentMode(49);
    browser->RowHeight(20);
    browser->ViewLogicAs(1284);
    browser->Editable(true);
    browser->Use(rights_, std::vector<std::string>{});
    auto area = grid::Column::block(
        [this](std::vector<rt::Value>& args) {
            const auto recno = args.empty() ? 0u : std::uint32_t(args[0].asNumber());
            const auto found = areaNames_.find(recno);
            return rt::Value(found == areaNames_.end() ? std::string() : found->second);
        },
        "Modul");
    // As wide as the longest area's name ("Gesellschaften [Provisionseingang buchen]").
    int widest = 165;
    if (const QTableView* view = browser->view())
        for (const auto& [recno, name] : areaNames_)
            widest = std::max(widest, gui::cellWidth(*view, QString::fromStdString(name)));
    area->Width(widest);
    area->Editable(false);
    area->CaptionView({kUsersdialogHeadline, std::nullopt, grid::ColumnAlignment::Left});
    browser->OpenColumn(browser->AddColumn(std::move(area)));
    for (const auto& [field, heading] : kFlagColumns) {
        auto column = std::make_unique<grid::Column>(field);
        column->Caption(heading);
        column->Width(50);
        column->Editable(true);
        column->CaptionView({kUsersdialogHeadline, std::nullopt, grid::ColumnAlignment::Center});
        browser->OpenColumn(browser->AddColumn(std::move(column)));
    }
    browser->ColorCondition().Add(
        grid::ColorCondition("Server:RecNo%2==0", rights_, std::nullopt, fw::gridBrush()));
    browser->Recalculate();
    browser->ResetNotification();
    browser->Refresh();
}

bool DLGSTAMMANWENDER::ANWENDERSPEICHERN() {
    // A text the table cannot hold as typed (too long, a character it lacks) is refused in words
    // with the clerk in its field, before anything is written.
    const auto stored = [](const gui::Control& box) {
        return box.name() == "CMBANREDE" ? box.text() : rt::trim(box.text());
    };
    if (!gui::acceptTiedTexts(*this, *users_, {}, stored)) return false;
    ANWENDERDATEN data;
    for (const EditField& edit : kEdits) data.*edit.member = control(edit.control)->text();
    if (auto* salutation = control<gui::ComboBox>("CMBANREDE")) data.anrede = salutation->text();
    if (auto* change = control<gui::CheckBox>("CHKPWCHANGE")) data.pwChange = change->isChecked();
    std::string failure;
    {
        const CollectedTableErrors errors;
        if (record_ != 0 && users_->recNo() != record_) users_->goTo(record_);
        const bool onRow = record_ == 0 || users_->recNo() == record_;
        if (onRow && prov::ANWENDERSPEICHERN(*users_, data, mode_ == Mode::NEU)) return true;
        failure = usersWriteFailure(errors, "ProvUser.dbf");
    }
    gui::infoBox(this, "Hinweis",
                 "Der Anwender wurde nicht gespeichert:\r\n" + failure +
                     "\r\nIhre Eingaben bleiben erhalten. Bitte versuchen Sie es gleich noch "
                     "einmal mit \"OK\".");
    return false;
}

std::string DLGSTAMMANWENDER::removeNewUser() {
    if (number_ == 0) return {};
    const std::string userNr = std::to_string(number_);
    const CollectedTableErrors errors;
    // The row and its rights rows go as one change: the user stays whole or goes whole.
    dbf::ChangeSet change(fw::userChanges(os::parentFolder(users_->path())));
    if (change.begin() != dbf::ChangeBegin::Ready) return fw::changeRefusal(change);
    if (!removeUserRow(*users_, record_)) return usersWriteFailure(errors, "ProvUser.dbf");
    if (!removeRightsOf(*rights_, userNr) || !change.commit())
        return usersWriteFailure(errors, "ProvRech.dbf");
    number_ = 0;
    return {};
}

bool DLGSTAMMANWENDER::ANWENDERLOESCHEN() {
    const std::string failure = removeNewUser();
    if (failure.empty()) return true;
    if (grid::Browser* browser = BBRECHTE()) browser->Refresh();
    gui::infoBox(this, "Hinweis",
                 "Der neue Anwender konnte nicht wieder entfernt werden:\r\n" + failure +
                     "\r\nBitte versuchen Sie es gleich noch einmal mit \"Abbrechen\".");
    return false;
}

void DLGSTAMMANWENDER::tellRightNotSaved(std::uint32_t record, const std::string& kind,
                                         const std::string& failure) {
    const auto area = areaNames_.find(record);
    std::string what = "Das Recht";
    if (!kind.empty()) what += " \"" + kind + "\"";
    if (area != areaNames_.end()) what += " für \"" + area->second + "\"";
    gui::infoBox(this, "Hinweis",
                 what + " wurde nicht gespeichert:\r\n" + failure +
                     "\r\nDie Rechte werden so angezeigt, wie sie gespeichert sind.");
}

void DLGSTAMMANWENDER::PSHOK() {
    if (rt::trim(control("SLEUSERNAME")->text()).empty()) {
        gui::infoBox(this, "Hinweis", "Der Username darf nicht leer bleiben!");
        control("SLEUSERNAME")->setFocus();
        return;
    }
    if (finish(true)) endDialog(1);
}

void DLGSTAMMANWENDER::PSHABBRECHEN() {
    if (finish(false)) endDialog(2);
}

bool DLGSTAMMANWENDER::QUERYCLOSE(const gui::Event& event) {
    if (!DLGSTAMMANWENDER_VO::QUERYCLOSE(event)) return false;
    return finish(false);
}

void DLGSTAMMANWENDER::destroy() {
    if (!finished_ && !finish(false)) {
        // Ended from outside (the program closing): the dialog cannot stay, so the list's
        // servers are left as the list needs them; what could not be removed stays removable.
        finished_ = true;
        DESTRUCT();
    }
    DLGSTAMMANWENDER_VO::destroy();
}

// Saves (or for a new user, removes again) and hands the servers back; false, with the dialog
// still working, when the tables refused.
bool DLGSTAMMANWENDER::finish(bool save) {
    if (finished_) return true;
    if (save ? !ANWENDERSPEICHERN() : (mode_ == Mode::NEU && !ANWENDERLOESCHEN())) return false;
    finished_ = true;
    DESTRUCT();
    if (owner() != nullptr) owner()->runCommand("REFRESHBROWSER");
    return true;
}

void DLGSTAMMANWENDER::DESTRUCT() {
    if (grid::Browser* browser = BBRECHTE()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    writer_.reset();
    if (rights_ != nullptr) rights_->clearFilter();
    users_ = nullptr;
    rights_ = nullptr;
}

}  // namespace prov
