// A selective relation scopes a child table to the records whose key begins with the parent's
// key value; moving the parent re-seeks the child, whose navigation stays inside the scope.

#include "server_testutil.h"

#include "platform/dbf/dbserver.h"
#include "platform/runtime/strings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using servertest::TempDir;

class ServerRelation : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dbf::DbServer::create(dir_.file("kunde.dbf"), {{"ADRESSNR", 'C', 6, 0}}));
        ASSERT_TRUE(dbf::DbServer::create(dir_.file("vertrag.dbf"),
                                          {{"V_NR", 'C', 4, 0}, {"ADRESSNR", 'C', 6, 0}}));
        ASSERT_TRUE(parent_.open(dir_.file("kunde.dbf")));
        for (const char* nr : {"100002", "100001", "100003"}) {
            parent_.append();
            parent_.fieldPut("ADRESSNR", rt::Value(nr));
        }
        ASSERT_TRUE(child_.open(dir_.file("vertrag.dbf")));
        const std::vector<std::pair<const char*, const char*>> contracts = {
            {"V4", "100001"}, {"V1", "100002"}, {"V3", "100001"},
            {"V2", "100001"}, {"V9", "100002"}, {"V5", "100004"}};
        for (const auto& [v, nr] : contracts) {
            child_.append();
            child_.fieldPut("V_NR", rt::Value(v));
            child_.fieldPut("ADRESSNR", rt::Value(nr));
        }
        ASSERT_TRUE(child_.createIndex(dir_.file("vertrag.ntx"), "ADRESSNR + V_NR"));
    }
    std::vector<std::string> childContracts() {
        std::vector<std::string> out;
        for (child_.goTop(); !child_.eof(); child_.skip(1)) {
            out.push_back(rt::trim(child_.fieldGet("V_NR").asString()));
        }
        return out;
    }
    servertest::Settings settings_;
    servertest::Handler handler_;
    TempDir dir_;
    dbf::DbServer parent_, child_;
};

TEST_F(ServerRelation, TheChildFollowsTheParentAndStaysInsideItsScope) {
    servertest::RecordingClient childClient;
    child_.registerClient(&childClient);
    parent_.goTo(2);  // 100001
    ASSERT_TRUE(parent_.setSelectiveRelation(child_, "ADRESSNR"));
    EXPECT_EQ(child_.scope(), std::optional<std::string>("100001"));
    EXPECT_EQ(rt::trim(child_.fieldGet("V_NR").asString()), "V2");  // re-seeked at once
    EXPECT_EQ(childContracts(), (std::vector<std::string>{"V2", "V3", "V4"}));
    child_.goBottom();
    EXPECT_EQ(rt::trim(child_.fieldGet("V_NR").asString()), "V4");
    child_.skip(1);
    EXPECT_TRUE(child_.eof());
    child_.goTop();
    child_.skip(-1);
    EXPECT_TRUE(child_.bof());
    EXPECT_EQ(rt::trim(child_.fieldGet("V_NR").asString()), "V2");
    EXPECT_EQ(child_.countVisible(), 3u);

    // Moving the parent re-seeks the child and tells the child's clients.
    childClient.log.clear();
    parent_.goTo(1);  // 100002
    EXPECT_EQ(childClient.codes(), (std::vector<int>{3}));
    EXPECT_EQ(childContracts(), (std::vector<std::string>{"V1", "V9"}));
    parent_.goTo(3);  // 100003: no contracts
    EXPECT_TRUE(child_.eof());
    EXPECT_EQ(childContracts(), std::vector<std::string>{});
    // A parent at its end scopes the child to the blank key.
    parent_.goBottom();
    parent_.skip(1);
    EXPECT_TRUE(child_.eof());

    // Without the relation the child sees every record again.
    parent_.clearRelation();
    EXPECT_FALSE(child_.scope().has_value());
    EXPECT_EQ(childContracts().size(), 6u);
    EXPECT_TRUE(handler_.seen.empty());
}

TEST_F(ServerRelation, RelationsEndWithEitherServer) {
    parent_.goTo(2);
    ASSERT_TRUE(parent_.setSelectiveRelation(child_, "ADRESSNR"));
    child_.close();
    parent_.skip(1);  // the closed child is no longer followed
    ASSERT_TRUE(child_.open(dir_.file("vertrag.dbf")));
    ASSERT_TRUE(child_.setIndex(dir_.file("vertrag.ntx")));
    EXPECT_EQ(childContracts().size(), 6u);
    {
        dbf::DbServer other;
        ASSERT_TRUE(other.open(dir_.file("kunde.dbf")));
        ASSERT_TRUE(other.setSelectiveRelation(child_, "ADRESSNR"));
        EXPECT_TRUE(child_.scope().has_value());
    }
    EXPECT_FALSE(child_.scope().has_value());
    // A child without an order cannot be scoped.
    child_.clearOrder();
    EXPECT_FALSE(parent_.setSelectiveRelation(child_, "ADRESSNR"));
    ASSERT_EQ(handler_.seen.size(), 1u);
    EXPECT_EQ(handler_.seen[0].genCode, rt::kGenNoOrder);
}

}  // namespace
