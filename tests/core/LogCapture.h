#pragma once
// Reads the entries that the program's log ("client.log" in the working
// directory) gained since the capture was made, without their date and time
// prefixes. Other test programs may write to the same file at the same time,
// so tests look for their entries in order among whatever else is there.

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace MarketDataTesting {

class LogCapture {
public:
    explicit LogCapture(std::string path = "client.log") : path_(std::move(path))
    {
        std::ifstream file(path_, std::ios::binary | std::ios::ate);
        start_ = file ? static_cast<std::streamoff>(file.tellg()) : 0;
    }

    std::vector<std::string> Entries() const
    {
        std::ifstream file(path_, std::ios::binary);
        file.seekg(start_);
        std::vector<std::string> entries;
        std::string line;
        while (std::getline(file, line)) {
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            entries.push_back(StripPrefixes(line));
        }
        return entries;
    }

    // True when every expected entry was logged, in this order.
    bool ContainsInOrder(const std::vector<std::string>& expected) const
    {
        const std::vector<std::string> entries = Entries();
        auto next = entries.begin();
        for (const std::string& wanted : expected) {
            next = std::find(next, entries.end(), wanted);
            if (next == entries.end())
                return false;
            ++next;
        }
        return true;
    }

private:
    // Drops up to two leading "[...] " prefixes (date and time).
    static std::string StripPrefixes(std::string line)
    {
        for (int i = 0; i < 2 && !line.empty() && line[0] == '['; ++i) {
            const size_t end = line.find("] ");
            if (end == std::string::npos)
                break;
            line.erase(0, end + 2);
        }
        return line;
    }

    std::string path_;
    std::streamoff start_ = 0;
};

} // namespace MarketDataTesting
