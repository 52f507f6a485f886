/*
 * Makes a directory under the system's temporary path, writes text files into it on request and
 * deletes the whole tree when the object is destroyed.
 */
#pragma once
// A temporary assets folder for benchmarks, removed at exit.

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

namespace sr::bench {

class BenchAssets {
 public:
  BenchAssets() {
    // The process id keeps benchmarks that run side by side apart; two objects in one process
    // would share the directory.
    path_ = std::filesystem::temp_directory_path() / ("signrunner-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
  }
  ~BenchAssets() { std::filesystem::remove_all(path_); }
  void write(const std::string& relative, const std::string& text) const {
    std::filesystem::path file = path_ / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file) << text;
  }
  std::string str() const { return path_.string(); }

 private:
  std::filesystem::path path_;
};

}  // namespace sr::bench
