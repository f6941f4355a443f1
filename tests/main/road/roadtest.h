#pragma once
// Support for the road tests: every class of the program registered as main.cpp registers it,
// so that the tests drive the windows the program shows.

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
#include "main/shell/programclasses.h"

namespace roadtest {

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

}  // namespace roadtest
