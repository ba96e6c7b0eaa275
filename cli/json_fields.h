// SPDX-License-Identifier: GPL-3.0-or-later
// JSON written by hand, as the command line writes it: strings escaped so
// that any text, valid UTF-8 or not, makes valid JSON, and an object written
// member by member on one line.
#pragma once

#include <string>
#include <string_view>
#include <utility>

namespace morvanel {

// The text as a JSON string, quotes included, at the end of json: the quote,
// the backslash and the control characters escaped, U+2028 and U+2029 too
// (which JavaScript reads as line ends), and each byte that starts no valid
// UTF-8 sequence written as U+FFFD, the replacement character.
void AppendJsonString(std::string& json, std::string_view text);

// A JSON object under construction, its members in the order added.
class JsonObject {
public:
    JsonObject() = default;
    // An object written at the end of text, which holds what comes before it.
    explicit JsonObject(std::string text) : json(std::move(text)) { json += '{'; }

    void AddString(std::string_view key, std::string_view text)
    {
        Key(key);
        AppendJsonString(json, text);
    }
    // A number already written in JSON's form (digits, "." and "-"); null
    // when empty, as a figure that is not finite is written.
    void AddNumber(std::string_view key, std::string_view number)
    {
        Key(key);
        json.append(number.empty() ? "null" : number);
    }
    void AddNull(std::string_view key)
    {
        Key(key);
        json.append("null");
    }
    // A number that the caller writes in JSON's form at the end of the text
    // returned, then closes with EndNumber: null when it wrote nothing.
    std::string& StartNumber(std::string_view key)
    {
        Key(key);
        numberStart = json.size();
        return json;
    }
    void EndNumber()
    {
        if (json.size() == numberStart)
            json.append("null");
    }
    // A member whose value is JSON already written: an object or an array.
    void AddJson(std::string_view key, std::string_view value)
    {
        Key(key);
        json.append(value);
    }
    std::string Text() &&
    {
        json += '}';
        return std::move(json);
    }

private:
    void Key(std::string_view key)
    {
        if (count++ > 0)
            json += ',';
        AppendJsonString(json, key);
        json += ':';
    }
    std::string json = "{";
    std::size_t count = 0;
    std::size_t numberStart = 0;
};

} // namespace morvanel
