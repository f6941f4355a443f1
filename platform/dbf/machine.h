#pragma once
// What the machine gives this program for a large index build: how many processors it may run
// on (a build spreads work over threads only when there is more than one: on a single processor
// a second thread only takes turns with the first one and adds the switching between them),
// which bit instructions are fast, and how much memory the machine has (a build takes a share of
// it at most).

#include <cstdint>

namespace dbf::detail {

// The processors of this program's affinity (taskset, a container's share), at least 1.
unsigned processorsForThisProgram();

// Whether the processor gathers and scatters the bits of a word under a mask (pext, pdep) at
// full speed: every one that has the instructions, except the older AMD ones, which take many
// cycles for each.
bool fastBitInstructions();

// The bytes of memory the machine has; 0 where the system does not say.
std::uint64_t memoryOfThisMachine();

}  // namespace dbf::detail
