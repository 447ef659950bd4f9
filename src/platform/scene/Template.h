#pragma once
// Templates: object trees authored as JSON in the asset folder ("NewCars/car_01" is
// assets/NewCars/car_01.json). A template's name is its file's name without the extension.
#include <memory>
#include <string>
#include <vector>

#include "platform/scene/FieldReader.h"

namespace ct {

class GameObject;

class Template {
public:
    const std::string& name() const { return name_; }
    const std::string& assetPath() const { return assetPath_; }  // "NewCars/car_01"
    const std::string& file() const { return file_; }            // "assets/NewCars/car_01.json"
    const Json& data() const { return data_; }

    // Loads, checks (by building it once, detached) and caches. Throws DataError.
    static TemplateRef Load(const std::string& assetPath);
    // Every template of a resource folder, in name order ("NewCars").
    static std::vector<TemplateRef> LoadAll(const std::string& folder);
    // A template made from JSON in memory (tests, tools); checked like a file.
    static TemplateRef FromJson(const std::string& name, Json data, const std::string& file = "");
    static void ClearCache();
    // Whether Load would answer from the cache (the template was loaded and checked).
    static bool IsLoaded(const std::string& assetPath);

    Template(std::string name, std::string assetPath, std::string file, Json data)
        : name_(std::move(name)), assetPath_(std::move(assetPath)), file_(std::move(file)), data_(std::move(data)) {}

private:
    std::string name_, assetPath_, file_;
    Json data_;
};

// Parses JSON text; a syntax error becomes a DataError naming the file, line and column.
Json ParseJsonText(const std::string& text, const std::string& file);

// Creates an instance of a template in the world, as a child of `parent` (or at the top of
// the scene). The instance wakes at once when it is active.
GameObject* Instantiate(const TemplateRef& templ, GameObject* parent = nullptr);
GameObject* Instantiate(const TemplateRef& templ, Vec3 position, float rotationZ, GameObject* parent = nullptr);

}  // namespace ct
