#pragma once
// The line page fixture with what the motor III and glass tests add: closing the dialog with
// "&Schließen" through the modal script after an action, whole stored rows of a contract,
// rows changed before the dialog opens, and an active frame for focus changes.

#include <QApplication>
#include <QWidget>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "main/contracts/dlgtabvertraege.h"
#include "platform/dbf/dbserver.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/gui/tabcontrol.h"
#include "platform/runtime/strings.h"
#include "tests/main/lines/linetest.h"
#include "tests/support/screenshot.h"

namespace linetest {

using Row = std::map<std::string, rt::Value>;

class ContractDialogFixture : public LinePageTest {
protected:
    // The first contract of the line with an insurer (with glass: one with glass rows).
    int firstOf(const std::string& line, bool glass = false) const {
        for (const auto& c : rows_)
            if (c.line == line && !c.insurer.empty() && (!glass || c.glass)) return c.number;
        ADD_FAILURE() << "no contract of line " << line;
        return 1;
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
    // The stored rows of a table that carry the contract number; "#" holds the record number.
    std::vector<Row> rowsOf(const char* name, int number) const {
        std::vector<Row> rows;
        dbf::DbServer t;
        if (!t.open(file(name))) return rows;
        for (t.goTop(); !t.eof(); t.skip(1)) {
            if (t.fieldGet("V_NR").asNumber() != number) continue;
            Row row;
            for (int i = 1; i <= t.fCount(); ++i) row[t.fieldName(i)] = t.fieldGet(i);
            row["#"] = rt::Value(double(t.recNo()));
            rows.push_back(std::move(row));
        }
        return rows;
    }
    // Writes fields into every stored row of the contract; the indexes are not opened, so key
    // fields (V_NR) must not be changed this way.
    void writeRows(const char* name, int number,
                   const std::vector<std::pair<const char*, rt::Value>>& fields) const {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(file(name)));
        for (t.goTop(); !t.eof(); t.skip(1)) {
            if (t.fieldGet("V_NR").asNumber() != number) continue;
            for (const auto& [field, value] : fields) ASSERT_TRUE(t.fieldPut(field, value));
            ASSERT_TRUE(t.commit());
        }
    }
    static std::string text(const rt::Value& v) {
        return v.isString() ? rt::trim(v.asString()) : "";
    }
    // Shows the frame and makes it active, so that focus changes flow.
    static void activate(QWidget* frame) {
        frame->show();
        QApplication::setActiveWindow(frame->window());
        QApplication::processEvents();
    }
    static void screenshot(QWidget* frame, const char* name) {
        QApplication::processEvents();
        EXPECT_TRUE(testsupport::screenshot(frame, name));
    }
};

}  // namespace linetest
