// The folders held for a run let go after every test, in every test program.
//
// A start holds the office's folders at the folder level (os::holdFolders) and its end lets them
// go; a test that stops between the two would leave them held for the tests after it, each of
// which then reaches its files through another test's folders. So every test ends with none held.

#include <gtest/gtest.h>

#include "platform/folder/heldfolders.h"

namespace {

class HeldFoldersEnd : public ::testing::EmptyTestEventListener {
public:
    void OnTestEnd(const ::testing::TestInfo&) override { os::holdFolders({}); }
};

// Appended before the first test; gtest owns it from then on.
const bool kHeldFoldersEnded = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new HeldFoldersEnd);
    return true;
}();

}  // namespace
