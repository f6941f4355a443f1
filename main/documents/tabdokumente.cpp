// The document page of the customer, insurer and broker windows: the owner's register entries.
#include "main/documents/tabdokumente.h"

#include <QFontMetrics>
#include <QTreeWidget>

#include <algorithm>

#include "framework/columncaptions.h"
#include "main/schema/tabledecl.h"
#include "framework/dbowner.h"
#include "framework/dlgspaltenwahl.h"
#include "framework/mendata.h"
#include "main/documents/dlgdokloeschen.h"
#include "main/documents/dlgdokrename.h"
#include "main/documents/listcells.h"
#include "main/documents/register.h"
#include "main/documents/valuelists.h"
#include "main/shell/globalstore.h"
#include "main/shell/iconclasses.h"
#include "main/shell/livstyle.h"
#include "main/shell/serviceregistry.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace documents {

namespace {

using gui::ControlKind;
constexpr gui::FontSpec kTitleFont{"MS Sans Serif", 10, true};

constexpr gui::ControlRow kTabdokumenteRows[] = {
    {.id = 100,
     .kind = ControlKind::PushButton,
     .name = "PSHUMBENENNEN",
     .text = "...Umbenennen",
     .x = 207,
     .y = 237,
     .width = 56,
     .height = 12},
    {.id = 101,
     .kind = ControlKind::FixedText,
     .name = "TXTNAME",
     .text = "Name",
     .x = 64,
     .y = 1,
     .width = 123,
     .height = 23,
     .font = &kTitleFont},
    {.id = 102,
     .kind = ControlKind::ListView,
     .name = "LISTVIEW1",
     .x = 2,
     .y = 25,
     .width = 487,
     .height = 198},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "Schließen",
     .x = 437,
     .y = 237,
     .width = 53,
     .height = 12},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "...Löschen",
     .x = 267,
     .y = 237,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERSANDART",
     .x = 300,
     .y = 3,
     .width = 82,
     .height = 12},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .name = "FIXEDTEXT1",
     .text = "Selektion:",
     .x = 264,
     .y = 4,
     .width = 34,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "Sparte:",
     .x = 385,
     .y = 4,
     .width = 24,
     .height = 12},
    {.id = 108,
     .kind = ControlKind::ComboBox,
     .name = "CMBVERSSPARTE",
     .x = 411,
     .y = 3,
     .width = 79,
     .height = 12},
    {.id = 109,
     .kind = ControlKind::PushButton,
     .name = "PSHVORSCHAU",
     .text = "Vorschau/Drucken",
     .x = 75,
     .y = 237,
     .width = 68,
     .height = 12},
    {.id = 110,
     .kind = ControlKind::GroupBox,
     .name = "GRPDOKUMENTE",
     .text = "Dokumente",
     .x = 71,
     .y = 228,
     .width = 254,
     .height = 24},
    {.id = 111,
     .kind = ControlKind::PushButton,
     .name = "PSHSPALTEN",
     .text = "Spaltenwahl",
     .x = 2,
     .y = 237,
     .width = 53,
     .height = 12},
    {.id = 112,
     .kind = ControlKind::PushButton,
     .name = "PSHBEARBEITEN",
     .text = "...Bearbeiten",
     .x = 147,
     .y = 237,
     .width = 56,
     .height = 12},
    {.id = 113,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPFIRMA",
     .x = 3,
     .y = 3,
     .width = 33,
     .height = 15,
     .bitmap = "Firma"},
    {.id = 114,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPMANN",
     .x = 3,
     .y = 3,
     .width = 10,
     .height = 15,
     .bitmap = "opmann"},
    {.id = 115,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPFRAU",
     .x = 13,
     .y = 3,
     .width = 10,
     .height = 15,
     .bitmap = "opfrau"},
    {.id = 116,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPGESELL",
     .x = 3,
     .y = 0,
     .width = 40,
     .height = 24,
     .bitmap = "DIVIR"},
    {.id = 117,
     .kind = ControlKind::FixedBitmap,
     .name = "BMPVERMITT",
     .x = 3,
     .y = 0,
     .width = 26,
     .height = 24,
     .bitmap = "KVVERM"},
};

constexpr gui::FormSpec kTabdokumenteForm{.name = "TABDOKUMENTE_VO",
                                          .caption = " Dokumente ",
                                          .width = 492,
                                          .height = 254,
                                          .controls = kTabdokumenteRows};

// The sixteen fields of DokVW.dbf, in their order; the layout record's code fields follow it.
constexpr const char* kFields[] = {"DOKNR",      "DURSPRUNG", "ADRESSNR",   "KUNDE",
                                   "GESELL",     "VERMITTNR", "VERMITTLER", "VERSSPARTE",
                                   "VERSANDART", "DATUM",     "DOKNAME",    "DOKTITEL",
                                   "ANZSEITEN",  "USERKURZ",  "ABLAGE",     "WVDATUM"};
constexpr const char* kSortable[] = {"DATUM", "VERSSPARTE", "DOKNAME", "DOKTITEL", "USERKURZ"};

// The dispatch kinds with their icons, in the order they are tested.
constexpr std::pair<const char*, int> kDispatchIcons[] = {{"Brief", 2},
                                                          {"Fax", 3},
                                                          {"E-Mail", 4},
                                                          {"Einschreiben-Einwurf", 5},
                                                          {"Einschreiben-Rückschein", 6},
                                                          {"Serienbrief", 7}};

bool isRecordChange(dbf::Notification code) {
    using N = dbf::Notification;
    return code == N::RecordChange || code == N::GoBottom || code == N::GoTop || code == N::Append;
}

bool isAll(const std::string& filter) {
    return rt::upper(rt::trim(filter)) == "ALLE";
}

WINSHELL* mainWindowOf(gui::Window* window) {
    for (gui::Window* w = window; w != nullptr; w = w->owner())
        if (auto* shell = dynamic_cast<WINSHELL*>(w)) return shell;
    return nullptr;
}

}  // namespace

TARVIK_COMMAND_TABLE(TABDOKUMENTE_VO, fw::TABTAB)

const gui::FormSpec& TABDOKUMENTE_VO::form() {
    return kTabdokumenteForm;
}

TABDOKUMENTE_VO::TABDOKUMENTE_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {
    gui::buildForm(*this, kTabdokumenteForm);
}

TARVIK_COMMAND_TABLE(TABDOKUMENTE, TABDOKUMENTE_VO, {"PSHOK", &TABDOKUMENTE::PSHOK},
                     {"PSHBEARBEITEN", &TABDOKUMENTE::PSHBEARBEITEN},
                     {"PSHVORSCHAU", &TABDOKUMENTE::PSHVORSCHAU},
                     {"PSHUMBENENNEN", &TABDOKUMENTE::PSHUMBENENNEN},
                     {"PSHLOESCHEN", &TABDOKUMENTE::PSHLOESCHEN},
                     {"PSHSPALTEN", &TABDOKUMENTE::PSHSPALTEN}, {"REFRESH", &TABDOKUMENTE::REFRESH},
                     {"DELETELISTVIEWITEMS", &TABDOKUMENTE::DELETELISTVIEWITEMS},
                     {"BUILDLISTVIEWITEMS", &TABDOKUMENTE::BUILDLISTVIEWITEMS})

TABDOKUMENTE::TABDOKUMENTE(gui::Window* owner, int id, dbf::DbServer* server)
    : TABDOKUMENTE_VO(owner, id, server), folders_(programFolders()) {
    create();
}

TABDOKUMENTE::TABDOKUMENTE(gui::Window* owner, const fw::TableFolders& folders)
    : TABDOKUMENTE_VO(owner), folders_(folders) {
    create();
}

TABDOKUMENTE::~TABDOKUMENTE() {
    UNLINKSERVER();
    if (documents_) documents_->close();
}

gui::ListView& TABDOKUMENTE::list() const {
    return *control<gui::ListView>("LISTVIEW1");
}

void TABDOKUMENTE::create() {
    if (owner() != nullptr) {
        if (owner()->isA("DTAADRESS"))
            kind_ = "ADRESS";
        else if (owner()->isA("DTAVERMITTLER"))
            kind_ = "VERMITT";
        else if (owner()->isA("DTAGESELL"))
            kind_ = "GESELL";
    }
    icons_ = shell::documentIcons();
    documents_ = std::make_unique<dbf::DbServer>();
    openDocumentRegister(*documents_, folders_);
    auto* dispatch = control<gui::ComboBox>("CMBVERSANDART");
    auto* lines = control<gui::ComboBox>("CMBVERSSPARTE");
    fillBox(*dispatch, dispatchKinds());
    fillBox(*lines, insuranceLines());
    if (!kind_.empty()) {
        GETSETGLOBAL(filterKey("VERSANDARTSELEKTION"), rt::Value("alle"));
        GETSETGLOBAL(filterKey("VERSSPARTESELEKTION"), rt::Value("alle"));
    }
    dispatch->setText("alle");
    lines->setText("alle");
    gui::ListView& view = list();
    view.setContextMenu(std::make_unique<fw::MENDATA>());
    BUILDSPALTENARRAY();
    BUILDLISTVIEWCOLUMNS();
    ADDEXSTYLE(view, LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
}

std::string TABDOKUMENTE::filterKey(const char* prefix) const {
    return std::string(prefix) + kind_;
}

int TABDOKUMENTE::layoutRecord() const {
    return kind_ == "ADRESS" ? 1 : kind_ == "GESELL" ? 2 : kind_ == "VERMITT" ? 3 : 0;
}

void TABDOKUMENTE::BUILDSPALTENARRAY() {
    columns_.clear();
    const int record = layoutRecord();
    if (record == 0) return;
    dbf::DbServer layouts;
    if (!layouts.open(folders_.inProgram("SpaltenD.dbf"))) return;
    if (layouts.goTo(static_cast<std::uint32_t>(record)) && !layouts.eof()) {
        for (int pos = 1; pos <= 16; ++pos) {
            const std::string code = rt::padR(layouts.fieldGet(pos).asString(), 6);
            Column c;
            c.shown = code[0] == '1';
            c.width = static_cast<int>(rt::val(code.substr(1, 2)));
            c.orderKey = code.substr(3, 2);
            c.fieldPos = pos;
            c.alignment = code[5];
            columns_.push_back(c);
        }
    }
    layouts.close();
    std::stable_sort(columns_.begin(), columns_.end(), [](const Column& a, const Column& b) {
        return rt::compareXbase(a.orderKey, b.orderKey) < 0;
    });
}

void TABDOKUMENTE::BUILDLISTVIEWCOLUMNS() {
    gui::ListView& view = list();
    // One width unit is one digit of the list's font; a little room for the cell's margins.
    const QFontMetrics metrics(view.widget()->font());
    const int unit = metrics.horizontalAdvance(QLatin1Char('0'));
    const int margin = metrics.horizontalAdvance(QLatin1Char(' ')) * 3;
    for (const Column& c : columns_) {
        if (!c.shown) continue;
        const gui::Alignment alignment = c.alignment == '3'   ? gui::Alignment::Right
                                         : c.alignment == '2' ? gui::Alignment::Center
                                                              : gui::Alignment::Left;
        const std::string field = kFields[c.fieldPos - 1];
        const int column =
            view.addColumn(fw::columnCaption(schema::captionedTable("DokVW.dbf"), field),
                           std::max(c.width, 1) * unit + margin, alignment);
        // A number or a date as wide as its field shows whole.
        const int pos = documents_->used() ? documents_->fieldPos(field) : 0;
        if (const std::optional<dbf::FieldSpec> info = documents_->fieldInfo(pos)) {
            const rt::Value widest = gui::widestValue(info->type, info->length, info->decimals);
            if (!widest.isNil()) view.fitColumn(column, listCellText(widest));
        }
        columnFields_.push_back(field);
        columnWidths_.push_back(view.columnWidth(column));
    }
}

void TABDOKUMENTE::fitColumns() {
    gui::ListView& view = list();
    if (view.rowCount() == 0) {
        for (std::size_t c = 0; c < columnWidths_.size() && int(c) < view.columnCount(); ++c)
            view.setColumnWidth(int(c), columnWidths_[c]);
        return;
    }
    // A column as wide as what the customer's documents show in it: one that holds little (no
    // resubmission, no insurer) gives its room to the title.
    view.fitColumnsToContent();
    const auto title = std::find(columnFields_.begin(), columnFields_.end(), "DOKTITEL");
    if (title != columnFields_.end()) view.giveRoomTo(int(title - columnFields_.begin()));
}

void TABDOKUMENTE::DELETELISTVIEWITEMS() {
    list().clear();
}

std::string TABDOKUMENTE::ownerField(const char* name) const {
    dbf::DbServer* db = server();
    if (db == nullptr || !db->used() || db->eof() || db->fieldPos(name) == 0) return {};
    return db->fieldGet(name).asString();
}

std::string TABDOKUMENTE::ownerKey() const {
    if (kind_ == "ADRESS") return rt::trim(ownerField("ADRESSNR"));
    if (kind_ == "GESELL") return rt::trim(ownerField("GESELL"));
    if (kind_ == "VERMITT") return rt::trim(ownerField("BETREUNR"));
    return {};
}

int TABDOKUMENTE::BUILDLISTVIEWITEMS2() const {
    const std::string dispatch = documents_->fieldGet("VERSANDART").asString();
    if (rt::trim(dispatch).empty()) return 1;
    for (const auto& [text, icon] : kDispatchIcons)
        if (rt::equalsPrefix(dispatch, text)) return icon;
    return 0;
}

void TABDOKUMENTE::BUILDLISTVIEWITEMS() {
    const std::string key = ownerKey();
    if (key.empty() || !documents_->used()) return;
    const char* field = kind_ == "ADRESS" ? "ADRESSNR" : kind_ == "GESELL" ? "GESELL" : "VERMITTNR";
    documents_->setOrder(kind_ == "ADRESS" ? 1 : kind_ == "GESELL" ? 3 : 4);
    const rt::Value lineFilter = GETSETGLOBAL(filterKey("VERSSPARTESELEKTION"));
    const rt::Value dispatchFilter = GETSETGLOBAL(filterKey("VERSANDARTSELEKTION"));
    const std::string line = lineFilter.isString() ? lineFilter.asString() : "alle";
    const std::string dispatch = dispatchFilter.isString() ? dispatchFilter.asString() : "alle";
    gui::ListView& view = list();
    auto* tree = qobject_cast<QTreeWidget*>(view.widget());
    for (documents_->seek(rt::Value(key));
         !documents_->eof() && rt::trim(documents_->fieldGet(field).asString()) == key;
         documents_->skip()) {
        if (!isAll(line) && !rt::equalsPrefix(documents_->fieldGet("VERSSPARTE").asString(), line))
            continue;
        if (!isAll(dispatch) &&
            !rt::equalsPrefix(documents_->fieldGet("VERSANDART").asString(), dispatch))
            continue;
        std::vector<std::string> texts;
        for (const std::string& name : columnFields_)
            texts.push_back(listCellText(documents_->fieldGet(name)));
        const int row = view.addRow(texts, rt::Value(documents_->recNo()));
        const int icon = BUILDLISTVIEWITEMS2();
        if (icon > 0 && tree != nullptr && tree->topLevelItem(row) != nullptr &&
            static_cast<std::size_t>(icon) <= icons_.size())
            tree->topLevelItem(row)->setIcon(0, QIcon(icons_[static_cast<std::size_t>(icon - 1)]));
    }
    fitColumns();
}

void TABDOKUMENTE::sortBy(const std::string& field) {
    const auto found = std::find(columnFields_.begin(), columnFields_.end(), field);
    if (found == columnFields_.end()) return;  // not shown: every row compares equal
    const auto column = static_cast<std::size_t>(found - columnFields_.begin());
    const bool descending = listSortDescending();
    const char type = field == "DOKNR" ? 'N' : (field == "DATUM" || field == "WVDATUM") ? 'D' : 'C';
    list().sort([=](const gui::ListView::Row& a, const gui::ListView::Row& b) {
        const std::string& x = a.texts[column];
        const std::string& y = b.texts[column];
        int cmp = 0;
        if (type == 'N') {
            const double p = rt::val(x), q = rt::val(y);
            cmp = p < q ? -1 : p > q ? 1 : 0;
        } else if (type == 'D') {
            const rt::Date p = rt::ctod(x), q = rt::ctod(y);
            cmp = p < q ? -1 : q < p ? 1 : 0;
        } else {
            cmp = x.compare(y) < 0 ? -1 : x.compare(y) > 0 ? 1 : 0;
        }
        return descending ? cmp > 0 : cmp < 0;
    });
}

void TABDOKUMENTE::refreshOtherWindows() {
    WINSHELL* shell = mainWindowOf(owner());
    if (shell == nullptr) return;
    const std::vector<gui::Window*> children = shell->CHILDLIST();
    for (gui::Window* window : children) {
        if (window == owner()) continue;
        const bool other =
            (kind_ == "ADRESS" && (window->isA("DTAGESELL") || window->isA("DTAVERMITTLER"))) ||
            (kind_ == "GESELL" && (window->isA("DTAADRESS") || window->isA("DTAVERMITTLER"))) ||
            (kind_ == "VERMITT" && (window->isA("DTAADRESS") || window->isA("DTAGESELL")));
        if (other && window->hasCommand("REFRESHDOKUMENTE")) window->runCommand("REFRESHDOKUMENTE");
    }
}

void TABDOKUMENTE::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
    refreshOtherWindows();
    sortField_ = "DOKNR";
    sortBy(sortField_);
}

void TABDOKUMENTE::showTitle() {
    for (const char* name : {"BMPFIRMA", "BMPMANN", "BMPFRAU", "BMPGESELL", "BMPVERMITT"})
        control(name)->hide();
    std::string title;
    std::vector<const char*> pictures;
    if (kind_ == "ADRESS") {
        const std::string anrede = ownerField("ANREDE");
        const bool firm = rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An");
        const std::string name = rt::left(rt::trim(ownerField(firm ? "VNAME" : "NNAME")), 20);
        title = rt::trim(anrede) + " " + name;
        pictures = firm ? std::vector<const char*>{"BMPFIRMA"}
                        : std::vector<const char*>{"BMPMANN", "BMPFRAU"};
    } else if (kind_ == "GESELL") {
        title = rt::trim(ownerField("GESELL"));
        pictures = {"BMPGESELL"};
    } else if (kind_ == "VERMITT") {
        title =
            rt::trim(ownerField("VERMITTNR")) + " " + rt::left(rt::trim(ownerField("NNAME")), 20);
        pictures = {"BMPVERMITT"};
    } else {
        return;
    }
    control("TXTNAME")->setText(title);
    for (const char* name : pictures) control(name)->show();
}

void TABDOKUMENTE::LINKSERVER() {
    auto* owns = dynamic_cast<fw::DbOwner*>(owner());
    dbf::DbServer* db = owns != nullptr ? owns->DB() : nullptr;
    if (db == nullptr) return;
    LINKSERVER(db);
}

void TABDOKUMENTE::show(gui::ShowState state) {
    TABDOKUMENTE_VO::show(state);
    showTitle();
    REFRESH();
}

bool TABDOKUMENTE::NOTIFY(dbf::Notification code, const rt::Value& description) {
    const bool answer = TABDOKUMENTE_VO::NOTIFY(code, description);
    dbf::DbServer* db = server();
    if (isRecordChange(code) && db != nullptr && db->used() && !db->eof() && !db->bof()) {
        REFRESH();
        showTitle();
    }
    return answer;
}

void TABDOKUMENTE::LISTBOXSELECT(const gui::ControlEvent& event) {
    TABDOKUMENTE_VO::LISTBOXSELECT(event);
    const std::string name = event.name();
    if (name == "CMBVERSANDART")
        GETSETGLOBAL(filterKey("VERSANDARTSELEKTION"), rt::Value(event.control->text()));
    else if (name == "CMBVERSSPARTE")
        GETSETGLOBAL(filterKey("VERSSPARTESELEKTION"), rt::Value(event.control->text()));
    else
        return;
    REFRESH();
}

void TABDOKUMENTE::LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) {
    TABDOKUMENTE_VO::LISTVIEWCOLUMNCLICK(event);
    if (event.column >= 0 && static_cast<std::size_t>(event.column) < columnFields_.size()) {
        const std::string& field = columnFields_[static_cast<std::size_t>(event.column)];
        if (std::find(std::begin(kSortable), std::end(kSortable), field) != std::end(kSortable))
            sortField_ = field;
    }
    sortBy(sortField_);
    GETSETGLOBAL("SORT", rt::Value(!listSortDescending()));
}

void TABDOKUMENTE::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHBEARBEITEN();
    TABDOKUMENTE_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

bool TABDOKUMENTE::selectedEntry() {
    const int row = list().selectedRow();
    if (row < 0) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst ein Dokument an!");
        return false;
    }
    const auto recno = static_cast<std::uint32_t>(list().rowValue(row).asNumber());
    return documents_->goTo(recno) && !documents_->eof();
}

void TABDOKUMENTE::PSHOK() {
    if (owner() != nullptr && owner()->hasCommand("FENSTERSCHLIESSEN"))
        owner()->runCommand("FENSTERSCHLIESSEN");
}

void TABDOKUMENTE::PSHBEARBEITEN() {
    if (!selectedEntry()) return;
    const std::optional<std::string> place = documentToUse(
        this, documents_->fieldGet("ABLAGE").asString(), folders_, kDocumentRegisterSource);
    if (!place) return;
    const std::string& path = *place;
    if (path.empty()) {
        gui::infoBox(this, "QUENDOR", "Es können nur gespeicherte Dokumente bearbeitet werden!");
    } else if (WINSHELL* shell = mainWindowOf(owner())) {
        shell->DATEITEXTVERARBEITUNG(path);
    } else if (shell::hasWindowClass("RTFEDITOR") && owner() != nullptr) {
        if (gui::Window* editor =
                shell::createWindow("RTFEDITOR", *owner(), {rt::Value(path), rt::Value(false)}))
            editor->show();
    }
    REFRESH();
}

void TABDOKUMENTE::PSHVORSCHAU() {
    if (!selectedEntry()) return;
    const std::optional<std::string> path = documentToUse(
        this, documents_->fieldGet("ABLAGE").asString(), folders_, kDocumentRegisterSource);
    if (!path) return;
    {
        gui::ScopedWaitCursor wait;
        shell::runDialog("RTFREPORT", this, {rt::Value(*path), rt::Value(true)});
    }
    REFRESH();
}

void TABDOKUMENTE::PSHUMBENENNEN() {
    if (!selectedEntry()) return;
    const auto number = static_cast<std::uint32_t>(documents_->fieldGet("DOKNR").asNumber());
    DLGDOKRENAME dialog(this, *documents_, number);
    dialog.show();
    REFRESH();
}

void TABDOKUMENTE::PSHLOESCHEN() {
    const char* word = kind_ == "ADRESS" ? "Adress" : kind_ == "GESELL" ? "Gesell" : "Vermitt";
    DeleteRequest request;
    request.kind = word;
    const int row = list().selectedRow();
    if (row >= 0) {
        documents_->goTo(static_cast<std::uint32_t>(list().rowValue(row).asNumber()));
        request.rowSelected = true;
        request.number = static_cast<std::uint32_t>(documents_->fieldGet("DOKNR").asNumber());
        request.customer = documents_->fieldGet("ADRESSNR").asString();
        request.insurer = documents_->fieldGet("GESELL").asString();
        request.betreuer = documents_->fieldGet("VERMITTNR").asString();
    } else {
        const std::string key = ownerKey();
        if (kind_ == "ADRESS")
            request.customer = key;
        else if (kind_ == "GESELL")
            request.insurer = key;
        else
            request.betreuer = key;
    }
    DLGDOKLOESCHEN dialog(this, request, folders_);
    dialog.show();
    REFRESH();
}

void TABDOKUMENTE::PSHSPALTEN() {
    fw::DLGSPALTENWAHL chooser(this, static_cast<std::uint32_t>(layoutRecord()), "DOKUMENTE",
                               folders_);
    chooser.show();
    BUILDSPALTENNEU();
    REFRESH();
}

void TABDOKUMENTE::BUILDSPALTENNEU() {
    gui::ListView& view = list();
    view.clear();
    auto* tree = qobject_cast<QTreeWidget*>(view.widget());
    if (tree != nullptr) tree->setColumnCount(0);
    columnFields_.clear();
    columnWidths_.clear();
    BUILDSPALTENARRAY();
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
}

}  // namespace documents
