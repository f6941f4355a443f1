#pragma once
// The lists that many windows offer in their combo and list boxes, built once at start-up:
// the occupation classification, the broker and account-manager numbers, the insurer names per
// line of business, and the fixed pick lists of lines of insurance, contract states and
// dispatch kinds. Their texts and order are part of the data the tables store.
//
// The occupation lists are program-wide variables; the others live in the first value store
// (GETSETGLOBAL) under the keys named below, as arrays of texts. The broker and insurer lists
// are rebuilt by the windows that change their tables (EINLESENVERMITTLER when the broker
// window closes, EINLESENGESELLSCHAFTEN after the own insurers changed).

#include <string>
#include <utility>
#include <vector>

#include "platform/runtime/value.h"

// One row of the occupation table. One-letter codes are groups (group name filled), two-letter
// codes subgroups (group and subgroup filled), three-letter codes professions (group and
// profession filled); fields that do not apply are "".
struct BerufRow {
    std::string code;
    std::string group;
    std::string subgroup;
    std::string profession;
};

// The 68 rows of the occupation table, in their fixed order.
extern std::vector<BerufRow> BERUFE;
// {group name, code} of every one-letter row (15 pairs, the first {" ", "_"}).
extern std::vector<std::pair<std::string, std::string>> BERUFSGRUPPEN;
// The 15 group names.
extern std::vector<std::string> BERUFSGRUPPENNAMEN;
// The subgroup names of the groups D, E, G, H, J, K and M.
extern std::vector<std::string> BERUFED;
extern std::vector<std::string> BERUFEE;
extern std::vector<std::string> BERUFEG;
extern std::vector<std::string> BERUFEH;
extern std::vector<std::string> BERUFEJ;
extern std::vector<std::string> BERUFEK;
extern std::vector<std::string> BERUFEM;

// Builds BERUFE and the lists derived from it.
void BERUFEEINLESEN();
// Rebuilds VERMITTLER (every VERMITTNR of Vermitt.dbf in index order, then " ") and BETREUER
// (every BETREUNR that is not blank, then " "). Without Vermitt.dbf both keys keep their values.
void EINLESENVERMITTLER();
// Rebuilds the insurer lists GESELLGKV, GESELLPKV, GESELLLV, GESELLRENTE, GESELLBAUSP,
// GESELLINVEST and GESELLSACH from Gesell.dbf (the shipped insurers, those without a line of
// business in every list) and GesellEi.dbf (the own insurers, when present). A missing
// Gesell.dbf goes to the error handler and leaves the lists as they were.
void EINLESENGESELLSCHAFTEN();

namespace shell {

// The fixed pick lists the main window stores at creation, as arrays of texts.
rt::Value versSparteList();    // VERSSPARTE, 25 lines of insurance
rt::Value versFenster2List();  // VERSFENSTER2, the 15 lines with a page of their own
rt::Value vertragList();       // VERTRAG, 16 contract states
rt::Value versandartList();    // VERSANDART, 7 dispatch kinds

}  // namespace shell
