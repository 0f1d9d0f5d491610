#pragma once
// A small INI store with section and key names that ignore ASCII case.
// Reads "#" comments, "[section]" lines and "key=value" lines; writes
// "[section]", "key = value" lines and an empty line per section, CR LF.

#include <map>
#include <string>

namespace Utils {

class CIniFile {
public:
    struct NoCaseLess {
        bool operator()(const std::string& a, const std::string& b) const;
    };
    using Section = std::map<std::string, std::string, NoCaseLess>;
    using Sections = std::map<std::string, Section, NoCaseLess>;

    CIniFile() = default;
    explicit CIniFile(std::string path) : path(std::move(path)) {}

    // Clears the store and reads the file; true when a section exists after
    // (a missing file gives no sections and false).
    bool Load();
    // Applies one line of text; false only for a "[" line without "]".
    bool ParseLine(std::string& currentSection, const std::string& line);
    void AddSection(const std::string& name);
    void SetValue(const std::string& section, const std::string& key, const std::string& value);
    // The value, or the empty text when the section or key is missing.
    std::string GetValue(const std::string& section, const std::string& key) const;
    // Writes the whole store (truncating); false when the file could not be
    // written.
    bool Save() const;
    static std::string FormatLine(const std::string& key, const std::string& value);

    std::string path;
    Sections sections;
};

} // namespace Utils
