// The consultation protocols' rules: state selection, block and protocol rows, archiving.
#include "main/protocols/protocolrules.h"

#include <map>
#include <utility>

#include "framework/contractstates.h"
#include "main/reports/reportframe.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/tabletext.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"
#include "platform/runtime/value.h"

namespace protocols {

namespace {

// End of file and a field that holds no date both give the empty date, so callers can compare the
// result without checking first.
rt::Date dateOf(dbf::DbServer& t, std::string_view field) {
    if (t.eof()) return {};
    const rt::Value v = t.fieldGet(field);
    return v.isDate() ? v.asDate() : rt::Date();
}

// Both sides are trimmed, so blank padding does not matter, but the numbers must then be equal as
// a whole: "12" does not accept a row of "123".
bool sameCustomer(dbf::DbServer& t, const std::string& adressnr) {
    return !t.eof() && rt::trim(t.fieldText("ADRESSNR")) == rt::trim(adressnr);
}

// The record numbers of the customer's rows, found through the table's first index.
std::vector<std::uint32_t> customerRows(dbf::DbServer& t, const std::string& adressnr) {
    // The record numbers are collected before a caller touches any row, so writing or deleting
    // while going through the result cannot disturb the walk. A blank customer number finds
    // nothing instead of matching some row. Once past the first check, the table is left in order
    // 1 and on another row; callers that need the old position must restore it themselves, as
    // archiveProtocol does.
    std::vector<std::uint32_t> rows;
    if (!t.used() || rt::trim(adressnr).empty()) return rows;
    t.setOrder(1);
    if (!t.seek(rt::Value(rt::trim(adressnr)))) return rows;
    // The index begins with the customer number, so the customer's rows lie next to each other and
    // the walk can stop at the first foreign one.
    for (; sameCustomer(t, adressnr); t.skip()) rows.push_back(t.recNo());
    return rows;
}

// The block fields TEXT1..TEXT8 and TEXTI1..TEXTI8 in print order, and the protocol row's key
// fields that an archive row takes over by name.
constexpr const char* kKeyFields[] = {"ADRESSNR", "NNAME",  "V_NR",  "VERSSPARTE",
                                      "GESELL",   "VERSNR", "PERSON"};

}  // namespace

// The position in this list is the meaning of each flag: readSelection, writeSelection,
// selectedStates and standardSelection all pair by index. Moving an entry here without moving the
// matching value in standardSelection would change the firm's standard.
const std::array<StateFlag, kStateCount>& stateFlags() {
    static const std::array<StateFlag, kStateCount> flags{{
        {"NICHTVERS", "nicht versichert"},
        {"EIGEN", "Eigen"},
        {"FREMD", "Fremd"},
        {"NICHTBEK", "nicht bekannt"},
        {"ANTRAG", "Antrag"},
        {"DECKAUFT", "Deckungsauftrag"},
        {"NICHTZUST", "nicht zustandegek."},
        {"BEENDET", "beendet"},
        {"STORNOGEF", "Stornogefahr"},
        {"STORNO", "Storno"},
        {"ALTVERTRAG", "Altvertrag"},
        {"RUHTANWART", "ruht-Anwartschaft"},
        {"RUHTFREI", "ruht-beitragsfrei"},
    }};
    return flags;
}

StateSelection readSelection(dbf::DbServer& selekt) {
    StateSelection flags{};
    if (!selekt.used() || selekt.eof()) return flags;
    for (std::size_t i = 0; i < kStateCount; ++i) {
        const rt::Value v = selekt.fieldGet(stateFlags()[i].field);
        // A field that does not hold a logical value counts as not ticked.
        flags[i] = v.isLogic() && v.asLogic();
    }
    return flags;
}

void writeSelection(dbf::DbServer& selekt, const StateSelection& flags) {
    // Without a current row nothing is written and the caller gets no notice of it.
    if (!selekt.used() || selekt.eof()) return;
    int count = 0;
    for (std::size_t i = 0; i < kStateCount; ++i) {
        selekt.fieldPut(stateFlags()[i].field, rt::Value(flags[i]));
        if (flags[i]) ++count;
    }
    // Both summary flags follow from the count: 13 ticks set ALLE and clear FILTER, 7 ticks do the
    // reverse, and 0 ticks clear both. They must be written together with the single flags or the
    // row contradicts itself.
    selekt.fieldPut("ALLE", rt::Value(count == int(kStateCount)));
    selekt.fieldPut("FILTER", rt::Value(count > 0 && count < int(kStateCount)));
    selekt.commit();
}

StateSelection standardSelection() {
    //  nichtvers eigen fremd nichtbek antrag deckauft nichtzust beendet stornogef storno alt
    //  ruhtanwart ruhtfrei
    return {false, true, true, false, true, true, false, false, true, false, false, true, true};
}

// Keeps one slot for each flag, ticked or not, so the result stays parallel to stateFlags().
SelectedStates selectedStates(const StateSelection& flags) {
    SelectedStates states;
    for (std::size_t i = 0; i < kStateCount; ++i)
        states[i] = flags[i] ? stateFlags()[i].state : "X";
    return states;
}

// Works on a server of its own, so a selection table open elsewhere keeps its position. If the
// table cannot be opened or has fewer than four records, the flags stay false and no contract is
// selected.
SelectedStates protocolStates(const std::string& programFolder) {
    dbf::DbServer selekt;
    StateSelection flags{};
    if (selekt.open(os::joinPath(programFolder, "Selekt.dbf"), true, true)) {
        if (selekt.lastRec() >= kProtocolSelectionRecord) {
            selekt.goTo(kProtocolSelectionRecord);
            flags = readSelection(selekt);
        }
        selekt.close();
    }
    return selectedStates(flags);
}

// The test runs one way only: the contract's state must begin with the selected name. A ticked
// "Antrag" therefore also takes "Antrag an VN", while a ticked "Stornogefahr" does not take a
// plain "Storno".
bool stateSelected(std::string_view vertrag, const SelectedStates& states) {
    for (const std::string& s : states)
        if (rt::equalsPrefix(vertrag, s)) return true;
    return false;
}

// A blank insurer is tested first and wins over every state. Otherwise the order of
// fw::contractStates() decides, because the first match ends the search.
int stateIcon(std::string_view gesell, std::string_view vertrag) {
    if (rt::trim(gesell).empty()) return 1;
    // The first state of the list that the contract's state begins with gives the picture, as
    // it lists the contract: "Antrag an VN" shows the picture of "Antrag".
    for (const char* state : fw::contractStates())
        if (rt::equalsPrefix(vertrag, state)) return fw::contractStateImage(state);
    // A state text of older data that no list offers any more.
    if (rt::equalsPrefix(vertrag, "Anbahnung/Antrag"))
        return fw::contractStateImage("Antrag an VN");
    return 0;
}

// --- block rows and protocol rows ---------------------------------------------------------------

bool ChosenContract::chosen() const {
    // The contract number and the risk do not count: a contract with only those two filled is
    // still treated as not chosen.
    return !rt::trim(versSparte).empty() || !rt::trim(gesell).empty() || !rt::trim(versNr).empty();
}

// Searches row by row from the top, without an index. The result is the table's position: on a hit
// the function returns at once and leaves the table there, otherwise it stands on the appended
// row.
void findGeneralRow(dbf::DbServer& protbezA, const std::string& versSparte) {
    if (!protbezA.used()) return;
    for (protbezA.goTop(); !protbezA.eof(); protbezA.skip())
        if (rt::equalsPrefix(protbezA.fieldText("VERSSPARTE"), versSparte)) return;
    protbezA.append();
    protbezA.fieldPut("VERSSPARTE", rt::Value(versSparte));
    // The new row is committed before its lock is released, so others do not get hold of it half
    // written.
    protbezA.commit();
    protbezA.unlock();
}

void findIndividualRow(dbf::DbServer& protbezI, const ChosenContract& c) {
    if (!protbezI.used()) return;
    for (protbezI.goTop(); !protbezI.eof(); protbezI.skip()) {
        // Line and insurer are compared by their beginning, the risk as a whole after trimming. A
        // row with the risk "AB" is therefore not taken for a chosen risk "A", and each risk keeps
        // its own texts.
        if (rt::equalsPrefix(protbezI.fieldText("VERSSPARTE"), c.versSparte) &&
            rt::equalsPrefix(protbezI.fieldText("GESELL"), c.gesell) &&
            rt::trim(protbezI.fieldText("RISIKOBEZ")) == rt::trim(c.risikoBez))
            return;
    }
    // Stops an unchosen contract from creating a row without a line. The search has run to the end
    // by then, so the table stands at end of file and the caller has no row to edit.
    if (rt::trim(c.versSparte).empty()) return;
    protbezI.append();
    protbezI.fieldPut("VERSSPARTE", rt::Value(c.versSparte));
    protbezI.fieldPut("GESELL", rt::Value(c.gesell));
    protbezI.fieldPut("RISIKOBEZ", rt::Value(c.risikoBez));
    protbezI.commit();
    protbezI.unlock();
}

// The customer and the contract number alone identify the row. Line, insurer and policy number are
// written only when it is created; a row that already exists is not brought up to date with them.
void findProtocolRow(dbf::DbServer& protokol, const std::string& adressnr, const std::string& nname,
                     const ChosenContract& c) {
    if (!protokol.used()) return;
    protokol.setOrder(1);
    if (reports::seekCustomerRow(protokol, adressnr, c.vNr)) return;
    protokol.append();
    protokol.fieldPut("ADRESSNR", rt::Value(adressnr));
    // The customer's name as every protocol row keeps it for its index: its first characters.
    protokol.fieldPut("NNAME", rt::Value(dbf::keyCopy(protokol, "NNAME", nname)));
    protokol.fieldPut("VERSSPARTE", rt::Value(c.versSparte));
    protokol.fieldPut("V_NR", rt::Value(c.vNr));
    protokol.fieldPut("GESELL", rt::Value(c.gesell));
    protokol.fieldPut("VERSNR", rt::Value(c.versNr));
    protokol.commit();
    protokol.unlock();
}

// Exactly 250 characters stay as they are; 251 become the first 250 plus the dots, 253 in all.
std::string blockCaption(const std::string& t) {
    return rt::length(t) > 250 ? rt::left(t, 250) + "..." : t;
}

// Block 3 gives "TEXT3" as the general field and "TEXTI3" as the individual one. Protocol and
// archive rows share these names, which is what lets archiveProtocol copy block by block.
std::string blockField(int n, bool general) {
    return (general ? "TEXT" : "TEXTI") + std::to_string(n);
}

bool adopted(const std::string& t) {
    return !rt::isBlank(t);
}

// Lists all general blocks before the individual ones, unlike the printed order. With TEXT1,
// TEXTI1 and TEXT2 filled the result is "1A;2A;1I;".
std::string adoptedCodes(dbf::DbServer& protokol) {
    std::string codes;
    for (const bool general : {true, false})
        for (int n = 1; n <= 8; ++n)
            if (adopted(protokol.fieldText(blockField(n, general))))
                codes += std::to_string(n) + (general ? "A;" : "I;");
    return codes;
}

// An empty block is skipped without leaving a blank line. Two filled blocks of one and two lines
// give five entries: one line and a blank, then two lines and a blank. The printout counts its
// resume position in these entries, so the same row must always give the same list.
std::vector<std::string> protocolTextLines(dbf::DbServer& row) {
    std::vector<std::string> lines;
    for (int n = 1; n <= 8; ++n) {
        for (const bool general : {true, false}) {
            const std::string block = row.fieldTrimmed(blockField(n, general));
            if (block.empty()) continue;
            for (const std::string& line : reports::memoLines(block, 50))
                lines.push_back(rt::alltrim(line));
            lines.emplace_back();
        }
    }
    return lines;
}

// --- archiving ----------------------------------------------------------------------------------

std::string customerName(dbf::DbServer& address) {
    // With the surname "Muster", "Herr" gives "Herrn Muster" and "Frau" gives "Frau Muster". For a
    // salutation beginning with "Firma" or "An" only VNAME is used, without any salutation.
    const std::string anrede = address.fieldText("ANREDE");
    if (rt::equalsPrefix(anrede, "Firma") || rt::equalsPrefix(anrede, "An"))
        return address.fieldTrimmed("VNAME");
    return rt::alltrim(anrede) + (rt::equalsPrefix(anrede, "Herr") ? "n " : " ") +
           address.fieldTrimmed("NNAME");
}

// Both indexes are attached so that rows written later are kept up in each of them. Order 1 is
// ProtoA.ntx, which customerRows needs for its seek. The chain stops at the first step that fails.
bool openArchive(dbf::DbServer& archive, const std::string& programFolder) {
    return archive.open(os::joinPath(programFolder, "ProtoA.dbf")) &&
           archive.setIndex(os::joinPath(programFolder, "ProtoA.ntx")) &&
           archive.setIndex(os::joinPath(programFolder, "ProtoA2.ntx")) && archive.setOrder(1);
}

// Moves the archive table: after a hit it stands on the first matching row, not where the caller
// left it.
bool hasArchive(dbf::DbServer& archive, const std::string& adressnr, rt::Date datum) {
    for (const std::uint32_t r : customerRows(archive, adressnr)) {
        archive.goTo(r);
        if (dateOf(archive, "DATUM") == datum) return true;
    }
    return false;
}

// All rows of the date are marked before the single commit at the end; 0 means the customer has no
// such archive.
int deleteArchive(dbf::DbServer& archive, const std::string& adressnr, rt::Date datum) {
    int count = 0;
    for (const std::uint32_t r : customerRows(archive, adressnr)) {
        archive.goTo(r);
        if (dateOf(archive, "DATUM") != datum) continue;
        archive.deleteRecord();
        ++count;
    }
    archive.commit();
    return count;
}

int archiveProtocol(dbf::DbServer& protokol, dbf::DbServer& contracts, dbf::DbServer& archive,
                    const std::string& adressnr, const SelectedStates& states,
                    const std::string& vermittNr, rt::Date datum) {
    // Commits changes still open on the current protocol row before the loop leaves it, so the
    // archive copies the texts as last edited.
    protokol.commit();
    // Row and order are remembered because customerRows switches the order and the loop moves the
    // table. Only the protocol table is put back at the end; contracts and archive stay where the
    // loop left them.
    const std::uint32_t kept = protokol.recNo();
    const int keptOrder = protokol.order();
    int written = 0;
    for (const std::uint32_t r : customerRows(protokol, adressnr)) {
        protokol.goTo(r);
        const double number = protokol.fieldGet("V_NR").asNumber();
        // A protocol row whose contract is gone has no contract data to archive.
        if (!reports::seekCustomerRow(contracts, adressnr, number)) continue;
        if (!stateSelected(contracts.fieldText("VERTRAG"), states)) continue;
        // A failed append ends the run. Rows archived before it stay, and the returned count
        // covers just those.
        if (!archive.append()) break;
        archive.fieldPut("DATUM", rt::Value(datum));
        archive.fieldPut("VERMITTNR", rt::Value(vermittNr));
        // Key fields and texts are copied from the protocol row under the same names, the contract
        // data below from the contract as it stands now. Later changes to either do not reach the
        // archive.
        for (const char* field : kKeyFields) archive.fieldPut(field, protokol.fieldGet(field));
        for (int n = 1; n <= 8; ++n)
            for (const bool general : {true, false})
                archive.fieldPut(blockField(n, general), protokol.fieldGet(blockField(n, general)));
        for (const char* field : {"BEGINN", "ENDE", "VERTRAG", "RISIKOBEZ", "BEITRAG", "WAEHRUNG"})
            archive.fieldPut(field, contracts.fieldGet(field));
        archive.fieldPut("ZAHLWEISE",
                         rt::Value(archivedPaymentMode(contracts.fieldText("ZAHLWEISE"))));
        archive.commit();
        ++written;
    }
    archive.unlock();
    protokol.setOrder(keptOrder);
    // The order is restored before the record; a record number of 0 means there was no row to
    // return to.
    if (kept > 0) protokol.goTo(kept);
    return written;
}

namespace {

// The payment modes that are words, by the four letters the archive keeps of them.
constexpr std::pair<std::string_view, std::string_view> kArchivedModeWords[] = {
    {"Einm", "Einmalbeitrag"}, {"beit", "beitragsfrei"}};
// A period such as "1/12" fills these four characters exactly and so passes through unshortened.
constexpr std::size_t kArchivedModeWidth = 4;

}  // namespace

// The words are looked up before shortening, because paymentModeText can turn only the exact codes
// back into words: "Einmalbeitrag" is stored as "Einm" and printed as "Einmalbeitrag" again. A new
// word needs an entry in the table to survive this round trip.
std::string archivedPaymentMode(std::string_view zahlweise) {
    const std::string mode = rt::alltrim(zahlweise);
    for (const auto& [code, word] : kArchivedModeWords)
        if (mode == word) return std::string(code);
    return dbf::shortenedToField(mode, kArchivedModeWidth);
}

// Serves live and archived rows alike: a full word or a period matches no code and comes back
// unchanged, including its padding.
std::string paymentModeText(std::string_view zahlweise) {
    const std::string mode = rt::alltrim(zahlweise);
    for (const auto& [code, word] : kArchivedModeWords)
        if (mode == code) return std::string(word);
    return std::string(zahlweise);
}

std::vector<ArchiveEntry> archivesOf(dbf::DbServer& archive, const std::string& adressnr) {
    // The key is the date as year, month and day, so the map's text order is also the order in
    // time, and entries.back() in protocolMark is the newest archive.
    std::map<std::string, ArchiveEntry> byDate;
    for (const std::uint32_t r : customerRows(archive, adressnr)) {
        archive.goTo(r);
        const rt::Date datum = dateOf(archive, "DATUM");
        // Rows without an archive date belong to no archive and are not listed.
        if (datum.isEmpty()) continue;
        // try_emplace keeps the entry already there, so the first row of a date supplies broker
        // and return date and the later rows of that archive add nothing.
        byDate.try_emplace(rt::dtos(datum), ArchiveEntry{datum, archive.fieldText("VERMITTNR"),
                                                         dateOf(archive, "DATUMZ")});
    }
    std::vector<ArchiveEntry> entries;
    entries.reserve(byDate.size());
    for (auto& [key, entry] : byDate) entries.push_back(entry);
    return entries;
}

std::string archiveLine(const ArchiveEntry& e) {
    return "Archiv vom: " + rt::dtoc(e.datum) + "   erstellt von: " + rt::padR(e.vermittNr, 10) +
           "   zurück am: " + rt::dtoc(e.datumZ);
}

// The date goes into every row of the archive, not just one, so the list shows it whichever row is
// read first.
void setReturnDate(dbf::DbServer& archive, const std::string& adressnr, rt::Date datum,
                   rt::Date returned) {
    for (const std::uint32_t r : customerRows(archive, adressnr)) {
        archive.goTo(r);
        if (dateOf(archive, "DATUM") == datum) archive.fieldPut("DATUMZ", rt::Value(returned));
    }
    archive.commit();
}

rt::Date protocolMark(dbf::DbServer& archive, const std::string& adressnr) {
    const std::vector<ArchiveEntry> entries = archivesOf(archive, adressnr);
    return entries.empty() ? rt::Date() : entries.back().datumZ;
}

}  // namespace protocols
