#pragma once

#include <string_view>

namespace fuzz {

// Bytes as the text of data.save. A record that reads must write back to a text that
// reads as the same record; one that does not read must say why.
class SaveFileInput {
public:
    static void Feed(std::string_view bytes);
};

}  // namespace fuzz
