// Test helper: runs a test inside a fresh folder (the loaders read their files by relative
// path) and goes back to the repository root, removing the folder, when it ends.
#ifndef QV_TESTS_RULES_WORK_FOLDER_H
#define QV_TESTS_RULES_WORK_FOLDER_H

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace qvtest {

class WorkFolder {
public:
    WorkFolder() : home_(std::filesystem::current_path()) { std::filesystem::current_path(folder_.path()); }
    // Back home before the folder goes.
    ~WorkFolder() { std::filesystem::current_path(home_); }
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

    // Writes a file at a path relative to the folder, making its parent folders.
    static void write(const std::string& path, const std::string& content) {
        const std::filesystem::path file(path);
        if (file.has_parent_path())
            std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

private:
    std::filesystem::path home_;
    TempDir folder_;
};

}  // namespace qvtest

#endif
