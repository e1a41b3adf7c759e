#pragma once

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace engine {

class ContentContext;

// What makes a type an asset that content files can name. A specialisation gives
//   static constexpr const char* Kind;    the reference key: { "material": "Sky" }
//   static constexpr const char* Folder;  where its files live: materials/Sky.json
//   static std::shared_ptr<T> Make(const std::string& name, const nlohmann::json& file,
//   ContentContext& context);
// Assets are read on first use and shared by everything that names them.
template <class T>
struct AssetTraits;

}  // namespace engine
