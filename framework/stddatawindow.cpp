// The plain viewer of any DBF table that the main window's open-file command opens.
#include "framework/stddatawindow.h"

#include <algorithm>

#include "framework/mendata.h"
#include "framework/tablebrowseview.h"
#include "platform/dbf/dbserver.h"

namespace fw {

namespace {

// The viewer has no form to give it a size: it takes three quarters of the area it opens in,
// and never less than a few rows of a few columns.
gui::Size viewerSize(gui::Size area) {
    return {std::max(480, area.width * 3 / 4), std::max(320, area.height * 3 / 4)};
}

}  // namespace

TARVIK_COMMAND_TABLE(STDDATAWINDOW, gui::DataWindow, {"DATEIENDE", &STDDATAWINDOW::DATEIENDE},
                     {"DATENSATZLOESCHEN", &STDDATAWINDOW::DATENSATZLOESCHEN},
                     {"FENSTERSCHLIESSEN", &STDDATAWINDOW::FENSTERSCHLIESSEN})

STDDATAWINDOW::STDDATAWINDOW(gui::Window* owner, std::string_view fileName, bool readOnly,
                             dbf::DbServer* server)
    : gui::DataWindow(owner) {
    setMenu(std::make_unique<MENDATA>(this));
    if (server == nullptr) {
        own_ = std::make_unique<dbf::DbServer>();
        if (own_->open(std::string(fileName), std::nullopt, readOnly)) server = own_.get();
    }
    if (server != nullptr) {
        use(server);
        setBrowser(new TableBrowseView(server));
    }
    setCaption("Anzeige DBF: " + std::string(fileName));
    setSize(viewerSize(areaSize()));
}

// The browse view and the binding let go of the table before a table of the viewer's own goes.
STDDATAWINDOW::~STDDATAWINDOW() {
    setBrowser(nullptr);
    use(nullptr);
}

void STDDATAWINDOW::DATEIENDE() {
    if (dbf::DbServer* s = server()) s->close();
    close();
}

void STDDATAWINDOW::DATENSATZLOESCHEN() {
    dbf::DbServer* s = server();
    if (s == nullptr || !s->used()) return;
    s->deleteRecord();
    s->skip(1);
}

void STDDATAWINDOW::FENSTERSCHLIESSEN() {
    DATEIENDE();
}

}  // namespace fw
