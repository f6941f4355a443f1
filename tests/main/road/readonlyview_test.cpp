// Two workstations on one customer, each a program of its own: the clerk whose customer window
// only shows the customer another workstation edits ("nur Ansicht") changes nothing, whatever he
// types into its pages or presses. The table stays byte for byte as it was, no technical error
// window opens and no error log is written, what is refused is said in German words, and the
// window stays on the customer it showed. (The contract page's own lock message, after which the
// window stays on the customer too, is tested with the contract page.)

#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <QApplication>
#include <QTest>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <optional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "framework/tabstandard.h"
#include "main/calendar/calendarrules.h"
#include "main/calendar/dtatermin.h"
#include "main/calendar/dtatermin1.h"
#include "main/calendar/rightclick.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/shell/app.h"
#include "main/shell/globalstore.h"
#include "main/shell/winshell.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "platform/gui/control.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/radiobutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/road/roadtest.h"
#include "tests/support/childprocesses.h"
#include "tests/support/customerdata.h"
#include "tests/support/storedrecord.h"
#include "tests/support/typing.h"

namespace {

// Another program on the folder that edits the customer: it holds the record's lock (the byte
// every xBase program locks for it) until told, and then lets go without writing. It opens the
// table file of its own and shares nothing of this program.
class EditingWorkstation {
public:
    EditingWorkstation(const std::string& table, std::uint32_t record)
        : child_([&](int in, int out) { return run(table, record, in, out); }) {}
    bool holdsLock() { return child_.hear() == 'L'; }
    int release() {
        child_.tell('G');
        return child_.finish();
    }

private:
    static int run(const std::string& table, std::uint32_t record, int in, int out) {
        const int fd = ::open(table.c_str(), O_RDWR);
        if (fd < 0) return 1;
        struct flock lock {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        lock.l_start = off_t(1000000000) + off_t(record);
        lock.l_len = 1;
        if (::fcntl(fd, F_OFD_SETLK, &lock) != 0) return 2;
        char c = 'L';
        if (::write(out, &c, 1) != 1 || ::read(in, &c, 1) != 1) return 3;
        return ::close(fd) == 0 ? 0 : 4;
    }

    testsupport::PipedChild child_;
};

std::string bytesOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ReadOnlyView : public roadtest::RoadTest {
protected:
    void SetUp() override {
        RoadTest::SetUp();
        customers_ = testdata::buildCustomerData(folder().string() + "/",
                                                 {.customers = 5, .contractsEach = 1});
        // A person with every field filled: the family page shows a partner.
        for (const testdata::Customer& c : customers_)
            if (!c.firm && !c.sparse && person_ == nullptr) person_ = &c;
        ASSERT_NE(person_, nullptr);
        main_ = &startPastSettings();
        std::uint32_t record = 0;
        {
            dbf::DbServer table;
            ASSERT_TRUE(table.open(file("Adressen.dbf")));
            ASSERT_TRUE(table.setIndex(file("Adressnr.ntx")));
            ASSERT_TRUE(table.seek(rt::Value(person_->number)));
            record = table.recNo();
        }
        other_ = std::make_unique<EditingWorkstation>(file("Adressen.dbf"), record);
        ASSERT_TRUE(other_->holdsLock());
    }

    // The table files of the customers, as they stand.
    std::vector<std::string> customerFiles() const {
        std::vector<std::string> files;
        for (const char* name : {"Adressen.dbf", "Adressen.dbt", "Adressnr.ntx", "Adrename.ntx",
                                 "Adresplz.ntx", "Adresstr.ntx", "Adresort.ntx"})
            if (std::filesystem::exists(folder() / name)) files.push_back(bytesOf(folder() / name));
        return files;
    }

    std::vector<std::string> recordOf(const std::string& number) const {
        return testsupport::storedRecord(file("Adressen.dbf"), file("Adressnr.ntx"), number);
    }

    // The error logs the technical error window leaves ("…E23").
    std::vector<std::string> errorLogs() const {
        static const std::regex log(R"(.*\.E[0-9][0-9])", std::regex::icase);
        std::vector<std::string> logs;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(folder()))
            if (std::regex_match(entry.path().filename().string(), log))
                logs.push_back(entry.path().string());
        return logs;
    }

    // The page and every panel on it.
    static void windowsOf(gui::Window& page, std::vector<gui::Window*>& all) {
        all.push_back(&page);
        for (gui::Window* w : page.children())
            if (!w->isDestroyed() && w->placement() == gui::Placement::Embedded) windowsOf(*w, all);
    }

    // Whether a check box or radio button shows its tick; nothing for other controls.
    static std::optional<bool> tickOf(const gui::Control& c) {
        if (const auto* box = dynamic_cast<const gui::CheckBox*>(&c)) return box->isChecked();
        if (const auto* radio = dynamic_cast<const gui::RadioButton*>(&c))
            return radio->isChecked();
        return std::nullopt;
    }

    // The clerk works every control of the page as he would to change it: types into each edit
    // and combo box and leaves it with Tab, picks an entry of each list, clicks each check box,
    // radio button and push button (but "OK - Schliessen"). Each control still shows what it
    // showed before: the view takes no typing, no choice and no tick, also none that would only
    // be lost when the record is not written.
    static void workEveryControl(gui::Window& page) {
        std::vector<gui::Window*> windows;
        windowsOf(page, windows);
        for (gui::Window* w : windows) {
            for (gui::Control* c : w->controls()) {
                if (!c->isVisible() || c->name() == "PSHOK") continue;
                SCOPED_TRACE(page.className() + " " + c->name());
                QWidget* widget = c->widget();
                const std::string shown = c->text();
                const std::optional<bool> ticked = tickOf(*c);
                if (c->isEdit() || (c->kind() == gui::ControlKind::ComboBox &&
                                    static_cast<gui::ComboBox*>(c)->isEditable())) {
                    testsupport::typeInto(*w, c->name().c_str(), "^EXy^T");
                } else if (auto* list = dynamic_cast<gui::ComboBox*>(c)) {
                    list->chooseItem(list->itemCount() - 1);
                } else if (ticked) {
                    QTest::mouseClick(widget, Qt::LeftButton);
                } else if (auto* button = dynamic_cast<gui::PushButton*>(c)) {
                    button->click();
                }
                processEvents();
                if (c->kind() != gui::ControlKind::PushButton) {
                    EXPECT_EQ(c->text(), shown);
                }
                EXPECT_EQ(tickOf(*c), ticked);
            }
        }
    }

    void TearDown() override {
        if (other_) {
            EXPECT_EQ(other_->release(), 0);
        }
        RoadTest::TearDown();
    }

    std::vector<testdata::Customer> customers_;
    const testdata::Customer* person_ = nullptr;
    std::unique_ptr<EditingWorkstation> other_;
    WINSHELL* main_ = nullptr;
};

TEST_F(ReadOnlyView, TheClerkWhoOnlyLooksChangesNothingWhateverHeTypesOrPresses) {
    const testdata::Customer* person = person_;
    const std::vector<std::string> before = customerFiles();

    {
        // Every box the view shows is expected here, in order; anything else (the technical
        // error window above all) fails the test.
        gui::test::ModalScript script;
        GETSETGLOBAL("GESELLADRESSNR", person->number);
        main_->DATEIADRESSEN();
        processEvents();
        auto* window = dynamic_cast<DTAADRESS*>(main_->FINDCHILDCLASS("DTAADRESS"));
        ASSERT_NE(window, nullptr);
        const auto showsTheCustomerReadOnly = [&] {
            EXPECT_TRUE(window->lockedElsewhere());
            EXPECT_NE(window->caption().find(customers::kLockedElsewhereCaption), std::string::npos)
                << window->caption();
            EXPECT_EQ(window->DB()->fieldGet("ADRESSNR").asString(), person->number);
        };
        showsTheCustomerReadOnly();

        // Every page of the customer, chosen as the clerk chooses it, and every control on it.
        for (const char* tab : {"TABADRESS1", "TABFIRMA", "TABFAMILIE", "TABBETRIEB", "TABBANK",
                                "TABSTEUERBERATER", "TABNOTIZ", "TABBROWSER", "TABADRESS1"}) {
            window->TABCONTROL().chooseTab(tab);
            processEvents();
            gui::Window* page = window->TABCONTROL().GETPAGESYM(tab);
            ASSERT_NE(page, nullptr) << tab;
            workEveryControl(*page);
            showsTheCustomerReadOnly();
        }

        // The window keeps trying to take the lock meanwhile: what the pages showed is not
        // written by its tries either.
        const auto until = std::chrono::steady_clock::now() +
                           std::chrono::milliseconds(3 * TABADRESS1::kLockRetryMilliseconds);
        while (std::chrono::steady_clock::now() < until)
            QApplication::processEvents(QEventLoop::AllEvents, 50);
        showsTheCustomerReadOnly();

        // The toolbar's delete is refused in words.
        script.expectBox(gui::BoxAnswer::Ok, "an einem anderen Arbeitsplatz bearbeitet");
        window->runCommand("DATENSATZLOESCHEN");
        processEvents();
        showsTheCustomerReadOnly();

        // "OK - Schliessen" closes the window, writing nothing.
        gui::Window* address = window->TABCONTROL().GETPAGESYM("TABADRESS1");
        ASSERT_NE(address, nullptr);
        address->control<gui::PushButton>("PSHOK")->click();
        processEvents();
        EXPECT_EQ(main_->FINDCHILDCLASS("DTAADRESS"), nullptr) << "the window closed";
        EXPECT_EQ(script.shown().size(), 1u);
    }

    EXPECT_EQ(std::exchange(other_, nullptr)->release(), 0);
    EXPECT_TRUE(customerFiles() == before) << "the customer tables were changed";
    EXPECT_EQ(errorLogs(), std::vector<std::string>{});
}

// The clerk comes from another customer, a firm, to the one another workstation edits, as the
// quick search hands him over: the calendar opened from the view and its right mouse button on
// an hour of today enter the customer the view shows, and his record stays as it was.
TEST_F(ReadOnlyView, TheCalendarOpenedFromTheViewEntersTheCustomerItShows) {
    const testdata::Customer* firm = nullptr;
    for (const testdata::Customer& c : customers_) {
        if (c.firm && firm == nullptr) firm = &c;
    }
    ASSERT_NE(firm, nullptr);
    const std::vector<std::string> before = recordOf(person_->number);

    gui::test::ModalScript script;
    GETSETGLOBAL("GESELLADRESSNR", firm->number);
    main_->DATEIADRESSEN();
    processEvents();
    auto* window = dynamic_cast<DTAADRESS*>(main_->FINDCHILDCLASS("DTAADRESS"));
    ASSERT_NE(window, nullptr);
    ASSERT_FALSE(window->lockedElsewhere());
    GETSETGLOBAL("GESELLADRESSNR", person_->number);
    main_->DATEIADRESSEN();
    processEvents();
    ASSERT_TRUE(window->lockedElsewhere());
    ASSERT_EQ(window->DB()->fieldGet("ADRESSNR").asString(), person_->number);

    window->runCommand("DATEITERMIN");
    processEvents();
    auto* planner = dynamic_cast<DTATERMIN*>(main_->FINDCHILDCLASS("DTATERMIN"));
    ASSERT_NE(planner, nullptr);
    auto* slot = planner->dayPlanner()->control<calendar::SLERIGHTTERMIN>("TERMIN10");
    ASSERT_NE(slot, nullptr);
    gui::MouseEvent right;
    right.button = gui::MouseButton::Right;
    slot->MOUSEBUTTONDOWN(right);
    const std::string entered =
        person_->kennz + " " + person_->number + " " + person_->vname + " " + person_->nname;
    EXPECT_EQ(slot->text(), entered);
    dbf::DbServer days;
    ASSERT_TRUE(calendar::openDeclared(days, folder().string() + "/", "Datermin.dbf"));
    ASSERT_TRUE(days.seek(rt::Value(rt::makeDate(2026, 3, 17))));
    EXPECT_EQ(rt::trim(days.fieldGet("TERMIN10").asString()), entered);
    days.close();
    EXPECT_TRUE(script.shown().empty());

    planner->destroy();
    window->destroy();
    processEvents();
    EXPECT_EQ(recordOf(person_->number), before);
}

}  // namespace
