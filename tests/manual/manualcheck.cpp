// Reads the chapters and table rows of a help page and checks a menu against them.
#include "tests/manual/manualcheck.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "platform/gui/accelerator.h"

namespace manualcheck {
namespace {

// The search resumes behind the inserted text, so a replacement that contains `from` is not
// replaced again. `from` must not be empty, or the loop never ends.
std::string replaceAll(std::string text, std::string_view from, std::string_view to) {
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

// Tags removed, the few entities of the pages decoded, blanks collapsed and trimmed.
std::string plainText(std::string_view html) {
    std::string out;
    bool inTag = false;
    for (char c : html) {
        if (c == '<') {
            inTag = true;
            // A tag leaves a blank, so the words of neighbouring cells or paragraphs don't run
            // together: "<td>Neu</td><td>F2</td>" reads "Neu F2".
            out += ' ';
        } else if (c == '>') {
            inTag = false;
        } else if (!inTag) {
            out += c;
        }
    }
    // Entities are decoded only after the tags are gone; a "<" decoded earlier would be taken for
    // the start of a tag.
    out = replaceAll(out, "&lt;", "<");
    out = replaceAll(out, "&gt;", ">");
    out = replaceAll(out, "&nbsp;", " ");
    // Last, so that "&amp;lt;" ends as the text "&lt;"; decoded first, it would go on to become
    // "<".
    out = replaceAll(out, "&amp;", "&");
    std::string collapsed;
    for (char c : out) {
        const bool blank = std::isspace(static_cast<unsigned char>(c)) != 0;
        // Drops leading blanks and all but the first of a run, which leaves at most one at the end
        // to trim.
        if (blank && (collapsed.empty() || collapsed.back() == ' ')) continue;
        collapsed += blank ? ' ' : c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    return collapsed;
}

std::string upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    return text;
}

// The parts between each `open` and the following `close`.
std::vector<std::string_view> between(std::string_view html, std::string_view open,
                                      std::string_view close) {
    std::vector<std::string_view> parts;
    // Each part keeps its `open`, and the parts are views into `html`. The search goes on one
    // character after the last `open`, not behind its `close`: in "<tr><td>a</td>" the "<t" of the
    // row tag reaches to the first "</t", and skipping past that would lose the first cell.
    for (std::size_t at = html.find(open); at != std::string_view::npos;
         at = html.find(open, at + 1)) {
        const std::size_t end = html.find(close, at + open.size());
        if (end == std::string_view::npos) break;
        parts.push_back(html.substr(at, end - at));
    }
    return parts;
}

}  // namespace

// Text before the first <h2> belongs to no chapter, and a heading that is never closed ends the
// list.
std::vector<Chapter> chaptersOf(std::string_view html) {
    std::vector<Chapter> chapters;
    std::size_t at = html.find("<h2");
    while (at != std::string_view::npos) {
        const std::size_t headingEnd = html.find("</h2>", at);
        if (headingEnd == std::string_view::npos) break;
        const std::size_t next = html.find("<h2", headingEnd);
        Chapter chapter;
        const std::string_view heading = html.substr(at, headingEnd - at);
        // A heading without a name leaves the anchor empty; the 6 below is the length of name=" up
        // to and including the quote.
        if (const std::size_t name = heading.find("name=\""); name != std::string_view::npos) {
            const std::size_t begin = name + 6;
            chapter.anchor = std::string(heading.substr(begin, heading.find('"', begin) - begin));
        }
        chapter.heading = plainText(heading.substr(heading.find('>') + 1));
        const std::size_t bodyBegin = headingEnd + 5;
        // `next` was searched from the closing </h2>, so it can't lie before `bodyBegin`. The last
        // chapter runs to the end of the page.
        chapter.html = std::string(html.substr(
            bodyBegin, next == std::string_view::npos ? std::string_view::npos : next - bodyBegin));
        chapter.text = plainText(chapter.html);
        chapters.push_back(std::move(chapter));
        at = next;
    }
    return chapters;
}

// The result points into `chapters`, so the vector must outlive it and stay unchanged. The first
// match wins.
const Chapter* chapterAnchored(const std::vector<Chapter>& chapters, std::string_view anchor) {
    for (const Chapter& chapter : chapters)
        if (chapter.anchor == anchor) return &chapter;
    return nullptr;
}

// Compares exactly, case included, with the plain text of the heading: entities decoded and blanks
// collapsed.
const Chapter* chapterHeaded(const std::vector<Chapter>& chapters, std::string_view heading) {
    for (const Chapter& chapter : chapters)
        if (chapter.heading == heading) return &chapter;
    return nullptr;
}

// Only a bare <tr> starts a row; <th> cells count like <td> cells.
std::vector<std::vector<std::string>> tableRows(const Chapter& chapter) {
    std::vector<std::vector<std::string>> rows;
    for (std::string_view row : between(chapter.html, "<tr>", "</tr>")) {
        std::vector<std::string> cells;
        for (std::string_view cell : between(row, "<t", "</t")) {
            // The row's own tag also matches "<t" and is no cell.
            if (cell.substr(0, 3) == "<tr") continue;
            cells.push_back(plainText(cell.substr(cell.find('>') + 1)));
        }
        rows.push_back(std::move(cells));
    }
    return rows;
}

MenuLabel labelOf(std::string_view menuText) {
    std::string text(menuText);
    std::string key;
    // The key is split off first, because plainText would turn the tab into an ordinary blank.
    if (const std::size_t tab = text.find('\t'); tab != std::string::npos) {
        key = plainText(text.substr(tab + 1));
        text.resize(tab);
    }
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return {plainText(text), key};
}

std::vector<std::string> undescribedMenuItems(const gui::Menu& menu, const Chapter& chapter) {
    const auto rows = tableRows(chapter);
    const auto described = [&rows](const MenuLabel& item) {
        // One matching row is enough, so a label may stand in several rows with different keys.
        // The label must match exactly, the key regardless of case: "strg+p" fits "Strg+P".
        return std::any_of(rows.begin(), rows.end(), [&item](const std::vector<std::string>& r) {
            if (r.empty() || r[0] != item.label) return false;
            // A pop-up's row is its name alone; an item's row has the key in its second cell.
            if (r.size() == 1) return item.key.empty();
            return upper(r[1]) == upper(item.key);
        });
    };
    std::vector<std::string> missing;
    const auto check = [&](const MenuLabel& item) {
        // Entries without a label need no row.
        if (!item.label.empty() && !described(item))
            missing.push_back(item.label + " (" + item.key + ")");
    };
    for (int position = 0; position < menu.popupCount(); ++position)
        check(labelOf(menu.popupText(position)));
    for (int id : menu.itemIds()) check(labelOf(menu.itemText(id)));
    return missing;
}

void expectMenusDescribed(const std::vector<Chapter>& chapters,
                          const std::vector<MenuChapter>& menus) {
    // A failed ASSERT leaves this function at once, so the menus after a missing chapter are not
    // checked.
    for (const MenuChapter& entry : menus) {
        ASSERT_NE(entry.menu, nullptr) << entry.anchor;
        const Chapter* chapter = chapterAnchored(chapters, entry.anchor);
        ASSERT_NE(chapter, nullptr) << entry.anchor;
        // Compared with an empty list rather than by size, so that a failure prints the missing
        // items.
        EXPECT_EQ(undescribedMenuItems(*entry.menu, *chapter), std::vector<std::string>{})
            << entry.anchor;
    }
}

void expectAnchorLinksLead(std::string_view html, std::size_t atLeast) {
    const std::vector<std::string> links = anchorLinks(html);
    // Without a lower bound, a page in which no links are found would pass the loop below.
    EXPECT_GE(links.size(), atLeast);
    for (const std::string& anchor : links) EXPECT_TRUE(hasAnchor(html, anchor)) << anchor;
}

// Children already destroyed but still listed are left out. The order is that of children(), which
// callers rely on when they index the list.
std::vector<fw::HelpWindow*> helpWindowsOf(const gui::Window& owner) {
    std::vector<fw::HelpWindow*> list;
    for (gui::Window* w : owner.children())
        if (auto* h = dynamic_cast<fw::HelpWindow*>(w); h != nullptr && !h->isDestroyed())
            list.push_back(h);
    return list;
}

// The ASSERTs end only this function; a caller that goes on to use the help window has to check
// HasFatalFailure() itself.
void expectF1ShowsManual(gui::Window& main, std::string_view caption, const std::string& path,
                         std::size_t pictures) {
    gui::Menu* menu = main.menu();
    ASSERT_NE(menu, nullptr);
    const int f1 = menu->accelerator()->itemFor("F1");
    ASSERT_EQ(f1, menu->itemId("HILFEINDEX"));
    ASSERT_TRUE(menu->choose(f1));
    ASSERT_EQ(helpWindowsOf(main).size(), 1u);
    const fw::HelpWindow& manual = *helpWindowsOf(main)[0];
    EXPECT_EQ(manual.caption(), caption);
    EXPECT_EQ(manual.path(), path);
    // rfind from position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_EQ(manual.text().rfind(caption, 0), 0u);
    EXPECT_GE(manual.pictures().size(), pictures);
    EXPECT_EQ(manual.missingPictures(), std::vector<std::string>{});
}

// A target linked twice is listed twice, and both count towards the minimum in
// expectAnchorLinksLead.
std::vector<std::string> anchorLinks(std::string_view html) {
    std::vector<std::string> targets;
    for (std::string_view link : between(html, "href=\"#", "\""))
        targets.emplace_back(link.substr(7));
    return targets;
}

bool hasAnchor(std::string_view html, std::string_view name) {
    // The closing quote belongs to the search, so "kachel" is not found in name="kachel-kunden".
    return html.find("name=\"" + std::string(name) + "\"") != std::string_view::npos;
}

}  // namespace manualcheck
