/*
 * Looks operations up by exact name and lists the names in sorted order; a pointer from Find
 * survives later additions, as map nodes stay put.
 */
#include "engine/ui/OperationTable.h"

namespace engine {

const Operation* OperationTable::Find(std::string_view name) const {
    auto found = _operations.find(name);
    return found == _operations.end() ? nullptr : &found->second;
}

std::vector<std::string> OperationTable::Names() const {
    std::vector<std::string> names;
    for (const auto& entry : _operations) {
        names.push_back(entry.first);
    }
    return names;
}

}  // namespace engine
