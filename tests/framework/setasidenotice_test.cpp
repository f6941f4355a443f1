// What the clerk is told of entries set aside: one box for a run or a start however many there
// are, a gathering inside another handing its entries outward, and no words of a copy that was
// never made.
#include "framework/setasidenotice.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/folder/setaside.h"
#include "platform/gui/modalscript.h"

namespace {

os::SetAsideNotice noticeOf(const std::string& path) {
    return {path, "/buero/.tarvik-beiseitegelegt/" + path, "eine symbolische Verknüpfung"};
}

class SetAsideNotices : public ::testing::Test {
protected:
    SetAsideNotices() { fw::tellSetAsideEntries(); }
    ~SetAsideNotices() override { fw::stopTellingSetAsideEntries(); }
};

TEST_F(SetAsideNotices, AStartNamesAllItSetAsideInOneBoxAlsoWhatARunInsideItGathered) {
    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "An 3 Stellen");
    {
        fw::SetAsideGathering start(fw::SetAsideGathering::Ending::OneBox);
        os::tellSetAside(noticeOf("Tarvik.hlp"));
        {
            fw::SetAsideGathering run;
            os::tellSetAside(noticeOf("Adressen.dbf.0.tmp"));
            os::tellSetAside(noticeOf("Adressnr.ntx"));
            run.told();  // handed to the start, no box of its own
            EXPECT_TRUE(script.shown().empty());
        }
        EXPECT_TRUE(script.shown().empty());
    }
    ASSERT_EQ(script.shown().size(), 1U);
    EXPECT_EQ(script.shown()[0].items.size(), 3U);
}

TEST_F(SetAsideNotices, AMarkerWhoseCopyCouldNotBeKeptIsToldSoAndNeverOfACopyInNoPlace) {
    const os::SetAsideNotice noCopy{"/buero/Adressen.dbj", "",
                                    "ein Änderungsvermerk, der eine Datei außerhalb seines "
                                    "Ordners nennt",
                                    /*copyKept=*/true};
    const std::string text = fw::setAsideText(noCopy);
    EXPECT_EQ(text.find("„“"), std::string::npos) << text;
    EXPECT_NE(text.find("ließ sich nicht anlegen"), std::string::npos) << text;
    EXPECT_NE(text.find("/buero/Adressen.dbj"), std::string::npos) << text;

    gui::test::ModalScript script;
    script.expectBox(gui::BoxAnswer::Ok, "An 2 Stellen");
    {
        fw::SetAsideGathering start(fw::SetAsideGathering::Ending::OneBox);
        os::tellSetAside(noCopy);
        os::tellSetAside(noticeOf("Tarvik.hlp"));
    }
    ASSERT_EQ(script.shown().size(), 1U);
    for (const std::string& item : script.shown()[0].items)
        EXPECT_EQ(item.find("„“"), std::string::npos) << item;
}

}  // namespace
