/*
 * Reads one catalogue entry from JSON, passing each key that is present to the ReadField overload
 * for its field's type.
 */
#include "menu/ShopItem.h"

#include "platform/render/SpriteField.h"

namespace ct {

void ReadField(const Json& j, ShopItem& out, const FieldReader& r) {
    if (!j.is_object()) r.Fail("expected a catalogue entry object");
    auto read = [&](const char* key, auto& field) {
        // An absent key leaves the field untouched, which is how the struct's defaults survive.
        if (j.contains(key)) ReadField(j.at(key), field, r.Child(key));
    };
    read("order_in_list", out.order_in_list);
    read("id", out.id);
    read("title", out.title);
    read("info", out.info);
    read("icon", out.icon);
    read("price", out.price);
    read("currency", out.currency);
    read("stars", out.stars);
    read("needed_items", out.needed_items);
}

}  // namespace ct
