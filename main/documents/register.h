#pragma once
// The two registers of filed documents and their numbers, shared by every window that writes
// them: the document register DokVW.dbf (numbered by DOKNR) and the text-template register
// TextVor.dbf (numbered by VORNR), both in the program folder.
//
// Numbers. A new row takes the highest number plus 1, rows marked deleted included, so that a
// number is never given twice, not even after a delete. The highest number given is also kept
// beside the table (DokVW.num, TextVor.num), so that neither a pack nor a reorganisation,
// which drop deleted rows, lets a number come round again. Several workstations file at once, so
// the number is taken under the table's file lock: lock, read the last number in number order
// afresh, append the row with its number, commit, unlock. A second station waits for the lock
// and then reads the number the first one wrote, so no two rows share a number.
//
// Stored paths. ABLAGE holds 60 characters. A file inside the texts folder is stored relative to
// it ("Kunden/K200001_0001.RTF") whatever the length of its full path, so that a copy of the
// office, or one restored into another folder, finds its own files; any other path is stored as
// it is where it fits, and cannot be stored where it does not (a cut path would name a wrong
// file). What a stored ABLAGE leads to is decided by fw::placeToUse (framework/namedplaces.h):
// documentToUse below, the one road from a register's row to a file.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "framework/tablefolders.h"
#include "main/shell/programvariables.h"

namespace dbf {
class DbServer;
}
namespace gui {
class Window;
}

namespace documents {

using shell::programFolders;
// The texts folder: the program folder's "Texte/".
std::string textsFolder(const fw::TableFolders& folders);

// DokVW.dbf with DokVW.ntx ... DokVW7.ntx (order 1 ADRESSNR, 3 GESELL, 4 VERMITTNR,
// 7 DOKNR). False when the table cannot be opened (reported through the error handler).
bool openDocumentRegister(dbf::DbServer& table, const fw::TableFolders& folders);
// TextVor.dbf with TextVor.ntx ... TextVor4.ntx (order 4 VORNR).
bool openTemplateRegister(dbf::DbServer& table, const fw::TableFolders& folders);

inline constexpr int kDocumentNumberOrder = 7;
inline constexpr int kTemplateNumberOrder = 4;

// Appends a row numbered with the highest number in the order plus 1 (1 for an empty table),
// under the table's file lock as described above; the new row is current and committed with
// its number. waitMilliseconds: how long to wait for a lock another station holds. Nothing
// when the lock was not granted in time or the append failed; nothing is appended then.
std::optional<std::uint32_t> appendNumbered(dbf::DbServer& table, std::string_view numberField,
                                            int numberOrder, int waitMilliseconds = 5000);
// Why appendNumbered gave no number: another station held the lock past the wait, or the row
// could not be written.
enum class NumberingFailure { LockHeld, NotWritten };
// appendNumbered that also says why it gave no number.
std::optional<std::uint32_t> appendNumbered(dbf::DbServer& table, std::string_view numberField,
                                            int numberOrder, int waitMilliseconds,
                                            NumberingFailure& why);

// The form of a document path stored in ABLAGE (see above); nothing when it cannot be stored.
std::optional<std::string> storedDocumentPath(std::string_view path,
                                              const fw::TableFolders& folders);
// The path relative to the texts folder when the file lies in it (as written, or below the texts
// folder as the system finds it), else empty.
std::string pathInTextsFolder(std::string_view path, const fw::TableFolders& folders);
// Why storedDocumentPath cannot store the path, in German: a path inside the texts folder that
// is still too long for the field names itself and asks for a shorter name; any other asks for
// the texts folder or a shorter path.
std::string unstorablePathNotice(std::string_view path, const fw::TableFolders& folders);
// The file a stored ABLAGE (or DABLAGE) leads to, as the clerk allows it (fw::placeToUse): a
// relative one in the texts folder, one below the office's folders as that place, one outside
// only where this workstation's clerk confirmed it or confirms it now, asked with owner as the
// box's owner; source names the table for the question ("Das Dokumentenregister (DokVW.dbf)").
// "" for an empty field; nothing when it is not to be used, after the clerk was told why in a
// box (declined, or a name that climbs out of its folder): nothing was read or written then.
std::optional<std::string> documentToUse(gui::Window* owner, std::string_view ablage,
                                         const fw::TableFolders& folders, std::string_view source);
inline constexpr std::string_view kDocumentRegisterSource = "Das Dokumentenregister (DokVW.dbf)";
inline constexpr std::string_view kTemplateRegisterSource = "Das Vorlagenregister (TextVor.dbf)";
inline constexpr std::string_view kResubmissionSource = "Die Wiedervorlage (Datwv.dbf)";

// The title under which TextVor.dbf lists the text template of the path (its file name, any
// case); the file's name without its extension when the register does not list it or cannot
// be read, empty for an empty path.
std::string templateTitleOf(std::string_view path, const fw::TableFolders& folders);

// The file-name part of a path: after the last backslash or slash, else after the first colon,
// else the whole text; nothing trimmed.
std::string DATEINAME(std::string_view path);

// Adressen.dbf of the address-data folder in number order, standing on the customer with the
// number; false when the table cannot be opened or the customer is not there.
bool seekCustomer(dbf::DbServer& table, const fw::TableFolders& folders, std::string_view number);
// Vermitt.dbf of the program folder in Betreuer-number order (BETREUNR); false when the firm has
// no such table.
bool openBetreuer(dbf::DbServer& table, const fw::TableFolders& folders);
// The same, standing on the Betreuer with the number; false when he is not there.
bool seekBetreuer(dbf::DbServer& table, const fw::TableFolders& folders, std::string_view number);

// trim(a) + " " + trim(b) + ...: the person texts of the register (salutation, title, first
// and last name, each trimmed and joined by one blank, so an empty title leaves two blanks).
std::string personText(dbf::DbServer& table);

}  // namespace documents
