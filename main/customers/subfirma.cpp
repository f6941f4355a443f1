// The firm page's contact list: a grid over the contact-person server the page hands it.
#include "main/customers/subfirma.h"

#include "framework/columncaptions.h"
#include "framework/maintables.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/grid/column.h"
#include "platform/gui/control.h"

namespace customers {

namespace {

constexpr gui::FormSpec kSubfirmaForm{.name = "SubFirma",
                                      .caption = "DataWindow Caption",
                                      .width = 408,
                                      .height = 84,
                                      .font = {"MS Sans Serif", 8}};

}  // namespace

TARVIK_COMMAND_TABLE(SUBFIRMA, fw::SUBWINDOW)

const gui::FormSpec& SUBFIRMA::form() {
    return kSubfirmaForm;
}

SUBFIRMA::SUBFIRMA(gui::Window* owner, int place) : fw::SUBWINDOW(owner) {
    gui::buildForm(*this, kSubfirmaForm);
    // The browse view: a grid over the whole surface, as large as the place it covers.
    gui::Control* holder = owner != nullptr ? owner->control(place) : nullptr;
    if (holder != nullptr) {
        setOrigin(holder->origin());
        setClientSize(holder->size());
        holder->hide();
    }
    auto grid = std::make_unique<grid::Browser>(*this, 1, "BROWSER");
    browser_ = &static_cast<grid::Browser&>(addControl(std::move(grid)));
    const gui::Size size = clientSize();
    browser_->setGeometry(gui::Rect{0, 0, size.width, size.height});
    browser_->Editable(false);
}

SUBFIRMA::~SUBFIRMA() {
    browser_->Use(static_cast<dbf::DbServer*>(nullptr));
}

void SUBFIRMA::USE(dbf::DbServer* server) {
    use(server);
    browser_->Use(server);
    // The columns are headed with the words the contact dialog and the address page use, never
    // with the fields' names.
    const schema::TableDecl* contacts = schema::captionedTable("AdressG.dbf");
    for (grid::Column* column : browser_->ColumnList())
        column->Caption(fw::columnCaption(contacts, column->source()));
}

void SUBFIRMA::SETSTANDARDSTYLE(int) {
    browser_->Editable(false);
    browser_->GridInEmptyArea(false);
}

void SUBFIRMA::REFRESHBROWSER() {
    if (browser_->server() != nullptr) browser_->Refresh();
}

}  // namespace customers
