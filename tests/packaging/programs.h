// The programs of the build, as CMake's SUITE_PROGRAMS lists them (comma-separated).
#pragma once

#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> suitePrograms()
{
    std::vector<std::string> programs;
    std::istringstream list(SUITE_PROGRAMS);
    for (std::string program; std::getline(list, program, ',');)
        programs.push_back(program);
    return programs;
}
