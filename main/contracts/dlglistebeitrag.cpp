// The list of saved yearly premiums (Vertragb.dbf), sorted by a column, with deletion of one row.
#include "main/contracts/dlglistebeitrag.h"

#include <algorithm>

#include "framework/aatarvik.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/listview.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace contracts {

namespace {

using gui::ControlKind;

// Fills a list view from the saved premiums, sorts it on a column click and deletes the selected
// entry after a question. rows_ holds the records as read, while the list shows them as text and
// carries each record number as the row's value; that number is the link back, since sorting
// reorders the list and not rows_. The columns must exist before the items, and sorting follows
// the filling. The sort direction is kept in the global SORT value, not in the dialog.
constexpr gui::ControlRow kDlglistebeitragRows[] = {
    {.id = 100,
     .kind = ControlKind::ListView,
     .name = "LISTVIEW1",
     .x = 6,
     .y = 6,
     .width = 288,
     .height = 150},
    {.id = 101,
     .kind = ControlKind::PushButton,
     .name = "PSHLOESCHEN",
     .text = "Löschen",
     .x = 6,
     .y = 162,
     .width = 50,
     .height = 14},
    {.id = 102,
     .kind = ControlKind::PushButton,
     .name = "PSHOK",
     .text = "&Schließen",
     .x = 244,
     .y = 162,
     .width = 50,
     .height = 14,
     .style = gui::style::DefaultButton},
};

constexpr gui::FormSpec kDlglistebeitragForm{.name = "dlgListeBeitrag_vo",
                                             .caption = "gespeicherte Beiträge",
                                             .width = 300,
                                             .height = 182,
                                             .font = {"MS Sans Serif", 8},
                                             .controls = kDlglistebeitragRows};

struct ColumnSpec {
    const char* caption;
    int width;  // characters
    gui::Alignment alignment;
};
// The order is shared with addRow in BUILDLISTVIEWITEMS and with sortItems, which treats column 2,
// Netto, as a number. Move a column in all three places.
constexpr ColumnSpec kColumns[] = {
    {"Verssparte", 14, gui::Alignment::Left}, {"Gesell", 10, gui::Alignment::Left},
    {"Netto", 8, gui::Alignment::Right},      {"Waehrung", 8, gui::Alignment::Left},
    {"Risikobez", 19, gui::Alignment::Left},
};

// An amount as the list shows it: two decimals, decimal comma, thousands point.
std::string amountText(double amount) {
    return rt::germanAmount(amount);
}

double amountOf(const std::string& text) {
    return rt::germanVal(text);
}

// A SORT that holds no logical value counts as ascending.
bool descending() {
    const rt::Value sort = GETSETGLOBAL("SORT");
    return sort.isLogic() && sort.asLogic();
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGLISTEBEITRAG_VO, gui::DialogWindow)

const gui::FormSpec& DLGLISTEBEITRAG_VO::form() {
    return kDlglistebeitragForm;
}

DLGLISTEBEITRAG_VO::DLGLISTEBEITRAG_VO(gui::Window* owner) : gui::DialogWindow(owner) {
    gui::buildForm(*this, kDlglistebeitragForm);
    // Fetched once the form is built; the derived constructor uses the pointer straight away.
    LISTVIEW1 = control<gui::ListView>("LISTVIEW1");
    fw::AATARVIK().applyTo(*this);
}

TARVIK_COMMAND_TABLE(DLGLISTEBEITRAG, DLGLISTEBEITRAG_VO,
                     {"BUILDLISTVIEWCOLUMNS", &DLGLISTEBEITRAG::BUILDLISTVIEWCOLUMNS},
                     {"BUILDLISTVIEWITEMS", &DLGLISTEBEITRAG::BUILDLISTVIEWITEMS},
                     {"PSHLOESCHEN", &DLGLISTEBEITRAG::PSHLOESCHEN},
                     {"PSHOK", &DLGLISTEBEITRAG::PSHOK})

DLGLISTEBEITRAG::DLGLISTEBEITRAG(gui::Window* owner, dbf::DbServer& saved)
    : DLGLISTEBEITRAG_VO(owner), saved_(saved) {
    BUILDLISTVIEWCOLUMNS();
    BUILDLISTVIEWITEMS();
    sortColumn_ = 0;
    sortItems();
}

void DLGLISTEBEITRAG::BUILDLISTVIEWCOLUMNS() {
    // Widths are given in characters and scaled by the dialog font: with a charWidth of 6, the 14
    // characters of the first column become 84.
    const gui::DialogUnits units = gui::DialogUnits::of(kDlglistebeitragForm.font.font());
    for (const ColumnSpec& c : kColumns)
        LISTVIEW1->addColumn(c.caption, c.width * units.charWidth, c.alignment);
}

void DLGLISTEBEITRAG::BUILDLISTVIEWITEMS() {
    LISTVIEW1->clear();
    rows_ = savedPremiumRows(saved_);
    for (const SavedPremium& r : rows_)
        LISTVIEW1->addRow({r.line, r.insurer, amountText(r.net), r.currency, r.riskName},
                          rt::Value(static_cast<double>(r.recNo)));
}

void DLGLISTEBEITRAG::sortItems() {
    const int column = sortColumn_;
    const bool down = descending();
    LISTVIEW1->sort([column, down](const gui::ListView::Row& a, const gui::ListView::Row& b) {
        const std::string& x = a.texts[static_cast<std::size_t>(column)];
        const std::string& y = b.texts[static_cast<std::size_t>(column)];
        int order = 0;
        // Amounts are turned back into numbers, because as text "1.234,50" would come before
        // "200,00".
        if (column == 2) {
            const double p = amountOf(x), q = amountOf(y);
            order = p < q ? -1 : p > q ? 1 : 0;
        } else {
            order = rt::compareXbase(rt::upper(x), rt::upper(y));
        }
        // Equal rows yield false in both directions, as a sort comparison requires; negating the
        // ascending result would break that.
        return down ? order > 0 : order < 0;
    });
}

void DLGLISTEBEITRAG::LISTVIEWCOLUMNCLICK(const gui::ListViewEvent& event) {
    DLGLISTEBEITRAG_VO::LISTVIEWCOLUMNCLICK(event);
    // Currency and risk name keep the routine chosen last.
    if (event.column >= 0 && event.column <= 2) sortColumn_ = event.column;
    // The sort uses the present direction and the lines below flip it for the next click. With
    // SORT false this click sorts ascending and stores true, so the next one sorts descending,
    // even on another column. A value that is not logical becomes false.
    sortItems();
    const rt::Value sort = GETSETGLOBAL("SORT");
    GETSETGLOBAL("SORT", rt::Value(sort.isLogic() && !sort.asLogic()));
}

void DLGLISTEBEITRAG::PSHLOESCHEN() {
    const int selected = LISTVIEW1->selectedRow();
    if (selected < 0) {
        gui::infoBox(this, "QUENDOR", "Bitte klicken Sie zuerst einen Eintrag an!");
        return;
    }
    // The selected index is a position in the sorted list and does not fit rows_, so the entry is
    // found by its record number.
    const auto recno = static_cast<std::uint32_t>(LISTVIEW1->rowValue(selected).asNumber());
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [recno](const SavedPremium& r) { return r.recNo == recno; });
    if (it == rows_.end()) return;
    if (gui::questionBoxNo(this, "Löschen",
                           "Möchten Sie den Eintrag: " + it->line + " bei der " + it->insurer +
                               " " + rt::padR(it->currency, 3) + " " + amountText(it->net) +
                               " wirklich löschen?") != gui::BoxAnswer::Yes)
        return;
    // Must come before the refill: the iterator points into rows_, which BUILDLISTVIEWITEMS
    // replaces, and may not be used afterwards.
    deleteSavedPremium(saved_, *it);
    BUILDLISTVIEWITEMS();
}

void DLGLISTEBEITRAG::PSHOK() {
    endDialog(1);
}

}  // namespace contracts
