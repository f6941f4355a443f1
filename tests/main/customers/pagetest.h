#pragma once
// Support for the tests of the customer window's data pages: a real Adressen.dbf built by the
// schema's builder in a scratch folder, records appended with given fields, and a data window
// that offers that table as its DB and makes its pages by class name through its tab control,
// as the customer window does.

#include <QApplication>

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "framework/dbowner.h"
#include "framework/dtawindow.h"
#include "framework/programpictures.h"
#include "framework/tabstandard.h"
#include "main/customers/pagesregistry.h"
#include "framework/buildcontext.h"
#include "framework/tablebuilder.h"
#include "main/schema/tabledecl.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/commandtable.h"
#include "platform/gui/control.h"
#include "platform/runtime/strings.h"
#include "tests/framework/fwtest.h"
#include "tests/support/screenshot.h"

namespace pagetest {

using Fields = std::map<std::string, rt::Value>;

// The test's data window of the class named (DTAADRESS: the customer window): DB is the table
// it is given, pages come from the tab control.
template <const char* ClassName>
class HostOf : public fw::DTAWINDOW, public fw::DbOwner {
public:
    explicit HostOf(dbf::DbServer* db) : fw::DTAWINDOW(nullptr), db_(db) {
        setClientSize({760, 440});
        tabs = static_cast<fw::TABSTANDARD*>(
            &addControl(std::make_unique<fw::TABSTANDARD>(*this, 100, "TABCONTROL")));
        tabs->setGeometry({0, 0, 760, 440});
    }
    dbf::DbServer* DB() const override { return db_; }
    static const gui::CommandTable& classCommands() {
        static const gui::CommandTable table =
            gui::CommandTable::of<HostOf>(ClassName, &fw::DTAWINDOW::classCommands(), {});
        return table;
    }
    const gui::CommandTable& commands() const override { return classCommands(); }

    // Appends the page's tab and selects it, which makes and shows the page.
    template <class Page>
    Page* open(const char* className, const char* caption = "Seite") {
        tabs->APPENDTAB(className, caption);
        tabs->SELECTTAB(className);
        return dynamic_cast<Page*>(tabs->CURRENTPAGE());
    }

    fw::TABSTANDARD* tabs = nullptr;

private:
    dbf::DbServer* db_;
};

inline constexpr char kCustomerWindow[] = "DTAADRESS";
using Host = HostOf<kCustomerWindow>;

class PageTest : public ::testing::Test {
protected:
    void SetUp() override {
        fw::registerFrameworkPictures();
        fw::registerTabStandard();
        customers::registerPageClasses();
        schema::BuildContext ctx{.programFolder = folder / "", .addressFolder = {}};
        ASSERT_TRUE(schema::buildTable(ctx, schema::declaredTable("Adressen.dbf"), "Voll"));
        path = folder / "Adressen.dbf";
        ASSERT_TRUE(db.open(path));
        ASSERT_TRUE(db.setIndex(folder / "Adressnr.ntx"));
        host = std::make_unique<Host>(&db);
    }
    void TearDown() override {
        host.reset();
        QApplication::processEvents();
        db.close();
    }

    // Appends a record with the fields and commits it; the server stays on it.
    std::uint32_t add(const Fields& fields) {
        EXPECT_TRUE(db.append());
        for (const auto& [name, value] : fields) EXPECT_TRUE(db.fieldPut(name, value)) << name;
        EXPECT_TRUE(db.commit());
        return db.recNo();
    }
    // The field as stored in the file, read through a server of its own.
    rt::Value stored(std::uint32_t recno, const char* field) {
        dbf::DbServer other;
        if (!other.open(path)) return {};
        other.goTo(recno);
        rt::Value v = other.fieldGet(field);
        other.close();
        return v;
    }
    std::string text(const char* control) {
        gui::Control* c = page()->control(control);
        return c != nullptr ? c->text() : "(no control " + std::string(control) + ")";
    }
    gui::Window* page() { return host->tabs->CURRENTPAGE(); }

    // Types into an edit as the user does and leaves it, so that the value reaches the record.
    void typeInto(const char* control, const std::string& keys) {
        gui::Control* c = page()->control(control);
        ASSERT_NE(c, nullptr) << control;
        fwtest::activate(*host);
        c->setFocus();
        fwtest::settle();
        fwtest::key(c->widget(), Qt::Key_Home);
        fwtest::type(c->widget(), keys);
        c->setValueChanged(true);
    }

    void screenshot(const std::string& name) {
        fwtest::activate(*host);
        EXPECT_TRUE(testsupport::screenshot(*host, name));
    }

    testsupport::ScratchFolder folder;
    std::string path;
    dbf::DbServer db;
    std::unique_ptr<Host> host;
};

}  // namespace pagetest
