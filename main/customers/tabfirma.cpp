// The firm page of the customer window: a firm customer's company data and its contact persons.
#include "main/customers/tabfirma.h"

#include "framework/dbowner.h"
#include "framework/tabstandard.h"
#include "main/customers/addressdeletion.h"
#include "main/customers/dlgfirmaneu.h"
#include "main/customers/lookuplists.h"
#include "main/customers/managingdirectors.h"
#include "main/customers/pagerules.h"
#include "main/customers/subfirma.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/runtime/strings.h"

namespace customers {

namespace {

using gui::ControlKind;

// Stands at namespace scope because the rows below hold its address, and a constexpr table can
// only point to an object with static storage.
constexpr gui::FontSpec kTabfirmaBold{"MS Sans Serif", 8, true};

// The names are the link to the code: setTitle looks up TXT1, RECHTSFORMREFRESH looks up
// RECHTSFORM, and the two buttons carry the names of their commands in the command table. A name
// changed here has to change there too. Row 116 marks the place of the contact grid, which the
// constructor of TABFIRMA_VO creates under the same id.
constexpr gui::ControlRow kTabfirmaRows[] = {
    {.id = 100,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "Firma...",
     .x = 40,
     .y = 8,
     .width = 300,
     .height = 10,
     .font = &kTabfirmaBold},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "Rechtsform:",
     .x = 8,
     .y = 38,
     .width = 90,
     .height = 8},
    {.id = 102,
     .kind = ControlKind::ComboBox,
     .name = "RECHTSFORM",
     .x = 100,
     .y = 36,
     .width = 120,
     .height = 12,
     .style = gui::style::Sorted | gui::style::Editable},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "TXT3",
     .text = "Handelsregister#:",
     .x = 8,
     .y = 54,
     .width = 90,
     .height = 8},
    {.id = 104,
     .kind = ControlKind::SingleLineEdit,
     .name = "HRNR",
     .x = 100,
     .y = 52,
     .width = 120,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 105,
     .kind = ControlKind::FixedText,
     .name = "TXT5",
     .text = "Gründungsjahr:",
     .x = 8,
     .y = 70,
     .width = 90,
     .height = 8},
    {.id = 106,
     .kind = ControlKind::SingleLineEdit,
     .name = "GRJAHR",
     .x = 100,
     .y = 68,
     .width = 40,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT7",
     .text = "Umsatz/Gewinn:",
     .x = 250,
     .y = 38,
     .width = 100,
     .height = 8},
    {.id = 108,
     .kind = ControlKind::SingleLineEdit,
     .name = "UMSATZ",
     .x = 352,
     .y = 36,
     .width = 62,
     .height = 12},
    {.id = 109,
     .kind = ControlKind::SingleLineEdit,
     .name = "BGEWINN",
     .x = 418,
     .y = 36,
     .width = 62,
     .height = 12},
    {.id = 110,
     .kind = ControlKind::FixedText,
     .name = "TXT4",
     .text = "Mitarbeiter:",
     .x = 250,
     .y = 54,
     .width = 100,
     .height = 8},
    {.id = 111,
     .kind = ControlKind::SingleLineEdit,
     .name = "MITARBZAHL",
     .x = 352,
     .y = 52,
     .width = 40,
     .height = 12},
    {.id = 112,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT5",
     .text = "freie Mitarbeiter:",
     .x = 250,
     .y = 70,
     .width = 100,
     .height = 8},
    {.id = 113,
     .kind = ControlKind::SingleLineEdit,
     .name = "MAFREI",
     .x = 352,
     .y = 68,
     .width = 40,
     .height = 12},
    {.id = 114,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT6",
     .text = "angestellte Mitarbeiter:",
     .x = 250,
     .y = 86,
     .width = 100,
     .height = 8},
    {.id = 115,
     .kind = ControlKind::SingleLineEdit,
     .name = "MAFEST",
     .x = 352,
     .y = 84,
     .width = 40,
     .height = 12},
    {.id = 116,
     .kind = ControlKind::CustomControl,
     .name = "SUBFIRMA",
     .x = 4,
     .y = 103,
     .width = 483,
     .height = 147},
    {.id = 117,
     .kind = ControlKind::PushButton,
     .name = "PSHGF",
     .text = "Ansprechpartner Neu/Bearbeiten",
     .x = 8,
     .y = 84,
     .width = 140,
     .height = 14},
    {.id = 118,
     .kind = ControlKind::PushButton,
     .name = "PSHRECHTSFORM",
     .text = "...",
     .x = 222,
     .y = 36,
     .width = 14,
     .height = 12},
    {.id = 119,
     .kind = ControlKind::FixedBitmap,
     .x = 6,
     .y = 4,
     .width = 30,
     .height = 24,
     .bitmap = "Firma"},
};

constexpr gui::FormSpec kTabfirmaForm{.name = "TABFIRMA_VO",
                                      .caption = "tabWindow Caption",
                                      .width = 492,
                                      .height = 254,
                                      .font = {"MS Sans Serif", 8},
                                      .controls = kTabfirmaRows};

}  // namespace

// --- TABFIRMA_VO --------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABFIRMA_VO, fw::TABTAB)

const gui::FormSpec& TABFIRMA_VO::form() {
    return kTabfirmaForm;
}

// Builds the layout and the contact grid in the base, so that contactList() already refers to a
// grid when the constructors of TABFIRMA run.
TABFIRMA_VO::TABFIRMA_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    gui::buildForm(*this, kTabfirmaForm);
    oSubFirma_ = new SUBFIRMA(this, 116);
    // The page keeps a plain pointer and has no delete of its own for the grid; this call ties the
    // deletion of the object to the destruction of the control.
    oSubFirma_->deleteWhenDestroyed();
    oSubFirma_->show();
}

TABFIRMA_VO::~TABFIRMA_VO() = default;

// --- TABFIRMA -----------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABFIRMA, TABFIRMA_VO, {"PSHGF", &TABFIRMA::PSHGF},
                     {"PSHRECHTSFORM", &TABFIRMA::PSHRECHTSFORM},
                     {"RECHTSFORMREFRESH", &TABFIRMA::RECHTSFORMREFRESH},
                     {"EXPOSE", &TABFIRMA::EXPOSE})

TABFIRMA::TABFIRMA(gui::Window* owner, int id, dbf::DbServer* server)
    : TABFIRMA_VO(owner, id, server), folders_(programFolders()) {
    init();
}

// Gives the base no id and no server, so its defaults 0 and nullptr apply. The page gets its data
// when LINKSERVER runs.
TABFIRMA::TABFIRMA(gui::Window* owner, const fw::TableFolders& folders)
    : TABFIRMA_VO(owner), folders_(folders) {
    init();
}

// Members are destroyed after this body, so the grid lets go of the contact table while oAdressG_
// still exists.
TABFIRMA::~TABFIRMA() {
    contactList().USE(nullptr);
}

// The common end of both constructors. It reads the legal forms through folders_, so it must run
// in the body, after the initializer list has set that member.
void TABFIRMA::init() {
    FIELDKEYS(true);
    RECHTSFORMREFRESH();
}

// Brings the data to the page in a fixed order: link the owner's server, open the contacts if
// needed, relate them, hand them to the grid, then announce the record. An owner that is no
// DbOwner counts as one without a server.
void TABFIRMA::LINKSERVER() {
    const auto* owner = dynamic_cast<const fw::DbOwner*>(this->owner());
    dbf::DbServer* db = owner != nullptr ? owner->DB() : nullptr;
    // Runs before the test below, so the base is also told when there is no server, instead of
    // keeping an earlier one.
    TABTAB::LINKSERVER(db);
    if (db == nullptr || !db->used()) return;
    // The table is opened into a local pointer and kept only when both the file and its index are
    // open. After a failure oAdressG_ stays null, the rest of the linking is skipped, and the next
    // call tries again.
    if (!oAdressG_) {
        auto contacts = std::make_unique<dbf::DbServer>();
        // Counted before the attempt, so a failed opening counts as well.
        ++opens_;
        if (!contacts->open(folders_.inProgram("AdressG.dbf")) ||
            !contacts->setIndex(folders_.inProgram("AdressG.ntx")))
            return;
        oAdressG_ = std::move(contacts);
    }
    db->setSelectiveRelation(*oAdressG_, "ADRESSNR");
    // The relation is set before the grid gets the table, so the rows it reads are already limited
    // to the customer in front.
    contactList().USE(oAdressG_.get());
    contactList().SETSTANDARDSTYLE(0);
    contactList().REFRESHBROWSER();
    // Comes last, so that NOTIFY sets the enabled state and the title for the current record
    // without waiting for the user to move to another one.
    db->notify(dbf::Notification::RecordChange);
}

// Without a server the answer is false. A true answer therefore also tells setTitle that it may
// read the server.
bool TABFIRMA::isFirm() {
    return server() != nullptr && isFirmSalutation(server()->fieldText("ANREDE"));
}

// Pass true only when isFirm() said so, because that branch uses the server unchecked. ANREDE
// "Firma  " and VNAME "Muster GmbH " give "Firma Muster GmbH"; with an empty VNAME the outer trim
// removes the joining blank and leaves "Firma".
void TABFIRMA::setTitle(bool firm) {
    gui::Control* title = control("TXT1");
    if (firm)
        title->setText(rt::trim(rt::trim(server()->fieldText("ANREDE")) + " " +
                                rt::trim(server()->fieldText("VNAME"))));
    else
        title->setText("");
}

// The base handles the notification first, and its answer is returned unchanged whatever this page
// does afterwards.
bool TABFIRMA::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool result = TABFIRMA_VO::NOTIFY(code, description);
    if (server() == nullptr) return result;
    switch (code) {
        case dbf::Notification::RecordChange:
        case dbf::Notification::GoBottom:
        case dbf::Notification::GoTop:
        case dbf::Notification::Append: {
            const bool firm = isFirm();
            // There is no filter by kind, so labels and buttons follow the firm state together
            // with the edits.
            for (gui::Control* c : CONTROLS()) c->setEnabled(firm);
            setTitle(firm);
            break;
        }
        // An edit can change the salutation or name that form the title. The enabled state is left
        // alone: when ANREDE goes from "Firma" to "Herr", the title empties at once, but the
        // controls stay enabled until the next record notification.
        case dbf::Notification::FieldChange:
            setTitle(isFirm());
            break;
        default:
            break;
    }
    return result;
}

void TABFIRMA::show(gui::ShowState state) {
    TABFIRMA_VO::show(state);
    EXPOSE();
}

void TABFIRMA::EXPOSE() {
    contactList().REFRESHBROWSER();
}

// Does nothing while the contact table is not open. The customer number is copied before the
// dialog runs, so the list and the seek afterwards use the same customer the dialog was opened
// for.
void TABFIRMA::PSHGF() {
    if (!oAdressG_ || server() == nullptr) return;
    const std::string number = server()->fieldText("ADRESSNR");
    DLGFIRMANEU dialog(this, *oAdressG_, number, folders_);
    dialog.show();
    if (dialog.result() != 1) return;
    EXPOSE();
    const rt::Value list = managingDirectorsList(*oAdressG_, number);
    // Looks up the customer's number again once the list is built, so that the contact table is
    // positioned by this customer and not by wherever the list building ended.
    oAdressG_->seek(rt::Value(number));
    oAdressG_->commit();
    // The list must be stored before the notification below, so that a page reading GF while it
    // redraws finds the new one.
    GETSETGLOBAL("GF", list);
    server()->notify(dbf::Notification::RecordChange);
}

// Does not touch the combo box itself. RECHTSFORMREFRESH refills it, and is in the command table
// so that it can be called by name once the table has been edited.
void TABFIRMA::PSHRECHTSFORM() {
    openLookupMaintenance(*this, "RFORM", folders_);
}

void TABFIRMA::RECHTSFORMREFRESH() {
    refillLookup(*control<gui::ComboBox>("RECHTSFORM"), folders_, "TabRForm");
}

// The grid is detached before the table closes, so it does not hold a closed server, and the base
// goes last because the grid is still needed here. oAdressG_ is null if the page was never linked
// or the opening failed.
void TABFIRMA::destroy() {
    contactList().USE(nullptr);
    if (oAdressG_) oAdressG_->close();
    TABFIRMA_VO::destroy();
}

void registerFirmClasses() {
    fw::registerPageClass<TABFIRMA>("TABFIRMA");
}

}  // namespace customers
