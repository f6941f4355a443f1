// Table servers with field descriptions made at run time from the table's structure.

#include "framework/commission/dbdynamic.h"

#include <algorithm>

#include "platform/runtime/strings.h"

namespace fwc {

// --- DBABSTRACT
// --------------------------------------------------------------------------------------

DBABSTRACT::DBABSTRACT(dbf::FileSystem* fs) : fw::FieldSpecServer(fs) {}

DBABSTRACT::~DBABSTRACT() = default;

// Turns each element into a field position and asks the table for its four properties. A number is
// taken as the position, a symbol or trimmed string is looked up by name.
rt::Value DBABSTRACT::GETSTRUCT(const std::vector<rt::Value>& fields) const {
    rt::Array result;
    for (const rt::Value& field : fields) {
        int pos = 0;
        if (field.isNumber())
            pos = int(field.asNumber());
        else if (field.isSymbol())
            pos = fieldPos(field.asSymbol().name());
        else if (field.isString())
            pos = fieldPos(rt::alltrim(field.asString()));
        // An element of any other kind leaves the position 0 but still adds an entry, so the
        // result stays parallel to the given list.
        result.push_back(rt::Value::array({fieldInfo(dbf::FieldInfoKind::Name, pos),
                                           fieldInfo(dbf::FieldInfoKind::Type, pos),
                                           fieldInfo(dbf::FieldInfoKind::Length, pos),
                                           fieldInfo(dbf::FieldInfoKind::Decimals, pos)}));
    }
    return rt::Value::array(std::move(result));
}

// --- DBDYNAMIC
// ---------------------------------------------------------------------------------------

DBDYNAMIC::DBDYNAMIC(dbf::FileSystem* fs) : DBABSTRACT(fs) {}

DBDYNAMIC::~DBDYNAMIC() = default;

// The driver name is trimmed and upper-cased before it is kept, so " dbfcdx " is held as "DBFCDX".
// DBSHELLSERVER searches RDDNAME() for upper-case letters and relies on this.
bool DBDYNAMIC::INIT(const std::string& fileName, std::optional<bool> shared, bool readOnly,
                     const std::string& driver) {
    driver_ = rt::alltrim(driver).empty() ? std::string("DBFNTX") : rt::upper(rt::alltrim(driver));
    const bool opened = open(fileName, shared, readOnly);
    // Switched on whether or not the table opened, so an AUTOCLOSE(false) set before INIT does not
    // last.
    autoClose_ = true;
    return opened;
}

// autoClose_ is read at the moment of the call, so the setting can be changed up to the last
// unregistering.
bool DBDYNAMIC::UNREGISTERCLIENT(dbf::DbClient* client) {
    return unregisterClient(client, autoClose_);
}

rt::Value DBDYNAMIC::NOIVARGET(const rt::Symbol& name) {
    const int pos = fieldPos(name.name());
    return pos > 0 ? fieldGet(pos) : rt::Value();
}

rt::Value DBDYNAMIC::NOIVARPUT(const rt::Symbol& name, const rt::Value& value) {
    const int pos = fieldPos(name.name());
    if (pos <= 0) return {};
    // Putting nil also answers nil when the put succeeds, so the result alone does not tell that
    // case from a refusal.
    return fieldPut(pos, value) ? value : rt::Value();
}

// Works from the type and size alone and touches no table. The lengths are clamped at 0 because a
// negative one would become a huge size when converted for the string.
std::optional<std::string> DBDYNAMIC::pictureFor(char type, int length, int decimals) {
    switch (type) {
        case 'C':
            return std::string(std::size_t(std::max(length, 0)), 'X');
        case 'N':
            // The length of a number includes its decimal point: length 8 with 2 decimals gives 8
            // - 2 - 1 = 5 digits before it, so "99999.99".
            if (decimals > 0)
                return std::string(std::size_t(std::max(length - decimals - 1, 0)), '9') + "." +
                       std::string(std::size_t(decimals), '9');
            return std::string(std::size_t(std::max(length, 0)), '9');
        case 'D':
            return std::string("99.99.9999");
        default:
            return std::nullopt;
    }
}

// Rebuilds the whole list. Descriptions and pictures set earlier are lost, and pointers from
// GETFIELDSPEC no longer hold, so it belongs before any SETPICTURE or SETDESCRIPTION.
DBDYNAMIC& DBDYNAMIC::SETUPFS() {
    specs_.clear();
    for (int i = 1; i <= fCount(); ++i) {
        const std::optional<dbf::FieldSpec> info = fieldInfo(i);
        // A field without information gets no entry, so an index into the list need not match the
        // field's position; look entries up by name.
        if (!info) continue;
        const rt::Symbol name = fieldSym(i);
        FIELDSPEC spec;
        // The field's name serves as both name and caption; description and help context stay
        // empty until SETDESCRIPTION fills them.
        spec.hyperLabel = gui::HyperLabel{name.name(), name.name(), "", ""};
        spec.type = info->type;
        spec.length = info->length;
        spec.decimals = info->decimals;
        spec.picture = pictureFor(spec.type, spec.length, spec.decimals);
        specs_.push_back({name, spec});
    }
    return *this;
}

// The pointer leads into specs_ itself. The setters change the entry in place through it, and it
// holds only until the list is rebuilt.
FIELDSPECENTRY* DBDYNAMIC::findEntry(const rt::Symbol& name) {
    for (FIELDSPECENTRY& e : specs_)
        if (e.name == name) return &e;
    return nullptr;
}

const FIELDSPECENTRY* DBDYNAMIC::findEntry(const rt::Symbol& name) const {
    for (const FIELDSPECENTRY& e : specs_)
        if (e.name == name) return &e;
    return nullptr;
}

// Gives a pointer into the list rather than a copy, so later changes to the entry show through it.
const FIELDSPEC* DBDYNAMIC::GETFIELDSPEC(const rt::Symbol& name) const {
    const FIELDSPECENTRY* e = findEntry(name);
    return e != nullptr ? &e->spec : nullptr;
}

// Replaces the entire description, label and picture included. The entry's symbol stays, even if
// the new label carries another name.
DBDYNAMIC& DBDYNAMIC::SETFIELDSPEC(const rt::Symbol& name, const FIELDSPEC& spec) {
    if (FIELDSPECENTRY* e = findEntry(name)) e->spec = spec;
    return *this;
}

// An empty result can also mean a picture that was set to "", since both look the same here.
std::string DBDYNAMIC::GETPICTURE(const rt::Symbol& name) const {
    const FIELDSPECENTRY* e = findEntry(name);
    return e != nullptr && e->spec.picture ? *e->spec.picture : std::string();
}

DBDYNAMIC& DBDYNAMIC::SETPICTURE(const rt::Symbol& name, const std::string& picture) {
    if (FIELDSPECENTRY* e = findEntry(name)) e->spec.picture = picture;
    return *this;
}

// Only nullopt keeps the old text; an empty string given for description or help context replaces
// it.
DBDYNAMIC& DBDYNAMIC::SETDESCRIPTION(const rt::Symbol& name,
                                     const std::optional<std::string>& description,
                                     const std::optional<std::string>& helpContext) {
    FIELDSPECENTRY* e = findEntry(name);
    if (e == nullptr) return *this;
    const gui::HyperLabel& old = e->spec.hyperLabel;
    // Built as a separate object because old refers into the entry, whose texts are still being
    // read. Starting from a fresh FIELDSPEC is also what leaves the picture unset.
    FIELDSPEC spec;
    spec.hyperLabel = gui::HyperLabel{old.name, old.caption, description.value_or(old.description),
                                      helpContext.value_or(old.helpContext)};
    spec.type = e->spec.type;
    spec.length = e->spec.length;
    spec.decimals = e->spec.decimals;
    // The windows bind to the same list, so they show the new description too.
    e->spec = spec;
    return *this;
}

// Made anew from specs_ at each call, so it carries the labels as they are at that moment. The
// picture is not part of what is handed over.
std::vector<fw::FieldSpecEntry> DBDYNAMIC::FIELDSPECS() const {
    std::vector<fw::FieldSpecEntry> list;
    for (const FIELDSPECENTRY& e : specs_) {
        // Length and decimals are plain ints in FIELDSPEC and are narrowed here to 16 and 8 bits;
        // values set through SETFIELDSPEC must fit.
        const dbf::FieldSpec field{e.name.name(), e.spec.type, std::uint16_t(e.spec.length),
                                   std::uint8_t(e.spec.decimals)};
        list.push_back({e.name.name(), field, e.spec.hyperLabel});
    }
    return list;
}

}  // namespace fwc
