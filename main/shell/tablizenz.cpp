// The licensee settings page: the firm's letterhead, from which letters take their sender block.
#include "main/shell/tablizenz.h"

#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/fieldput.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace {

constexpr gui::ControlRow kTablizenzRows[] = {
    {.id = 102,
     .kind = gui::ControlKind::FixedText,
     .text = "Zeile1:",
     .x = 5,
     .y = 27,
     .width = 53,
     .height = 12},
    {.id = 103,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEZEILE1",
     .x = 70,
     .y = 27,
     .width = 216,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 104,
     .kind = gui::ControlKind::FixedText,
     .text = "Zeile2:",
     .x = 5,
     .y = 46,
     .width = 53,
     .height = 12},
    {.id = 105,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEZEILE2",
     .x = 70,
     .y = 46,
     .width = 216,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 106,
     .kind = gui::ControlKind::FixedText,
     .text = "Straße:",
     .x = 5,
     .y = 66,
     .width = 53,
     .height = 12},
    {.id = 107,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLESTRASSE",
     .x = 70,
     .y = 66,
     .width = 216,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 108,
     .kind = gui::ControlKind::FixedText,
     .text = "Land/Plz/Ort:",
     .x = 7,
     .y = 87,
     .width = 53,
     .height = 12},
    {.id = 109,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLELKZ",
     .x = 70,
     .y = 87,
     .width = 23,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 110,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEPLZ",
     .x = 96,
     .y = 87,
     .width = 32,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 111,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEORT",
     .x = 131,
     .y = 87,
     .width = 154,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 112,
     .kind = gui::ControlKind::FixedText,
     .text = "Telefon1:",
     .x = 5,
     .y = 107,
     .width = 53,
     .height = 12},
    {.id = 113,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLETEL1",
     .x = 70,
     .y = 107,
     .width = 90,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 114,
     .kind = gui::ControlKind::FixedText,
     .text = "Tel2:",
     .x = 164,
     .y = 107,
     .width = 28,
     .height = 12},
    {.id = 115,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLETEL2",
     .x = 196,
     .y = 107,
     .width = 90,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 116,
     .kind = gui::ControlKind::FixedText,
     .text = "Telefax:",
     .x = 5,
     .y = 128,
     .width = 53,
     .height = 12},
    {.id = 117,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEFAX",
     .x = 70,
     .y = 128,
     .width = 90,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 118,
     .kind = gui::ControlKind::FixedText,
     .text = "Internet:",
     .x = 162,
     .y = 128,
     .width = 32,
     .height = 12},
    {.id = 119,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEINTERNET",
     .x = 196,
     .y = 128,
     .width = 90,
     .height = 12,
     .className = "SLESELECTION0"},
    {.id = 121,
     .kind = gui::ControlKind::FixedText,
     .text = "Die anderen Einträge werden in Ihren Ausdrucken verwendet!",
     .x = 5,
     .y = 173,
     .width = 276,
     .height = 12},
    {.id = 122,
     .kind = gui::ControlKind::FixedText,
     .text = "Gerichtsstand:",
     .x = 5,
     .y = 146,
     .width = 53,
     .height = 12},
    {.id = 123,
     .kind = gui::ControlKind::SingleLineEdit,
     .name = "SLEGERICHT",
     .x = 70,
     .y = 146,
     .width = 216,
     .height = 12,
     .className = "SLESELECTION0"},
};

// The edits and their fields, in the order they are filled and stored.
constexpr gui::FieldTie kTablizenzTies[] = {
    {"SLEZEILE1", "Steuer.dbf", "ZEILE1"},   {"SLEZEILE2", "Steuer.dbf", "ZEILE2"},
    {"SLESTRASSE", "Steuer.dbf", "STRASSE"}, {"SLELKZ", "Steuer.dbf", "LKZ"},
    {"SLEPLZ", "Steuer.dbf", "PLZ"},         {"SLEORT", "Steuer.dbf", "ORT"},
    {"SLETEL1", "Steuer.dbf", "TEL1"},       {"SLETEL2", "Steuer.dbf", "TEL2"},
    {"SLEFAX", "Steuer.dbf", "FAX"},         {"SLEINTERNET", "Steuer.dbf", "ANUMMER"},
    {"SLEGERICHT", "Steuer.dbf", "GERICHT"},
};

constexpr gui::FormSpec kTablizenzForm{.name = "tabLizenz_vo",
                                       .width = 296,
                                       .height = 193,
                                       .font = {"MS Sans Serif", 8},
                                       .controls = kTablizenzRows,
                                       .fields = kTablizenzTies};

}  // namespace

TARVIK_COMMAND_TABLE(TABLIZENZ_VO, shell::SettingsPage)
TARVIK_COMMAND_TABLE(TABLIZENZ, TABLIZENZ_VO)

const gui::FormSpec& TABLIZENZ_VO::form() {
    return kTablizenzForm;
}

TABLIZENZ_VO::TABLIZENZ_VO(gui::Window& owner) : shell::SettingsPage(owner, kTablizenzForm) {}

TABLIZENZ::TABLIZENZ(gui::Window& owner) : TABLIZENZ_VO(owner) {
    setFieldKeys(true);
    if (!openTable()) return;
    dbf::DbServer& steuer = *OSTEUER();
    gui::tieToFields(*this, steuer);
    if (steuer.eof()) return;  // no record yet: the edits stay empty
    // A table of an older version may lack a field (GERICHT): its edit stays empty.
    for (const gui::FieldTie& tie : fieldTies())
        if (steuer.fieldPos(tie.field) > 0)
            control(tie.control)->setText(rt::trim(steuer.fieldGet(tie.field).asString()));
}

bool TABLIZENZ::openTable() {
    return openTableAt(os::joinPath(DATENPFAD, "Steuer.dbf"));
}

bool TABLIZENZ::PSHOK() {
    dbf::DbServer* steuer = OSTEUER();
    if (steuer == nullptr) return true;  // the table could not be opened; nothing to store into
    // A text wider than its field or holding a character no table holds is refused with words
    // naming its box before anything is written, and the page stays open for it: a firm
    // without a letterhead gets no blank record.
    if (!gui::acceptTiedTexts(*this, *steuer)) return false;
    if (steuer->eof() && !steuer->append()) return true;
    // The record is read again under its lock before the letterhead goes into it: the other
    // fields (the master password, when the address data lie in the program folder) may have
    // been changed since the page was opened and must not be written back as they were then.
    const bool locked = steuer->rlock();
    const bool taken = gui::putTiedTexts(*this, *steuer);
    steuer->commit();
    if (locked) steuer->unlock();
    return taken;
}
