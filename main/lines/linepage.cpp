// What every line page of the contract dialog shares: its detail row found or added, read, saved.
#include "main/lines/linepage.h"

#include "framework/changedelsewhere.h"
#include "framework/slenumeric.h"
#include <algorithm>
#include <cerrno>
#include <string_view>

#include "main/contracts/dlgtabvertraege.h"
#include "main/customers/lookuplists.h"
#include "main/shell/funwaehrung.h"
#include "main/shell/usererrortext.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/fieldput.h"
#include "platform/gui/modaldriver.h"
#include "platform/gui/unreadablefield.h"
#include "platform/os/files.h"
#include "platform/runtime/date.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"

namespace lines {

// Keeps one row of a line's detail table in step with the page's controls. start takes a shared
// table server or opens its own, has the contract's row found or appended, and ends in
// PSHEINLESEN, which shows the row and remembers in read_ what was shown. PSHSPEICHERN writes
// against that memory, so a read-in has to come before a save. Methods that touch the row ask
// detail() first and get nullptr while no table is open. showRow, putRow and acceptRow do the same
// transfer for windows that are not line pages.
TARVIK_COMMAND_TABLE(LinePage, gui::Window, {"PSHANLEGEN", &LinePage::PSHANLEGEN},
                     {"PSHEINLESEN", &LinePage::PSHEINLESEN},
                     {"PSHSPEICHERN", &LinePage::PSHSPEICHERN}, {"PSHOK", &LinePage::PSHOK},
                     {"PSHDEM2EUR", &LinePage::PSHDEM2EUR}, {"PSHEUR2DEM", &LinePage::PSHEUR2DEM})

LinePage::LinePage(gui::Window* owner, const gui::FormSpec& form, LineBindings bindings)
    : gui::Window(owner, gui::Placement::Embedded), bindings_(bindings) {
    gui::buildForm(*this, form);
    setFieldKeys(true);
}

LinePage::~LinePage() {
    // A page destroyed without PSHOK still closes its own server; with a shared one own_ is empty
    // and the dialog's server is left alone.
    if (own_ && own_->used()) own_->close();
}

dbf::DbServer* LinePage::detail() const {
    // used() is asked on each call, so a shared server that was closed meanwhile counts as no
    // table.
    return detail_ != nullptr && detail_->used() ? detail_ : nullptr;
}

// Runs inside a constructor, so the virtual hooks it reaches are those of the class being
// constructed; overrides in a class derived further do not run yet.
void LinePage::start(const contracts::LinePageContext& context, LinePageSettings settings) {
    // Only addresses are kept: the dialog and its contract server must outlive the page.
    dialog_ = &context.dialog;
    contracts_ = &context.contracts;
    settings_ = std::move(settings);
    // An empty name or list means the layout's own bindings. The name must not be nullptr, as its
    // first character is read.
    if (settings_.table[0] == '\0') settings_.table = bindings_.table;
    if (settings_.fields.empty()) settings_.fields = bindings_.fields;
    readOnly_ = dialog_->READONLY();
    if (settings_.shared != nullptr) {
        // own_ stays empty here, which later tells readyToSave that there is nothing to retry and
        // PSHOK that there is nothing to close.
        detail_ = settings_.shared;
    } else if (!openDetail()) {
        // The page stays usable: what the user types is kept until the table can be saved to.
        gui::errorBox(this, "Hinweis",
                      unopenedText() +
                          "\r\nDie Angaben dieser Seite werden gespeichert, sobald die Datei "
                          "wieder geöffnet werden kann.");
    }
    if (readOnly_)
        for (gui::Control* c : controls()) c->setEnabled(false);
    // PSHANLEGEN ends with the read-in itself; without the return the page would be read twice.
    if (settings_.keyBlock) {
        PSHANLEGEN();
        return;
    }
    // With neither keyBlock nor contractKeyed this moves nothing, and the page shows the row its
    // server already stands on.
    placeRow();
    PSHEINLESEN();
}

bool LinePage::openDetail() {
    const fw::TableFolders& folders = dialog_->folders();
    const std::string path = folders.inProgram(settings_.table);
    own_ = std::make_unique<dbf::DbServer>();
    // Stands as the reason if the file is missing, since the next line returns before any open is
    // tried.
    openErrno_ = ENOENT;
    if (!os::fileExists(path)) return false;
    // Successful calls do not reset errno, so an older value would otherwise be reported as the
    // reason for this failure.
    errno = 0;
    if (!own_->open(path)) {
        // An open that fails without setting errno is reported as access denied, so the message
        // still has a reason.
        openErrno_ = errno != 0 ? errno : EACCES;
        return false;
    }
    for (const char* index : settings_.indexes) own_->setIndex(folders.inProgram(index));
    if (!settings_.indexes.empty()) own_->setOrder(1);
    // Set only after success: a failed open leaves detail() at nullptr while own_ exists, and that
    // pair is what readyToSave takes as a reason to try again.
    detail_ = own_.get();
    return true;
}

// Meaningful only after openDetail has returned false, because the reason comes from openErrno_.
std::string LinePage::unopenedText() const {
    return shell::userFileErrorText(rt::kGenOpen, dialog_->folders().inProgram(settings_.table),
                                    openErrno_);
}

void LinePage::placeRow() {
    // keyBlock wins when both flags are set.
    if (settings_.keyBlock)
        findOrAppendKeyed();
    else if (settings_.contractKeyed)
        findOrAppendByNumber();
}

bool LinePage::readyToSave() {
    // A page that writes nothing, or that PSHOK has already ended, must not hold up the dialog's
    // save.
    if (readOnly_ || ended_) return true;
    // What was typed is stored as shown or refused in words before anything is saved.
    if (dbf::DbServer* table = detail()) return acceptRow(*this, settings_.fields, *table);
    // Only a page whose own table could not be opened at creation has anything to retry.
    if (own_ == nullptr) return true;
    if (openDetail()) {
        // The row is found or added now; the controls keep what the user typed.
        placeRow();
        // A refusal can come after placeRow has appended the row; appended_ then holds its number
        // for dropAppendedRow.
        return detail() == nullptr || acceptRow(*this, settings_.fields, *detail());
    }
    gui::errorBox(this, "Hinweis",
                  unopenedText() +
                      "\r\nIhre Angaben auf dieser Seite sind noch nicht gespeichert; das "
                      "Fenster bleibt geöffnet. Klicken Sie erneut auf „Schließen“, sobald die "
                      "Datei wieder zugänglich ist.");
    return false;
}

void LinePage::findOrAppendByNumber() {
    dbf::DbServer* table = detail();
    if (table == nullptr) return;
    const double number = contracts_->fieldGet("V_NR").asNumber();
    if (table->seek(rt::Value(number))) return;
    if (readOnly_) return;  // shown empty, nothing appended
    // appended_ stays 0 for a row that was found, so dropAppendedRow cannot delete a row that
    // existed before this page.
    if (table->append()) appended_ = table->recNo();
    table->fieldPut("V_NR", rt::Value(number));
}

bool findContractRow(dbf::DbServer& table, const std::string& customer, double contractNumber) {
    // All rows of the customer stand together in the first index; each is looked at, so a
    // customer with many rows of this line still finds the contract's row.
    if (!table.seek(rt::Value(customer))) return false;
    // Character fields come padded with blanks, so both sides are trimmed before they are
    // compared.
    const std::string wanted = rt::trim(customer);
    for (; !table.eof(); table.skip(1)) {
        // Relies on the order keeping a customer's rows together: the first foreign row ends the
        // search. With contracts 3, 5 and 9 stored, looking for 5 stops at the second row; looking
        // for 6 passes 9 and answers false at the next customer or the end.
        if (rt::trim(table.fieldGet("ADRESSNR").asString()) != wanted) return false;
        if (table.fieldGet("V_NR").asNumber() == contractNumber) return true;
    }
    return false;
}

bool LinePage::findRow(const std::string& customer, double contractNumber) {
    // Dereferences detail_ unchecked; the caller has to ask detail() first.
    return findContractRow(*detail_, customer, contractNumber);
}

void LinePage::PSHANLEGEN() {
    findOrAppendKeyed();
    PSHEINLESEN();
}

void LinePage::findOrAppendKeyed() {
    dbf::DbServer* table = detail();
    if (table == nullptr) return;
    dbf::DbServer& contract = *contracts_;
    const std::string customer = contract.fieldGet("ADRESSNR").asString();
    const double number = contract.fieldGet("V_NR").asNumber();
    const bool found = findRow(customer, number);
    if (readOnly_) {
        // Nothing is written: a missing row is shown empty.
        if (!found) {
            // Steps past the last row on purpose: at the end showRow shows empty fields, whereas
            // the failed search may have stopped on another customer's row.
            table->goBottom();
            table->skip(1);
        }
        return;
    }
    if (!found && table->append()) appended_ = table->recNo();
    // The key block is written for a found row too, so changes to the contract's name, insurer or
    // policy number reach the detail row.
    table->fieldPut("ADRESSNR", rt::Value(customer));
    table->fieldPut("NNAME", contract.fieldGet("NNAME"));
    table->fieldPut("GEBDAT", contract.fieldGet("GEBDAT"));
    table->fieldPut("VERSSPARTE", rt::Value(settings_.line));
    table->fieldPut("V_NR", rt::Value(number));
    table->fieldPut("GESELL", contract.fieldGet("GESELL"));
    table->fieldPut("VERSNR", contract.fieldGet("VERSNR"));
    writeKeyExtras();
    table->fieldPut("PERSON", contract.fieldGet("PERSON"));
}

void LinePage::fillList(const char* box, std::initializer_list<const char*> entries) {
    auto* list = control<gui::ComboBox>(box);
    if (list == nullptr) return;
    // Cleared first, so filling the same box again at a later read-in does not double its entries.
    list->clear();
    for (const char* entry : entries) list->addItem(entry);
}

void showBinding(gui::Control& c, const FieldBinding& b, const rt::Value& value, bool amount) {
    switch (b.kind) {
        case Bind::Text:
            c.setText(rt::trim(value.asString()));
            break;
        case Bind::Number:
            if (auto* number = dynamic_cast<fw::SLENUMERIC*>(&c)) {
                number->SETLEN(b.length, b.decimals);
                if (amount) number->GROUPED(true);
                number->VALUE(value.asNumber());
            } else {
                c.setText(rt::germanAmount(value.asNumber(), int(b.decimals)));
            }
            break;
        case Bind::Check:
            if (auto* box = dynamic_cast<gui::CheckBox*>(&c)) box->setChecked(value.asLogic());
            break;
        case Bind::Choice:
            if (auto* box = dynamic_cast<gui::ComboBox*>(&c)) showChoice(*box, value.asString());
            break;
        case Bind::Date:
            c.setValue(rt::Value(value.asDate()));
            break;
    }
}

// The reverse of showBinding: each kind has to be read back in the form in which it was shown
// there, so the two switches change together.
rt::Value bindingValue(const gui::Control& c, const FieldBinding& b) {
    switch (b.kind) {
        case Bind::Number:
            if (auto* number = dynamic_cast<const fw::SLENUMERIC*>(&c))
                return rt::Value(number->VALUE());
            return rt::Value(rt::germanVal(c.text()));
        case Bind::Check:
            if (auto* box = dynamic_cast<const gui::CheckBox*>(&c))
                return rt::Value(box->isChecked());
            // A check binding on a control of another class reads as false, not as its text.
            return rt::Value(false);
        case Bind::Date:
            return rt::Value(rt::ctod(rt::trim(c.text())));
        case Bind::Text:
        case Bind::Choice:
            break;
    }
    // Text and choice return what the control shows, untrimmed.
    return rt::Value(c.text());
}

std::vector<gui::UnreadableField> showRow(gui::Window& window,
                                          std::span<const FieldBinding> bindings,
                                          dbf::DbServer* row,
                                          std::span<const char* const> amounts) {
    // A server at its end counts as no row, so the controls get empty values.
    const bool onRow = row != nullptr && row->used() && !row->eof();
    std::vector<gui::UnreadableField> unreadable;
    for (const FieldBinding& b : bindings) {
        gui::Control* c = window.control(b.control);
        // A binding whose control this window does not have is skipped.
        if (c == nullptr) continue;
        const bool amount = std::any_of(amounts.begin(), amounts.end(), [&b](const char* field) {
            // Compared by content: two equal literals need not share an address.
            return std::string_view(field) == b.field;
        });
        showBinding(*c, b, onRow ? row->fieldGet(b.field) : rt::Value(), amount);
        if (onRow && (b.kind == Bind::Number || b.kind == Bind::Date) &&
            !row->fieldReadable(b.field)) {
            // Comes after showBinding, so the mark replaces the value just shown for bytes that
            // are no number or date.
            gui::showUnreadable(*c);
            unreadable.push_back({b.field, c});
        }
    }
    return unreadable;
}

// Writes every bound field found in the window, changed or not; PSHSPEICHERN goes through read_
// instead to spare untouched fields.
void putRow(const gui::Window& window, std::span<const FieldBinding> bindings, dbf::DbServer& row) {
    for (const FieldBinding& b : bindings)
        if (const gui::Control* c = window.control(b.control); c && !gui::showsUnreadable(*c))
            row.fieldPut(b.field, bindingValue(*c, b));
}

bool unreadableShown(const gui::Window& window, std::initializer_list<const char*> controls) {
    for (const char* name : controls)
        if (const gui::Control* c = window.control(name); c && gui::showsUnreadable(*c))
            return true;
    return false;
}

bool acceptRow(gui::Window& window, std::span<const FieldBinding> bindings,
               const dbf::DbServer& row) {
    // Goes in binding order and stops at the first refusal, so the user deals with one box at a
    // time. Numbers, checks and dates are not asked.
    for (const FieldBinding& b : bindings) {
        gui::Control* c = window.control(b.control);
        // A choice is a text too: an editable box may hold one the list does not.
        if (c != nullptr && (b.kind == Bind::Text || b.kind == Bind::Choice) &&
            !gui::showsUnreadable(*c) && !gui::acceptControlText(*c, row, b.field, c->text()))
            return false;
    }
    return true;
}

void LinePage::PSHEINLESEN() {
    // Lists come before values: clearing a list after showRow could lose the choice just shown.
    fillLists();
    dbf::DbServer* table = detail();
    // Every box that stores a text is held to its field's width while the clerk types.
    if (table != nullptr)
        for (const FieldBinding& b : settings_.fields)
            if (gui::Control* c = control(b.control);
                c != nullptr && (b.kind == Bind::Text || b.kind == Bind::Choice))
                gui::limitToField(*c, *table, b.field);
    const auto unreadable = showRow(*this, settings_.fields, table, settings_.amounts);
    // Taken before afterRead, so whatever that hook changes in a bound box counts as a change at
    // the next save. It also runs without a table, which gives a later retry its starting point.
    read_.remember(*this, settings_.fields, table);
    afterRead();
    if (table != nullptr) unreadableTold_.tell(*this, *table, unreadable);
}

void LinePage::PSHSPEICHERN() {
    dbf::DbServer* table = detail();
    if (table == nullptr || readOnly_ || table->eof()) return;
    // A control the user left as it was shown keeps the stored value as it is: an edit narrower
    // than its field or a list without the stored text must not rewrite it. The server may have
    // read the row again since (a server shared by the motor pages moves): a box another
    // workstation saved otherwise meanwhile keeps theirs.
    lost_ = read_.putChanges(*this, settings_.fields, *table);
    // The field and box pairs belong to one save; putChange adds to them during saveExtras.
    extraBoxes_.clear();
    saveExtras();
    // Moved out only after saveExtras, because putChange adds its conflicts to the same list.
    std::vector<dbf::WriteConflict> lost = std::move(lost_);
    lost_.clear();
    if (settings_.commitOnSave && table->commit()) {
        // The commit can meet conflicts of its own; they join those found while comparing, so the
        // clerk gets one message.
        std::vector<dbf::WriteConflict> merged = table->takeWriteConflicts();
        lost.insert(lost.end(), merged.begin(), merged.end());
    }
    if (lost.empty()) return;
    // The clerk is told, each box by its caption, else its field, and the page shows the row as
    // stored.
    const auto label = [this](std::string_view field) {
        // Boxes outside the bindings are looked up first, as boxLabel is given only the bound
        // fields.
        for (const auto& [name, box] : extraBoxes_) {
            const gui::Control* c = control(box);
            if (rt::upper(field) == name && c != nullptr && !c->hyperLabel().caption.empty())
                return c->hyperLabel().caption;
        }
        return boxLabel(*this, settings_.fields, {}, field);
    };
    fw::reportChangedElsewhere(this, "Speichern", "Der Vertrag", fw::lostInputs(lost, label));
    // Also renews read_, so the next save compares with the values now stored.
    PSHEINLESEN();
}

// Meant for saveExtras only: PSHSPEICHERN empties lost_ and extraBoxes_ around that call and
// reports what was gathered.
void LinePage::putChange(const char* box, const char* field, const rt::Value& read,
                         const rt::Value& typed) {
    dbf::DbServer* table = detail();
    if (table == nullptr) return;
    // Stored in upper case because the label lookup compares with the upper-case field name.
    extraBoxes_.emplace_back(rt::upper(field), box);
    putUnlessChangedElsewhere(*table, field, read, typed, lost_);
}

void LinePage::dropAppendedRow() {
    dbf::DbServer* table = detail();
    if (table == nullptr || appended_ == 0) return;
    // Pending edits are dropped first, so the commit below has only the deletion to write.
    table->discardChanges();
    // The server may have moved since the append. If the row cannot be reached, nothing is
    // deleted.
    if (table->recNo() == appended_ || table->goTo(appended_)) {
        table->deleteRecord();
        table->commit();
    }
    // Makes a second call do nothing.
    appended_ = 0;
}

void LinePage::PSHOK() {
    // Has to run before the close, while detail() still yields the table.
    PSHSPEICHERN();
    // Closing the own server writes the buffered row; a shared server stays the dialog's.
    if (own_ && own_->used()) own_->close();
    detail_ = nullptr;
    // own_ still exists after the close; without this flag readyToSave would take the page for one
    // that never opened and open the table again.
    ended_ = true;
}

void LinePage::convert(bool toEuro) {
    dbf::DbServer* table = detail();
    if (settings_.amounts.empty()) return;
    // Works on the row's fields, not on the boxes, so an entry has to be saved beforehand to be
    // converted.
    if (table != nullptr && !readOnly_ && !table->eof()) {
        for (const char* field : settings_.amounts) {
            // An amount that could not be read is no 0 to convert: it stays as stored.
            if (!table->fieldReadable(field)) continue;
            const double amount = table->fieldGet(field).asNumber();
            table->fieldPut(field, rt::Value(toEuro ? DEM2EURO(amount) : EURO2DEM(amount)));
        }
        convertExtras(toEuro);
    }
    // Runs even when nothing was converted, for instance on a read-only page.
    PSHEINLESEN();
}

void LinePage::PSHDEM2EUR() {
    convert(true);
}

void LinePage::PSHEUR2DEM() {
    convert(false);
}

void LinePage::handOver(const char* field, const std::string& text) {
    dbf::DbServer* table = detail();
    // Insurer, policy number and person are key block fields, so a page without that block ignores
    // the hand-over.
    if (table == nullptr || readOnly_ || !settings_.keyBlock || table->eof()) return;
    table->fieldPut(field, rt::Value(text));
}

void LinePage::ZWISCHENSPEICHERNGES(const std::string& insurer) {
    handOver("GESELL", insurer);
}

void LinePage::ZWISCHENSPEICHERNNR(const std::string& policyNumber) {
    handOver("VERSNR", policyNumber);
}

void LinePage::ZWISCHENSPEICHERNPERSON(const std::string& person) {
    handOver("PERSON", person);
}

void LinePage::refreshPickLists(std::string_view table, std::initializer_list<const char*> boxes) {
    const fw::TableFolders folders =
        dialog_ != nullptr ? dialog_->folders() : customers::programFolders();
    for (const char* name : boxes)
        if (auto* box = control<gui::ComboBox>(name)) customers::refillLookup(*box, folders, table);
}

}  // namespace lines
