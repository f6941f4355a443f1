#pragma once
// File steps of the builders: exists, copy and delete through the table engine's file system,
// so that a file that another window or program holds open is refused as a sharing violation
// and tests can fail the n-th write. Every failure goes to the error handler installed (a
// reorganisation's collection of its failures, fw::CollectedErrors) with an OSCODE that says
// why and a description for the log that names the file; Retry repeats the step, Default lets
// it fail.

#include <functional>
#include <string>
#include <string_view>

#include "platform/runtime/error.h"

namespace dbf {
class DbServer;
class FileSystem;
}  // namespace dbf

namespace schema::detail {

// Whether the file exists, its name compared without regard to case (the program writes
// "Steuer.DBF" in one place and "Steuer.dbf" in another).
bool fileExists(dbf::FileSystem& fs, const std::string& path);

// The memo file beside a table file: the same name with ".dbt".
std::string memoPathOf(std::string_view tablePath);

// Copies the table at from, with its memo file when it has one, onto the table at to (where
// there may be none, or a damaged one) as the table engine replaces a table: written beside the
// target as the replacement's work files, renamed into place under the target's gate when they
// are complete, so that a failed or killed copy leaves the old target (or none), never half a
// file under its name, and its leftovers go at the target's next open. A target memo file that
// the source lacks goes too, so that the copy never pairs with other memo blocks. True when the
// copy is complete; a failure goes to the handler with its own reason (Retry copies again).
bool copyTableChecked(dbf::FileSystem& fs, const std::string& from, const std::string& to);

// The same for the table that holder holds exclusively, read through the holder's own open
// files (with its memo file when the holder has one): nobody can write the table while the copy
// is taken. working, when given, runs between blocks of the copy.
bool copyHeldTableChecked(dbf::FileSystem& fs, dbf::DbServer& holder, const std::string& to,
                          const std::function<void()>& working = {});

// Deletes the file when it exists. True when it is gone (or was never there).
bool deleteIfExists(dbf::FileSystem& fs, const std::string& path);

// Counts the errors raised while it lives, each passed on to the handler that was installed
// before it. A bulk operation of the table layer that lets a failed record write go on (the
// handler answered Default) still returns success; the builder learns of it here.
class ErrorWatch {
public:
    ErrorWatch();
    ~ErrorWatch();
    ErrorWatch(const ErrorWatch&) = delete;
    ErrorWatch& operator=(const ErrorWatch&) = delete;
    int count() const { return count_; }

private:
    rt::ErrorHandler previous_;
    int count_ = 0;
};

// An error object of a builder step (subsystem DBFNTX), Default allowed.
rt::ErrorObject buildError(int genCode, const std::string& operation, const std::string& fileName,
                           const std::string& description);

}  // namespace schema::detail
