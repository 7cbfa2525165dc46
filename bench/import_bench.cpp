// SPDX-License-Identifier: GPL-3.0-or-later
// import_bench: the peak memory and time of zefirano-import on FreeDict's dictionaries, on a
// generated index of a million lines, on indexes whose 50 or 300 entries all cover its whole
// data, and on compressed data that inflates a thousandfold.
// Each importer given is run in a child process, interleaved, and measured with wait4.
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/dictdnumber.h"

namespace {

namespace fs = std::filesystem;

using zefirano::testing::base64Number;

// A headword for a number: letters only, so that it spreads over the initials.
std::string wordFor(std::size_t i) {
  std::string word;
  do {
    word += static_cast<char>('a' + i % 26);
    i /= 26;
  } while (i > 0);
  return word;
}

// Writes PATH.index and PATH.dict.dz (or PATH.dict).
void writeDictd(const std::string& path, const std::string& index, const std::string& data,
                bool compressed) {
  std::ofstream(path + ".index", std::ios::binary) << index;
  if (!compressed) {
    std::ofstream(path + ".dict", std::ios::binary) << data;
    return;
  }
  gzFile file = gzopen((path + ".dict.dz").c_str(), "wb6");
  gzwrite(file, data.data(), static_cast<unsigned>(data.size()));
  gzclose(file);
}

// A million entries, one or two senses each.
void generateMillion(const std::string& folder) {
  std::string index;
  std::string data;
  for (std::size_t i = 0; i < 1000000; ++i) {
    const std::string word = wordFor(i * 7919 % 1000003);
    std::string body = word + "\n1. senso " + std::to_string(i) + "\n";
    if (i % 3 == 0) body += "2. altro senso\n";
    index += word + "\t" + base64Number(data.size()) + "\t" + base64Number(body.size()) + "\n";
    data += body;
  }
  writeDictd(folder + "/million", index, data, true);
}

// entries entries that each span the whole data, just under 1 MiB: PATH overlapping-ENTRIES.
void generateOverlapping(const std::string& folder, std::size_t entries) {
  std::string data = "whole\n";
  for (std::size_t i = 0; data.size() < (1 << 20) - 64; ++i)
    data += "senso " + std::to_string(i) + "\n";
  std::string index;
  for (std::size_t i = 0; i < entries; ++i)
    index += wordFor(i) + "\tA\t" + base64Number(data.size()) + "\n";
  writeDictd(folder + "/overlapping-" + std::to_string(entries), index, data, false);
}

constexpr unsigned kTimeLimitSeconds = 120;

// One small entry followed by 512 MiB of zeros, compressed about a thousand to one.
void generateBomb(const std::string& folder) {
  const std::string entry = "bomb\nbomba\n";
  std::ofstream(folder + "/bomb.index", std::ios::binary)
      << "bomb\tA\t" << base64Number(entry.size()) << "\n";
  gzFile file = gzopen((folder + "/bomb.dict.dz").c_str(), "wb9");
  gzwrite(file, entry.data(), static_cast<unsigned>(entry.size()));
  const std::string zeros(1 << 20, '\0');
  for (int i = 0; i < 512; ++i) gzwrite(file, zeros.data(), static_cast<unsigned>(zeros.size()));
  gzclose(file);
}

struct Measure {
  long maxRssKb = 0;
  double seconds = 0;
  int status = -1;
};

Measure run(const std::vector<std::string>& args) {
  std::vector<char*> argv;
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  std::fflush(stdout);
  const auto start = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    if (!freopen("/dev/null", "w", stdout)) _exit(126);
    alarm(kTimeLimitSeconds);  // kept across exec: a run that takes for ever is cut short
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  Measure measure;
  measure.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  measure.maxRssKb = usage.ru_maxrss;
  measure.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return measure;
}

template <typename T>
T median(std::vector<T> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "Usage: import_bench IMPORTER... [-- RUNS]\n"
                 "Measures each zefirano-import given (peak memory, time; medians of RUNS, "
                 "default 3).\n");
    return 64;
  }
  std::vector<std::string> importers;
  int runs = 3;
  for (int i = 1; i < argc; ++i) {
    if (std::string(argv[i]) == "--" && i + 1 < argc) {
      runs = std::max(1, std::atoi(argv[i + 1]));
      break;
    }
    importers.push_back(fs::absolute(argv[i]).string());
  }
  std::string folder = (fs::temp_directory_path() / "zefirano-import-bench-XXXXXX").string();
  if (mkdtemp(folder.data()) == nullptr) return 1;

  struct Case {
    std::string name;
    std::vector<std::string> inputs;
  };
  std::vector<Case> cases;
  const std::string freedict = "/usr/share/dictd/freedict-";
  if (fs::exists(freedict + "eng-ita.index") && fs::exists(freedict + "ita-eng.index")) {
    cases.push_back({"FreeDict eng-ita + ita-eng",
                     {"-e", freedict + "eng-ita.index", "-i", freedict + "ita-eng.index"}});
  }
  // Generated in a child, so that this process stays small: a child's peak memory counts what
  // it shared with its parent before exec.
  std::fflush(stdout);
  const pid_t generator = fork();
  if (generator == 0) {
    generateMillion(folder);
    generateOverlapping(folder, 50);
    generateOverlapping(folder, 300);
    generateBomb(folder);
    _exit(0);
  }
  waitpid(generator, nullptr, 0);
  cases.push_back({"generated, 1,000,000 index lines", {"-e", folder + "/million.index"}});
  cases.push_back(
      {"50 entries each spanning a 1 MiB .dict", {"-e", folder + "/overlapping-50.index"}});
  cases.push_back(
      {"300 entries each spanning a 1 MiB .dict", {"-e", folder + "/overlapping-300.index"}});
  cases.push_back({".dict.dz inflating to 512 MiB", {"-e", folder + "/bomb.index"}});

  std::printf("%-42s %-40s %12s %10s %6s\n", "input", "importer", "peak RSS KB", "seconds", "exit");
  for (const Case& test : cases) {
    std::vector<std::vector<long>> rss(importers.size());
    std::vector<std::vector<double>> seconds(importers.size());
    std::vector<int> status(importers.size());
    for (int r = 0; r < runs; ++r) {
      for (std::size_t i = 0; i < importers.size(); ++i) {
        std::vector<std::string> args = {importers[i], "-o", folder + "/out"};
        args.insert(args.end(), test.inputs.begin(), test.inputs.end());
        const Measure measure = run(args);
        rss[i].push_back(measure.maxRssKb);
        seconds[i].push_back(measure.seconds);
        status[i] = measure.status;
        std::error_code ignored;
        fs::remove_all(folder + "/out", ignored);
      }
    }
    for (std::size_t i = 0; i < importers.size(); ++i) {
      std::printf("%-42s %-40s %12ld %10.3f %6d\n", test.name.c_str(),
                  fs::path(importers[i]).filename().c_str(), median(rss[i]), median(seconds[i]),
                  status[i]);
    }
  }
  std::error_code ignored;
  fs::remove_all(folder, ignored);
  return 0;
}
