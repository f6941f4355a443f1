// A voucher is written whole or not at all: every value of the voucher dialog is checked against
// its field of ProvGB.dbf before anything is put (amounts against their width, texts against
// their width and the characters the scrambled fields can carry), and a write the table refuses
// leaves neither a half-filled row nor an edit waiting in the record buffer, and is told.

#include <QApplication>

#include <gtest/gtest.h>

#include "commission/shell/shellvariables.h"
#include "commission/shell/tablesscrambler.h"
#include "commission/statements/dlgprovgesell.h"
#include "commission/statements/voucherrules.h"
#include "framework/slenumeric.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/faultyfilesystem.h"
#include "platform/gui/combobox.h"
#include "platform/gui/modalscript.h"
#include "platform/gui/pushbutton.h"
#include "platform/runtime/error.h"
#include "platform/runtime/number.h"
#include "platform/runtime/strings.h"
#include "statementstest.h"
#include "tests/framework/fwtest.h"

namespace {

using gui::BoxAnswer;
using Mode = prov::DLGPROVGESELL::Mode;

class VoucherWrite : public statementstest::StatementsTest {
protected:
    void SetUp() override {
        StatementsTest::SetUp();
        addAccount(1, "Sparkasse", true);
        // The voucher that editing and booking work on: 500.00 of its 900.00 allocated.
        record_ = addVoucher({.id = 1,
                              .gesell = "Alsenia",
                              .belegNr = "R-1",
                              .gesDatum = statementstest::day(1, 4, 2026),
                              .provBetrag = 900,
                              .provSumme = 900,
                              .zuOrdW = 500,
                              .bemerkung = "alt"});
    }

    // Everything a user could see of the voucher's row, to compare before and after.
    std::string rowImage(std::uint32_t record) const {
        std::string image;
        for (const char* field : {"ProvBetrag", "ProvSumme", "ProvStoRes", "ZuOrdF", "ZuOrdnung",
                                  "UDatumAend", "KtoAusNr"})
            image += rt::toDisplayText(voucherField(record, field)) + "|";
        return image + plainVoucherField("Bemerkung", record) + "|" +
               plainVoucherField("GesBelegNr", record);
    }

    std::uint32_t record_ = 0;
    rt::Value insurers_ = rt::Value::array({"<alle>", "Alsenia"});
};

// Keys starting with "=" put the number by the program instead: the edit refuses to type a
// number its field cannot hold, so only the program can bring one to the save.
void typeAmount(gui::DialogWindow& d, const char* edit, const char* keys) {
    if (keys[0] == '=') {
        d.control<fw::SLENUMERIC>(edit)->VALUE(rt::val(keys + 1));
        return;
    }
    QWidget* widget = d.control<fw::SLENUMERIC>(edit)->widget();
    fwtest::key(widget, Qt::Key_A, QString(QChar(1)), Qt::ControlModifier);
    fwtest::type(widget, keys);
}

TEST_F(VoucherWrite, AValueItsFieldCannotHoldIsRefusedByNameAndNothingIsWritten) {
    struct Case {
        Mode mode;
        const char* control;
        const char* typed;  // an amount typed as the user does, or a text pasted into the edit
        const char* message;
    };
    const std::string tooLongNumber(62, '7');
    const std::string tooLongNote(101, 'x');
    const Case cases[] = {
        {Mode::NEU, "SLEPROVBETRAG", "=-999999999.99",
         "Der Auszahlungsbetrag -999999999,99 ist zu groß für die Tabelle ProvGB.dbf.\r\nEs sind "
         "höchstens 9 Stellen vor dem Komma möglich, ein Minuszeichen mitgezählt."},
        {Mode::NEU, "SLEPROVSTORES", "=-999999999.99",
         "Die Stornoreserve -999999999,99 ist zu groß"},
        {Mode::BEARBEITEN, "SLEPROVSUMME", "=-999999999.99",
         "Die Provisionssumme -999999999,99 ist zu groß"},
        // The sum fits its column, the rest to allocate that follows from it does not.
        {Mode::BEARBEITEN, "SLEPROVSUMME", "99999999,99-",
         "Der noch zuzuordnende Betrag -100000499,99 ist zu groß"},
        {Mode::NEU, "SLEGESBELEGNR", tooLongNumber.c_str(),
         "Der Text im Feld „Belegnummer“ hat 62 Zeichen; gespeichert werden können höchstens "
         "30.\r\nBitte kürzen Sie ihn."},
        {Mode::NEU, "SLEGESBELEGNR", "AłB€CẞD",
         "Das Zeichen „ł“ kann in der Tabelle ProvGB.dbf nicht gespeichert werden. Bitte ersetzen "
         "Sie es.\r\n(Feld „Belegnummer“)"},
        {Mode::BEARBEITEN, "SLEBEMERKUNG", "Zł€😀Ende", "Das Zeichen „ł“ kann in der Tabelle"},
        {Mode::NEU, "SLEBEMERKUNG", "Ende 😀", "Das Zeichen „😀“ kann in der Tabelle"},
        {Mode::NEU, "SLEBEMERKUNG", tooLongNote.c_str(),
         "„Bemerkung“ hat 101 Zeichen; gespeichert werden können höchstens 100."},
        // The fourth character scrambles to a blank: at the end it would go as padding does.
        {Mode::BEARBEITEN, "SLEBEMERKUNG", "ABCØ",
         "Das Zeichen „Ø“ kann am Ende des Feldes „Bemerkung“ nicht gespeichert werden."},
        {Mode::BUCHEN, "SLEKTOAUSNR", "123456",
         "„Kontoauszug Nr.“ hat 6 Zeichen; gespeichert werden können höchstens 5."},
        {Mode::BUCHEN, "SLEKTOAUSSEIT", "1ł", "(Feld „Seite“)"},
    };
    dbf::DbServer vouchers;
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderAbsBelegId));
    const std::string before = rowImage(record_);
    for (const Case& c : cases) {
        vouchers.goTo(record_);
        ASSERT_TRUE(vouchers.rlock());
        gui::test::ModalScript script;
        script
            .expectDialog("DLGPROVGESELL",
                          [&c](gui::DialogWindow& d) {
                              QApplication::setActiveWindow(d.frameWidget()->window());
                              QApplication::processEvents();
                              if (c.mode == Mode::NEU) {
                                  auto* insurer = d.control<gui::ComboBox>("CMBGESELL");
                                  insurer->setCurrentItem(insurer->findItem("Alsenia"));
                                  d.control("SLEGESDATUM")->setText("02.05.2026");
                                  typeAmount(d, "SLEPROVSUMME", "100");
                                  typeAmount(d, "SLEPROVBETRAG", "100");
                              }
                              if (c.mode == Mode::BUCHEN)
                                  d.control("SLEZAHLDATUM")->setText("20.05.2026");
                              if (std::string(c.control).starts_with("SLEPROV"))
                                  typeAmount(d, c.control, c.typed);
                              else
                                  d.control(c.control)->setText(c.typed);
                              // An amount shows thousands points only while it is not being
                              // edited: its figure is compared.
                              const auto figure = [&d, &c] {
                                  auto* amount = d.control<fw::SLENUMERIC>(c.control);
                                  return amount != nullptr ? amount->plainText()
                                                           : d.control(c.control)->text();
                              };
                              const std::string shown = figure();
                              d.control<gui::PushButton>("PSHOK")->click();
                              EXPECT_FALSE(d.isEnded()) << c.message;
                              // What was typed stays for the user to correct, where it was typed.
                              EXPECT_EQ(figure(), shown) << c.message;
                              QApplication::processEvents();
                              EXPECT_TRUE(d.control(c.control)->widget()->hasFocus()) << c.message;
                              d.control<gui::PushButton>("PSHABBRECHEN")->click();
                          })
            .expectBox(BoxAnswer::Ok, c.message);
        prov::DLGPROVGESELL dialog(nullptr, vouchers, insurers_, rt::Value(), c.mode, data());
        dialog.show();
        EXPECT_EQ(dialog.result(), 2) << c.message;
        ASSERT_EQ(script.shown().size(), 2u) << c.message;
        EXPECT_EQ(script.shown().back().title, "Hinweis");
        vouchers.unlock(record_);
        // A move writes whatever waits in the record buffer: nothing may.
        vouchers.goTop();
        EXPECT_EQ(voucherRows(), 1u) << c.message;
        EXPECT_EQ(rowImage(record_), before) << c.message;
    }
    vouchers.close();
}

TEST_F(VoucherWrite, WhatTheScrambledFieldsCanCarryIsStoredAsTyped) {
    dbf::DbServer vouchers;
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderAbsBelegId));
    const std::string number = "Ä€Ö-Straße-ŠŽœ" + std::string(16, '9');  // exactly 30
    gui::test::ModalScript script;
    script.expectDialog("DLGPROVGESELL", [&number](gui::DialogWindow& d) {
        auto* insurer = d.control<gui::ComboBox>("CMBGESELL");
        insurer->setCurrentItem(insurer->findItem("Alsenia"));
        d.control("SLEGESDATUM")->setText("02.05.2026");
        d.control("SLEGESBELEGNR")->setText(number);
        d.control("SLEBEMERKUNG")->setText("Zahlung in € – „gebucht“");
        typeAmount(d, "SLEPROVSUMME", "99999999,99-");
        typeAmount(d, "SLEPROVBETRAG", "999999999,99");
        d.control<gui::PushButton>("PSHOK")->click();
    });
    prov::DLGPROVGESELL dialog(nullptr, vouchers, insurers_, rt::Value(), Mode::NEU, data());
    dialog.show();
    EXPECT_EQ(dialog.result(), 1);
    vouchers.close();
    ASSERT_EQ(voucherRows(), 2u);
    EXPECT_EQ(plainVoucherField("GesBelegNr", 2), number);
    EXPECT_EQ(plainVoucherField("Bemerkung", 2), "Zahlung in € – „gebucht“");
    EXPECT_DOUBLE_EQ(voucherField(2, "ProvSumme").asNumber(), -99999999.99);
    EXPECT_DOUBLE_EQ(voucherField(2, "ProvBetrag").asNumber(), 999999999.99);
}

// The program's error dialog stands in: it answers every failed write as the user's "cancel"
// (or ends the work, abort), and counts what it was asked.
class AnsweringHandler {
public:
    explicit AnsweringHandler(bool abort) {
        previous_ = rt::setErrorHandler([this, abort](rt::ErrorObject& e) {
            ++asked;
            if (abort || !e.canDefault) return rt::ErrorAnswer::abort();
            return rt::ErrorAnswer::byDefault();
        });
    }
    ~AnsweringHandler() { rt::setErrorHandler(std::move(previous_)); }
    int asked = 0;

private:
    rt::ErrorHandler previous_;
};

TEST_F(VoucherWrite, AWriteTheTableRefusesLeavesNothingHalfWritten) {
    prov::VoucherEntry entry;
    entry.gesell = "Alsenia";
    entry.gesBelegNr = "N-1";
    entry.gesDatum = statementstest::day(2, 5, 2026);
    entry.provSumme = 120;
    entry.provBetrag = 110;
    entry.bemerkung = "neu";
    dbf::FaultyFileSystem faulty;
    dbf::DbServer vouchers(&faulty);
    ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderAbsBelegId));
    const std::string editedBefore = rowImage(record_);
    std::uint32_t saved = 0;
    int failed = 0;
    // The n-th write of the save fails, for every write it makes; answered "cancel" and "abort".
    for (const bool abort : {false, true}) {
        for (int n = 1; n <= 60; ++n) {
            AnsweringHandler handler(abort);
            faulty.failWriteNumber(n);
            prov::VoucherSaveResult result;
            bool aborted = false;
            try {
                result = prov::saveNewVoucher(vouchers, entry);
            } catch (const rt::AbortError&) {
                aborted = true;
            }
            faulty.clearFaults();
            vouchers.goTop();
            if (result.id != 0) {
                ++saved;
                continue;
            }
            ++failed;
            EXPECT_GT(handler.asked, 0) << n;
            if (!aborted) {
                EXPECT_NE(result.failure.find("konnte nicht in die Tabelle ProvGB.dbf geschrieben"),
                          std::string::npos)
                    << n << result.failure;
            }
            // No visible row beyond those saved whole, and no lock left behind.
            ASSERT_EQ(voucherRows(), 1u + saved) << n << (abort ? " abort" : " cancel");
            EXPECT_TRUE(voucherLockable(vouchers.lastRec())) << n;

            // The same for an edit: the row keeps what it had, also after later moves.
            vouchers.goTo(record_);
            ASSERT_TRUE(vouchers.rlock());
            prov::VoucherEntry edit = prov::readVoucher(vouchers);
            edit.provSumme = 700;
            edit.bemerkung = "geändert";
            faulty.failWriteNumber(1);
            try {
                result = prov::saveVoucher(vouchers, edit);
                EXPECT_EQ(result.id, 0u) << n;
                EXPECT_FALSE(result.failure.empty()) << n;
            } catch (const rt::AbortError&) {
            }
            faulty.clearFaults();
            vouchers.unlock(record_);
            vouchers.goTop();
            EXPECT_EQ(rowImage(record_), editedBefore) << n;
        }
    }
    EXPECT_GT(failed, 0);
    // Every voucher that was written is whole.
    vouchers.close();
    ASSERT_GT(saved, 0u);
    dbf::DbServer check;
    ASSERT_TRUE(prov::openVoucherTable(check, data(), prov::kOrderBelegId));
    std::uint32_t seen = 0;
    for (; !check.eof(); check.skip(1)) {
        if (check.recNo() == record_) continue;
        ++seen;
        EXPECT_EQ(prov::plainFieldGet(check, "Bemerkung"), "neu");
        EXPECT_EQ(check.fieldGet("ProvSumme").asNumber(), 120);
        EXPECT_EQ(check.fieldGet("ZuOrdF").asNumber(), 120);
        EXPECT_EQ(rt::trim(check.fieldGet("UNameNeu").asString()), "PRUEFER");
    }
    EXPECT_EQ(seen, saved);
    check.close();
}

// Whether the user answers the failed write "cancel" or the error dialog ends the work (abort),
// the voucher dialog says that the voucher was not written and keeps every entry.
TEST_F(VoucherWrite, TheDialogSaysWhyTheTableRefusedAndKeepsTheEntries) {
    for (const bool abort : {false, true}) {
        SCOPED_TRACE(abort ? "abort" : "cancel");
        dbf::FaultyFileSystem faulty;
        dbf::DbServer vouchers(&faulty);
        ASSERT_TRUE(prov::openVoucherTable(vouchers, data(), prov::kOrderAbsBelegId));
        AnsweringHandler handler(abort);
        gui::test::ModalScript script;
        script
            .expectDialog("DLGPROVGESELL",
                          [&faulty](gui::DialogWindow& d) {
                              auto* insurer = d.control<gui::ComboBox>("CMBGESELL");
                              insurer->setCurrentItem(insurer->findItem("Alsenia"));
                              d.control("SLEGESDATUM")->setText("02.05.2026");
                              d.control("SLEBEMERKUNG")->setText("erste Rate");
                              typeAmount(d, "SLEPROVSUMME", "100");
                              typeAmount(d, "SLEPROVBETRAG", "100");
                              // The disk is full: the new row cannot even be appended.
                              faulty.limitGrowth(0);
                              d.control<gui::PushButton>("PSHOK")->click();
                              EXPECT_FALSE(d.isEnded());
                              EXPECT_EQ(d.control("SLEBEMERKUNG")->text(), "erste Rate");
                              faulty.clearFaults();
                              d.control<gui::PushButton>("PSHOK")->click();
                              EXPECT_TRUE(d.isEnded());
                          })
            .expectBox(BoxAnswer::Ok,
                       "Der Provisionsbeleg konnte nicht in die Tabelle ProvGB.dbf "
                       "geschrieben werden");
        prov::DLGPROVGESELL dialog(nullptr, vouchers, insurers_, rt::Value(), Mode::NEU, data());
        dialog.show();
        EXPECT_EQ(dialog.result(), 1);
        EXPECT_GT(handler.asked, 0);
        ASSERT_EQ(script.shown().size(), 2u);
        EXPECT_NE(script.shown().at(1).text.find("Ihre Eingaben bleiben erhalten"),
                  std::string::npos);
        vouchers.close();
    }
    ASSERT_EQ(voucherRows(), 3u);
    EXPECT_EQ(plainVoucherField("Bemerkung", 2), "erste Rate");
}

}  // namespace
