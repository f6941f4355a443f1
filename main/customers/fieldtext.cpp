// A character field's text as the table holds it, as the customer pages read their records.
#include "main/customers/fieldtext.h"

#include "platform/dbf/dbserver.h"

namespace customers {

std::string fieldText(dbf::DbServer& server, std::string_view field) {
    const rt::Value v = server.fieldGet(field);
    return v.isString() ? v.asString() : std::string();
}

}  // namespace customers
