// korvane's command line as the program reads it: options until "--", one FILE at most.
#include <gtest/gtest.h>

#include <vector>

#include "app/CommandLine.h"
#include "platform/win32/codepage.h"

namespace {

// Puts the program's name in front, as main() receives it, so the count includes it: {"a.exe"}
// arrives as two arguments. The vector is taken by value, so the caller's table stays unchanged.
CommandLine Read(std::vector<const char*> args)
{
    args.insert(args.begin(), "korvane");
    return ReadCommandLine(int(args.size()), args.data());
}

}  // namespace

// An empty command line is a normal run without a path. After "--" even "--help" is a file name.
TEST(CommandLine, OnePathOpensThatFileAndDashDashEndsTheOptions)
{
    const struct {
        std::vector<const char*> args;
        const char* path;
    } cases[] = {
        {{}, ""},
        {{"a.exe"}, "a.exe"},
        {{"--", "-a.exe"}, "-a.exe"},
        {{"--", "--help"}, "--help"},
        {{"dir/b c.dll"}, "dir/b c.dll"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Read(c.args);
        EXPECT_EQ(line.action, CommandLine::kRun) << c.path;
        EXPECT_EQ(line.path, c.path);
        EXPECT_EQ(line.message, "");
    }
}

TEST(CommandLine, APathOfTheFileSystemComesBackUnchanged)
{
    // A name in code page 936 as UTF-8, and a byte that is not UTF-8.
    const char* name = "/tmp/\xe4\xb8\xad\xff.exe";
    const CommandLine line = Read({name});
    // Inside the program the path has another encoding than on the command line; converting it
    // back must restore each byte, including the one that is not UTF-8.
    EXPECT_EQ(line.path, kv::Utf8ToPath(name));
    EXPECT_EQ(kv::PathToUtf8(line.path), name);
}

TEST(CommandLine, HelpAndVersionPrintWhereverTheyStandBeforeDashDash)
{
    // In the last case help stands before an unknown option and wins, so "-reverse" is not
    // reported.
    for (const std::vector<const char*>& args :
         {std::vector<const char*>{"--help"}, {"a.exe", "--help"}, {"--help", "-reverse"}}) {
        const CommandLine line = Read(args);
        EXPECT_EQ(line.action, CommandLine::kPrint);
        // rfind with position 0 can match only at the start, so a result of 0 means that the
        // message begins with the usage line.
        EXPECT_EQ(line.message.rfind("usage: korvane [--help] [--version] [[--] FILE]\n", 0), 0u) << line.message;
        EXPECT_NE(line.message.find("--version"), std::string::npos);
    }
    const CommandLine version = Read({"--version"});
    EXPECT_EQ(version.action, CommandLine::kPrint);
    EXPECT_EQ(version.message, "korvane " KV_VERSION "\n");
}

TEST(CommandLine, UnknownOptionsAndMoreThanOneFileAreUsageErrors)
{
    // The first offending argument decides the message: "-platform" is named and "offscreen" is
    // not looked at as a file. After "--", "-b.exe" counts as a second file and not as an option.
    const struct {
        std::vector<const char*> args;
        const char* why;
    } cases[] = {
        {{"-reverse"}, "korvane: unknown option -reverse\n"},
        {{"-platform", "offscreen"}, "korvane: unknown option -platform\n"},
        {{"a.exe", "-style=windows"}, "korvane: unknown option -style=windows\n"},
        {{"--help=x"}, "korvane: unknown option --help=x\n"},
        {{"-"}, "korvane: unknown option -\n"},
        {{"a.exe", "b.exe"}, "korvane: one FILE at most, not also b.exe\n"},
        {{"--", "a.exe", "-b.exe"}, "korvane: one FILE at most, not also -b.exe\n"},
        {{""}, "korvane: an empty FILE names no file\n"},
    };
    for (const auto& c : cases) {
        const CommandLine line = Read(c.args);
        EXPECT_EQ(line.action, CommandLine::kUsageError) << c.why;
        EXPECT_EQ(line.message, std::string(c.why) + "usage: korvane [--help] [--version] [[--] FILE]\n");
        // The path stays empty even where a good name such as a.exe was read before the error.
        EXPECT_EQ(line.path, "");
    }
}
