// The dialog of one user: personal data and rights per area, each tick written at once.

#include "commission/shell/dlgstammanwender.h"
#include "commission/shell/tablesscrambler.h"

#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "commission/shell/usersforms.h"
#include "commission/shell/usersrules.h"
#include "framework/commission/fwwinregister.h"
#include "framework/gridbrush.h"
#include "framework/mltitel.h"
#include "platform/dbf/dbclient.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/colorcondition.h"
#include "platform/grid/column.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

namespace {

constexpr gui::Color kUsersdialogHeadline{0, 0, 147};

// The rights grid's flag columns: field, heading.
constexpr std::pair<const char*, const char*> kFlagColumns[] = {
    {"FR", "Anzeigen"}, {"FW", "Ändern"}, {"FN", "Neu"}, {"FD", "Löschen"}, {"FP", "Drucken"},
};

// The personal data: the edit and the member it shows.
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

}  // namespace

// Writes a tick set or cleared in the rights grid into its row at once, so that it stays
// whatever button ends the dialog.
class DLGSTAMMANWENDER::RightsWriter : public dbf::DbClient {
public:
    explicit RightsWriter(dbf::DbServer& rights) : rights_(rights) { rights_.registerClient(this); }
    ~RightsWriter() override {
        if (rights_.used()) rights_.unregisterClient(this);
    }
    bool notify(dbf::Notification code, const rt::Value&) override {
        if (code == dbf::Notification::FieldChange && !writing_) {
            writing_ = true;
            rights_.commit();
            writing_ = false;
        }
        return true;
    }

private:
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
        for (const char* item : {" ", "Frau", "Herr"}) salutation->addItem(item);
    }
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
    if (!finished_) finish(false);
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
        const int item = salutation->findItem(data.anrede.empty() ? " " : data.anrede);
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
    record_ = prov::NEUERANWENDER(*users_, *rights_, number_);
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
    if (!writer_) writer_ = std::make_unique<RightsWriter>(*rights_);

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
    area->Width(165);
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

void DLGSTAMMANWENDER::ANWENDERSPEICHERN() {
    ANWENDERDATEN data;
    for (const EditField& edit : kEdits) data.*edit.member = control(edit.control)->text();
    if (auto* salutation = control<gui::ComboBox>("CMBANREDE")) data.anrede = salutation->text();
    if (auto* change = control<gui::CheckBox>("CHKPWCHANGE")) data.pwChange = change->isChecked();
    if (record_ != 0 && users_->recNo() != record_) users_->goTo(record_);
    prov::ANWENDERSPEICHERN(*users_, data, mode_ == Mode::NEU);
}

void DLGSTAMMANWENDER::ANWENDERLOESCHEN() {
    if (number_ == 0) return;
    if (users_->goTo(record_) && users_->deleteRecord()) users_->commit();
    rights_->clearFilter();
    deleteRightsOf(*rights_, std::to_string(number_));
    rights_->commit();
    number_ = 0;
}

void DLGSTAMMANWENDER::PSHOK() {
    if (rt::trim(control("SLEUSERNAME")->text()).empty()) {
        gui::infoBox(this, "Hinweis", "Der Username darf nicht leer bleiben!");
        control("SLEUSERNAME")->setFocus();
        return;
    }
    finish(true);
    endDialog(1);
}

void DLGSTAMMANWENDER::PSHABBRECHEN() {
    finish(false);
    endDialog(2);
}

void DLGSTAMMANWENDER::destroy() {
    if (!finished_) finish(false);
    DLGSTAMMANWENDER_VO::destroy();
}

void DLGSTAMMANWENDER::finish(bool save) {
    if (finished_) return;
    finished_ = true;
    if (save) {
        ANWENDERSPEICHERN();
    } else if (mode_ == Mode::NEU) {
        ANWENDERLOESCHEN();
    }
    DESTRUCT();
    if (owner() != nullptr) owner()->runCommand("REFRESHBROWSER");
}

void DLGSTAMMANWENDER::DESTRUCT() {
    if (grid::Browser* browser = BBRECHTE()) browser->Use(static_cast<dbf::DbServer*>(nullptr));
    writer_.reset();
    if (rights_ != nullptr) rights_->clearFilter();
    users_ = nullptr;
    rights_ = nullptr;
}

}  // namespace prov
