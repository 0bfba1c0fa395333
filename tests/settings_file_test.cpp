/*
 * Checks how the settings text file is read and written, against a real file in a fresh temporary
 * folder. The fixture makes that folder before a test and deletes it afterwards, but not the
 * settings file's own parent folder, so a test that puts bytes there by hand has to create it
 * first. The tests either write through the functions and compare raw bytes, or put raw bytes and
 * see what the readers make of them.
 */
#include "game/settings_file.hpp"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include <unistd.h>

namespace seulgi {

namespace {

class SettingsFile : public testing::Test {
 protected:
  void SetUp() override {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "seulgi_settings_XXXXXX").string();
    // mkdtemp replaces the X's in place, so the string must be writable and holds the real path
    // only after the call.
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void put(const std::string& text) {
    std::ofstream out(file(), std::ios::binary);
    out << text;
  }
  std::string contents() const {
    std::ifstream in(file(), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::filesystem::path file() const { return dir_ / "data" / "settings.txt"; }

  std::filesystem::path dir_;
};

TEST_F(SettingsFile, WrittenAndReadBackThroughATemporaryFile) {
  EXPECT_EQ(read_text_size(file()), TextSize::NORMAL) << "no file yet";
  for (const TextSize size : {TextSize::LARGE, TextSize::NORMAL, TextSize::LARGE}) {
    ASSERT_TRUE(write_text_size(file(), size));
    EXPECT_EQ(read_text_size(file()), size);
  }
  // The loop's last write was LARGE and a write replaces the whole file, so one line remains, not
  // three.
  EXPECT_EQ(contents(), "text_size=large\n");
  // Nothing is left beside it.
  int entries = 0;
  for ([[maybe_unused]] const auto& entry :
       std::filesystem::directory_iterator(file().parent_path())) {
    ++entries;
  }
  EXPECT_EQ(entries, 1);
}

TEST_F(SettingsFile, AnythingButItsOwnLineIsTheNormalSize) {
  std::filesystem::create_directories(file().parent_path());
  // The second text lacks just its final newline. The last needs its length, 16, spelled out, or
  // it would end at the zero byte.
  const std::string bad[] = {
      "",
      "text_size=large",
      "text_size=LARGE\n",
      "text_size=large\nmore\n",
      " text_size=large\n",
      std::string("text_size=large\n") + std::string(300, 'x'),
      std::string("text\0size=large\n", 16),
  };
  for (const std::string& text : bad) {
    put(text);
    EXPECT_EQ(read_text_size(file()), TextSize::NORMAL) << text;
  }
  // A folder in its place reads as the normal size, and writing over it fails without throwing.
  std::filesystem::remove(file());
  // With a folder inside it, the folder in the file's place is not empty and a plain remove could
  // not clear it away.
  std::filesystem::create_directories(file() / "inside");
  EXPECT_EQ(read_text_size(file()), TextSize::NORMAL);
  EXPECT_FALSE(write_text_size(file(), TextSize::LARGE));
  EXPECT_FALSE(std::filesystem::exists(file().string() + ".new"));
}

TEST_F(SettingsFile, ThePracticeLengthOnASecondLine) {
  EXPECT_EQ(read_practice_length(file()), DEFAULT_PRACTICE_LENGTH) << "no file yet";
  ASSERT_TRUE(write_practice_length(file(), 20));
  // There was no file, so the size line is filled in with the default and comes first.
  EXPECT_EQ(contents(), "text_size=normal\npractice_length=20\n");
  // Each setting keeps the other.
  ASSERT_TRUE(write_text_size(file(), TextSize::LARGE));
  EXPECT_EQ(contents(), "text_size=large\npractice_length=20\n");
  ASSERT_TRUE(write_practice_length(file(), 6));
  EXPECT_EQ(contents(), "text_size=large\npractice_length=6\n");
  EXPECT_EQ(read_text_size(file()), TextSize::LARGE);
  EXPECT_EQ(read_practice_length(file()), 6);

  struct Case {
    std::string text;
    TextSize size;
    int length;
  };
  // Both readers judge the file as a whole: with a length of 7 the valid size line is dropped too,
  // giving NORMAL.
  const Case cases[] = {
      {"text_size=large\n", TextSize::LARGE, DEFAULT_PRACTICE_LENGTH},
      {"text_size=normal\npractice_length=12\n", TextSize::NORMAL, 12},
      {"text_size=large\npractice_length=20\n", TextSize::LARGE, 20},
      // A length the menu does not offer, or any other second line, is no file of ours.
      {"text_size=large\npractice_length=7\n", TextSize::NORMAL, DEFAULT_PRACTICE_LENGTH},
      {"text_size=large\npractice_length=20", TextSize::NORMAL, DEFAULT_PRACTICE_LENGTH},
      {"text_size=large\npractice_length=20\n\n", TextSize::NORMAL, DEFAULT_PRACTICE_LENGTH},
      {"practice_length=20\ntext_size=large\n", TextSize::NORMAL, DEFAULT_PRACTICE_LENGTH},
      {"text_size=large\npractice_length=020\n", TextSize::NORMAL, DEFAULT_PRACTICE_LENGTH},
  };
  for (const Case& c : cases) {
    put(c.text);
    EXPECT_EQ(read_text_size(file()), c.size) << c.text;
    EXPECT_EQ(read_practice_length(file()), c.length) << c.text;
  }
}

TEST_F(SettingsFile, AFolderThatCannotBeMadeFailsQuietly) {
  std::filesystem::create_directories(file().parent_path());
  put("");  // a plain file where the folder would be
  const std::filesystem::path blocked = file() / "settings.txt";
  EXPECT_FALSE(write_text_size(blocked, TextSize::LARGE));
  EXPECT_EQ(read_text_size(blocked), TextSize::NORMAL);
}

}  // namespace

}  // namespace seulgi
