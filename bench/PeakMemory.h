// The resident memory of the benchmark's own process, read from
// /proc/self/status, and its high-water mark set back, so that a benchmark
// can give the peak memory one piece of work takes.
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench {

// A field of /proc/self/status in bytes ("VmRSS", "VmHWM"); 0 when absent.
inline double StatusBytes(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.compare(0, field.size() + 1, field + ":") == 0)
            return std::stod(line.substr(field.size() + 1)) * 1024.0;
    return 0.0;
}

// Sets the high-water mark back to the resident set as it stands now, the
// freed heap given back first; false where the kernel does not allow it.
inline bool RestartHighWaterMark()
{
    ::malloc_trim(0);
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.close();
    return static_cast<bool>(clear);
}

}  // namespace bench
