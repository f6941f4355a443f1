// Skarn's drive functions: drives are the mounted file systems, a drive's root its mount point.

#include <sys/statvfs.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "scratchfolder.h"
#include "support/skarn/skarn.h"

namespace {

using libtest::writeFile;
using testsupport::ScratchFolder;

// One callback's worth of data. hasType records whether a type pointer came with the root, and
// type stays -1 when none did.
struct Drive {
    std::string root;
    bool hasType = false;
    int type = -1;
};

std::vector<Drive> drives(bool withType) {
    std::vector<Drive> list;
    // The lambda captures nothing, so it can be passed as a plain function pointer; the list
    // travels through the context argument instead. Each root is copied into a std::string during
    // the callback, so the list does not depend on how long the library keeps its text.
    const size_t count = BuildArrayWithLogicalDrives(
        withType,
        [](void* context, const char* root, const int* type) {
            static_cast<std::vector<Drive>*>(context)->push_back(
                {root, type != nullptr, type != nullptr ? *type : -1});
        },
        &list);
    // The returned count must equal the number of callbacks made.
    EXPECT_EQ(count, list.size());
    return list;
}

// Guards the checks that need a RAM disk at /dev/shm, since not every machine mounts one there.
bool isMountPoint(const std::string& path) {
    for (const Drive& d : drives(false))
        if (d.root == path) return true;
    return false;
}

std::string freeSpace(const std::string& root, const char* unit) {
    char text[64];
    // Relies on the call leaving a terminated text in the buffer in every case; for a missing or
    // empty root the tests expect that text to be empty.
    GetFreeDiskSpace(root.c_str(), unit, text, sizeof text);
    return text;
}

TEST(SkarnDrives, CapacityAndFreeSpaceAreThoseOfTheFileSystemIn64Bits) {
    ScratchFolder dir;
    struct statvfs info {};
    ASSERT_EQ(::statvfs(dir.string().c_str(), &info), 0);
    // f_blocks is counted in units of f_frsize. Widening before the multiplication keeps the
    // product in 64 bits.
    EXPECT_EQ(GetDiskCap(dir.string().c_str()), uint64_t(info.f_blocks) * info.f_frsize);
    EXPECT_EQ(GetDiskCap((dir / "missing").c_str()), 0u);

    // A unit that is not recognised gives plain bytes, and the lower-case "mb" shows that the case
    // of the unit does not matter.
    const std::string bytes = freeSpace(dir.string(), "anything");
    const std::string kilobytes = freeSpace(dir.string(), "KB");
    const std::string megabytes = freeSpace(dir.string(), "mb");
    for (const std::string& text : {bytes, kilobytes, megabytes}) {
        ASSERT_GE(text.size(), 10u) << text;  // right-aligned in ten places
        EXPECT_NE(text.back(), ' ') << text;
    }
    const double b = std::strtod(bytes.c_str(), nullptr);
    const double expected = double(info.f_bavail) * double(info.f_frsize);
    // The slack is one percent plus 10 MB: with 100 GB free, b may be off by about 1.01 GB.
    EXPECT_NEAR(b, expected, expected * 0.01 + 1e7);  // other programs write meanwhile
    EXPECT_NEAR(std::strtod(kilobytes.c_str(), nullptr), b / 1024, b / 1024 * 0.01 + 1e4);
    // A megabyte here is 1024 * 1000 bytes, not 1024 * 1024: 10240000 bytes free read as 10. The
    // fixed slack of 10 again stands for about 10 MB.
    EXPECT_NEAR(std::strtod(megabytes.c_str(), nullptr), b / 1024000, b / 1024000 * 0.01 + 10);
    EXPECT_EQ(freeSpace(dir / "missing", "KB"), "");
    EXPECT_EQ(freeSpace("", "KB"), "");
}

TEST(SkarnDrives, TheDriveListHoldsMountPointsWithOrWithoutTheirType) {
    const std::vector<Drive> plain = drives(false);
    const std::vector<Drive> typed = drives(true);
    ASSERT_FALSE(plain.empty());
    // The two lists are compared index by index below, so both calls must report the same drives
    // in the same order.
    ASSERT_EQ(plain.size(), typed.size());
    bool rootListed = false;
    for (std::size_t i = 0; i < plain.size(); ++i) {
        SCOPED_TRACE(plain[i].root);
        EXPECT_FALSE(plain[i].hasType);
        EXPECT_TRUE(typed[i].hasType);
        EXPECT_EQ(plain[i].root, typed[i].root);
        EXPECT_GE(typed[i].type, SKARN_DRIVE_UNKNOWN);
        EXPECT_LE(typed[i].type, SKARN_DRIVE_RAMDISK);
        EXPECT_NE(plain[i].root, "/proc");
        EXPECT_NE(plain[i].root, "/sys");
        if (plain[i].root == "/") rootListed = true;
        if (plain[i].root == "/dev/shm") {
            EXPECT_EQ(typed[i].type, SKARN_DRIVE_RAMDISK);
        }
    }
    EXPECT_TRUE(rootListed);
    // Without a callback the function just counts.
    EXPECT_EQ(BuildArrayWithLogicalDrives(true, nullptr, nullptr), plain.size());
}

TEST(SkarnDrives, LabelsNeedADrive) {
    ScratchFolder dir;
    // The preset text shows that a refused call leaves the caller's buffer alone.
    char label[260] = "unchanged";
    EXPECT_FALSE(GetDiskLabel("", label, sizeof label));
    EXPECT_FALSE(GetDiskLabel(nullptr, label, sizeof label));
    EXPECT_STREQ(label, "unchanged");
    // Any path on the drive names it, also one that does not exist yet.
    EXPECT_TRUE(GetDiskLabel((dir / "not/yet").c_str(), label, sizeof label));
    EXPECT_FALSE(SetDiskLabel("", "X"));
    if (isMountPoint("/dev/shm")) {
        // A RAM disk has no label and no tool to give it one.
        ASSERT_TRUE(GetDiskLabel("/dev/shm", label, sizeof label));
        // A drive without a label is a success with an empty text, which is different from the
        // failures above that write nothing.
        EXPECT_STREQ(label, "");
        EXPECT_FALSE(SetDiskLabel("/dev/shm", "TARVIK"));
    }
}

TEST(SkarnDrives, DeleteAllFilesErasesOnTheRootOfTheDriveNotInTheNamedFolder) {
    EXPECT_FALSE(DeleteAllFiles("", nullptr, nullptr, 0));
    const char* none[] = {"x"};
    // The erase takes either a mask or a list of names; giving both is refused before the RAM disk
    // is known to exist.
    EXPECT_FALSE(DeleteAllFiles("/dev/shm", "*.*", none, 1));  // a mask and names
    if (!isMountPoint("/dev/shm")) GTEST_SKIP() << "no RAM disk mounted at /dev/shm";

    // Names of this run only, so that nothing else on the RAM disk is touched.
    const std::string tag = "tarvik-skarn-" + std::to_string(::getpid());
    const std::string sub = "/dev/shm/" + tag + "-Sicherung";
    std::filesystem::create_directory(sub);
    // The same three names are put in the root and in the subfolder, so the checks can tell which
    // of the two places was erased.
    for (const char* suffix : {"-a.tmp", "-b.tmp", "-c.keep"}) {
        writeFile(std::string("/dev/shm/").append(tag).append(suffix), 1);
        writeFile(std::string(sub).append("/").append(tag).append(suffix), 1);
    }
    // The mask ends in upper case while the files end in ".tmp", so matching must ignore case. It
    // covers -a.tmp and -b.tmp but not -c.keep.
    const std::string mask = tag + "-*.TMP";
    EXPECT_TRUE(DeleteAllFiles(sub.c_str(), mask.c_str(), nullptr, 0));
    EXPECT_FALSE(libtest::exists("/dev/shm/" + tag + "-a.tmp"));
    EXPECT_FALSE(libtest::exists("/dev/shm/" + tag + "-b.tmp"));
    EXPECT_TRUE(libtest::exists("/dev/shm/" + tag + "-c.keep"));
    EXPECT_TRUE(libtest::exists(sub + "/" + tag + "-a.tmp"));  // the named folder is left alone
    EXPECT_TRUE(DeleteAllFiles(sub.c_str(), mask.c_str(), nullptr, 0));  // none left: true

    // Names are taken below the root, whatever folder or drive they carry.
    const std::string keep = "C:\\" + tag + "-c.keep";
    // A leading slash means the drive's root, so this name leads to
    // /dev/shm/<tag>-Sicherung/<tag>-a.tmp. In the name above, the "C:\" is dropped and the file
    // is looked for directly in /dev/shm.
    const std::string inSub = "/" + tag + "-Sicherung/" + tag + "-a.tmp";
    const char* names[] = {keep.c_str(), inSub.c_str()};
    EXPECT_TRUE(DeleteAllFiles(sub.c_str(), nullptr, names, 2));
    EXPECT_FALSE(libtest::exists("/dev/shm/" + tag + "-c.keep"));
    EXPECT_FALSE(libtest::exists(sub + "/" + tag + "-a.tmp"));
    // The first name that cannot be erased stops the run.
    const std::string gone = tag + "-gone";
    const std::string other = "/" + tag + "-Sicherung/" + tag + "-b.tmp";
    // The missing name must come first: if the run went on after it, the second file would be
    // erased and the check below would fail.
    const char* failing[] = {gone.c_str(), other.c_str()};
    EXPECT_FALSE(DeleteAllFiles(sub.c_str(), nullptr, failing, 2));
    EXPECT_TRUE(libtest::exists(sub + "/" + tag + "-b.tmp"));

    // A name that is a link, or that runs through a linked folder, erases nothing: neither the
    // link nor what it leads to.
    const std::string outside = sub + "/" + tag + "-outside";
    std::filesystem::create_directory(outside);
    writeFile(outside + "/kept.tmp", 1);
    std::filesystem::create_symlink(outside + "/kept.tmp", "/dev/shm/" + tag + "-link.tmp");
    std::filesystem::create_directory_symlink(outside, "/dev/shm/" + tag + "-linked");
    const std::string link = tag + "-link.tmp";
    const std::string through = tag + "-linked/kept.tmp";
    // Here the last part of the name is itself the link; in the second case an ordinary file is
    // reached through a linked folder.
    const char* planted[] = {link.c_str()};
    EXPECT_FALSE(DeleteAllFiles(sub.c_str(), nullptr, planted, 1));
    const char* linkedFolder[] = {through.c_str()};
    EXPECT_FALSE(DeleteAllFiles(sub.c_str(), nullptr, linkedFolder, 1));
    EXPECT_TRUE(libtest::exists(outside + "/kept.tmp"));
    EXPECT_TRUE(std::filesystem::is_symlink("/dev/shm/" + tag + "-link.tmp"));
    // remove takes away the link and not its target. The root files were erased by the calls
    // above, so the two links and the subfolder are what is left to clear.
    std::filesystem::remove("/dev/shm/" + tag + "-link.tmp");
    std::filesystem::remove("/dev/shm/" + tag + "-linked");
    std::filesystem::remove_all(sub);
}

}  // namespace
