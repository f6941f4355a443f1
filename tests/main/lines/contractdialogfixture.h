#pragma once
// A fixture for the line pages inside the real contract dialog: a data folder built by the
// shared customer and contract data, the program's folders pointed at it, the classes the
// dialog needs registered (the line pages included), and helpers to open a contract, close
// the dialog with "&Schließen" through the modal script, read stored rows and save pictures.

#include <QApplication>
#include <QCoreApplication>
#include <QPixmap>
#include <QWidget>

#include <unistd.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/editclasses.h"
#include "framework/programpictures.h"
#include "main/contracts/dlgtabvertraege.h"
#include "main/contracts/linepages.h"
#include "main/contracts/verticalspinner.h"
#include "main/lines/lineclasses.h"
#include "main/shell/globalstore.h"
#include "main/shell/programvariables.h"
#include "main/shell/sharedlists.h"
#include "main/shell/shellpictures.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/datawindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/clock.h"
#include "platform/runtime/strings.h"
#include "tests/support/contractdata.h"
#include "tests/support/customerdata.h"

namespace linetest {

namespace fs = std::filesystem;

using Row = std::map<std::string, rt::Value>;

class ContractDialogFixture : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = (fs::path(::testing::TempDir()) /
                   ("line_" + std::to_string(getpid()) + "_" +
                    std::string(::testing::UnitTest::GetInstance()->current_test_info()->name())))
                      .string() +
                  "/";
        fs::remove_all(folder_);
        shell::resetProgramVariables();
        shell::resetGlobalStores();
        PROGRAMMPFAD = folder_;
        DATENPFAD = folder_;
        WAEHRUNGSANZEIGE = "EURO";
        clockGuard_ = std::make_unique<rt::ScopedClock>(clock_);
        fw::registerFrameworkPictures();
        fw::registerEditClasses();
        shell::registerShellPictures();
        contracts::registerSpinnerClass();
        lines::registerLineClasses();
        testdata::buildCustomerData(folder_, {12});
        spec_.customers = 12;
        spec_.focusContracts = 8;
        rows_ = testdata::buildContractData(folder_, spec_);
        GETSETGLOBAL("VERSSPARTE", shell::versSparteList());
        GETSETGLOBAL("VERTRAG", shell::vertragList());
        GETSETGLOBAL("VERSFENSTER2", shell::versFenster2List());
        EINLESENVERMITTLER();
        EINLESENGESELLSCHAFTEN();
        ASSERT_TRUE(addresses_.open(folder_ + "Adressen.dbf"));
        ASSERT_TRUE(addresses_.setIndex(folder_ + "Adressnr.ntx"));
        ASSERT_TRUE(table_.open(folder_ + "Vertrag.dbf"));
        ASSERT_TRUE(table_.setIndex(folder_ + "Vertrag.ntx"));
        host_ = std::make_unique<gui::DataWindow>();
    }
    void TearDown() override {
        host_.reset();
        QApplication::processEvents();
        table_.close();
        addresses_.close();
        clockGuard_.reset();
        shell::resetProgramVariables();
        shell::resetGlobalStores();
        fs::remove_all(folder_);
    }

    const testdata::Contract& contract(int number) const {
        return rows_.at(static_cast<std::size_t>(number - 1));
    }
    // The first contract of the line with an insurer (and, with glass, glass rows).
    int firstOf(const std::string& line, bool glass = false) const {
        for (const auto& c : rows_)
            if (c.line == line && !c.insurer.empty() && (!glass || c.glass)) return c.number;
        ADD_FAILURE() << "no contract of line " << line;
        return 1;
    }
    void position(int number) {
        table_.setOrder(0);
        for (table_.goTop(); !table_.eof(); table_.skip(1))
            if (table_.fieldGet("V_NR").asNumber() == number) break;
        ASSERT_FALSE(table_.eof()) << number;
        table_.setOrder(1);
        ASSERT_TRUE(addresses_.seek(rt::Value(contract(number).adressnr)));
        ASSERT_TRUE(addresses_.rlock());
        host_->use(&addresses_);
    }
    // Changes fields of the contract's row before the dialog opens.
    void prepareContract(int number, const std::vector<std::pair<const char*, rt::Value>>& fields) {
        position(number);
        for (const auto& [field, value] : fields) ASSERT_TRUE(table_.fieldPut(field, value));
        ASSERT_TRUE(table_.commit());
        table_.unlock();
    }
    std::unique_ptr<contracts::DLGTABVERTRAEGE> open(int number) {
        position(number);
        const testdata::Contract& c = contract(number);
        return std::make_unique<contracts::DLGTABVERTRAEGE>(
            host_.get(), table_, c.adressnr, c.nname, rt::makeDate(1970, 5, 5), c.line,
            double(number), rt::Symbol("ADRESS"), false);
    }
    // Shows the dialog modally and closes it with "&Schließen" after the action.
    static void closeWith(contracts::DLGTABVERTRAEGE& dialog,
                          const std::function<void(contracts::DLGTABVERTRAEGE&)>& before = {}) {
        gui::test::ModalScript script;
        script.expectDialog("DLGTABVERTRAEGE", [&](gui::DialogWindow& d) {
            if (before) before(static_cast<contracts::DLGTABVERTRAEGE&>(d));
            d.control<gui::PushButton>("PSHOK")->click();
        });
        dialog.show();
    }
    // The stored rows of a table that carry the contract number, read through a server of
    // their own; "#" holds the record number.
    std::vector<Row> rowsOf(const char* file, int number) const {
        std::vector<Row> rows;
        dbf::DbServer t;
        if (!t.open(folder_ + file)) return rows;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            if (t.fieldGet("V_NR").asNumber() != number) continue;
            Row row;
            for (int i = 1; i <= t.fCount(); ++i) row[t.fieldName(i)] = t.fieldGet(i);
            row["#"] = rt::Value(double(t.recNo()));
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // Writes fields into the stored rows of the contract.
    void writeRows(const char* file, int number,
                   const std::vector<std::pair<const char*, rt::Value>>& fields) const {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(folder_ + file));
        for (t.goTop(); !t.eof(); t.skip(1)) {
            if (t.fieldGet("V_NR").asNumber() != number) continue;
            for (const auto& [field, value] : fields) ASSERT_TRUE(t.fieldPut(field, value));
            ASSERT_TRUE(t.commit());
        }
    }
    static std::string text(const rt::Value& v) {
        return v.isString() ? rt::trim(v.asString()) : "";
    }
    // Shows the frame and makes it active, so that focus events flow.
    static void activate(QWidget* frame) {
        frame->show();
        QApplication::setActiveWindow(frame->window());
        QApplication::processEvents();
    }
    static void screenshot(QWidget* frame, const char* name) {
        QApplication::processEvents();
        const QPixmap shot = frame->grab();
        ASSERT_FALSE(shot.isNull());
        const fs::path out =
            fs::path(QCoreApplication::applicationDirPath().toStdString()).parent_path() /
            "screenshots" / name;
        fs::create_directories(out.parent_path());
        EXPECT_TRUE(shot.save(QString::fromStdString(out.string()), "PNG"));
    }

    std::string folder_;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};
    std::unique_ptr<rt::ScopedClock> clockGuard_;
    testdata::ContractDataSpec spec_;
    std::vector<testdata::Contract> rows_;
    dbf::DbServer addresses_;
    dbf::DbServer table_;
    std::unique_ptr<gui::DataWindow> host_;
};

}  // namespace linetest
