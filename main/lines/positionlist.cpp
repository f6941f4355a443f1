// A contract's position list on a line page: totals, deletion, currency switch and its editors.
#include "main/lines/positionlist.h"

#include "framework/tablefolders.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/columnfit.h"
#include "platform/gui/form.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/os/files.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

// What a cell of the column shows of a value.
std::string positionCellText(const PositionColumn& c, const rt::Value& v) {
    // Negative decimals mark a text column; 0 or more give a German amount with that many places.
    return c.decimals < 0 ? rt::trim(v.asString()) : rt::germanAmount(v.asNumber(), c.decimals);
}

}  // namespace

// --- PositionEditor ---------------------------------------------------------------------------

dbf::DbServer* PositionEditor::positions() const {
    // A missing and a closed table both come back as null, so callers have one case to test.
    return positions_ != nullptr && positions_->used() ? positions_ : nullptr;
}

void PositionEditor::refreshPage(gui::Window* page) {
    if (page != nullptr && page->hasCommand("REFRESH")) page->runCommand("REFRESH");
}

// --- PositionList -----------------------------------------------------------------------------

PositionList::PositionList(gui::Window& page, const fw::TableFolders& folders,
                           PositionListSettings settings)
    : page_(page), settings_(std::move(settings)), table_(std::make_unique<dbf::DbServer>()) {
    totals_.assign(settings_.totals.size(), 0.0);
    const std::string path = folders.inProgram(settings_.table);
    // When the file is missing or will not open, table_ stays closed and table() returns null; the
    // list itself still exists.
    if (!os::fileExists(path) || !table_->open(path)) return;
    for (const char* index : settings_.indexes) table_->setIndex(folders.inProgram(index));
    // Chosen after the index files are attached, because the order number refers to them.
    table_->setOrder(settings_.byContract);
}

PositionList::~PositionList() {
    // The body runs before the members are destroyed, so the editors are let go while table_ still
    // exists.
    closeEditors();
}

dbf::DbServer* PositionList::table() const {
    return table_->used() ? table_.get() : nullptr;
}

PositionRows PositionList::rows() const {
    return {*table_, settings_.byContract};
}

gui::ListView& PositionList::list() const {
    return *page_.control<gui::ListView>(settings_.list);
}

void PositionList::buildColumns() {
    gui::ListView& view = list();
    view.clearColumns();
    const gui::DialogUnits units = gui::DialogUnits::of(view.font());
    view.setGridLines(true);
    for (const PositionColumn& c : settings_.columns) {
        // A column with chars 0 is hidden and gets no padding; otherwise 10 chars with padChars 2
        // give 12 character widths.
        const int chars = c.chars == 0 ? 0 : c.chars + settings_.padChars;
        const int column = view.addColumn(c.caption, chars * units.charWidth, c.alignment);
        if (chars == 0) view.setColumnWidth(column, 0);
        // An amount or a date as wide as its field allows must show whole.
        const int pos = table_->used() ? table_->fieldPos(c.field) : 0;
        if (const std::optional<dbf::FieldSpec> info = table_->fieldInfo(pos)) {
            const rt::Value widest = gui::widestValue(info->type, info->length, info->decimals);
            // Measured with the same formatting as the cells, so the width suits what fill shows.
            if (!widest.isNil()) view.fitColumn(column, positionCellText(c, widest));
        }
    }
}

void PositionList::fill() {
    gui::ListView& view = list();
    const rt::Value shown = view.value();
    // After clear the view has no selection left, so the one saved in kept_ is used, once.
    const rt::Value selected = shown.isNil() ? kept_ : shown;
    kept_ = rt::Value();
    std::vector<rt::CentSum> sums(settings_.totals.size());
    unreadTotals_.assign(settings_.totals.size(), false);
    dbf::DbServer& table = *table_;
    // Without a contract number no rows are added and the totals become 0.
    if (contractNumber_ > 0)
        forEachPosition(rows(), contractNumber_, [&] {
            std::vector<std::string> cells;
            for (const PositionColumn& c : settings_.columns) {
                const rt::Value v = table.fieldGet(c.field);
                // Bytes that are no number show as unreadable, never as 0,00.
                cells.push_back(c.decimals >= 0 && !table.fieldReadable(c.field)
                                    ? std::string(gui::kUnreadableText)
                                    : positionCellText(c, v));
            }
            const double record = table.recNo();
            // Each line carries its record number; the selection and lineRecord rely on that, not
            // on the line's position.
            const int line = view.addRow(cells, rt::Value(record));
            if (!selected.isNil() && selected.asNumber() == record) view.selectRow(line);
            for (std::size_t i = 0; i < sums.size(); ++i) {
                sums[i].add(table.fieldGet(settings_.totals[i]).asNumber());
                // The sum goes on, but the flag tells totalReadable that it cannot be relied on.
                if (!table.fieldReadable(settings_.totals[i])) unreadTotals_[i] = true;
            }
        });
    for (std::size_t i = 0; i < sums.size(); ++i) totals_[i] = sums[i].total();
}

void PositionList::clear() {
    // The selected row stays selected when the list is filled again.
    kept_ = list().value();
    list().clear();
}

void PositionList::refresh() {
    // Must come before fill, which only appends rows and would show each one twice.
    clear();
    fill();
}

double PositionList::total(std::size_t index) const {
    return index < totals_.size() ? totals_[index] : 0.0;
}

bool PositionList::totalReadable(std::size_t index) const {
    // An index without a flag counts as readable, which also covers the time before the first
    // fill.
    return index >= unreadTotals_.size() || !unreadTotals_[index];
}

int PositionList::selectedLine() {
    const int line = list().selectedRow();
    // The message is already shown here; the caller only has to stop on a negative line.
    if (line < 0) gui::infoBox(&page_, "QUENDOR", settings_.pickFirst);
    return line;
}

std::string PositionList::lineText(int line, int column) const {
    return list().rowText(line, column);
}

std::uint32_t PositionList::lineRecord(int line) const {
    return static_cast<std::uint32_t>(list().rowValue(line).asNumber());
}

bool PositionList::confirmDelete(const std::string& name) {
    gui::MessageBoxRequest question;
    question.kind = gui::BoxKind::Question;
    question.title = "Löschen";
    question.text = std::string("Möchten Sie ") + settings_.deleteWhat + "\r\n" + name +
                    "\r\nwirklich aus dem Vertrag löschen?";
    question.buttons = gui::BoxButtons::YesNo;
    // No is preselected, so confirming without reading deletes nothing.
    question.defaultButton = gui::BoxAnswer::No;
    return gui::modalDriver().messageBox(&page_, question) == gui::BoxAnswer::Yes;
}

int PositionList::remove(const std::vector<std::uint32_t>& records) {
    return table() == nullptr ? 0 : deletePositions(*table_, records);
}

void PositionList::convert(bool toEuro) {
    // Changes the table only; the lines and totals shown stay old until refresh.
    if (table() != nullptr) convertPositions(rows(), contractNumber_, settings_.amounts, toEuro);
}

void PositionList::open(gui::DialogWindow* editor) {
    // From here on the window deletes itself, so the caller must not delete the editor.
    editor->deleteWhenDestroyed();
    editor->show();
}

std::vector<gui::DialogWindow*> PositionList::editors() const {
    std::vector<gui::DialogWindow*> open;
    // The page has other children too. The casts pick those that are both a PositionEditor and a
    // dialog, leaving out destroyed and ended ones.
    for (gui::Window* child : page_.children())
        if (auto* editor = dynamic_cast<PositionEditor*>(child); editor && !child->isDestroyed())
            if (auto* dialog = dynamic_cast<gui::DialogWindow*>(child);
                dialog && !dialog->isEnded())
                open.push_back(dialog);
    return open;
}

void PositionList::closeEditors() {
    // Walks a separate vector, so ending a dialog cannot disturb the loop if the page's children
    // change.
    for (gui::DialogWindow* dialog : editors()) {
        // Released before it ends; the cast cannot fail, as editors() has already tested it.
        dynamic_cast<PositionEditor*>(dialog)->release();
        dialog->endDialog(0);
    }
}

}  // namespace lines
