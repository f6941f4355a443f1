#pragma once
// How many processors this program may run on: the engine's large index builds spread work over
// threads only when there is more than one, since on a single processor a second thread only
// takes turns with the first one and adds the switching between them.

namespace dbf::detail {

// The processors of this program's affinity (taskset, a container's share), at least 1.
unsigned processorsForThisProgram();

}  // namespace dbf::detail
