#pragma once
// Folder: one folder of the office held open, and the one road to its entries. Whatever the
// programs create, open for writing, rename, move aside, remove, copy or read there goes through
// the folder's descriptor (openat, renameat, unlinkat), naming one plain entry of it
// (isPlainName); the last step is never followed when it is a symbolic link, and a folder opened
// from another is reached without following a link at any step. So a file planted in the folder
// (a link to somewhere else, a folder exchanged for a link between a check and an act, a FIFO, a
// second name of an outside file) can do no more than writing the folder by hand could.
//
//   - A file the program makes is created fresh (create: O_CREAT|O_EXCL|O_NOFOLLOW); a name
//     that already stands is the caller's to move aside first (moveInto), never opened and
//     written.
//   - A file opened for reading or writing (openForReading, openForWriting) is a regular file
//     with one name, opened without waiting (a FIFO or device at the name never blocks) and
//     without following a link.
//   - A move never replaces another entry (moveInto picks a free name); rename replaces the
//     target entry itself, a link there included, never what a link leads to.
//   - A file the program owns under a fixed name (a help page, a counter, a template) is written
//     whole with writeOwn: whatever else stands at the name is set aside and told first.
//   - A folder the program makes for its own work is made fresh (createFolder) and removed with
//     everything in it through its handle (removeFolder), never by a name or a pattern.
//
// Every call that fails says why in an EntryProblem and the system's error number; entryRefusal
// gives the German words for a message box.

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace os {

// The folder in each folder into which entries that stand in the way of a file the program makes
// (a link, a FIFO, a second name of another file at a work name) are moved, never removed.
inline constexpr std::string_view kSetAsideFolderName = ".tarvik-beiseitegelegt";
// What such an entry is called beside its place when the set-aside folder cannot be had.
inline constexpr std::string_view kSetAsideSuffix = ".beiseitegelegt";

// An open file descriptor, closed with the object.
class FileHandle {
public:
    FileHandle() = default;
    explicit FileHandle(int fd) : fd_(fd) {}
    ~FileHandle();
    FileHandle(FileHandle&& other) noexcept;
    FileHandle& operator=(FileHandle&& other) noexcept;
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }
    // Hands the descriptor over; the handle holds none afterwards.
    int release();

private:
    int fd_ = -1;
};

// Why an entry of a folder was not opened, made or moved.
enum class EntryProblem {
    None,
    NotPlainName,  // the name is empty, ".", "..", holds "/" or a control character
    Missing,       // nothing stands under the name
    Link,          // a symbolic link stands there
    NotRegular,    // a folder, FIFO, device or socket stands there
    SeveralNames,  // a regular file that has another name as well (a hard link)
    Exists,        // create: the name is taken
    TooLarge,      // readAll: the file holds more than the reader takes
    System,        // another failure of the system, in error
};

struct OpenedEntry {
    FileHandle file;
    EntryProblem problem = EntryProblem::None;
    int error = 0;  // the system's error number, where it gave one
    explicit operator bool() const { return file.valid(); }
};

// The bytes of a whole file, or why they were not read.
struct ReadEntry {
    std::string bytes;
    EntryProblem problem = EntryProblem::None;
    int error = 0;
    explicit operator bool() const { return problem == EntryProblem::None; }
};

// The German words for why the entry at path was not opened ("" when it was).
std::string entryRefusal(EntryProblem problem, int error, const std::string& path);

class Folder {
public:
    // The folder at path; a symbolic link at its last step is not followed. Nothing when it
    // cannot be opened as a folder (why, when given, then says why in German).
    static std::optional<Folder> open(const std::string& path, std::string* why = nullptr);
    // The folder at path as the system resolves it, links included: only for a folder the
    // clerk chose or confirmed as it is (a data folder reached through a link).
    static std::optional<Folder> openFollowing(const std::string& path, std::string* why = nullptr);
    // A folder below this one: one plain name, or several joined by "/" ("Texte/Kunden"),
    // reached without following a link at any step.
    std::optional<Folder> child(std::string_view relative, std::string* why = nullptr) const;
    // The folder directly inside this one, made when missing (a link there is not followed).
    std::optional<Folder> childMade(std::string_view name) const;
    // The same folder under a descriptor of its own.
    std::optional<Folder> again() const;

    ~Folder();
    Folder(Folder&& other) noexcept;
    Folder& operator=(Folder&& other) noexcept;
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;

    const std::string& path() const { return path_; }
    std::string pathOf(std::string_view name) const;
    int fd() const { return fd_; }
    // The folder's own inode number.
    std::uint64_t inode() const;
    // How many entries the folder holds ("." and ".." included).
    std::uint64_t entries() const;
    // The names of its entries, without "." and "..", sorted.
    std::vector<std::string> list() const;

    // The entry as it is (a link not followed); nothing when there is none.
    std::optional<struct stat> entry(std::string_view name) const;
    // What the symbolic link `name` says, as it says it (nothing it names is looked at); nothing
    // when no link stands there.
    std::optional<std::string> linkText(std::string_view name) const;

    // A regular file with one name, opened to read or to read and write, without following a
    // link and without waiting. severalNames: a regular file with another name as well is opened
    // to read too (a program, whose content the caller checks itself).
    OpenedEntry openForReading(std::string_view name, bool severalNames = false) const;
    OpenedEntry openForWriting(std::string_view name) const;
    // A new file under a name that is free (Exists otherwise), to read and write.
    OpenedEntry create(std::string_view name, mode_t mode = 0666) const;
    // The bytes of the regular file `name` of one name, opened as openForReading opens it, and
    // never more than `limit` of them: a larger file is refused whole (TooLarge), also one that
    // grows past the limit while it is read. Nothing is read from anything else at the name.
    // severalNames: a regular file with another name as well is read too (a settings file a
    // restore keeps a second name of while it puts the new one in place).
    ReadEntry readAll(std::string_view name, std::size_t limit, bool severalNames = false) const;
    // Writes the file `name` the program owns in this folder (a help page, a counter, a
    // template, a data file it hands to another program) with bytes: whatever else stands at
    // the name (a symbolic link, a FIFO, a socket, a folder, a second name of another file) is
    // set aside (setAsideTold) first; then the bytes are written under a fresh scratch name,
    // synced and renamed into place. Nothing at the name is ever written or read through. A
    // regular file of one name there is replaced and keeps its permission bits; a new one gets
    // `mode` (less the umask). A failure leaves the name as it was, or set aside; why says why
    // in German.
    bool writeOwn(std::string_view name, std::string_view bytes, std::string* why = nullptr,
                  mode_t mode = 0666) const;

    // A new folder directly inside this one under a name nothing stands at, held open, for the
    // program's own work; nothing when the name is taken (errno EEXIST) or the folder cannot be
    // made (why says why in German).
    std::optional<Folder> createFolder(std::string_view name, mode_t mode = 0700,
                                       std::string* why = nullptr) const;
    // Removes the folder `made`, held open and standing here as `name`, with everything in it:
    // every entry at any depth is removed through the descriptor of the folder it stands in, a
    // link as itself, a folder below entered without following a link; `name` itself goes last
    // and only while it still is the folder `made`. Nothing is chosen by a pattern of names and
    // nothing outside `made` is touched. False when something stays (why names it in German).
    bool removeFolder(std::string_view name, const Folder& made, std::string* why = nullptr) const;

    // Renames the entry `from` of this folder to `to` of the other folder (or this one),
    // replacing the entry there (a link there is replaced itself); false when it could not.
    bool renameTo(std::string_view from, const Folder& into, std::string_view to) const;
    // The same, but never over an entry that stands (false, errno EEXIST).
    bool renameNoReplace(std::string_view from, const Folder& into, std::string_view to) const;
    // Moves the entry into the folder `into` under its name (or `as`, when given), or that name
    // with ".1", ".2", … when it is taken; never over another entry. keepHere: a second name of
    // the file is made there instead (the entry keeps its place until something is renamed over
    // it). Returns the name it got there, "" when it could not be moved.
    std::string moveInto(std::string_view name, const Folder& into, bool keepHere = false,
                         std::string_view as = {}) const;
    // Moves the entry out of the way: into the folder's set-aside folder (kSetAsideFolderName,
    // made when missing) under a free name, or, where something else stands at that folder's
    // name, beside its place as "<name>.beiseitegelegt" (or with ".1", ".2", …). Returns the
    // path it got, "" when it could not be moved.
    std::string setAside(std::string_view name) const;
    // The same, and the one listener of setaside.h is told what stood at the name and where it
    // lies now. Returns the path it got, "" when it could not be moved (nothing told then).
    std::string setAsideTold(std::string_view name) const;
    // The entry's name, or that name with ".1", ".2", … : the first that names nothing here.
    std::string freeName(std::string_view name) const;
    // Removes the entry (a link as itself, never a folder); false when it could not.
    bool remove(std::string_view name) const;
    // Removes the entry only when it is still the regular file of that inode number; false
    // otherwise.
    bool removeOwn(std::string_view name, std::uint64_t inode) const;
    // Removes the entry when it is an empty folder (a link there is never followed); false
    // otherwise.
    bool removeEmptyFolder(std::string_view name) const;
    // Copies the regular file `from` of this folder to `to` of the folder `into`: written under
    // a fresh scratch name there, synced, then renamed over `to` (replacing the entry itself,
    // never writing through it), with the source's permission bits and modification time. A
    // failure leaves `to` as it was; why says why in German.
    bool copy(std::string_view from, const Folder& into, std::string_view to,
              std::string* why = nullptr) const;
    // Makes the file `name` with bytes only while nothing stands at the name, in one act: written
    // whole under a fresh scratch name, synced, then given the name without replacing anything,
    // so that nobody finds it half written and nothing that stands there (made meanwhile by
    // another workstation) is emptied or replaced. None when made; Exists (errno EEXIST) when the
    // name was taken; another problem (errno says why) when it could not be made.
    EntryProblem createWhole(std::string_view name, std::string_view bytes,
                             mode_t mode = 0666) const;
    // Replaces the entry `name` (or makes it) with bytes: written under a fresh scratch name,
    // synced, then renamed over the entry itself (a link there is replaced, never written
    // through), untold. A regular file replaced keeps its permission bits, a new one gets `mode`
    // (less the umask). A failure leaves the entry as it was; why says why in German. A file the
    // program owns goes through writeOwn.
    bool replaceWith(std::string_view name, std::string_view bytes, std::string* why = nullptr,
                     mode_t mode = 0666) const;
    // Makes what happened in the folder durable.
    bool sync() const;

private:
    Folder(int fd, std::string path) : fd_(fd), path_(std::move(path)) {}
    bool removeEntries(int depth, std::string* why) const;
    OpenedEntry openRegular(std::string_view name, int access, bool oneName) const;

    int fd_ = -1;
    std::string path_;
};

}  // namespace os
