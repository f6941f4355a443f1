#pragma once
// What the data pages of the customer window share: the firm-customer rule, the name line a
// page title addresses, the owner window's address server, the grey/coloured icon pairs, the
// hover links over icons, and the input limit of the bound edits.

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gui/event.h"
#include "platform/gui/geometry.h"

namespace dbf {
class DbServer;
enum class Notification : int;
}  // namespace dbf

namespace gui {
class Window;
}  // namespace gui

namespace fw {
class TABWINDOW;
}  // namespace fw

namespace customers {

// The text begins with the prefix: the program's comparison of a field with a literal (the
// field's trailing blanks need no trimming; the empty prefix matches everything).
bool beginsWith(std::string_view text, std::string_view prefix);

// A firm customer: the salutation begins with "Firma" or with "An" (untrimmed, as stored).
bool isFirmSalutation(std::string_view anrede);
bool isFirmCustomer(dbf::DbServer& server);

// "Herrn Müller", "Frau Meier", "Firma Müller GmbH": "Herrn" when the salutation begins with
// "Herr", else the trimmed salutation; then the first-name line for a firm customer, else the
// last name; the whole trimmed.
std::string addressedName(dbf::DbServer& server);

// A text picture of n places: "!" and n - 1 times "X".
std::string textPicture(int places);

// The window's main table as its owner offers it (fw::DbOwner); nullptr when it has none.
dbf::DbServer* ownerDb(const gui::Window* owner);

// The notifications on which a page shows the record now current: 3, 4, 5 and 7.
bool isRecordChange(dbf::Notification code);

// What the pages do each time they are shown: use the owner window's DB, hold the bound edits
// to their field widths, and send the server "record changed" so that every view of it shows
// the current record. Returns the server, nullptr when the owner has none.
dbf::DbServer* linkOwnerServer(fw::TABWINDOW& page);

// A communication field with its icon pair: the grey icon while the field is empty after
// trimming, the coloured one while it is filled.
struct IconPair {
    const char* field;
    const char* grey;
    const char* coloured;
};
void refreshIconPairs(gui::Window& page, dbf::DbServer& server, std::span<const IconPair> pairs);

// Shows the grey icon of a pair when the field is empty after trimming, else the coloured one.
void showIconPair(gui::Window& page, std::string_view grey, std::string_view coloured, bool filled);

// Hover links: icons of a page that show the hand pointer (CURHAND) while the mouse is over
// them and act on a left click. A link's rectangle is its icon's, whether the icon shows grey
// or coloured; the click acts on the position the last mouse move recorded.
class HoverLinks {
public:
    void add(const char* icon, std::function<void()> action);
    // Records the position; the hand over a link, the arrow everywhere else.
    void moved(gui::Window& page, gui::Point position);
    // A left button runs the action of the link under the recorded position.
    void pressed(const gui::Window& page, const gui::MouseEvent& event) const;

private:
    int linkAt(const gui::Window& page, gui::Point point) const;
    std::vector<std::pair<const char*, std::function<void()>>> links_;
    gui::Point last_;
};

// Gives every edit and editable list bound to a character field of the server at most the
// field's width, so that nothing typed is cut silently when the record is written (the title
// lists hold 25 characters in Adressen.dbf, 17 in the selection table AdrTemp.dbf). An edit
// whose picture allows fewer places keeps that limit.
void limitEditsToFields(gui::Window& page, dbf::DbServer& server);

}  // namespace customers
