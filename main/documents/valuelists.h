#pragma once
// The pick lists the documents' boxes offer, from the value store where the main window put
// them, else the program's fixed lists: the dispatch kinds (VERSANDART, beginning with "alle")
// and the lines of insurance (VERSSPARTE, beginning with "alle").

#include <string>
#include <vector>

namespace gui {
class ComboBox;
}

namespace documents {

std::vector<std::string> dispatchKinds();
std::vector<std::string> insuranceLines();
void fillBox(gui::ComboBox& box, const std::vector<std::string>& entries);

}  // namespace documents
