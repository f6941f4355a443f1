// The customer window's protocol page: the contracts in protocol states and their text blocks.
#include "main/protocols/tabprotokoll.h"

#include <QFontMetrics>
#include <QWidget>

#include "framework/changegroups.h"
#include "framework/dbowner.h"
#include "framework/mendata.h"
#include "framework/windowchange.h"
#include "main/customers/pagerules.h"
#include "main/documents/register.h"
#include "main/protocols/dlgarchivzeigen.h"
#include "main/protocols/protocoldialogs.h"
#include "main/protocols/subproto.h"
#include "main/schema/tabledecl.h"
#include "main/shell/iconclasses.h"
#include "main/shell/livstyle.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/cursor.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace protocols {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kNameFont{"MS Sans Serif", 10, true};

// PLATZHALTER103 only reserves the area of the text-block panel, which is put there when the page
// is built. FIRMA lies on the same spot as OPMANN and OPFRAU, so showHeader must never show it
// together with them.
constexpr gui::ControlRow kTabprotokollRows[] = {
    {.id = 100,
     .kind = ControlKind::ListView,
     .name = "LISTVIEW1",
     .x = 2,
     .y = 25,
     .width = 74,
     .height = 196},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTNAME",
     .text = "Name",
     .x = 65,
     .y = 1,
     .width = 300,
     .height = 20,
     .font = &kNameFont},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 437,
     .y = 237,
     .width = 53,
     .height = 12},
    {.id = 103,
     .kind = ControlKind::FixedText,
     .name = "PLATZHALTER103",
     .x = 78,
     .y = 25,
     .width = 411,
     .height = 196},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHPREVIEW",
     .text = "Spartendetail",
     .x = 2,
     .y = 237,
     .width = 60,
     .height = 12},
    {.id = 105,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERTRAG",
     .x = 300,
     .y = 3,
     .width = 100,
     .height = 12},
    {.id = 106,
     .kind = ControlKind::PushButton,
     .name = "PSHARCHIVIEREN",
     .text = "Archivieren",
     .x = 300,
     .y = 237,
     .width = 60,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::PushButton,
     .name = "PSHARCHIVZEIGEN",
     .text = "Archiv zeigen",
     .x = 366,
     .y = 237,
     .width = 60,
     .height = 12},
    {.id = 108,
     .kind = ControlKind::FixedText,
     .name = "TXTAKTUELL",
     .text = "Aktuell:",
     .x = 14,
     .y = 226,
     .width = 460,
     .height = 9},
    {.id = 109,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPPFEIL",
     .x = 2,
     .y = 226,
     .width = 10,
     .height = 9,
     .bitmap = "pfeil"},
    {.id = 110,
     .kind = ControlKind::FixedBitmap,
     .name = "OPFRAU",
     .x = 13,
     .y = 3,
     .width = 10,
     .height = 15,
     .bitmap = "opfrau"},
    {.id = 111,
     .kind = ControlKind::FixedBitmap,
     .name = "OPMANN",
     .x = 3,
     .y = 3,
     .width = 10,
     .height = 15,
     .bitmap = "opmann"},
    {.id = 112,
     .kind = ControlKind::FixedBitmap,
     .name = "FIRMA",
     .x = 3,
     .y = 3,
     .width = 33,
     .height = 15,
     .bitmap = "Firma"},
    {.id = 113,
     .kind = ControlKind::FixedBitmap,
     .name = "KVVERM",
     .x = 3,
     .y = 0,
     .width = 26,
     .height = 24,
     .style = gui::style::Hidden,
     .bitmap = "KVVERM"},
    {.id = 114,
     .kind = ControlKind::FixedBitmap,
     .name = "DIVIR",
     .x = 3,
     .y = 0,
     .width = 40,
     .height = 24,
     .style = gui::style::Hidden,
     .bitmap = "DIVIR"},
    {.id = 115,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPPFEIL2",
     .x = 476,
     .y = 226,
     .width = 10,
     .height = 9,
     .bitmap = "pfeil2"},
    {.id = 116,
     .kind = ControlKind::PushButton,
     .name = "PSHSELEKTION",
     .text = " ",
     .x = 468,
     .y = 1,
     .width = 22,
     .height = 20,
     .tooltip = "Selektion der Vertragszustände"},
};

constexpr gui::FormSpec kTabprotokollForm{.name = "tabProtokoll_vo",
                                          .caption = " Protokoll ",
                                          .width = 492,
                                          .height = 254,
                                          .font = {"MS Sans Serif", 8},
                                          .controls = kTabprotokollRows};

// The width is in characters and is turned into pixels when the columns are built.
struct Column {
    const char* field;
    const char* caption;
    int width;
};
// The order is a contract between three places: BUILDLISTVIEWITEMS fills the cells in this order,
// and LISTVIEWITEMCHANGED reads them back by the positions 0 to 4. Moving or inserting a column
// means changing both.
constexpr Column kColumns[] = {{"VERSSPARTE", "Verssparte", 12},
                               {"GESELL", "Gesell", 10},
                               {"VERSNR", "VersNr", 10},
                               {"V_NR", "V_Nr", 3},
                               {"RISIKOBEZ", "Risikobez", 15}};

}  // namespace

// --- TABPROTOKOLL_VO ---------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABPROTOKOLL_VO, fw::TABTAB)

const gui::FormSpec& TABPROTOKOLL_VO::form() {
    return kTabprotokollForm;
}

// The panel is created here, before the TABPROTOKOLL part of the object exists. It may therefore
// be placed and shown, but must not yet be asked for anything that goes through its page.
TABPROTOKOLL_VO::TABPROTOKOLL_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    gui::buildForm(*this, kTabprotokollForm);
    setCaption(" Protokoll ");
    panel_ = new SUBPROTO(this);
    panel_->deleteWhenDestroyed();
    // The panel takes over position and size of the placeholder, so moving that row in the form
    // table moves the panel too. The geometry is read before the placeholder is hidden.
    if (gui::Control* spot = control("PLATZHALTER103")) {
        const gui::Rect r = spot->geometry();
        spot->hide();
        panel_->setOrigin(r.origin());
        panel_->setClientSize(r.size());
    }
    panel_->show();
}

// --- TABPROTOKOLL ------------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(TABPROTOKOLL, TABPROTOKOLL_VO, {"PSHOK", &TABPROTOKOLL::PSHOK},
                     {"PSHPREVIEW", &TABPROTOKOLL::PSHPREVIEW},
                     {"PSHARCHIVIEREN", &TABPROTOKOLL::PSHARCHIVIEREN},
                     {"PSHARCHIVZEIGEN", &TABPROTOKOLL::PSHARCHIVZEIGEN0},
                     {"PSHSELEKTION", &TABPROTOKOLL::PSHSELEKTION},
                     {"DATENSATZDRUCKEN", &TABPROTOKOLL::DATENSATZDRUCKEN},
                     {"REFRESH", &TABPROTOKOLL::REFRESH},
                     {"REFRESHTEXTE", &TABPROTOKOLL::REFRESHTEXTE},
                     {"REFRESHTXTAKTUELL", &TABPROTOKOLL::REFRESHTXTAKTUELL},
                     {"DELETELISTVIEWITEMS", &TABPROTOKOLL::DELETELISTVIEWITEMS},
                     {"BUILDLISTVIEWITEMS", &TABPROTOKOLL::BUILDLISTVIEWITEMS})

TABPROTOKOLL::TABPROTOKOLL(gui::Window* owner, int id, dbf::DbServer* server)
    : TABPROTOKOLL_VO(owner, id, server),
      oProto_(std::make_unique<dbf::DbServer>()),
      oProtbezA_(std::make_unique<dbf::DbServer>()),
      oProtbezI_(std::make_unique<dbf::DbServer>()),
      oVertrag_(std::make_unique<dbf::DbServer>()),
      oDokVW_(std::make_unique<dbf::DbServer>()),
      oSelekt_(std::make_unique<dbf::DbServer>()) {
    aDruckAuswahl_ = rt::Value::array();
    // A mere starting value: BUILDSELEKTIONALTERNATIV replaces it before the list is built and
    // before a protocol is archived.
    aSelektion_.fill("X");
    // The tables must be open before the rest runs, since setSelectionPicture reads the selection
    // record and REFRESHTEXTE searches both text-block tables.
    open();
    control("CMBVERTRAG")->hide();
    setSelectionPicture();
    gui::ListView& view = list();
    view.setContextMenu(std::make_unique<fw::MENDATA>());
    view.setImageList(shell::contractStateIcons());
    BUILDLISTVIEWCOLUMNS();
    ADDEXSTYLE(view, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
    REFRESHTEXTE();
}

// The link to the customer server is undone first. That server is not among the tables closed
// here, because it was handed in from outside; only the page's own six are, and those that never
// opened are passed over.
TABPROTOKOLL::~TABPROTOKOLL() {
    UNLINKSERVER();
    for (auto* t : {oProto_.get(), oProtbezA_.get(), oProtbezI_.get(), oVertrag_.get(),
                    oDokVW_.get(), oSelekt_.get()})
        if (t->used()) t->close();
}

// An index is attached only to a table that opened. A table that fails to open stays unused
// without stopping the others; the list, for instance, then remains empty.
void TABPROTOKOLL::open() {
    const fw::TableFolders folders = shell::programFolders();
    const auto in = [&](std::string_view name) { return folders.inProgram(name); };
    if (oProto_->open(in("Protokol.dbf"))) oProto_->setIndex(in("Protokol.ntx"));
    oProtbezA_->open(in("ProtbezA.dbf"));
    oProtbezI_->open(in("Protbezi.dbf"));
    if (oVertrag_->open(in("Vertrag.dbf"))) {
        // Only the first six contract indexes, as orders 1 to 6.
        for (int order = 1; order <= 6; ++order)
            oVertrag_->setIndex(in(schema::contractIndexFile(order)));
        // Order 1 is the one in which BUILDLISTVIEWITEMS seeks the customer number.
        oVertrag_->setOrder(1);
    }
    documents::openDocumentRegister(*oDokVW_, folders);
    // setSelectionPicture reads the current record without moving, so the table has to be put on
    // the protocol page's record here and again after its dialog.
    if (oSelekt_->open(in("Selekt.dbf"))) oSelekt_->goTo(kProtocolSelectionRecord);
}

gui::ListView& TABPROTOKOLL::list() const {
    return *control<gui::ListView>("LISTVIEW1");
}

// Gives the customer server only while it stands on a record, otherwise nullptr. Callers thus need
// one null test instead of checking for a missing, closed or exhausted table.
dbf::DbServer* TABPROTOKOLL::customer() const {
    dbf::DbServer* db = server();
    return db != nullptr && db->used() && !db->eof() ? db : nullptr;
}

// Without a current customer the result is an empty string. customerNumber passes this on, and
// BUILDLISTVIEWITEMS takes it as a reason to list nothing.
std::string TABPROTOKOLL::addressField(const char* name) const {
    dbf::DbServer* db = customer();
    return db != nullptr ? db->fieldText(name) : std::string();
}

std::string TABPROTOKOLL::customerNumber() const {
    return addressField("ADRESSNR");
}

// Takes the server from the owner if the owner is a DbOwner. If it is none, or has no server, the
// existing link stays as it was.
void TABPROTOKOLL::LINKSERVER() {
    auto* owns = dynamic_cast<fw::DbOwner*>(owner());
    dbf::DbServer* db = owns != nullptr ? owns->DB() : nullptr;
    if (db != nullptr) LINKSERVER(db);
}

void TABPROTOKOLL::setSelectionPicture() {
    // The type is tested before the value is read, so a field that is not logical counts as false.
    // FILTER goes before ALLE: if both are set the button shows SELEKTAKTIV, and if neither is set
    // SELEKTKEIN.
    const bool filter = oSelekt_->used() && !oSelekt_->eof() &&
                        oSelekt_->fieldGet("FILTER").isLogic() &&
                        oSelekt_->fieldGet("FILTER").asLogic();
    const bool all = oSelekt_->used() && !oSelekt_->eof() && oSelekt_->fieldGet("ALLE").isLogic() &&
                     oSelekt_->fieldGet("ALLE").asLogic();
    const char* picture = filter ? "SELEKTAKTIV" : all ? "SELEKTALLE" : "SELEKTKEIN";
    // The picture tells the state; the tooltip keeps saying what the button is for.
    control<gui::PushButton>("PSHSELEKTION")->setBitmap(picture);
}

void TABPROTOKOLL::BUILDLISTVIEWCOLUMNS() {
    gui::ListView& view = list();
    const QFontMetrics metrics(view.widget()->font());
    const int unit = metrics.horizontalAdvance(QLatin1Char('0'));
    // One extra character serves as margin. If a "0" is 6 pixels wide, the column of 12 characters
    // becomes 12 * 6 + 6 = 78 pixels wide.
    for (const Column& c : kColumns) view.addColumn(c.caption, c.width * unit + unit);
}

void TABPROTOKOLL::DELETELISTVIEWITEMS() {
    list().clear();
}

// Reads the selection afresh from the table each time, so that changes made in the selection
// dialog take effect. If the table is closed or too short to hold the record, the flags keep their
// default values, and selectedStates turns those into the list of states.
TABPROTOKOLL& TABPROTOKOLL::BUILDSELEKTIONALTERNATIV() {
    StateSelection flags{};
    if (oSelekt_->used() && oSelekt_->lastRec() >= kProtocolSelectionRecord) {
        oSelekt_->goTo(kProtocolSelectionRecord);
        flags = readSelection(*oSelekt_);
    }
    aSelektion_ = selectedStates(flags);
    return *this;
}

// Appends rows without clearing the list, so DELETELISTVIEWITEMS has to run first, as REFRESH
// does; called alone a second time it would show the contracts twice.
void TABPROTOKOLL::BUILDLISTVIEWITEMS() {
    const std::string number = rt::trim(customerNumber());
    BUILDSELEKTIONALTERNATIV();
    dbf::DbServer& contracts = *oVertrag_;
    if (number.empty() || !contracts.used()) return;
    // The loop stops at the first contract with another ADRESSNR, so it needs the order that keeps
    // a customer's contracts together. Another order would lose rows.
    contracts.setOrder(1);
    gui::ListView& view = list();
    for (contracts.seek(rt::Value(number));
         !contracts.eof() && rt::trim(contracts.fieldText("ADRESSNR")) == number;
         contracts.skip()) {
        const std::string state = contracts.fieldText("VERTRAG");
        // The state is compared as stored, untrimmed. A contract in an unselected state is
        // skipped, but the walk goes on to the customer's next one.
        if (!stateSelected(state, aSelektion_)) continue;
        const double vnr = contracts.fieldGet("V_NR").asNumber();
        const int row = view.addRow(
            {rt::trim(contracts.fieldText("VERSSPARTE")), rt::trim(contracts.fieldText("GESELL")),
             rt::trim(contracts.fieldText("VERSNR")), rt::ntrim(vnr, 0),
             rt::trim(contracts.fieldText("RISIKOBEZ"))},
            rt::Value(vnr));
        view.setRowImage(row, stateIcon(contracts.fieldText("GESELL"), state));
        // Clearing the list loses the selection, so the chosen contract is found again by its
        // number, which resetChosen leaves untouched. Zero counts as no number and selects
        // nothing.
        if (vnr == chosen_.vNr && vnr != 0) view.selectRow(row);
    }
}

void TABPROTOKOLL::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
}

// Single blanks mean that no contract is chosen; the panel and REFRESHTXTAKTUELL test for a blank
// line of insurance. The contract number is not reset here.
void TABPROTOKOLL::resetChosen() {
    chosen_.versSparte = " ";
    chosen_.gesell = " ";
    chosen_.versNr = " ";
    chosen_.risikoBez = " ";
}

// A salutation beginning with "Firma" or "An" marks a firm, which is shown with VNAME. Anyone else
// is shown with NNAME, and "Herr" gets an "n": "Herr" and "Muster" become "Herrn Muster". For
// persons both figures are visible, for firms only the firm's picture.
void TABPROTOKOLL::showHeader() {
    const std::string anrede = addressField("ANREDE");
    const bool firm = rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An");
    if (firm) {
        control("TXTNAME")->setText(rt::trim(anrede) + " " + rt::trim(addressField("VNAME")));
    } else {
        control("TXTNAME")->setText(rt::trim(anrede) +
                                    (rt::equalsPrefix(anrede, "Herr") ? "n" : "") + " " +
                                    rt::trim(addressField("NNAME")));
    }
    control("OPMANN")->setVisible(!firm);
    control("OPFRAU")->setVisible(!firm);
    control("FIRMA")->setVisible(firm);
    control("DIVIR")->hide();
    control("KVVERM")->hide();
}

// The order matters: the list needs the reset choice, REFRESHPROTOKOL puts the protocol table on
// its row, and REFRESHTXTAKTUELL then reads the adopted blocks from that row. NOTIFY and
// LISTVIEWITEMCHANGED keep to the same order.
void TABPROTOKOLL::show(gui::ShowState state) {
    TABPROTOKOLL_VO::show(state);
    showHeader();
    resetChosen();
    REFRESH();
    REFRESHTEXTE();
    REFRESHPROTOKOL();
    REFRESHTXTAKTUELL();
}

bool TABPROTOKOLL::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABPROTOKOLL_VO::NOTIFY(code, description);
    dbf::DbServer* db = server();
    // Only a move to a real record renews the page. When the server runs past either end, the page
    // keeps showing the former customer.
    if (customers::isRecordChange(code) && db != nullptr && db->used() && !db->eof() &&
        !db->bof()) {
        resetChosen();
        showHeader();
        REFRESH();
        REFRESHTEXTE();
        REFRESHPROTOKOL();
        REFRESHTXTAKTUELL();
    }
    return answer;
}

void TABPROTOKOLL::LISTVIEWITEMCHANGED(const gui::ListViewEvent& event) {
    // Deselecting a row raises the event too, and is ignored; the former choice thus survives the
    // clearing of the list in REFRESH.
    if (event.selected && event.item >= 0) {
        const gui::ListView& view = list();
        // The list holds trimmed texts, so they are padded again to fixed widths before they serve
        // as search keys. The number comes back from its text: the cell "7" gives 7.
        chosen_.versSparte = rt::padR(view.rowText(event.item, 0), 21);
        chosen_.gesell = rt::padR(view.rowText(event.item, 1), 15);
        chosen_.versNr = rt::padR(view.rowText(event.item, 2), 25);
        chosen_.vNr = rt::val(view.rowText(event.item, 3));
        chosen_.risikoBez = rt::padR(view.rowText(event.item, 4), 45);
        REFRESHTEXTE();
        REFRESHPROTOKOL();
        REFRESHTXTAKTUELL();
    }
    TABPROTOKOLL_VO::LISTVIEWITEMCHANGED(event);
}

void TABPROTOKOLL::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHPREVIEW();
    TABPROTOKOLL_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

// Does more than set captions: it leaves both tables on the rows from which the panel later copies
// a ticked block. The general row depends on the line of insurance alone, so contracts of one line
// share it, while the individual row is searched with the whole choice.
void TABPROTOKOLL::REFRESHTEXTE() {
    findGeneralRow(*oProtbezA_, chosen_.versSparte);
    for (int n = 1; n <= 8; ++n)
        panel().REFRESHTEXTEALLGEMEIN(blockCaption(oProtbezA_->fieldText(blockField(n, true))), n);
    findIndividualRow(*oProtbezI_, chosen_);
    for (int n = 1; n <= 8; ++n)
        panel().REFRESHTEXTEINDIVIDUELL(blockCaption(oProtbezI_->fieldText(blockField(n, false))),
                                        n);
}

void TABPROTOKOLL::REFRESHPROTOKOL() {
    // Without a contract or customer only the boxes are cleared. The protocol table is not moved
    // and may still stand on the former contract's row, so its contents must not be used then.
    if (!chosen_.chosen() || customer() == nullptr) {
        panel().UNCHECK();
        return;
    }
    findProtocolRow(*oProto_, customerNumber(), addressField("NNAME"), chosen_);
    panel().REFRESHPROTOKOL();
}

void TABPROTOKOLL::REFRESHTXTAKTUELL() {
    // With no contract chosen the codes are left empty rather than read, as the protocol table may
    // still stand on an earlier contract.
    const std::string codes =
        rt::isBlank(chosen_.versSparte) ? std::string() : adoptedCodes(*oProto_);
    // Insurer and policy number are joined without a separator; the padding of the insurer's name
    // keeps them apart.
    control("TXTAKTUELL")
        ->setText(chosen_.versSparte + " " + chosen_.gesell + rt::trim(chosen_.versNr) +
                  ";  gewählte Textbausteine: " + codes);
}

// The editor works on the page's own text table, on the row REFRESHTEXTE has found, so a contract
// must be selected first. Afterwards the captions are read again, which also puts both tables back
// on the rows of the chosen contract.
void TABPROTOKOLL::PSHEDIT(long block, bool general) {
    if (list().selectedRow() < 0) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst einen Vertrag an!");
        return;
    }
    DLGTEXTEDIT editor(this, general ? *oProtbezA_ : *oProtbezI_, block, general);
    editor.show();
    REFRESHTEXTE();
    REFRESH();
}

void TABPROTOKOLL::PSHARCHIVZEIGEN(int show) {
    DLGARCHIVZEIGEN dialog(this, customerNumber(), customer(), show);
    dialog.show();
    REFRESH();
}

void TABPROTOKOLL::PSHSELEKTION() {
    DLGPROTOKOLLSELEKTION dialog(this, *oSelekt_, "AdressProtokoll");
    dialog.show();
    // The dialog works on the same table object and may have moved it, so the record is restored
    // before the picture is read from it. The list follows last, since the new selection decides
    // which contracts it shows.
    if (oSelekt_->used() && oSelekt_->lastRec() >= kProtocolSelectionRecord)
        oSelekt_->goTo(kProtocolSelectionRecord);
    setSelectionPicture();
    REFRESH();
}

// The page is only a tab and does not close itself; it asks its owner to run the closing command.
void TABPROTOKOLL::PSHOK() {
    if (owner() != nullptr) owner()->runCommand("FENSTERSCHLIESSEN");
}

// All questions to the clerk come before the first write, so that declining any of them leaves the
// tables unchanged. The archive is then replaced, the customer marked and the change committed,
// and only after that is the result reported.
void TABPROTOKOLL::PSHARCHIVIEREN() {
    dbf::DbServer* address = customer();
    if (address == nullptr) return;
    // The selection is read again because it decides which contracts are archived, and the table
    // may have changed since the list was built.
    BUILDSELEKTIONALTERNATIV();
    const std::string name = customerName(*address);
    if (!confirm(this, "Archivieren",
                 "Möchten Sie das aktuell erstellte Protokoll von " + name + " jetzt archivieren?"))
        return;
    DLGARCHIVVERMITTNR broker(this);
    broker.show();
    // Closing the broker dialog by its frame cancels: an archive is never signed with an
    // earlier or an empty broker number.
    if (broker.chosen().empty()) return;
    CARCHIVVERMITTNR(broker.chosen());

    const std::string number = customerNumber();
    // The date is fetched once, so that search, deletion and writing concern the same archive even
    // if midnight passes while the overwrite question is open.
    const rt::Date today = rt::today();
    int written = 0;
    {
        // The inner block ends the wait cursor, the change and the archive table before the
        // closing messages appear, so none of them is held while a dialog waits for the clerk.
        gui::ScopedWaitCursor wait;
        dbf::DbServer archive;
        if (!openArchive(archive, shell::programFolders().programFolder())) return;
        const bool again = hasArchive(archive, number, today);
        if (again && !confirm(this, "Archivieren",
                              "Möchten Sie das bereits heute erstellte Protokoll von " + name +
                                  " jetzt überschreiben?")) {
            archive.close();
            return;
        }
        // Today's archive, the protocol rows and the customer's mark are one change: a kill
        // leaves the former archive or the new one, never a part of each.
        fw::WindowChange change(this, fw::contractChanges(shell::programFolders().programFolder()),
                                "Das Protokoll wurde nicht archiviert.");
        // Nothing has been written up to here, so leaving is harmless to the data.
        if (!change.ready()) return;
        // A customer has one archive per day. Without the deletion the new rows would join those
        // written earlier the same day.
        if (again) deleteArchive(archive, number, today);
        written = archiveProtocol(*oProto_, *oVertrag_, archive, number, aSelektion_,
                                  cArchivVermittNr_, today);
        // The mark is worked out from the archive table, so it must come after the deletion and
        // the writing; computed earlier it would describe the former state.
        address->fieldPut("PROTOZ", rt::Value(protocolMark(archive, number)));
        address->commit();
        // A failed commit leaves here, before the message that the protocol was archived.
        if (!change.commit()) return;
        archive.close();
    }
    if (written == 0) {
        gui::infoBox(this, "QUENDOR",
                     "Es wurde nichts archiviert: kein Vertrag des Kunden ist in einem der für "
                     "Protokolle gewählten Zustände.");
        return;
    }
    DLGARCHIVIERENOK done(this, "Protokoll wurde archiviert !");
    done.show();
    // If the clerk answers the closing dialog with result 1, the archive dialog opens at once.
    if (done.result() == 1) PSHARCHIVZEIGEN(1);
}

}  // namespace protocols
