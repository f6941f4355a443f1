#pragma once
// MENMARKIERUNG: the context menu of the grids whose rows carry a mark (the insurer and broker
// agreements). Choosing an item runs the method of the item's command name on the window that
// owns the grid: PSHMARK, PSHDEMARK, PSHMARKALL or PSHDEMARKALL.

#include "platform/gui/menu.h"

namespace prov {

class MENMARKIERUNG_VO : public gui::Menu {
public:
    MENMARKIERUNG_VO();
};

class MENMARKIERUNG : public MENMARKIERUNG_VO {
public:
    static constexpr int kMark = 911;
    static constexpr int kDemark = 912;
    static constexpr int kMarkAll = 914;
    static constexpr int kDemarkAll = 915;
};

}  // namespace prov
