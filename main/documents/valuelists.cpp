// The dispatch kinds and lines the documents' pick lists offer, stored or the program's own.
#include "main/documents/valuelists.h"

#include "main/shell/globalstore.h"
#include "main/shell/sharedlists.h"
#include "platform/gui/combobox.h"

namespace documents {

namespace {

std::vector<std::string> listOf(const char* key, const rt::Value& fallback) {
    rt::Value list = GETSETGLOBAL(key);
    if (!list.isArray()) list = fallback;
    std::vector<std::string> entries;
    for (const rt::Value& v : *list.asArray())
        if (v.isString()) entries.push_back(v.asString());
    return entries;
}

}  // namespace

std::vector<std::string> dispatchKinds() {
    return listOf("VERSANDART", shell::versandartList());
}

std::vector<std::string> insuranceLines() {
    return listOf("VERSSPARTE", shell::versSparteList());
}

void fillBox(gui::ComboBox& box, const std::vector<std::string>& entries) {
    box.clear();
    for (const std::string& entry : entries) box.addItem(entry);
}

}  // namespace documents
