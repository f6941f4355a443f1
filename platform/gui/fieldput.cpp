// Putting a control's text into a table's field without cutting it unnoticed.
#include "platform/gui/fieldput.h"

#include <optional>

#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/controllabel.h"
#include "platform/gui/editrules.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/multilineedit.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/typingnotice.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace gui {

// Only ever narrows: a limit of 0 counts as none, and a shorter one is kept. For a field 30 wide,
// a maxLength of 0 or 50 becomes 30, while 20 stays 20. A spec that is not of type 'C', or has no
// positive length, changes nothing.
void limitToField(Control& control, const dbf::FieldSpec& spec) {
    if (spec.type != 'C' || spec.length <= 0) return;
    if (auto* edit = dynamic_cast<SingleLineEdit*>(&control)) {
        // A picture no longer than the field already bounds the entry, so maxLength is left as it
        // is, even at 0. heldToWidth has to accept that same case.
        const std::size_t pictured = edit->rules().picture().mask.size();
        if (pictured != 0 && pictured <= std::size_t(spec.length)) return;
        if (edit->maxLength() == 0 || edit->maxLength() > spec.length)
            edit->setMaxLength(spec.length);
    } else if (auto* mle = dynamic_cast<MultiLineEdit*>(&control)) {
        if (mle->maxLength() == 0 || mle->maxLength() > spec.length) mle->setMaxLength(spec.length);
    } else if (auto* list = dynamic_cast<ComboBox*>(&control); list && list->isEditable()) {
        if (list->maxLength() == 0 || list->maxLength() > spec.length)
            list->setMaxLength(spec.length);
    }
}

// When the table gives no spec for the field, the control keeps the limit it has.
void limitToField(Control& control, const dbf::DbServer& server, std::string_view field) {
    if (const std::optional<dbf::FieldSpec> spec = server.fieldInfo(server.fieldPos(field)))
        limitToField(control, *spec);
}

namespace {

// Whether the clerk types into the control and is held to the text field's width while typing:
// a one-line edit by its width or a picture no wider, a multi-line edit or the edit of a combo
// box by its width. A control the clerk does not type into (a pick list, a check box) is held by
// what the program offers in it.
bool heldToWidth(const Control& control, const dbf::FieldSpec& spec) {
    // A width of 0 means unlimited typing, so it does not count as held.
    const auto within = [&spec](int width) { return width > 0 && width <= spec.length; };
    if (const auto* edit = dynamic_cast<const SingleLineEdit*>(&control)) {
        const std::size_t pictured = edit->rules().picture().mask.size();
        // Either bound is enough. Testing maxLength alone would report a fault for an edit that
        // limitToField left unlimited because of its picture.
        return within(edit->maxLength()) || (pictured != 0 && pictured <= std::size_t(spec.length));
    }
    if (const auto* mle = dynamic_cast<const MultiLineEdit*>(&control))
        return within(mle->maxLength());
    if (const auto* list = dynamic_cast<const ComboBox*>(&control); list && list->isEditable())
        return within(list->maxLength());
    // A combo box that is not editable ends up here too.
    return true;
}

// The tie's control when the window has it.
Control* tiedControl(Window& window, const FieldTie& tie) {
    // The name is tested first because a tie's members may be nullptr.
    return tie.control != nullptr ? window.control(tie.control) : nullptr;
}

}  // namespace

// Compares the end of the path with the tie's table name, and only at a folder boundary:
// "data/Vertrag.dbf" matches "Vertrag.dbf", but "AltVertrag.dbf" does not, since the character
// before the name is a "t".
bool tiedTable(const FieldTie& tie, std::string_view tablePath) {
    if (tie.table == nullptr) return false;
    const std::string_view name(tie.table);
    // Keeps the unsigned subtraction below from wrapping round on a path shorter than the name.
    if (tablePath.size() < name.size()) return false;
    const std::string_view end = tablePath.substr(tablePath.size() - name.size());
    // With equal lengths the path is the bare name and there is no character before it to look at.
    if (tablePath.size() > name.size()) {
        const char before = tablePath[tablePath.size() - name.size() - 1];
        if (before != '/' && before != '\\') return false;
    }
    return rt::upper(std::string(end)) == rt::upper(std::string(name));
}

// The width is checked before the characters, so a text that fails both is reported as too long. A
// memo has no width to exceed and is checked for its characters only.
std::string fieldTextRefusal(const dbf::FieldSpec& spec, std::string_view text,
                             const std::string& label, std::string_view tablePath) {
    if (spec.type != 'C' && spec.type != 'M') return {};
    if (spec.type == 'C' && spec.length > 0 && !dbf::fitsField(text, spec.length))
        return textTooLongNotice(spec.length, label, int(dbf::fieldLength(text)));
    // Zero means that no such character was found.
    if (const char32_t c = dbf::firstUnstorableChar(text))
        return dbf::unstorableCharText(c, tablePath);
    return {};
}

bool acceptControlText(Control& control, const dbf::DbServer& server, std::string_view field,
                       const std::string& text) {
    const std::optional<dbf::FieldSpec> spec = server.fieldInfo(server.fieldPos(field));
    // A field without a spec is not refused here; in putControlText the result then depends on
    // fieldPut alone.
    if (!spec) return true;
    // Has to run before limitToField below, which would set the width and so hide that it was
    // missing while the clerk typed. The report does not decide the result: the text is still
    // judged by fieldTextRefusal.
    if (spec->type == 'C' && !heldToWidth(control, *spec))
        modalDriver().programFault(control.name() + " is stored into " + std::string(field) + " (" +
                                   std::to_string(spec->length) +
                                   " characters) but was not held to that width while typing");
    const std::string why = fieldTextRefusal(*spec, text, controlLabel(control), server.path());
    if (why.empty()) {
        // Limited only once its text fits: a shorter limit would cut the text to correct.
        limitToField(control, *spec);
        return true;
    }
    infoBox(&control.owner(), "Hinweis", why);
    control.setFocus();
    return false;
}

bool putControlText(Control& control, dbf::DbServer& server, std::string_view field,
                    const std::string& text) {
    // The && keeps fieldPut from being reached once the text is refused.
    return acceptControlText(control, server, field, text) &&
           server.fieldPut(field, rt::Value(text));
}

bool putControlText(Control& control, dbf::DbServer& server, std::string_view field) {
    return putControlText(control, server, field, control.text());
}

void tieToFields(Window& window, const dbf::DbServer& table) {
    for (const FieldTie& tie : window.fieldTies()) {
        if (!tiedTable(tie, table.path())) continue;
        // Passed over silently only when the control exists; a tie whose control is missing as
        // well still reaches the fault below.
        Control* control = tiedControl(window, tie);
        // A table of another version may lack the field: nothing of it is stored then.
        if (control != nullptr && tie.field != nullptr && table.fieldPos(tie.field) == 0) continue;
        const std::optional<dbf::FieldSpec> spec =
            tie.field != nullptr ? table.fieldInfo(table.fieldPos(tie.field)) : std::nullopt;
        if (control == nullptr || !spec) {
            // The control and field names may be null here, hence the "?". The table name cannot
            // be, since tiedTable rejects a tie without one.
            modalDriver().programFault(std::string("the form ties ") +
                                       (tie.control ? tie.control : "?") + " to " +
                                       (tie.field ? tie.field : "?") + " of " + tie.table +
                                       ", which the window or the table does not have");
            continue;
        }
        limitToField(*control, *spec);
    }
}

// Ties whose control the window lacks are kept in the list, so callers must check the control
// themselves.
std::vector<FieldTie> tiesTo(const Window& window, const dbf::DbServer& table) {
    std::vector<FieldTie> ties;
    for (const FieldTie& tie : window.fieldTies())
        if (tiedTable(tie, table.path()) && tie.field != nullptr && table.fieldPos(tie.field) != 0)
            ties.push_back(tie);
    return ties;
}

namespace {

std::string tiedTextOf(const Control& control, const TiedText& text) {
    return text ? text(control) : control.text();
}

}  // namespace

// Stops at the first refusal, so the clerk gets one notice at a time. Controls before it have
// already been accepted and limited to their fields. A tie without its control is skipped, not
// refused.
Control* refusedTiedText(Window& window, const dbf::DbServer& table, const TieFilter& store,
                         const TiedText& text) {
    for (const FieldTie& tie : tiesTo(window, table)) {
        if (store && !store(tie)) continue;
        Control* control = tiedControl(window, tie);
        if (control != nullptr &&
            !acceptControlText(*control, table, tie.field, tiedTextOf(*control, text)))
            return control;
    }
    return nullptr;
}

bool acceptTiedTexts(Window& window, const dbf::DbServer& table, const TieFilter& store,
                     const TiedText& text) {
    return refusedTiedText(window, table, store, text) == nullptr;
}

// Runs over the ties twice, first checking, then putting. `store` and `text` are called again in
// the second pass and must answer as in the first, or a text could be put that was never checked.
bool putTiedTexts(Window& window, dbf::DbServer& table, const TieFilter& store,
                  const TiedText& text) {
    if (!acceptTiedTexts(window, table, store, text)) return false;
    bool put = true;
    for (const FieldTie& tie : tiesTo(window, table)) {
        if (store && !store(tie)) continue;
        // fieldPut stands left of && so that one failed put does not keep the later ones from
        // running. If the second of three fails, the third is still put and the result is false;
        // puts already made are not undone here.
        if (Control* control = tiedControl(window, tie))
            put = table.fieldPut(tie.field, rt::Value(tiedTextOf(*control, text))) && put;
    }
    return put;
}

// The first match wins. The control's name must match in case, the table's need not. The pointer
// leads into the list fieldTies() gives, not to a copy, and is good only as long as that list.
// Unlike tiesTo, this does not ask whether the table has the field.
const FieldTie* tieOf(const Window& window, std::string_view control, const dbf::DbServer& table) {
    for (const FieldTie& tie : window.fieldTies())
        if (tie.control != nullptr && control == tie.control && tie.field != nullptr &&
            tiedTable(tie, table.path()))
            return &tie;
    return nullptr;
}

namespace {

// The field the window's form ties the control to in this table; a fault of the program when
// there is none.
const char* tiedField(const Window& window, const dbf::DbServer& table, std::string_view control) {
    // The field is never null here, since tieOf passes over ties without one.
    if (const FieldTie* tie = tieOf(window, control, table)) return tie->field;
    modalDriver().programFault(std::string(control) + " is stored into " + table.path() +
                               ", to which the window's form does not tie it");
    return nullptr;
}

}  // namespace

// False covers three cases: no tie, no such control, or a refused text. A missing control is not
// reported here.
bool acceptTiedText(Window& window, const dbf::DbServer& table, std::string_view control,
                    const std::string& text) {
    const char* field = tiedField(window, table, control);
    Control* box = window.control(control);
    return field != nullptr && box != nullptr && acceptControlText(*box, table, field, text);
}

bool putTiedText(Window& window, dbf::DbServer& table, std::string_view control,
                 const std::string& text) {
    const char* field = tiedField(window, table, control);
    Control* box = window.control(control);
    // putControlText does the checking itself; calling acceptTiedText first would tell the clerk
    // of a refusal twice.
    return field != nullptr && box != nullptr && putControlText(*box, table, field, text);
}

bool putTiedText(Window& window, dbf::DbServer& table, std::string_view control) {
    Control* box = window.control(control);
    // A missing control ends it here, before the tie is looked up, so no fault about the tie is
    // reported.
    return box != nullptr && putTiedText(window, table, control, box->text());
}

}  // namespace gui
