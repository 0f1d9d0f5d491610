// Splits the whole lines a fake socket has queued for sending and empties
// the queue, so each test step sees only what it caused.
#pragma once

#include <string>
#include <vector>

namespace Testing {

inline std::vector<std::string> TakeQueuedLines(std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = output.find('\n', start)) != std::string::npos; start = end + 1)
        lines.push_back(output.substr(start, end - start));
    output.clear();
    return lines;
}

}  // namespace Testing
