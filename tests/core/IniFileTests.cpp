/*
 * Feeds the INI store single lines, pairs of names and whole files, and compares the outcome
 * exactly. The line tests carry the current section in a string that ParseLine may change, so they
 * need no file. The disk tests share a fixture whose store is bound to a path in a scratch folder,
 * and they write that file byte by byte before Load or read it back after Save. Line endings,
 * blank lines and order therefore count.
 */
#include "core/IniFile.h"

#include <string>

#include <gtest/gtest.h>

#include "FileBytes.h"
#include "ScratchFolder.h"

using Utils::CIniFile;

namespace {

// sectionBefore goes into ParseLine as the current section, and sectionAfter is what the same
// string must hold afterwards. A null key with both sections equal means the store stays empty.
struct LineCase {
    const char* name;
    const char* sectionBefore;
    std::string line;
    bool accepted;
    const char* sectionAfter;
    const char* key;   // null: nothing stored
    const char* value;
};

// The first equals sign splits a line: " key = a = b " gives "key" and "a = b". Without one, the
// trimmed text becomes both key and value. The unclosed bracket is the one refused line, and it
// leaves the section unchanged.
const LineCase kLineCases[] = {
    {"comment", "Servers", "# qservers=1.2.3.4:1", true, "Servers", nullptr, nullptr},
    {"indented comment", "Servers", "  \t# note", true, "Servers", nullptr, nullptr},
    {"blank", "Servers", " \t\r\n", true, "Servers", nullptr, nullptr},
    {"section", "", "[Servers]", true, "Servers", nullptr, nullptr},
    {"section trimmed, tail ignored", "", "  [ Servers ] tail\r", true, "Servers", nullptr, nullptr},
    {"unclosed section", "Servers", "[broken", false, "Servers", nullptr, nullptr},
    {"key and value", "Servers", "qservers=10.0.0.5:9000", true, "Servers", "qservers", "10.0.0.5:9000"},
    {"blanks around both", "Servers", "\t qservers \t=  10.0.0.5:9000 \r\n", true, "Servers", "qservers", "10.0.0.5:9000"},
    {"second equals sign", "Servers", " key = a = b ", true, "Servers", "key", "a = b"},
    {"no equals sign", "Servers", "  lonely entry  ", true, "Servers", "lonely entry", "lonely entry"},
    {"empty key", "Servers", "=value", true, "Servers", "", "value"},
    {"empty value", "Servers", "key=", true, "Servers", "key", ""},
    {"before any section", "", "key=value", true, "", "key", "value"},
};

} // namespace

TEST(IniFileParse, LinesApplyTheFormat)
{
    for (const LineCase& c : kLineCases) {
        CIniFile store;
        std::string section = c.sectionBefore;
        EXPECT_EQ(store.ParseLine(section, c.line), c.accepted) << c.name;
        EXPECT_EQ(section, c.sectionAfter) << c.name;
        if (c.key != nullptr) {
            // Checked before the lookup below, because operator[] would create a missing section
            // and hide the failure.
            ASSERT_EQ(store.sections.count(c.sectionAfter), 1u) << c.name;
            const CIniFile::Section& keys = store.sections[c.sectionAfter];
            ASSERT_EQ(keys.size(), 1u) << c.name;
            EXPECT_EQ(keys.begin()->first, c.key) << c.name;
            EXPECT_EQ(keys.begin()->second, c.value) << c.name;
        } else if (std::string(c.sectionAfter) != c.sectionBefore) {
            // A header registers its section at once, even when no key follows.
            EXPECT_EQ(store.sections.count(c.sectionAfter), 1u) << c.name;
        } else {
            EXPECT_TRUE(store.sections.empty()) << c.name;
        }
    }
}

TEST(IniFileParse, NamesIgnoreAsciiCase)
{
    // Names are the same when neither sorts before the other, so "Servers" and "servers" are tried
    // both ways. "Z" before "a" is false since "z" follows "a"; raw bytes (0x5A, 0x61) would say
    // true.
    const struct {
        const char* a;
        const char* b;
        bool less;
    } cases[] = {
        {"abc", "ABD", true},
        {"ABD", "abc", false},
        {"Servers", "servers", false},
        {"servers", "Servers", false},
        {"ab", "ABC", true},
        {"ABC", "ab", false},
        {"Z", "a", false},
        {"_", "a", true},
        {"Z", "_", false},      // lowered first: "z" sorts after "_"
        {"a", "\xB2\xD8", true}, // bytes above 0x7F sort last
    };
    const CIniFile::NoCaseLess less;
    for (const auto& c : cases)
        EXPECT_EQ(less(c.a, c.b), c.less) << c.a << " < " << c.b;
}

class IniFileOnDisk : public ::testing::Test {
protected:
    ScratchFolder folder;
    // Must stay below folder: members are initialized in order, and the path comes from it.
    CIniFile store{folder.File("config.ini")};
};

TEST_F(IniFileOnDisk, LowerCaseSectionAndCapitalKeyAreFound)
{
    WriteFileBytes(store.path,
                   "# servers of the exchange\r\n"
                   "[servers]\r\n"
                   "QSERVERS = 10.0.0.5:9000,10.0.0.6:9000\r\n"
                   "tservers=http://10.0.0.7/\n");
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.GetValue("Servers", "qservers"), "10.0.0.5:9000,10.0.0.6:9000");
    EXPECT_EQ(store.GetValue("SERVERS", "TServers"), "http://10.0.0.7/");
    EXPECT_EQ(store.GetValue("Servers", "missing"), "");
    EXPECT_EQ(store.GetValue("Missing", "qservers"), "");
}

TEST_F(IniFileOnDisk, LaterKeyReplacesEarlierAndBrokenSectionIsIgnored)
{
    // "[Other" is refused, so Servers stays current, and QServers, equal to qservers but for case,
    // replaces "first".
    WriteFileBytes(store.path,
                   "[Servers]\n"
                   "qservers=first\n"
                   "[Other\n"
                   "QServers=second\n");
    ASSERT_TRUE(store.Load());
    EXPECT_EQ(store.sections.size(), 1u);
    EXPECT_EQ(store.GetValue("Servers", "qservers"), "second");
}

TEST_F(IniFileOnDisk, MissingFileGivesAnEmptyStore)
{
    // Puts something in the store first, to show that a failed Load still empties it.
    store.SetValue("default", "key", "value");
    EXPECT_FALSE(store.Load());
    EXPECT_TRUE(store.sections.empty());
    EXPECT_EQ(store.GetValue("default", "key"), "");
}

TEST_F(IniFileOnDisk, SaveWritesSortedSectionsAndKeysWithCrLf)
{
    // Order ignores case: Alpha, default, Empty. Plain byte order would put default last.
    store.SetValue("default", "show_risk_warning", "2024.03.05");
    store.SetValue("Alpha", "b", "2");
    store.SetValue("Alpha", "A", "1");
    store.AddSection("Empty");
    // Names the existing Alpha section, which keeps its spelling and both keys.
    store.AddSection("alpha");
    ASSERT_TRUE(store.Save());
    EXPECT_EQ(ReadFileBytes(store.path),
              "[Alpha]\r\nA = 1\r\nb = 2\r\n\r\n"
              "[default]\r\nshow_risk_warning = 2024.03.05\r\n\r\n"
              "[Empty]\r\n\r\n");

    // The keyless Empty section must come back too, from its header alone.
    CIniFile reread(store.path);
    ASSERT_TRUE(reread.Load());
    EXPECT_EQ(reread.sections, store.sections);
}

TEST_F(IniFileOnDisk, SaveIntoAMissingFolderFails)
{
    CIniFile unwritable(folder.File("no such folder/config"));
    unwritable.SetValue("default", "key", "value");
    EXPECT_FALSE(unwritable.Save());
}

TEST(IniFileFormat, LineIsKeySpacedEqualsValueCrLf)
{
    EXPECT_EQ(CIniFile::FormatLine("show_risk_warning", "2024.03.05"), "show_risk_warning = 2024.03.05\r\n");
}
