// The pick lists many windows share, built once at start: occupations, brokers, insurers per line.
#include "main/shell/sharedlists.h"

#include <initializer_list>

#include "framework/contractstates.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

// One row for each group, subgroup and profession, in the order of kGroups. BERUFEEINLESEN fills
// it and then derives the lists below from it, so they are empty until that has run.
std::vector<BerufRow> BERUFE;
// Pairs of group name and code, name first, such as "Arbeiter" with "C".
std::vector<std::pair<std::string, std::string>> BERUFSGRUPPEN;
// The same names in the same order as BERUFSGRUPPEN, without the codes.
std::vector<std::string> BERUFSGRUPPENNAMEN;
// Subgroup names of the group whose code is the last letter of the variable's name; the six lists
// below work the same way.
std::vector<std::string> BERUFED;
std::vector<std::string> BERUFEE;
std::vector<std::string> BERUFEG;
std::vector<std::string> BERUFEH;
std::vector<std::string> BERUFEJ;
std::vector<std::string> BERUFEK;
std::vector<std::string> BERUFEM;

namespace {

// The length of a code tells its level: one character for a group ("D"), two for a subgroup
// ("DC"), three for a profession ("DCA"). BERUFEEINLESEN sorts the rows by that length, so new
// entries must keep to it.
struct GroupDecl {
    const char* code;
    const char* name;
    std::initializer_list<std::pair<const char*, const char*>> subgroups;
    std::initializer_list<std::pair<const char*, const char*>> professions;
};

// The occupation table: each group followed by its subgroups and then its professions.
const GroupDecl kGroups[] = {
    {"_", " ", {}, {}},
    {"A", "Angestellter", {}, {}},
    {"B", "Angest.öff.Dienst", {}, {}},
    {"C", "Arbeiter", {}, {}},
    {"D",
     "Selbständiger",
     {{"DA", "Selbständiger"}, {"DB", "Handwerker"}, {"DC", "Freiberufler"}},
     {{"DCA", "Apotheker"},
      {"DCB", "Architekt"},
      {"DCC", "Notar"},
      {"DCD", "Steuerberater"},
      {"DCE", "Rechtsanwalt"},
      {"DCF", "Patentanwalt"},
      {"DCG", "Programmierer"}}},
    {"E",
     "Beamter",
     {{"EA", "Baden-Württemberg"},
      {"EB", "Bayern"},
      {"EC", "Berlin-Ost"},
      {"ED", "Berlin-West"},
      {"EE", "Brandenburg"},
      {"EF", "Bremen"},
      {"EG", "Hamburg"},
      {"EH", "Hessen"},
      {"EI", "Mecklenburg-Vorpomm."},
      {"EJ", "Niedersachsen"},
      {"EK", "Nordrhein-Westfalen"},
      {"EL", "Rheinland-Pfalz"},
      {"EM", "Saarland"},
      {"EN", "Sachsen"},
      {"EO", "Sachsen-Anhalt"},
      {"EP", "Schleswig-Holstein"},
      {"EQ", "Thüringen"},
      {"ER", "Bund"}},
     {}},
    {"F", "Beamtenanwärter", {}, {}},
    {"G",
     "Mediziner",
     {{"GA", "Allgemein angest."},
      {"GB", "Allgemein selbst."},
      {"GC", "Allgemein Praktikum"},
      {"GD", "Zahnarzt angest."},
      {"GE", "Zahnarzt selbst."},
      {"GF", "Zahnarzt Praktikum"},
      {"GH", "Student im prakt.J."},
      {"GI", "Tierarzt angest."},
      {"GJ", "Tierarzt selbst."},
      {"GK", "Beihilfe"}},
     {}},
    {"H",
     "Hausfrau",
     {{"HA", "Hausfrau"},
      {"HB", "Beamtenanwärter"},
      {"HC", "Beihilfeberechtigt"},
      {"HG", "Hausfrau Mediziner"}},
     {}},
    {"I", "Azubi", {}, {}},
    {"J",
     "Student",
     {{"JA", "Student"}, {"JB", "Student Beamtenanw."}, {"JC", "Student Beihilfe"}},
     {}},
    {"K",
     "Schüler",
     {{"KA", "Schüler"},
      {"KB", "Schüler Beamtenanw."},
      {"KC", "Schüler Beihilfe"},
      {"KG", "Schüler Mediziner"}},
     {}},
    {"L", "Rentner", {}, {}},
    {"M",
     "Kind",
     {{"MA", "Kind"},
      {"MB", "Kind Beamtenanw."},
      {"MC", "Kind Beihilfe"},
      {"MG", "Kind Mediziner"}},
     {}},
    {"N", "Pensionist", {}, {}},
};

// Maps a group letter to its list of subgroup names, or to nullptr for a group that has none. A
// group that gains subgroups needs a case here and its letter in the string BERUFEEINLESEN clears
// by; without the case its subgroups would reach BERUFE only.
std::vector<std::string>* subgroupList(char letter) {
    switch (letter) {
        case 'D':
            return &BERUFED;
        case 'E':
            return &BERUFEE;
        case 'G':
            return &BERUFEG;
        case 'H':
            return &BERUFEH;
        case 'J':
            return &BERUFEJ;
        case 'K':
            return &BERUFEK;
        case 'M':
            return &BERUFEM;
        default:
            return nullptr;
    }
}

rt::Value textArray(std::initializer_list<const char*> texts) {
    rt::Array items;
    items.reserve(texts.size());
    for (const char* text : texts) items.emplace_back(text);
    return rt::Value::array(std::move(items));
}

std::string programFile(std::string_view name) {
    return os::joinPath(PROGRAMMPFAD, name);
}

// Appends GESELL of every visible record from the first on whose trimmed name is not empty.
void appendInsurers(dbf::DbServer& table, rt::Array& list) {
    // The filter and index the caller has set decide which records are met and in what order.
    // Names are added behind what the list already holds, and a name that occurs twice is added
    // twice.
    for (table.goTop(); !table.eof(); table.skip()) {
        std::string name = table.fieldText("GESELL");
        if (!rt::isBlank(name)) list.emplace_back(std::move(name));
    }
}

}  // namespace

// Rebuilds all the occupation lists from kGroups. Everything is emptied before it is filled, so a
// second call gives the same lists and no doubled entries.
void BERUFEEINLESEN() {
    BERUFE.clear();
    for (const GroupDecl& group : kGroups) {
        // The row holds code, group, subgroup and profession, with "" for a level that does not
        // apply: "D" gives only "Selbständiger", "DB" adds "Handwerker" as subgroup, and "DCA" has
        // an empty subgroup and "Apotheker" as profession.
        BERUFE.push_back({group.code, group.name, "", ""});
        for (const auto& [code, name] : group.subgroups)
            BERUFE.push_back({code, group.name, name, ""});
        for (const auto& [code, name] : group.professions)
            BERUFE.push_back({code, group.name, "", name});
    }
    BERUFSGRUPPEN.clear();
    BERUFSGRUPPENNAMEN.clear();
    // The result is used without a null test, so each letter in this string must have a case in
    // subgroupList.
    for (char letter : std::string_view("DEGHJKM")) subgroupList(letter)->clear();

    for (const BerufRow& row : BERUFE) {
        const std::string code = rt::alltrim(row.code);
        const std::string first = rt::upper(rt::left(rt::ltrim(row.code), 1));
        // The row "_" also counts as a group, so both group lists begin with the blank name " ".
        if (code.size() == 1) {
            BERUFSGRUPPEN.emplace_back(row.group, row.code);
            BERUFSGRUPPENNAMEN.push_back(row.group);
        } else if (code.size() == 2 && !first.empty()) {
            // "EB" puts "Bayern" into BERUFEE. Codes of three characters match neither branch, so
            // professions stand in BERUFE alone.
            if (auto* list = subgroupList(first[0])) list->push_back(row.subgroup);
        }
    }
}

// Reads the broker table once and publishes two pick lists as the globals VERMITTLER and BETREUER.
// When the table is missing or cannot be opened, both globals stay as they were.
void EINLESENVERMITTLER() {
    const std::string path = programFile("Vermitt.dbf");
    if (!os::fileExists(path)) return;
    dbf::DbServer table;
    if (!table.open(path)) return;
    table.setIndex(programFile("Vermitt.ntx"));
    rt::Array brokers;
    rt::Array managers;
    for (table.goTop(); !table.eof(); table.skip()) {
        // Each record adds its broker number, but not each adds a manager, so the two lists do not
        // run in step: three records, one without a manager, give four brokers and three managers,
        // counting the closing blank.
        brokers.emplace_back(table.fieldText("VERMITTNR"));
        std::string manager = table.fieldText("BETREUNR");
        // Only numbers whose first character sorts after the blank.
        if (!manager.empty() && static_cast<unsigned char>(manager[0]) > ' ')
            managers.emplace_back(std::move(manager));
    }
    // The blank choice comes last and is added even when the table has no records, so neither
    // published list is empty.
    brokers.emplace_back(" ");
    managers.emplace_back(" ");
    GETSETGLOBAL("VERMITTLER", rt::Value::array(std::move(brokers)));
    GETSETGLOBAL("BETREUER", rt::Value::array(std::move(managers)));
    table.close();
}

// Publishes the insurer pick lists, one global per line of business. The shipped table and its
// index are both required: if either fails, none of the globals is set. The user's own table
// GesellEi.dbf is optional and only adds names.
void EINLESENGESELLSCHAFTEN() {
    dbf::DbServer shipped;
    if (!shipped.open(programFile("Gesell.dbf"))) return;
    if (!shipped.setIndex(programFile("Gesell.ntx"))) return;
    dbf::DbServer own;
    bool haveOwn = false;
    if (os::fileExists(programFile("GesellEi.dbf")) && own.open(programFile("GesellEi.dbf"))) {
        own.setIndex(programFile("GesellEi.ntx"));
        haveOwn = true;
    }

    // Fixed texts that come from no table, yet they are set only once the shipped table has been
    // opened.
    GETSETGLOBAL("GESELLGKV", textArray({"   ", "AOK", "DAK", "BEK", "BKK", "IKK", "KKH", "HaM",
                                         "TKK", "HEK", "Sonst."}));

    // Adds the own insurers of one line behind the names already in the list. Own records with a
    // blank SPARTE are not taken, unlike shipped ones. The filter is cleared again, so that each
    // call starts from the whole table.
    const auto ownInsurers = [&](const std::string& line, rt::Array& list) {
        if (!haveOwn) return;
        own.setFilter([line](dbf::DbServer& t) {
            return rt::equalsPrefix(t.fieldGet("SPARTE").asString(), line);
        });
        appendInsurers(own, list);
        own.clearFilter();
    };

    // The beginning of SPARTE to look for, and the global that receives the names found.
    const std::pair<const char*, const char*> lines[] = {{"KV", "GESELLPKV"},
                                                         {"LV", "GESELLLV"},
                                                         {"Bausp", "GESELLBAUSP"},
                                                         {"Invest", "GESELLINVEST"}};
    for (const auto& [code, key] : lines) {
        const std::string line = code;
        // GESELLRENTE has no table lines of its own; its fixed list is set once, during the pass
        // for "Bausp".
        if (line == "Bausp") {
            GETSETGLOBAL("GESELLRENTE", textArray({" ", "_BfA", "_LVA", "_Knappschaft",
                                                   "_Betriebsrente", "_Versorg.werk"}));
        }
        rt::Array list;
        // The line is captured by copy because this filter stays on the table after the pass has
        // ended, until the next setFilter or clearFilter; a reference would then point to a string
        // that is gone.
        shipped.setFilter([line](dbf::DbServer& t) {
            const std::string sparte = t.fieldGet("SPARTE").asString();
            // A shipped insurer with a blank SPARTE belongs to every line: it appears in the four
            // lists of this loop and in GESELLSACH too.
            return rt::equalsPrefix(sparte, line) || rt::isBlank(sparte);
        });
        appendInsurers(shipped, list);
        ownInsurers(line, list);
        GETSETGLOBAL(key, rt::Value::array(std::move(list)));
    }

    rt::Array sach;
    shipped.setFilter([](dbf::DbServer& t) {
        // Compared whole after trimming, not by its beginning as in the loop above: "Sach  "
        // matches here, "Sachwert" does not.
        const std::string sparte = rt::alltrim(t.fieldGet("SPARTE").asString());
        return sparte == "Sach" || sparte.empty();
    });
    appendInsurers(shipped, sach);
    ownInsurers("Sach", sach);
    GETSETGLOBAL("GESELLSACH", rt::Value::array(std::move(sach)));

    shipped.clearFilter();
    shipped.close();
    if (haveOwn) own.close();
}

namespace shell {

// The texts are the values themselves, with no separate code beside them, so rewording one changes
// what a comparison with it finds. "alle" comes first.
rt::Value versSparteList() {
    return textArray({"alle",
                      "Kranken-PKV",
                      "Kranken-GKV",
                      "Leben",
                      "Rente-privat",
                      "Rente-gesetzlich",
                      "Unfall",
                      "Hausrat",
                      "Haftpflicht",
                      "Betriebsunterbrechung",
                      "Gewerbeversicherung",
                      "Glas",
                      "technische Vers.",
                      "Rechtsschutz",
                      "Ausstellung",
                      "Transport",
                      "Spezialversicherungen",
                      "Wohngebäude",
                      "Kraftfahrt",
                      "Bausparen",
                      "Reisegepäck",
                      "Reisekranken",
                      "Fonds",
                      "Berufsunfähigkeit",
                      "Fremd = keine Vers."});
}

// A shorter choice without "alle"; each text is spelled as in versSparteList, and a change of
// wording there must be made here too.
rt::Value versFenster2List() {
    return textArray({"Bausparen", "Berufsunfähigkeit", "Fonds", "Haftpflicht", "Hausrat",
                      "Kraftfahrt", "Kranken-PKV", "Leben", "Rechtsschutz", "Rente-privat",
                      "Rente-gesetzlich", "Unfall", "Wohngebäude", "technische Vers.", "Glas"});
}

// Puts "alle" in front of the framework's contract states, which are fetched at each call and keep
// their order, so a state added there appears here by itself.
rt::Value vertragList() {
    rt::Array items{rt::Value("alle")};
    for (const char* state : fw::contractStates()) items.emplace_back(state);
    return rt::Value::array(std::move(items));
}

rt::Value versandartList() {
    return textArray({"alle", "Brief", "Fax", "E-Mail", "Einschreiben-Einwurf",
                      "Einschreiben-Rückschein", "Serienbrief"});
}

}  // namespace shell
