#pragma once
// The states a contract can be in (VERTRAG of Vertrag.dbf), in the order every list of both
// programs offers them: the contract lists' filters, the evaluations, the allocation's filter and
// the commission program's state checklist.

#include <span>

namespace fw {

std::span<const char* const> contractStates();

}  // namespace fw
