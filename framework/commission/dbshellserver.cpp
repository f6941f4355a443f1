// A table server that creates its declared table when missing and checks and opens its indexes.

#include "framework/commission/dbshellserver.h"

#include "platform/os/files.h"
#include "platform/os/paths.h"
#include "platform/runtime/strings.h"

namespace fwc {

namespace {

// The program's structure array as field descriptors for a new table.
std::vector<dbf::FieldSpec> fieldSpecsOf(const rt::Value& fields) {
    // Each element is {name, type, length, decimals}, the last one optional. {" name ", "c", 30}
    // becomes field NAME of type C, length 30, with 0 decimals.
    std::vector<dbf::FieldSpec> specs;
    if (!fields.isArray()) return specs;
    for (const rt::Value& f : *fields.asArray()) {
        // An element that is no array or has fewer than three parts is passed over, and the new
        // table lacks that field.
        if (!f.isArray() || f.asArray()->size() < 3) continue;
        const rt::Array& e = *f.asArray();
        dbf::FieldSpec spec;
        spec.name =
            e[0].isSymbol() ? e[0].asSymbol().name() : rt::upper(rt::alltrim(e[0].asString()));
        const std::string type = e[1].asString();
        // Only the first letter counts, so "numeric" gives 'N'; an empty type gives 'C'.
        spec.type = type.empty() ? 'C' : char(rt::upper(type)[0]);
        spec.length = std::uint16_t(e[2].asNumber());
        spec.decimals = e.size() > 3 ? std::uint8_t(e[3].asNumber()) : std::uint8_t(0);
        specs.push_back(spec);
    }
    return specs;
}

// Counts from 1, so n must be at least 1. The nil for a missing element is static, which keeps the
// returned reference valid after the call; otherwise the reference points into the entry.
const rt::Value& element(const rt::Value& entry, std::size_t n) {
    static const rt::Value nil;
    if (!entry.isArray() || entry.asArray()->size() < n) return nil;
    return (*entry.asArray())[n - 1];
}

}  // namespace

DBSHELLSERVER::DBSHELLSERVER(dbf::FileSystem* fs) : DBDYNAMIC(fs) {}

DBSHELLSERVER::~DBSHELLSERVER() = default;

// The steps build on each other: the table is made if missing, then opened, its folder is taken
// from the open table, the index entries are completed, and only then are the index files checked
// and opened.
bool DBSHELLSERVER::INIT(const std::string& fileName, std::optional<bool> shared, bool readOnly,
                         const std::string& driver) {
    const std::string driverName =
        rt::alltrim(driver).empty() ? std::string("DBFNTX") : rt::upper(rt::alltrim(driver));
    std::string file = fileName;
    // The dot is looked for in the file name alone, so one in a folder's name does not stop ".DBF"
    // from being added.
    if (os::fileName(os::nativePath(file)).find('.') == std::string::npos) file += ".DBF";

    // A missing table is made with the fields given, only where none stands: one another
    // workstation made meanwhile is opened as it is.
    if (fieldArray_.isArray() && !fieldArray_.asArray()->empty() &&
        dbf::DbServer::createWhenMissing(os::resolvePath(os::nativePath(file)),
                                         fieldSpecsOf(fieldArray_)) ==
            dbf::DbServer::Creation::Failed)
        return false;
    // On failure the folder, the index entries and the counters stay as they were.
    if (!DBDYNAMIC::INIT(os::nativePath(file), shared, readOnly, driverName)) return false;

    isCdx_ = RDDNAME().find("CDX") != std::string::npos;
    const std::string parent = os::parentFolder(path());
    folder_ = parent.empty() ? std::string("./") : parent;
    // folder_ is the base from which indexPath builds each index file's path, so it must be set
    // before INDEXCHECK runs.
    if (folder_.back() != '/') folder_.push_back('/');
    // INDEXCHECK adds to this count file by file, so a new INIT has to start it from zero.
    indexItems_ = 0;

    // Complete the entries: the driver's extension on a bare file name, a unique flag at the end.
    const std::string extension =
        isCdx_ ? std::string(".cdx") : orderInfo(dbf::OrderInfoKind::BagExt).asString();
    // INDEXOPEN reads the array without testing its kind, so from here on there is always one, if
    // only an empty one.
    if (!indexArray_.isArray()) indexArray_ = rt::Value::array();
    for (rt::Value& entry : *indexArray_.asArray()) {
        if (!entry.isArray() || entry.asArray()->size() < 2) continue;
        rt::Array& e = *entry.asArray();
        // With extension ".ntx", {"NAME", "kunden"} becomes {"NAME", "kunden.ntx", false}. An
        // entry completed before has its dot and its flag, so another INIT leaves it unchanged.
        if (e[1].asString().find('.') == std::string::npos)
            e[1] = rt::Value(e[1].asString() + (extension.empty() ? ".ntx" : extension));
        if (!e.back().isLogic()) e.push_back(rt::Value(false));
    }
    // INDEXOPEN depends on the result of this check. INIT still answers true when an index file is
    // missing; the indexes are then simply not opened.
    INDEXCHECK();
    INDEXOPEN();
    return true;
}

// A CDX file holds several orders, so all entries together count as one file: three entries give
// 1, none gives 0. Other drivers use a file per entry.
std::uint32_t DBSHELLSERVER::indexFileCount() const {
    const std::uint32_t entries =
        indexArray_.isArray() ? std::uint32_t(indexArray_.asArray()->size()) : 0;
    return isCdx_ ? std::min<std::uint32_t>(1, entries) : entries;
}

std::string DBSHELLSERVER::indexPath(const rt::Value& entry) const {
    return os::joinPath(folder_, element(entry, 2).asString());
}

// Records whether every index file exists and, if not, adds up the work of building them as
// records times indexes. With 200 records, a missing CDX file with three entries counts 600; two
// missing single files count 400.
DBSHELLSERVER& DBSHELLSERVER::INDEXCHECK() {
    indexChecked_ = true;
    if (!used() || !indexArray_.isArray()) return *this;
    const rt::Array& entries = *indexArray_.asArray();
    if (isCdx_) {
        // All CDX entries share one file, so looking for the first entry's file is enough.
        if (!entries.empty() && !os::fileExists(indexPath(entries.front()))) {
            indexChecked_ = false;
            indexItems_ = lastRec() * std::uint32_t(entries.size());
        }
        return *this;
    }
    for (std::uint32_t i = 0; i < indexFileCount(); ++i) {
        if (!os::fileExists(indexPath(entries[i]))) {
            indexChecked_ = false;
            indexItems_ += lastRec();
        }
    }
    return *this;
}

// The wanted path is resolved the same way as the one INDEXOPEN hands to setIndex, because the
// comparison is exact text. Orders are numbered from 1.
bool DBSHELLSERVER::indexFileOpen(const std::string& file) {
    const std::string wanted = os::resolvePath(os::nativePath(file));
    for (int order = 1; order <= orderCount(); ++order)
        if (orderInfo(dbf::OrderInfoKind::FullPath, order).asString() == wanted) return true;
    return false;
}

// All or nothing: a single missing file leaves indexChecked_ false, and then none is opened.
DBSHELLSERVER& DBSHELLSERVER::INDEXOPEN() {
    if (!indexChecked_ || !used()) return *this;
    indexOpened_ = true;
    const rt::Array& entries = *indexArray_.asArray();
    for (std::uint32_t i = 0; i < indexFileCount(); ++i) {
        const std::string file = indexPath(entries[i]);
        // Skipping files that are already open lets this be called again without adding their
        // orders twice.
        if (!indexFileOpen(file)) setIndex(os::resolvePath(os::nativePath(file)));
    }
    return *this;
}

// Gives pairs of an entry's first element and its order name. With CDX the name is the third
// element; otherwise it is the file name up to its first dot, so "kunden.ntx" gives "kunden".
rt::Value DBSHELLSERVER::INDEXARRAY2DIM() const {
    rt::Array pairs;
    if (indexArray_.isArray()) {
        for (const rt::Value& entry : *indexArray_.asArray()) {
            std::string order;
            if (isCdx_) {
                order = element(entry, 3).asString();
            } else {
                order = element(entry, 2).asString();
                const std::size_t dot = order.find('.');
                if (dot != std::string::npos) order.resize(dot);
            }
            pairs.push_back(rt::Value::array({element(entry, 1), rt::Value(order)}));
        }
    }
    return rt::Value::array(std::move(pairs));
}

}  // namespace fwc
