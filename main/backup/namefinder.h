#pragma once
// Paths looked up as the disk names them, each folder read once: a restore or a backup looks up
// thousands of documents of a register, most of them in a few folders, and reading a folder again
// for each of them would make the run grow with the square of the documents.

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace schema::detail {

class NameFinder {
public:
    // The absolute path with each part that exists in another case replaced by the entry found
    // (the exact name wins, else the first ignoring case in sorted order), as foundBelow("/", …)
    // of backuppaths.h gives it; from the first part that is missing on, the parts as given.
    // Each folder is listed through the folders held (heldfolders.h): a folder of the office as
    // held, one below it reached without a link (a link there lists nothing), never a folder
    // elsewhere that a link in the office leads to.
    std::string found(const std::string& absolute);
    // The absolute path as the system finds it, every link followed (realPathOf of
    // backuppaths.h), each folder resolved once: only a path whose last part is a link, or that
    // has a part "." or "..", is resolved whole.
    std::string real(const std::string& absolute);
    // The first symbolic link on the way from the root to the absolute path, the path included
    // (linkOnTheWay of backuppaths.h), each folder's way looked at once.
    std::optional<std::string> linkOnTheWay(const std::string& absolute);

private:
    struct Listing {
        std::set<std::string> names;
        // Each name folded for a comparison ignoring case, and the smallest name folded so.
        std::map<std::u32string, std::string> folded;
    };
    const Listing& listingOf(const std::string& folder);

    std::map<std::string, Listing> listings_;
    std::map<std::string, std::string> realFolders_;
    std::map<std::string, std::optional<std::string>> linkedFolders_;
};

// Whether the path is the folder or lies below it, both as the system finds them already.
bool realPathInside(const std::string& real, std::string folder);

}  // namespace schema::detail
