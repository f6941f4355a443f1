// A missing table made in one act, never over one that stands.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/dbf/dberror.h"
#include "platform/dbf/dbf_layout.h"
#include "platform/dbf/dbfheader.h"
#include "platform/dbf/dbserver.h"
#include "platform/dbf/dbsettings.h"
#include "platform/dbf/endian.h"
#include "platform/dbf/fileio.h"
#include "platform/dbf/tablefiles.h"
#include "platform/runtime/error.h"

namespace dbf {

namespace {

// The path with ".dbf" when its file name has no extension.
std::string tableFileOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    const std::size_t dot = path.rfind('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) return path;
    return path + ".dbf";
}

}  // namespace

DbServer::Creation DbServer::createWhenMissing(const std::string& pathIn,
                                               const std::vector<FieldSpec>& fields,
                                               FileSystem* fsIn) {
    FileSystem& fs = fsIn != nullptr                      ? *fsIn
                     : dbSettings().fileSystem != nullptr ? *dbSettings().fileSystem
                                                          : realFileSystem();
    const std::string path = tableFileOf(pathIn);
    Creation made = Creation::Failed;
    const bool ok = detail::guarded(rt::kGenCreate, "create", path, [&] {
        std::vector<FieldSpec> upper = fields;
        for (FieldSpec& f : upper)
            if (f.type >= 'a' && f.type <= 'z') f.type = static_cast<char>(f.type - 32);
        const bool memo = std::any_of(upper.begin(), upper.end(),
                                      [](const FieldSpec& f) { return f.type == 'M'; });
        const std::string table = fs.resolve(path);
        if (fs.exists(table)) {
            made = Creation::Existed;
            return;
        }
        // The memo file comes first: whoever opens the table once it has its name finds it.
        if (memo) {
            std::string block(layout::kMemoBlockSize, '\0');
            detail::putU32(reinterpret_cast<std::uint8_t*>(block.data()) + layout::kMemoOffNextFree,
                           1);
            fs.createWhole(fs.resolve(detail::companionPath(table, ".dbt")), block);
        }
        // A change marker of a table that was here before names its indexes, not ours; one the
        // table's users hold open is theirs and stays.
        const std::string marker = fs.resolve(detail::companionPath(table, ".dbj"));
        try {
            if (fs.exists(marker)) fs.remove(marker);
        } catch (const IoError&) {
        }
        std::vector<std::uint8_t> header = detail::buildHeader(upper, headerToday());
        header.push_back(layout::kEndOfFile);
        made = fs.createWhole(table, std::string_view(reinterpret_cast<const char*>(header.data()),
                                                      header.size()))
                   ? Creation::Made
                   : Creation::Existed;
    });
    return ok ? made : Creation::Failed;
}

}  // namespace dbf
