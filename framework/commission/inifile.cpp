// The commission INI file with its longer value limit, win.ini, and the program's INI helpers.

#include "framework/commission/inifile.h"

#include "platform/os/paths.h"
#include "platform/runtime/value.h"

namespace fwc {

INIFILE::INIFILE(std::string_view fileName) : fw::INIFILE(fileName, kIniValueLimit) {}

WININIFILE::WININIFILE() : INIFILE(os::joinPath(os::windowsFolder(), "win.ini")) {}

bool USUAL2LOGIC(const rt::Value& value) {
    // The number rule is the commission build's: exactly 1 is true (the framework's reader takes
    // every number but 0).
    if (value.isNumber()) return value.asNumber() == 1;
    return fw::USUAL2LOGIC(value);
}

std::vector<std::string> PSZ2ARRAY(std::string_view run) {
    std::vector<std::string> names;
    std::size_t pos = 0;
    while (pos < run.size()) {
        const std::size_t end = run.find('\0', pos);
        const std::string_view name =
            run.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (name.empty()) break;
        names.emplace_back(name);
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return names;
}

std::string CRYPT(std::string_view bytes) {
    return fw::CRYPT_INI(bytes);
}

std::string DECRYPT(std::string_view bytes) {
    return fw::DECRYPT_INI(bytes);
}

}  // namespace fwc
