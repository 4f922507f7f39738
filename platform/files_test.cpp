// Files by their UTF-8 names: files and folders named in other scripts, with
// blanks, in folders named in other scripts, are found and opened. On a
// Windows build this goes through the UTF-16 names Windows uses, so the
// same cases show that no name is bent by a code page on the way.
#include "files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;

// A fresh folder of the test's own, removed with everything in it.
class ScratchFolder {
 public:
  ScratchFolder() {
    std::random_device seed;
    path_ = fs::temp_directory_path() /
            ("platform-files-test-" + std::to_string(seed()));
    fs::create_directories(path_);
  }
  ~ScratchFolder() {
    std::error_code ignored;
    fs::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  // The UTF-8 name of `relative` (UTF-8, '/' between folders) in here.
  std::string Name(const std::string& relative) const {
    return (path_ / fs::u8path(relative)).u8string();
  }
  void MakeFolder(const std::string& relative) const {
    fs::create_directories(path_ / fs::u8path(relative));
  }
  void Write(const std::string& relative, const std::string& text) const {
    std::ofstream(path_ / fs::u8path(relative), std::ios::binary) << text;
  }

 private:
  fs::path path_;
};

std::string ReadAll(std::ifstream& file) {
  return std::string(std::istreambuf_iterator<char>(file),
                     std::istreambuf_iterator<char>());
}

TEST(FilesTest, FilesNamedInAnyScriptOpenByTheirUtf8Names) {
  ScratchFolder scratch;
  scratch.MakeFolder(
      "\xCE\xA6\xCE\xAC\xCE\xBA\xCE\xB5\xCE\xBB\xCE\xBF\xCF\x82");
  const char* const names[] = {
      "3.txt",
      "k\xC3\xB6rte lista.txt",
      "\xE6\x96\x87\xE4\xBB\xB6.txt",
      "\xF0\x9F\x8D\x90.txt",  // a character beyond 16 bits
      "\xCE\xA6\xCE\xAC\xCE\xBA\xCE\xB5\xCE\xBB\xCE\xBF\xCF\x82/"
      "k\xC3\xB6rte lista.txt",
      "-lista.txt",
  };
  for (const char* relative : names) {
    SCOPED_TRACE(relative);
    const std::string text = std::string("2 10\nA 1\nB ") + relative + "\n";
    scratch.Write(relative, text);
    const std::string name = scratch.Name(relative);
    EXPECT_FALSE(IsFolder(name));
    std::ifstream file;
    OpenForReading(file, name);
    ASSERT_TRUE(file.is_open());
    EXPECT_EQ(text, ReadAll(file));
  }
}

TEST(FilesTest, FoldersAreFoldersAndMissingFilesDoNotOpen) {
  ScratchFolder scratch;
  scratch.MakeFolder("lists");
  scratch.MakeFolder(
      "\xCE\xA6\xCE\xAC\xCE\xBA\xCE\xB5\xCE\xBB\xCE\xBF\xCF\x82");
  scratch.Write("3.txt", "0 0\n");
  EXPECT_TRUE(IsFolder(scratch.Name("lists")));
  EXPECT_TRUE(IsFolder(scratch.Name(
      "\xCE\xA6\xCE\xAC\xCE\xBA\xCE\xB5\xCE\xBB\xCE\xBF\xCF\x82")));
  EXPECT_TRUE(IsFolder(scratch.Name("")));  // the scratch folder itself

  for (const char* missing :
       {"nincs.txt", "k\xC3\xB6rte.txt", "lists/3.txt", "3.txt/3.txt"}) {
    SCOPED_TRACE(missing);
    EXPECT_FALSE(IsFolder(scratch.Name(missing)));
    std::ifstream file;
    OpenForReading(file, scratch.Name(missing));
    EXPECT_FALSE(file.is_open());
    EXPECT_TRUE(file.fail());
  }
}

}  // namespace
