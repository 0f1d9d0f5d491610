// Names from frames (commodities, categories) reach the model cut as every
// window shows a text from outside, by every reader of a name; the codes
// beside them, which requests send back, are read whole up to their own
// bound (past it the frame's reader drops the record: CodeBoundTest).

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/CodeBound.h"
#include "core/MVEBodyReader.h"
#include "core/MVERecordReader.h"
#include "core/MarketDataModel.h"
#include "foundation/TextConversion.h"
#include "foundation/TextCut.h"
#include "tests/core/MVEBodyBuilder.h"
#include "tests/core/MVERecordWriter.h"

namespace {

using MarketDataTesting::MVEBodyBuilder;
using Networking::MVEBodyReader;

struct NameRead {
    std::wstring name;
    std::wstring code;  // empty: the record has none
};

struct Reader {
    const char* name;
    std::function<NameRead(const std::wstring& code, const std::wstring& name)> read;
};

Core::QuoteRecord Quote(const std::wstring& code, const std::wstring& name)
{
    Core::QuoteRecord quote;
    quote.code = code;
    quote.name = name;
    return quote;
}

const std::vector<Reader>& Readers()
{
    static const std::vector<Reader> readers = {
        {"category",
         [](const std::wstring&, const std::wstring& name) {
             Core::CategoryRecord category;
             category.name = name;
             MVEBodyBuilder body;
             MarketDataTesting::WriteCategory(body, category);
             MVEBodyReader reader(body.Bytes());
             Core::CategoryRecord read;
             EXPECT_TRUE(Networking::ReadCategoryRecord(reader, read));
             return NameRead{read.name, {}};
         }},
        {"basic quote",
         [](const std::wstring& code, const std::wstring& name) {
             MVEBodyBuilder body;
             MarketDataTesting::WriteBasicQuote(body, Quote(code, name));
             MVEBodyReader reader(body.Bytes());
             Core::QuoteRecord read;
             EXPECT_TRUE(Networking::ReadBasicQuote(reader, read));
             return NameRead{read.name, read.code};
         }},
        {"depth quote",
         [](const std::wstring& code, const std::wstring& name) {
             MVEBodyBuilder body;
             MarketDataTesting::WriteDepthQuote(body, Quote(code, name), 2);
             MVEBodyReader reader(body.Bytes());
             Core::QuoteRecord read;
             EXPECT_TRUE(Networking::ReadDepthQuote(reader, 2, read));
             return NameRead{read.name, read.code};
         }},
        {"quote merged as bytes",
         [](const std::wstring& code, const std::wstring& name) {
             Core::MarketDataModel model;
             const std::string codeBytes = pando::Utility::WideToUtf8(code);
             const std::string nameBytes = pando::Utility::WideToUtf8(name);
             const int row = model.MergeQuoteBytes(codeBytes, nameBytes, Core::QuoteRecord{}, -1);
             return NameRead{model.QuoteAt(row).name, model.QuoteAt(row).code};
         }},
        {"commodity info",
         [](const std::wstring& code, const std::wstring& name) {
             Core::CommodityInfo info;
             info.code = code;
             info.name = name;
             MVEBodyBuilder body;
             MarketDataTesting::WriteCommodityInfo(body, info, 3);
             MVEBodyReader reader(body.Bytes());
             Core::CommodityInfo read;
             EXPECT_TRUE(Networking::ReadCommodityInfo(reader, 3, read));
             return NameRead{read.name, read.code};
         }},
        {"commodity detail",
         [](const std::wstring&, const std::wstring& name) {
             MVEBodyBuilder body;
             MarketDataTesting::WriteCommodityDetail(body, pando::Utility::WideToUtf8(name), Core::CommodityDetail{},
                                                     7);
             MVEBodyReader reader(body.Bytes());
             std::wstring read;
             Core::CommodityDetail detail;
             uint32_t sequence = 0;
             EXPECT_TRUE(Networking::ReadCommodityDetail(reader, read, detail, sequence));
             return NameRead{read, {}};
         }},
    };
    return readers;
}

TEST(NameBound, EveryReaderOfANameCutsItPastTheBoundAndKeepsTheCodeWhole)
{
    const size_t limit = pando::Utility::kShownTextLimit;
    const std::wstring longCode = std::wstring(Core::kCodeLimit, L'7');
    for (const Reader& reader : Readers()) {
        for (const size_t length : {size_t{4}, limit, limit + 1, size_t{200000}}) {
            const std::wstring name(length, L'\u753B');
            const NameRead read = reader.read(longCode, name);
            if (length <= limit) {
                EXPECT_EQ(read.name, name) << reader.name << " " << length;
            } else {
                ASSERT_EQ(read.name.size(), limit) << reader.name << " " << length;
                EXPECT_EQ(read.name.back(), pando::Utility::kCutMark) << reader.name;
                EXPECT_EQ(read.name.substr(0, limit - 1), name.substr(0, limit - 1)) << reader.name;
            }
            if (!read.code.empty()) {
                EXPECT_EQ(read.code, longCode) << reader.name;
            }
        }
    }
}

}  // namespace
