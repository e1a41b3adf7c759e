/*
 * Finds the numbered level files in the content folder's scenes directory and picks the one
 * holding the most objects. The choice walks the sorted list and counts each scene's object tree
 * from its JSON, reading the files afresh on each call.
 */
#include "bench/ShippedLevels.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "bench/BenchGame.h"

namespace bench {

namespace {
constexpr const char* Prefix = "Level";

// Needs at least one digit after the prefix, as std::stoi throws otherwise; the filter in
// ShippedLevels ensures it.
int LevelNumber(const std::string& name) {
    return std::stoi(name.substr(std::char_traits<char>::length(Prefix)));
}

int CountObjects(const nlohmann::json& objects) {
    int count = 0;
    for (const nlohmann::json& object : objects) {
        ++count;
        if (object.contains("children")) {
            count += CountObjects(object["children"]);
        }
    }
    return count;
}
}  // namespace

std::vector<std::string> ShippedLevels() {
    std::vector<std::string> levels;
    for (const auto& entry : std::filesystem::directory_iterator(ContentFolder() / "scenes")) {
        const std::string name = entry.path().stem().string();
        if (entry.path().extension() == ".json" && name.rfind(Prefix, 0) == 0 &&
            name.size() > std::char_traits<char>::length(Prefix) &&
            std::all_of(name.begin() + 5, name.end(),
                        [](char c) { return c >= '0' && c <= '9'; })) {
            levels.push_back(name);
        }
    }
    std::sort(levels.begin(), levels.end(), [](const std::string& a, const std::string& b) {
        // Compares numbers, since as text Level10 would come before Level2.
        return LevelNumber(a) < LevelNumber(b);
    });
    return levels;
}

std::string LargestShippedLevel() {
    std::string largest;
    int most = -1;
    for (const std::string& level : ShippedLevels()) {
        std::ifstream file(ContentFolder() / "scenes" / (level + ".json"));
        // Parsing without exceptions turns a bad file into a non-object, which counts as 0.
        const nlohmann::json scene = nlohmann::json::parse(file, nullptr, false);
        const int count =
            scene.is_object() && scene.contains("objects") ? CountObjects(scene["objects"]) : 0;
        // A tie keeps the earlier level, and starting from -1 lets even a count of 0 win. With no
        // levels the result is empty.
        if (count > most) {
            most = count;
            largest = level;
        }
    }
    return largest;
}

}  // namespace bench
