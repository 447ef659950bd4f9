#include "platform/scene/FieldReader.h"

#include <cmath>

#include "platform/scene/Template.h"

namespace ct {

void ReadField(const Json& j, int& out, const FieldReader& r) {
    if (j.is_number_integer()) {
        out = j.get<int>();
    } else if (j.is_number_float() && std::floor(j.get<double>()) == j.get<double>()) {
        out = static_cast<int>(j.get<double>());
    } else {
        r.Fail("expected a whole number");
    }
}

void ReadField(const Json& j, int64_t& out, const FieldReader& r) {
    if (!j.is_number_integer()) r.Fail("expected a whole number");
    out = j.get<int64_t>();
}

void ReadField(const Json& j, float& out, const FieldReader& r) {
    if (!j.is_number()) r.Fail("expected a number");
    out = j.get<float>();
}

void ReadField(const Json& j, double& out, const FieldReader& r) {
    if (!j.is_number()) r.Fail("expected a number");
    out = j.get<double>();
}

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
    out = {j[0].get<float>(), j[1].get<float>()};
}

void ReadField(const Json& j, Vec3& out, const FieldReader& r) {
    if (!j.is_array() || (j.size() != 2 && j.size() != 3)) r.Fail("expected [x, y] or [x, y, z]");
    for (const auto& v : j)
        if (!v.is_number()) r.Fail("expected [x, y] or [x, y, z]");
    out = {j[0].get<float>(), j[1].get<float>(), j.size() == 3 ? j[2].get<float>() : 0.0f};
}

void ReadField(const Json& j, Color& out, const FieldReader& r) {
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            auto hex = [&](size_t i) { return std::stoi(s.substr(i, 2), nullptr, 16) / 255.0f; };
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
    out = {j[0].get<float>(), j[1].get<float>(), j[2].get<float>(), j.size() == 4 ? j[3].get<float>() : 1.0f};
}

void ReadField(const Json& j, Ref<GameObject>& out, const FieldReader& r) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) r.Fail("expected a path to an object");
    Ref<GameObject>* target = &out;
    r.Defer(j.get<std::string>(), [target](GameObject* o, const FieldReader::Deferred&) { *target = Ref<GameObject>(o); });
}

void ReadField(const Json& j, TemplateRef& out, const FieldReader& r) {
    if (j.is_null()) {
        out.reset();
        return;
    }
    if (!j.is_string()) r.Fail("expected the name of a template");
    out = Template::Load(j.get<std::string>());
}

}  // namespace ct
