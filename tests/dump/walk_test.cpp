// The folder walk against entries swapped between its check and its open, as another process
// may swap them: the hook at that point swaps them deterministically. What was checked is
// what is opened, by its descriptor, and the dump loads that descriptor, not the name again.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "cli/FileDump.h"
#include "cli/FileList.h"
#include "tests/fixtures/PeBuilder.h"

using namespace kv::fixtures;

namespace {

// A sample DLL whose export directory names `name`, to tell files apart in a dump.
std::string WriteNamed(const std::string& path, const std::string& name)
{
    PeBuilder pe = SampleDll();
    Exports ex;
    ex.dllName = name;
    ex.functions = {0x1000};
    ex.names = {{"F", 0}};
    pe.AddExports(0x2200, ex);
    return pe.Write(path);
}

std::string ExportDllName(const FileDump& dump)
{
    if (!dump.exports)
        return "<no exports>";
    for (const EditText& e : *dump.exports)
        if (e.id == 1004)
            return e.text.str();
    return "<no name>";
}

struct Walked {
    std::vector<std::string> files;                     // handed on, with what each dump shows
    std::vector<std::pair<std::string, std::string>> notes;  // path, why
};

Walked WalkWith(const std::string& tree, const std::function<void(const std::string&)>& checked)
{
    Walked walked;
    PathVisitor visitor;
    visitor.file = [&](const std::string& path, const OpenedFile* opened) {
        EXPECT_NE(opened, nullptr) << "a walked file comes opened";
        walked.files.push_back(path + " " + ExportDllName(DumpFile(path, opened)));
    };
    visitor.note = [&](const std::string& path, const std::string& why, bool) { walked.notes.emplace_back(path, why); };
    visitor.checked = checked;
    VisitPath(tree, visitor);
    return walked;
}

void Replace(const std::string& path, const std::function<void(const std::string&)>& make)
{
    const std::string fresh = path + ".new";
    make(fresh);
    ASSERT_EQ(std::rename(fresh.c_str(), path.c_str()), 0) << path;
}

}  // namespace

TEST(Walk, WhatIsSwappedInAfterTheCheckIsNeitherFollowedNorWaitedOn)
{
    TempDir dir;
    const std::string outside = dir.File("outside");
    ASSERT_EQ(::mkdir(outside.c_str(), 0755), 0);
    const std::string secret = WriteNamed(outside + "/secret.dll", "secret.dll");
    const struct {
        const char* swapped;
        bool folder;  // the entry checked is a folder
        std::function<void(const std::string&)> make;
        const char* note;
    } cases[] = {
        {"a link to a file outside", false, [&](const std::string& p) { ASSERT_EQ(::symlink(secret.c_str(), p.c_str()), 0); },
         "skipped: a symbolic link, not followed"},
        {"a FIFO", false, [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); },
         "skipped: a FIFO, not a regular file"},
        {"a link to a folder outside, for a folder", true,
         [&](const std::string& p) { ASSERT_EQ(::symlink(outside.c_str(), p.c_str()), 0); },
         "skipped: a symbolic link, not followed"},
        {"a folder, for a file", false, [](const std::string& p) { ASSERT_EQ(::mkdir(p.c_str(), 0755), 0); },
         "skipped: changed while its folder was read"},
    };
    int round = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.swapped);
        const std::string tree = dir.File("tree" + std::to_string(round++));
        ASSERT_EQ(::mkdir(tree.c_str(), 0755), 0);
        WriteNamed(tree + "/a.dll", "a.dll");
        const std::string victim = tree + "/b";
        if (c.folder) {
            ASSERT_EQ(::mkdir(victim.c_str(), 0755), 0);
            WriteNamed(victim + "/inside.dll", "inside.dll");
        } else {
            WriteNamed(victim, "b.dll");
        }
        WriteNamed(tree + "/c.dll", "c.dll");
        const Walked walked = WalkWith(tree, [&](const std::string& path) {
            if (path != victim)
                return;
            if (c.folder)
                ASSERT_EQ(std::rename(victim.c_str(), (tree + "/moved-away").c_str()), 0);
            else
                ASSERT_EQ(::unlink(victim.c_str()), 0);
            c.make(victim);
        });
        EXPECT_EQ(walked.files, (std::vector<std::string>{tree + "/a.dll a.dll", tree + "/c.dll c.dll"}));
        EXPECT_EQ(walked.notes, (std::vector<std::pair<std::string, std::string>>{{victim, c.note}}));
    }
}

TEST(Walk, TheDumpLoadsTheFileTheWalkOpenedNotTheNameAgain)
{
    // The name replaced right after the walk opened it: the dump is still the opened file's.
    TempDir dir;
    const std::string tree = dir.File("tree");
    ASSERT_EQ(::mkdir(tree.c_str(), 0755), 0);
    const std::string path = WriteNamed(tree + "/a.dll", "checked.dll");
    std::string shown;
    PathVisitor visitor;
    visitor.file = [&](const std::string& found, const OpenedFile* opened) {
        Replace(found, [](const std::string& p) { WriteNamed(p, "swapped.dll"); });
        const FileDump dump = DumpFile(found, opened);
        shown = ExportDllName(dump);
        EXPECT_NE(dump.metadata.at(0).text.str(), std::string("Unknown")) << "the date of the opened file";
    };
    visitor.note = [](const std::string& p, const std::string& why, bool) { ADD_FAILURE() << p << ": " << why; };
    VisitPath(tree, visitor);
    EXPECT_EQ(shown, "checked.dll");
    // Named directly, the path is opened by its name.
    EXPECT_EQ(ExportDllName(DumpFile(path)), "swapped.dll");
}

TEST(Walk, ADeepTreeHoldsNoDescriptorPerLevel)
{
    // 1,500 levels, walked with at most 64 open descriptors, and a path far longer than
    // PATH_MAX, which the walk never opens by.
    const int kLevels = 1500;
    TempDir dir;
    const std::string tree = dir.File("tree");
    ASSERT_EQ(::mkdir(tree.c_str(), 0755), 0);
    std::string deepest = tree;
    int fd = ::open(tree.c_str(), O_RDONLY | O_DIRECTORY);
    for (int level = 0; level < kLevels; ++level) {
        ASSERT_EQ(::mkdirat(fd, "d", 0755), 0);
        const int next = ::openat(fd, "d", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        fd = next;
        deepest += "/d";
    }
    const Bytes bytes = SampleDll().Build();
    const int file = ::openat(fd, "deep.dll", O_WRONLY | O_CREAT, 0644);
    EXPECT_EQ(::write(file, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    ::close(file);

    std::vector<std::string> files;
    PathVisitor visitor;
    visitor.file = [&](const std::string& found, const OpenedFile* opened) {
        files.push_back(found);
        EXPECT_TRUE(DumpFile(found, opened).loaded);
    };
    visitor.note = [](const std::string& p, const std::string& why, bool) { ADD_FAILURE() << p.size() << ": " << why; };
    rlimit descriptors{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &descriptors), 0);
    const rlimit few{64, descriptors.rlim_max};
    ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &few), 0);
    VisitPath(tree, visitor);
    ::setrlimit(RLIMIT_NOFILE, &descriptors);
    EXPECT_EQ(files, std::vector<std::string>{deepest + "/deep.dll"});

    // Taken down by descriptors, level by level: paths this long cannot name it.
    ::unlinkat(fd, "deep.dll", 0);
    for (int level = 0; level < kLevels; ++level) {
        const int parent = ::openat(fd, "..", O_RDONLY | O_DIRECTORY);
        ::close(fd);
        ::unlinkat(parent, "d", AT_REMOVEDIR);
        fd = parent;
    }
    ::close(fd);
}
