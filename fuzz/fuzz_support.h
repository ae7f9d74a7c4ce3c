// What the fuzz targets share: one application whose data folder is a fresh temporary
// folder (removed again when the run ends), and writing an input there as a file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/core/app.h"

namespace fuzz {

inline std::filesystem::path data_folder;

inline engine::Application& app() {
  static engine::Application* instance = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "townheist-fuzz-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    data_folder = pattern;
    // A run that ends (its time is up, its runs are done) exits normally; one that found
    // a fault leaves the folder as it stood.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(data_folder, ec);
    });
    engine::Settings s;
    s.data_dir = pattern;
    return new engine::Application(s);
  }();
  return *instance;
}

inline void clear_data_dir() {
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(app().data_dir(), ec))
    std::filesystem::remove_all(entry.path(), ec);
}

inline void write_file(const std::filesystem::path& path, const uint8_t* data, size_t size) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

}  // namespace fuzz
