#pragma once
// DLGORTE: the further places, things or number plates of one contract (Vertrago.dbf),
// opened from the general contract page. Ends with 2 when the contract has further places.

#include "platform/gui/dialogwindow.h"

namespace dbf {
class DbServer;
}  // namespace dbf

namespace contracts {

class DLGORTE_VO : public gui::DialogWindow {
    TARVIK_COMMANDS
public:
    explicit DLGORTE_VO(gui::Window* owner);
};

class DLGORTE : public DLGORTE_VO {
    TARVIK_COMMANDS
public:
    // contracts: positioned on the contract row; places: the general page's Vertrago.dbf
    // server. Shown modally by the caller.
    DLGORTE(gui::Window* owner, dbf::DbServer& contracts, dbf::DbServer& places);
};

}  // namespace contracts
