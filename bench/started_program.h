#pragma once

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

// What the whole-program benchmarks share: a program they start and watch from outside.
namespace bench {

// A started program, ended (SIGKILL) and reaped when it goes out of scope.
class Child {
  public:
    Child(const std::string& program, const std::vector<std::string>& arguments,
          const std::vector<std::string>& extraEnvironment) {
        std::vector<std::string> args = {program};
        args.insert(args.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        for (const auto& entry : extraEnvironment) {
            const auto name = entry.substr(0, entry.find('=') + 1);
            std::erase_if(env, [&](const std::string& e) { return e.starts_with(name); });
            env.push_back(entry);
        }
        std::vector<char*> envp;
        for (auto& e : env) envp.push_back(e.data());
        envp.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // The programs' chatter (sound back ends and the like) would break up the table.
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        if (::posix_spawn(&pid_, program.c_str(), &actions, nullptr, argv.data(), envp.data()) !=
            0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (pid_ <= 0) return;
        // Asked first, so that a profiler wrapping the program writes out what it recorded.
        ::kill(pid_, SIGTERM);
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (::waitpid(pid_, nullptr, WNOHANG) == 0) {
            if (std::chrono::steady_clock::now() > until) {
                ::kill(pid_, SIGKILL);
                ::waitpid(pid_, nullptr, 0);
                break;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    bool started() const { return pid_ > 0; }

    // The kernel's high-water mark of resident memory, in MB (0 when unknown).
    double peakResidentMb() const {
        std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("VmHWM:")) return std::stod(line.substr(6)) / 1024.0;
        }
        return 0;
    }

    // Where its memory lies, for reading beside the figures: a copy of its memory map with each
    // mapping's resident size, written when KORVASH_BENCH_SMAPS names a folder.
    void saveMemoryMap(const std::string& name) const {
        const char* folder = std::getenv("KORVASH_BENCH_SMAPS");
        if (folder == nullptr || *folder == 0) return;
        // Read, not copied: the kernel gives its files no size.
        std::ifstream map("/proc/" + std::to_string(pid_) + "/smaps");
        std::ofstream(std::filesystem::path(folder) / (name + ".smaps")) << map.rdbuf();
    }

    // CPU time of all its threads so far, in ms.
    double cpuMs() const {
        double ns = 0;
        const std::filesystem::path tasks = "/proc/" + std::to_string(pid_) + "/task";
        std::error_code error;
        for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
            std::ifstream schedstat(task.path() / "schedstat");
            double onCpu = 0;
            if (schedstat >> onCpu) ns += onCpu;
        }
        return ns / 1e6;
    }

  private:
    pid_t pid_ = -1;
};

// A program folder of the client's own under /tmp (a hard link, so the program takes that
// folder as its own) with a runtime folder; removed with the object.
class ClientFolder {
  public:
    explicit ClientFolder(const std::string& client) {
        char pattern[] = "/tmp/korvash-bench-XXXXXX";
        if (!::mkdtemp(pattern)) return;
        folder_ = pattern;
        std::filesystem::create_directories(folder_ / "bin");
        std::filesystem::create_directories(folder_ / "runtime");
        ::chmod((folder_ / "runtime").c_str(), 0700);
        program_ = (folder_ / "bin" / "korvash").string();
        std::error_code linkError;
        std::filesystem::create_hard_link(client, program_, linkError);
        if (linkError) std::filesystem::copy_file(client, program_);
        // A profiler's command in KORVASH_BENCH_WRAPPER ("perf record -g -o /tmp/k.data --",
        // say) runs each client under it; the figures are then the profiler's, not the client's.
        if (const char* wrapper = std::getenv("KORVASH_BENCH_WRAPPER"); wrapper && *wrapper) {
            launcher_ = {"/bin/sh", "-c", std::string("exec ") + wrapper + " \"$0\" \"$@\"",
                         program_};
        }
    }
    ~ClientFolder() {
        std::error_code ignored;
        if (!folder_.empty()) std::filesystem::remove_all(folder_, ignored);
    }
    ClientFolder(const ClientFolder&) = delete;
    ClientFolder& operator=(const ClientFolder&) = delete;

    bool ready() const { return !program_.empty(); }

    // A file of the program's own folder, beside it, as the game's installation has them.
    void addProgramFile(const std::string& name, const std::string& text) const {
        std::ofstream(folder_ / "bin" / name, std::ios::binary) << text;
    }

    // What a program started on `display` needs besides the benchmark's own environment.
    std::vector<std::string> environment(const std::string& display) const {
        return {"DISPLAY=" + display, "QT_QPA_PLATFORM=xcb",
                "XDG_RUNTIME_DIR=" + (folder_ / "runtime").string()};
    }

    std::unique_ptr<Child> start(const std::string& commandLine,
                                 const std::vector<std::string>& environment) const {
        if (launcher_.empty()) {
            return std::make_unique<Child>(program_, std::vector{commandLine}, environment);
        }
        return std::make_unique<Child>(
            launcher_[0], std::vector{launcher_[1], launcher_[2], launcher_[3], commandLine},
            environment);
    }

  private:
    std::filesystem::path folder_;
    std::string program_;
    std::vector<std::string> launcher_;  // empty: the program itself
};

// The client to measure: the one built beside the benchmark, or the build that
// KORVASH_BENCH_CLIENT names (an earlier one, to compare on the same machine).
inline std::string clientProgram(const std::string& built) {
    const char* chosen = std::getenv("KORVASH_BENCH_CLIENT");
    return chosen && *chosen ? chosen : built;
}

}  // namespace bench
