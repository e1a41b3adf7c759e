/*
 * Cuts a URL query at each '&' and each piece at its first '=', then decodes both halves, so an
 * encoded '&' or '=' stays inside its half. Most names pass through unchecked for CommandLine to
 * judge; a few are dropped, and `trace` has a rule of its own. The first bad parameter ends the
 * pass with an error.
 */
#include "app/cli/PageArguments.h"

#include <algorithm>
#include <optional>

#include <fmt/format.h>

namespace app {

namespace {
// Where a page keeps its files, what it shows and how it runs is the page's own business.
constexpr std::string_view NotReadInPages[] = {"data-dir", "content", "headless", "map", "watch"};

int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// Form encoding: '+' is a blank and %XX a byte; nullopt for a broken escape.
std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '+') {
            out += ' ';
        } else if (text[i] != '%') {
            out += text[i];
        } else {
            // Two characters must follow the '%': in "a%4", i is 1 and 1 + 2 reaches the size 3,
            // so the escape is cut short.
            if (i + 2 >= text.size()) {
                return std::nullopt;
            }
            const int high = HexDigit(text[i + 1]);
            const int low = HexDigit(text[i + 2]);
            if (high < 0 || low < 0) {
                return std::nullopt;
            }
            // "%2D" gives 2 * 16 + 13 = 45, the character '-'.
            out += static_cast<char>(high * 16 + low);
            i += 2;
        }
    }
    return out;
}
}  // namespace

PageArguments::Result PageArguments::FromQuery(std::string_view query) {
    Result result;
    if (!query.empty() && query.front() == '?') {
        query.remove_prefix(1);
    }
    while (!query.empty()) {
        const std::size_t amp = query.find('&');
        const std::string_view pair = query.substr(0, amp);
        // With no '&' left, amp + 1 would wrap to 0 and yield the same text forever; the empty
        // view ends the loop.
        query = amp == std::string_view::npos ? std::string_view() : query.substr(amp + 1);
        if (pair.empty()) {
            continue;
        }
        const std::size_t equals = pair.find('=');
        const std::optional<std::string> name = Decode(pair.substr(0, equals));
        // Keeps `overlay` (no value) apart from `overlay=` (an empty value), which become
        // "--overlay" and "--overlay=".
        const std::optional<std::string> value = equals == std::string_view::npos
                                                     ? std::optional<std::string>()
                                                     : Decode(pair.substr(equals + 1));
        if (!name || (equals != std::string_view::npos && !value)) {
            result.error = fmt::format("tossfall: the URL parameter '{}' is not encoded properly",
                                       std::string(pair));
            return result;
        }
        // Compared after decoding, so "data%2Ddir" matches too.
        if (std::find(std::begin(NotReadInPages), std::end(NotReadInPages), *name) !=
            std::end(NotReadInPages)) {
            continue;
        }
        if (*name == "trace") {
            // An absent value differs from every string, so a bare `trace` is refused as well.
            if (value != "console") {
                result.error = fmt::format("tossfall: trace must be 'console' in a page, got '{}'",
                                           value.value_or(""));
                return result;
            }
            result.args.push_back("--trace=-");
            continue;
        }
        result.args.push_back(value ? fmt::format("--{}={}", *name, *value) : "--" + *name);
    }
    return result;
}

}  // namespace app
