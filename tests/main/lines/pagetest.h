#pragma once
// The tests of one line page class: the page of the opened contract dialog as its class and
// its controls by kind, on top of the line page tests' folder and dialog.

#include <stdexcept>
#include <string>

#include <gtest/gtest.h>

#include "framework/slenumeric.h"
#include "main/contracts/dlgtabvertraege.h"
#include "platform/gui/checkbox.h"
#include "platform/gui/combobox.h"
#include "tests/main/lines/linetest.h"

namespace linetest {

template <class Page>
class PageTest : public LinePageTest {
protected:
    // The dialog's first line page; the test stops when it is not of the class.
    static Page& page(contracts::DLGTABVERTRAEGE& dialog) {
        auto* p = dynamic_cast<Page*>(dialog.linePage(0));
        if (p == nullptr) throw std::logic_error("the first line page is of another class");
        return *p;
    }
    static fw::SLENUMERIC& number(contracts::DLGTABVERTRAEGE& dialog, const char* name) {
        return control<fw::SLENUMERIC>(dialog, name);
    }
    static gui::ComboBox& combo(contracts::DLGTABVERTRAEGE& dialog, const char* name) {
        return control<gui::ComboBox>(dialog, name);
    }
    static gui::CheckBox& box(contracts::DLGTABVERTRAEGE& dialog, const char* name) {
        return control<gui::CheckBox>(dialog, name);
    }

private:
    template <class Control>
    static Control& control(contracts::DLGTABVERTRAEGE& dialog, const char* name) {
        auto* c = page(dialog).template control<Control>(name);
        if (c == nullptr) throw std::logic_error(std::string("no such control: ") + name);
        return *c;
    }
};

}  // namespace linetest
