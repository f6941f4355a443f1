// The out-of-line destructor that anchors DbClient's virtual table in the table engine.
#include "platform/dbf/dbclient.h"

namespace dbf {

DbClient::~DbClient() = default;

}  // namespace dbf
