// The office page's department contacts: salutation, name and numbers that dial or mail.
#include "main/insurers/subvsansp.h"

#include <algorithm>
#include <vector>

#include "framework/changedelsewhere.h"
#include "framework/dlgladezeit.h"
#include "framework/mltitel.h"
#include "main/shell/fundiv.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/fieldput.h"
#include "platform/runtime/strings.h"

namespace insurers {

namespace {

// Lays out and runs seven contact boxes side by side, whose input controls carry the field names
// of the agency record. One department table drives the work: buildSpec turns it into form rows,
// the constructor into list entries and icon links, and the later methods walk it to reach the
// controls by name. The form must be built before control() can find anything; show() binds the
// agency server afterwards. Typing runs through EDITCHANGE to REFRESH for the icons, a chosen
// salutation is committed by LISTBOXSELECT, and SPEICHERN writes names and numbers.
struct Department {
    const char* title;  // "Angebot"
    const char* code;   // ANG (icon names)
    const char* anrede;
    const char* name;
    const char* tel;
    const char* fax;
    const char* mail;
    int first;  // resource number of the title bar
};

// The strings from anrede to mail serve both as control names and as field names of the record, so
// neither can be renamed alone. A box takes seven numbers from first on: Angebot has 100 to 106.
// Material starts at 121 because 120 is its telephone icon.
constexpr Department kSubvsanspDepartments[] = {
    {"Angebot", "ANG", "ANRANG", "ANGEBOT", "ANGTEL", "ANGFAX", "ANGEMAIL", 100},
    {"Antrag", "ANT", "ANRANT", "ANTRAG", "ANTTEL", "ANTFAX", "ANTEMAIL", 110},
    {"Material", "MAT", "ANRMAT", "MATERIAL", "MATTEL", "MATFAX", "MATEMAIL", 121},
    {"Provision", "PRO", "ANRPRO", "PROVISION", "PROTEL", "PROFAX", "PROEMAIL", 130},
    {"Schaden", "SCHAD", "ANRSCHAD", "SCHADEN", "SCHADTEL", "SCHADFAX", "SCHADEMAIL", 140},
    {"Software", "SOF", "ANRSOF", "SOFTWARE", "SOFTEL", "SOFFAX", "SOFEMAIL", 150},
    {"Vertrieb", "VER", "ANRVER", "VERTRIEB", "VERTEL", "VERFAX", "VEREMAIL", 160},
};
// Icon ids (tel, fax, mail) and highlighted icon ids of each box.
constexpr int kIcons[7][3] = {{107, 108, 109}, {119, 118, 117}, {120, 128, 129}, {137, 138, 139},
                              {147, 148, 149}, {157, 158, 159}, {167, 168, 169}};
// Rows follow the order of the departments and columns the order telephone, fax, mail, so a new
// department needs a row at the same place in both icon tables. With 13 controls a box, the seven
// boxes fill the numbers 100 to 190 without a gap or a repeat.
constexpr int kIcons2[7][3] = {{170, 171, 172}, {173, 174, 175}, {176, 177, 178}, {179, 180, 181},
                               {182, 183, 184}, {185, 186, 187}, {188, 189, 190}};

// Names of the icon controls: VERWTELANG, VERWTELANG2 ...
const std::vector<std::string>& iconNames() {
    // The form rows keep bare pointers into these strings (c_str), so the list must live as long
    // as the form spec and must not change once it is built.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const Department& d : kSubvsanspDepartments)
            for (const char* kind : {"VERWTEL", "VERWFAX", "VERWMAIL"}) {
                // Six names a department: telephone, fax and mail, each grey and then coloured.
                // The grey icon of kind k in box i is therefore entry i * 6 + k * 2. For Antrag (i
                // = 1) and mail (k = 2) that is 10, VERWMAILANT, and 11 is VERWMAILANT2.
                n.push_back(std::string(kind) + d.code);
                n.push_back(std::string(kind) + d.code + "2");
            }
        return n;
    }();
    return names;
}

const gui::FormSpec& buildSpec() {
    // The seven boxes side by side, so that all of them fit the page's area at once.
    static const std::vector<gui::ControlRow> rows = [] {
        std::vector<gui::ControlRow> r;
        const std::vector<std::string>& icons = iconNames();
        for (int i = 0; i < 7; ++i) {
            const Department& d = kSubvsanspDepartments[i];
            // Boxes are 66 wide in steps of 68. The last one starts at 409 (6 * 68 + 1) and ends
            // at 475, just inside the form's width of 476, so an eighth would not fit.
            const int x = i * 68;
            r.push_back({.id = d.first,
                         .kind = gui::ControlKind::CustomControl,
                         .name = nullptr,
                         .text = d.title,
                         .x = x + 1,
                         .y = 0,
                         .width = 66,
                         .height = 10,
                         .className = "MLGRADIENTTITEL"});
            r.push_back({.id = d.first + 1,
                         .kind = gui::ControlKind::GroupBox,
                         .x = x + 1,
                         .y = 9,
                         .width = 66,
                         .height = 88});
            r.push_back({.id = d.first + 2,
                         .kind = gui::ControlKind::ComboBox,
                         .name = d.anrede,
                         .x = x + 4,
                         .y = 16,
                         .width = 60,
                         .height = 60,
                         .style = gui::style::Sorted | gui::style::Editable});
            r.push_back({.id = d.first + 3,
                         .kind = gui::ControlKind::SingleLineEdit,
                         .name = d.name,
                         .x = x + 4,
                         .y = 31,
                         .width = 60,
                         .height = 12,
                         .className = "SLESELECTION0"});
            const char* fields[] = {d.tel, d.fax, d.mail};
            for (int k = 0; k < 3; ++k) {
                const int y = 46 + k * 16;
                r.push_back({.id = d.first + 4 + k,
                             .kind = gui::ControlKind::SingleLineEdit,
                             .name = fields[k],
                             .x = x + 17,
                             .y = y,
                             .width = 47,
                             .height = 12,
                             .className = "SLESELECTION0"});
                const char* grey[] = {"VerwTel1a", "VerwFax1", "VerwMail1"};
                const char* coloured[] = {"VerwTel2a", "VerwFax2", "VerwMail2"};
                r.push_back({.id = kIcons[i][k],
                             .kind = gui::ControlKind::FixedBitmap,
                             .name = icons[i * 6 + k * 2].c_str(),
                             .x = x + 4,
                             .y = y,
                             .width = 12,
                             .height = 12,
                             .bitmap = grey[k]});
                // Stands on the same spot as the grey icon and starts hidden, so that REFRESH can
                // swap the two by visibility alone.
                r.push_back({.id = kIcons2[i][k],
                             .kind = gui::ControlKind::FixedBitmap,
                             .name = icons[i * 6 + k * 2 + 1].c_str(),
                             .x = x + 4,
                             .y = y,
                             .width = 12,
                             .height = 12,
                             .style = gui::style::Hidden,
                             .bitmap = coloured[k]});
            }
        }
        std::sort(r.begin(), r.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
        return r;
    }();
    static const gui::FormSpec spec{.name = "SUBVSANSP_VO",
                                    .width = 476,
                                    .height = 98,
                                    .font = {"MS Sans Serif", 8},
                                    .controls = rows};
    return spec;
}

}  // namespace

TARVIK_COMMAND_TABLE(SUBVSANSP_VO, fw::SUBWINDOW)

const gui::FormSpec& SUBVSANSP_VO::form() {
    return buildSpec();
}

SUBVSANSP_VO::SUBVSANSP_VO(gui::Window* owner, int id, dbf::DbServer* server)
    : fw::SUBWINDOW(owner, id, server) {
    // Comes before the form is built, because the title bar rows ask for their class
    // MLGRADIENTTITEL by name.
    fw::registerTitleBarClasses();
    gui::buildForm(*this, buildSpec());
}

TARVIK_COMMAND_TABLE(SUBVSANSP, SUBVSANSP_VO, {"REFRESH", &SUBVSANSP::REFRESH},
                     {"SPEICHERN", &SUBVSANSP::SPEICHERN})

SUBVSANSP::SUBVSANSP(gui::Window* owner, dbf::DbServer* agencies)
    : SUBVSANSP_VO(owner), agencies_(agencies) {
    fw::DLGLADEZEIT wait(this, 1, 3, "GESELL");
    wait.UPDATE(1);
    const std::vector<std::string>& icons = iconNames();
    for (int i = 0; i < 7; ++i) {
        const Department& d = kSubvsanspDepartments[i];
        if (auto* title = dynamic_cast<fw::MLTITEL*>(control(d.first))) title->TITEL(d.title);
        auto* box = control<gui::ComboBox>(d.anrede);
        for (const char* entry : {" ", "Herr", "Frau"}) box->addItem(entry);
        // Telephone and e-mail icons act; the fax icon does not.
        links_.add(icons[i * 6].c_str(),
                   [this, d] { TELEFONIEREN(control(d.tel)->text(), control(d.name)->text()); });
        // The department is captured as a copy, but the address is read from the field when the
        // link runs, so the mail goes to what the field shows at that moment.
        links_.add(icons[i * 6 + 4].c_str(), [this, d] { SENDEMAIL(control(d.mail)->text()); });
    }
    REFRESH();
    wait.UPDATE(3);
    wait.ENDDIALOG();
}

void SUBVSANSP::show(gui::ShowState state) {
    // A server that is not open yet is passed over and can still be bound by a later show(); one
    // that is already bound is not bound a second time.
    if (agencies_ != nullptr && agencies_->used() && server() != agencies_) use(agencies_);
    SUBVSANSP_VO::show(state);
}

void SUBVSANSP::REFRESH() {
    for (const Department& d : kSubvsanspDepartments) {
        for (const auto& [field, kind] : {std::pair{d.tel, "VERWTEL"}, std::pair{d.fax, "VERWFAX"},
                                          std::pair{d.mail, "VERWMAIL"}}) {
            // Has to give the same names as iconNames: VERWTEL and ANG make VERWTELANG, and an
            // added 2 names the coloured icon.
            const std::string grey = std::string(kind) + d.code;
            customers::showIconPair(*this, grey, grey + "2",
                                    !rt::alltrim(control(field)->text()).empty());
        }
    }
}

// Puts 28 fields (four in each of seven boxes) into the record before anything is committed. The
// first refused value ends the run with the changed marks still set; they are cleared once the
// record has taken all the fields. Salutations are left out because LISTBOXSELECT commits them
// itself.
void SUBVSANSP::SPEICHERN() {
    dbf::DbServer* db = server();
    if (db == nullptr || !db->used() || db->eof()) return;
    for (const Department& d : kSubvsanspDepartments)
        for (const char* field : {d.name, d.tel, d.fax, d.mail})
            if (!gui::putControlText(*control(field), *db, field)) return;
    for (const Department& d : kSubvsanspDepartments)
        for (const char* field : {d.name, d.tel, d.fax, d.mail})
            control(field)->setValueChanged(false);
    commitRecord();
}

void SUBVSANSP::tellChangedElsewhere(const std::vector<dbf::WriteConflict>& conflicts) {
    const auto label = [](std::string_view field) {
        // The table's names are in capitals, so the field is raised to capitals before comparing:
        // ANGTEL becomes "Angebot Telefon". A field that belongs to no department comes back as
        // its bare name in capitals.
        const std::string name = rt::upper(field);
        for (const Department& d : kSubvsanspDepartments) {
            const std::string title = d.title;
            if (name == d.anrede) return title + " Anrede";
            if (name == d.name) return title + " Ansprechpartner";
            if (name == d.tel) return title + " Telefon";
            if (name == d.fax) return title + " Fax";
            if (name == d.mail) return title + " E-Mail";
        }
        return name;
    };
    fw::reportChangedElsewhere(this, "Speichern", "Der Versicherer",
                               fw::lostInputs(conflicts, label));
}

void SUBVSANSP::EDITCHANGE(const gui::ControlEvent& event) {
    SUBVSANSP_VO::EDITCHANGE(event);
    REFRESH();
}

void SUBVSANSP::LISTBOXSELECT(const gui::ControlEvent& event) {
    SUBVSANSP_VO::LISTBOXSELECT(event);
    dbf::DbServer* db = server();
    if (db == nullptr || db->eof()) return;
    for (const Department& d : kSubvsanspDepartments) {
        if (event.name() != d.anrede) continue;
        // Written here because SPEICHERN does not cover salutations. A refused value leaves the
        // changed mark set and commits nothing.
        if (!gui::putControlText(*control(d.anrede), *db, d.anrede)) return;
        control(d.anrede)->setValueChanged(false);
        commitRecord();
    }
}

void SUBVSANSP::MOUSEMOVE(const gui::MouseEvent& event) {
    SUBVSANSP_VO::MOUSEMOVE(event);
    links_.moved(*this, event.position);
}

void SUBVSANSP::MOUSEBUTTONDOWN(const gui::MouseEvent& event) {
    SUBVSANSP_VO::MOUSEBUTTONDOWN(event);
    links_.pressed(*this, event);
}

}  // namespace insurers
