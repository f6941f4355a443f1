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
#include "platform/grid/arrayserver.h"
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
    if (mode_ == Mode::BEARBEITEN) record_ = users_->recNo();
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
    // Ended in a way no button or close box took: the list's servers are left as the list needs
    // them.
    if (!finished_) DESTRUCT();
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

void DLGSTAMMANWENDER::RECHTEANZEIGEN() {
    grid::Browser* browser = BBRECHTE();
    if (browser == nullptr) return;
    areaNames_.clear();
    if (mode_ == Mode::NEU) {
        // Nothing is stored before "&OK": the ticks wait in rows of their own, one per area.
        std::vector<grid::ArrayField> fields;
        for (const auto& [field, heading] : kFlagColumns) fields.push_back({field, 'L', 1, 0});
        std::vector<std::vector<rt::Value>> rows;
        for (const RECHTEBEREICH& area : RECHTEBEREICHE()) {
            rows.emplace_back(fields.size(), rt::Value(false));
            areaNames_[std::uint32_t(rows.size())] = std::string(area.name);
        }
        chosen_ = std::make_unique<grid::ArrayServer>(std::move(fields), std::move(rows));
        chosen_->goTop();
    } else {
        const std::string userNr = users_->fieldTrimmed("UserNr");
        rights_->setFilter(
            [userNr](dbf::DbServer& row) { return row.fieldTrimmed("UserNr") == userNr; });
        for (rights_->goTop(); !rights_->eof(); rights_->skip(1))
            areaNames_[rights_->recNo()] = plainFieldGet(*rights_, "Anzeige");
        rights_->goTop();
        if (!writer_) writer_ = std::make_unique<RightsWriter>(*this, *rights_);
    }

    browser->SuspendNotification();
    browser->CurrentMode(49);
    browser->RowHeight(20);
    browser->ViewLogicAs(1284);
    browser->Editable(true);
    if (chosen_)
        browser->Use(chosen_.get(), std::vector<std::string>{});
    else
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
    browser->ColorCondition().Add(chosen_ ? grid::ColorCondition("Server:RecNo%2==0", chosen_.get(),
                                                                 std::nullopt, fw::gridBrush())
                                          : grid::ColorCondition("Server:RecNo%2==0", rights_,
                                                                 std::nullopt, fw::gridBrush()));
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
    if (mode_ == Mode::NEU) {
        failure = saveNewUser(data);
        if (failure.empty()) return true;
    } else {
        const CollectedTableErrors errors;
        if (users_->recNo() != record_) users_->goTo(record_);
        if (users_->recNo() == record_ && prov::ANWENDERSPEICHERN(*users_, data, false))
            return true;
        failure = usersWriteFailure(errors, "ProvUser.dbf");
    }
    gui::infoBox(this, "Hinweis",
                 "Der Anwender wurde nicht gespeichert:\r\n" + failure +
                     "\r\nIhre Eingaben bleiben erhalten. Bitte versuchen Sie es gleich noch "
                     "einmal mit \"OK\".");
    return false;
}

std::string DLGSTAMMANWENDER::saveNewUser(const ANWENDERDATEN& data) {
    RECHTEWAHL ticks{};
    for (std::uint32_t row = 1; chosen_ && row <= chosen_->lastRec() && row <= ticks.size(); ++row)
        for (std::size_t kind = 0; kind < kRechteArten.size(); ++kind)
            ticks[row - 1][kind] = chosen_->valueAt(row, int(kind) + 1).asLogic();
    const CollectedTableErrors errors;
    // The row and its rights rows are one change of the users' group: a kill or a refused write
    // leaves no user, and never one without its rights.
    dbf::ChangeSet change(fw::userChanges(os::parentFolder(users_->path())));
    if (change.begin() != dbf::ChangeBegin::Ready) return fw::changeRefusal(change);
    std::string_view refused;
    record_ = prov::NEUERANWENDER(*users_, *rights_, data, ticks, number_, &refused);
    if (number_ != 0 && change.commit()) return {};
    number_ = 0;
    record_ = 0;
    change.takeBack();
    // No number drawn: another workstation held the user table for the whole wait.
    if (refused.empty() && errors.errors().empty()) return usersHeldElsewhere("ProvUser.dbf");
    return usersWriteFailure(errors, refused.empty() ? "ProvUser.dbf" : refused);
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
    finish(false);
    DLGSTAMMANWENDER_VO::destroy();
}

// Saves (or only ends) and hands the servers back; false, with the dialog still working, when
// the tables refused the save.
bool DLGSTAMMANWENDER::finish(bool save) {
    if (finished_) return true;
    if (save && !ANWENDERSPEICHERN()) return false;
    finished_ = true;
    DESTRUCT();
    if (owner() != nullptr) owner()->runCommand("REFRESHBROWSER");
    return true;
}

void DLGSTAMMANWENDER::DESTRUCT() {
    if (grid::Browser* browser = BBRECHTE()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    writer_.reset();
    chosen_.reset();
    if (rights_ != nullptr) rights_->clearFilter();
    users_ = nullptr;
    rights_ = nullptr;
}

}  // namespace prov
