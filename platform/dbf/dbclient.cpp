#include "platform/dbf/dbclient.h"

namespace dbf {

DbClient::~DbClient() = default;

}  // namespace dbf
