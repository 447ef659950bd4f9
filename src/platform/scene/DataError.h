#pragma once
// Malformed authored data: one clear message naming the file and the field path, e.g.
// "assets/NewCars/car_02.json: components[1].timeToBreak: expected a number". The message is
// one line whatever the data holds: names with line breaks or odd bytes are shown escaped.
#include <stdexcept>
#include <string>

#include "platform/core/Escape.h"

namespace ct {

class DataError : public std::runtime_error {
public:
    DataError(const std::string& file, const std::string& fieldPath, const std::string& problem)
        : std::runtime_error(Compose(file, fieldPath, problem)), file_(file), fieldPath_(fieldPath),
          problem_(problem) {}
    const std::string& file() const { return file_; }
    const std::string& fieldPath() const { return fieldPath_; }
    const std::string& problem() const { return problem_; }

private:
    static std::string Compose(const std::string& file, const std::string& path, const std::string& problem) {
        std::string s = file;
        if (!path.empty()) s += ": " + path;
        return EscapedForLine(s + ": " + problem);
    }
    std::string file_, fieldPath_, problem_;
};

}  // namespace ct
