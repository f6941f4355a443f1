// The customer window's read-only view ("nur Ansicht") of a customer another workstation has
// open: what the clerk does from it goes to the customer it shows. The letter written from the
// toolbar is to him, named and numbered after him and filed under him in the document register;
// the calendar's address memory, the document owner and the broker window name him; "Neu" makes
// a new customer. His record itself stays as the other workstation has it.

#include <filesystem>
#include <string>
#include <vector>

#include <QTextDocument>
#include <QTextEdit>

#include "framework/buildcontext.h"
#include "main/customers/dtaadress.h"
#include "main/customers/tabadress1.h"
#include "main/documents/childmenu.h"
#include "main/documents/rtfeditor.h"
#include "main/schema/builders.h"
#include "main/shell/globalstore.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/combobox.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/menu.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/strings.h"
#include "tests/main/customers/customertest.h"
#include "tests/support/storedrecord.h"
#include "tests/support/typing.h"

namespace {

class CustomerView : public custtest::CustomerTest {
protected:
    void SetUp() override {
        CustomerTest::SetUp();
        useTextsFolder();
        build(8);
        const schema::BuildContext ctx{.programFolder = folder_, .addressFolder = folder_};
        schema::DOKNAMENDBF(ctx, "Voll");
        schema::DOKUMENTEDBF(ctx, "Voll");
        // A firm, and the person after it in number order, whom the other workstation edits.
        for (std::size_t i = 0; i + 1 < customers_.size(); ++i) {
            if (customers_[i].firm && !customers_[i + 1].firm) {
                firm_ = customers_[i];
                person_ = customers_[i + 1];
                break;
            }
        }
        ASSERT_FALSE(person_.number.empty());
        ASSERT_TRUE(other_.open(file("Adressen.dbf")));
        ASSERT_TRUE(other_.setIndex(file("Adressnr.ntx")));
        ASSERT_TRUE(other_.seek(rt::Value(person_.number)));
        ASSERT_TRUE(other_.rlock());
        personBefore_ = recordOf(person_.number);
    }
    void TearDown() override {
        CustomerTest::TearDown();
        other_.close();
    }

    // The window on the firm, editable, then one step on to the person, shown read-only.
    void viewThePerson() {
        GETSETGLOBAL("GESELLADRESSNR", firm_.number);
        openWindow();
        ASSERT_FALSE(page().readOnlyShown());
        ownCaption_ = window_->caption();
        window_->runCommand("SKIPNEXT");
        ASSERT_EQ(window_->DB()->fieldGet("ADRESSNR").asString(), person_.number);
        ASSERT_TRUE(page().readOnlyShown());
        ASSERT_TRUE(window_->lockedElsewhere());
    }

    std::vector<std::string> recordOf(const std::string& number) const {
        return testsupport::storedRecord(file("Adressen.dbf"), file("Adressnr.ntx"), number);
    }

    documents::RTFEDITOR* editor() const {
        for (gui::Window* child : window_->children())
            if (auto* e = dynamic_cast<documents::RTFEDITOR*>(child))
                if (!e->isDestroyed()) return e;
        return nullptr;
    }

    dbf::DbServer other_;  // the other workstation, holding the person's record
    testdata::Customer firm_;
    testdata::Customer person_;
    std::vector<std::string> personBefore_;
    std::string ownCaption_;
};

TEST_F(CustomerView, WhatTheViewHandsOnNamesTheCustomerItShows) {
    viewThePerson();
    EXPECT_EQ(GETSETGLOBAL("TERMINADRESSE").asString(),
              person_.kennz + " " + person_.number + " " + person_.vname + " " + person_.nname);
    EXPECT_EQ(GETSETGLOBAL("DOKAUFRUF").asString(), "K" + person_.number);
    EXPECT_EQ(
        GETSETGLOBAL("DOKNAMENEU").asString(),
        "K" + person_.number + person_.vname.substr(0, 1) + person_.nname.substr(0, 1) + "2026");
    EXPECT_EQ(GETSETGLOBAL("VERMITTLERADRESSE").asString(),
              value(person_.number, "VERMITTNR").asString());
}

TEST_F(CustomerView, TheLetterFromTheViewIsNamedAndFiledUnderTheCustomerItShows) {
    viewThePerson();
    gui::test::ModalScript script;
    script.expectDialog("Interessenten und Kunden", [](gui::DialogWindow& d) {
        d.control<gui::PushButton>("PSHPREVIEW")->click();
    });
    window_->runCommand("DATEITEXTVERARBEITUNG");
    documents::RTFEDITOR* letter = editor();
    ASSERT_NE(letter, nullptr);
    const std::string text = letter->ORICHEDIT()->document()->toPlainText().toStdString();
    EXPECT_NE(text.find(person_.nname), std::string::npos) << text;

    // Saved under the name it proposes, the letter is filed with the customer the dialog offers.
    letter->ORICHEDIT()->edit().insertPlainText("Bitte rufen Sie mich an. ");
    const std::string name = letter->CDOKNAME();
    EXPECT_EQ(name, person_.number + person_.vname.substr(0, 1) + person_.nname.substr(0, 1) +
                        "2026_0001");
    const std::string path = folder_ + letter->CDOKFOLDER() + name + ".RTF";
    script.expectSaveFile(path).expectDialog("DLGDATEIINFO", [&](gui::DialogWindow& d) {
        EXPECT_NE(d.control<gui::ComboBox>("CMBKUNDENNAME")->text().find(person_.number),
                  std::string::npos)
            << d.control<gui::ComboBox>("CMBKUNDENNAME")->text();
        d.control<gui::PushButton>("PSHOK")->click();
    });
    ASSERT_TRUE(letter->menu()->choose(documents::cmd::SpeichernAls));
    EXPECT_TRUE(std::filesystem::exists(path));
    letter->destroy();

    dbf::DbServer filed;
    ASSERT_TRUE(filed.open(file("DokVW.dbf")));
    filed.goTop();
    ASSERT_FALSE(filed.eof());
    EXPECT_EQ(filed.fieldGet("ADRESSNR").asString(), person_.number);
    EXPECT_EQ(rt::trim(filed.fieldGet("DOKNAME").asString()), name + ".RTF");
    filed.skip(1);
    EXPECT_TRUE(filed.eof()) << "one document";
    EXPECT_EQ(recordOf(person_.number), personBefore_);
}

TEST_F(CustomerView, NewInTheViewMakesANewCustomerAndLeavesTheShownOneAlone) {
    viewThePerson();
    gui::test::ModalScript script;
    window_->runCommand("DATENSATZNEU");
    EXPECT_TRUE(script.shown().empty());
    const std::string number = window_->DB()->fieldGet("ADRESSNR").asString();
    EXPECT_EQ(number, std::to_string(200001 + customers_.size()));
    EXPECT_FALSE(page().readOnlyShown());
    EXPECT_FALSE(window_->lockedElsewhere());
    EXPECT_EQ(window_->caption(), ownCaption_);
    testsupport::typeInto(page(), "NNAME", "Neumann^T");
    page().PSHOK();
    window_ = nullptr;
    EXPECT_EQ(field(number, "NNAME"), "Neumann");
    EXPECT_EQ(recordOf(person_.number), personBefore_);
}

}  // namespace
