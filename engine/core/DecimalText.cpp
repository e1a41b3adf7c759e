/*
 * Turns text into a number in two stages: a hand-written check of the whole form, then the C
 * library's conversion on a copy adapted to the current locale. Both public overloads go through
 * Parse and differ only in the conversion they pass in. A failure at either stage returns false
 * and leaves the caller's value untouched.
 */
#include "engine/core/DecimalText.h"

#include <cerrno>
#include <clocale>
#include <cstdlib>
#include <string>

namespace engine {

namespace {
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Checks the form before strtod sees it: strtod would also take blanks, '+', hex and
// words, and reads the decimal point of the current locale.
bool IsDecimal(std::string_view text) {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    // Counts digits on both sides of the point together, so "5." and ".5" pass while "-" and "."
    // fail.
    std::size_t digits = 0;
    while (at < text.size() && IsDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
            ++digits;
        }
    }
    if (digits == 0) {
        return false;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '-' || text[at] == '+')) {
            ++at;
        }
        std::size_t exponentDigits = 0;
        while (at < text.size() && IsDigit(text[at])) {
            ++at;
            ++exponentDigits;
        }
        // An exponent mark needs at least one digit after it: "2e" and "2e-" are refused.
        if (exponentDigits == 0) {
            return false;
        }
    }
    return at == text.size();
}

// strtod wants the locale's decimal point; the text always has '.'.
std::string InLocale(std::string_view text) {
    std::string copy(text);
    const char point = *std::localeconv()->decimal_point;
    if (point != '.') {
        for (char& c : copy) {
            c = c == '.' ? point : c;
        }
    }
    return copy;
}

template <typename Number, typename Convert>
bool Parse(std::string_view text, Number& out, Convert convert) {
    if (!IsDecimal(text)) {
        return false;
    }
    const std::string copy = InLocale(text);
    char* end = nullptr;
    // A successful conversion does not reset errno, so an old ERANGE would look like a failure of
    // this one.
    errno = 0;
    const Number value = convert(copy.c_str(), &end);
    if (errno == ERANGE || end != copy.c_str() + copy.size()) {
        return false;
    }
    out = value;
    return true;
}
}  // namespace

bool ParseDecimal(std::string_view text, double& out) {
    return Parse(text, out, [](const char* s, char** end) { return std::strtod(s, end); });
}

// Converts straight to float so that the range check is float's own: "1e39" fails here but is fine
// as a double.
bool ParseDecimal(std::string_view text, float& out) {
    return Parse(text, out, [](const char* s, char** end) { return std::strtof(s, end); });
}

}  // namespace engine
