#include "main/lines/dlgtmv.h"

#include <algorithm>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/lines/dlgtvmasch.h"
#include "main/lines/formrows.h"
#include "main/lines/machinery.h"
#include "main/shell/funwaehrung.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fixedtext.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/os/files.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace lines {

namespace {

using namespace formrows;
using K = gui::ControlKind;

constexpr gui::ControlRow total(int id, const char* name, int x, int y) {
    return {.id = id,
            .kind = K::SingleLineEdit,
            .name = name,
            .x = x,
            .y = y,
            .width = 58,
            .height = 12,
            .style = gui::style::ReadOnly,
            .className = "SLENUMERIC"};
}

constexpr gui::ControlRow kRows[] = {
    {.id = 100,
     .kind = K::ListView,
     .name = "LVTMV",
     .x = 10,
     .y = 16,
     .width = 390,
     .height = 168},
    group(101, "GRPMASCHINENVERZEICHNIS", "Maschinenverzeichnis", 4, 4, 402, 226),
    button(102, "PSHTMVBEARBEITEN", "&Bearbeiten", 72, 188),
    button(103, "PSHTMVLOESCHEN", "&Löschen", 134, 188),
    button(104, "PSHTMVNEU", "&Neu", 10, 188),
    label(105, "TXTGESAMTSUMME", "Gesamtsummen:", 10, 210, 56),
    total(106, "SLETMVSUMMEVSUNEU", 106, 210),
    total(107, "SLETMVSUMMEVSU371", 208, 210),
    total(108, "SLETMVSUMMENTOJP", 342, 210),
    label(109, "TXTSUMMENEU", "VSU Neu:", 68, 210, 36),
    label(110, "TXTSUMME371", "VSU 3/71:", 168, 210, 38),
    label(111, "TXTSUMMENJP", "Netto Jahresprämie:", 270, 210, 70),
    group(112, "GRPSB", "Selbstbeteiligung", 4, 234, 180, 32),
    label(113, "TXTSBTMV", "Selbstbeteiligung:", 12, 248, 64),
    number(114, "SLESBTMV", 80, 248, 56),
};

constexpr gui::FormSpec kForm{.name = "DLGTMV_VO",
                              .caption = "",
                              .width = 410,
                              .height = 272,
                              .font = {"MS Sans Serif", 8},
                              .controls = kRows};

struct Column {
    const char* caption;
    int chars;
    gui::Alignment alignment;
    const char* field;
    int decimals;  // numbers: shown with these decimals; -1: text
};

constexpr Column kColumns[] = {
    {"Pos.", 4, gui::Alignment::Right, "MPOSIT", 0},
    {"Maschinen-Art/Bezeichnung", 12, gui::Alignment::Left, "MART", -1},
    {"Hersteller", 10, gui::Alignment::Left, "MHERST", -1},
    {"Typ", 5, gui::Alignment::Left, "MTYP", -1},
    {"Maschinen-Nr.", 8, gui::Alignment::Left, "MNR", -1},
    {"BJ", 3, gui::Alignment::Left, "MBJ", -1},
    {"SF", 3, gui::Alignment::Left, "MSF", 4},
    {"LP", 7, gui::Alignment::Right, "MVSUNEU", 2},
    {"VSU 3/71", 7, gui::Alignment::Right, "MVSU371", 2},
    {"PS", 5, gui::Alignment::Right, "MPS", 4},
    {"PF", 5, gui::Alignment::Right, "MPF", 4},
    {"JPrämie", 7, gui::Alignment::Right, "MNTOJP", 2},
    {"", 0, gui::Alignment::Left, "MSATZ", 0},
};
constexpr int kArt = 1;
constexpr int kSatz = 12;

constexpr const char* kAmounts[] = {"MVSUNEU", "MVSU371", "MNTOJP"};

gui::ListView& listOf(const gui::Window& page) {
    return *page.control<gui::ListView>("LVTMV");
}

fw::SLENUMERIC& numberOf(const gui::Window& page, const char* name) {
    return *page.control<fw::SLENUMERIC>(name);
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGTMV_VO, gui::Window)

const gui::FormSpec& DLGTMV_VO::form() {
    return kForm;
}

DLGTMV_VO::DLGTMV_VO(gui::Window* owner) : gui::Window(owner, gui::Placement::Embedded) {
    gui::buildForm(*this, kForm);
}

TARVIK_COMMAND_TABLE(DLGTMV, DLGTMV_VO, {"REFRESH", &DLGTMV::REFRESH},
                     {"PSHTMVNEU", &DLGTMV::PSHTMVNEU},
                     {"PSHTMVBEARBEITEN", &DLGTMV::PSHTMVBEARBEITEN},
                     {"PSHTMVLOESCHEN", &DLGTMV::PSHTMVLOESCHEN}, {"PSHOK", &DLGTMV::PSHOK},
                     {"PSHDEM2EUR", &DLGTMV::PSHDEM2EUR}, {"PSHEUR2DEM", &DLGTMV::PSHEUR2DEM})

DLGTMV::DLGTMV(const contracts::LinePageContext& context)
    : DLGTMV_VO(&context.dialog), dialog_(&context.dialog), contracts_(&context.contracts) {
    contractNumber_ = contracts_->fieldGet("V_NR").asNumber();
    const fw::TableFolders& folders = dialog_->folders();
    const std::string path = folders.inProgram("VTMV.dbf");
    positions_ = std::make_unique<dbf::DbServer>();
    if (os::fileExists(path) && positions_->open(path)) {
        positions_->setIndex(folders.inProgram("VTMV.ntx"));
        positions_->setIndex(folders.inProgram("VTMV2.ntx"));
    }
    for (const char* name : {"SLETMVSUMMEVSUNEU", "SLETMVSUMMEVSU371", "SLETMVSUMMENTOJP"}) {
        numberOf(*this, name).SETLEN(12, 2);
        numberOf(*this, name).VALUE(0);
    }
    numberOf(*this, "SLESBTMV").SETLEN(10, 2);
    numberOf(*this, "SLESBTMV").VALUE(contracts_->fieldGet("SBTMV").asNumber());
    if (dialog_->READONLY())
        for (gui::Control* c : controls()) c->setEnabled(false);
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
}

DLGTMV::~DLGTMV() {
    closeEditors();
}

dbf::DbServer* DLGTMV::positions() const {
    return positions_ && positions_->used() ? positions_.get() : nullptr;
}

void DLGTMV::BUILDLISTVIEWCOLUMNS() {
    const gui::DialogUnits units = gui::DialogUnits::of(kForm.font.font());
    gui::ListView& list = listOf(*this);
    for (const Column& c : kColumns) {
        const int column = list.addColumn(c.caption, c.chars * units.charWidth, c.alignment);
        if (c.chars == 0) list.setColumnWidth(column, 0);
    }
}

void DLGTMV::DELETELISTVIEWITEMS() {
    listOf(*this).clear();
}

void DLGTMV::BUILDLISTVIEWITEMS() {
    listPriceTotal_ = sum371Total_ = premiumTotal_ = 0;
    dbf::DbServer* table = positions();
    if (table != nullptr) {
        gui::ListView& list = listOf(*this);
        table->setOrder(2);
        if (table->seek(rt::Value(contractNumber_))) {
            for (; !table->eof() && table->fieldGet("V_NR").asNumber() == contractNumber_;
                 table->skip(1)) {
                std::vector<std::string> texts;
                for (const Column& c : kColumns) {
                    const rt::Value v = table->fieldGet(c.field);
                    texts.push_back(c.decimals < 0
                                        ? rt::trim(v.asString())
                                        : rt::alltrim(rt::str(v.asNumber(), 14, c.decimals)));
                }
                list.addRow(texts, table->fieldGet("MSATZ"));
                listPriceTotal_ += table->fieldGet("MVSUNEU").asNumber();
                sum371Total_ += table->fieldGet("MVSU371").asNumber();
                premiumTotal_ += table->fieldGet("MNTOJP").asNumber();
            }
        }
        // Sums of amounts add in whole cents.
        listPriceTotal_ = rt::round(listPriceTotal_, 2);
        sum371Total_ = rt::round(sum371Total_, 2);
        premiumTotal_ = rt::round(premiumTotal_, 2);
    }
    numberOf(*this, "SLETMVSUMMEVSUNEU").VALUE(listPriceTotal_);
    numberOf(*this, "SLETMVSUMMEVSU371").VALUE(sum371Total_);
    numberOf(*this, "SLETMVSUMMENTOJP").VALUE(premiumTotal_);
}

void DLGTMV::REFRESH() {
    DELETELISTVIEWITEMS();
    BUILDLISTVIEWITEMS();
}

double DLGTMV::selectedId() {
    const gui::ListView& list = listOf(*this);
    const int row = list.selectedRow();
    if (row < 0) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst eine Maschine an!");
        return 0;
    }
    return rt::val(list.rowText(row, kSatz));
}

void DLGTMV::openEditor(std::uint32_t record, const char* mode) {
    dbf::DbServer* table = positions();
    if (table == nullptr || dialog_->READONLY()) return;
    auto* editor = new DLGTVMASCH(*this, *table, contractNumber_, record, mode);
    editor->deleteWhenDestroyed();
    editors_.push_back(editor);
    editor->show();
}

void DLGTMV::editorClosed(DLGTVMASCH* editor) {
    editors_.erase(std::remove(editors_.begin(), editors_.end(), editor), editors_.end());
}

void DLGTMV::closeEditors() {
    const std::vector<DLGTVMASCH*> open = editors_;
    editors_.clear();
    for (DLGTVMASCH* editor : open) editor->detach();
}

void DLGTMV::PSHTMVNEU() {
    openEditor(0, "NEU");
    REFRESH();
}

void DLGTMV::PSHTMVBEARBEITEN() {
    const double id = selectedId();
    if (id == 0) return;
    dbf::DbServer* table = positions();
    std::uint32_t record = 0;
    if (table != nullptr && findMachine(*table, contractNumber_, id)) record = table->recNo();
    openEditor(record, "AEND");
    REFRESH();
}

void DLGTMV::PSHTMVLOESCHEN() {
    const double id = selectedId();
    if (id == 0) return;
    const gui::ListView& list = listOf(*this);
    const std::string name = rt::trim(rt::left(list.rowText(list.selectedRow(), kArt), 35));
    gui::MessageBoxRequest question{
        gui::BoxKind::Question, "Löschen",
        "Möchten Sie die Maschine \r\n" + name + "\r\n" + "wirklich aus dem Vertrag löschen?",
        gui::BoxButtons::YesNo, gui::BoxAnswer::No};
    if (gui::modalDriver().messageBox(this, question) != gui::BoxAnswer::Yes) return;
    dbf::DbServer* table = positions();
    if (table != nullptr && !dialog_->READONLY() && findMachine(*table, contractNumber_, id)) {
        table->deleteRecord();
        table->commit();
    }
    REFRESH();
}

void DLGTMV::PSHOK() {
    closeEditors();
    if (dialog_->READONLY()) return;
    contracts_->fieldPut("SBTMV", rt::Value(numberOf(*this, "SLESBTMV").VALUE()));
    contracts_->fieldPut("NETTO", rt::Value(numberOf(*this, "SLETMVSUMMENTOJP").VALUE()));
}

void DLGTMV::convert(bool toEuro) {
    dbf::DbServer* table = positions();
    if (table == nullptr || dialog_->READONLY()) return;
    table->setOrder(2);
    table->goTop();
    if (table->seek(rt::Value(contractNumber_))) {
        for (; !table->eof() && table->fieldGet("V_NR").asNumber() == contractNumber_;
             table->skip(1)) {
            for (const char* field : kAmounts) {
                const double amount = table->fieldGet(field).asNumber();
                table->fieldPut(field, rt::Value(toEuro ? DEM2EURO(amount) : EURO2DEM(amount)));
            }
        }
        table->commit();
    }
    numberOf(*this, "SLESBTMV").VALUE(contracts_->fieldGet("SBTMV").asNumber());
    REFRESH();
}

void DLGTMV::PSHDEM2EUR() {
    convert(true);
}

void DLGTMV::PSHEUR2DEM() {
    convert(false);
}

void DLGTMV::LISTVIEWMOUSEBUTTONDOUBLECLICK(const gui::ListViewEvent& event) {
    PSHTMVBEARBEITEN();
    DLGTMV_VO::LISTVIEWMOUSEBUTTONDOUBLECLICK(event);
}

}  // namespace lines
