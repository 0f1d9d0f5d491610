#pragma once
// A fresh, empty folder under the system's temporary folder for one test,
// removed with everything in it when the object goes.

#include <atomic>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>

class ScratchFolder {
public:
    ScratchFolder()
    {
        static std::atomic<int> counter{0};
        std::random_device random;
        const std::string name = "ostrane-core-" + std::to_string(random()) + "-" + std::to_string(counter++);
        path_ = std::filesystem::temp_directory_path() / name;
        std::filesystem::create_directories(path_);
    }

    ~ScratchFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }

    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    // With the trailing separator, as the profile's data folder is kept.
    std::string Folder() const { return (path_ / "").string(); }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};
