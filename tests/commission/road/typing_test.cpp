// What a bookkeeper types and pastes into the commission program, run through its real windows
// as the program opens them (the voucher dialog from the voucher list's "Bearbeiten", the
// allocation window from its "Zuordnen") for every edit kind: each case of the one table
// (tests/support/typingcases.h) reaches ProvGB.dbf, TabProZ.dbf and the contract exactly as
// meant, or is refused with a German message, the typed text kept and the table left as it
// was; and no case opens the technical error window.

#include <QLineEdit>
#include <QTableView>
#include <QTest>

#include <cmath>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "commission/allocation/dtaprovgesellzuordnen.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/shell/winshell.h"
#include "commission/statements/dtaprovgesellpa.h"
#include "commission/statements/dtaprovgesellpe.h"
#include "commission/statements/voucherrules.h"
#include "platform/dbf/dbserver.h"
#include "platform/grid/browser.h"
#include "platform/gui/dialogwindow.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/date.h"
#include "roadfixture.h"
#include "tests/framework/fwtest.h"
#include "tests/support/typingcases.h"

namespace {

using typingcases::Case;
using typingcases::Edit;

// The field of the table as its file declares it.
dbf::FieldSpec fieldSpec(const std::string& table, const char* name) {
    dbf::DbServer t;
    if (!t.open(table, true)) return {};
    for (const dbf::FieldSpec& f : t.structure())
        if (rt::upper(f.name) == rt::upper(name)) return f;
    ADD_FAILURE() << "no field " << name << " in " << table;
    return {};
}

class CommissionTyping : public roadtest::CommissionRoad {
protected:
    struct Target {
        const char* where;  // the window and field, named in a failure
        const char* control;
        Edit edit;
        const char* field;  // of ProvGB.dbf
        bool scrambled;     // a voucher text, stored scrambled
        bool negative;      // the field takes a sign
        // A date the dialog asks about when it lies after today (the voucher's date): the
        // cases that store one are not run on it.
        bool asksAhead = false;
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

    dbf::FieldSpec spec(const char* field) const { return fieldSpec(data() + "ProvGB.dbf", field); }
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

    void runEveryCase(const Target& target, const std::vector<Case>& cases = typingcases::cases()) {
        for (const Case& c : cases) {
            if (c.edit != target.edit || (c.negative && !target.negative)) continue;
            if (target.asksAhead && typingcases::storesDateAhead(c)) continue;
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
        {"voucher date", "SLEGESDATUM", Edit::Date, "GesDatum", false, false, true},
        {"voucher period end", "SLEBISDATUM", Edit::Date, "BisDatum", false, false},
        {"commission sum", "SLEPROVSUMME", Edit::Amount, "ProvSumme", false, true},
        {"payout", "SLEPROVBETRAG", Edit::Amount, "ProvBetrag", false, true},
    };
    for (const Target& t : targets) runEveryCase(t);
    // What a German keyboard types with AltGr, in the note.
    runEveryCase(targets[1], typingcases::keyboardCases());
}

// The voucher period asks before it stores an end before its beginning: "Nein" keeps the
// bookkeeper in the end with what was typed and the voucher as it was; "Ja" stores it.
TEST_F(CommissionTyping, AVoucherPeriodEndingBeforeItBeginsIsAskedBeforeItIsStored) {
    const Target from{"voucher period begin", "SLEVONDATUM", Edit::Date, "VonDatum", false, false};
    const Target to{"voucher period end", "SLEBISDATUM", Edit::Date, "BisDatum", false, false};
    put(from, spec(from.field), "01.01.2026");
    put(to, spec(to.field), "31.12.2026");
    voucherDialog([&to](gui::Window& d, const typingcases::Save& save) {
        QWidget* widget = d.control(to.control)->widget();
        fwtest::activate(d);
        QApplication::setActiveWindow(d.frameWidget()->window());
        fwtest::clickInto(widget, QPoint(8, widget->height() / 2));
        fwtest::settle();
        testsupport::typeKeys(widget, "^A01.12.2025^T");
        fwtest::settle();
        {
            gui::test::ModalScript boxes;
            boxes.expectBox(gui::BoxAnswer::No, "Das Ende des Zeitraums liegt vor seinem Beginn.");
            EXPECT_FALSE(save()) << "the dialog stayed open after \"Nein\"";
        }
        fwtest::settle();
        EXPECT_TRUE(widget->hasFocus()) << "the bookkeeper is back in the end";
        EXPECT_EQ(rt::trim(d.control(to.control)->text()), "01.12.2025");
        gui::test::ModalScript boxes;
        boxes.expectBox(gui::BoxAnswer::Yes, "Das Ende des Zeitraums liegt vor seinem Beginn.");
        EXPECT_TRUE(save()) << "\"Ja\" saved the voucher";
    });
    EXPECT_EQ(typingcases::asCaseText(get(from), 0), "01.01.2026");
    EXPECT_EQ(typingcases::asCaseText(get(to), 0), "01.12.2025");
}

// A payment booked on a day ahead locks the voucher's amounts: the bookkeeper who types the year
// one too high ("05.01.27" on 30.06.2026, the near year 2027) is asked first; "Nein" keeps the
// dialog open with the date, nothing booked; the corrected date is booked.
TEST_F(CommissionTyping, APaymentDateAheadIsAskedAboutBeforeItIsBooked) {
    mainWindow().ABRECHNUNGGESELLPE();
    processEvents();
    auto* window =
        dynamic_cast<prov::DTAPROVGESELLPE*>(mainWindow().FINDCHILDCLASS("DTAPROVGESELLPE"));
    ASSERT_NE(window, nullptr);
    grid::Browser* grid = window->BBBELEGE();
    const int row = roadtest::rowShowing(*grid, 1, std::to_string(belegId_));
    ASSERT_GT(row, 0);
    ASSERT_TRUE(grid->SetCurrentRow(row));
    gui::test::ModalScript script;
    script
        .expectDialog(
            "DLGPROVGESELL",
            [this](gui::DialogWindow& d) {
                QWidget* date = d.control("SLEZAHLDATUM")->widget();
                fwtest::activate(d);
                QApplication::setActiveWindow(d.frameWidget()->window());
                fwtest::clickInto(date, QPoint(8, date->height() / 2));
                testsupport::typeKeys(date, "05.01.27^T");
                fwtest::settle();
                EXPECT_EQ(d.control("SLEZAHLDATUM")->text(), "05.01.2027");
                d.control<gui::PushButton>("PSHOK")->click();
                fwtest::settle();
                EXPECT_FALSE(d.isEnded()) << "nothing booked after \"Nein\"";
                EXPECT_TRUE(date->hasFocus()) << "the bookkeeper is back in the date";
                EXPECT_TRUE(
                    get({"", "", Edit::Date, "ZahlDatum", false, false}).asDate().isEmpty());
                testsupport::typeKeys(date, "^A05.01.26^T");
                fwtest::settle();
                d.control<gui::PushButton>("PSHOK")->click();
                EXPECT_TRUE(d.isEnded());
            })
        .expectBox(gui::BoxAnswer::No,
                   "Das Datum des Zahlungseingangs 05.01.2027 liegt in der Zukunft (heute ist der "
                   "30.06.2026).");
    window->control<gui::PushButton>("PSHBUCHEN")->click();
    processEvents();
    EXPECT_EQ(typingcases::asCaseText(get({"", "", Edit::Date, "ZahlDatum", false, false}), 0),
              "05.01.2026");
    closeWindows("DTAPROVGESELLPE");
}

// --- the user administration ----------------------------------------------------------------

// The user dialog, opened by "Bearbeiten" on the administrator's row of the user list
// ("Anwenderstammdaten" of the main window): its e-mail edit and its salutation box, an editable
// combo box of a four-character field. Its "OK" saves into ProvUser.dbf.
class UserTyping : public roadtest::CommissionRoad {
protected:
    struct Target {
        const char* where;
        const char* control;
        const char* field;  // of ProvUser.dbf
        // Only the cases that meet the field's width from a full field or over all of it: a
        // salutation holds no name, and an empty one shows the list's blank entry.
        bool widthCasesOnly;
    };

    static constexpr std::uint32_t kAdministrator = 1;

    void SetUp() override {
        CommissionRoad::SetUp();
        // The program runs in its folder, where the user administration finds Prov/ (the
        // fixture's tear-down goes back).
        std::filesystem::current_path(program());
    }

    std::string users() const { return data() + "ProvUser.dbf"; }
    void put(const char* name, const char* text) const {
        dbf::DbServer t;
        ASSERT_TRUE(t.open(users()));
        ASSERT_TRUE(t.goTo(kAdministrator));
        ASSERT_TRUE(t.fieldPut(name, rt::Value(std::string(text))));
        ASSERT_TRUE(t.commit());
    }

    void userDialog(const std::function<void(gui::Window&, const typingcases::Save&)>& work) {
        mainWindow().STAMMANWENDER();
        processEvents();
        gui::Window* list = mainWindow().FINDCHILDCLASS("DTASTAMMANWENDER");
        ASSERT_NE(list, nullptr);
        gui::test::ModalScript script;
        script.expectDialog("DLGSTAMMANWENDER", [&work](gui::DialogWindow& d) {
            work(d, [&d] {
                d.control<gui::PushButton>("PSHOK")->click();
                return d.isEnded();
            });
        });
        list->control<gui::PushButton>("PSHANWENDERBEARBEITEN")->click();
        processEvents();
        closeWindows("DTASTAMMANWENDER");
    }

    void run(const Target& target, const Case& tableCase) {
        const dbf::FieldSpec f = fieldSpec(users(), target.field);
        const Case c = typingcases::forField(tableCase, f.length, f.decimals);
        SCOPED_TRACE(std::string(target.where) + ": " + c.what);
        put(target.field, c.before);
        typingcases::putClipboard(c);
        userDialog([&](gui::Window& d, const typingcases::Save& save) {
            typingcases::clerkTypes(d, target.control, c, f.length, save);
        });
        EXPECT_EQ(typingcases::asCaseText(field("ProvUser.dbf", kAdministrator, target.field), 0),
                  typingcases::expectedStored(c, f.length, f.decimals));
    }
};

TEST_F(UserTyping, TheUserDialogStoresWhatWasMeantOrRefusesWithAWord) {
    const Target targets[] = {
        {"user's e-mail", "SLEEMAIL", "EMail", false},
        {"user's salutation", "CMBANREDE", "Anrede", true},
    };
    std::vector<Case> cases = typingcases::cases();
    const std::vector<Case>& keyboard = typingcases::keyboardCases();
    cases.insert(cases.end(), keyboard.begin(), keyboard.end());
    for (const Target& t : targets)
        for (const Case& c : cases) {
            if (c.edit != Edit::Text) continue;
            if (t.widthCasesOnly &&
                ((c.stored != typingcases::kUpToWidth && c.stored != typingcases::kCut) ||
                 c.before == typingcases::kNearlyFull))
                continue;
            run(t, c);
            if (HasFatalFailure()) return;
        }
}

// --- the allocation grid --------------------------------------------------------------------

// The amount cells of the allocation's grid of open contracts. A case types into the contract's
// row of a new voucher, ticks the row as allocated and saves with "OK"; what the cell took is
// then the voucher's line in TabProZ.dbf (and, for the contract's own values, Vertrag.dbf).
class AllocationTyping : public roadtest::CommissionRoad {
protected:
    struct Target {
        const char* field;  // the grid's column, TabProZ.dbf's and Vertrag.dbf's field
        bool contract;      // a value of the contract, written back into Vertrag.dbf
        bool negative;      // a charge-back takes a sign
    };

    static constexpr int kVnr = 1;
    static constexpr const char* kPolicy = "HR-4711";
    // A net premium and agency rate whose commission is the table's old amount, 238,00.
    static constexpr double kNetto = 2000.0;
    static constexpr double kAgency = 11.9;

    void SetUp() override {
        CommissionRoad::SetUp();
        addContracts({{.vnr = kVnr,
                       .line = "Hausrat",
                       .policy = kPolicy,
                       .state = "Eigen",
                       .netto = kNetto}});
        addSchemeRow("Hausrat", kAgency, 1.0);
    }

    // The contract's field in Vertrag.dbf, written through its indexes.
    void putContract(const char* name, double value) const {
        dbf::DbServer contracts;
        ASSERT_TRUE(contracts.open(program() + "Vertrag.dbf"));
        ASSERT_TRUE(contracts.setIndex(program() + "Vertrag.ntx"));
        for (int n = 2; n <= 9; ++n)
            ASSERT_TRUE(contracts.setIndex(program() + "Vertrag" + std::to_string(n) + ".ntx"));
        bool found = false;
        for (contracts.goTop(); !contracts.eof() && !found; contracts.skip())
            if (std::lround(contracts.fieldGet("V_Nr").asNumber()) == kVnr)
                found = contracts.fieldPut(name, rt::Value(value)) && contracts.commit();
        ASSERT_TRUE(found) << name;
    }

    // The bookkeeper's case on the cell: a click on it; a key that types opens the cell's
    // editor over the old amount, anything else (Ctrl+V, the context menu) goes to the editor a
    // double click opens; Return takes the entry. A refused entry is told once and keeps the
    // editor open with it; Esc then leaves the old amount in the cell. A contract's own value
    // taken is asked about before it may go into the contract: "Ja".
    void typeIntoCell(grid::Browser& grid, int row, const char* field, const Case& c,
                      bool contract) {
        QTableView* view = grid.view();
        const QModelIndex cell = grid.model()->index(row - 1, roadtest::columnOf(grid, field));
        ASSERT_TRUE(cell.isValid()) << field;
        view->scrollTo(cell);
        const QPoint at = view->visualRect(cell).center();
        fwtest::clickInto(view->viewport(), at);
        fwtest::settle();
        std::string keys = c.keys == typingcases::kMenuPaste ? std::string() : c.keys;
        if (!keys.empty() && keys[0] != '^') {
            const std::string first = typingcases::keyStrokes(keys).front();
            testsupport::typeKeys(view, first);
            keys = keys.substr(first.size());
        } else {
            fwtest::doubleClick(view->viewport(), at);
        }
        fwtest::settle();
        auto* editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << "the cell's editor opened";
        gui::test::ModalScript boxes;
        if (c.notice != nullptr) boxes.expectBox(gui::BoxAnswer::Ok, c.notice);
        const bool asked = contract && c.stored != nullptr;
        if (asked)
            boxes.expectBox(gui::BoxAnswer::Yes, std::string("im Hauptprogramm von ") + c.before);
        if (c.keys == typingcases::kMenuPaste)
            fwtest::pasteByContextMenu(editor);
        else
            testsupport::typeKeys(editor, keys);
        QTest::keyClick(editor, Qt::Key_Return);
        fwtest::settle();
        EXPECT_EQ(boxes.shown().size(), c.notice != nullptr || asked ? 1u : 0u) << "told once";
        if (c.stored != nullptr) return;
        // The cell's editor (the one typed into, or one opened again after the context menu)
        // holds the refused entry for correcting.
        editor = qobject_cast<QLineEdit*>(view->indexWidget(cell));
        ASSERT_NE(editor, nullptr) << "the refused entry stays for correcting";
        EXPECT_FALSE(editor->text().isEmpty());
        QTest::keyClick(editor, Qt::Key_Escape);
        fwtest::settle();
        EXPECT_EQ(rt::trim(roadtest::cellOf(grid, row, field)), c.before)
            << "the old amount shown again";
    }

    void run(const Target& target, const Case& tableCase, int n) {
        const dbf::FieldSpec f = spec(target.field);
        const Case c = typingcases::forField(tableCase, f.length, f.decimals);
        SCOPED_TRACE(std::string(target.field) + ": " + c.what);
        const double before = rt::readTypedNumber(c.before)->value;
        putContract("Netto", kNetto);
        putContract("BewSumme", 0.0);
        if (target.contract) putContract(target.field, before);
        const int voucher = enterVoucher({.number = "Z-" + std::to_string(n),
                                          .date = "02.05.2026",
                                          .sum = 50000,
                                          .payout = 50000});
        typingcases::putClipboard(c);
        prov::DTAPROVGESELLZUORDNEN& w = openAllocation(voucher);
        fwtest::activate(w);
        grid::Browser& open = *w.BBVERTRAEGE();
        const int row = roadtest::rowWhere(open, "VersNr", kPolicy);
        ASSERT_GT(row, 0);
        ASSERT_EQ(rt::trim(roadtest::cellOf(open, row, target.field)), c.before);
        typeIntoCell(open, row, target.field, c, target.contract);
        if (HasFatalFailure()) return;
        ASSERT_TRUE(roadtest::tick(open, row, "ZuOrdErl", true));
        processEvents();
        {
            gui::test::ModalScript script;
            // A typed commission changes the rate, which the scheme may take for later
            // contracts (a charge-back never): the proposal stays as it was.
            if (!target.contract && c.stored != nullptr && !c.negative)
                script.expectBox(gui::BoxAnswer::No, "Provisionssätze geändert");
            w.control<gui::PushButton>("PSHOK")->click();
            processEvents();
        }
        EXPECT_EQ(mainWindow().FINDCHILDCLASS("DTAPROVGESELLZUORDNEN"), nullptr) << "saved";
        closeWindows("DTAPROVGESELLPA");
        const std::string expected = typingcases::expectedStored(c, f.length, f.decimals);
        std::uint32_t line = 0;
        for (std::uint32_t record : linesOf(voucher))
            if (std::lround(field("TabProZ.dbf", record, "V_Nr").asNumber()) == kVnr) line = record;
        ASSERT_NE(line, 0u) << "the voucher's line";
        EXPECT_EQ(typingcases::asCaseText(field("TabProZ.dbf", line, target.field), f.decimals),
                  expected);
        if (target.contract) {
            EXPECT_EQ(typingcases::asCaseText(contractField(kVnr, target.field), f.decimals),
                      expected);
        }
    }

    dbf::FieldSpec spec(const char* name) const { return fieldSpec(data() + "TabProZ.dbf", name); }
};

TEST_F(AllocationTyping, TheGridCellsStoreWhatWasMeantOrRefuseWithAWord) {
    const Target targets[] = {
        {"Netto", true, false},
        {"BewSumme", true, false},
        {"AGProvW", false, true},
    };
    int n = 0;
    for (const Target& t : targets)
        for (const Case& c : typingcases::cases()) {
            if (c.edit != Edit::Amount || (c.negative && !t.negative)) continue;
            run(t, c, ++n);
            if (HasFatalFailure()) return;
        }
}

}  // namespace
