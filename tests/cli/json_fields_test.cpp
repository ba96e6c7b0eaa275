// SPDX-License-Identifier: GPL-3.0-or-later
// Tests of the JSON written by hand: every text makes a valid JSON string.
#include "cli/json_fields.h"

#include "calc/utf8_text.h"
#include "tests/named_case.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <random>
#include <string>

namespace morvanel {
namespace {

using test::PrintTo;

struct StringCase {
    const char* name;
    std::string text;
    std::string json; // as RFC 8259 writes it
};

class JsonStrings : public testing::TestWithParam<StringCase> { };

TEST_P(JsonStrings, EscapeWhatJsonForbids)
{
    std::string json;
    AppendJsonString(json, GetParam().text);
    EXPECT_EQ(json, GetParam().json);
}

using namespace std::string_literals;

INSTANTIATE_TEST_SUITE_P(Texts, JsonStrings,
    testing::Values(StringCase{"Plain", "Dupont", R"("Dupont")"}, StringCase{"Empty", "", R"("")"},
        StringCase{"FrenchAsItIs", "Coût du crédit : « 7 600,00 € »", "\"Coût du crédit : « 7 600,00 € »\""},
        StringCase{"QuoteAndBackslash", R"(a "b" \c\)", R"("a \"b\" \\c\\")"},
        StringCase{"ShortEscapes", "\b\f\n\r\t", R"("\b\f\n\r\t")"},
        StringCase{"OtherControls", "\x01\x1b[31m\x1f"s, R"("\u0001\u001b[31m\u001f")"},
        StringCase{"Nul", "a\0b"s, R"("a\u0000b")"}, StringCase{"DeleteIsAllowed", "\x7f", "\"\x7f\""},
        StringCase{"LineSeparators", "a\u2028b\u2029c", R"("a\u2028b\u2029c")"},
        StringCase{"AstralAsItIs", "\U0001F600", "\"\U0001F600\""},
        StringCase{"Windows1252Byte",
            "ann\xe9"
            "e",
            R"("ann\ufffde")"},
        StringCase{"CutSequence", "\xc3", R"("\ufffd")"},
        StringCase{"OverlongSlash", "\xc0\xaf", R"("\ufffd\ufffd")"},
        StringCase{"Surrogate", "\xed\xa0\x80", R"("\ufffd\ufffd\ufffd")"},
        StringCase{"BeyondUnicode", "\xf4\x90\x80\x80", R"("\ufffd\ufffd\ufffd\ufffd")"},
        StringCase{"ContinuationAlone", "a\x80z", R"("a\ufffdz")"}),
    [](const auto& info) { return info.param.name; });

// Whether the text is one JSON string as RFC 8259 writes it: quoted, valid
// UTF-8, no control character, every backslash one of the escapes.
bool IsJsonString(std::string_view json)
{
    if (json.size() < 2 || json.front() != '"' || json.back() != '"')
        return false;
    std::string_view inside = json.substr(1, json.size() - 2);
    while (!inside.empty()) {
        const Utf8Character c = FirstCharacter(inside);
        if (c.size == 0 || c.code < 0x20 || c.code == '"')
            return false;
        inside.remove_prefix(c.size);
        if (c.code != '\\')
            continue;
        if (inside.empty())
            return false;
        const char escape = inside.front();
        inside.remove_prefix(1);
        if (escape == 'u') {
            if (inside.size() < 4 || !std::ranges::all_of(inside.substr(0, 4), [](char h) {
                    return std::isxdigit(static_cast<unsigned char>(h)) != 0;
                }))
                return false;
            inside.remove_prefix(4);
        } else if (std::string_view("\"\\/bfnrt").find(escape) == std::string_view::npos) {
            return false;
        }
    }
    return true;
}

// Every byte alone, and random bytes, make one JSON string.
TEST(JsonStrings, AnyBytesMakeAValidString)
{
    std::mt19937 random(24);
    std::uniform_int_distribution<int> bytes(0, 255);
    std::uniform_int_distribution<std::size_t> lengths(0, 12);
    for (int i = 0; i < 20'256; ++i) {
        std::string text;
        if (i < 256)
            text = std::string(1, static_cast<char>(i));
        else
            for (std::size_t n = lengths(random); n > 0; --n)
                text += static_cast<char>(bytes(random));
        std::string json;
        AppendJsonString(json, text);
        ASSERT_TRUE(IsJsonString(json)) << testing::PrintToString(text) << " gives " << json;
    }
}

TEST(JsonObject, MembersInOrderOnOneLine)
{
    JsonObject inner;
    inner.AddString("nom", "Du\"pont");
    JsonObject object("avant\n");
    object.AddNumber("ligne", "2");
    object.AddJson("colonnes", std::move(inner).Text());
    object.AddNumber("taeg", "3.5796");
    object.AddNumber("vide", "");
    object.AddNull("rien");
    EXPECT_EQ(std::move(object).Text(),
        "avant\n{\"ligne\":2,\"colonnes\":{\"nom\":\"Du\\\"pont\"},\"taeg\":3.5796,\"vide\":null,\"rien\":"
        "null}");
    EXPECT_EQ(JsonObject().Text(), "{}");
}

} // namespace
} // namespace morvanel
