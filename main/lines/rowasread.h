#pragma once
// RowAsRead: a row as a window showed it, so that a later save writes back only what the clerk
// changed since, and tells what another workstation changed in the same boxes meanwhile.
//
// A window that keeps a row in its boxes while the clerk types and saves it with a commit of its
// own must not write back the boxes the clerk left alone: another workstation may have saved
// them meanwhile. The table engine merges a write from a stale buffer, but a server shared with
// a page or a list moves and reads the row again before the save, so only the window knows what
// it showed. Per binding it keeps what the box showed (to tell whether the clerk changed it: an
// edit narrower than its field or a list without the stored text must not rewrite it) and the
// field as read (to tell whether the row was changed elsewhere since).

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "framework/changedelsewhere.h"
#include "main/lines/fieldbinding.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/value.h"

namespace gui {
class Control;
class Window;
}  // namespace gui

namespace lines {

// What a control shows, to tell later whether the clerk changed it.
std::string shownState(const gui::Control& control);

// The same content of a field for a save: texts without trailing blanks, numbers to a hair.
bool sameFieldValue(const rt::Value& a, const rt::Value& b);

// Puts typed into the row's field (the row as it stands now) unless the row holds there
// neither what was read nor what was typed: then another workstation's value stays, and the
// input is added to lost (what was typed). Nothing read (nil): typed is put.
void putUnlessChangedElsewhere(dbf::DbServer& row, const std::string& field, const rt::Value& read,
                               const rt::Value& typed, std::vector<dbf::WriteConflict>& lost);

// A field's name in the words of the window: its label among labels, else the caption of its
// bound box, else the field's name.
std::string boxLabel(const gui::Window& window, std::span<const FieldBinding> bindings,
                     std::span<const fw::FieldLabel> labels, std::string_view field);

class RowAsRead {
public:
    // After the window's boxes show the row: what each bound box shows and its field as read
    // (row nullptr or at its end: the empty field).
    void remember(const gui::Window& window, std::span<const FieldBinding> bindings,
                  dbf::DbServer* row);
    // Nothing read: the next save writes every box (a new row).
    void forget() { read_.clear(); }
    bool empty() const { return read_.empty(); }

    // The box of binding i shows what it showed when read (false when nothing was read).
    bool unchanged(const gui::Window& window, std::span<const FieldBinding> bindings,
                   std::size_t i) const;

    // Puts each box the clerk changed into the row, read again (every box when nothing was
    // read); a field another workstation changed otherwise meanwhile keeps theirs and is
    // returned with what was typed.
    std::vector<dbf::WriteConflict> putChanges(const gui::Window& window,
                                               std::span<const FieldBinding> bindings,
                                               dbf::DbServer& row) const;

    // putChanges, the commit, and the clerk told in a box (title; what: "Die Maschine") what
    // was not saved, also what the engine kept out at the commit (each input named by
    // boxLabel). written: the commit succeeded; lost: the clerk was told.
    struct Saved {
        bool written = false;
        bool lost = false;
    };
    Saved save(gui::Window& window, std::span<const FieldBinding> bindings, dbf::DbServer& row,
               std::string_view title, std::string_view what,
               std::span<const fw::FieldLabel> labels = {}) const;

private:
    struct Read {
        std::string shown;
        rt::Value value;
    };
    std::vector<Read> read_;
};

}  // namespace lines
