// The frame, page lookups and list refreshes the tabbed master-data windows share.
#include "framework/masterdatawindow.h"

#include <QIcon>
#include <QWidget>

#include <filesystem>

#include "framework/mendata.h"
#include "framework/tabstandard.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/bitmaps.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/modaldriver.h"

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

namespace {

// The page, and every panel on it, takes no typing. Its "OK - Schliessen" (PSHOK) stays, so that
// the window closes as the clerk is used to: with nothing typed it has nothing to save.
void holdReadOnly(gui::Window& window) {
    auto* data = dynamic_cast<DTAABSTRACT*>(&window);
    if (data == nullptr) return;
    data->SETREADONLY();
    if (gui::Control* ok = data->control("PSHOK")) ok->holdReadOnly(false);
}

}  // namespace

void MasterDataWindow::holdUnreadTable(const std::string& tablePath, const std::string& refusal) {
    unreadTable_ = std::filesystem::path(tablePath).filename().string();
    // A table a reorganisation holds is no unreadable table: the window goes as it is shown, so
    // that the clerk opens it afresh after the run.
    refused_ = !refusal.empty();
    setCaption(caption() + " - nur Ansicht: " + unreadTable_ +
               (refused_ ? " wird gerade reorganisiert" : " konnte nicht gelesen werden"));
    for (const TabPageEntry& tab : TABCONTROL().PAGES())
        if (tab.page != nullptr && !TABSTANDARD::isPlaceholder(tab.page)) holdReadOnly(*tab.page);
    TABCONTROL().onPageMade([](gui::Window& page) { holdReadOnly(page); });
}

void MasterDataWindow::show(gui::ShowState state) {
    DTAWINDOW::show(state);
    if (!tableUnread() || unreadTold_) return;
    unreadTold_ = true;
    if (refused_) {
        destroy();
        return;
    }
    gui::infoBox(this, "Hinweis",
                 "Die Datei " + unreadTable_ +
                     " konnte nicht gelesen werden.\r\nDas Fenster zeigt deshalb keine Daten "
                     "und nimmt keine Eingaben an, denn sie könnten nicht gespeichert werden.");
}

MainServerHolder::MainServerHolder() : db_(std::make_unique<dbf::DbServer>()) {}
MainServerHolder::~MainServerHolder() = default;

}  // namespace fw
