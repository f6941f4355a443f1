#pragma once
// The scene of the road tests: a program folder of its own (shelltest::ShellTest), every class
// registered as the program registers them at start, the clock at a quarter past eight on
// Tuesday, 17 March 2026, and the program itself, ended before the folder goes.

#include <memory>

#include "main/brokers/brokerclasses.h"
#include "main/calendar/calendarclasses.h"
#include "main/contracts/contractclasses.h"
#include "main/customers/customerclasses.h"
#include "main/documents/documentclasses.h"
#include "main/insurers/insurerclasses.h"
#include "main/lines/lineclasses.h"
#include "main/memo/memoclasses.h"
#include "main/protocols/protocolclasses.h"
#include "main/reports/reportclasses.h"
#include "main/search/searchclasses.h"
#include "main/shell/app.h"
#include "main/shell/programclasses.h"
#include "platform/runtime/clock.h"
#include "tests/main/shell/shelltest.h"

namespace roadtest {

// Every class of the program registered as the program registers them at start, so that the
// tests drive the windows the program shows.
inline void registerEveryClass() {
    shell::registerProgramClasses();
    customers::registerCustomerClasses();
    contracts::registerContractClasses();
    documents::registerDocumentClasses();
    insurers::registerInsurerClasses();
    lines::registerLineClasses();
    memo::registerMemoClasses();
    reports::registerReportClasses();
    protocols::registerProtocolClasses();
    brokers::registerBrokerClasses();
    calendar::registerCalendarClasses();
    search::registerSearchClasses();
}

class RoadTest : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        registerEveryClass();
    }
    void TearDown() override {
        app_.reset();
        processEvents();
        ShellTest::TearDown();
    }

    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), {8, 15, 0, 0}};
    rt::ScopedClock clockGuard_{clock_};
    std::unique_ptr<APP> app_;
};

}  // namespace roadtest
