/*
 * Reads INI text line by line into nested sorted maps and writes those maps back as a whole new
 * file. Load passes each line to ParseLine and keeps the current section between the calls. Save
 * walks the maps, so sections and keys come out in sorted order, and comments from the file read
 * are not carried over.
 */
#include "IniFile.h"

#include <fstream>

namespace Utils {

namespace {

constexpr const char* kBlanks = " \t\r\n";

std::string Trim(const std::string& text)
{
    const size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos)
        return {};
    const size_t last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

unsigned char LowerAscii(char c)
{
    const auto byte = static_cast<unsigned char>(c);
    return byte >= 'A' && byte <= 'Z' ? static_cast<unsigned char>(byte - 'A' + 'a') : byte;
}

} // namespace

// The maps take two names as the same when neither is less: "Ab" and "aB" are one key, while "ab"
// sorts before "ABC" because it is shorter.
bool CIniFile::NoCaseLess::operator()(const std::string& a, const std::string& b) const
{
    const size_t common = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < common; ++i) {
        const unsigned char left = LowerAscii(a[i]);
        const unsigned char right = LowerAscii(b[i]);
        if (left != right)
            return left < right;
    }
    return a.size() < b.size();
}

bool CIniFile::Load()
{
    sections.clear();
    // Binary mode leaves the CR at the end of each line; Trim removes it in ParseLine.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return false;
    std::string currentSection;
    std::string line;
    while (std::getline(file, line))
        ParseLine(currentSection, line);
    return !sections.empty();
}

bool CIniFile::ParseLine(std::string& currentSection, const std::string& line)
{
    const std::string text = Trim(line);
    if (text.empty() || text[0] == '#')
        return true;
    if (text[0] == '[') {
        const size_t close = text.find(']');
        if (close == std::string::npos)
            return false;
        // Text after the bracket is ignored: "[ Main ] x" has its "]" at index 7 and gives "Main".
        currentSection = Trim(text.substr(1, close - 1));
        AddSection(currentSection);
        return true;
    }
    const size_t equals = text.find('=');
    if (equals == std::string::npos) {
        // A line without "=" is stored as a key whose value is the line itself.
        SetValue(currentSection, text, text);
        return true;
    }
    // Splits at the first "=", so "a = b=c" gives key "a" and value "b=c".
    SetValue(currentSection, Trim(text.substr(0, equals)), Trim(text.substr(equals + 1)));
    return true;
}

void CIniFile::AddSection(const std::string& name)
{
    // A repeated section header keeps the keys already read, so both parts merge.
    sections.try_emplace(name);
}

void CIniFile::SetValue(const std::string& section, const std::string& key, const std::string& value)
{
    // Creates the section if needed. For a duplicate key the last value wins, but the first
    // spelling of the name stays.
    sections[section][key] = value;
}

std::string CIniFile::GetValue(const std::string& section, const std::string& key) const
{
    const auto foundSection = sections.find(section);
    if (foundSection == sections.end())
        return {};
    const auto foundKey = foundSection->second.find(key);
    return foundKey == foundSection->second.end() ? std::string() : foundKey->second;
}

bool CIniFile::Save() const
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    for (const auto& [name, keys] : sections) {
        file << "[" << name << "]\r\n";
        for (const auto& [key, value] : keys)
            file << FormatLine(key, value);
        file << "\r\n";
    }
    // Pushes buffered bytes out now, so that a failed write shows in the state tested next.
    file.flush();
    return static_cast<bool>(file);
}

std::string CIniFile::FormatLine(const std::string& key, const std::string& value)
{
    return key + " = " + value + "\r\n";
}

} // namespace Utils
