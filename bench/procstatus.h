#pragma once

#include <cstring>
#include <fstream>
#include <string>

// A figure in kB from /proc/self/status, e.g. "VmRSS:" (resident now) or "VmHWM:" (peak
// resident); -1 when it cannot be read.
inline long procStatusKb(const char* field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stol(line.substr(std::strlen(field)));
    return -1;
}
