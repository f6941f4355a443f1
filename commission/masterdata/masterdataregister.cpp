#include "commission/masterdata/masterdataregister.h"

#include <functional>

#include "commission/masterdata/contractfilter.h"
#include "framework/commission/fwdataserverobject.h"
#include "framework/serviceregistry.h"
#include "platform/os/paths.h"

namespace prov {

namespace {

using FolderSource = std::function<std::string()>;

void registerAll(const FolderSource& /*programFolder*/) {
    fw::registerDialog("DLGVERTRAGSFILTER", [](gui::Window* owner, const fw::Arguments& args) {
        dbf::DbServer* table = args.empty() ? nullptr : fwc::serverOf(args[0]);
        if (table == nullptr || !table->used()) return 0;
        return runContractFilter(owner, *table);
    });
}

}  // namespace

void registerMasterDataServices() {
    registerAll([] { return os::joinPath(os::currentFolder(), ""); });
}

void registerMasterDataServices(const std::string& programFolder) {
    registerAll([programFolder] { return programFolder; });
}

}  // namespace prov
