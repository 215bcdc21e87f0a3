// The one routine that replaces files: links, special files, and the order of
// the flushes that make a reported success survive a power cut. fsync and
// rename are wrapped here to see that order.
#include "flows/replace_file.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "scripted_user_interface.h"

namespace {

// What the wrapped calls saw, in order: "sync file", "sync folder <inode>", "rename".
std::vector<std::string>* g_events = nullptr;

}  // namespace

extern "C" int fsync(int fd) {
  if (g_events != nullptr) {
    struct stat info {};
    if (::fstat(fd, &info) == 0) {
      g_events->push_back(S_ISDIR(info.st_mode) ? "sync folder " + std::to_string(info.st_ino) : "sync file");
    }
  }
  return static_cast<int>(::syscall(SYS_fsync, fd));
}

extern "C" int rename(const char* from, const char* to) {
  if (g_events != nullptr) g_events->push_back("rename");
  using Rename = int (*)(const char*, const char*);
  static const Rename next = reinterpret_cast<Rename>(::dlsym(RTLD_NEXT, "rename"));
  return next(from, to);
}

namespace vordex {
namespace {

namespace fs = std::filesystem;
using testing::DirectoryEntries;
using testing::ReadWholeFile;
using testing::TemporaryDirectory;
using testing::WriteWholeFile;

std::string Inode(const fs::path& path) {
  struct stat info {};
  EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
  return std::to_string(info.st_ino);
}

TEST(ReplaceFileTest, FlushesTheFileBeforeTheRenameAndTheFolderAfterIt) {
  TemporaryDirectory dir;
  const fs::path folder = dir.path() / "out";
  fs::create_directory(folder);
  for (const bool earlier : {false, true}) {
    SCOPED_TRACE(earlier ? "replacing a file" : "a new file");
    std::vector<std::string> events;
    g_events = &events;
    const ReplaceResult result = ReplaceFile((folder / "file").string(), {"new ", "contents"});
    g_events = nullptr;
    ASSERT_EQ(result, ReplaceResult::kReplaced);
    EXPECT_EQ(ReadWholeFile(folder / "file"), "new contents");
    EXPECT_EQ(events, (std::vector<std::string>{"sync file", "rename", "sync folder " + Inode(folder)}));
  }
}

TEST(ReplaceFileTest, SymbolicLinkIsFollowedToItsTarget) {
  TemporaryDirectory dir;
  fs::create_directory(dir.path() / "links");
  fs::create_directory(dir.path() / "targets");
  WriteWholeFile(dir.path() / "targets" / "real", "earlier");
  // A link to a link to the file, and a link to a file not there yet.
  fs::create_symlink("../targets/real", dir.path() / "links" / "direct");
  fs::create_symlink("direct", dir.path() / "links" / "twice");
  fs::create_symlink(dir.path() / "targets" / "new", dir.path() / "links" / "dangling");
  fs::create_symlink("loop", dir.path() / "links" / "loop");

  EXPECT_EQ(ReplaceFile((dir.path() / "links" / "twice").string(), {"through two links"}), ReplaceResult::kReplaced);
  EXPECT_EQ(ReadWholeFile(dir.path() / "targets" / "real"), "through two links");
  EXPECT_EQ(ReplaceFile((dir.path() / "links" / "dangling").string(), {"created"}), ReplaceResult::kReplaced);
  EXPECT_EQ(ReadWholeFile(dir.path() / "targets" / "new"), "created");
  int cause = 0;
  EXPECT_EQ(ReplaceFile((dir.path() / "links" / "loop").string(), {"x"}, &cause), ReplaceResult::kCreateFailed);
  EXPECT_EQ(cause, ELOOP);

  for (const char* link : {"direct", "twice", "dangling", "loop"}) EXPECT_TRUE(fs::is_symlink(dir.path() / "links" / link)) << link;
  EXPECT_EQ(DirectoryEntries(dir.path() / "links"), (std::vector<std::string>{"dangling", "direct", "loop", "twice"}));
  EXPECT_EQ(DirectoryEntries(dir.path() / "targets"), (std::vector<std::string>{"new", "real"}));
}

TEST(ReplaceFileTest, SpecialFileIsWrittenIntoNotReplaced) {
  TemporaryDirectory dir;
  const fs::path fifo = dir.path() / "fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  // Nobody reads: the write fails at once instead of waiting.
  int cause = 0;
  EXPECT_EQ(ReplaceFile(fifo.string(), {"unread"}, &cause), ReplaceResult::kCreateFailed);
  EXPECT_EQ(cause, ENXIO);

  // A reader, also through a link: the bytes reach it.
  fs::create_symlink("fifo", dir.path() / "to_fifo");
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  EXPECT_EQ(ReplaceFile((dir.path() / "to_fifo").string(), {"to the ", "reader"}), ReplaceResult::kReplaced);
  char received[64] = {};
  const ssize_t n = ::read(reader, received, sizeof received);
  ::close(reader);
  EXPECT_EQ(std::string(received, n > 0 ? static_cast<std::size_t>(n) : 0), "to the reader");

  EXPECT_TRUE(fs::is_fifo(fifo));
  EXPECT_TRUE(fs::is_symlink(dir.path() / "to_fifo"));
  EXPECT_EQ(DirectoryEntries(dir.path()), (std::vector<std::string>{"fifo", "to_fifo"}));
}

}  // namespace
}  // namespace vordex
