// The calendar controls whose right click enters the address last shown instead of typed text.
#include "main/calendar/rightclick.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QString>

#include <algorithm>

#include "main/calendar/calendarrules.h"
#include "main/calendar/tabwv.h"
#include "main/calendar/windowlinks.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/form.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace calendar {

namespace {

// Handles the right mouse button on the calendar's text controls and passes other buttons to the
// base classes. The resubmission list hands the click to its page; the edit checks the day and the
// stored address, pastes the text, writes the record and, for an existing customer, goes on to the
// appointment. Form rows reach both classes through registerRightClickControls.
constexpr const char* kTitle = "Terminkalender - rechte Maustaste";
constexpr const char* kEmptyStore =
    "Der Adressspeicher ist leer !\r\nbitte von der Adressdatenbank aus aufrufen !";

std::string currentAddress() {
    // A stored value that is not a string counts as empty, which leads to the message about the
    // empty store.
    const rt::Value v = GETSETGLOBAL("TERMINADRESSE");
    return v.isString() ? v.asString() : std::string();
}

}  // namespace

LSTRIGHTWV::LSTRIGHTWV(gui::Window& owner, int id, std::string_view name)
    : gui::ListBox(owner, id, name) {}

void LSTRIGHTWV::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    if (event.button != gui::MouseButton::Right) return gui::ListBox::MOUSEBUTTONDOWN(event);
    if (auto* page = dynamic_cast<TABWV*>(&owner())) page->RIGHTCLICKENTRY();
}

SLERIGHTTERMIN::SLERIGHTTERMIN(gui::Window& owner, int id, std::string_view name)
    : gui::SingleLineEdit(owner, id, name) {}

void SLERIGHTTERMIN::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    if (event.button != gui::MouseButton::Right) return gui::SingleLineEdit::MOUSEBUTTONDOWN(event);
    ENTERADDRESS();
}

void SLERIGHTTERMIN::ENTERADDRESS() {
    auto* window = dynamic_cast<gui::DataWindow*>(&owner());
    dbf::DbServer* days = window != nullptr ? window->server() : nullptr;
    // Without a data window or a table there is no day to book, so nothing is pasted and no
    // message appears.
    if (days == nullptr) return;
    const rt::Value tag = days->fieldGet("TAG");
    const rt::Date day = tag.isDate() ? tag.asDate() : rt::Date{};
    if (day < rt::today()) {
        gui::infoBox(&owner(), kTitle,
                     "Der gewählte Tag ist bereits vorüber ! \r\nbitte wählen Sie einen späteren "
                     "Tag !");
        return;
    }
    const std::string address = currentAddress();
    if (rt::trim(address).empty()) {
        gui::infoBox(&owner(), kTitle, kEmptyStore);
        return;
    }

    // Pasted at the caret over a selection, as the clipboard's paste does.
    if (QClipboard* clipboard = QGuiApplication::clipboard())
        clipboard->setText(QString::fromStdString(address));
    QString shown = QString::fromStdString(text());
    const QString pasted = QString::fromStdString(address);
    const int cut = selectionLength();
    // With the text "Termin alt" and its last three letters selected, cut is 3 and from is 7;
    // pasting "Kunde 12" gives "Termin Kunde 12" with the caret at 15. Without a selection nothing
    // is cut, and the minimum keeps the position within the text.
    const int from =
        std::min(cut > 0 ? selectionStart() : caretPosition(), static_cast<int>(shown.size()));
    shown.replace(from, cut, pasted);
    setText(shown.toStdString());
    setCaretPosition(from + static_cast<int>(pasted.size()));
    // The slot's field takes the text now, not only when the edit loses the focus.
    setValueChanged(true);
    window->writeControl(*this);
    // Saved before the customer is looked up, so the paste stays even when the address is no
    // customer or is not found.
    days->commit();

    const AddressLink link = parseAddressLink(address);
    if (link.kind == LinkKind::Customer && customerExists(shell::programFolders(), link.key))
        enterAppointment(owner(), day, link.key);
}

void registerRightClickControls() {
    gui::registerControlClass("LSTRIGHTWV", [](gui::Window& w, const gui::ControlRow& row) {
        // A row may lack a name; a null pointer must not reach the string view, so it becomes an
        // empty string.
        return std::unique_ptr<gui::Control>(new LSTRIGHTWV(w, row.id, row.name ? row.name : ""));
    });
    gui::registerControlClass("SLERIGHTTERMIN", [](gui::Window& w, const gui::ControlRow& row) {
        return std::unique_ptr<gui::Control>(
            new SLERIGHTTERMIN(w, row.id, row.name ? row.name : ""));
    });
}

}  // namespace calendar
