#pragma once
// The rules of the consultation protocols as plain functions over table servers, so that the
// page, the printouts and the dialogs share them and tests reach them without a window.
//
// Tables (program folder): Protokol.dbf (one protocol row per contract of a customer, order
// Protokol.ntx "Adressnr+Nname+Verssparte"), ProtbezA.dbf (general blocks per line),
// Protbezi.dbf (individual blocks per line, insurer and risk), ProtoA.dbf (the archive: one row
// per archived contract, an archive being the rows of one customer with one DATUM; order
// ProtoA.ntx "Adressnr+Nname"), Selekt.dbf (record 4: the contract states taken into
// protocols).
//
// Rows are found by their index: a customer's protocol rows and contracts are all looked at,
// however many the customer has, so a contract is never confused with another one.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/date.h"

namespace dbf {
class DbServer;
}

namespace protocols {

// --- the state selection (Selekt.dbf, record 4) -------------------------------------------------

inline constexpr std::uint32_t kProtocolSelectionRecord = 4;
inline constexpr std::size_t kStateCount = 13;

struct StateFlag {
    const char* field;  // NICHTVERS
    const char* state;  // "nicht versichert": the contract state the flag selects
};
// The thirteen flags in their order.
const std::array<StateFlag, kStateCount>& stateFlags();

using StateSelection = std::array<bool, kStateCount>;
// The flags of the selection row the table stands on; all false at end of file.
StateSelection readSelection(dbf::DbServer& selekt);
// Writes the thirteen flags and the summary flags (ALLE all thirteen, FILTER one to twelve)
// into the current row and commits it.
void writeSelection(dbf::DbServer& selekt, const StateSelection& flags);
// The firm's standard: Eigen, Fremd, Antrag, Deckungsauftrag, Stornogefahr and both "ruht".
StateSelection standardSelection();

// The thirteen state names of a selection, "X" for a state not selected (no state begins
// with "X").
using SelectedStates = std::array<std::string, kStateCount>;
SelectedStates selectedStates(const StateSelection& flags);
// Record 4 of Selekt.dbf in the program folder read afresh (all "X" without that record).
SelectedStates protocolStates(const std::string& programFolder);
// A contract state takes part when it begins with one of the selected names ("Storno" also
// takes "Stornogefahr").
bool stateSelected(std::string_view vertrag, const SelectedStates& states);
// The state icon of a listed contract (1 SPARTELEER ... 15 SPARTEANTRAGA): 1 without insurer,
// else that of the first state of the list the contract's state begins with, so that
// "Antrag an VN" shows the picture of "Antrag"; 0 for none.
int stateIcon(std::string_view gesell, std::string_view vertrag);

// --- block rows and protocol rows ---------------------------------------------------------------

// The chosen contract of the page: line, insurer, policy number and risk blank-padded to their
// field widths.
struct ChosenContract {
    std::string versSparte;
    std::string gesell;
    std::string versNr;
    double vNr = 0;
    std::string risikoBez;
    bool chosen() const;
};

// Stands ProtbezA.dbf on the first row whose line begins with the chosen line, appending one
// with that line when there is none.
void findGeneralRow(dbf::DbServer& protbezA, const std::string& versSparte);
// Stands Protbezi.dbf on the row of the line, insurer and exactly the risk; appends one when a
// line is chosen and none is there, else leaves the table at its end.
void findIndividualRow(dbf::DbServer& protbezI, const ChosenContract& contract);
// Stands Protokol.dbf on the customer's row of the contract, appending it (key fields only)
// when the customer has none.
void findProtocolRow(dbf::DbServer& protokol, const std::string& adressnr, const std::string& nname,
                     const ChosenContract& contract);

// The caption of a block toggle: the text, cut to 250 characters and "..." beyond.
std::string blockCaption(const std::string& text);
// The name of the general (TEXTn) or individual (TEXTIn) field of block n.
std::string blockField(int n, bool general);
// A memo counts as adopted when it holds more than blanks.
bool adopted(const std::string& text);
// "1A;3A;2I;": the adopted blocks of the protocol row.
std::string adoptedCodes(dbf::DbServer& protokol);
// The adopted texts of a protocol or archive row in print order (TEXT1, TEXTI1, TEXT2 ...),
// broken into lines of at most 50 characters; each block ends with an empty line.
std::vector<std::string> protocolTextLines(dbf::DbServer& row);

// --- archiving ----------------------------------------------------------------------------------

// The salutation and name the questions and the page header use: a firm by its VNAME, "Herr"
// as "Herrn" + surname, anything else salutation + surname.
std::string customerName(dbf::DbServer& address);

// The payment mode as the archive's four characters keep it: a period ("1/12") as it is, the
// two modes that are words by their first four letters ("Einm", "beit", as the archive has
// always kept them), any other text shortened visibly (dbf::shortenedToField).
std::string archivedPaymentMode(std::string_view zahlweise);
// The payment mode a printout shows for a stored one: an archived "Einm" or "beit" as the whole
// word, any other as it is stored.
std::string paymentModeText(std::string_view zahlweise);

// ProtoA.dbf with ProtoA.ntx and ProtoA2.ntx.
bool openArchive(dbf::DbServer& archive, const std::string& programFolder);
// Rows of the customer (ADRESSNR exactly) with that archive date.
bool hasArchive(dbf::DbServer& archive, const std::string& adressnr, rt::Date datum);
// Marks every row of that archive deleted; the number of rows.
int deleteArchive(dbf::DbServer& archive, const std::string& adressnr, rt::Date datum);
// Copies the customer's protocol rows whose contract (found by contract number among all the
// customer's contracts) is in a selected state into the archive, dated and signed with the
// broker number; rows without a contract are left out. The contract data (dates, state, risk,
// premium, payment mode as archivedPaymentMode keeps it, currency) come from the contract. The
// number of rows written.
int archiveProtocol(dbf::DbServer& protokol, dbf::DbServer& contracts, dbf::DbServer& archive,
                    const std::string& adressnr, const SelectedStates& states,
                    const std::string& vermittNr, rt::Date datum);

struct ArchiveEntry {
    rt::Date datum;
    std::string vermittNr;
    rt::Date datumZ;
};
// The customer's archives, oldest first, each by its first row.
std::vector<ArchiveEntry> archivesOf(dbf::DbServer& archive, const std::string& adressnr);
// The list line of an archive: "Archiv vom: " + date + "   erstellt von: " + broker (10
// characters) + "   zurück am: " + return date.
std::string archiveLine(const ArchiveEntry& entry);
// Sets the return date of every row of that archive.
void setReturnDate(dbf::DbServer& archive, const std::string& adressnr, rt::Date datum,
                   rt::Date returned);
// The customer's protocol mark PROTOZ: the return date of the newest archive (empty when the
// customer has none or its newest one has not come back).
rt::Date protocolMark(dbf::DbServer& archive, const std::string& adressnr);

}  // namespace protocols
