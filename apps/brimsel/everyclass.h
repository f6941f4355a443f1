#pragma once
// Every class the program's forms, tab lists and commands name by class or picture, registered
// as main() registers them at start. For main() and for the tests that start the whole program:
// the shell library itself stands below these subsystems and does not include this header.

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

namespace shell {

inline void registerEveryClass() {
    registerProgramClasses();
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

}  // namespace shell
