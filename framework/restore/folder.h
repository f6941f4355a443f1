#pragma once
// RestoreFolder: one folder a start looks into for a restore's lists, held open. Everything a
// start does on a list's word goes through it: reading the lists, renaming and moving entries.
// Each call names one plain entry directly in the folder (os::isPlainName) and works on the
// open folder itself, so that no symbolic link is followed at any step after the folder was
// opened, and a folder opened from another is opened without following a link either.
//
// Nothing is removed: what a start takes out of a folder is moved into that folder's set-aside
// or kept folder (names.h) under a free name, never over another file.

#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace fw {

class RestoreFolder {
public:
    // The folder at path; a symbolic link at its last step is not followed. Nothing when it
    // cannot be opened as a folder (why, when given, then says why in German).
    static std::optional<RestoreFolder> open(const std::string& path, std::string* why = nullptr);
    // A folder directly inside this one, by its plain name, opened without following a link.
    std::optional<RestoreFolder> child(std::string_view name, std::string* why = nullptr) const;
    // The folder directly inside this one, made when missing.
    std::optional<RestoreFolder> childMade(std::string_view name) const;

    ~RestoreFolder();
    RestoreFolder(RestoreFolder&& other) noexcept;
    RestoreFolder& operator=(RestoreFolder&& other) noexcept;
    RestoreFolder(const RestoreFolder&) = delete;
    RestoreFolder& operator=(const RestoreFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view name) const;
    int fd() const { return fd_; }
    // The folder's own inode number.
    std::uint64_t inode() const;
    // How many entries the folder holds.
    std::uint64_t entries() const;

    // The entry as it is (a link not followed); nothing when there is none.
    std::optional<struct stat> entry(std::string_view name) const;

    // A list read whole: only a plain file with one link, of at most `bound` bytes. exists is
    // false when there is no entry of that name; refusal says why it was not read.
    struct List {
        bool exists = false;
        std::uint64_t inode = 0;
        std::string text;
        std::string refusal;
    };
    List readList(std::string_view name, std::uint64_t bound) const;

    // Renames the entry `from` of this folder to `to` of the other folder (or this one),
    // replacing a file there; false when it could not.
    bool renameTo(std::string_view from, const RestoreFolder& into, std::string_view to) const;
    // Moves the entry into the folder `into` under its name (or `as`, when given), or that name
    // with ".1", ".2", … when it is taken; never over another entry. keepHere: a second name of
    // the file is made there instead (the entry keeps its place until something is renamed over
    // it). Returns the name it got there, "" when it could not be moved.
    std::string moveInto(std::string_view name, const RestoreFolder& into, bool keepHere = false,
                         std::string_view as = {}) const;
    // The entry's name, or that name with ".1", ".2", … : the first that names nothing here.
    std::string freeName(std::string_view name) const;
    // Removes the entry only when it is still the file of that inode number (a list the start
    // itself has read and acted on); false otherwise.
    bool removeOwn(std::string_view name, std::uint64_t inode) const;
    // Makes what happened in the folder durable.
    void sync() const;

private:
    RestoreFolder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}

    int fd_ = -1;
    std::string path_;
};

}  // namespace fw
