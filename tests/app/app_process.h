#pragma once
// Runs the signrunner executable as a child process for end-to-end tests: arguments, extra
// environment, standard output and error caught in files of the test's temp folder.

#include "tests/support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace sr::test {

struct AppRun {
  int status = -1;  // the exit status; -1 when the process did not exit normally
  std::string out;
  std::string err;
};

inline std::string readWholeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

inline AppRun runApp(const std::vector<std::string>& arguments, const TempFolder& folder,
                     const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  const std::string outPath = folder.str() + "/stdout.txt";
  const std::string errPath = folder.str() + "/stderr.txt";
  pid_t child = ::fork();
  if (child == 0) {
    int out = ::open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    for (const auto& [name, value] : environment) ::setenv(name.c_str(), value.c_str(), 1);
    std::vector<char*> argv;
    std::string program = SIGNRUNNER_EXECUTABLE;
    argv.push_back(program.data());
    std::vector<std::string> copies = arguments;
    for (std::string& a : copies) argv.push_back(a.data());
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  AppRun run;
  int status = 0;
  ::waitpid(child, &status, 0);
  if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.out = readWholeFile(outPath);
  run.err = readWholeFile(errPath);
  return run;
}

// One play of the executable in a folder of its own: the store, the log, the summary and the
// input script live there, and `assets()` copies the build's assets there for a test to change.
class PlayFolder {
 public:
  std::string store() const { return folder.str() + "/progress.db"; }
  std::string log() const { return folder.str() + "/play.log"; }
  std::string summary() const { return folder.str() + "/summary.json"; }
  std::string script() const { return folder.str() + "/input.txt"; }

  // The build's assets, copied on first use; a test may overwrite files in the copy, and runs
  // then read it through SIGNRUNNER_ASSETS.
  std::string assets() {
    const std::filesystem::path copy = folder.path() / "assets";
    if (!std::filesystem::exists(copy))
      std::filesystem::copy(std::string(SIGNRUNNER_SOURCE_DIR) + "/assets", copy,
                            std::filesystem::copy_options::recursive);
    ownAssets_ = true;
    return copy.string();
  }
  void writeAsset(const std::string& relativePath, const std::string& text) {
    assets();
    folder.write("assets/" + relativePath, text);
  }
  void writeScript(const std::string& text) const { folder.write("input.txt", text); }

  // Runs a play on this folder's store, log and summary, with `arguments` after those.
  AppRun play(std::vector<std::string> arguments = {}) const {
    std::vector<std::string> all{"--headless", "--store", store(), "--log", log(), "--summary", summary()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return run(all);
  }
  // `signrunner store ...` on this folder's store.
  AppRun storeCommand(std::vector<std::string> words) const {
    words.insert(words.begin(), "store");
    words.insert(words.end(), {"--store", store()});
    return run(words);
  }
  AppRun run(const std::vector<std::string>& arguments) const {
    std::vector<std::pair<std::string, std::string>> environment;
    if (ownAssets_) environment.emplace_back("SIGNRUNNER_ASSETS", (folder.path() / "assets").string());
    return runApp(arguments, folder, environment);
  }

  std::vector<std::string> logLines() const { return linesOf(readWholeFile(log())); }
  bool logHas(const std::string& fragment) const {
    return readWholeFile(log()).find(fragment) != std::string::npos;
  }
  nlohmann::json readSummary() const { return nlohmann::json::parse(readWholeFile(summary())); }

  TempFolder folder;

 private:
  bool ownAssets_ = false;
};

}  // namespace sr::test
