// The recorded sessions: one ".in" file of commands and one ".out" file of the exact replies per name.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

inline const std::filesystem::path TRANSCRIPTS = std::filesystem::path(ORLEM_SHARED_DATA) / "transcripts";

inline std::string Read_File(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

// The names of the sessions, sorted.
inline std::vector<std::string> Transcript_Names() {
    std::vector<std::string> names;
    if (std::filesystem::is_directory(TRANSCRIPTS))
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(TRANSCRIPTS))
            if (entry.path().extension() == ".in") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A session's name as a test name: GoogleTest allows no '-'.
inline std::string Transcript_Test_Name(const testing::TestParamInfo<std::string>& info) {
    std::string name = info.param;
    std::replace(name.begin(), name.end(), '-', '_');
    return name;
}
