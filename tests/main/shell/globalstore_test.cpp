// The two program-wide value stores: the plain store (GETSETGLOBAL) and the graphics store
// (SETGLOBAL / GETGLOBAL / AXITGLOBAL).

#include <gtest/gtest.h>

#include <memory>

#include "main/shell/brush.h"
#include "main/shell/globalstore.h"

namespace {

class GlobalStoreTest : public ::testing::Test {
protected:
    void SetUp() override { shell::resetGlobalStores(); }
    void TearDown() override { shell::resetGlobalStores(); }
};

// A brush of a class derived from BRUSH: its class name differs, so AXITGLOBAL leaves it alone.
class GRIDBRUSH : public BRUSH {
public:
    using BRUSH::BRUSH;
    std::string className() const override { return "GRIDBRUSH"; }
};

std::shared_ptr<BRUSH> brushOf(const rt::Value& v) {
    return std::dynamic_pointer_cast<BRUSH>(v.asObject());
}

TEST_F(GlobalStoreTest, PlainStoreReadsNilForAbsentKeysAndNeverStoresNil) {
    EXPECT_TRUE(GETSETGLOBAL("GESELLSCHAFT").isNil());
    EXPECT_TRUE(GETSETGLOBAL("GESELLSCHAFT", rt::Value()).isNil());
    // A NIL value is a read: the key stays absent.
    EXPECT_TRUE(GETSETGLOBAL("GESELLSCHAFT").isNil());
}

TEST_F(GlobalStoreTest, PlainStoreReplacesAndReturnsTheValueArgument) {
    EXPECT_EQ(GETSETGLOBAL("PATH", "a").asString(), "a");
    EXPECT_EQ(GETSETGLOBAL("PATH", "b").asString(), "b");
    EXPECT_EQ(GETSETGLOBAL("path").asString(), "b");  // symbols compare in any case
    // Clearing is storing an empty value, which reads back as that value, not as NIL.
    EXPECT_FALSE(GETSETGLOBAL("SORT", false).asLogic());
    EXPECT_TRUE(GETSETGLOBAL("SORT").isLogic());
}

TEST_F(GlobalStoreTest, ArraysAreSharedByReference) {
    rt::Value list = rt::Value::array({" 000000"});
    GETSETGLOBAL("GF", list);
    list.asArray()->push_back("123456");
    EXPECT_EQ(GETSETGLOBAL("GF").asArray()->size(), 2u);
}

TEST_F(GlobalStoreTest, TheTwoStoresKeepSeparateEntriesUnderOneName) {
    GETSETGLOBAL("BRUSHBB", "plain");
    EXPECT_TRUE(GETGLOBAL("BRUSHBB").isNil());
    SETGLOBAL("BRUSHBB", BRUSH::make({210, 210, 210}));
    EXPECT_EQ(GETSETGLOBAL("BRUSHBB").asString(), "plain");
    EXPECT_TRUE(GETGLOBAL("BRUSHBB").isObject());
}

TEST_F(GlobalStoreTest, SetGlobalReturnsThePreviousValueWithoutDestroyingIt) {
    const rt::Value first = BRUSH::make({1, 2, 3});
    const rt::Value second = BRUSH::make({4, 5, 6});
    EXPECT_EQ(SETGLOBAL("BRUSHBB", first).asObject(), first.asObject());
    EXPECT_EQ(SETGLOBAL("BRUSHBB", second).asObject(), first.asObject());
    EXPECT_FALSE(brushOf(first)->destroyed());
    EXPECT_EQ(GETGLOBAL("BRUSHBB").asObject(), second.asObject());
    // GETGLOBAL of an absent key appends nothing: a later SETGLOBAL still sees a new key.
    EXPECT_TRUE(GETGLOBAL("BRUSHFOCUS").isNil());
    EXPECT_EQ(SETGLOBAL("BRUSHFOCUS", 7).asNumber(), 7);
    // NIL may be stored explicitly and then replaced, returning that NIL.
    EXPECT_TRUE(SETGLOBAL("EDITFONT", rt::Value()).isNil());
    EXPECT_TRUE(SETGLOBAL("EDITFONT", 1).isNil());
}

TEST_F(GlobalStoreTest, AxitDestroysExactlyTheOwnedClassesAndDropsTheStore) {
    const rt::Value brush = BRUSH::make({210, 210, 210});
    const rt::Value sub =
        rt::Value(rt::ObjectPtr(std::make_shared<GRIDBRUSH>(gui::Color{1, 1, 1})));
    const rt::Value color = COLOR::make({0, 0, 147});
    SETGLOBAL("BRUSHBB", brush);
    SETGLOBAL("SUBBRUSH", sub);
    SETGLOBAL("COLORFGHEADLINE", color);
    SETGLOBAL("TEXT", "x");

    EXPECT_TRUE(AXITGLOBAL().isNil());

    EXPECT_TRUE(brushOf(brush)->destroyed());
    EXPECT_FALSE(brushOf(sub)->destroyed());
    EXPECT_TRUE(GETGLOBAL("BRUSHBB").isNil());
    EXPECT_TRUE(GETGLOBAL("TEXT").isNil());
    // A destroyed brush no longer paints: readers fall back to their own default.
    EXPECT_EQ(shell::colorOf(brush, gui::colors::white), gui::colors::white);
    // The store starts anew after AXITGLOBAL; a second AXITGLOBAL is harmless.
    EXPECT_TRUE(AXITGLOBAL().isNil());
    SETGLOBAL("BRUSHBB", 1);
    EXPECT_EQ(GETGLOBAL("BRUSHBB").asNumber(), 1);
}

TEST(IsInstanceInList, ComparesTheClassNameOnly) {
    const rt::Value brush = BRUSH::make({});
    const rt::Value names = rt::Value::array({rt::Symbol("FONT"), rt::Symbol("BRUSH")});
    EXPECT_TRUE(ISINSTANCEINLIST(brush, names));
    EXPECT_FALSE(ISINSTANCEINLIST(COLOR::make({}), names));
    EXPECT_FALSE(ISINSTANCEINLIST(rt::Value("BRUSH"), names));
    EXPECT_FALSE(ISINSTANCEINLIST(brush, rt::Value()));
}

}  // namespace
