#pragma once
// ARRAYSERVERGRID: shows an ARRAYSERVER in the grid kit's browser (grid::Browser).
//
// The browser lists a grid::ArrayServer. The bridge keeps one beside the ARRAYSERVER with the
// same rows under the same record numbers and holds the two in step, both ways:
// - what the program does on the ARRAYSERVER (moves, field changes, appends, deletions,
//   SETDELETED) is repeated on the grid's server, so the grid shows it;
// - what the user does in the grid (choosing a row, editing a cell) is repeated on the
//   ARRAYSERVER, whose clients hear of it as of any move or change; a move its clients refuse
//   or a value it refuses takes the grid back.
// Rows flagged as deleted stay out of the grid while the ARRAYSERVER hides them. RECALL and
// RECALLALL tell nobody: after them, resync() shows the rows again.
//
// The ARRAYSERVER must outlive the bridge, and the bridge the browser's binding
// (Browser::Use(nullptr) first).

#include <cstdint>
#include <memory>

#include "framework/commission/arrayserver.h"
#include "platform/grid/arrayserver.h"

namespace fwc {

class ARRAYSERVERGRID {
public:
    explicit ARRAYSERVERGRID(ARRAYSERVER& server);
    ~ARRAYSERVERGRID();
    ARRAYSERVERGRID(const ARRAYSERVERGRID&) = delete;
    ARRAYSERVERGRID& operator=(const ARRAYSERVERGRID&) = delete;

    // What the browser uses.
    grid::ArrayServer& gridServer() { return *mirror_; }
    ARRAYSERVER& server() { return server_; }
    // Takes every row, its deleted flag and the position over again.
    void resync();

private:
    class ServerSide;
    class GridSide;
    friend class ServerSide;
    friend class GridSide;

    // From the ARRAYSERVER to the grid's server.
    void copyRow(std::uint32_t recno);
    void followServer();
    void applyHiding();
    bool serverEvent(int code, const rt::Value& description);
    // From the grid's server to the ARRAYSERVER; false refuses the grid's move.
    bool gridEvent(int code, const rt::Value& description);

    ARRAYSERVER& server_;
    std::unique_ptr<grid::ArrayServer> mirror_;
    std::unique_ptr<ServerSide> serverSide_;
    std::unique_ptr<GridSide> gridSide_;
    // The last record the ARRAYSERVER stood on, whose row a move may have changed.
    std::uint32_t lastRecno_ = 0;
    // Set while one side repeats what the other did, so that it does not come back.
    bool repeating_ = false;
};

}  // namespace fwc
