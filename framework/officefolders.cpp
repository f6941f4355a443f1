// The office's folders, computed once and held open for the run.
#include "framework/officefolders.h"

#include <sys/stat.h>

#include <cerrno>
#include <filesystem>
#include <utility>

#include "framework/confirmedplaces.h"
#include "framework/globalstore.h"
#include "framework/inifile.h"
#include "platform/folder/diskpath.h"
#include "platform/folder/heldfolders.h"
#include "platform/os/paths.h"

namespace fw {

namespace {

// Works out the absolute paths of one office from a program folder and the address folder its
// settings name, then opens them once as folder handles. Paths come first: the address folder
// counts only while it holds the customer table, and officeFolders drops one that lies outside and
// is unconfirmed. HeldOffice then opens the program folder and reaches what lies below it through
// that handle. holdOffice keeps the result in the value store and passes the same handles to the
// file acts by path, so heldOffice answers only after it has run; releaseOffice ends both.
constexpr OfficePart kBelowProgram[] = {OfficePart::Commission, OfficePart::Texts,
                                        OfficePart::Mail};

std::string withSlash(std::string folder) {
    if (!folder.empty() && folder.back() != '/') folder += '/';
    return folder;
}

// Absolute, lexically normal, without a trailing "/", each name as the disk spells it.
std::string folderOnDisk(std::string_view native) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(std::string(native), error);
    // The normal form keeps a closing "/" ("/srv/buero/" stays as it is), so the loop below cuts
    // it; the length test leaves the root "/" whole. Comparisons of two paths here rely on this
    // one form.
    std::string text = os::resolvePath(absolute.lexically_normal().string());
    while (text.size() > 1 && text.back() == '/') text.pop_back();
    return text;
}

std::string childOnDisk(const std::string& folder, std::string_view name) {
    return os::resolvePath(os::joinOnDisk(folder, name));
}

bool holdsAddressTable(const std::string& folder) {
    struct stat info {};
    const std::string table = childOnDisk(folder, kAddressTableName);
    return ::stat(table.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string_view partName(OfficePart part) {
    switch (part) {
        case OfficePart::Commission:
            return kCommissionFolderName;
        case OfficePart::Texts:
            return kTextsFolderName;
        case OfficePart::Mail:
            return kMailFolderName;
        case OfficePart::Program:
        case OfficePart::Address:
            break;
    }
    // Empty for Program and Address, which have no fixed name; officePartPath takes that as the
    // program folder itself.
    return {};
}

// The path below the program folder ("Prov", "Adressdaten/Neu"); "" when it does not lie below.
std::string relativeBelow(const std::string& program, const std::string& path) {
    // Equal paths give "" too, so a caller that must tell "the same" from "outside" has to compare
    // first, as addressOutside does.
    if (path.size() <= program.size() || path.compare(0, program.size(), program) != 0) return {};
    if (program == "/") return path.substr(1);
    // The prefix must end at a whole name: "/srv/buero2/x" begins with "/srv/buero", but the next
    // character is "2", so it does not lie below.
    if (path[program.size()] != '/') return {};
    return path.substr(program.size() + 1);
}

std::string missingWords(const std::string& path) {
    return "Den Ordner „" + path + "“ gibt es nicht.";
}

}  // namespace

bool OfficeFolders::addressOutside() const {
    return separateAddress() && relativeBelow(program, address).empty();
}

const std::string& OfficeFolders::path(OfficePart part) const {
    switch (part) {
        case OfficePart::Commission:
            return commission;
        case OfficePart::Address:
            return address;
        case OfficePart::Texts:
            return texts;
        case OfficePart::Mail:
            return mail;
        case OfficePart::Program:
            break;
    }
    return program;
}

std::vector<std::string> OfficeFolders::roots() const {
    std::vector<std::string> out{program};
    if (separateAddress()) out.push_back(address);
    return out;
}

std::vector<std::string> OfficeFolders::dataFolders() const {
    std::vector<std::string> folders{program, commission};
    // The setting may name the commission folder itself; its tables would otherwise be listed
    // twice.
    if (address != program && address != commission) folders.push_back(address);
    return folders;
}

TableFolders OfficeFolders::tableFolders() const {
    TableFolders folders;
    folders.program = program;
    if (separateAddress()) folders.address = address;
    return folders;
}

std::string addressFolderEntry(std::string_view stored, std::string_view programFolder) {
    if (stored.empty()) return {};
    const std::string native = os::nativePath(stored);
    if (os::isAbsolute(native)) return withSlash(native);
    // Only leading "./" steps are cut, so "././Daten" becomes "Daten", while "../Daten" keeps its
    // step up.
    std::string inside = native;
    while (inside.rfind("./", 0) == 0) inside.erase(0, 2);
    return withSlash(os::joinPath(programFolder, inside));
}

std::string officePartPath(std::string_view programFolder, OfficePart part) {
    const std::string program =
        folderOnDisk(programFolder.empty() ? os::currentFolder() : os::nativePath(programFolder));
    const std::string_view name = partName(part);
    return withSlash(name.empty() ? program : childOnDisk(program, name));
}

OfficeFolders officeFoldersWith(std::string_view programFolder, std::string_view addressFolder) {
    OfficeFolders office;
    office.program =
        folderOnDisk(programFolder.empty() ? os::currentFolder() : os::nativePath(programFolder));
    office.commission = childOnDisk(office.program, kCommissionFolderName);
    office.texts = childOnDisk(office.program, kTextsFolderName);
    office.mail = childOnDisk(office.program, kMailFolderName);
    // The program folder stands in until the folder named proves to hold the table, so a missing
    // or wrong folder ends as no separate address folder.
    office.address = office.program;
    if (!addressFolder.empty()) {
        const std::string native = os::nativePath(addressFolder);
        // A relative name is joined to the resolved program folder here, because folderOnDisk
        // alone would complete it from the current folder.
        const std::string folder =
            folderOnDisk(os::isAbsolute(native) ? native : os::joinOnDisk(office.program, native));
        if (holdsAddressTable(folder)) office.address = folder;
    }
    return office;
}

OfficeFolders officeFoldersNamed(std::string_view programFolder, std::string* entry) {
    const std::string program =
        folderOnDisk(programFolder.empty() ? os::currentFolder() : os::nativePath(programFolder));
    const std::string stored = INIFILE(childOnDisk(program, kOfficeSettingsName))
                                   .GETSTRING(kAddressFolderSection, kAddressFolderKey);
    std::string named = addressFolderEntry(stored, program);
    OfficeFolders office = officeFoldersWith(program, named);
    // Moved out only after officeFoldersWith has read it through a view. The caller gets the
    // folder the setting names even when that folder holds no table and office.address fell back
    // to the program folder.
    if (entry != nullptr) *entry = std::move(named);
    return office;
}

bool addressFolderConfirmed(const OfficeFolders& office) {
    // The list of confirmed places is consulted only for an address folder outside the program
    // folder; one inside, or none, passes at once.
    return !office.addressOutside() ||
           ConfirmedPlaces(office.tableFolders(), ConfirmedFor::DataFolders)
               .contains(office.address);
}

OfficeFolders officeFolders(std::string_view programFolder) {
    OfficeFolders office = officeFoldersNamed(programFolder);
    if (!addressFolderConfirmed(office)) office.address = office.program;
    return office;
}

HeldOffice::HeldOffice(OfficeFolders office) : paths_(std::move(office)) {
    std::string why;
    std::optional<os::Folder> program = os::Folder::openFollowing(paths_.program, &why);
    // Without the program folder nothing is held at all, not even an address folder outside it,
    // and every part carries the same reason.
    if (!program) {
        for (Part& each : parts_) each.refusal = why;
        return;
    }
    part(OfficePart::Program).folder = std::make_shared<const os::Folder>(std::move(*program));
    const os::Folder& root = *part(OfficePart::Program).folder;
    auto below = [&](OfficePart which, const std::string& relative) {
        Part& held = part(which);
        std::string refused;
        // Cleared so that an ENOENT left by an earlier call is not taken for this one; it tells a
        // missing folder from a refused one below.
        errno = 0;
        if (std::optional<os::Folder> folder = root.child(relative, &refused)) {
            held.folder = std::make_shared<const os::Folder>(std::move(*folder));
        } else {
            held.refusal = errno == ENOENT ? missingWords(paths_.path(which)) : refused;
        }
    };
    for (const OfficePart which : kBelowProgram) {
        const std::string relative = relativeBelow(paths_.program, paths_.path(which));
        if (!relative.empty()) below(which, relative);
    }
    if (!paths_.separateAddress()) {
        // Both parts share one handle, which is why held() leaves Address out in this case.
        part(OfficePart::Address).folder = part(OfficePart::Program).folder;
    } else if (const std::string relative = relativeBelow(paths_.program, paths_.address);
               !relative.empty()) {
        // An address folder inside the program folder is opened by its relative name
        // ("Adressdaten") like the other parts; only one outside is opened by its full path.
        below(OfficePart::Address, relative);
    } else if (std::optional<os::Folder> address =
                   os::Folder::openFollowing(paths_.address, &why)) {
        part(OfficePart::Address).folder = std::make_shared<const os::Folder>(std::move(*address));
    } else {
        part(OfficePart::Address).refusal = why;
    }
}

HeldOffice::Part& HeldOffice::part(OfficePart which) const {
    // The enumerator is the index, Program 0 to Mail 4, so a new OfficePart needs a larger parts_.
    // The reference can be written from const methods because parts_ is mutable; made() depends on
    // that.
    return parts_[static_cast<int>(which)];
}

const os::Folder* HeldOffice::folder(OfficePart which) const {
    // The pointer is good only while this office holds the part; shared() gives a handle that
    // outlives it.
    return part(which).folder.get();
}

std::shared_ptr<const os::Folder> HeldOffice::shared(OfficePart which) const {
    return part(which).folder;
}

const std::string& HeldOffice::refusal(OfficePart which) const {
    return part(which).refusal;
}

const os::Folder* HeldOffice::made(OfficePart which) const {
    Part& held = part(which);
    if (held.folder) return held.folder.get();
    const os::Folder* root = folder(OfficePart::Program);
    const std::string relative = relativeBelow(paths_.program, paths_.path(which));
    // Just a direct child of the program folder is made: "Texte" passes, while "Adressdaten/Neu"
    // or a folder outside gives nullptr.
    if (root == nullptr || relative.empty() || relative.find('/') != std::string::npos)
        return nullptr;
    std::optional<os::Folder> folder = root->childMade(relative);
    if (!folder) return nullptr;
    held.folder = std::make_shared<const os::Folder>(std::move(*folder));
    held.refusal.clear();
    // Every file act by path reaches the new folder as it is held from now on.
    if (heldOffice().get() == this) os::holdFolder({paths_.path(which), held.folder});
    return held.folder.get();
}

std::vector<std::pair<std::string, std::shared_ptr<const os::Folder>>> HeldOffice::held() const {
    std::vector<std::pair<std::string, std::shared_ptr<const os::Folder>>> out;
    for (const OfficePart which : {OfficePart::Program, OfficePart::Commission, OfficePart::Address,
                                   OfficePart::Texts, OfficePart::Mail}) {
        if (which == OfficePart::Address && !paths_.separateAddress()) continue;
        if (const std::shared_ptr<const os::Folder>& folder = part(which).folder)
            out.emplace_back(paths_.path(which), folder);
    }
    return out;
}

std::shared_ptr<const HeldOffice> holdOffice(const OfficeFolders& office) {
    auto held = std::make_shared<HeldOffice>(office);
    // The value store shares ownership with the pointer returned, so the office stays open when
    // the caller drops its own.
    SETGLOBAL(kHeldOfficeKey, rt::Value(rt::ObjectPtr(held)));
    std::vector<os::HeldFolder> folders;
    for (auto& [path, folder] : held->held()) folders.push_back({path, folder});
    os::holdFolders(std::move(folders));
    return held;
}

std::shared_ptr<const HeldOffice> heldOffice() {
    const rt::Value stored = GETGLOBAL(kHeldOfficeKey);
    if (!stored.isObject()) return nullptr;
    // An object of another class under this key gives nullptr, just as an empty entry does.
    return std::dynamic_pointer_cast<const HeldOffice>(stored.asObject());
}

void releaseOffice() {
    if (GETGLOBAL(kHeldOfficeKey).isObject()) SETGLOBAL(kHeldOfficeKey, rt::Value());
    // The empty list takes the place of the held folders; a handle someone still has from shared()
    // stays open until it is dropped.
    os::holdFolders({});
}

OfficeFolders officeOfRun(std::string_view programFolder) {
    const std::shared_ptr<const HeldOffice> held = heldOffice();
    const std::string program =
        folderOnDisk(programFolder.empty() ? os::currentFolder() : os::nativePath(programFolder));
    // Both sides are in the form folderOnDisk gives, so "/srv/buero/" finds the office held for
    // "/srv/buero". Any other program folder has its settings read afresh.
    if (held && held->paths().program == program) return held->paths();
    return officeFolders(program);
}

}  // namespace fw
