// Motor page I: the vehicle data of the contract's motor row, which it finds or adds for all three.
#include "main/lines/dlgkfz.h"

#include "framework/editclasses.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/customers/lookuplists.h"
#include "main/lines/motorforms.h"
#include "main/lines/motorpicks.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace lines {

namespace {

// In the order the page saves them.
constexpr FieldBinding kDlgkfzBindings[] = {
    {"CMBKFZART", "KFZART", Bind::Choice},
    {"SLEDECKKARTE", "DECKKARTE"},
    {"SLEAUSGEDAT", "AUSGEDAT", Bind::Date},
    {"CMBAN", "AN", Bind::Choice},
    {"SLESCHEINDAT", "SCHEINDAT", Bind::Date},
    {"SLEERSTZULASS", "ERSTZULASS", Bind::Date},
    {"SLEHERSTNR", "HERSTNR"},
    {"SLETYPSCHL", "TYPSCHL"},
    {"SLENEUWERT", "NEUWERT", Bind::Number, 9, 2},
    {"CMBHERSTELLER", "HERSTELLER", Bind::Choice},
    {"SLETYPREIHE", "TYPREIHE"},
    {"SLEBEZEICH", "BEZEICH"},
    {"SLEFAHRGESTEL", "FAHRGESTEL"},
    {"SLEKHKLASSE", "KHKLASSE"},
    {"SLETKKLASSE", "TKKLASSE"},
    {"SLEVKKLASSE", "VKKLASSE"},
    {"SLEKW", "KW", Bind::Number, 3},
    {"SLEPS", "PS", Bind::Number, 3},
    {"SLEHUBRAUM", "HUBRAUM", Bind::Number, 5},
    {"CMBTARIFGRUPP", "TARIFGRUPP", Bind::Choice},
    {"SLEKMPROJAHR", "KMPROJAHR", Bind::Number, 6},
    {"SLEERSATZKNR", "ERSATZKNR"},
    {"SLEEAUSGEDAT", "EAUSGEDAT", Bind::Date},
    {"CMBEAN", "EAN", Bind::Choice},
    {"SLEBEHOERDE", "BEHOERDE"},
    {"SLEINTVERSBNR", "INTVERSBNR"},
    {"SLEIVAUSGEDAT", "IVAUSGEDAT", Bind::Date},
    {"SLEIVGUELTIG", "IVGUELTIG", Bind::Date},
    {"SLEABWSTO", "ABWSTO"},
    {"SLEGEWICHT", "GEWICHT", Bind::Number, 5},
    {"SLENUTZLAST", "NUTZLAST", Bind::Number, 5},
};

// The one money field among the numeric bindings; power, weights and mileage must not follow a
// currency switch.
constexpr const char* kDlgkfzAmounts[] = {"NEUWERT"};

// KFZART holds 60 characters; vehicle kinds may be longer.
constexpr int kDlgkfzKindWidth = 60;

// The list reading and the maintenance calls below both take their folders from here, so the user
// edits the same tables the boxes are filled from.
fw::TableFolders foldersOf(const LinePage& page) {
    return page.dialog() != nullptr ? page.dialog()->folders() : customers::programFolders();
}

}  // namespace

TARVIK_COMMAND_TABLE(DLGKFZ_VO, LinePage)

DLGKFZ_VO::DLGKFZ_VO(gui::Window* owner) : LinePage(owner, form(), {"VKFZ.dbf", kDlgkfzBindings}) {}

const gui::FormSpec& DLGKFZ_VO::form() {
    // The edit classes have to be known before a form that uses them is built. The constructor
    // passes form() as an argument, so this runs before LinePage's constructor does.
    fw::registerEditClasses();
    return motorPageOneForm();
}

TARVIK_COMMAND_TABLE(DLGKFZ, DLGKFZ_VO, {"PSHANLEGEN", &DLGKFZ::PSHANLEGEN},
                     {"HERSTELLERREFRESH", &DLGKFZ::HERSTELLERREFRESH},
                     {"WKZREFRESH", &DLGKFZ::WKZREFRESH}, {"PSHHERSTELLER", &DLGKFZ::PSHHERSTELLER},
                     {"PSHWKZ", &DLGKFZ::PSHWKZ})

DLGKFZ::DLGKFZ(const contracts::LinePageContext& context, dbf::DbServer& motor)
    : DLGKFZ_VO(&context.dialog) {
    customers::limitInput(*control<gui::ComboBox>("CMBHERSTELLER"), 25);
    LinePageSettings settings;
    settings.line = "Kraftfahrt";
    settings.amounts = kDlgkfzAmounts;
    settings.shared = &motor;
    start(context, std::move(settings));
    // The maker list is not part of fillLists, so it gets its first filling here.
    HERSTELLERREFRESH();
}

std::string motorPlate(std::string_view place) {
    constexpr std::size_t kPlateWidth = 11;
    // For "HH-AB 1234 Hamburg" the first 11 characters are the ten of the plate and the blank
    // after it; afterRead trims that blank for display.
    return dbf::keyCopy(place, kPlateWidth);
}

void DLGKFZ::PSHANLEGEN() {
    // Published before the row is looked for, so the number is there even when no row results.
    // Motor page II falls back on it when it adds an accessory.
    GETSETGLOBAL("KFZAKTVNR", contracts().fieldGet("V_NR"));
    LinePage::PSHANLEGEN();
    dbf::DbServer* motor = detail();
    const bool onRow = motor != nullptr && !motor->eof();
    // Record numbers start at 1, so 0 can stand for "no row". A double holds each 32-bit record
    // number exactly, and page II casts it back.
    GETSETGLOBAL("KFZAKTSATZ", rt::Value(onRow ? double(motor->recNo()) : 0.0));
}

void DLGKFZ::writeKeyExtras() {
    // KFZKZ has no entry in kDlgkfzBindings; the plate is taken from the contract and not from the
    // page's control. The server is used unchecked, so a row has to be current.
    detail()->fieldPut("KFZKZ",
                       rt::Value(motorPlate(contracts().fieldGet("ORT_S_FZKZ").asString())));
}

void DLGKFZ::fillLists() {
    WKZREFRESH();
    fillList("CMBAN", {"VN", "Zulassungsstelle"});
    fillList("CMBEAN", {"VN", "Zulassungsstelle"});
    fillList("CMBTARIFGRUPP", {"Normal", "öffentl.Dienst", "Landwirt"});
}

void DLGKFZ::afterRead() {
    dbf::DbServer* motor = detail();
    // The plate control is not bound either, so it is filled here from the motor row, and emptied
    // when there is none.
    control("SLEKFZKZ")
        ->setText(motor != nullptr && !motor->eof() ? rt::trim(motor->fieldGet("KFZKZ").asString())
                                                    : "");
}

void DLGKFZ::HERSTELLERREFRESH() {
    refreshPickLists("TabHerst", {"CMBHERSTELLER"});
}

void DLGKFZ::WKZREFRESH() {
    std::vector<std::string> kinds = customers::lookupEntries(foldersOf(*this), "TabWKZ");
    // Cut first, then trimmed: a kind whose 60th character is a blank ends up with 59. The entry
    // of a single blank is kept as it is, since trimming would turn it into an empty text.
    for (std::string& kind : kinds)
        if (kind != " ") kind = rt::trim(rt::left(kind, kDlgkfzKindWidth));
    auto* box = control<gui::ComboBox>("CMBKFZART");
    // The box's present text is handed back in, so refilling the list keeps the user's choice.
    showPick(*box, kinds, box->text(), kDlgkfzKindWidth);
}

void DLGKFZ::PSHHERSTELLER() {
    // The maintenance goes by the key "KFZMARKE", while the list itself is read as "TabHerst".
    customers::openLookupMaintenance(*this, "KFZMARKE", foldersOf(*this));
}

void DLGKFZ::PSHWKZ() {
    customers::openLookupMaintenance(*this, "WKZ", foldersOf(*this));
}

}  // namespace lines
