// The frame, page lookups and list refreshes the tabbed master-data windows share.
#include "framework/masterdatawindow.h"

#include <QIcon>
#include <QWidget>

#include "framework/mendata.h"
#include "framework/tabstandard.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/datawindow.h"

namespace fw {

TARVIK_COMMAND_TABLE(MasterDataWindow, DTAWINDOW,
                     {"FENSTERSCHLIESSEN", &MasterDataWindow::FENSTERSCHLIESSEN},
                     {"REFRESHVERTRAEGE", &MasterDataWindow::REFRESHVERTRAEGE},
                     {"REFRESHDOKUMENTE", &MasterDataWindow::REFRESHDOKUMENTE})

MasterDataWindow::MasterDataWindow(gui::Window* owner, int id, const gui::FormSpec& form)
    : DTAWINDOW(owner, id) {
    registerTabStandard();
    gui::buildForm(*this, form);
    tabControl_ = control<TABSTANDARD>("TABCONTROL");
    setMenu(std::make_unique<MENDATA>(this));
    const QPixmap icon = gui::bitmap("ATARVIK");
    if (!icon.isNull() && frameWidget() != nullptr) frameWidget()->setWindowIcon(QIcon(icon));
}

void MasterDataWindow::addPages(const std::vector<PageRow>& rows) {
    TABCONTROL().addImage("FORMVIEW");
    TABCONTROL().addImage("BROWSEVIEW");
    ADDTABPAGES(TABCONTROL(), rows);
}

gui::Window* MasterDataWindow::currentPage() const {
    return TABCONTROL().CURRENTPAGE();
}

std::string MasterDataWindow::selectedTab() const {
    return TABCONTROL().SELECTEDSYMBOL();
}

gui::Window* MasterDataWindow::selectPage(std::string_view pageClass) {
    return TABCONTROL().SELECTPAGE(pageClass);
}

bool MasterDataWindow::forward(gui::Window* page, std::string_view method) {
    return TABSTANDARD::FORWARD(page, method);
}

void MasterDataWindow::FENSTERSCHLIESSEN() {
    if (!gui::writeEdits(*this)) return;
    destroy();
}

bool MasterDataWindow::QUERYCLOSE(const gui::Event& event) {
    if (!gui::writeEdits(*this)) return false;
    return DTAWINDOW::QUERYCLOSE(event);
}

void MasterDataWindow::REFRESHVERTRAEGE() {
    TABCONTROL().REFRESHLISTPAGE();
}

void MasterDataWindow::REFRESHDOKUMENTE() {
    REFRESHVERTRAEGE();
}

MainServerHolder::MainServerHolder() : db_(std::make_unique<dbf::DbServer>()) {}
MainServerHolder::~MainServerHolder() = default;

}  // namespace fw
