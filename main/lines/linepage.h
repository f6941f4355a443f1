#pragma once
// LinePage: what every line page of the contract dialog does in common, so that a page class
// adds only its form, its field bindings and its computations.
//
// A page is a pair as every window is: the layout class NAME_VO derives from LinePage and
// builds its form through LinePage's constructor; the behaviour class NAME derives from the
// layout class and, in its constructor, calls start() with the contract dialog's context and
// the page's settings (its detail table, the line text of its key block, its bindings and its
// amount fields).
//
// Life of a page over its detail row:
//   1. start(): opens the detail table server (program folder, shared, the index files in the
//      settings' order, first one controlling) and runs PSHANLEGEN; a page without a key block
//      finds or appends its row by the contract number alone (contractKeyed) or just reads in.
//      A table that cannot be opened is named to the user; the page shows empty, keeps what is
//      typed, and readyToSave opens the table again before the dialog saves.
//   2. PSHANLEGEN: finds the contract's row among the customer's rows by its contract number
//      (every row of the customer is looked at, however many there are) or appends one, writes
//      the key block (ADRESSNR, NNAME, GEBDAT, VERSSPARTE, V_NR, GESELL, VERSNR, PERSON and
//      what writeKeyExtras adds) and shows the row. The server then stays on that row.
//   3. open: the controls are the user's; only the hand-over (ZWISCHENSPEICHERNGES/NR/PERSON)
//      and the currency conversion write into the row at once, without commit.
//   4. PSHSPEICHERN writes the bound controls into the row (committing where the settings say);
//      PSHOK saves, closes the page's own server (which writes the row) and ends the page.
// While the dialog shows a contract locked elsewhere (READONLY) the page finds its row but
// appends nothing, writes nothing and shows its controls disabled.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "main/contracts/linepages.h"
#include "main/contracts/storedchoice.h"
#include "main/lines/fieldbinding.h"
#include "main/lines/rowasread.h"
#include "platform/gui/form.h"
#include "platform/gui/unreadablefield.h"
#include "platform/gui/window.h"

namespace dbf {
class DbServer;
}
namespace gui {
class ComboBox;
class Control;
}  // namespace gui
namespace rt {
class Value;
}

namespace lines {

struct LinePageSettings {
    const char* table = "";                // the detail table in the program folder
    std::vector<const char*> indexes;      // its index files, opened in this order
    std::string line;                      // VERSSPARTE of the key block
    std::span<const FieldBinding> fields;  // read and saved one to one, in this order
    std::span<const char* const> amounts;  // converted DEM <-> EUR; empty: no conversion
    bool keyBlock = true;                  // find-or-append by customer and contract number
    // Without a key block: the row is found by the contract number in the controlling order
    // (an index on V_NR) or appended holding only V_NR (the glass table).
    bool contractKeyed = false;
    bool commitOnSave = false;        // PSHSPEICHERN commits the row
    dbf::DbServer* shared = nullptr;  // a server of the dialog instead of an own one
};

// Finds the row of a contract in a line table whose controlling order begins with the customer
// number: every row of the customer is looked at, however many there are. Not found, the
// table stands somewhere behind the customer's rows.
bool findContractRow(dbf::DbServer& table, const std::string& customer, double contractNumber);

// The detail table of a line page and the controls bound to its fields, declared with the page's
// layout (its form's data), so that the form walk finds every control the page stores.
struct LineBindings {
    const char* table = "";
    std::span<const FieldBinding> fields;
};

class LinePage : public gui::Window,
                 public contracts::LinePageHandOver,
                 public contracts::LinePageSaveCheck {
    TARVIK_COMMANDS
public:
    ~LinePage() override;

    // The detail table server (nullptr: the table could not be opened, or the page ended).
    dbf::DbServer* detail() const;
    dbf::DbServer& contracts() const { return *contracts_; }
    contracts::DLGTABVERTRAEGE* dialog() const { return dialog_; }
    const LinePageSettings& settings() const { return settings_; }
    // The table and bindings the layout declares (start takes them as its settings' own).
    const LineBindings& bindings() const { return bindings_; }
    // The contract row is locked elsewhere: the page writes nothing.
    bool readOnly() const { return readOnly_; }

    virtual void PSHANLEGEN();
    // Fills the pick lists (fillLists), shows the bound fields, then afterRead.
    virtual void PSHEINLESEN();
    // Writes the bound controls that differ from what the read-in showed (then saveExtras)
    // into the row; commits when set to. A box another workstation saved otherwise since the
    // read-in keeps theirs: the clerk is told, and the page shows the row as stored.
    virtual void PSHSPEICHERN();
    virtual void PSHOK();
    // Each amount field converted with DEM2EURO / EURO2DEM, then PSHEINLESEN; a page without
    // amounts does nothing (not even the read-in), as if it had no such operation.
    virtual void PSHDEM2EUR();
    virtual void PSHEUR2DEM();
    void ZWISCHENSPEICHERNGES(const std::string& insurer) override;
    void ZWISCHENSPEICHERNNR(const std::string& policyNumber) override;
    void ZWISCHENSPEICHERNPERSON(const std::string& person) override;
    // The page can take its save: true as a rule; when its detail table could not be opened at
    // creation it is opened again now and the contract's row found or added (the controls keep
    // what was typed); when it still cannot be opened the user is told, naming the file, and
    // the answer is false.
    bool readyToSave() override;
    dbf::DbServer* savedTable() const override { return detail(); }
    std::uint32_t appendedRow() const override { return appended_; }
    void dropAppendedRow() override;

    // Refills the combo boxes from a lookup table ("TabDeck": TABINHALT of every row in index
    // order and a single blank last), each keeping its shown text.
    void refreshPickLists(std::string_view table, std::initializer_list<const char*> boxes);

protected:
    // The layout: builds the form as an embedded page of the owner; bindings: the detail table
    // and the controls bound to its fields, which start uses unless its settings name others.
    LinePage(gui::Window* owner, const gui::FormSpec& form, LineBindings bindings = {});

    // The behaviour constructor's last step (see the life of a page above).
    void start(const contracts::LinePageContext& context, LinePageSettings settings);

    // Hooks of the page classes; each does nothing here.
    virtual void fillLists() {}
    virtual void afterRead() {}
    virtual void saveExtras() {}
    // In saveExtras: puts typed into a field the page writes beside its bindings (shown in the
    // box), unless another workstation changed the field otherwise since read: then theirs
    // stays and the clerk is told with the save's other such boxes.
    void putChange(const char* box, const char* field, const rt::Value& read,
                   const rt::Value& typed);
    // Fields of the key block beyond the eight (the motor page's licence plate).
    virtual void writeKeyExtras() {}
    // What a conversion changes besides the amount fields (pick texts of amounts), on the
    // stored row, before the read-in.
    virtual void convertExtras(bool toEuro) { (void)toEuro; }

    // A fixed pick list: the entries in this order.
    void fillList(const char* box, std::initializer_list<const char*> entries);

private:
    void convert(bool toEuro);
    // Opens the page's own detail table with its indexes; false (the reason kept) when it
    // cannot be opened.
    bool openDetail();
    // What the user is told about the table that could not be opened.
    std::string unopenedText() const;
    // Finds or appends the contract's row as the page's settings say, without the read-in.
    void placeRow();
    void findOrAppendKeyed();
    void handOver(const char* field, const std::string& text);
    bool findRow(const std::string& customer, double contractNumber);
    void findOrAppendByNumber();

    contracts::DLGTABVERTRAEGE* dialog_ = nullptr;
    dbf::DbServer* contracts_ = nullptr;
    std::unique_ptr<dbf::DbServer> own_;
    dbf::DbServer* detail_ = nullptr;
    LineBindings bindings_;
    LinePageSettings settings_;
    RowAsRead read_;  // the bound boxes as the read-in showed them
    // What the save in progress could not write: another workstation changed it meanwhile.
    std::vector<dbf::WriteConflict> lost_;
    std::vector<std::pair<std::string, std::string>> extraBoxes_;  // field, box of putChange
    gui::UnreadableFieldsNotice unreadableTold_;
    bool readOnly_ = false;
    bool ended_ = false;          // PSHOK closed the page's table
    std::uint32_t appended_ = 0;  // the row this page appended for the contract
    int openErrno_ = 0;           // why the detail table could not be opened
};

using contracts::showChoice;

// One bound control and its field, both ways, by the kind of the binding: what the read-in and
// the save do per control, also for dialogs bound to a row they are handed (nil: the empty
// field). An amount (a field of money, whole euros too) shows thousands points while it is not
// being edited, as every amount field does.
void showBinding(gui::Control& control, const FieldBinding& binding, const rt::Value& value,
                 bool amount = false);
rt::Value bindingValue(const gui::Control& control, const FieldBinding& binding);

// Every binding of a window over a row: its control shows the row's field (row nullptr or at
// its end: the empty field), or the field takes its control's value. A number or date whose
// stored bytes are none (another program's "**********") shows as unreadable; showRow returns
// those fields for the window to name once (gui::UnreadableFieldsNotice), and putRow leaves
// them as stored while their control still shows them so. amounts: the fields of money.
std::vector<gui::UnreadableField> showRow(gui::Window& window,
                                          std::span<const FieldBinding> bindings,
                                          dbf::DbServer* row,
                                          std::span<const char* const> amounts = {});
void putRow(const gui::Window& window, std::span<const FieldBinding> bindings, dbf::DbServer& row);
// Whether one of the window's controls still shows a value that could not be read: nothing is
// computed from it.
bool unreadableShown(const gui::Window& window, std::initializer_list<const char*> controls);
// Whether the row's table takes every text box of the window as it stands: the first one longer
// than its field or holding a character no table holds is said in words, the focus goes to it
// and the answer is false. A dialog asks before it appends, so that a refused entry leaves no
// row.
bool acceptRow(gui::Window& window, std::span<const FieldBinding> bindings,
               const dbf::DbServer& row);

}  // namespace lines
