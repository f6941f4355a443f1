// Every form of the master data, built alone: each caption fits its control and each control
// lies inside its form.

#include <gtest/gtest.h>

#include "commission/masterdata/masterdataforms.h"
#include "masterdatatest.h"
#include "platform/gui/window.h"
#include "tests/support/formcheck.h"

namespace {

using MasterDataForms = mdtest::MasterDataTest;

TEST_F(MasterDataForms, EveryFormFitsItsCaptions) {
    gui::FormCatalog forms;
    prov::addMasterDataForms(forms);
    EXPECT_EQ(forms.size(), 6u);
    gui::Window host;
    for (const gui::CatalogForm& form : forms) {
        const std::unique_ptr<gui::Window> window = form.build(host);
        for (const gui::test::Misfit& misfit : gui::test::misfits(*window))
            ADD_FAILURE() << gui::test::describe(form.layoutClass, misfit);
    }
}

}  // namespace
