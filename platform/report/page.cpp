// The page model: paper sizes in device units, and adding and finding a page's drawn items.
#include "platform/report/page.h"

#include <cmath>

#include "platform/report/units.h"

namespace report {

namespace {

// Rounds to the nearest whole unit; at 600 units per inch, 210 mm would be 4960.6 and so 4961.
int mmToUnits(double mm) {
    return int(std::lround(mm * kUnitsPerInch / 25.4));
}
int inchToUnits(double inches) {
    return int(std::lround(inches * kUnitsPerInch));
}

}  // namespace

// Orientation plays no part here; pageLayoutOf applies it to the size returned.
PaperSize paperSizeOf(int code) {
    switch (code) {
        case 1:  // Letter
        case 2:  // Letter small
            return {inchToUnits(8.5), inchToUnits(11)};
        case 3:  // Tabloid
            return {inchToUnits(11), inchToUnits(17)};
        // The one size here that is wider than long: Tabloid with its sides exchanged.
        case 4:  // Ledger
            return {inchToUnits(17), inchToUnits(11)};
        case 5:  // Legal
            return {inchToUnits(8.5), inchToUnits(14)};
        case 6:  // Statement
            return {inchToUnits(5.5), inchToUnits(8.5)};
        case 7:  // Executive
            return {inchToUnits(7.25), inchToUnits(10.5)};
        case 8:  // A3
            return {mmToUnits(297), mmToUnits(420)};
        case 11:  // A5
            return {mmToUnits(148), mmToUnits(210)};
        case 12:  // B4
            return {mmToUnits(250), mmToUnits(354)};
        case 13:  // B5
            return {mmToUnits(182), mmToUnits(257)};
        case 14:  // Folio
            return {inchToUnits(8.5), inchToUnits(13)};
        case 27:  // envelope DL
            return {mmToUnits(110), mmToUnits(220)};
        case 28:  // envelope C5
            return {mmToUnits(162), mmToUnits(229)};
        default:  // 9 A4, 10 A4 small, and everything not known here
            return {mmToUnits(210), mmToUnits(297)};
    }
}

void Page::add(TextItem item) {
    // The size before the push is the index the new item is about to get, 0 for the first. Pushing
    // the item first would make the entry point one past it. The other overloads keep the same
    // order.
    order_.push_back({Kind::Text, texts_.size()});
    texts_.push_back(std::move(item));
}
void Page::add(LineItem item) {
    order_.push_back({Kind::Line, lines_.size()});
    lines_.push_back(item);
}
void Page::add(ShapeItem item) {
    order_.push_back({Kind::Shape, shapes_.size()});
    shapes_.push_back(item);
}
void Page::add(PictureItem item) {
    order_.push_back({Kind::Picture, pictures_.size()});
    pictures_.push_back(std::move(item));
}
void Page::add(RichTextItem item) {
    order_.push_back({Kind::RichText, richTexts_.size()});
    richTexts_.push_back(std::move(item));
}
void Page::add(CommentItem item) {
    order_.push_back({Kind::Comment, comments_.size()});
    comments_.push_back(std::move(item));
}

// The lists and order_ must be emptied together, because the entries in order_ are indexes into
// the lists. The page number and setup stay.
void Page::clear() {
    texts_.clear();
    lines_.clear();
    shapes_.clear();
    pictures_.clear();
    richTexts_.clear();
    comments_.clear();
    order_.clear();
}

bool Page::isBlank() const {
    // Every add makes one entry in order_, so the sizes are equal exactly when all entries are
    // comments. Three entries with three comments are blank, four with three are not, and an empty
    // page is blank.
    return order_.size() == comments_.size();
}

// The comparison is exact, including case. The pointer leads into texts_, so adding another text
// or clearing the page can invalidate it.
const TextItem* Page::findText(std::string_view text) const {
    for (const TextItem& t : texts_)
        if (t.text == text) return &t;
    return nullptr;
}

const TextItem* Page::findTextContaining(std::string_view part) const {
    // An empty part is found in any text, so it returns the first item, or nullptr on a page
    // without texts.
    for (const TextItem& t : texts_)
        if (t.text.find(part) != std::string::npos) return &t;
    return nullptr;
}

}  // namespace report
