// The browser that keeps its column layout in an INI file: which user actions make a layout
// pending, the question at the end, the entries written under the columns' positions, and the
// token list helpers.

#include "framework/commission/brwinifile.h"

#include <QApplication>
#include <QHeaderView>
#include <QTableView>

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/inifile.h"
#include "platform/grid/arrayserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/window.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"

namespace {

class BrowserWindow : public ::testing::Test {
protected:
    // The browser gets its data, file and section before the window is shown. Processing the
    // events lets the first layout finish, so that its own size changes are not mixed up with
    // those of a test.
    void SetUp() override {
        server_ = std::make_unique<grid::ArrayServer>(
            std::vector<grid::ArrayField>{{"NAME", 'C', 20}, {"ORT", 'C', 20}, {"PLZ", 'C', 5}},
            std::vector<std::vector<rt::Value>>{
                {rt::Value("Meier"), rt::Value("Kiel"), rt::Value("24103")}});
        window_.setClientSize({600, 300});
        browser_ = static_cast<fwc::BRWINIFILE*>(
            &window_.addControl(std::make_unique<fwc::BRWINIFILE>(window_, 100, "BROWSER")));
        browser_->setGeometry({0, 0, 600, 300});
        browser_->Use(server_.get());
        browser_->INIFILE(ini_);
        browser_->INISECTION("Kunden");
        window_.show();
        QApplication::processEvents();
    }

    QHeaderView* header() const { return browser_->view()->horizontalHeader(); }
    // The user's drag of a column border.
    void userResize(int column, int pixels) {
        // The browser counts a resize as the user's only with the mouse button down on the header,
        // so press and release enclose the change. Columns count from 1, header sections from 0.
        fwtest::mouse(header()->viewport(), QEvent::MouseButtonPress, {5, 5}, Qt::LeftButton);
        header()->resizeSection(column - 1, pixels);
        fwtest::mouse(header()->viewport(), QEvent::MouseButtonRelease, {5, 5}, Qt::LeftButton);
    }
    // Opens the file anew for each read, so it sees what was written and nothing the browser may
    // hold.
    std::string entry(int k) const {
        return fw::INIFILE(ini_).GETSTRING("Kunden", "Spalte" + std::to_string(k));
    }

    // The order of the members matters: ini_ is built from folder_, and window_ with its browser
    // is destroyed before server_, whose rows the browser shows.
    testsupport::ScratchFolder folder_;
    std::string ini_ = folder_ / "Layout.ini";
    std::unique_ptr<grid::ArrayServer> server_;
    gui::Window window_;
    fwc::BRWINIFILE* browser_ = nullptr;
};

TEST_F(BrowserWindow, WithoutUserChangesNothingIsAskedOrWritten) {
    EXPECT_FALSE(browser_->SAVESETTING());
    header()->resizeSection(0, 150);  // the program's own layout does not count
    EXPECT_FALSE(browser_->SAVESETTING());
    browser_->DESTROY();  // no box expected
    EXPECT_FALSE(std::filesystem::exists(ini_));
}

TEST_F(BrowserWindow, AMovedColumnTakesItsEntryToItsNewKey) {
    // The uneven blanks are deliberate: rewriting an entry trims its tokens. The fourth token,
    // links, must survive a change of the third.
    fw::INIFILE(ini_)
        .WRITESTRING("Kunden", "Spalte1", "NAME ,  Name, 10")
        .WRITESTRING("Kunden", "Spalte2", "ORT, Ort, 20, links");
    userResize(1, 120);
    EXPECT_TRUE(browser_->SAVESETTING());
    // Columns 1 and 2 move to positions 2 and 3. Each entry is looked up under the column's old
    // number and written under its new position, so the old texts are needed before their keys are
    // overwritten.
    header()->moveSection(2, 0);  // the user drags the third column to the front
    EXPECT_EQ(browser_->visualPosition(3), 1);

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Yes, "Browser-Konfiguration in Sektion [KUNDEN] sichern?");
    browser_->DESTROY();
    ASSERT_EQ(script.shown().size(), 1u);
    EXPECT_EQ(script.shown()[0].title, "Browser in " + rt::upper(ini_));

    // The stored width is the column's width less 2, so the 120 pixels set above appear as 118.
    const int w2 = browser_->columnWidth(2);
    const int w3 = browser_->columnWidth(3);
    // No entry under key 3: an empty first token, the width appended as the second.
    EXPECT_EQ(entry(1), ", " + std::to_string(w3 - 2));
    EXPECT_EQ(entry(2), "NAME, Name, 118");
    EXPECT_EQ(entry(3), "ORT, Ort, " + std::to_string(w2 - 2) + ", links");
    // Saving clears the pending mark.
    EXPECT_FALSE(browser_->SAVESETTING());
}

TEST_F(BrowserWindow, DecliningDropsTheLayout) {
    userResize(2, 90);
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::No);
    browser_->DESTROY();
    EXPECT_FALSE(std::filesystem::exists(ini_));
    // After a No the layout still counts as changed; what prevents a second question is that
    // DESTROY asks only once.
    EXPECT_TRUE(browser_->SAVESETTING());
    browser_->DESTROY();  // once only: no second question
}

TEST(fwwinCHANGETOKEN, ReplacesOrAppendsTrimmedTokens) {
    struct Case {
        const char* list;
        int number;
        const char* token;
        const char* separator;
        const char* expected;
    };
    // A number beyond the end appends one token and fills no gap: 5 on a list of two makes a
    // third. An empty list counts as one empty token, so 98 becomes the second and the result
    // starts with the separator. Every result is joined with separator and blank, whatever the
    // spacing before.
    const Case cases[] = {
        {"a,b,c", 2, "X", ",", "a, X, c"}, {" a , b ", 5, "X", ",", "a, b, X"},
        {"", 3, "98", ",", ", 98"},        {"a, b, c, d, e", 3, "7", ",", "a, b, 7, d, e"},
        {"a;b", 1, "Z", ";", "Z; b"},      {"a", 1, "b", ",", "b"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fwc::CHANGETOKEN(c.list, c.number, c.token, c.separator), c.expected) << c.list;
    // Given a pointer, the function changes the caller's list as well as returning it; the
    // separator defaults to a comma.
    std::string list = "x,y";
    EXPECT_EQ(fwc::CHANGETOKEN(&list, 2, "z"), "x, z");
    EXPECT_EQ(list, "x, z");
}

TEST(fwwinARRAY2STRING, JoinsWithSeparatorAndBlank) {
    EXPECT_EQ(fwc::ARRAY2STRING({"a", "b", "c"}, ","), "a, b, c");
    EXPECT_EQ(fwc::ARRAY2STRING({"a"}, ","), "a");
    // An empty last item keeps its separator and blank, so the number of tokens can still be read
    // from the text.
    EXPECT_EQ(fwc::ARRAY2STRING({"a", ""}, ";"), "a; ");
    EXPECT_EQ(fwc::ARRAY2STRING({}, ","), "");
}

}  // namespace
