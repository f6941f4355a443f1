#pragma once
// The cover order by name (RPTDECKUNGSAUFTRAG), for the cover-order dialog of the contracts.

namespace reports {

void registerCoverOrder();

}  // namespace reports
