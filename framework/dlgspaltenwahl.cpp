// The column chooser, where the user edits which fields a stored column set shows and how.
#include "framework/dlgspaltenwahl.h"

#include <algorithm>
#include <array>

#include "framework/changedelsewhere.h"
#include "framework/editclasses.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/groupbox.h"
#include "platform/gui/listbox.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/radiobutton.h"
#include "platform/gui/singlelineedit.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace fw {

namespace {

using gui::ControlKind;

// The constructor finds controls by these names, and the push button names are the keys of the
// command table further down, so a rename has to be made in both places. RDB2 and RDB3 are
// numbered after the stored alignment digit, not after their place on the screen: "rechts" (RDB3)
// stands above "zentriert" (RDB2).
constexpr gui::ControlRow kDlgspaltenwahlRows[] = {
    {.id = 100,
     .kind = ControlKind::ListBox,
     .name = "LSTWAHL",
     .x = 7,
     .y = 14,
     .width = 100,
     .height = 170},
    {.id = 101,
     .kind = ControlKind::ListBox,
     .name = "LSTALL",
     .x = 210,
     .y = 14,
     .width = 100,
     .height = 170},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHLINKS",
     .text = "<------ Hinzufügen",
     .x = 120,
     .y = 42,
     .width = 78,
     .height = 16},
    {.id = 103,
     .kind = ControlKind::PushButton,
     .name = "PSHRECHTS",
     .text = "Entfernen ------>",
     .x = 120,
     .y = 60,
     .width = 78,
     .height = 16},
    {.id = 104,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 263,
     .y = 190,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = ControlKind::FixedText,
     .name = "TXT1",
     .text = "aktuelle Spaltenwahl",
     .x = 24,
     .y = 2,
     .width = 70,
     .height = 12},
    {.id = 106,
     .kind = ControlKind::FixedText,
     .name = "TXT2",
     .text = "alle Felder",
     .x = 240,
     .y = 2,
     .width = 41,
     .height = 12},
    {.id = 107,
     .kind = ControlKind::CustomControl,
     .name = "HSLBREITE",
     .x = 127,
     .y = 92,
     .width = 66,
     .height = 21,
     .className = "HORIZONTALSLIDER"},
    {.id = 108,
     .kind = ControlKind::FixedText,
     .name = "TXTFELDLAENGE",
     .text = "0",
     .x = 184,
     .y = 115,
     .width = 13,
     .height = 9},
    {.id = 109,
     .kind = ControlKind::FixedText,
     .name = "TXT4",
     .text = "1",
     .x = 132,
     .y = 115,
     .width = 13,
     .height = 10},
    {.id = 110,
     .kind = ControlKind::PushButton,
     .name = "PSHOBEN",
     .x = 133,
     .y = 138,
     .width = 14,
     .height = 12,
     .bitmap = "oben"},
    {.id = 111,
     .kind = ControlKind::PushButton,
     .name = "PSHUNTEN",
     .x = 169,
     .y = 139,
     .width = 14,
     .height = 12,
     .bitmap = "unten"},
    {.id = 112,
     .kind = ControlKind::SingleLineEdit,
     .name = "SLENAME",
     .x = 122,
     .y = 12,
     .width = 75,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 113,
     .kind = ControlKind::RadioButton,
     .name = "RDB1",
     .text = "links",
     .x = 142,
     .y = 169,
     .width = 32,
     .height = 11},
    {.id = 114,
     .kind = ControlKind::RadioButton,
     .name = "RDB3",
     .text = "rechts",
     .x = 142,
     .y = 180,
     .width = 37,
     .height = 11},
    {.id = 115,
     .kind = ControlKind::RadioButton,
     .name = "RDB2",
     .text = "zentriert",
     .x = 142,
     .y = 190,
     .width = 44,
     .height = 11},
    {.id = 116,
     .kind = ControlKind::GroupBox,
     .name = "GRP1",
     .text = "Textausrichtung",
     .x = 115,
     .y = 157,
     .width = 88,
     .height = 46},
    {.id = 117,
     .kind = ControlKind::GroupBox,
     .name = "GRPNAME",
     .text = "Übersicht Name",
     .x = 115,
     .y = 2,
     .width = 88,
     .height = 28},
    {.id = 118,
     .kind = ControlKind::GroupBox,
     .name = "GRPWAHL",
     .text = "Spaltenauswahl",
     .x = 115,
     .y = 32,
     .width = 88,
     .height = 50},
    {.id = 119,
     .kind = ControlKind::GroupBox,
     .name = "GRPBREITE",
     .text = "Spaltenbreite",
     .x = 115,
     .y = 83,
     .width = 88,
     .height = 42},
    {.id = 120,
     .kind = ControlKind::GroupBox,
     .name = "GRPREIHENFOLGE",
     .text = "Spaltenreihenfolge",
     .x = 115,
     .y = 126,
     .width = 88,
     .height = 29},
};

constexpr gui::FormSpec kDlgspaltenwahlForm{.name = "dlgSpaltenWahl_vo",
                                            .caption = "Spaltenwahl",
                                            .width = 328,
                                            .height = 206,
                                            .font = {"MS Sans Serif", 8},
                                            .controls = kDlgspaltenwahlRows};

constexpr std::string_view kTitle = "QUENDOR";
constexpr std::string_view kChooseFirst = "Bitte wählen Sie zuerst ein Feld.";
constexpr std::string_view kNotAll = "Bitte nicht alle Felder abwählen!";
constexpr std::string_view kMandatory =
    "Diese Spalte ist eine Pflichtspalte und kann nicht abgewählt werden!";

// The cuts by offset below rely on a value being padded to this length.
constexpr std::size_t kValueLength = 6;
// Two characters hold the width in a stored value, so 99 is the largest number that fits.
constexpr int kMostChars = 99;

// Two characters, right-aligned ("12", " 8").
std::string twoChars(int n) {
    // The leading blank matters for sorting, because positions are compared as text: " 8" comes
    // before "12", while a bare "8" would come after it.
    return rt::padL(std::to_string(n), 2);
}

// The comparison is exact, including case, so the field has to be spelled as in the list.
bool contains(std::initializer_list<std::string_view> names, std::string_view field) {
    return std::find(names.begin(), names.end(), field) != names.end();
}

// A column field's six characters in the clerk's words: "Spalte, Breite 8, Position 2, rechts".
std::string describeColumn(const std::string& value) {
    // Padding first lets the cuts and v[5] below work on a short or empty value. "1 8 23" splits
    // into "1", " 8", " 2" and "3" and reads "Spalte, Breite 8, Position 2, rechts".
    const std::string v = rt::padR(value, kValueLength);
    if (v[0] != '1') return "keine Spalte";
    std::string text = "Spalte, Breite " + rt::alltrim(v.substr(1, 2));
    if (!rt::isBlank(v.substr(3, 2))) text += ", Position " + rt::alltrim(v.substr(3, 2));
    // Any character other than '2' and '3', a blank included, counts as left.
    return text + (v[5] == '2' ? ", zentriert" : v[5] == '3' ? ", rechts" : ", links");
}

}  // namespace

// --- DLGSPALTENWAHL_VO ------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSPALTENWAHL_VO, gui::DialogWindow)

const gui::FormSpec& DLGSPALTENWAHL_VO::form() {
    return kDlgspaltenwahlForm;
}

DLGSPALTENWAHL_VO::DLGSPALTENWAHL_VO(gui::Window* owner, const rt::Value& extra)
    : gui::DialogWindow(owner, true) {
    PREINIT(owner, extra);
    // The form's rows name their window classes (SLESELECTION0, HORIZONTALSLIDER), so the classes
    // are registered before buildForm makes the controls.
    registerEditClasses();
    registerSliderClass();
    gui::buildForm(*this, kDlgspaltenwahlForm);
    // These lookups need the controls that buildForm has just made. The derived dialog uses the
    // pointers in its own constructor body, which runs after this one.
    lstWahl_ = control<gui::ListBox>("LSTWAHL");
    lstAll_ = control<gui::ListBox>("LSTALL");
    txtFeldlaenge_ = control<gui::FixedText>("TXTFELDLAENGE");
    hslBreite_ = control<HorizontalSlider>("HSLBREITE");
    sleName_ = control<gui::SingleLineEdit>("SLENAME");
    rdb1_ = control<gui::RadioButton>("RDB1");
    rdb2_ = control<gui::RadioButton>("RDB2");
    rdb3_ = control<gui::RadioButton>("RDB3");
    grpName_ = control<gui::GroupBox>("GRPNAME");
    setResizable(false);
    center();
    POSTINIT(owner, extra);
}

DLGSPALTENWAHL_VO::~DLGSPALTENWAHL_VO() = default;

void DLGSPALTENWAHL_VO::PREINIT(gui::Window*, const rt::Value&) {}
void DLGSPALTENWAHL_VO::POSTINIT(gui::Window*, const rt::Value&) {}

// --- DLGSPALTENWAHL ---------------------------------------------------------------------------

TARVIK_COMMAND_TABLE(DLGSPALTENWAHL, DLGSPALTENWAHL_VO, {"PSHLINKS", &DLGSPALTENWAHL::PSHLINKS},
                     {"PSHOBEN", &DLGSPALTENWAHL::PSHOBEN}, {"PSHOK", &DLGSPALTENWAHL::PSHOK},
                     {"PSHRECHTS", &DLGSPALTENWAHL::PSHRECHTS},
                     {"PSHUNTEN", &DLGSPALTENWAHL::PSHUNTEN})

std::pair<std::string, std::string> DLGSPALTENWAHL::tablesOf(std::string_view kind) {
    const std::string k = rt::upper(kind);
    if (k == "SCHADEN") return {"SpaltenS.dbf", "Schaden.dbf"};
    if (k == "DOKUMENTE") return {"SpaltenD.dbf", "DokVW.dbf"};
    if (k == "DLGDRUCKAUSWAHL1") return {"SpaltenA.dbf", "Adressen.dbf"};
    if (k == "DLGDRUCKVERMITTLER") return {"SpaltenV.dbf", "Vermitt.dbf"};
    // An unknown or empty kind is no error and ends up with this pair.
    return {"Spalten.dbf", "Vertrag.dbf"};
}

// The kind decides first; the record number counts only when the kind is neither SCHADEN nor
// DOKUMENTE. For such a kind "NNAME" may be removed from record 3 but not from record 7, and from
// record 13 on no column is mandatory. The field name is compared with its case, the kind without.
bool DLGSPALTENWAHL::isMandatory(std::string_view kind, std::uint32_t recordNo,
                                 std::string_view field) {
    const std::string k = rt::upper(kind);
    if (k == "SCHADEN")
        return contains(
            {"ADRESSNR", "NNAME", "VERSSPARTE", "VERSNR", "GESELL", "V_NR", "SCHADZAHL"}, field);
    if (k == "DOKUMENTE") return field == "DOKNR";
    if (recordNo <= 4) return contains({"VERSSPARTE", "GESELL", "VERSNR", "V_NR"}, field);
    if (recordNo <= 12)
        return contains({"ADRESSNR", "NNAME", "VERSSPARTE", "VERSNR", "V_NR", "GESELL"}, field);
    return false;
}

// The base class has built the controls before this body runs. The body then opens the tables,
// moves to the set's record, fills the lists and last shows the name; each later step reads what
// the earlier ones set up. When the layout table does not open, the lists and the name stay empty.
DLGSPALTENWAHL::DLGSPALTENWAHL(gui::Window* owner, std::uint32_t recordNo, std::string_view kind,
                               const TableFolders& folders)
    : DLGSPALTENWAHL_VO(owner),
      recordNo_(recordNo),
      kind_(rt::upper(kind)),
      layout_(std::make_unique<dbf::DbServer>()),
      data_(std::make_unique<dbf::DbServer>()) {
    grpName_->enable();
    sleName_->enable();
    setCaption("Spaltenwahl");

    const auto [layoutFile, dataFile] = tablesOf(kind_);
    layout_->open(folders.inProgram(layoutFile));
    data_->open(kind_ == "DLGDRUCKAUSWAHL1" ? folders.inAddress(dataFile)
                                            : folders.inProgram(dataFile));
    if (kind_ == "DOKUMENTE") {
        grpName_->disable();
        sleName_->disable();
    }
    // This has to come before the lists are filled, because valueOf reads from the record the
    // table stands on.
    if (layout_->used()) layout_->goTo(recordNo_);

    // The empty text leaves nothing selected, so the first column is selected here and its
    // settings are shown by a direct call.
    LISTBOXREFRESH("");
    if (lstWahl_->itemCount() > 0) lstWahl_->setCurrentItem(0);
    LISTBOXSELECT2();

    sleName_->setPicture("XXXXXXXXXXXXXXX");
    // The layout table is the window's: a set's name narrower than the picture there stops the
    // clerk's typing at its own width.
    if (layout_->used()) gui::limitToField(*sleName_, *layout_, "SP_BEZ");
    sleName_->setText(layout_->used() ? layout_->fieldGet("SP_BEZ").asString() : std::string());
    // Read back from the edit, not from the table: later comparisons are made with the edit's
    // text, and a name nobody touched must compare equal whatever form the control gives it.
    shownName_ = sleName_->text();
}

// Defined here because the header only forward-declares dbf::DbServer, and destroying a unique_ptr
// needs the complete type.
DLGSPALTENWAHL::~DLGSPALTENWAHL() = default;

std::string DLGSPALTENWAHL::valueOf(const std::string& field) {
    const rt::Value v = layout_->used() ? layout_->fieldGet(field) : rt::Value();
    // Callers index value[5] and cut with substr(5, 1) without checking the length; on a shorter
    // string substr would throw once its start lies past the end.
    return rt::padR(v.asString(), kValueLength);
}

// A successful write can end in tellChangedElsewhere, which may refill both lists and change the
// selection. Callers therefore fetch the item's text before they call this and do not rely on an
// item number afterwards.
void DLGSPALTENWAHL::store(const std::string& field, const std::string& value) {
    if (!layout_->used()) return;
    // A refused put skips the commit, and a refused commit skips the check for conflicts.
    if (layout_->fieldPut(field, rt::Value(value)) && layout_->commit()) tellChangedElsewhere();
}

void DLGSPALTENWAHL::tellChangedElsewhere() {
    // The server holds the set as stored now, with what another workstation saved meanwhile: a
    // name the user has not changed shows theirs.
    if (sleName_->text() == shownName_) {
        // The edit and shownName_ change together, so PSHOK still sees the name as untouched and
        // does not write it.
        sleName_->setText(layout_->fieldGet("SP_BEZ").asString());
        shownName_ = sleName_->text();
    }
    // The write kept what another workstation saved in the same field meanwhile.
    const std::vector<dbf::WriteConflict> conflicts = layout_->takeWriteConflicts();
    // Without a conflict the lists are not refilled, and the selection stays where the user left
    // it.
    if (conflicts.empty()) return;
    std::vector<LostInput> lost;
    for (const dbf::WriteConflict& c : conflicts) {
        // SP_BEZ holds plain text, while the other fields hold six-character column values that
        // mean nothing to the user until describeColumn puts them into words.
        if (rt::upper(c.field) == "SP_BEZ")
            lost.push_back({"Name", rt::trim(c.mine.asString())});
        else
            lost.push_back({"Feld " + c.field, describeColumn(c.mine.asString())});
    }
    reportChangedElsewhere(this, "Spaltenwahl", "Die Spaltenwahl", lost);
    // The selected column's name is taken before the refill clears the list, and the column is
    // then looked up by name because its place may have changed.
    const int item = selected();
    LISTBOXREFRESH(item >= 0 ? lstWahl_->itemText(item) : std::string());
    // The other workstation may have removed the selected column from the set; the first one is
    // then selected instead.
    if (lstWahl_->currentItem() < 0 && lstWahl_->itemCount() > 0) lstWahl_->setCurrentItem(0);
    LISTBOXSELECT2();
}

int DLGSPALTENWAHL::largestWidth(const std::string& field) {
    // These names win over the length in the data table, and the comparison is exact.
    static const std::array<std::pair<std::string_view, int>, 6> fixed{{{"ADRESSNR", 8},
                                                                        {"DURSPRUNG", 4},
                                                                        {"DATUM", 11},
                                                                        {"WVDATUM", 11},
                                                                        {"DOKNR", 8},
                                                                        {"MEMO", 99}}};
    for (const auto& [name, width] : fixed)
        if (field == name) return width;
    const int length =
        data_->used()
            ? static_cast<int>(
                  data_->fieldInfo(dbf::FieldInfoKind::Length, data_->fieldPos(field)).asNumber())
            : 0;
    // The result is the upper end of a slider range that starts at 1, so it must not drop below 1:
    // a length of 0, also used when the data table is not open, gives 1, and a length of 120 gives
    // 99.
    return std::clamp(length, 1, kMostChars);
}

int DLGSPALTENWAHL::selected() const {
    return lstWahl_->currentItem();
}

void DLGSPALTENWAHL::LISTBOXREFRESH(std::string_view currentItem) {
    all_.clear();
    chosen_.clear();
    // Field positions count from 1 and the name is the last field, so a table with 20 fields
    // yields columns 1 to 19. With the table closed the loop does not run.
    const int last = layout_->used() ? layout_->fCount() - 1 : 0;  // Sp_bez is no column
    for (int pos = 1; pos <= last; ++pos) {
        const std::string name = layout_->fieldName(pos);
        all_.push_back(name);
        const std::string value = valueOf(name);
        // The position is kept as its two-character text, which is the sort key below.
        if (value[0] == '1') chosen_.emplace_back(name, value.substr(3, 2));
    }
    // Columns that share a position (new ones have none) keep the table's order.
    std::stable_sort(chosen_.begin(), chosen_.end(),
                     [](const auto& a, const auto& b) { return a.second < b.second; });

    // Both list boxes are filled in the order of their vectors. PSHLINKS uses an item number of
    // lstAll_ as an index into all_, so the two must not drift apart.
    lstWahl_->clear();
    for (const auto& [name, position] : chosen_) lstWahl_->addItem(name);
    lstAll_->clear();
    for (const std::string& name : all_) lstAll_->addItem(name);
    // With an empty text the selection is left to the caller.
    if (!currentItem.empty()) lstWahl_->setCurrentItem(lstWahl_->findItem(currentItem));
}

void DLGSPALTENWAHL::LISTBOXSELECT(const gui::ControlEvent& event) {
    DLGSPALTENWAHL_VO::LISTBOXSELECT(event);
    // Selecting in "alle Felder" changes none of the settings shown; that selection is read when
    // PSHLINKS runs.
    if (event.control == lstWahl_) LISTBOXSELECT2();
}

void DLGSPALTENWAHL::LISTBOXSELECT2() {
    const int item = selected();
    if (item < 0) return;
    const std::string field = lstWahl_->itemText(item);
    const std::string value = valueOf(field);
    const int width = static_cast<int>(rt::val(value.substr(1, 2)));
    // The range still belongs to the column selected before, so it is set ahead of the position.
    // The label is then taken from the slider, not from the stored width, and so agrees with what
    // the slider shows.
    hslBreite_->setRange(1, largestWidth(field));
    hslBreite_->setPosition(width);
    txtFeldlaenge_->setText(std::to_string(hslBreite_->position()));
    // A character outside these cases leaves the radio buttons as they were.
    switch (value[5]) {
        case ' ':
        case '1':
            rdb1_->setChecked(true);
            rdb2_->setChecked(false);
            rdb3_->setChecked(false);
            break;
        case '2':
            rdb2_->setChecked(true);
            rdb1_->setChecked(false);
            rdb3_->setChecked(false);
            break;
        case '3':
            rdb3_->setChecked(true);
            rdb1_->setChecked(false);
            rdb2_->setChecked(false);
            break;
        default:
            break;
    }
}

void DLGSPALTENWAHL::HORIZONTALSLIDE(const SliderEvent& event) {
    const int item = selected();
    if (item < 0) return;
    txtFeldlaenge_->setText(std::to_string(event.position));
    const std::string field = lstWahl_->itemText(item);
    const std::string value = valueOf(field);
    // Only characters 2 and 3 are replaced: with position 12, "1 8 23" becomes "112 23". The
    // slider's range ends at 99 at most, so two characters are enough.
    store(field, value.substr(0, 1) + twoChars(event.position) + value.substr(3, 3));
}

void DLGSPALTENWAHL::PSHLINKS() {
    const int item = lstAll_->currentItem();
    if (item < 0) {
        gui::infoBox(this, kTitle, kChooseFirst);
        return;
    }
    // lstAll_ lists all_ in the same order, so the item number serves as the index.
    const std::string field = all_[static_cast<std::size_t>(item)];
    std::string width = valueOf(field).substr(1, 2);
    // A removed column keeps its width, and adding it again uses that one; the data table is asked
    // only when no width is stored.
    if (rt::isBlank(width)) {
        const int pos = data_->used() ? data_->fieldPos(field) : 0;
        int chars = kMostChars;
        // A memo field's length in the table is that of its reference into the memo file and says
        // nothing about the text, so memo fields start at the greatest width.
        if (data_->fieldInfo(dbf::FieldInfoKind::Type, pos).asString() != "M")
            chars = std::clamp(
                static_cast<int>(data_->fieldInfo(dbf::FieldInfoKind::Length, pos).asNumber()), 1,
                kMostChars);
        width = twoChars(chars);
    }
    // Just the mark and the width are written, for example "1 8". Position and alignment become
    // blank, so the column sorts to the top of the list and counts as left-aligned.
    store(field, "1" + width);
    LISTBOXREFRESH(field);
    LISTBOXSELECT2();
}

void DLGSPALTENWAHL::PSHRECHTS() {
    const int item = selected();
    if (item < 0) {
        gui::infoBox(this, kTitle, kChooseFirst);
        return;
    }
    // A set keeps at least one column; this is checked before the mandatory columns, so the last
    // column gets this message even when it is mandatory.
    if (lstWahl_->itemCount() <= 1) {
        gui::infoBox(this, kTitle, kNotAll);
        return;
    }
    const std::string field = lstWahl_->itemText(item);
    if (isMandatory(kind_, recordNo_, field)) {
        gui::infoBox(this, kTitle, kMandatory);
        return;
    }
    // "1 8 23" becomes "0 8": the width stays for a later PSHLINKS, while position and alignment
    // are dropped.
    store(field, "0" + valueOf(field).substr(1, 2));
    LISTBOXREFRESH("");
    if (lstWahl_->itemCount() > 0) lstWahl_->setCurrentItem(0);
    LISTBOXSELECT2();
}

// The column at item `from` takes the position to + 1 and the column at `to` the position
// from + 1 (items from 0); the lists are refilled with item `to` selected.
void DLGSPALTENWAHL::swapWithNeighbour(int from, int to) {
    // Both names are read before the first write, because store may refill the list and move the
    // items.
    const std::string moving = lstWahl_->itemText(from);
    const std::string other = lstWahl_->itemText(to);
    const std::string a = valueOf(moving);
    // The numbers come from the places in the list, not from the stored positions, so two columns
    // with blank positions get different ones. Moving item 2 up to item 1 stores " 2" for it and "
    // 3" for its neighbour.
    store(moving, a.substr(0, 3) + twoChars(to + 1) + a.substr(5, 1));
    // Read after the first write, so that changes from another workstation which that write
    // brought in are carried on.
    const std::string b = valueOf(other);
    store(other, b.substr(0, 3) + twoChars(from + 1) + b.substr(5, 1));
    LISTBOXREFRESH("");
    lstWahl_->setCurrentItem(to);
    LISTBOXSELECT2();
}

void DLGSPALTENWAHL::PSHOBEN() {
    const int item = selected();
    // Covers both no selection (-1) and the top item (0), which has nowhere to go.
    if (item < 1) return;
    swapWithNeighbour(item, item - 1);
}

void DLGSPALTENWAHL::PSHUNTEN() {
    const int item = selected();
    // The bottom item has no neighbour below; without this check itemText would be asked for an
    // item past the end.
    if (item < 0 || item >= lstWahl_->itemCount() - 1) return;
    swapWithNeighbour(item, item + 1);
}

void DLGSPALTENWAHL::BUTTONCLICK(const gui::ControlEvent& event) {
    DLGSPALTENWAHL_VO::BUTTONCLICK(event);
    const char* alignment = nullptr;
    if (event.control == rdb1_)
        alignment = "1";
    else if (event.control == rdb2_)
        alignment = "2";
    else if (event.control == rdb3_)
        alignment = "3";
    const int item = selected();
    // A null alignment means that the click came from some other button.
    if (alignment == nullptr || item < 0) return;
    const std::string field = lstWahl_->itemText(item);
    // valueOf pads the value, so the digit lands in the sixth place even if position and alignment
    // were blank: "1 8" becomes "1 8  2" for centred.
    store(field, valueOf(field).substr(0, 5) + alignment);
}

void DLGSPALTENWAHL::PSHOK() {
    // A name wider than its field is refused before anything is stored, and stays for correcting.
    if (layout_->used() && !gui::acceptControlText(*sleName_, *layout_, "SP_BEZ", sleName_->text()))
        return;
    // The order as shown now: a write that is told refills the list.
    std::vector<std::string> order;
    order.reserve(static_cast<std::size_t>(lstWahl_->itemCount()));
    for (int i = 0; i < lstWahl_->itemCount(); ++i) order.push_back(lstWahl_->itemText(i));
    for (std::size_t i = 0; i < order.size(); ++i) {
        // Each value is read just before it is written, so what earlier writes in this loop
        // brought in is kept. The first three characters go back unchanged: a column that another
        // workstation has removed meanwhile stays removed and only gets a number.
        const std::string value = valueOf(order[i]);
        store(order[i], value.substr(0, 3) + twoChars(int(i) + 1) + value.substr(5, 1));
    }
    // A name left as shown keeps what the set holds now: another workstation may have renamed it.
    // A name typed here over one renamed elsewhere since it was shown (the writes above brought
    // that in) keeps theirs, and the user is told.
    if (layout_->used() && sleName_->text() != shownName_) {
        // Trailing blanks are cut on every side of the comparison, because a character field is
        // filled up with blanks and would otherwise look changed.
        const std::string stored = rt::rtrim(layout_->fieldGet("SP_BEZ").asString());
        const std::string typed = rt::rtrim(sleName_->text());
        // Three names are compared. Shown "A", stored "B", typed "C": "B" stays and the user is
        // told. If the stored name is still "A", or is already "C", there is nothing to lose and
        // the typed name is written.
        if (stored != rt::rtrim(shownName_) && stored != typed)
            reportChangedElsewhere(this, "Spaltenwahl", "Die Spaltenwahl",
                                   {{"Name", rt::alltrim(typed)}});
        else if (gui::putControlText(*sleName_, *layout_, "SP_BEZ") && layout_->commit())
            tellChangedElsewhere();
    }
    // The tables are closed here and do not wait for the dialog object to go; chosen() and
    // allFields() still answer afterwards, since they read the vectors.
    layout_->close();
    data_->close();
    endDialog(1);
}

}  // namespace fw
