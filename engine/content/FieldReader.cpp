/*
 * Reads a colour from hex text or from an array of numbers; whatever fits neither form falls
 * through to one Fail at the end.
 */
#include "engine/content/FieldReader.h"

namespace engine {

// Returns -1 for anything that is not a hex digit, which callers must check before using the
// value.
int detail::HexDigit(char c) {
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

Color FieldReader<Color>::Read(const nlohmann::json& value, ContentContext& context) {
    if (value.is_string()) {
        const std::string text = value.get<std::string>();
        if ((text.size() == 7 || text.size() == 9) && text[0] == '#') {
            float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
            bool valid = true;
            // Two digits make one channel: "#FF8000" gives 255, 128 and 0, so 1.0, about 0.502 and
            // 0.0, while alpha keeps its default of 1.
            for (std::size_t i = 1, channel = 0; i + 1 < text.size(); i += 2, ++channel) {
                const int high = detail::HexDigit(text[i]);
                const int low = detail::HexDigit(text[i + 1]);
                valid = valid && high >= 0 && low >= 0;
                channels[channel] = static_cast<float>(high * 16 + low) / 255.0f;
            }
            if (valid) {
                return {channels[0], channels[1], channels[2], channels[3]};
            }
        }
    } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
        float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
        bool valid = true;
        for (std::size_t i = 0; i < value.size(); ++i) {
            // Once false, `valid` stays false, so get<float> is reached only for numbers. Values
            // outside 0..1 are passed on unchanged.
            valid = valid && value[i].is_number();
            if (valid) {
                channels[i] = value[i].get<float>();
            }
        }
        if (valid) {
            return {channels[0], channels[1], channels[2], channels[3]};
        }
    }
    context.Fail(
        fmt::format("expected a colour \"#RRGGBB\", \"#RRGGBBAA\" or [r, g, b(, a)], got {}",
                    detail::Describe(value)));
}

}  // namespace engine
