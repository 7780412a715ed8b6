// The asset registry and the reading of shipped data files.

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/runtime_impl.h"
#include "engine/services/paths.h"

namespace lf {

namespace {

DataValue Convert(const nlohmann::json& j) {
    switch (j.type()) {
        case nlohmann::json::value_t::boolean: return DataValue::MakeBool(j.get<bool>());
        case nlohmann::json::value_t::number_integer:
        case nlohmann::json::value_t::number_unsigned:
            return DataValue::MakeNumber(j.get<double>(), true);
        case nlohmann::json::value_t::number_float:
            return DataValue::MakeNumber(j.get<double>(), false);
        case nlohmann::json::value_t::string: return DataValue::MakeString(j.get<std::string>());
        case nlohmann::json::value_t::array: {
            std::vector<DataValue> items;
            items.reserve(j.size());
            for (const auto& e : j) items.push_back(Convert(e));
            return DataValue::MakeArray(std::move(items));
        }
        case nlohmann::json::value_t::object: {
            std::vector<std::pair<std::string, DataValue>> members;
            for (auto it = j.begin(); it != j.end(); ++it) members.emplace_back(it.key(), Convert(it.value()));
            return DataValue::MakeObject(std::move(members));
        }
        default: return DataValue();
    }
}

}  // namespace

void RuntimeResources::RegisterAny(std::string name, std::type_index type,
                                   std::shared_ptr<void> asset) {
    auto& entries = assets_[std::move(name)];
    for (auto& e : entries)
        if (e.type == type) {
            e.asset = std::move(asset);
            return;
        }
    entries.push_back({type, std::move(asset)});
}

void* RuntimeResources::LoadAny(std::string_view name, std::type_index type) const {
    auto it = assets_.find(name);
    if (it == assets_.end()) return nullptr;
    for (const auto& e : it->second)
        if (e.type == type) return e.asset.get();
    return nullptr;
}

std::optional<std::string> RuntimeResources::ReadText(std::string_view fileName,
                                                      std::string* error) const {
    auto path = AssetPath(rt_.resourceDir(), fileName);
    if (!path) {
        if (error) *error = "\"" + std::string(fileName) + "\" is not a file name inside the data folder";
        return std::nullopt;
    }
    std::ifstream in(*path, std::ios::binary);
    if (!in) {
        if (error) *error = path->string() + ": cannot be read";
        return std::nullopt;
    }
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::optional<DataValue> RuntimeResources::ReadData(std::string_view fileName,
                                                    std::string* error) const {
    auto text = ReadText(fileName, error);
    if (!text) return std::nullopt;
    try {
        return Convert(nlohmann::json::parse(*text));
    } catch (const nlohmann::json::parse_error& e) {
        if (error) *error = std::string(fileName) + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

}  // namespace lf
