#pragma once
// Runs the signrunner executable as a child process for end-to-end tests: arguments, extra
// environment, standard output and error caught in files of the test's temp folder.

#include "tests/support/temp_folder.h"

#include <nlohmann/json.hpp>

#include <csignal>
#include <cstdlib>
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

// DISPLAY or WAYLAND_DISPLAY names a display, so the executable can open a window.
inline bool displayAvailable() {
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value && *value) return true;
  }
  return false;
}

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

// A started child process; finish() waits for it and collects what it printed. One left
// unfinished (a test that stopped early) is killed, so no test leaves a game behind.
class RunningApp {
 public:
  RunningApp(std::string outPath, std::string errPath) : outPath_(std::move(outPath)), errPath_(std::move(errPath)) {}
  RunningApp(RunningApp&& other) noexcept
      : pid_(std::exchange(other.pid_, -1)), outPath_(std::move(other.outPath_)), errPath_(std::move(other.errPath_)) {}
  RunningApp& operator=(RunningApp&&) = delete;
  ~RunningApp() {
    if (pid_ > 0) {
      ::kill(pid_, SIGKILL);
      ::waitpid(pid_, nullptr, 0);
    }
  }

  AppRun finish() {
    AppRun run;
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    if (WIFEXITED(status)) run.status = WEXITSTATUS(status);
    run.out = readWholeFile(outPath_);
    run.err = readWholeFile(errPath_);
    return run;
  }

 private:
  friend RunningApp startApp(const std::vector<std::string>&, const TempFolder&,
                             const std::vector<std::pair<std::string, std::string>>&, const std::string&,
                             const std::string&);
  pid_t pid_ = -1;
  std::string outPath_, errPath_;
};

// Starts the executable (or a copy of it, `executable`) with `arguments` and `environment`
// added; its standard output and error go to files named after `name` in `folder`.
inline RunningApp startApp(const std::vector<std::string>& arguments, const TempFolder& folder,
                           const std::vector<std::pair<std::string, std::string>>& environment,
                           const std::string& name, const std::string& executable = SIGNRUNNER_EXECUTABLE) {
  RunningApp app(folder.str() + "/" + name + ".stdout", folder.str() + "/" + name + ".stderr");
  // Everything the child needs is made before the fork: it only calls async-signal-safe
  // functions afterwards.
  std::string program = executable;
  std::vector<std::string> copies = arguments;
  std::vector<char*> argv{program.data()};
  for (std::string& a : copies) argv.push_back(a.data());
  argv.push_back(nullptr);
  std::vector<std::string> assignments;
  for (const auto& [key, value] : environment) assignments.push_back(key + "=" + value);
  std::vector<char*> envp;
  for (std::string& a : assignments) envp.push_back(a.data());
  for (char** e = environ; *e; ++e) envp.push_back(*e);
  envp.push_back(nullptr);
  app.pid_ = ::fork();
  if (app.pid_ == 0) {
    int out = ::open(app.outPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    int err = ::open(app.errPath_.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ::dup2(out, 1);
    ::dup2(err, 2);
    ::execve(program.c_str(), argv.data(), envp.data());
    ::_exit(127);
  }
  return app;
}

inline AppRun runApp(const std::vector<std::string>& arguments, const TempFolder& folder,
                     const std::vector<std::pair<std::string, std::string>>& environment = {}) {
  return startApp(arguments, folder, environment, "run").finish();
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
  // The same play, started and left running; finish() it.
  RunningApp start(std::vector<std::string> arguments, const std::string& name) const {
    std::vector<std::string> all{"--headless", "--store", store()};
    all.insert(all.end(), arguments.begin(), arguments.end());
    return startApp(all, folder, environment(), name);
  }
  AppRun run(const std::vector<std::string>& arguments) const {
    return runApp(arguments, folder, environment());
  }
  std::vector<std::pair<std::string, std::string>> environment() const {
    std::vector<std::pair<std::string, std::string>> variables;
    if (ownAssets_) variables.emplace_back("SIGNRUNNER_ASSETS", (folder.path() / "assets").string());
    return variables;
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
