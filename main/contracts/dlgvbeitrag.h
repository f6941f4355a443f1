#pragma once
// DLGVBEITRAG: the premium dialog of one contract (premium, payment period, discounts,
// surcharges, tax, collection and commission data), opened from the general contract page.

#include <string>

#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace contracts {

class DLGVBEITRAG_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGVBEITRAG_VO(gui::Window* owner);
};

class DLGVBEITRAG : public DLGVBEITRAG_VO {
    TARVIK_COMMANDS
public:
    // contracts: positioned on the contract row; riskKey: characters 1 to 5 of the general
    // page's risk text, riskName: characters 7 to 51 of it. Shown modally by the caller.
    DLGVBEITRAG(gui::Window* owner, dbf::DbServer& contracts, const std::string& line,
                const std::string& insurer, const std::string& riskKey,
                const std::string& riskName);
};

}  // namespace contracts
