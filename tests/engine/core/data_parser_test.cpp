// Data files: what the parser refuses beyond JSON's grammar, the short messages it gives, and
// the resource folder's refusal of names that are not regular files.

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/core/data_parser.h"
#include "engine/core/runtime.h"
#include "engine/services/log.h"
#include "platform/resources.h"

namespace lf {
namespace {

std::string Nested(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

// The error of a text that must not parse.
std::string Refusal(const std::string& text) {
    std::string error;
    EXPECT_FALSE(ParseData(text, "t.json", &error)) << text.substr(0, 80);
    EXPECT_EQ(error.rfind("t.json: ", 0), 0u) << error;
    EXPECT_LT(error.size(), 400u) << error.substr(0, 400);
    EXPECT_EQ(error.find('\0'), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    return error;
}

TEST(DataParser, KeepsOrderTypesAndWholeNumbers) {
    std::string error;
    auto v = ParseData(R"({"b": [1, 2.5, 1e2, 99999999999999999999999], "a": null, "c": "x"})",
                       "t.json", &error);
    ASSERT_TRUE(v) << error;
    ASSERT_EQ(v->members().size(), 3u);
    EXPECT_EQ(v->members()[0].first, "b");
    const auto& b = v->members()[0].second.items();
    EXPECT_TRUE(b[0].isInteger());
    EXPECT_FALSE(b[1].isInteger());
    EXPECT_FALSE(b[2].isInteger());  // written with an exponent
    // Beyond 64 bits but written whole: a loader reports it out of range, not as a fraction.
    EXPECT_TRUE(b[3].isInteger());
    EXPECT_GT(b[3].asNumber(), 9e22);
    EXPECT_TRUE(v->Find("a")->isNull());
}

TEST(DataParser, NestingStopsAtTheLimit) {
    EXPECT_TRUE(ParseData(Nested(kMaxDataDepth), "t.json", nullptr));
    EXPECT_NE(Refusal(Nested(kMaxDataDepth + 1)).find("deeper than 32"), std::string::npos);
    // About 25,000 levels in 50 KB: refused without a deep tree (or a deep stack) being built.
    const std::string e = Refusal(Nested(25000));
    EXPECT_NE(e.find("[0][0][0]"), std::string::npos) << e;
    EXPECT_NE(Refusal(R"({"a":)" + Nested(40) + "}").find("t.json: a[0]"), std::string::npos);
    // Long keys at every level: the path keeps its end, and the message stays short.
    std::string longKeys;
    for (int i = 0; i < 40; ++i)
        longKeys += "{\"key_" + std::string(30, 'k') + std::to_string(i) + "\":";
    const std::string cut = Refusal(longKeys + "1");
    EXPECT_EQ(cut.rfind("t.json: ...", 0), 0u) << cut;
    EXPECT_NE(cut.find("k31: nested deeper"), std::string::npos) << cut;
}

TEST(DataParser, RefusalsNameThePlaceAndQuoteShort) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::string> mentions;
    };
    const std::string big(10 << 20, 'v');
    const Case cases[] = {
        {"double beyond range",
         R"({"levels": [{"speed": 1e999}]})",
         {"levels[0].speed", "\"1e999\"", "beyond the range", "line 1"}},
        {"negative beyond range",
         "{\"a\": 1,\n \"kills\": -1e999}",
         {"kills", "\"-1e999\"", "line 2, column"}},
        {"duplicate key",
         R"({"levels": [{"map": "City", "map": "Moon"}]})",
         {"levels[0]", "\"map\" appears twice"}},
        {"duplicate top key", R"({"a": 1, "b": 2, "a": 3})", {"\"a\" appears twice"}},
        {"same key in two objects is fine until doubled",
         R"([{"k": 1}, {"k": 2, "k": 3}])",
         {"[1]", "\"k\" appears twice"}},
        {"unterminated 10 MB string", "{\"map\": \"" + big, {"map", "not valid JSON", "bytes)"}},
        {"raw NUL inside a string", std::string("{\"a\": \"x\0y\"}", 12), {"a: ", "U+0000"}},
        {"odd key", "{\"we\\u0000ird\": 1, \"we\\u0000ird\": 2}", {"\"we\\x00ird\" appears"}},
        {"trailing text", "{} x", {"not valid JSON", "line 1"}},
        {"empty text", "", {"not valid JSON"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string error = Refusal(c.text);
        for (const std::string& m : c.mentions)
            EXPECT_NE(error.find(m), std::string::npos) << error;
    }
}

// A data folder of its own with names that are not regular files.
class DataFolder : public ::testing::Test {
  protected:
    DataFolder() {
        dir_ = std::filesystem::temp_directory_path() /
               ("lf_data_folder_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    ~DataFolder() override { std::filesystem::remove_all(dir_); }

    std::string ReadError(const char* name) {
        MemoryLog log;
        RuntimeServices s;
        s.log = &log;
        s.resourceDir = dir_.string();
        Runtime rt(s);
        std::string error;
        EXPECT_FALSE(rt.resources().ReadData(name, &error)) << name;
        EXPECT_NE(error.find(name), std::string::npos) << error;
        return error;
    }

    std::filesystem::path dir_;
};

TEST_F(DataFolder, OnlyRegularFilesAreRead) {
    std::filesystem::create_directory(dir_ / "folder.json");
    ASSERT_EQ(::mkfifo((dir_ / "fifo.json").c_str(), 0600), 0);
    std::ofstream(dir_ / "real.json") << R"({"a": 1})";
    std::filesystem::create_symlink(dir_ / "real.json", dir_ / "link.json");
    // A FIFO with no writer would block an ordinary open for ever.
    EXPECT_NE(ReadError("fifo.json").find("is a named pipe (FIFO)"), std::string::npos);
    EXPECT_NE(ReadError("folder.json").find("is a folder"), std::string::npos);
    EXPECT_NE(ReadError("missing.json").find("cannot be read"), std::string::npos);

    MemoryLog log;
    RuntimeServices s;
    s.log = &log;
    s.resourceDir = dir_.string();
    Runtime rt(s);
    auto linked = rt.resources().ReadData("link.json");
    ASSERT_TRUE(linked);
    EXPECT_EQ(linked->Find("a")->asNumber(), 1);
}

}  // namespace
}  // namespace lf
