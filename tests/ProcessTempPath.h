#pragma once
// A path under the machine's temporary folder that belongs to this test
// process alone: its name carries the process id and a random number drawn
// once per process. Two checkouts testing at once, or two tests of one binary
// run side by side, so never write or remove each other's files.

#include <filesystem>
#include <random>
#include <string>

#ifdef _WIN32
#include <process.h>
#else
#include <unistd.h>
#endif

inline std::filesystem::path ProcessTempPath(const std::string& stem, const std::string& extension = "")
{
    static const std::string process = [] {
#ifdef _WIN32
        const long id = ::_getpid();
#else
        const long id = static_cast<long>(::getpid());
#endif
        return std::to_string(id) + "-" + std::to_string(std::random_device()());
    }();
    return std::filesystem::temp_directory_path() / (stem + "-" + process + extension);
}
