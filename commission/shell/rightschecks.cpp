// The rights areas, loading a user's rights at login, and the check behind guarded commands.

#include <algorithm>

#include "commission/shell/tablesscrambler.h"
#include "commission/shell/loginrights.h"
#include "commission/shell/logintables.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/strings.h"

namespace prov {

// Keeps the rights of the logged-in user in memory and answers whether an area may be used in a
// given way. The login sets ISTADMINISTRATOR and, for anyone else, has RECHTEZUWEISEN fill
// RECHTELISTE from the rights table. CHECKRECHTE reads just these two, so a change in the table
// counts only after the rights are loaded again.
bool ISTADMINISTRATOR = false;
std::vector<RECHT> RECHTELISTE;

namespace {

// CHECKRECHTE does not look here: an area added to this table grants nothing until a rights row of
// the user carries its code in Modul. The codes in the menu's kAreaEntries are spelled as in the
// first column.
constexpr std::array<RECHTEBEREICH, 13> kAreas{{
    {"STAMMKONTO", "Stammdaten [Bankverbindung]"},
    {"STAMMGESELL", "Stammdaten [Gesellschaften]"},
    {"STAMMVERMITT", "Stammdaten [Vermittler]"},
    {"STAMMANWENDER", "Stammdaten [Anwender]"},
    {"STAMMAGENTUR", "Stammdaten [Agentur]"},
    {"PROVGESELLPA", "Gesellschaften [Provisionsabrechnung]"},
    {"PROVGESELLPE", "Gesellschaften [Provisionseingang buchen]"},
    {"PROVGESELLSEL", "Gesellschaften [Selektion]"},
    {"PROVGESELLAUS", "Gesellschaften [Auswertung]"},
    {"PROVVERMITTPA", "Vermittler [Provisionsabrechnung]"},
    {"PROVVERMITTPZ", "Vermittler [Provisionszahlung buchen]"},
    {"PROVVERMITTSEL", "Vermittler [Selektion]"},
    {"PROVVERMITTAUS", "Vermittler [Auswertung]"},
}};

// The width the refusal's first line has, and under which the action text is centred.
constexpr long kRefusalWidth = 44;

}  // namespace

const std::array<RECHTEBEREICH, 13>& RECHTEBEREICHE() {
    return kAreas;
}

const std::array<RECHTEBEREICH, 13>& FUNKTIONENEINLESEN() {
    return kAreas;
}

bool RECHTEZUWEISEN(const std::string& dataFolder, std::string_view userNr) {
    // Cleared before the table is opened: if that fails, the user is left with no rights instead
    // of those of the user before.
    RECHTELISTE.clear();
    dbf::DbServer rights;
    if (!detail::openRightsTable(rights, dataFolder)) return false;
    const std::string wanted = rt::alltrim(userNr);
    for (rights.goTop(); !rights.eof(); rights.skip(1)) {
        // Numbers are compared as trimmed text, so 7 and 007 would be two different users.
        if (rights.fieldTrimmed("UserNr") != wanted) continue;
        RECHT row{rt::Symbol(plainFieldGet(rights, "Modul")), {}};
        for (std::size_t i = 0; i < kRechteArten.size(); ++i) {
            const rt::Value flag = rights.fieldGet(kRechteArten[i]);
            // A flag's place is the place of its kind in kRechteArten, which CHECKRECHTE uses to
            // find it again. A field that holds no logical value counts as a right not given.
            row.flags[i] = flag.isLogic() && flag.asLogic();
        }
        RECHTELISTE.push_back(std::move(row));
    }
    rights.close();
    return true;
}

bool CHECKRECHTE(const rt::Symbol& area, const rt::Symbol& kind) {
    if (ISTADMINISTRATOR) return true;
    // The first row of the area decides; the flags of a second row for the same area are not added
    // to it.
    const auto row = std::find_if(RECHTELISTE.begin(), RECHTELISTE.end(),
                                  [&](const RECHT& r) { return r.area == area; });
    if (row == RECHTELISTE.end()) return false;
    const auto position = std::find(kRechteArten.begin(), kRechteArten.end(), kind.name());
    // An unknown kind is refused, even where the user has a row for the area.
    if (position == kRechteArten.end()) return false;
    return row->flags[std::size_t(position - kRechteArten.begin())];
}

bool CHECKRECHTE(std::string_view area, std::string_view kind) {
    return CHECKRECHTE(rt::Symbol(area), rt::Symbol(kind));
}

std::string keinZugriffText(std::string_view text) {
    // The quotes count towards the width: Konten becomes 8 characters and gets 18 blanks on either
    // side to fill the 44.
    const std::string quoted = "\"" + std::string(text) + "\"";
    // An action text too long for the line is shown whole rather than cut.
    const std::string middle =
        rt::length(quoted) >= std::size_t(kRefusalWidth) ? quoted : rt::padC(quoted, kRefusalWidth);
    return "Sie haben keine Berechtigung für den Bereich\r\n" + middle +
           "\r\nWenden Sie sich hierzu an Ihren Administrator.";
}

void KEINZUGRIFF(gui::Window* owner, std::string_view text) {
    gui::warningBox(owner, "Berechtigung fehlt...", keinZugriffText(text));
}

// Forgets the login in memory only: the Angemeldet mark in the user table stays as it is, and
// ABMELDEN returns false afterwards because no user number is left.
void resetLoginState() {
    ISTADMINISTRATOR = false;
    RECHTELISTE.clear();
    forgetLogin();
}

}  // namespace prov
