// What the insurer window's pages share: the two servers, the agency record, edits and fields.
#include "main/insurers/insurerpage.h"

#include "framework/dbowner.h"
#include "main/insurers/workinglist.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/runtime/strings.h"

namespace insurers {

// Connects a page to the window that owns it. The servers are looked up through the owner at each
// call, and one not in use counts as missing, so callers test for nullptr. LINKSERVER() binds the
// page to the list and sends a record change; derived pages answer it in NOTIFY by placing the
// agency record with GESELLAANLEGEN() and filling their controls. Changes by the clerk come back
// through writeEdit(), which stores nothing while a Filling guard is open.
bool choiceElement(const rt::Value& choice, std::size_t n) {
    if (!choice.isArray() || choice.asArray()->size() <= n) return false;
    const rt::Value& v = (*choice.asArray())[n];
    return v.isLogic() && v.asLogic();
}

TARVIK_COMMAND_TABLE(InsurerPage, fw::TABTAB)

InsurerPage::InsurerPage(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::TABTAB(owner, id, server) {}

InsurerHost* InsurerPage::host() const {
    return dynamic_cast<InsurerHost*>(owner());
}

dbf::DbServer* InsurerPage::list() const {
    dbf::DbServer* db = customers::ownerDb(owner());
    return db != nullptr && db->used() ? db : nullptr;
}

dbf::DbServer* InsurerPage::agencies() const {
    InsurerHost* h = host();
    dbf::DbServer* dba = h != nullptr ? h->DBA() : nullptr;
    return dba != nullptr && dba->used() ? dba : nullptr;
}

void InsurerPage::LINKSERVER() {
    dbf::DbServer* db = list();
    if (db == nullptr) return;
    // The page alone: its panels keep their own servers (the contacts show the agency records).
    use(db);
    customers::limitEditsToFields(*this, *db);
    // Sent after use(), so that the page hears it on the server it has just been bound to.
    db->notify(dbf::Notification::RecordChange);
}

void InsurerPage::GESELLAANLEGEN() {
    if (list() != nullptr && agencies() != nullptr) insurers::GESELLAANLEGEN(*list(), *agencies());
}

void InsurerPage::fillEdits() {
    Filling guard(*this);
    dbf::DbServer* dba = agencies();
    // Held to the agency record's widths while the clerk types.
    if (dba != nullptr) gui::tieToFields(*this, *dba);
    for (const gui::FieldTie& tie : fieldTies()) {
        gui::Control* c = control(tie.control);
        if (c == nullptr || dynamic_cast<gui::ComboBox*>(c) != nullptr) continue;
        // Without a record the edits are emptied rather than left with the previous insurer's
        // text.
        c->setText(dba != nullptr && !dba->eof() ? rt::rtrim(dba->fieldGet(tie.field).asString())
                                                 : std::string());
        // The filling is no edit by the clerk, so the changed mark is taken back.
        c->setValueChanged(false);
    }
}

bool InsurerPage::writeEdit(const gui::ControlEvent& event) {
    const std::string name = event.name();
    for (const gui::FieldTie& tie : fieldTies()) {
        if (name != tie.control) continue;
        dbf::DbServer* dba = agencies();
        // The event still counts as handled when it cannot be stored; false is kept for controls
        // outside the ties.
        if (filling() || dba == nullptr || dba->eof() || list() == nullptr) return true;
        // Only ever into the record of the insurer in front.
        if (!agencyMatches(*list(), *dba)) return true;
        gui::putControlText(*control(tie.control), *dba, tie.field);
        return true;
    }
    return false;
}

void InsurerPage::showCategory(const std::string& text) {
    // A form without TXTSPARTE is passed over.
    if (gui::Control* c = control("TXTSPARTE")) c->setText(text + ":");
}

void InsurerPage::MOUSEMOVE(const gui::MouseEvent& event) {
    fw::TABTAB::MOUSEMOVE(event);
    links_.moved(*this, event.position);
}

void InsurerPage::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    fw::TABTAB::MOUSEBUTTONDOWN(event);
    links_.pressed(*this, event);
}

}  // namespace insurers
