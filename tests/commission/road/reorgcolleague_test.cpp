// Another workstation's reorganisation (the main program's over the program folder, the commission
// program's over its data folder), and a bookkeeper here who opens each window of the commission
// program while it runs and leaves the box he gets open for a while: each run ends completed,
// without the error box, because his windows hold none of its tables. TARVIK_REORG_ROUNDS sets how
// many rounds of both runs (one in the suite).

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "commission/shell/errorbox.h"
#include "commission/shell/winshell.h"
#include "framework/tableinuse.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modaldriver.h"
#include "platform/runtime/error.h"
#include "roadfixture.h"
#include "tests/support/atthescreen.h"
#include "tests/support/contractdata.h"
#include "tests/support/reorgkill.h"

namespace {

struct CommissionOpening {
    const char* name;
    void (prov::WINSHELL::*open)();
};

const CommissionOpening kCommissionOpenings[] = {
    {"Anwender", &prov::WINSHELL::STAMMANWENDER},
    {"Konten", &prov::WINSHELL::STAMMKONTO},
    {"Gesellschaften", &prov::WINSHELL::STAMMGESELL},
    {"Vermittler", &prov::WINSHELL::STAMMVERMITTLER},
    {"Provisionsschema", &prov::WINSHELL::STAMMAGENTURPROVISIONSSCHEMA},
    {"Provisionsabrechnungen", &prov::WINSHELL::ABRECHNUNGGESELLPA},
    {"Provisionseingang", &prov::WINSHELL::ABRECHNUNGGESELLPE},
    {"Vermittlerabrechnung", &prov::WINSHELL::ABRECHNUNGVERMITTLER},
    {"Auswertung", &prov::WINSHELL::ABRECHNUNGGESELLAUS},
    {"Stornoreserve", &prov::WINSHELL::EINSTELLUNGENSTORNORESERVE},
};

int reorganisationRounds() {
    const char* text = std::getenv("TARVIK_REORG_ROUNDS");
    return text != nullptr && std::atoi(text) > 0 ? std::atoi(text) : 1;
}

class ReorganisationBesideTheBookkeeper : public roadtest::CommissionRoad {
protected:
    void SetUp() override {
        CommissionRoad::SetUp();
        // As the program's start does: the office is the current folder.
        std::filesystem::current_path(program());
        schema::refuseTablesBeingReorganised();
        previousHandler_ = rt::setErrorHandler({});
        prov::installErrorBox();
    }
    void TearDown() override {
        rt::setErrorHandler(previousHandler_);
        dbf::dbSettings().openRefusal = nullptr;
        CommissionRoad::TearDown();
    }

private:
    rt::ErrorHandler previousHandler_;
};

TEST_F(ReorganisationBesideTheBookkeeper, EveryWindowOpenedDuringEitherRunLeavesItWhole) {
    // Tables large enough that each run lasts a while: the main program's contracts and the
    // commission program's lines.
    testdata::ContractDataSpec contracts;
    contracts.contracts = 3000;
    contracts.customers = 2;
    testdata::buildContractData(program(), contracts);
    {
        dbf::DbServer lines;
        ASSERT_TRUE(lines.open(data() + "TabProZ.dbf", false));
        for (int n = 1; n <= 3000; ++n) {
            ASSERT_TRUE(lines.append());
            lines.fieldPut("BelegID", rt::Value(double(n % 40 + 1)));
            lines.fieldPut("V_Nr", rt::Value(double(n)));
        }
        ASSERT_TRUE(lines.close());
    }
    const std::pair<const char*, std::string> runs[] = {{"main", program()},
                                                        {"commission", data()}};
    int refusals = 0;
    for (int round = 0; round < reorganisationRounds(); ++round) {
        for (const auto& [program, folder] : runs) {
            SCOPED_TRACE(program);
            reorgkill::BackgroundRun run(program, folder, "Voll");
            const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
            while (run.running() && schema::officeReorganisedText({folder}).empty() &&
                   std::chrono::steady_clock::now() < until)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            testsupport::AtTheScreen bookkeeper;
            {
                const gui::ScopedModalDriver atTheScreen(bookkeeper);
                for (std::size_t n = 0; run.running();
                     n = (n + 1) % std::size(kCommissionOpenings)) {
                    const std::vector<gui::Window*> before = mainWindow().children();
                    (mainWindow().*kCommissionOpenings[n].open)();
                    processEvents();
                    for (gui::Window* w : std::vector<gui::Window*>(mainWindow().children()))
                        if (std::find(before.begin(), before.end(), w) == before.end() &&
                            !w->isDestroyed())
                            w->close();
                    processEvents();
                }
            }
            const reorgkill::Ended ended = run.wait();
            EXPECT_EQ(ended.exit, 0) << program << " run " << round + 1;
            refusals += int(bookkeeper.refusals.size());
            for (const std::string& text : bookkeeper.others)
                ADD_FAILURE() << "another box: " << text;
        }
    }
    EXPECT_GT(refusals, 0) << "the bookkeeper met the runs";
}

}  // namespace
