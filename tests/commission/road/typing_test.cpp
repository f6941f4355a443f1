// What a bookkeeper types and pastes into the commission program, run through its real windows
// as the program opens them (the voucher dialog from the voucher list's "Bearbeiten") for every
// edit kind: each case of the one table (tests/support/typingcases.h) reaches ProvGB.dbf
// exactly as meant, or is refused with a German message, the typed text kept and the voucher
// left as it was; and no case opens the technical error window.

#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "commission/shell/tablesscrambler.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/voucherrules.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/date.h"
#include "roadfixture.h"
#include "tests/support/typingcases.h"

namespace {

using typingcases::Case;
using typingcases::Edit;

class CommissionTyping : public roadtest::CommissionRoad {
protected:
    struct Target {
        const char* where;  // the window and field, named in a failure
        const char* control;
        Edit edit;
        const char* field;  // of ProvGB.dbf
        bool scrambled;     // a voucher text, stored scrambled
        bool negative;      // the field takes a sign
    };

    void SetUp() override {
        CommissionRoad::SetUp();
        belegId_ = enterVoucher({.number = "GB-1", .date = "02.05.2026", .sum = 100, .payout = 80});
        record_ = recordOf("ProvGB.dbf", "BelegID", rt::Value(double(belegId_)));
        ASSERT_NE(record_, 0u);
    }

    // "Bearbeiten" on the voucher's row of the voucher list: the voucher dialog, whose "OK"
    // saves.
    void voucherDialog(const std::function<void(gui::Window&, const typingcases::Save&)>& work) {
        prov::DTAPROVGESELLPA& list = voucherList();
        grid::Browser* grid = list.BBBELEGE();
        const int row = roadtest::rowShowing(*grid, 1, std::to_string(belegId_));
        ASSERT_GT(row, 0);
        ASSERT_TRUE(grid->SetCurrentRow(row));
        gui::test::ModalScript script;
        script.expectDialog("DLGPROVGESELL", [&work](gui::DialogWindow& d) {
            work(d, [&d] {
                d.control<gui::PushButton>("PSHOK")->click();
                return d.isEnded();
            });
        });
        list.control<gui::PushButton>("PSHBEARBEITEN")->click();
        processEvents();
        // The list is opened anew for the next case, as it reads the voucher it shows once.
        closeWindows("DTAPROVGESELLPA");
    }

    dbf::FieldSpec spec(const char* field) const {
        dbf::DbServer t;
        if (!t.open(data() + "ProvGB.dbf", true)) return {};
        for (const dbf::FieldSpec& f : t.structure())
            if (rt::upper(f.name) == rt::upper(field)) return f;
        ADD_FAILURE() << "no field " << field;
        return {};
    }
    rt::Value get(const Target& target) const {
        dbf::DbServer t;
        if (!t.open(data() + "ProvGB.dbf", true) || !t.goTo(record_)) return {};
        if (target.scrambled) return rt::Value(prov::plainFieldGet(t, target.field));
        return t.fieldGet(target.field);
    }
    void put(const Target& target, const dbf::FieldSpec& f, const char* text) const {
        // Through every index of the table, as the program writes.
        dbf::DbServer t;
        ASSERT_TRUE(prov::openVoucherTable(t, data(), prov::kOrderBelegNr));
        ASSERT_TRUE(t.goTo(record_));
        if (target.scrambled) {
            ASSERT_TRUE(prov::scrambledFieldPut(t, target.field, text));
        } else if (f.type == 'D') {
            ASSERT_TRUE(t.fieldPut(target.field, rt::Value(rt::ctod(text))));
        } else {
            const auto n = rt::readTypedNumber(text);
            ASSERT_TRUE(t.fieldPut(target.field, rt::Value(n ? n->value : 0.0)));
        }
        ASSERT_TRUE(t.commit());
    }

    void run(const Target& target, const Case& tableCase) {
        const dbf::FieldSpec f = spec(target.field);
        const Case c = typingcases::forField(tableCase, f.length, f.decimals);
        SCOPED_TRACE(std::string(target.where) + ": " + c.what);
        put(target, f, c.before);
        typingcases::putClipboard(c);
        voucherDialog([&](gui::Window& d, const typingcases::Save& save) {
            typingcases::clerkTypes(d, target.control, c, f.length, save);
        });
        EXPECT_EQ(typingcases::asCaseText(get(target), f.decimals),
                  typingcases::expectedStored(c, f.length, f.decimals));
    }

    void runEveryCase(const Target& target) {
        for (const Case& c : typingcases::cases()) {
            if (c.edit != target.edit || (c.negative && !target.negative)) continue;
            run(target, c);
            if (HasFatalFailure()) return;
        }
    }

    int belegId_ = 0;
    std::uint32_t record_ = 0;
};

TEST_F(CommissionTyping, TheVoucherDialogStoresWhatWasMeantOrRefusesWithAWord) {
    const Target targets[] = {
        {"voucher number", "SLEGESBELEGNR", Edit::Text, "GesBelegNr", true, false},
        {"voucher note", "SLEBEMERKUNG", Edit::Text, "Bemerkung", true, false},
        {"voucher date", "SLEGESDATUM", Edit::Date, "GesDatum", false, false},
        {"voucher period end", "SLEBISDATUM", Edit::Date, "BisDatum", false, false},
        {"commission sum", "SLEPROVSUMME", Edit::Amount, "ProvSumme", false, true},
        {"payout", "SLEPROVBETRAG", Edit::Amount, "ProvBetrag", false, true},
    };
    for (const Target& t : targets) runEveryCase(t);
}

}  // namespace
