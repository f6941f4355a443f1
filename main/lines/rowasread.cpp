// What a window showed of a row, to write back only what the clerk changed.
#include "main/lines/rowasread.h"

#include <cmath>

#include "main/lines/linepage.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/control.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace lines {

// A check box yields "T" or "F", other controls their text. remember and unchanged both take the
// state from here, so the two strings stay comparable.
std::string shownState(const gui::Control& c) {
    if (const auto* box = dynamic_cast<const gui::CheckBox*>(&c))
        return box->isChecked() ? "T" : "F";
    return c.text();
}

// Numbers count as equal below a difference of 1e-9, so 0.1 + 0.2 matches 0.3 while 10.00 and
// 10.01 differ. A pair of different types falls through to the exact comparison.
bool sameFieldValue(const rt::Value& a, const rt::Value& b) {
    if (a.isNumber() && b.isNumber()) return std::fabs(a.asNumber() - b.asNumber()) < 1e-9;
    if (a.isString() && b.isString()) return rt::rtrim(a.asString()) == rt::rtrim(b.asString());
    return rt::exactEquals(a, b);
}

void putUnlessChangedElsewhere(dbf::DbServer& row, const std::string& field, const rt::Value& read,
                               const rt::Value& typed, std::vector<dbf::WriteConflict>& lost) {
    // Nothing read (nil): the row holds nothing of this window's to keep apart from.
    const rt::Value now = row.fieldGet(field);
    // Both comparisons must fail before the input is lost. With 10 read and 15 typed, a row now
    // holding 12 keeps its 12; one still at 10 takes the 15, and one already at 15 is no conflict.
    if (!read.isNil() && !sameFieldValue(now, read) && !sameFieldValue(now, typed)) {
        lost.push_back({field, typed});
        return;
    }
    row.fieldPut(field, typed);
}

void RowAsRead::remember(const gui::Window& window, std::span<const FieldBinding> bindings,
                         dbf::DbServer* row) {
    const bool onRow = row != nullptr && row->used() && !row->eof();
    // One entry per binding, even where the window has no such control, so that index i in read_
    // belongs to bindings[i]. Later calls must pass the same bindings in the same order. Without a
    // row the entries still exist, so a later save writes only changed boxes, unlike after forget.
    read_.assign(bindings.size(), Read{});
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        if (const gui::Control* c = window.control(bindings[i].control))
            read_[i].shown = shownState(*c);
        if (onRow) read_[i].value = row->fieldGet(bindings[i].field);
    }
}

bool RowAsRead::unchanged(const gui::Window& window, std::span<const FieldBinding> bindings,
                          std::size_t i) const {
    const gui::Control* c = window.control(bindings[i].control);
    // The index is checked before read_[i] is touched, since forget leaves read_ empty.
    return c != nullptr && i < read_.size() && shownState(*c) == read_[i].shown;
}

// The row must already stand on the record to be saved, as the fields are compared and put at its
// current position. Nothing is committed here; save does that.
std::vector<dbf::WriteConflict> RowAsRead::putChanges(const gui::Window& window,
                                                      std::span<const FieldBinding> bindings,
                                                      dbf::DbServer& row) const {
    std::vector<dbf::WriteConflict> lost;
    for (std::size_t i = 0; i < bindings.size(); ++i) {
        const FieldBinding& b = bindings[i];
        const gui::Control* c = window.control(b.control);
        // A box still showing a value that could not be read has nothing to write.
        if (c == nullptr || gui::showsUnreadable(*c)) continue;
        const rt::Value typed = bindingValue(*c, b);
        if (read_.empty()) {
            row.fieldPut(b.field, typed);
            continue;
        }
        // What the box shows decides, not the value: a box showing "ABCDE" of a stored "ABCDEFG"
        // would otherwise look changed and cut the field short.
        if (unchanged(window, bindings, i)) continue;
        putUnlessChangedElsewhere(row, b.field, read_[i].value, typed, lost);
    }
    return lost;
}

std::string boxLabel(const gui::Window& window, std::span<const FieldBinding> bindings,
                     std::span<const fw::FieldLabel> labels, std::string_view field) {
    // Upper case on both sides makes the match independent of case. A bound box without a caption
    // does not end the search; a later binding of the same field may still supply one.
    const std::string name = rt::upper(field);
    for (const fw::FieldLabel& l : labels)
        if (rt::upper(l.field) == name) return l.label;
    for (const FieldBinding& b : bindings) {
        if (rt::upper(b.field) != name) continue;
        if (const gui::Control* c = window.control(b.control))
            if (std::string label = gui::controlLabel(*c); !label.empty()) return label;
    }
    return std::string(field);
}

RowAsRead::Saved RowAsRead::save(gui::Window& window, std::span<const FieldBinding> bindings,
                                 dbf::DbServer& row, std::string_view title, std::string_view what,
                                 std::span<const fw::FieldLabel> labels) const {
    std::vector<dbf::WriteConflict> lost = putChanges(window, bindings, row);
    Saved saved;
    saved.written = row.commit();
    // The engine's conflicts are fetched only after a successful commit and follow those found by
    // putChanges.
    if (saved.written) {
        // The row may have changed again between its read and the write under the lock.
        std::vector<dbf::WriteConflict> merged = row.takeWriteConflicts();
        lost.insert(lost.end(), merged.begin(), merged.end());
    }
    const auto label = [&](std::string_view field) {
        return boxLabel(window, bindings, labels, field);
    };
    saved.lost = !lost.empty();
    fw::reportChangedElsewhere(&window, title, what, fw::lostInputs(lost, label));
    return saved;
}

}  // namespace lines
