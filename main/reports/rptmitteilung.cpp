// The change notice to each insurer of the customer's active contracts, marking what changed.
#include "main/reports/rptmitteilung.h"

#include <algorithm>

#include "main/schema/tabledecl.h"
#include "main/shell/programvariables.h"
#include "platform/dbf/dbserver.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"

namespace reports {

namespace {

// Writes one letter per insurer listing the customer's active contracts and marking the changed
// items with an X. Construction turns the choice into marks and a register text and has readGroups
// collect the contracts by insurer; only then may the job start. The job walks the groups through
// the shared index next_: rewind sets it to the start, buildRecord lays out the current letter,
// recordDone enters it in the register and advance moves on. buildRecord and recordDone read
// groups_[next_] directly, so they need next_ to be below the number of groups.
const FontChoice kRptmitteilungArial11{"Arial", 11, false};
const FontChoice kRptmitteilungArial11Bold{"Arial", 11, true};
const FontChoice kRptmitteilungArial12Bold{"Arial", 12, true};

// Elements 5 to 10 of the choice: the changed items and their register texts.
const char* const kChangedTexts[6] = {
    "'Adresse' ", "'Bankverbindung '", "'Familienstand/Rechtsform '",
    "'Inhaber '", "'Name '",           "'Beruf/Branche '"};
// The order must match kChangedTexts, since both index the same marks: Owners is 3, belongs to
// "'Inhaber '" and is set by choice element 5 + 3 = 8.
enum Item { Address, Bank, Status, Owners, Name, Profession };

// A blank is added only once some text exists, so empty leading parts, such as a missing form of
// address, do not indent the name.
std::string joined(std::initializer_list<std::string> parts) {
    std::string text;
    for (const std::string& p : parts) {
        if (!text.empty()) text += ' ';
        text += rt::alltrim(p);
    }
    return text;
}

}  // namespace

// Prefix comparison lets the stored text carry something after the state, such as padding blanks.
// Paid-up contracts count too, unless their VERSSPARTE begins with "Fremd"; a VERTRAG of "Fremd"
// itself matches nothing here and is left out.
bool activeForChangeNotice(std::string_view vertrag, std::string_view versSparte) {
    for (const char* state :
         {"Eigen", "Antrag", "Deckungsauftrag", "Stornogefahr", "ruht-Anwartschaft"})
        if (rt::equalsPrefix(vertrag, state)) return true;
    return rt::equalsPrefix(vertrag, "ruht-beitragsfrei") && !rt::equalsPrefix(versSparte, "Fremd");
}

const JobFrame& RPTMITTEILUNG::frame() {
    // Built at the first call and kept for the life of the program, so the returned reference
    // stays valid.
    static const JobFrame f{"rptMitteilung", "Report Änderungsmitteilung an VR", true,
                            std::nullopt};
    return f;
}

RPTMITTEILUNG::RPTMITTEILUNG(dbf::DbServer& customer, const rt::Value& choice, bool headOffice)
    : customer_(customer), choice_(choice), headOffice_(headOffice) {
    // Items not chosen keep an empty mark. With elements 5 and 9 set, changed_ becomes "'Adresse'
    // 'Name '", which recordDone later puts into the register.
    for (int i = 0; i < 6; ++i) {
        if (!choiceSet(choice_, std::size_t(5 + i))) continue;
        marks_[i] = "X";
        changed_ += kChangedTexts[i];
    }
    readGroups();
}

RPTMITTEILUNG::RPTMITTEILUNG(gui::Window* owner, int mode, dbf::DbServer& customer,
                             const rt::Value& choice, bool headOffice)
    : RPTMITTEILUNG(customer, choice, headOffice) {
    // The delegated constructor has finished by now, so marks and groups are complete before the
    // job asks for the first letter.
    startJob(owner, *this, mode, frame());
}

void RPTMITTEILUNG::readGroups() {
    groups_.clear();
    const fw::TableFolders folders = shell::programFolders();
    // Kept untrimmed, because the loop compares it with the stored field text of each contract and
    // stops at the first difference.
    const std::string key = customer_.fieldText("ADRESSNR");
    dbf::DbServer contracts;
    // A blank customer number, or a table or index that does not open, leaves the groups empty.
    // The index is essential: the loop stops at the first other customer and so relies on one
    // customer's contracts standing together.
    if (rt::trim(key).empty() || !contracts.open(folders.inProgram("Vertrag.dbf"), true, true) ||
        !contracts.setIndex(folders.inProgram(schema::contractIndexFile(1))))
        return;
    // Every contract of the customer, by the customer's key: none is left out and none of
    // another customer comes in.
    for (contracts.seek(rt::Value(key)); !contracts.eof() && contracts.fieldText("ADRESSNR") == key;
         contracts.skip()) {
        if (!activeForChangeNotice(contracts.fieldText("VERTRAG"),
                                   contracts.fieldText("VERSSPARTE")))
            continue;
        // The trimmed insurer name alone decides the group. Letters follow the order in which the
        // insurers first appear among the contracts.
        const std::string insurer = contracts.fieldTrimmed("GESELL");
        auto group = std::find_if(groups_.begin(), groups_.end(),
                                  [&](const Group& g) { return g.insurer == insurer; });
        if (group == groups_.end()) {
            // The category comes from the first contract of the insurer; later contracts in the
            // group do not change it, and it is used for the address lookup.
            groups_.push_back(
                {insurer, insurerCategory(contracts.fieldText("VERSSPARTE")), {}, {}, {}});
            // push_back may move the elements and make the found position invalid, so it is taken
            // anew.
            group = groups_.end() - 1;
        }
        // The three lists grow together, one entry per contract, because the letter reads all of
        // them with the same index.
        group->policies.push_back(contracts.fieldTrimmed("VERSNR"));
        group->lines.push_back(contracts.fieldTrimmed("VERSSPARTE"));
        group->risks.push_back(contracts.fieldTrimmed("RISIKOBEZ"));
    }
}

// Only the position is reset; the groups stay as read, so they can be walked again without opening
// the tables.
void RPTMITTEILUNG::rewind() {
    next_ = 0;
}

bool RPTMITTEILUNG::advance() {
    // With two groups the first call moves to 1 and returns true, the second moves to 2 and
    // returns false.
    ++next_;
    return next_ < groups_.size();
}

long RPTMITTEILUNG::PRINTPAGEHEADER(fw::RPPRINTER& d, bool) {
    drawLetterHeader(d);
    return -1;
}

long RPTMITTEILUNG::PRINTPAGEFOOTER(fw::RPPRINTER& d) {
    selectLetterFooter(d);
    return -1;
}

void RPTMITTEILUNG::buildRecord(RowFlow& flow) {
    const Group& group = groups_[next_];
    const fw::TableFolders folders = shell::programFolders();
    // Two ways to read the customer: a gives the field as stored, t without trailing blanks. The
    // emptiness tests below need t, since a stored field may be padded.
    const auto a = [&](std::string_view f) { return customer_.fieldText(f); };
    const auto t = [&](std::string_view f) { return rt::trim(customer_.fieldText(f)); };
    // Returns the added row so that a caller can tie it to the next one with keepWithNext.
    const auto line = [&](double gap, std::vector<Cell> cells) {
        return &flow.add(gap, kRptmitteilungArial11, std::move(cells));
    };
    // A block: its mark in bold, then its label and first value on the same row.
    const auto block = [&](double gap, Item item, std::vector<Cell> cells) {
        // The mark and the values need different fonts, so they are two entries on one row. The
        // mark entry is added even when it is empty, because the values attach to its row.
        flow.add(gap, kRptmitteilungArial11Bold, {{0, marks_[item]}}).keepWithNext = true;
        return &flow.addSameRow(kRptmitteilungArial11, std::move(cells));
    };

    InsurerAddress insurer;
    // The managing office is tried first unless the head office was asked for; if it yields no
    // name, the head office address is used after all.
    if (!headOffice_) insurer = managingOfficeOf(folders, group.insurer, group.category);
    if (headOffice_ || insurer.name1.empty())
        insurer = headOfficeOf(folders, group.insurer, group.category);

    line(2.2, {{0, insurer.name1}})->keepWithNext = true;
    line(0, {{0, insurer.name2}})->keepWithNext = true;
    line(0, {{0, insurer.street}})->keepWithNext = true;
    line(0.2, {{0, insurer.town}});
    line(1.6, {{12, rt::dtoc(rt::today())}});
    flow.add(0, kRptmitteilungArial12Bold, {{0, "Änderungsmitteilung"}});
    line(0, {});
    line(0, {{0, "Vertrags-Nr.:"}, {5.5, "Sparte:"}, {10.5, "Risiko:"}})->keepWithNext = true;
    for (std::size_t i = 0; i < group.policies.size(); ++i)
        line(0, {{0, group.policies[i]}, {5.5, group.lines[i]}, {10.5, group.risks[i]}});
    line(0, {{0, "Unsere Kunden-Nr.: " + a("ADRESSNR") + "  Bitte immer angeben. Vielen Dank!"}});
    line(0, {{0, "Versicherungsnehmer/Kunde: " +
                     joined({a("ANREDE"), a("TITEL"), a("VNAME"), a("NNAME")})}});
    line(1.0, {{0, "Sehr geehrte Damen und Herren,"}});
    line(0.3,
         {{0, "hiermit zeigen wir Ihnen an, daß sich zu v.g. Vertrag/Kunden folgende Änderungen"}})
        ->keepWithNext = true;
    line(0, {{0, "ergeben haben. (Änderungen wurden mit 'X' gekennzeichnet)"}});

    // Address, status, owners, bank and profession are printed whether changed or not; the X alone
    // shows what is new.
    block(0.3, Address, {{0.5, "Anschrift"}, {6, t("STRASSE")}})->keepWithNext = true;
    line(0, {{6, townLine(a("LAND"), a("PLZ"), a("ORT"))}})->keepWithNext = true;
    line(0, {{6, "Tel.: " + a("TELEFONA") + " Fax:  " + a("FAX")}});

    const std::string anrede = t("ANREDE");
    // The form of address decides between firm and person: "Firma" or a text beginning with "An"
    // selects Rechtsform here and the label Firmenname further down.
    const bool firm = rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An");
    block(0.1, Status,
          firm ? std::vector<Cell>{{0.5, "Rechtsform"}, {6, t("RECHTSFORM")}}
               : std::vector<Cell>{{0.5, "Familienstand"}, {6, t("FMST")}});

    // Owners and managing directors among the contact persons.
    std::vector<std::string> persons;
    {
        dbf::DbServer contacts;
        const std::string key = a("ADRESSNR");
        // If the contacts cannot be opened, the list stays empty and the block shows only its
        // label.
        if (contacts.open(folders.inProgram("AdressG.dbf"), true, true) &&
            contacts.setIndex(folders.inProgram("AdressG.ntx"))) {
            // Same walk as over the contracts: seek the customer's key, then read on until the key
            // changes, which needs an index that keeps one customer's contacts together.
            for (contacts.seek(rt::Value(key));
                 !contacts.eof() && contacts.fieldText("ADRESSNR") == key; contacts.skip()) {
                const std::string function = contacts.fieldTrimmed("FUNKTION");
                if (!rt::equalsPrefix(function, "Inhaber") &&
                    !rt::equalsPrefix(function, "Geschäftsführer"))
                    continue;
                persons.push_back(
                    joined({contacts.fieldText("ANREDE"), contacts.fieldText("TITEL"),
                            contacts.fieldText("VNAME"), contacts.fieldText("NNAME")}) +
                    " - geb. am " + dateText(contacts.fieldGet("GEBDAT")) + " - " + function);
            }
        }
    }
    std::vector<Cell> ownerCells{{0.5, "Geschäftsführer/Inhaber"}};
    // The first person shares the row of the label, the others follow below in the same column.
    if (!persons.empty()) ownerCells.push_back({6, persons.front()});
    block(0.1, Owners, ownerCells);
    for (std::size_t i = 1; i < persons.size(); ++i) line(0, {{6, persons[i]}});
    if (!persons.empty()) line(0, {});

    const auto account = [&](std::string_view number, std::string_view code,
                             std::string_view holder) {
        line(0, {{6, "Kontonummer:  " + t(number)}})->keepWithNext = true;
        line(0, {{6, "BLZ:          " + t(code)}})->keepWithNext = true;
        line(0, {{6, "Kontoinhaber: " + t(holder)}});
    };
    // The main account is always printed, even with empty fields, because its row also carries the
    // mark.
    block(0.1, Bank, {{0.5, "Bankverbindungen"}, {6, "Bankname:     " + t("BANK")}})->keepWithNext =
        true;
    account("KONTONR", "BLZ", "KINH");
    for (const char* prefix : {"B", "BETR", "BG"}) {
        const std::string p = prefix;
        // Gives BKTONR, BETRKTONR and BGKTONR; the other fields of each account are formed with
        // the same prefix.
        const std::string numberField = p == "B" ? "BKTONR" : p + "KTONR";
        // A further account counts as present only if it has a number; a bank name alone does not
        // print it.
        if (t(numberField).empty()) continue;
        line(0.1, {{6, "Bankname:     " + t(p + "BANK")}})->keepWithNext = true;
        account(numberField, p + "BLZ", p + "KINH");
    }
    block(0.1, Profession, {{0.5, "Beruf,-bezeichnung o. Branche"}, {6, t("BSTATUS1")}})
        ->keepWithNext = true;
    line(0, {{6, t("BERUF")}});
    // The one block that appears only when its item was chosen, since the name already stands in
    // the customer line above.
    if (!marks_[Name].empty())
        block(0.1, Name, {{0.5, firm ? "Firmenname" : "Nachname"}, {6, t("NNAME")}});

    line(0.8, {{0, "Mit freundlichen Grüßen"}})->keepWithNext = true;
    line(1, {{0, letterheadLine(folders)}});
}

void RPTMITTEILUNG::recordDone(fw::RPPRINTER& d, bool draw) {
    // A pass that only lays out the letter, or one with INPRINT unset, leaves the register
    // untouched.
    if (!draw || !d.INPRINT()) return;
    // Every entry names its customer.
    registerLetter(shell::programFolders(),
                   {"G", rt::trim(customer_.fieldText("ADRESSNR")), groups_[next_].insurer,
                    joined({customer_.fieldText("ANREDE"), customer_.fieldText("VNAME"),
                            customer_.fieldText("NNAME")}),
                    "", "Änderung von - " + changed_});
}

}  // namespace reports
