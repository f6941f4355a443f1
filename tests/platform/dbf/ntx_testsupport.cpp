// NTX test helpers: shared in-memory files, fixture keys, and a page reader apart from the index.
#include "ntx_testsupport.h"

#include "platform/dbf/ntx_layout.h"
#include "platform/runtime/codepage.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace ntxtest {

// --- in-memory files ---------------------------------------------------------------------------

MemoryStorage::MemoryStorage() {
    // The first chunk exists even while the file is empty, because mapReadOnly hands out chunks[0]
    // without checking that there is one.
    chunks.push_back(std::make_unique<std::array<unsigned char, 1024>>());
}

// Copies straight from the chunks and leaves the read counter alone, so a test can inspect the
// content without disturbing the counts it checks.
std::vector<std::uint8_t> MemoryStorage::bytes() const {
    std::vector<std::uint8_t> out(size);
    for (std::uint64_t i = 0; i < size; ++i) out[i] = (*chunks[i / 1024])[i % 1024];
    return out;
}

// Shrinking to zero first wipes the old content through resize. The chunks themselves stay, so a
// view mapped earlier shows the new bytes.
void MemoryStorage::assign(const std::vector<std::uint8_t>& data) {
    resize(0);
    resize(data.size());
    for (std::uint64_t i = 0; i < data.size(); ++i) (*chunks[i / 1024])[i % 1024] = data[i];
}

// Chunks are added but never released. Shrinking from 3000 to 1500 bytes keeps all three chunks
// and zeroes bytes 1500 to 2999, so growing again later exposes zeros rather than old data.
void MemoryStorage::resize(std::uint64_t newSize) {
    while (chunks.size() * 1024 < newSize) {
        chunks.push_back(std::make_unique<std::array<unsigned char, 1024>>());
    }
    // Bytes beyond the end read as zero, also through a mapped view.
    for (std::uint64_t i = newSize; i < size && i < chunks.size() * 1024; ++i) {
        (*chunks[i / 1024])[i % 1024] = 0;
    }
    size = newSize;
}

MemoryFile::MemoryFile(std::shared_ptr<MemoryStorage> storage, std::string path, bool mappable)
    : storage_(std::move(storage)), path_(std::move(path)), mappable_(mappable) {}

// Returns a short count at the end of the file: with 1500 bytes stored, asking for 1024 at offset
// 1024 yields 476. The call is counted even when it returns 0.
std::size_t MemoryFile::readAt(std::uint64_t offset, void* buffer, std::size_t n) {
    ++storage_->reads;
    if (offset >= storage_->size) return 0;
    std::size_t available =
        static_cast<std::size_t>(std::min<std::uint64_t>(n, storage_->size - offset));
    auto* out = static_cast<unsigned char*>(buffer);
    for (std::size_t i = 0; i < available; ++i) {
        std::uint64_t at = offset + i;
        out[i] = (*storage_->chunks[at / 1024])[at % 1024];
    }
    return available;
}

void MemoryFile::writeAt(std::uint64_t offset, const void* data, std::size_t n) {
    ++storage_->writes;
    // The check comes before any change, so a failing write leaves size and content as they were,
    // though it is counted. A start value of 2 lets two writes through and fails the third.
    // Without failsOnce the value stays at 0 and later writes fail too; with it the value becomes
    // -1, which neither fails nor counts down.
    if (storage_->writesBeforeFailure == 0) {
        if (storage_->failsOnce) storage_->writesBeforeFailure = -1;
        throw dbf::IoError(EIO, "write", path_, "injected failure");
    }
    if (storage_->writesBeforeFailure > 0) --storage_->writesBeforeFailure;
    // A write past the end leaves a gap that reads as zero, since new chunks start zeroed and
    // resize clears what it cuts off.
    if (offset + n > storage_->size) storage_->resize(offset + n);
    const auto* in = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) {
        std::uint64_t at = offset + i;
        (*storage_->chunks[at / 1024])[at % 1024] = in[i];
    }
}

// Only bytes within one chunk are contiguous, so a view must start at 0 and fit in the first 1024
// bytes. The pointer leads to the live bytes: later writes show through it, and it is not counted
// as a read.
const unsigned char* MemoryFile::mapReadOnly(std::uint64_t offset, std::size_t length) {
    if (!mappable_ || offset != 0 || length > 1024) return nullptr;
    return storage_->chunks[0]->data();
}

std::shared_ptr<MemoryStorage> storageOf(const std::vector<std::uint8_t>& bytes) {
    auto storage = std::make_shared<MemoryStorage>();
    storage->assign(bytes);
    return storage;
}

// Each call makes a separate File object. Those given the same storage see each other's writes and
// share its counters and failure settings.
std::unique_ptr<dbf::File> memoryFile(std::shared_ptr<MemoryStorage> storage, bool mappable) {
    return std::make_unique<MemoryFile>(std::move(storage), "memory.ntx", mappable);
}

// --- folders and fixture files -----------------------------------------------------------------

std::string fixturePath(const std::string& name) {
    return std::string(TARVIK_FIXTURES_DIR) + "/xbase/" + name;
}

std::vector<std::uint8_t> readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint32_t> readOrder(const std::string& orderFile) {
    std::ifstream in(orderFile);
    if (!in) throw std::runtime_error("cannot read " + orderFile);
    std::vector<std::uint32_t> order;
    std::uint32_t recno;
    while (in >> recno) order.push_back(recno);
    return order;
}

// --- keys of the fixture tables ----------------------------------------------------------------

std::string cp850(const std::string& utf8, std::size_t width) {
    std::string bytes = rt::fromUtf8(utf8, rt::CodePage::Oem850);
    // Padding follows the conversion so that width counts code page bytes: "Müller" takes seven
    // bytes in UTF-8 but six here, and gets 24 blanks at width 30. Longer texts are cut.
    bytes.resize(width, ' ');
    return bytes;
}

std::string dateAfter1940(long days) {
    // Civil date from a day count (days since 1970-01-01), proleptic Gregorian calendar.
    long z = days - 10958 + 719468;  // 1940-01-01 is day -10958
    // Division truncates toward zero, so negative day counts are shifted first to round down to
    // the right 400-year era.
    long era = (z >= 0 ? z : z - 146096) / 146097;
    long doe = z - era * 146097;
    // Years are counted from March, which puts the leap day at the end of the year. For days = 0,
    // z is 708510, era 4, doe 124122, yoe 339 and doy 306.
    long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    long mp = (5 * doy + 2) / 153;
    long d = doy - (153 * mp + 2) / 5 + 1;
    // Turns the March-based month back and moves January and February into the next year: mp 10
    // becomes month 1, and 339 + 1600 + 1 gives 1940.
    long m = mp < 10 ? mp + 3 : mp - 9;
    long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
    char text[64];
    std::snprintf(text, sizeof text, "%04ld%02ld%02ld", y, m, d);
    return text;
}

namespace {

// The order matters: nname picks by position, so moving an entry changes the computed keys and
// they no longer match the fixture files.
const char* const kNtxTestsupportNames[] = {
    "Müller",   "Schmidt", "Schneider", "Fischer", "Weber",   "Meyer",      "Wagner",
    "Becker",   "Schön",   "Hoffmann",  "Schäfer", "Koch",    "Bauer",      "Richter",
    "Klein",    "Wolf",    "Üztürk",    "Neumann", "Schwarz", "Zimmermann", "Straßer",
    "von Berg", "Krüger",  "Hartmann",  "Lange"};
const char* const kNtxTestsupportFirstNames[] = {"Hans",  "Anna", "Jörg",   "Klaus", "Sabine",
                                                 "Petra", "Uwe",  "Birgit", "René",  "Ute"};

// Bytes outside a to z stay as they are, so an umlaut keeps its lower-case code page byte:
// "Müller" becomes "MüLLER".
std::string upperAscii(std::string bytes) {
    for (char& c : bytes) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return bytes;
}

// Leading zeros make byte order agree with numeric order for non-negative values of equal width.
std::string digits(long value, int width) {
    char text[32];
    std::snprintf(text, sizeof text, "%0*ld", width, value);
    return text;
}

std::string nname(std::uint32_t i) {
    // 7 and 25 share no factor, so 25 successive records get all 25 names; record 1 gets entry 7,
    // "Becker". Together with vname the pairs repeat every 50 records, which gives kunden_name.ntx
    // many duplicate keys.
    return cp850(kNtxTestsupportNames[(i * 7) % 25], 30);
}
std::string vname(std::uint32_t i) {
    return cp850(kNtxTestsupportFirstNames[(i * 3) % 10], 20);
}

std::string vertragAdr(std::uint32_t i) {
    // Both formulas stay within six digits: record 1 gives 200029, record 2 gives 200026.
    long nr = i % 7 == 1 ? 200000 + (i * 29) % 991 : 200000 + (i * 13) % 997;
    return digits(nr, 6);
}

}  // namespace

// GoogleTest finds this overload by argument-dependent lookup and names a case by its file when it
// prints a parameter.
void PrintTo(const FixtureIndex& index, std::ostream* out) {
    *out << index.file;
}

const std::vector<FixtureIndex>& fixtureIndexes() {
    // Built once, on the first call, so the returned reference stays valid between tests. The V_NR
    // keys are unique because 6007 and 100000 share no factor.
    static const std::vector<FixtureIndex> all = {
        {"kunden_name.ntx", "Upper( NNAME ) + Upper( VNAME )", 50, 0, 16, 1, 2500,
         [](std::uint32_t i) { return upperAscii(nname(i)) + upperAscii(vname(i)); }},
        {"kunden_nr.ntx", "ADRESSNR", 6, 0, 62, 1, 2500,
         [](std::uint32_t i) { return digits(200000 + i, 6); }},
        {"kunden_plz.ntx", "PLZ + NNAME", 35, 0, 20, 1, 2500,
         [](std::uint32_t i) { return digits(10000 + (i * 7919L) % 89999, 5) + nname(i); }},
        {"kunden_geb.ntx", "GEBDAT", 8, 0, 54, 1, 2500,
         [](std::uint32_t i) {
             // Every 17th record has an empty date. Record 1 lies 5347 days after the start, which
             // is 19540822.
             return dbf::ntxDateKey(i % 17 == 0 ? "" : dateAfter1940((i * 5347L) % 25000));
         }},
        {"kunden_betrag.ntx", "BETRAG", 12, 2, 44, 1, 2500,
         [](std::uint32_t i) {
             // Computed in whole cents from -100000 to 100000, with zero for every 13th record;
             // record 1 gives -922.73.
             long cents = i % 13 == 0 ? 0 : (i * 7727L) % 200001 - 100000;
             return dbf::ntxNumericKey(static_cast<double>(cents) / 100.0, 12, 2);
         }},
        {"kunden_anzahl.ntx", "ANZAHL", 6, 0, 62, 1, 2500,
         [](std::uint32_t i) {
             // (i % 3) / 2 is 1 only for remainder 2, so a third of the records are lowered by
             // 5000: record 2 gives 62 - 5000 = -4938.
             long n = (i * 31L) % 10000 - 5000 * ((i % 3) / 2);
             return dbf::ntxNumericKey(static_cast<double>(n), 6, 0);
         }},
        {"vertrag_adr.ntx", "ADRESSNR + V_NR", 14, 0, 40, 120, 3000,
         [](std::uint32_t i) { return vertragAdr(i) + digits((i * 6007L) % 100000, 8); }},
        {"vertrag_nr.ntx", "V_NR", 8, 0, 54, 80, 3000,
         [](std::uint32_t i) { return digits((i * 6007L) % 100000, 8); }},
        {"leer.ntx", "TABINHALT", 40, 0, 18, 1, 0, [](std::uint32_t) { return std::string(); }},
    };
    return all;
}

// --- reading pages without the index code ------------------------------------------------------

namespace {

unsigned u16(const std::vector<std::uint8_t>& f, std::size_t at) {
    // at() throws when an offset leads outside the file, so a broken page fails the test instead
    // of reading stray memory.
    return f.at(at) | (f.at(at + 1) << 8);
}
std::uint32_t u32(const std::vector<std::uint8_t>& f, std::size_t at) {
    return u16(f, at) | (static_cast<std::uint32_t>(u16(f, at + 2)) << 16);
}

}  // namespace

std::vector<std::vector<int>> treeShape(const std::vector<std::uint8_t>& file) {
    const unsigned maxKeys = u16(file, 18);
    std::vector<std::vector<int>> levels;
    std::vector<std::uint32_t> pages = {u32(file, 4)};
    // Ends after the leaves, whose child pointers are all zero. The limit of 40 levels stops the
    // descent if the pointers form a cycle.
    while (!pages.empty() && levels.size() < 40) {
        std::vector<int> counts;
        std::vector<std::uint32_t> below;
        for (std::uint32_t page : pages) {
            unsigned count = u16(file, page);
            counts.push_back(static_cast<int>(count));
            // A page with n keys has n + 1 slots, the last holding only the child right of all
            // keys. Slot offsets count from the page's start, and each entry begins with its child
            // pointer.
            for (unsigned i = 0; i <= count && i <= maxKeys; ++i) {
                std::uint32_t child = u32(file, page + u16(file, page + 2 + 2 * i));
                if (child != 0) below.push_back(child);
            }
        }
        levels.push_back(counts);
        pages = below;
    }
    return levels;
}

std::vector<std::uint8_t> hexFile(std::size_t size,
                                  const std::vector<std::pair<std::size_t, std::string>>& parts) {
    std::vector<std::uint8_t> bytes(size, 0);
    for (const auto& [offset, hex] : parts) {
        std::size_t at = offset;
        // Each pass skips blanks, then takes two digits: in "06 00" the second pass starts on the
        // blank at 2 and reads from 3. A part that runs past size throws at at().
        for (std::size_t i = 0; i < hex.size(); i += 2) {
            while (i < hex.size() && hex[i] == ' ') ++i;
            if (i >= hex.size()) break;
            bytes.at(at++) = static_cast<std::uint8_t>(std::stoul(hex.substr(i, 2), nullptr, 16));
        }
    }
    return bytes;
}

}  // namespace ntxtest
