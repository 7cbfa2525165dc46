// SPDX-License-Identifier: GPL-3.0-or-later
#include "tests/support/dictd.h"

#include <zlib.h>

#include <filesystem>
#include <stdexcept>

namespace zefirano::testing {

void writeGzip(const std::string& path, const std::string& bytes) {
  gzFile file = gzopen(path.c_str(), "wb");
  // gzopen reports failure as a null handle, not an exception.
  if (file == nullptr) throw std::runtime_error("cannot write " + path);
  const bool written = gzwrite(file, bytes.data(), static_cast<unsigned>(bytes.size())) ==
                       static_cast<int>(bytes.size());
  // gzclose runs even after a short write, so the handle is always released before the error is
  // thrown.
  if (gzclose(file) != Z_OK || !written) throw std::runtime_error("cannot write " + path);
}

std::string writeDictd(const TempFolder& folder, const std::string& name,
                       const std::vector<std::pair<std::string, std::string>>& entries,
                       bool compressed) {
  // The body starts with the info block, so the first entry's offset is its size: 17 + 18 = 35
  // bytes, which is "j" in base 64.
  std::string data = "00-database-info\nA test dictionary\n";
  // Offset "A" is zero: the info block opens the data.
  std::string index = "00databaseinfo\tA\t" + base64Number(data.size()) + "\n";
  for (const auto& [headword, body] : entries) {
    // Each offset is the data's length before the body is appended, and the length is the body's
    // byte count.
    index += headword + "\t" + base64Number(data.size()) + "\t" + base64Number(body.size()) + "\n";
    data += body;
  }
  const std::string indexPath = folder.write(name + ".index", index);
  if (compressed) {
    // writeGzip opens the path itself, so a nested name's parent folder is made here first.
    folder.makeFolder(std::filesystem::path(name).parent_path().string());
    writeGzip(folder.path() + "/" + name + ".dict.dz", data);
  } else {
    folder.write(name + ".dict", data);
  }
  return indexPath;
}

std::map<std::string, std::string> snapshot(const std::string& root) {
  namespace fs = std::filesystem;
  std::map<std::string, std::string> files;
  for (auto it = fs::recursive_directory_iterator(root); it != fs::recursive_directory_iterator();
       ++it) {
    const std::string relative = fs::relative(it->path(), root).string();
    // Checked before the folder test: the iterator does not follow links, so a link is recorded by
    // its target, not by what it points at.
    if (it->is_symlink()) {
      files[relative] = "-> " + fs::read_symlink(it->path()).string();
    } else if (it->is_directory()) {
      files[relative] = "<folder>";
    } else if (it->is_regular_file()) {
      files[relative] = readFile(it->path().string());
    } else {
      files[relative] = "<special>";
    }
  }
  return files;
}

std::vector<std::string> temporaryFolders(const std::string& folder) {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    // Names from a directory are never empty, so name[0] is always valid.
    if (name[0] == '.' && name.find(".zefirano-") != std::string::npos) found.push_back(name);
  }
  return found;
}

}  // namespace zefirano::testing
