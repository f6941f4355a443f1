#ifndef TARVIK_SUPPORT_SKARN_SKARN_H
#define TARVIK_SUPPORT_SKARN_SKARN_H
/*
 * Skarn: the utility library of the main program — files, folders, disks and the MS-DOS date
 * and time words — as a shared library (libskarn.so) with 25 functions exported with C linkage
 * under the names the program imports. Every call stands alone: the library keeps nothing
 * between calls and shows nothing.
 *
 * What the functions mean on Linux:
 *  - Paths are Linux paths. A backslash counts as a separator ("Daten\x.dbf" is "Daten/x.dbf"),
 *    since the program keeps paths in that form.
 *  - File names inside a folder compare without regard to case (A-Z and the Latin-1 letters),
 *    as the firm's data folders expect ("*.DBF" matches "adressen.dbf"). A mask may hold "*"
 *    and "?"; "*.*" matches every name, a mask ending in "." names without extension. Names
 *    beginning with "." are hidden: only a mask that begins with "." matches them.
 *  - A drive is the mounted file system that holds a path; its root is that mount point.
 *    Functions that take a drive take any path on it ("/media/stick/Sicherung" stands for the
 *    drive mounted at "/media/stick").
 *  - Sizes, capacities and free space are 64-bit numbers of bytes or kilobytes (1024 bytes).
 *  - A date crosses the boundary as a number yyyymmdd (19800101); 0 is the empty date.
 *  - A text result is written into the caller's buffer as snprintf does: at most size - 1
 *    bytes and a terminating zero (nothing when size is 0); the function returns the length of
 *    the whole text, so a caller whose buffer was too small can ask again.
 *  - A file handle is an open POSIX file descriptor.
 * Functions with a logical result answer false for every failure; a null pointer where a text
 * is expected counts as a failure (or, for names in a list, as a file that does not exist).
 */

#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#if defined(SKARN_BUILD)
#define SKARN_API __attribute__((visibility("default")))
#else
#define SKARN_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* --- Files and file times ---------------------------------------------------------------- */

/* Size in bytes of the open file; its position is kept. 0 for a handle that cannot be sought. */
SKARN_API uint64_t SizeOfOpenFile(int fileHandle);
/* True when every named file exists (stops at the first missing one); true for count 0. */
SKARN_API bool AllFilesExistsInArray(const char* const* names, size_t count);
/* True when at least one named file exists (stops at the first found); false for count 0. */
SKARN_API bool FileExistsInArray(const char* const* names, size_t count);
/* Sets the file's last-write time, as local time, with the two-second resolution of the time
 * word; the access time stays. False when the file is missing or cannot be written, or when
 * date and time form no time the words can hold (a date before 1980, hour 24 ...). */
SKARN_API bool SetDateTimeOfFile(const char* file, int32_t date, const char* time);
/* The MS-DOS date word: day | month << 5 | (year - 1980) << 9. 0 for the empty date, an
 * invalid one, and years outside 1980 to 2107 (which the word cannot hold). */
SKARN_API uint16_t Date2Word(int32_t date);
/* The MS-DOS time word of a text "hh:mm:ss", read by position (characters 1-2, 4-5, 7-8; the
 * separators are not looked at; a field without leading digits counts 0):
 * seconds / 2 + minutes * 32 + hours * 2048, kept to 16 bits. */
SKARN_API uint16_t Time2Word(const char* time);
/* "hh:mm:ss" of a time word (seconds are always even). */
SKARN_API size_t Word2Time(uint16_t word, char* out, size_t size);
/* The date of a date word; 0 (empty) when its fields form no date (the word 0, say). */
SKARN_API int32_t Word2Date(uint16_t word);
/* The sum over every ordinary file matching folder and mask joined as they are (no separator
 * is added: pass the folder with its closing separator) of its size in kilobytes rounded up.
 * 0 when nothing matches. */
SKARN_API uint64_t SizeOfAllFiles(const char* folder, const char* mask);
/* The size in kilobytes, rounded up, of the first ordinary file matching the name (a file
 * name or a mask); 0 when none matches. */
SKARN_API uint64_t SizeOfFiles(const char* name);

/* --- Folders ----------------------------------------------------------------------------- */

/* The folder that stands for the Windows folder (the home of win.ini):
 * $XDG_CONFIG_HOME/tarvik, else $HOME/.config/tarvik. */
SKARN_API size_t GetWindowsDirAsString(char* out, size_t size);
/* The folder of the system's shared libraries, "/usr/lib". */
SKARN_API size_t GetSystemDirAsString(char* out, size_t size);
/* The process's current folder. */
SKARN_API size_t GetCurrentDirAsString(char* out, size_t size);
/* The current folder as drive root plus the folder below it; on Linux the root is "/", so
 * this is the current folder as well. */
SKARN_API size_t GetCurrentPathAsString(char* out, size_t size);
/* True when a search for any entry in the folder (DirectoryFromUnix2Dos(folder, "*.*"))
 * finds one: every readable folder does (its "." entry). An empty folder argument searches
 * the current folder. */
SKARN_API bool IsDirectoryExist(const char* folder);
/* Folder and name joined with exactly one "/", backslashes turned into "/": a name beginning
 * with "/" after a folder ending with one drops its own; an empty folder gives the name; a
 * closing "/" is removed unless the result is the root "/" (or ends in ":/").
 * ("/Daten", "x.dbf") -> "/Daten/x.dbf"; ("C:\\Daten\\", "\\x") -> "C:/Daten/x";
 * ("/Daten/", "") -> "/Daten"; ("/", "") -> "/". */
SKARN_API size_t DirectoryFromUnix2Dos(const char* folder, const char* name, char* out,
                                       size_t size);

/* --- Drives and disks ---------------------------------------------------------------------- */

/* Total capacity in bytes of the file system holding root; 0 when it cannot be read. */
SKARN_API uint64_t GetDiskCap(const char* root);
/* Free space of the file system holding root, as far as an ordinary user may use it, as text
 * right-aligned in at least 10 places: in kilobytes for unit "KB", in units of 1,024,000 bytes
 * for "MB" (any case), in bytes for any other unit (also a null one); remainders dropped.
 * The empty text when it cannot be read. */
SKARN_API size_t GetFreeDiskSpace(const char* root, const char* unit, char* out, size_t size);
/* True when a temporary file (name prefix "tmp") can be created in the folder, opened for
 * writing again and erased; false for an empty argument, a missing or read-only folder. */
SKARN_API bool IsDriveWriteable(const char* folder);
/* The label of the drive holding the path: true and the label ("" for a file system without
 * one) in the buffer; false for an empty argument or when no mounted file system holds it. */
SKARN_API bool GetDiskLabel(const char* drive, char* label, size_t size);
/* Sets the label of the drive holding the path with the file system's own labelling tool
 * (e2label, fatlabel, exfatlabel, ntfslabel, btrfs, xfs_admin); usually this needs the
 * rights of the administrator. False for an empty argument, a file system without such a
 * tool, or when the tool fails. */
SKARN_API bool SetDiskLabel(const char* drive, const char* label);

/* Drive types of BuildArrayWithLogicalDrives, numbered as the program knows them. */
enum SkarnDriveType {
    SKARN_DRIVE_UNKNOWN = 0,   /* cannot be determined (an overlay, say) */
    SKARN_DRIVE_NO_ROOT = 1,   /* the mount point is gone */
    SKARN_DRIVE_REMOVABLE = 2, /* a block device the kernel calls removable */
    SKARN_DRIVE_FIXED = 3,     /* any other block device */
    SKARN_DRIVE_REMOTE = 4,    /* a network file system */
    SKARN_DRIVE_CDROM = 5,     /* ISO 9660 or UDF */
    SKARN_DRIVE_RAMDISK = 6    /* tmpfs, ramfs */
};
/* One entry of the drive list: the mount point, and its type when types were asked for
 * (driveType null otherwise: an entry of one element). */
typedef void (*SkarnDriveSink)(void* context, const char* root, const int* driveType);
/* Calls sink (when not null) once per mounted file system that holds files — kernel and
 * control file systems (proc, sysfs, cgroup ...) are left out — in the order of the system's
 * mount table, a mount point mounted over counting once. Returns the number of entries. */
SKARN_API size_t BuildArrayWithLogicalDrives(bool withType, SkarnDriveSink sink, void* context);
/* Erases files on the root of the drive holding the path: with names null, the ordinary files
 * of the root that match mask ("*.*" when mask is null); with names, each name taken as a
 * path below the root (a leading separator or drive letter dropped). Stops at the first file
 * that cannot be erased and answers false; true when all were erased, also when none matched.
 * False for an empty drive, and when both a mask and names are given. */
SKARN_API bool DeleteAllFiles(const char* drive, const char* mask, const char* const* names,
                              size_t count);

/* --- Temporary files and strings ----------------------------------------------------------- */

/* Creates a new empty file with a unique name in folder (the system's temporary folder when
 * folder is empty or null), named by up to three characters of prefix, six more and ".tmp";
 * true and its full path in name. False, with name unchanged and no file left, when the file
 * cannot be created or its path does not fit into size bytes. */
SKARN_API bool MakeATempFile(char* name, size_t size, const char* prefix, const char* folder);
/* Copies source up to and including its terminating zero into destination and returns
 * destination; the caller guarantees the room. Null arguments copy nothing. */
SKARN_API char* Psz2Psz(char* destination, const char* source);

#ifdef __cplusplus
}
#endif

#endif /* TARVIK_SUPPORT_SKARN_SKARN_H */
