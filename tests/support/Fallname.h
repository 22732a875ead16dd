#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

// The name of one case of a table test, made from a readable text ("Lücke, am Ende" ->
// "Luecke_am_Ende"): GoogleTest takes letters, digits and '_' only, and the name is what
// --gtest_filter selects and a failure reports. German umlauts, ß and '+' ("adaptiv +") are spelt
// out; any other run of characters becomes one '_'. An empty text gives "leer".
inline std::string fallname(std::string_view text) {
    static constexpr struct {
        std::string_view utf8;
        std::string_view ascii;
    } umschrift[] = {{"ä", "ae"}, {"ö", "oe"}, {"ü", "ue"}, {"Ä", "Ae"},
                     {"Ö", "Oe"}, {"Ü", "Ue"}, {"ß", "ss"}, {"+", "plus"}};
    std::string name;
    bool trenner = false;
    const auto anhaengen = [&](std::string_view teil) {
        if (trenner && !name.empty())
            name += '_';
        name += teil;
        trenner = false;
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            anhaengen(text.substr(i, 1));
            continue;
        }
        bool umlaut = false;
        for (const auto& u : umschrift) {
            if (text.substr(i, u.utf8.size()) == u.utf8) {
                anhaengen(u.ascii);
                i += u.utf8.size() - 1;
                umlaut = true;
                break;
            }
        }
        if (!umlaut)
            trenner = true;
    }
    return name.empty() ? std::string("leer") : name;
}

// Name generator for INSTANTIATE_TEST_SUITE_P over cases that carry a `name`.
struct NachName {
    template <typename Fall>
    std::string operator()(const ::testing::TestParamInfo<Fall>& info) const {
        return fallname(info.param.name);
    }
};
