// The contract list page of the customer, insurer and broker windows, and its claims variant.
#include "main/contracts/tabvertraege.h"

#include <QPixmap>

#include "framework/changegroups.h"
#include "framework/columncaptions.h"
#include "framework/dlgspaltenwahl.h"
#include "framework/dtaabstract.h"
#include "framework/mendata.h"
#include "framework/shellhooks.h"
#include "framework/windowchange.h"
#include "main/contracts/contractcascade.h"
#include "main/contracts/customernames.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/dlgneuanlegen.h"
#include "main/customers/pagerules.h"
#include "main/schema/tabledecl.h"
#include "main/shell/globalstore.h"
#include "main/shell/iconclasses.h"
#include "main/shell/passwordstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/sharedlists.h"
#include "main/shell/shellpictures.h"
#include "platform/dbf/changeset.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/shellwindow.h"
#include "platform/os/paths.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;
namespace style = gui::style;
// Builds a list page from a table of controls and fills it from the contracts or the claims,
// according to the page kind. A change of the owner's record leads through takeUpOwnerRecord to
// REFRESH, which empties the list and reads it anew. rows_ holds the data and the list only an
// index into it, so the two are emptied together. Editing, claims and deletion start from the
// marked row, look its record up again in the table and end in REFRESH. markedNumber_ carries the
// chosen contract across these rebuilds.
constexpr gui::FontSpec kTabvertraegeBold{"MS Sans Serif", 8, true};

// The code finds these controls by name, as in control("PSHNEU"), so a name changed here must be
// changed there too. The five bitmaps at the end share the top right corner; setOwnerTitle shows
// those that suit the page and the record.
constexpr gui::ControlRow kTabvertraegeRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHBEARBEITEN",
     .text = "...Bearbeiten",
     .x = 304,
     .y = 213,
     .width = 62,
     .height = 14},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTNAME",
     .text = "Name",
     .x = 7,
     .y = 8,
     .width = 300,
     .height = 10,
     .font = &kTabvertraegeBold},
    {.id = 102,
     .kind = ControlKind::ListView,
     .name = "LISTVIEW1",
     .x = 7,
     .y = 28,
     .width = 478,
     .height = 170},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHSCHADEN",
     .text = "Schäden",
     .x = 372,
     .y = 230,
     .width = 62,
     .height = 14},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schliessen",
     .x = 444,
     .y = 230,
     .width = 44,
     .height = 14},
    {.id = 105,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "...Löschen",
     .x = 304,
     .y = 230,
     .width = 62,
     .height = 14},
    {.id = 106,
     .kind = ControlKind::RadioButton,
     .name = "RDBSPALTEN1",
     .text = "1",
     .x = 10,
     .y = 213,
     .width = 22,
     .height = 14,
     .style = style::Group},
    {.id = 107,
     .kind = ControlKind::RadioButton,
     .name = "RDBSPALTEN2",
     .text = "2",
     .x = 34,
     .y = 213,
     .width = 22,
     .height = 14},
    {.id = 108,
     .kind = ControlKind::RadioButton,
     .name = "RDBSPALTEN3",
     .text = "3",
     .x = 58,
     .y = 213,
     .width = 22,
     .height = 14},
    {.id = 109,
     .kind = ControlKind::RadioButton,
     .name = "RDBSPALTEN4",
     .text = "4",
     .x = 82,
     .y = 213,
     .width = 22,
     .height = 14},
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "PSHSPALTENWAHL",
     .text = "Spaltenwahl",
     .x = 13,
     .y = 230,
     .width = 70,
     .height = 14},
    {.id = 111,
     .kind = ControlKind::GroupBox,
     .name = "GRP1",
     .text = "Übersichten",
     .x = 7,
     .y = 202,
     .width = 116,
     .height = 48},
    {.id = 112,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERTRAG",
     .x = 166,
     .y = 210,
     .width = 88,
     .height = 12,
     .style = style::Sorted},
    {.id = 113,
     .kind = ControlKind::FixedText,
     .text = "Selektion:",
     .x = 128,
     .y = 212,
     .width = 36,
     .height = 8},
    {.id = 114,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "Sparte:",
     .x = 128,
     .y = 232,
     .width = 36,
     .height = 8},
    {.id = 115,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERSSPARTE",
     .x = 166,
     .y = 230,
     .width = 88,
     .height = 12,
     .style = style::Sorted},
    {.id = 116,
     .kind = ControlKind::RadioButton,
     .name = "RDBALLE",
     .text = "Alle",
     .x = 262,
     .y = 210,
     .width = 30,
     .height = 14,
     .style = style::Group,
     .tooltip = "Hier werden alle vorhandenen Verträge gelistet!"},
    {.id = 117,
     .kind = ControlKind::PushButton,
     .name = "PSHNEU",
     .text = "Neu anlegen",
     .x = 372,
     .y = 213,
     .width = 62,
     .height = 14},
    {.id = 118,
     .kind = ControlKind::GroupBox,
     .name = "GRP2",
     .text = "Vertrag/Deckungsauftrag/Altvertrag",
     .x = 298,
     .y = 202,
     .width = 142,
     .height = 48},
    {.id = 119,
     .kind = ControlKind::FixedBitmap,
     .name = "FIRMA",
     .x = 452,
     .y = 2,
     .width = 28,
     .height = 22,
     .bitmap = "Firma"},
    {.id = 120,
     .kind = ControlKind::FixedBitmap,
     .name = "OPFRAU",
     .x = 450,
     .y = 4,
     .width = 10,
     .height = 20,
     .bitmap = "OPFRAU"},
    {.id = 121,
     .kind = ControlKind::FixedBitmap,
     .name = "OPMANN",
     .x = 464,
     .y = 4,
     .width = 10,
     .height = 20,
     .bitmap = "OPMANN"},
    {.id = 122,
     .kind = ControlKind::FixedBitmap,
     .name = "KVVERM",
     .x = 456,
     .y = 0,
     .width = 27,
     .height = 26,
     .bitmap = "KVVERM"},
    {.id = 123,
     .kind = ControlKind::FixedBitmap,
     .name = "DIVIR",
     .x = 444,
     .y = 0,
     .width = 40,
     .height = 26,
     .bitmap = "DIVIR"},
};

// The size just holds the rows above: PSHOK ends at 444 + 44 = 488 of 492, the group boxes at 202
// + 48 = 250 of 254.
constexpr gui::FormSpec kTabvertraegeForm{.name = "tabVertraege_vo",
                                          .caption = "Verträge",
                                          .width = 492,
                                          .height = 254,
                                          .font = {"MS Sans Serif", 8},
                                          .controls = kTabvertraegeRows};

// The order is that of the column sets: pressedSet turns the checked RDBSPALTEN3, at index 2, into
// set 3.
constexpr const char* kSetButtons[] = {"RDBSPALTEN1", "RDBSPALTEN2", "RDBSPALTEN3", "RDBSPALTEN4"};

// The list of the value store under the key, or the program's own list when the store has none.
std::vector<std::string> pickList(const char* key, const rt::Value& fallback) {
    // GETSETGLOBAL with the key alone reads the store; with a second argument it sets the value.
    rt::Value list = GETSETGLOBAL(key);
    // The caller's list must itself be an array, since asArray is dereferenced below. Entries that
    // are not strings are passed over.
    if (!list.isArray()) list = fallback;
    std::vector<std::string> items;
    for (const rt::Value& v : *list.asArray())
        if (v.isString()) items.push_back(v.asString());
    return items;
}

// The text of a stored filter; "alle" when none is stored.
std::string storedFilter(const char* key) {
    // "alle" is also what fillFilters stores at the start, so a filter not yet set selects the
    // same rows as a fresh page.
    const rt::Value v = GETSETGLOBAL(key);
    return v.isString() ? v.asString() : std::string("alle");
}

// Left breaks out to the return at the end, which also serves a value that matches no case.
gui::Alignment alignmentOf(schema::ColumnAlignment a) {
    switch (a) {
        case schema::ColumnAlignment::Centred:
            return gui::Alignment::Center;
        case schema::ColumnAlignment::Right:
            return gui::Alignment::Right;
        case schema::ColumnAlignment::Left:
            break;
    }
    return gui::Alignment::Left;
}

}  // namespace

TARVIK_COMMAND_TABLE(TABVERTRAEGE_VO, fw::TABTAB)

const gui::FormSpec& TABVERTRAEGE_VO::form() {
    return kTabvertraegeForm;
}

TABVERTRAEGE_VO::TABVERTRAEGE_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    // The form's bitmap rows name pictures such as "KVVERM", so these are registered before the
    // form is built.
    shell::registerShellPictures();
    // The units are kept because BUILDLISTVIEWCOLUMNS needs the form's character width to size its
    // columns.
    units_ = gui::buildForm(*this, kTabvertraegeForm);
}

// PSHBEARBEITEN exists with and without an argument. The cast picks the one without, which edits
// the marked row.
TARVIK_COMMAND_TABLE(TABVERTRAEGE, TABVERTRAEGE_VO, {"REFRESH", &TABVERTRAEGE::REFRESH},
                     {"DELETELISTVIEWITEMS", &TABVERTRAEGE::DELETELISTVIEWITEMS},
                     {"BUILDLISTVIEWITEMS", &TABVERTRAEGE::BUILDLISTVIEWITEMS},
                     {"BUILDSPALTENNEU", &TABVERTRAEGE::BUILDSPALTENNEU},
                     {"PSHSPALTENWAHL", &TABVERTRAEGE::PSHSPALTENWAHL},
                     {"PSHBEARBEITEN",
                      static_cast<void (TABVERTRAEGE::*)()>(&TABVERTRAEGE::PSHBEARBEITEN)},
                     {"PSHNEU", &TABVERTRAEGE::PSHNEU}, {"PSHSCHADEN", &TABVERTRAEGE::PSHSCHADEN},
                     {"PSHLOESCHEN", &TABVERTRAEGE::PSHLOESCHEN}, {"PSHOK", &TABVERTRAEGE::PSHOK},
                     {"DATENSATZSUCHEN", &TABVERTRAEGE::DATENSATZSUCHEN},
                     {"DATENSATZDRUCKEN", &TABVERTRAEGE::DATENSATZDRUCKEN})

TABVERTRAEGE::TABVERTRAEGE(gui::Window* owner, int id, dbf::DbServer* server)
    : TABVERTRAEGE_VO(owner, id, server) {
    // Address holds unless the walk below finds one of the other two window classes.
    kind_ = PageKind::Address;
    // The nearest owner decides. A DTAADRESS window ends the walk, so a page inside it stays an
    // Address page even if a DTAGESELL window stands further out.
    for (const gui::Window* w = owner; w != nullptr; w = w->owner()) {
        if (w->isA("DTAVERMITTLER")) {
            kind_ = PageKind::Broker;
            break;
        }
        if (w->isA("DTAGESELL")) {
            kind_ = PageKind::Insurer;
            break;
        }
        if (w->isA("DTAADRESS")) break;
    }
    init();
}

// Takes the kind from the caller instead of looking through the owners; TABVERTRAEGES uses it to
// get a Claims page.
TABVERTRAEGE::TABVERTRAEGE(gui::Window* owner, int id, dbf::DbServer* server, PageKind kind)
    : TABVERTRAEGE_VO(owner, id, server), kind_(kind) {
    init();
}

TABVERTRAEGE::~TABVERTRAEGE() = default;

// The order matters. The tables must be open before BUILDSPALTENARRAY asks them for fields, a set
// must be checked before pressedSet is asked, and the columns must be known before
// BUILDLISTVIEWCOLUMNS adds them. No rows are read here; they come with the first REFRESH.
void TABVERTRAEGE::init() {
    folder_ = PROGRAMMPFAD;
    openTables();

    switch (kind_) {
        case PageKind::Address:
            control("RDBALLE")->hide();
            break;
        case PageKind::Insurer:
            control("PSHNEU")->disable();
            allRows_ = false;
            break;
        case PageKind::Broker:
            control("PSHNEU")->disable();
            // On a broker page RDBALLE stays visible for the access state Master alone. The
            // insurer and claims pages keep it without that test.
            if (ZUGANGSSTATUS != "Master") control("RDBALLE")->hide();
            break;
        case PageKind::Claims:
            control("PSHNEU")->disable();
            control("PSHBEARBEITEN")->disable();
            break;
    }
    fillFilters();

    control<gui::RadioButton>("RDBSPALTEN1")->setChecked(true);
    BUILDSPALTENARRAY();
    listView().setContextMenu(std::make_unique<fw::MENDATA>(this));
    if (kind_ == PageKind::Claims) {
        // The order of the pictures counts, since a row later names its picture by the number in
        // row.icon.
        listView().setImageList(
            std::vector<QPixmap>{::SCHADEN().pixmap(), ::SCHADENERL().pixmap()});
    } else {
        listView().setImageList(shell::contractStateIcons());
    }
    BUILDLISTVIEWCOLUMNS();
}

void TABVERTRAEGE::openTables() {
    contracts_ = std::make_unique<dbf::DbServer>();
    claims_ = std::make_unique<dbf::DbServer>();
    // A table that does not open raises no message here. BUILDSPALTENARRAY then keeps no column
    // for it, and BUILDLISTVIEWITEMS returns before it reads.
    if (contracts_->open(os::joinPath(folder_, "Vertrag.dbf"))) {
        for (std::string_view index : schema::contractIndexFiles())
            contracts_->setIndex(os::joinPath(folder_, index));
        // Order 1 is the first index attached above, so the sequence of contractIndexFiles()
        // decides which one controls the table.
        contracts_->setOrder(1);
    }
    if (claims_->open(os::joinPath(folder_, "Schaden.dbf"))) {
        claims_->setIndex(os::joinPath(folder_, "Schaden.ntx"));
        claims_->setIndex(os::joinPath(folder_, "Schaden2.ntx"));
        claims_->setOrder(1);
    }
}

void TABVERTRAEGE::fillFilters() {
    const PageKindInfo& info = pageKindInfo(kind_);
    auto* states = control<gui::ComboBox>("CMBVERTRAG");
    auto* lines = control<gui::ComboBox>("CMBVERSSPARTE");
    states->clear();
    lines->clear();
    // A claims page filters by settled and unsettled claims and has its own fixed list; the other
    // pages take the contract states from the value store.
    const std::vector<std::string> stateItems =
        kind_ == PageKind::Claims ? std::vector<std::string>{"alle", "erledigt", "unerledigt"}
                                  : pickList("VERTRAG", shell::vertragList());
    for (const std::string& s : stateItems) states->addItem(s);
    for (const std::string& s : pickList("VERSSPARTE", shell::versSparteList())) lines->addItem(s);
    // Both filters start at "alle" each time a page is built, so a choice left under the same keys
    // does not carry over. Setting the boxes alone would not do, because BUILDLISTVIEWITEMS reads
    // the store.
    GETSETGLOBAL(info.firstFilterKey, "alle");
    GETSETGLOBAL(info.secondFilterKey, "alle");
    states->setText("alle");
    lines->setText("alle");
}

gui::ListView& TABVERTRAEGE::listView() const {
    return *control<gui::ListView>("LISTVIEW1");
}

// Sorting changes a row's position but not the index kept as its value: if position 0 holds the
// value 7 after a sort, rows_[7] is returned. An index beyond rows_ makes at() throw. The
// reference ends as soon as rows_ is cleared or grows.
const ListRow& TABVERTRAEGE::shownRow(int position) const {
    return rows_.at(static_cast<std::size_t>(listView().rowValue(position).asNumber()));
}

// Passes the owner window's table to the overload with an argument; if the owner has none, the
// present server stays linked.
void TABVERTRAEGE::LINKSERVER() {
    if (dbf::DbServer* db = customers::ownerDb(owner())) LINKSERVER(db);
}

void TABVERTRAEGE::show(gui::ShowState state) {
    // The base shows the page first, as taking up the record may put a message box in front of it.
    TABVERTRAEGE_VO::show(state);
    takeUpOwnerRecord();
}

bool TABVERTRAEGE::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABVERTRAEGE_VO::NOTIFY(code, description);
    dbf::DbServer* db = server();
    if (db == nullptr) return answer;
    // Gives up the lock takeUpOwnerRecord took on the record about to be left, while the table
    // still stands on it. The next record is locked when its change is announced.
    if (code == dbf::Notification::IntentToMove) {
        db->unlock();
    } else if (customers::isRecordChange(code)) {
        takeUpOwnerRecord();
    }
    return answer;
}

void TABVERTRAEGE::takeUpOwnerRecord() {
    dbf::DbServer* db = server();
    if (db == nullptr || !db->used()) return;
    // Without an owner record there is nothing to lock: the list is emptied and the buttons and
    // title stay as they are.
    if (db->eof()) {
        DELETELISTVIEWITEMS();
        return;
    }
    // The lock is kept after this method returns, for as long as the page stays on the record.
    // NOTIFY releases it before a move and PSHOK before the window closes.
    if (db->rlock()) {
        setReadOnly(false);
        REFRESH();
        setOwnerTitle();
        // A waiting quick search is served only on this path, with the lock held. On a record
        // locked elsewhere the number stays stored.
        if (SCHNELLSUCHEVERTRAG != 0) PSHBEARBEITEN_SCHNELLSUCHE();
        return;
    }
    // Another workstation edits the owner record: the page lists its rows read-only and the
    // window stays on it (it never moves on to another record unasked); the clerk is told once
    // for the record, until the window moves on.
    const bool told = readOnly_ && db->recNo() == readOnlyRecord_;
    // told is worked out beforehand because this call and the next line overwrite the two values
    // it compares. A second notice for record 12 finds readOnly_ set and 12 noted, so the list is
    // read again but the message is not repeated.
    setReadOnly(true);
    readOnlyRecord_ = db->recNo();
    REFRESH();
    setOwnerTitle();
    if (told) return;
    gui::infoBox(this, "Hinweis",
                 "Der Kundensatz von  " + rt::trim(db->fieldGet("NNAME").asString()) + " " +
                     rt::trim(db->fieldGet("VNAME").asString()) +
                     "\r\nwird durch einen anderen Benutzer gesperrt! \r\n"
                     "Eine Bearbeitung ist derzeit nicht möglich.");
}

// Page kind and lock are weighed together, so that regaining the lock does not switch on a button
// the kind rules out: on a Claims page PSHNEU and PSHBEARBEITEN stay off either way. PSHSCHADEN
// also needs its dialog to be registered.
void TABVERTRAEGE::setReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    const bool canCreate = kind_ == PageKind::Address && !readOnly;
    control("PSHNEU")->setEnabled(canCreate);
    control("PSHLOESCHEN")->setEnabled(!readOnly);
    control("PSHBEARBEITEN")->setEnabled(!readOnly && kind_ != PageKind::Claims);
    control("PSHSCHADEN")->setEnabled(!readOnly && shell::hasDialog("DLGTABSCHADEN"));
}

void TABVERTRAEGE::setOwnerTitle() {
    dbf::DbServer* db = server();
    if (db == nullptr || db->eof()) return;
    // A field the owner's table lacks yields an empty text instead of being read.
    auto field = [db](const char* name) {
        return db->fieldPos(name) > 0 ? rt::trim(db->fieldGet(name).asString()) : std::string();
    };
    // Everything is hidden first, since the record before may have been a firm and this one a
    // person.
    for (const char* picture : {"FIRMA", "OPFRAU", "OPMANN", "KVVERM", "DIVIR"})
        control(picture)->hide();
    std::string title;
    switch (kind_) {
        case PageKind::Address: {
            const std::string anrede = db->fieldGet("ANREDE").asString();
            // A firm carries its name in VNAME, a person in NNAME. ownerParty makes the same
            // choice, so title and dialogs name the same party.
            const bool firm = customers::isFirmSalutation(anrede);
            title = rt::trim(anrede) + " " + rt::left(field(firm ? "VNAME" : "NNAME"), 20);
            if (firm) {
                control("FIRMA")->show();
            } else {
                control("OPFRAU")->show();
                control("OPMANN")->show();
            }
            break;
        }
        case PageKind::Insurer:
        case PageKind::Claims:
            title = field("GESELL");
            control("DIVIR")->show();
            break;
        case PageKind::Broker:
            title = field("VERMITTNR") + " " + rt::left(field("NNAME"), 20);
            control("KVVERM")->show();
            break;
    }
    control("TXTNAME")->setText(title);
}

// After its own list the page asks the registered windows of the two other kinds to run
// REFRESHVERTRAEGE, so that a change made here shows there too. Windows of the page's own kind are
// not asked, and a Claims page asks none.
void TABVERTRAEGE::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
    if (kind_ == PageKind::Claims) return;
    fw::ShellHooks* hooks = fw::shellHooks(fw::GETSHELL(*this));
    if (hooks == nullptr) return;
    const std::vector<const char*> others =
        kind_ == PageKind::Address   ? std::vector<const char*>{"DTAGESELL", "DTAVERMITTLER"}
        : kind_ == PageKind::Insurer ? std::vector<const char*>{"DTAADRESS", "DTAVERMITTLER"}
                                     : std::vector<const char*>{"DTAADRESS", "DTAGESELL"};
    const std::vector<gui::Window*> windows = hooks->registeredChildren();
    for (gui::Window* w : windows) {
        for (const char* cls : others) {
            if (w->isA(cls)) w->runCommand("REFRESHVERTRAEGE");
        }
    }
}

// Clearing one without the other would leave list values that point at missing or wrong rows.
// References from shownRow and pointers from markedRow end here as well.
void TABVERTRAEGE::DELETELISTVIEWITEMS() {
    listView().clear();
    rows_.clear();
}

void TABVERTRAEGE::BUILDLISTVIEWITEMS() {
    dbf::DbServer& table = kind_ == PageKind::Claims ? *claims_ : *contracts_;
    dbf::DbServer* owner = server();
    if (!table.used() || owner == nullptr || !owner->used()) return;
    const PageKindInfo& info = pageKindInfo(kind_);
    RowSelection selection;
    selection.kind = kind_;
    // An owner at its end, or a table without the key field, gives an empty key instead of a
    // failing read.
    selection.ownerKey = owner->eof() || owner->fieldPos(info.ownerField) == 0
                             ? std::string()
                             : owner->fieldGet(info.ownerField).asString();
    selection.allRows = allRows_;
    selection.firstFilter = storedFilter(info.firstFilterKey);
    selection.secondFilter = storedFilter(info.secondFilterKey);
    // The fields are handed over in column order; the code below relies on cells[c] belonging to
    // columns_.columns[c] and decimals_[c].
    for (const schema::ColumnSetting& c : columns_.columns) selection.fields.push_back(c.field);
    // Without an owner record the page has no rows of its own, but with allRows_ on the list does
    // not depend on the owner and is still read.
    if (owner->eof() && !allRows_) return;
    fw::TableFolders folders;
    folders.program = folder_;
    folders.address = DATENPFAD;
    CustomerNames names(folders);
    // The selection holds only a pointer, so names must live until selectRows has returned.
    selection.names = &names;

    // Counts the rows already there, so that only the new ones are added to the list. After
    // DELETELISTVIEWITEMS it is 0.
    const std::size_t first = rows_.size();
    // The contracts are read under their group's gate as every read of the program is
    // (fw::readUnderGates): no contract whose line rows or customer flags are still to come.
    std::vector<ListRow> found = selectRows(table, selection);
    for (ListRow& r : found) rows_.push_back(std::move(r));
    gui::ListView& list = listView();
    int marked = -1;
    std::vector<std::string> texts(columns_.columns.size());
    for (std::size_t i = first; i < rows_.size(); ++i) {
        const ListRow& row = rows_[i];
        for (std::size_t c = 0; c < texts.size(); ++c)
            texts[c] = cellText(row.cells[c], decimals_[c]);
        // The value stored with the list row is its index in rows_, by which shownRow and the sort
        // find the data again.
        const int position = list.addRow(texts, rt::Value(static_cast<double>(i)));
        list.setRowImage(position, row.icon);
        // The number 0 stands for no contract to mark. Several rows may bear the same number, such
        // as two claims of one contract; the first of them is marked.
        if (markedNumber_ != 0 && row.contractNumber == markedNumber_ && marked < 0)
            marked = position;
    }
    // A column set gives widths in characters; a text longer than that ("ruht-beitragsfrei" in
    // nine characters) widens its column rather than being cut.
    list.fitColumnsToRows();
    if (marked >= 0) {
        list.selectRow(marked);
        list.ensureVisible(marked);
    }
}

// Answers for the row contracts_ stands on, so the caller must position the table first.
int TABVERTRAEGE::BUILDLISTVIEWITEMS2() {
    return contractStateIcon(contracts_->fieldGet("GESELL").asString(),
                             contracts_->fieldGet("VERTRAG").asString());
}

// Sets count from 1, and 0 means that no button is checked. init checks the first one before this
// is called.
int TABVERTRAEGE::pressedSet() const {
    for (int k = 0; k < 4; ++k) {
        if (control<gui::RadioButton>(kSetButtons[k])->isChecked()) return k + 1;
    }
    return 0;
}

void TABVERTRAEGE::BUILDSPALTENARRAY() {
    columns_ = readPageColumns(folder_, kind_, pressedSet());
    dbf::DbServer& data = kind_ == PageKind::Claims ? *claims_ : *contracts_;
    // A cell that names no field of the data table shows no column.
    std::erase_if(columns_.columns, [&data](const schema::ColumnSetting& c) {
        return !data.used() || data.fieldPos(c.field) == 0;
    });
    // Filled only after columns have been dropped, so that decimals_ and columns_.columns keep the
    // same indexes. If the table is not open, no column is left and the loop does not run.
    decimals_.clear();
    for (const schema::ColumnSetting& c : columns_.columns) {
        const int pos = data.fieldPos(c.field);
        decimals_.push_back(
            static_cast<int>(data.fieldInfo(dbf::FieldInfoKind::Decimals, pos).asNumber()));
    }
    control("GRP1")->setText(columnSetCaption(columns_));
}

void TABVERTRAEGE::BUILDLISTVIEWCOLUMNS() {
    gui::ListView& list = listView();
    dbf::DbServer& data = kind_ == PageKind::Claims ? *claims_ : *contracts_;
    bool first = true;
    for (std::size_t i = 0; i < columns_.columns.size(); ++i) {
        const schema::ColumnSetting& c = columns_.columns[i];
        // Widths count characters; a character is as wide as the form's average one. The
        // first column also holds the row's state picture. The list widens a column to its
        // German caption, and to the widest number or date of its field.
        const int picture = first ? 20 : 0;
        first = false;
        // With a set width of 9 and characters 6 wide, the first column gets (9 + 2) * 6 + 8 + 20
        // = 94 and a later one 74.
        const int chars = c.width + 2;
        const int column = list.addColumn(
            fw::columnCaption(schema::captionedTable(columnSetTable(kind_)), c.field),
            chars * units_.charWidth + 8 + picture, alignmentOf(c.alignment));
        if (const std::optional<dbf::FieldSpec> info = data.fieldInfo(data.fieldPos(c.field))) {
            // The widest value goes through the same cellText and decimals as the cells, so the
            // width suits what will be shown. A nil result leaves the column as it is.
            const rt::Value widest = gui::widestValue(info->type, info->length, info->decimals);
            if (!widest.isNil()) list.fitColumn(column, cellText(widest, decimals_[i]));
        }
    }
}

// The old rows must go before the columns are read anew, because their cells follow the former
// column order. The rows are then read again for the new fields. Unlike REFRESH, this leaves the
// other windows alone.
void TABVERTRAEGE::BUILDSPALTENNEU() {
    listView().clearColumns();
    DELETELISTVIEWITEMS();
    BUILDSPALTENARRAY();
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
}

void TABVERTRAEGE::PSHSPALTENWAHL() {
    const std::uint32_t record = columnSetRecord(kind_, pressedSet());
    {
        // The block ends the chooser's life before BUILDSPALTENNEU reads the set again. That
        // happens whatever the clerk did in the dialog.
        fw::TableFolders folders;
        folders.program = folder_;
        folders.address = DATENPFAD;
        fw::DLGSPALTENWAHL chooser(this, record, kindSymbol(kind_).name(), folders);
        chooser.show();
    }
    BUILDSPALTENNEU();
}

// Gives nullptr when no row is selected. The pointer leads into rows_, so callers take what they
// need from it before the list is rebuilt.
const ListRow* TABVERTRAEGE::markedRow() const {
    const int r = listView().selectedRow();
    return r >= 0 ? &shownRow(r) : nullptr;
}

// The field must be passed in capitals, since only the column's own name is converted for the
// comparison.
std::string TABVERTRAEGE::cellOf(const ListRow& row, const char* field) const {
    for (std::size_t c = 0; c < columns_.columns.size(); ++c) {
        if (rt::upper(columns_.columns[c].field) == field) {
            const rt::Value& v = row.cells[c];
            return v.isString() ? v.asString() : cellText(v, decimals_[c]);
        }
    }
    // A set without the column (not saved by the column chooser): read the row itself.
    dbf::DbServer& data = kind_ == PageKind::Claims ? *claims_ : *contracts_;
    // The table is moved to the row and back again, so that a position set earlier, for example by
    // findContract, is not lost.
    const std::uint32_t former = data.recNo();
    data.goTo(row.recno);
    const rt::Value v = data.fieldGet(field);
    data.goTo(former);
    // No column tells the decimals here, so a number is given without them.
    return v.isString() ? v.asString() : cellText(v, 0);
}

TABVERTRAEGE::Party TABVERTRAEGE::ownerParty() const {
    Party p;
    dbf::DbServer* db = server();
    // Without an owner record the Party is returned as it was created.
    if (db == nullptr || db->eof()) return p;
    p.addressNumber = db->fieldGet("ADRESSNR").asString();
    const bool firm = customers::isFirmSalutation(db->fieldGet("ANREDE").asString());
    p.name = db->fieldGet(firm ? "VNAME" : "NNAME").asString();
    p.birthDate = db->fieldGet("GEBDAT").asDate();
    return p;
}

TABVERTRAEGE::Party TABVERTRAEGE::rowParty(const ListRow& row) const {
    Party p;
    // Trims the cell and fills it up to 6 characters, so "123" becomes "123" with three blanks
    // behind it.
    p.addressNumber = rt::padR(rt::rtrim(cellOf(row, "ADRESSNR")), 6);
    p.name = rt::padR(rt::rtrim(cellOf(row, "NNAME")), 15);
    p.birthDate = rt::today();
    return p;
}

// On success contracts_ stands on the first row found, and the callers read the line of insurance
// and open the dialog from there. After false the position must not be relied on.
bool TABVERTRAEGE::findContract(int contractNumber, const std::string& addressNumber) {
    const std::vector<std::uint32_t> rows =
        rowsOfContract(*contracts_, contractNumber, addressNumber);
    return !rows.empty() && contracts_->goTo(rows.front());
}

// For an existing contract the caller must have placed contracts_ on its row and set markedNumber_
// and markedLine_, which the dialog receives.
void TABVERTRAEGE::openContractDialog(const Party& party, bool isNew,
                                      std::optional<std::uint32_t> storedRows) {
    {
        DLGTABVERTRAEGE dialog(this, *contracts_, party.addressNumber, party.name, party.birthDate,
                               markedLine_, markedNumber_, kindSymbol(kind_), isNew, storedRows);
        dialog.show();
    }
    // The dialog may have written the row through the server: read it again.
    if (!contracts_->eof()) {
        contracts_->goTo(contracts_->recNo());
        // The number comes from the row the dialog left the table on, so a contract just created
        // is the one REFRESH marks.
        markedNumber_ = static_cast<int>(contracts_->fieldGet("V_NR").asNumber());
    }
    REFRESH();
}

void TABVERTRAEGE::PSHBEARBEITEN() {
    PSHBEARBEITEN(false);
}

void TABVERTRAEGE::PSHBEARBEITEN(bool isNew) {
    if (readOnly_) return;
    const ListRow* row = markedRow();
    // A new contract needs no marked row, so the message concerns editing alone.
    if (row == nullptr && !isNew) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst einen Vertrag an!");
        return;
    }
    if (isNew) {
        markedLine_ = " ";
        openContractDialog(ownerParty(), true);
        return;
    }
    if (kind_ == PageKind::Claims) return;
    // On the customer's page the party is the owner's record. On an insurer or broker page each
    // row may belong to another customer, so the party is read from the row.
    const Party party = kind_ == PageKind::Address ? ownerParty() : rowParty(*row);
    markedNumber_ = row->contractNumber;
    // The list was read earlier, and another workstation may have removed the contract since. It
    // is therefore looked up again by number and customer, and if it is gone the REFRESH below
    // brings the list up to date.
    if (!findContract(markedNumber_, kind_ == PageKind::Address ? party.addressNumber
                                                                : rowParty(*row).addressNumber)) {
        gui::infoBox(this, "QUENDOR", "Fehler!  Vertrag nicht gefunden!");
        REFRESH();
        return;
    }
    markedLine_ = contracts_->fieldGet("VERSSPARTE").asString();
    openContractDialog(party, false);
}

void TABVERTRAEGE::PSHBEARBEITEN_SCHNELLSUCHE() {
    if (SCHNELLSUCHEVERTRAG == 0 || readOnly_ || kind_ != PageKind::Address) return;
    const Party party = ownerParty();
    // The number belongs to the customer the quick search handed over; while the window is
    // still on its way there, another customer in front leaves it for later.
    const std::string wanted = rt::trim(GETSETGLOBAL("GESELLADRESSNR").asString());
    if (!wanted.empty() && rt::trim(party.addressNumber) != wanted) return;
    const int number = SCHNELLSUCHEVERTRAG;
    const int claim = SCHNELLSUCHESCHADEN;
    // Both numbers are copied and cleared before the search, so the request is served once. The
    // REFRESH calls and record notices that follow find 0 and do not open the dialog again.
    SCHNELLSUCHEVERTRAG = 0;
    SCHNELLSUCHESCHADEN = 0;
    if (!findContract(number, party.addressNumber)) return;
    markedNumber_ = number;
    markedLine_ = contracts_->fieldGet("VERSSPARTE").asString();
    if (claim > 0) {
        // Found by its claim: the contract marked in the list, the claim shown in its claims.
        REFRESH();
        // Works on the marked row, which the REFRESH before it sets from markedNumber_. If a
        // filter hides the contract, no row is marked and the clerk is asked to choose one.
        openClaims(claim);
        return;
    }
    openContractDialog(party, false);
}

void TABVERTRAEGE::PSHNEU() {
    if (readOnly_ || kind_ != PageKind::Address) return;
    const ListRow* row = markedRow();
    dbf::DbServer* db = server();
    if (db != nullptr) db->commit();
    const std::string addressNumber = ownerParty().addressNumber;
    // With no row marked the former number stays, and the 0 passed to the dialog below tells it
    // that none is marked.
    if (row != nullptr) markedNumber_ = row->contractNumber;
    // A copy's row lies beyond these: the contract dialog may discard it as its own.
    const std::uint32_t storedRows = contracts_->lastRec();
    int result = 0;
    {
        DLGNEUANLEGEN dialog(this, *contracts_, addressNumber, markedNumber_, row ? 1 : 0, folder_);
        dialog.show();
        result = dialog.result();
    }
    // 1 goes on to an empty contract. After 2 or 3 the number and line are read from the row
    // contracts_ then stands on. Any other result opens nothing.
    switch (result) {
        case 1:
            PSHBEARBEITEN(true);
            break;
        case 2:
        case 3:
            markedNumber_ = static_cast<int>(contracts_->fieldGet("V_NR").asNumber());
            markedLine_ = contracts_->fieldGet("VERSSPARTE").asString();
            // If 250 rows were stored before, a copy appended by the dialog is record 251; being
            // above storedRows marks it as new.
            openContractDialog(ownerParty(), false, storedRows);
            break;
        default:
            break;
    }
}

void TABVERTRAEGE::PSHSCHADEN() {
    // 0 asks for no particular claim; the quick search passes a number above 0.
    openClaims(0);
}

void TABVERTRAEGE::openClaims(int shownClaim) {
    if (readOnly_) return;
    // The claims dialog comes with the claims work; until it is registered there is nothing
    // to open.
    if (!shell::hasDialog("DLGTABSCHADEN")) return;
    const ListRow* row = markedRow();
    if (row == nullptr) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst einen Vertrag an!");
        return;
    }
    const Party party = kind_ == PageKind::Address ? ownerParty() : rowParty(*row);
    // The texts are copied out and filled up to fixed lengths now, because the row they come from
    // ends when the list is next rebuilt.
    markedLine_ = rt::padR(rt::rtrim(cellOf(*row, "VERSSPARTE")), 21);
    const std::string insurer = rt::padR(rt::rtrim(cellOf(*row, "GESELL")), 15);
    const std::string policy = rt::padR(rt::rtrim(cellOf(*row, "VERSNR")), 25);
    markedNumber_ = row->contractNumber;
    const std::string addressNumber =
        kind_ == PageKind::Address ? party.addressNumber : rowParty(*row).addressNumber;
    // The display currency gives the default, EUR for "EURO" and DEM otherwise. A currency stored
    // with the contract takes its place.
    rt::Symbol currency(WAEHRUNGSANZEIGE == "EURO" ? "EUR" : "DEM");
    if (findContract(markedNumber_, addressNumber)) {
        const std::string stored = rt::trim(contracts_->fieldGet("WAEHRUNG").asString());
        if (!stored.empty()) currency = rt::Symbol(stored);
    }
    // Reset before the dialog runs, so that only counts reported while it is open are written
    // afterwards. Without a report SCHADEN and GESSCHADEN keep their values.
    claimCountsStored_ = false;
    // The owner is this page, whose claims server (DBSCHADEN) the dialog works on.
    shell::runDialog(
        "DLGTABSCHADEN", this,
        {rt::Value(party.addressNumber), rt::Value(party.name), rt::Value(party.birthDate),
         rt::Value(markedLine_), rt::Value(markedNumber_), rt::Value(insurer), rt::Value(policy),
         rt::Value(currency), rt::Value(static_cast<double>(shownClaim))});
    // The dialog may have moved the table, and fieldPut writes to the row it stands on, so the
    // contract is found again first.
    if (findContract(markedNumber_, addressNumber)) {
        // The contract's claim counts and the claim's contract state go as one change.
        fw::WindowChange change(this, fw::contractChanges(folder_),
                                "Die Schadenzahlen des Vertrags wurden nicht gespeichert.");
        // If the change does not get ready, neither table is written and the list is merely read
        // again.
        if (change.ready()) {
            if (claimCountsStored_) {
                contracts_->fieldPut("SCHADEN", static_cast<double>(claimsOpen_));
                contracts_->fieldPut("GESSCHADEN", static_cast<double>(claimsAll_));
                contracts_->commit();
            }
            // The claims table is still where the dialog left it. Its row takes over the
            // contract's state only if it belongs to the marked contract.
            if (!claims_->eof() &&
                static_cast<int>(claims_->fieldGet("V_NR").asNumber()) == markedNumber_) {
                claims_->fieldPut("VERTRAG", contracts_->fieldGet("VERTRAG"));
                claims_->commit();
            }
            change.commit();
        }
    }
    REFRESH();
}

// Either of the two setters marks the counts as reported, and openClaims then writes both numbers,
// so the two calls belong together.
void TABVERTRAEGE::DWSCHADZAHLENOFFEN(unsigned open) {
    claimsOpen_ = open;
    claimCountsStored_ = true;
}

void TABVERTRAEGE::DWSCHADZAHLENGESAMT(unsigned all) {
    claimsAll_ = all;
    claimCountsStored_ = true;
}

void TABVERTRAEGE::PSHLOESCHEN() {
    if (GETSETGLOBAL("ADRTEMP").asLogic()) {
        gui::infoBox(this, "Vertrag löschen",
                     "Achtung! Sie haben die 'AdrTemp.dbf' geöffnet - Verträge können jetzt "
                     "nicht gelöscht werden!");
        return;
    }
    if (readOnly_) return;
    const ListRow* row = markedRow();
    const bool claims = kind_ == PageKind::Claims;
    if (row == nullptr) {
        gui::infoBox(this, "QUENDOR",
                     std::string("Bitte klicken Sie zuerst einen ") +
                         (claims ? "Schaden an!" : "Vertrag an!"));
        return;
    }
    const std::string line = rt::rtrim(cellOf(*row, "VERSSPARTE"));
    const std::string insurer = rt::rtrim(cellOf(*row, "GESELL"));
    const std::string policy = rt::rtrim(cellOf(*row, "VERSNR"));
    markedNumber_ = row->contractNumber;
    markedLine_ = rt::padR(line, 21);
    // On the customer's page each row belongs to the owner; elsewhere the number is taken from the
    // row and filled up to 6 characters, as in rowParty.
    const std::string addressNumber = kind_ == PageKind::Address
                                          ? ownerParty().addressNumber
                                          : rt::padR(rt::rtrim(cellOf(*row, "ADRESSNR")), 6);
    const std::string what = std::string(claims ? "Schaden: " : "Vertrag: ") + line + "/" + policy;
    // Outside the customer's page rows of different customers can stand side by side, so the
    // question also names the person.
    const std::string question =
        kind_ == PageKind::Address
            ? "Möchten Sie den " + what + " bei der " + insurer + " wirklich löschen?"
            : "Möchten Sie den " + what + " von Herr/Frau: " + rt::rtrim(cellOf(*row, "NNAME")) +
                  " bei der " + insurer + " wirklich löschen?";
    if (gui::questionBoxNo(this, "Löschen", question) != gui::BoxAnswer::Yes) return;

    if (claims) {
        // The cell's text "3" becomes the number 3. The claim is then identified by customer,
        // contract and claim number together, since the contract alone may have several.
        const int claimNumber = static_cast<int>(rt::val(cellOf(*row, "SCHADZAHL")));
        if (!deleteClaim(*claims_, addressNumber, markedNumber_, claimNumber))
            gui::infoBox(this, "QUENDOR", "Fehler!  Schaden nicht gefunden!");
        REFRESH();
        return;
    }
    const DeleteOutcome outcome =
        deleteContract(*contracts_, *claims_, folder_, addressNumber, markedNumber_);
    // The tests run from the outcome that stops everything to the partial one. Locked rows
    // together with deleted mean that the contract is gone but some rows belonging to it stayed;
    // without deleted the contract itself was kept.
    if (!outcome.found) {
        gui::infoBox(this, "QUENDOR", "Fehler!  Vertrag nicht gefunden!");
    } else if (!outcome.refusal.empty()) {
        gui::infoBox(this, "QUENDOR", outcome.refusal);
    } else if (outcome.lockedRows > 0) {
        gui::infoBox(this, "QUENDOR",
                     outcome.deleted
                         ? "Einige zum Vertrag gehörende Sätze werden von einem anderen "
                           "Benutzer gesperrt und wurden nicht gelöscht!"
                         : "Der Vertrag wird von einem anderen Benutzer gesperrt und wurde "
                           "nicht gelöscht!");
    }
    REFRESH();
}

void TABVERTRAEGE::PSHOK() {
    // The owner's record is unlocked before the window is asked to close, so that other
    // workstations can edit it.
    if (dbf::DbServer* db = server()) db->unlock();
    if (gui::Window* w = owner()) w->runCommand("FENSTERSCHLIESSEN");
}

void TABVERTRAEGE::DATENSATZSUCHEN() {
    shell::runDialog("DLGSEEK", this, {rt::Value("tabVertraege")});
}

void TABVERTRAEGE::BUTTONCLICK(const gui::ControlEvent& event) {
    TABVERTRAEGE_VO::BUTTONCLICK(event);
    const std::string name = event.name();
    if (name == "RDBALLE") {
        auto* all = control<gui::RadioButton>("RDBALLE");
        // The button works as a switch: a second click turns the full list off again. The state is
        // therefore kept in allRows_ and written back to the button below.
        allRows_ = !allRows_;
        if (allRows_) {
            dbf::DbServer& table = kind_ == PageKind::Claims ? *claims_ : *contracts_;
            const bool claims = kind_ == PageKind::Claims;
            // Counts the records of the whole table, regardless of the owner and the filters, so
            // fewer rows may appear than the question announces.
            const std::string count = rt::str(static_cast<double>(table.lastRec()), 10, 0);
            const std::string noun = claims ? "Schäden" : "Verträge";
            const std::string text = "Anzahl gespeicherter " + noun + ": " + count +
                                     "\r\n\r\nMöchten Sie alle gespeicherten " + noun +
                                     " anzeigen?\r\nDies kann je nach Anzahl einige Zeit in "
                                     "Anspruch nehmen!";
            if (gui::questionBoxNo(this, claims ? "Anzeigen Schäden" : "Anzeigen Verträge", text) !=
                gui::BoxAnswer::Yes) {
                // A refusal takes the switch back; the button and the name field are then set to
                // match, and the list is read for the owner alone.
                allRows_ = false;
            }
        }
        all->setChecked(allRows_);
        control("TXTNAME")->setEnabled(!allRows_);
        REFRESH();
        return;
    }
    for (const char* set : kSetButtons) {
        if (name == set) {
            // The contract is remembered before the rebuild removes the selection, so that the new
            // list can mark it again.
            if (const ListRow* row = markedRow()) markedNumber_ = row->contractNumber;
            BUILDSPALTENNEU();
            return;
        }
    }
}

void TABVERTRAEGE::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABVERTRAEGE_VO::LISTBOXSELECT(event);
    const PageKindInfo& info = pageKindInfo(kind_);
    const std::string name = event.name();
    // The choice goes into the store under the keys of this page kind, from where the REFRESH
    // below picks it up.
    if (name == "CMBVERTRAG")
        GETSETGLOBAL(info.firstFilterKey, event.control->text());
    else if (name == "CMBVERSSPARTE")
        GETSETGLOBAL(info.secondFilterKey, event.control->text());
    REFRESH();
}

void TABVERTRAEGE::LISTVIEWITEMCHANGED(const gui::ListViewEvent& event) {
    // A row that loses its selection, or an event without a row, leaves the store unchanged.
    if (event.selected && event.item >= 0) {
        const ListRow& row = shownRow(event.item);
        // GESELLADRESSNR is the key PSHBEARBEITEN_SCHNELLSUCHE compares with the owner's number. A
        // broker page stores neither of the two values.
        if (kind_ == PageKind::Insurer || kind_ == PageKind::Claims)
            GETSETGLOBAL("GESELLADRESSNR", rt::padR(rt::rtrim(cellOf(row, "ADRESSNR")), 6));
        else if (kind_ == PageKind::Address)
            GETSETGLOBAL("GESELLSCHAFT", rt::padR(rt::rtrim(cellOf(row, "GESELL")), 15));
    }
    TABVERTRAEGE_VO::LISTVIEWITEMCHANGED(event);
}

void TABVERTRAEGE::LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) {
    TABVERTRAEGE_VO::LISTVIEWCOLUMNCLICK(event);
    if (event.column >= 0 && event.column < static_cast<int>(columns_.columns.size())) {
        // A column without a sort field leaves sortField_ alone, so the click sorts by the former
        // field again, in the other direction.
        if (auto field = sortFieldOfColumn(columns_.columns[std::size_t(event.column)].field))
            sortField_ = *field;
    }
    // The number of columns stands for "not found". The list then keeps its order if the current
    // set does not show the sort field.
    std::size_t column = columns_.columns.size();
    for (std::size_t c = 0; c < columns_.columns.size(); ++c) {
        if (rt::upper(columns_.columns[c].field) == sortField_) column = c;
    }
    const rt::Value flag = GETSETGLOBAL("SORT");
    // A flag not yet stored counts as false, so the first sort does not run in descending order.
    const bool descending = flag.isLogic() && flag.asLogic();
    if (column < columns_.columns.size()) {
        listView().sort(
            [this, column, descending](const gui::ListView::Row& a, const gui::ListView::Row& b) {
                // The cell values are compared, not the texts shown. rows_ keeps its order during
                // the sort; only the list's rows move, so their stored indexes stay right.
                const ListRow& x = rows_[static_cast<std::size_t>(a.value.asNumber())];
                const ListRow& y = rows_[static_cast<std::size_t>(b.value.asNumber())];
                return sortRoutine(x.cells[column], y.cells[column], descending) < 0;
            });
    }
    // There is one direction for all columns, and it turns with each click, even when nothing was
    // sorted.
    GETSETGLOBAL("SORT", !descending);
}

void TABVERTRAEGE::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    // Editing is switched off on a Claims page, so a double click there opens the claims of the
    // row's contract instead.
    if (kind_ == PageKind::Claims)
        PSHSCHADEN();
    else
        PSHBEARBEITEN(false);
    TABVERTRAEGE_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

void TABVERTRAEGE::destroy() {
    TABVERTRAEGE_VO::destroy();
    // The tables are closed only after the base class has taken the page down.
    if (contracts_) contracts_->close();
    if (claims_) claims_->close();
}

TARVIK_COMMAND_TABLE(TABVERTRAEGES, TABVERTRAEGE)

TABVERTRAEGES::TABVERTRAEGES(gui::Window* owner, int id, dbf::DbServer* server)
    : TABVERTRAEGE(owner, id, server, PageKind::Claims) {
    // Button, name field and flag are set here as BUTTONCLICK leaves them after a confirmed click.
    // They must agree, or the next click would switch the wrong way.
    control<gui::RadioButton>("RDBALLE")->setChecked(true);
    // On from the start, without the question of the button.
    control("TXTNAME")->disable();
    setAllRows(true);
}

}  // namespace contracts
