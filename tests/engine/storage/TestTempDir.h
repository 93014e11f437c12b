/*
 * Gives a test its own directory under the system's temporary path, and helpers to write and read
 * whole files as raw bytes. The directory lives exactly as long as the object.
 */
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace testing_support {

// A fresh directory for one test, removed with everything in it at the end.
class TestTempDir {
 public:
  TestTempDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "updraft-test-XXXXXX").string();
    // mkdtemp replaces the six X characters in place, so it needs a writable buffer; path is set
    // only when the directory was made.
    if (::mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~TestTempDir() {
    std::error_code ec;
    // A test may have taken write rights away, which would stop the removal. The error code
    // overloads keep the destructor from throwing.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
    std::filesystem::remove_all(path, ec);
  }
  // A copy would remove the same directory a second time, while the other object still uses it.
  TestTempDir(const TestTempDir&) = delete;
  TestTempDir& operator=(const TestTempDir&) = delete;

  const std::filesystem::path& Path() const { return path; }
  std::filesystem::path operator/(const std::string& name) const { return path / name; }

  static void WriteText(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
  }
  static std::string ReadText(const std::filesystem::path& file) {
    // A file that cannot be opened reads as an empty string.
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }

 private:
  std::filesystem::path path;
};

}  // namespace testing_support
