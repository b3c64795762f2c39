#pragma once
// A fresh directory under the test's temporary directory, removed with everything in it.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

class TScratchDirectory {
public:
    TScratchDirectory()
    {
        static const unsigned runMark = std::random_device{}();
        static int serial = 0;
        const std::string temp = ::testing::TempDir();
        FSeparator = temp.back();
        FPath = temp + "vokaro-" + std::to_string(runMark) + "-" + std::to_string(++serial);
        std::filesystem::create_directories(FPath);
    }
    ~TScratchDirectory()
    {
        std::error_code ignored;
        std::filesystem::remove_all(FPath, ignored);
    }
    TScratchDirectory(const TScratchDirectory&) = delete;
    TScratchDirectory& operator=(const TScratchDirectory&) = delete;

    // The directory's path, without a trailing separator.
    const std::string& Path() const { return FPath; }
    std::string PathOf(const std::string& name) const { return FPath + FSeparator + name; }
    // The names of the entries in the directory, in order.
    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(FPath))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    std::string FPath;
    char FSeparator;
};
