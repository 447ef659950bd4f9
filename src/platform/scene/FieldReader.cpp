/*
 * Turns single JSON values into typed C++ fields, refusing a value of the wrong kind or size with
 * a DataError that carries the reader's file and path. Numbers for int, float, double, vectors and
 * colour lists pass through AuthoredNumber, which bounds them to 1e6; int64_t has its own test
 * without that bound. Object references are only queued here and filled in when
 * SceneBuilder::Resolve runs, while templates are loaded at once.
 */
#include "platform/scene/FieldReader.h"

#include <cmath>
#include <cstdint>
#include <sstream>

#include "platform/scene/Assets.h"
#include "platform/scene/Template.h"

namespace ct {

namespace {

// A number as the field's type holds it: finite, of a sensible size, and whole where it must be.
// `expected` names what the field holds in its messages ("a number", "a whole number").
double AuthoredNumber(const Json& j, const FieldReader& r, const std::string& expected = "a number") {
    if (!j.is_number()) r.Fail("expected " + expected);
    const double v = j.get<double>();
    // The finite test is needed beside the size test because a NaN compares false with the limit
    // and would pass it.
    if (!std::isfinite(v) || std::abs(v) > kLargestAuthoredNumber)
        r.Fail("expected " + expected + " no larger than 1e6 in size, got " + j.dump());
    return v;
}

std::string Shown(double v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

}  // namespace

void CheckLimits(double value, Limits limits, const FieldReader& r) {
    // Both ends are included, and a NaN fails both comparisons, so it is reported too.
    if (value >= limits.min && value <= limits.max) return;
    r.Fail("expected a number from " + Shown(limits.min) + " to " + Shown(limits.max) + ", got " + Shown(value));
}

void ReadField(const Json& j, int& out, const FieldReader& r) {
    // Within 1e6 a double holds every whole number exactly.
    const double v = AuthoredNumber(j, r, "a whole number");
    // 2.0 is accepted as 2, while 2.5 is refused rather than cut off.
    if (std::floor(v) != v) r.Fail("expected a whole number");
    out = static_cast<int>(v);
}

void ReadField(const Json& j, int64_t& out, const FieldReader& r) {
    // An unsigned value above INT64_MAX would wrap to a negative number in the conversion.
    if (!j.is_number_integer() || (j.is_number_unsigned() && j.get<uint64_t>() > uint64_t(INT64_MAX)))
        r.Fail("expected a whole number");
    out = j.get<int64_t>();
}

void ReadField(const Json& j, float& out, const FieldReader& r) { out = static_cast<float>(AuthoredNumber(j, r)); }

void ReadField(const Json& j, double& out, const FieldReader& r) { out = AuthoredNumber(j, r); }

void ReadField(const Json& j, bool& out, const FieldReader& r) {
    if (!j.is_boolean()) r.Fail("expected true or false");
    out = j.get<bool>();
}

void ReadField(const Json& j, std::string& out, const FieldReader& r) {
    if (!j.is_string()) r.Fail("expected a string");
    out = j.get<std::string>();
}

void ReadField(const Json& j, Vec2& out, const FieldReader& r) {
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) r.Fail("expected [x, y]");
    out = {static_cast<float>(AuthoredNumber(j[0], r)), static_cast<float>(AuthoredNumber(j[1], r))};
}

void ReadField(const Json& j, Vec3& out, const FieldReader& r) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) r.Fail("expected [x, y] or [x, y, z]");
    for (const auto& v : j)
        if (!v.is_number()) r.Fail("expected [x, y] or [x, y, z]");
    auto at = [&](size_t i) { return static_cast<float>(AuthoredNumber(j[i], r)); };
    // Two numbers leave z at 0, which suits places but not scales; ReadNode sets z back to 1 for
    // those.
    out = {at(0), at(1), j.size() == 3 ? at(2) : 0.0f};
}

void ReadField(const Json& j, Color& out, const FieldReader& r) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            // Two hex digits become a share of 255: "80" is 128, which gives about 0.502.
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
            // std::stoi throws when it finds no digits; the exception is dropped so that the Fail
            // below reports the field and the accepted forms.
            try {
                out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
                return;
            } catch (...) {
            }
        }
        r.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
    }
    if (!j.is_array() || (j.size() != 3 && j.size() != 4)) r.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
    for (const auto& v : j)
        if (!v.is_number()) r.Fail("expected a colour \"#rrggbb\" or [r, g, b, a]");
    auto at = [&](size_t i) { return static_cast<float>(AuthoredNumber(j[i], r)); };
    out = {at(0), at(1), at(2), j.size() == 4 ? at(3) : 1.0f};
}

void ReadField(const Json& j, Ref<GameObject>& out, const FieldReader& r) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) r.Fail("expected a path to an object");
    // The callback writes through this address later, so the field must not move or die before the
    // references are resolved.
    Ref<GameObject>* target = &out;
    r.Defer(j.get<std::string>(), [target](GameObject* o, const FieldReader::Deferred&) { *target = Ref<GameObject>(o); });
}

void ReadField(const Json& j, TemplateRef& out, const FieldReader& r) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) r.Fail("expected the name of a template");
    // Tested before loading, so that a name outside the folder fails with this field's path.
    if (!Assets::TemplateFile(j.get<std::string>()))
        r.Fail("names a template outside the assets folder: '" + j.get<std::string>() + "'");
    out = Template::Load(j.get<std::string>());
}

}  // namespace ct
