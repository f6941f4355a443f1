// The German words for records hidden beyond a table's count, what counts as such a record,
// and looking for them.
#include "platform/dbf/hiddenrecords.h"

#include "platform/dbf/changeset.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/fieldcodec.h"
#include "platform/dbf/lockprotocol.h"
#include "platform/dbf/tabletext.h"

#include <algorithm>

namespace dbf {

namespace L = layout;

namespace {

// How many bytes of the tail are read at once while the whole records there are counted.
constexpr std::size_t kHiddenScanBytes = 64 * 1024;

bool allBytes(const std::uint8_t* bytes, std::size_t n, std::uint8_t b) {
    return std::all_of(bytes, bytes + n, [b](std::uint8_t c) { return c == b; });
}

// Asks whether the bytes could have been written as a value of this field, to tell a real record
// from stray bytes past the counted ones. Blank or zero bytes pass for every type. Character
// fields and types without a case can't disqualify a record; the others must fit their type's
// form.
bool hiddenFieldHolds(const Field& field, const std::uint8_t* bytes) {
    const std::size_t n = field.length;
    if (allBytes(bytes, n, ' ') || allBytes(bytes, n, 0)) return true;
    switch (field.type) {
        case L::kTypeCharacter:
            return true;
        case L::kTypeNumeric:
            // A number too wide for its field is written as asterisks.
            return allBytes(bytes, n, '*') || detail::fieldReadable(field, bytes);
        case L::kTypeDate:
            return detail::fieldReadable(field, bytes);
        case L::kTypeLogical:
            // Accepts more than decodeField reads as true: the letters for false and "?" are
            // legitimate contents too.
            return n == 1 &&
                   std::string_view("TtFfYyNn?").find(char(bytes[0])) != std::string_view::npos;
        case L::kTypeMemo:
            return detail::readMemoBlock(bytes, n).has_value();
        default:
            return true;
    }
}

}  // namespace

namespace detail {

// The flag byte is tested first, which settles most stray bytes before a field is looked at. The
// caller must supply the full record, as field offsets count from its flag byte.
bool wholeRecord(const std::vector<Field>& fields, const std::uint8_t* record) {
    if (record[0] != L::kFlagLive && record[0] != L::kFlagDeleted) return false;
    return std::all_of(fields.begin(), fields.end(),
                       [record](const Field& f) { return hiddenFieldHolds(f, record + f.offset); });
}

}  // namespace detail

// Reads the tail in blocks: a tail of many records costs a few reads, not one per record.
std::uint32_t DbfFile::wholeRecordsBeyond(std::uint32_t counted, std::uint64_t size) {
    std::uint32_t whole = 0;
    // At least one record per read: one longer than 64 KB would otherwise give 0 and the loop
    // would never advance. With 200-byte records a read takes 327 of them.
    const std::size_t perRead = std::max<std::size_t>(1, kHiddenScanBytes / recordLength_);
    std::vector<std::uint8_t> block;
    // Starts at the first record the count leaves out. Trailing bytes too few for a full record,
    // such as a single end mark, are not looked at.
    for (std::uint64_t at = recordOffset(counted + 1); at + recordLength_ <= size;) {
        const std::size_t records =
            std::size_t(std::min<std::uint64_t>(perRead, (size - at) / recordLength_));
        block.resize(records * recordLength_);
        const std::size_t got = file_->readAt(at, block.data(), block.size());
        // Bounded by what was really read, not by the size asked for: the file may have become
        // shorter since size was taken.
        for (std::size_t i = 0; i + recordLength_ <= got; i += recordLength_) {
            // The run ends at the first record that isn't whole, so later ones don't count even if
            // they look right. It also ends once counted and found records together reach the
            // highest record number that can be locked.
            if (counted + whole >= L::kMaxLockedRecord ||
                !detail::wholeRecord(fields_, block.data() + i)) {
                return whole;
            }
            ++whole;
        }
        if (got < block.size()) break;
        at += block.size();
    }
    return whole;
}

// Only the file name is shown, cut after the last slash of either kind; a path without one is used
// whole. The singular needs its own pronouns and verb, hence the choices on one throughout the
// sentence.
std::string hiddenRecordsText(std::string_view tablePath, std::uint32_t count) {
    const std::size_t slash = tablePath.find_last_of("/\\");
    const std::string name(slash == std::string_view::npos ? tablePath
                                                           : tablePath.substr(slash + 1));
    const bool one = count == 1;
    const std::string records =
        one ? "1 vollständigen Datensatz" : std::to_string(count) + " vollständige Datensätze";
    return "Die Datei „" + name + "“ enthält " + records +
           " hinter den Datensätzen, die ihr Dateikopf zählt (etwa nach einem abgebrochenen "
           "Speichern eines anderen Programms). Das Programm zeigt " +
           (one ? "ihn" : "sie") + " nicht und hängt keine neuen Datensätze an, damit " +
           (one ? "er nicht überschrieben wird" : "sie nicht überschrieben werden") +
           ".\r\n\r\nDie Reorganisation kann " + (one ? "ihn" : "sie") +
           " in die Tabelle aufnehmen.";
}

// The subsystem must match as well as the code, since a code alone could belong to another
// subsystem's error.
bool isClerkNotice(const rt::ErrorObject& e) {
    return e.subSystem == "DBFNTX" &&
           (e.subCode == kSubCodeUnstorableChar || e.subCode == kSubCodeHiddenRecords ||
            e.subCode == kSubCodeOtherProgramVersion || e.subCode == kSubCodeChangeLeft);
}

// The file system passed in goes first, then the one from the settings, then the real one. A
// result of 0 can mean that nothing is hidden or that the table couldn't be opened; callers can't
// tell the two apart.
std::uint32_t hiddenRecordsOf(const std::string& path, FileSystem* fs) {
    FileSystem& files = fs != nullptr                        ? *fs
                        : dbSettings().fileSystem != nullptr ? *dbSettings().fileSystem
                                                             : realFileSystem();
    try {
        TableOptions options;
        options.access = Access::ReadOnly;
        return DbfFile::open(files, path, options)->hiddenRecords();
    } catch (const std::exception&) {
        return 0;  // a table that cannot be read hides nothing the program could take in
    }
}

}  // namespace dbf
