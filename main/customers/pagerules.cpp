// What the customer window's data pages share: the firm rule, addressed names, icons, hover links.
#include "main/customers/pagerules.h"

#include "framework/curhand.h"
#include "framework/dbowner.h"
#include "framework/tabwindow.h"

#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/cursor.h"
#include "platform/gui/control.h"
#include "platform/gui/singlelineedit.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"

namespace customers {

// Holds the rules by which pages judge a customer's salutation, find their server and treat their
// controls. The firm rule rests on beginsWith() and in turn decides which name field
// addressedName() takes. linkOwnerServer() gets the server from the page's owner, binds the page
// to it and passes it to limitEditsToFields(). HoverLinks is the one part with state: moved()
// records the position that pressed() later acts on.
bool beginsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

bool isFirmSalutation(std::string_view anrede) {
    return beginsWith(anrede, "Firma") || beginsWith(anrede, "An");
}

bool isFirmCustomer(dbf::DbServer& server) {
    return isFirmSalutation(server.fieldText("ANREDE"));
}

std::string addressedName(dbf::DbServer& server) {
    const std::string anrede = server.fieldText("ANREDE");
    // Only the beginning is tested, so "Herr Dr." also becomes plain "Herrn"; other salutations
    // are kept whole.
    const std::string salutation = beginsWith(anrede, "Herr") ? "Herrn" : rt::alltrim(anrede);
    const std::string name =
        isFirmSalutation(anrede) ? server.fieldText("VNAME") : server.fieldText("NNAME");
    // The outer trim removes the joining blank when the salutation or the name is empty.
    return rt::alltrim(salutation + " " + name);
}

std::string textPicture(int places) {
    // 4 places give "!XXX" and 1 gives "!". Zero or less gives an empty picture, which also keeps
    // a negative count out of the unsigned cast.
    return places > 0 ? "!" + std::string(static_cast<std::size_t>(places - 1), 'X') : "";
}

dbf::DbServer* ownerDb(const gui::Window* owner) {
    // The cast gives nullptr for a null owner as well as for a window that is no DbOwner, so
    // callers need not test first.
    const auto* o = dynamic_cast<const fw::DbOwner*>(owner);
    return o != nullptr ? o->DB() : nullptr;
}

bool isRecordChange(dbf::Notification code) {
    using N = dbf::Notification;
    return code == N::RecordChange || code == N::GoBottom || code == N::GoTop || code == N::Append;
}

dbf::DbServer* linkOwnerServer(fw::TABWINDOW& page) {
    dbf::DbServer* db = ownerDb(page.owner());
    if (db == nullptr) return nullptr;
    if (db->suspended() > 0) {
        // No notification would reach the page: it shows the record itself.
        page.LINKSERVER(db);
        limitEditsToFields(page, *db);
        return db;
    }
    // Bound quietly: the notification shows the record on every page, each field read once.
    page.attach(db);
    // The subforms must be attached before the notification below, or they would miss it.
    for (gui::DataWindow* sub : page.SUBFORMS()) sub->attach(db);
    limitEditsToFields(page, *db);
    db->notify(dbf::Notification::RecordChange);
    return db;
}

void refreshIconPairs(gui::Window& page, dbf::DbServer& server, std::span<const IconPair> pairs) {
    for (const IconPair& p : pairs)
        showIconPair(page, p.grey, p.coloured, !server.fieldTrimmed(p.field).empty());
}

void showIconPair(gui::Window& page, std::string_view grey, std::string_view coloured,
                  bool filled) {
    // Each icon is looked up on its own, so a page that has only one of the two still works.
    if (gui::Control* g = page.control(grey)) g->setVisible(!filled);
    if (gui::Control* c = page.control(coloured)) c->setVisible(filled);
}

void HoverLinks::add(const char* icon, std::function<void()> action) {
    // Only the pointer to the icon name is stored, so the text must outlive this object, as a
    // string literal does.
    links_.emplace_back(icon, std::move(action));
}

int HoverLinks::linkAt(const gui::Window& page, gui::Point point) const {
    // Links are tried in the order they were added, so the first wins where icons overlap. A page
    // without the icon just skips that link.
    for (std::size_t i = 0; i < links_.size(); ++i)
        if (const gui::Control* c = page.control(links_[i].first);
            c != nullptr && c->geometry().contains(point))
            return static_cast<int>(i);
    return -1;
}

void HoverLinks::moved(gui::Window& page, gui::Point position) {
    last_ = position;
    if (linkAt(page, last_) >= 0)
        fw::CURHAND().applyTo(page);
    else
        page.setCursor(gui::Cursor::Arrow);
}

void HoverLinks::pressed(const gui::Window& page, const gui::MouseEvent& event) const {
    if (event.button != gui::MouseButton::Left) return;
    if (const int at = linkAt(page, last_); at >= 0) links_[static_cast<std::size_t>(at)].second();
}

void limitEditsToFields(gui::Window& page, dbf::DbServer& server) {
    for (gui::Control* c : page.controls()) {
        const int pos = server.fieldPos(c->name());
        // Position 0 means the control's name is no field of this server, so its limit stays as it
        // is.
        if (pos == 0) continue;
        const auto spec = server.fieldInfo(pos);
        if (!spec || spec->type != 'C') continue;
        if (auto* edit = dynamic_cast<gui::SingleLineEdit*>(c)) {
            const int pictured = static_cast<int>(edit->picture().size());
            // With a field of 25 characters, an edit without a picture or with one of 30 places is
            // limited to 25; a picture of 17 places is left alone.
            if (pictured == 0 || pictured > spec->length) edit->setMaxLength(spec->length);
        } else if (auto* list = dynamic_cast<gui::ComboBox*>(c); list && list->isEditable()) {
            // A title list offers the lookup table's 25 characters; the selection table keeps
            // 17 of them.
            list->setMaxLength(spec->length);
        }
    }
}

}  // namespace customers
