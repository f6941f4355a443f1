#pragma once
// Support for the tests of the documents: a program folder of its own with its texts folder,
// the value-store keys pointing at them, a fixed clock, and the program-wide state put back
// afterwards.

#include <memory>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "platform/runtime/clock.h"
#include "platform/runtime/date.h"
#include "tests/support/scratchfolder.h"

namespace doctest {

class DocumentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates the tables the documents use (DokName, DokVW, TextVor, Vermitt, Steuer).
    void buildTables();
    std::string texts(std::string_view name = {}) const;
    std::string file(std::string_view name) const { return folder_ + std::string(name); }
    void writeText(const std::string& path, std::string_view bytes) const;
    std::string readText(const std::string& path) const;

    std::unique_ptr<testsupport::ScratchFolder> scratch_;
    std::string folder_;
    rt::FixedClock clock_{rt::makeDate(2026, 3, 17), rt::TimeOfDay{9, 30, 0}};

private:
    std::unique_ptr<rt::ScopedClock> clockGuard_;
};

// The plain text of an RTF text as our reader makes it (paragraphs joined by '\n'); fails the
// test when it is not RTF.
std::string plainText(std::string_view rtf);
// Braces of the RTF text balance (escaped ones not counted) and never go below zero.
bool bracesBalance(std::string_view rtf);

}  // namespace doctest
