// The area map of "areacode.json": which provinces, cities and areas the
// boxes offer, and files that give no map at all.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "shell/signup/AreaMap.h"
#include "tests/ProcessTempPath.h"

namespace {

using Texts = std::vector<std::wstring>;

// Parses small JSON texts and asks the resulting map for its provinces, cities and areas, the way
// dependent boxes are filled. A city is looked up within its province, and a name that is not
// there gives an empty list. Input of the wrong shape gives no map at all instead of a partial
// one, and so does a missing file. This first test separates areas that are null or absent, which
// keep the city, from an empty list, which drops it.
TEST(AreaMap, CitiesWithAreasNullOrAbsentAreasAndEmptyAreaLists)
{
    const auto map = AreaMap::Parse(R"({"citylist": [
        {"p": "广东省", "c": [
            {"n": "深圳市", "a": [{"s": "南山区"}, {"s": "福田区"}]},
            {"n": "广州市", "a": null},
            {"n": "珠海市"},
            {"n": "东莞市", "a": []}]},
        {"p": "北京市", "c": [{"n": "北京市", "a": [{"s": "朝阳区"}]}]},
        {"p": "台湾省"}]})");
    ASSERT_TRUE(map.has_value());
    // Provinces keep the file's order, while the cities below come sorted. A province without "c"
    // is still offered.
    EXPECT_EQ(map->Provinces(), (Texts{L"广东省", L"北京市", L"台湾省"}));
    // Map order; "东莞市" with "a": [] gets no entry.
    EXPECT_EQ(map->CitiesOf(L"广东省"), (Texts{L"广州市", L"深圳市", L"珠海市"}));
    EXPECT_EQ(map->AreasOf(L"广东省", L"深圳市"), (Texts{L"南山区", L"福田区"}));
    EXPECT_TRUE(map->AreasOf(L"广东省", L"广州市").empty());
    // AreasOf gives the same empty list for a dropped city as for one without areas; only CitiesOf
    // tells them apart.
    EXPECT_TRUE(map->AreasOf(L"广东省", L"东莞市").empty());
    EXPECT_TRUE(map->CitiesOf(L"台湾省").empty());
    EXPECT_TRUE(map->CitiesOf(L"").empty());
    EXPECT_TRUE(map->AreasOf(L"北京市", L"上海市").empty());
}

// Most rows are valid JSON with one value of the wrong type, each at a different level. One such
// value refuses the whole document, even where the rest is good.
TEST(AreaMap, BytesThatAreNotAMapOfThisShapeGiveNone)
{
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"not JSON", "{citylist: "},
        {"empty", ""},
        {"a province that is a text", R"({"citylist": ["广东省"]})"},
        {"p an object", R"({"citylist": [{"p": {"name": "广东省"}}]})"},
        {"n a number list", R"({"citylist": [{"p": "广东省", "c": [{"n": [1]}]}]})"},
        {"s a list", R"({"citylist": [{"p": "广东省", "c": [{"n": "深圳市", "a": [{"s": ["南山区"]}]}]}]})"},
        {"an area that is a number", R"({"citylist": [{"p": "广东省", "c": [{"n": "深圳市", "a": [7]}]}]})"},
        {"a list at the top", R"([{"p": "广东省"}])"},
    };
    for (const auto& bad : cases) {
        EXPECT_FALSE(AreaMap::Parse(bad.json).has_value()) << bad.name;
    }
}

TEST(AreaMap, ADocumentNestedDeeperThanTheReaderAllowsGivesNone)
{
    // The brackets are balanced, so it is the depth that is refused and not a syntax error.
    for (const int depth : {2000, 100000}) {
        SCOPED_TRACE(depth);
        const std::string nested = R"({"citylist": [{"p": "广东省", "c": )" + std::string(depth, '[') +
                                   std::string(depth, ']') + "}]}";
        std::optional<AreaMap> map;
        // A caller needs no try block: a refusal inside the reader must come out as an empty
        // optional.
        EXPECT_NO_THROW(map = AreaMap::Parse(nested));
        EXPECT_FALSE(map.has_value());
    }
}

TEST(AreaMap, CommentsAreReadOverAndAMissingFileGivesNone)
{
    // An empty city list is still a map, unlike the empty text above.
    EXPECT_TRUE(AreaMap::Parse("// areas\n{\"citylist\": []}").has_value());
    EXPECT_FALSE(AreaMap::ReadFile("no-such-folder/areacode.json").has_value());

    const std::filesystem::path path = ProcessTempPath("ostrane-areacode-test", ".json");
    {
        // The inner scope closes the stream, so the bytes are on disk before ReadFile opens the
        // path.
        std::ofstream file(path, std::ios::binary);
        file << R"({"citylist": [{"p": "上海市", "c": [{"n": "上海市", "a": [{"s": "浦东新区"}]}]}]})";
    }
    const auto map = AreaMap::ReadFile(path.string());
    // Removed before the fatal check, so a failure leaves no file behind.
    std::filesystem::remove(path);
    ASSERT_TRUE(map.has_value());
    EXPECT_EQ(map->AreasOf(L"上海市", L"上海市"), (Texts{L"浦东新区"}));
}

}  // namespace
