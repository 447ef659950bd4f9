/*
 * Turns the player's progress into a tagged binary record and back, and reads, writes and dumps
 * the file that holds it. Encoding appends straight to a byte string: the magic, then one record
 * whose fields carry their own names. Decoding runs in two passes: Reader parses the bytes into a
 * generic tree of Value nodes, then the shape checks pick the known fields out of that tree by
 * name. Damage found in either pass is thrown as Damaged and becomes a false return with a reason
 * in Decode, so callers see a status and not an exception.
 */
#include "game/SaveFile.h"

#include <ostream>
#include <utility>
#include <vector>

#include "platform/core/Escape.h"
#include "platform/storage/AtomicFile.h"

namespace ct {
namespace {

// These numbers are stored in the file, so changing one makes existing saves unreadable. kRecord
// has to stay the highest, because the list check in Reader rejects element tags above it.
enum Tag : uint8_t { kNull = 0, kInt32 = 1, kString = 2, kList = 3, kRecord = 4 };

const char* TagName(uint8_t tag) {
    switch (tag) {
        case kNull: return "nothing";
        case kInt32: return "a number";
        case kString: return "a text";
        case kList: return "a list";
        case kRecord: return "a record";
    }
    return "an unknown kind of value";
}

// ---- writing ----

class Writer {
public:
    void U8(uint8_t v) { out_.push_back(static_cast<char>(v)); }
    // Lowest byte first, whatever the machine's own order: 258 is stored as 02 01 00 00.
    void U32(uint32_t v) {
        for (int i = 0; i < 4; ++i) out_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    }
    void I32(int32_t v) { U32(static_cast<uint32_t>(v)); }
    // The length is counted in bytes and no terminator follows, so a text may hold any byte.
    void Text(std::string_view s) {
        U32(static_cast<uint32_t>(s.size()));
        out_.append(s);
    }
    void Raw(std::string_view s) { out_.append(s); }

    // Writes no tag: a list states its element tag once, and the root record has none. The caller
    // must then write exactly fieldCount fields, or the reader takes the bytes that follow for
    // something else.
    void BeginRecord(std::string_view className, uint32_t fieldCount) {
        Text(className);
        U32(fieldCount);
    }
    void IntField(std::string_view name, int32_t v) {
        Text(name);
        U8(kInt32);
        I32(v);
    }
    // An unset list and an empty one stay distinct: the first is a single kNull byte, the second a
    // list with count 0.
    void StringListField(std::string_view name, const std::optional<std::vector<std::string>>& list) {
        Text(name);
        if (!list) return U8(kNull);
        U8(kList);
        U8(kString);
        U32(static_cast<uint32_t>(list->size()));
        for (const std::string& s : *list) Text(s);
    }

    // Moves the buffer out, so this is the last call on a Writer.
    std::string Take() { return std::move(out_); }

private:
    std::string out_;
};

// ---- reading: a generic tree first, then the record's shape is checked against it ----

struct Field;

// Only the members that belong to the tag are filled; the others keep their defaults.
struct Value {
    uint8_t tag = kNull;
    int32_t number = 0;
    std::string text;           // String; class name of a Record
    std::vector<Value> items;   // List
    std::vector<Field> fields;  // Record
};

// A record's named value. Its own type rather than a pair: a vector may hold a type that is
// still incomplete where it is declared, a pair may not (clang with libstdc++ refuses it).
struct Field {
    std::string name;
    Value value;
};

struct Damaged {
    std::string reason;
};

// Holds a view and a position, so the bytes must outlive the reader. The values it returns own
// copies of their texts.
class Reader {
public:
    explicit Reader(std::string_view bytes) : bytes_(bytes) {}

    size_t offset() const { return pos_; }
    size_t left() const { return bytes_.size() - pos_; }

    std::string_view Take(size_t n) {
        // Comparing with what is left, not adding n to the position, cannot overflow; it also
        // keeps pos_ within the bytes, which left() relies on.
        if (left() < n) throw Damaged{"the file ends early, at byte " + std::to_string(bytes_.size())};
        std::string_view s = bytes_.substr(pos_, n);
        pos_ += n;
        return s;
    }
    uint8_t U8() { return static_cast<uint8_t>(Take(1)[0]); }
    uint32_t U32() {
        std::string_view b = Take(4);
        uint32_t v = 0;
        // Starts at the last byte, the highest one: 02 01 00 00 gives 0x0102, which is 258.
        for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
        return v;
    }
    std::string Text() {
        uint32_t n = U32();
        return std::string(Take(n));
    }

    // The tag comes from the caller because its place differs: before each field's value, but only
    // once for a whole list.
    Value ReadValue(uint8_t tag, int depth) {
        // Saves are two levels deep; anything far deeper is damage, not data.
        if (depth > 16) throw Damaged{"values nested too deeply at byte " + std::to_string(pos_)};
        Value v;
        v.tag = tag;
        switch (tag) {
            case kNull: break;
            case kInt32: v.number = static_cast<int32_t>(U32()); break;
            case kString: v.text = Text(); break;
            case kList: {
                size_t at = pos_;
                uint8_t element = U8();
                // A null element would take no bytes, and the count check below could then not
                // bound the list.
                if (element == kNull || element > kRecord)
                    throw Damaged{"a list of " + std::string(TagName(element)) + " at byte " + std::to_string(at)};
                uint32_t count = U32();
                // Every element takes at least 4 bytes; a larger count is damage, and checking it
                // here keeps a broken count from asking for gigabytes.
                if (count > left() / 4) throw Damaged{"a list count larger than the file at byte " + std::to_string(at)};
                v.items.reserve(count);
                for (uint32_t i = 0; i < count; ++i) v.items.push_back(ReadValue(element, depth + 1));
                break;
            }
            case kRecord: ReadRecordInto(v, depth); break;
            default: throw Damaged{"unknown value tag " + std::to_string(tag) + " at byte " + std::to_string(pos_ - 1)};
        }
        return v;
    }

    void ReadRecordInto(Value& v, int depth) {
        v.tag = kRecord;
        v.text = Text();
        uint32_t count = U32();
        // The smallest field takes 5 bytes: the 4-byte length of an empty name and a null tag.
        // With 50 bytes left, a count above 10 is refused.
        if (count > left() / 5) throw Damaged{"a field count larger than the file in " + v.text};
        for (uint32_t i = 0; i < count; ++i) {
            std::string name = Text();
            uint8_t tag = U8();
            // The root is at depth 0, the levelData list at 1, its records at 2 and their numbers
            // at 3, well under the limit.
            v.fields.push_back({std::move(name), ReadValue(tag, depth + 1)});
        }
    }

private:
    std::string_view bytes_;
    size_t pos_ = 0;
};

// Finds a field by name; a field named twice is damage (which of the two would be the truth?).
const Value* FieldOf(const Value& record, std::string_view name) {
    const Value* found = nullptr;
    for (const Field& field : record.fields) {
        if (field.name != name) continue;
        if (found) throw Damaged{"field " + std::string(name) + " of " + record.text + " is stored twice"};
        found = &field.value;
    }
    // Null when the field is absent. Otherwise it points into the record, which must stay alive
    // and unchanged.
    return found;
}

void Expect(const Value& v, uint8_t tag, std::string_view what) {
    if (v.tag != tag)
        throw Damaged{std::string(what) + " holds " + TagName(v.tag) + " where " + TagName(tag) + " belongs"};
}

// An absent field leaves out at its default, but one that is present must be a number; a stored
// null counts as damage here, unlike for lists.
void ReadInt(const Value& record, std::string_view name, int32_t& out) {
    if (const Value* v = FieldOf(record, name)) {
        Expect(*v, kInt32, std::string(record.text) + "." + std::string(name));
        out = v->number;
    }
}

// An absent or null field leaves out as it was. The entries gather in a local list, so out changes
// only once all of them have proved to be texts.
void ReadStringList(const Value& record, std::string_view name, std::optional<std::vector<std::string>>& out) {
    const Value* v = FieldOf(record, name);
    if (!v || v->tag == kNull) return;
    std::string what = record.text + "." + std::string(name);
    Expect(*v, kList, what);
    std::vector<std::string> list;
    for (const Value& item : v->items) {
        Expect(item, kString, what + " entry");
        list.push_back(item.text);
    }
    out = std::move(list);
}

LevelData ToLevelData(const Value& v) {
    Expect(v, kRecord, "SaveGameData.levelData entry");
    if (v.text != "LevelData") throw Damaged{"SaveGameData.levelData holds a " + v.text + " record"};
    LevelData level;
    ReadInt(v, "stars", level.stars);
    ReadInt(v, "penalty", level.penalty);
    ReadInt(v, "carsPass", level.carsPass);
    return level;
}

}  // namespace

std::string SaveFile::Encode(const SaveGameData& data) {
    Writer w;
    w.Raw(kMagic);
    // The 5 must match the fields written below, with levelData counted as one even when it is
    // null.
    w.BeginRecord("SaveGameData", 5);
    w.IntField("player_money", data.player_money);
    w.IntField("player_diamonds", data.player_diamonds);
    w.Text("levelData");
    if (data.levelData) {
        w.U8(kList);
        w.U8(kRecord);
        w.U32(static_cast<uint32_t>(data.levelData->size()));
        for (const LevelData& level : *data.levelData) {
            w.BeginRecord("LevelData", 3);
            w.IntField("stars", level.stars);
            w.IntField("penalty", level.penalty);
            w.IntField("carsPass", level.carsPass);
        }
    } else {
        w.U8(kNull);
    }
    w.StringListField("player_upgrades", data.player_upgrades);
    w.StringListField("player_cars", data.player_cars);
    return w.Take();
}

bool SaveFile::Decode(std::string_view bytes, SaveGameData& out, std::string& error) {
    try {
        // substr shortens itself to the input, so a file shorter than the magic compares unequal
        // and is reported like a foreign one.
        if (bytes.substr(0, kMagic.size()) != kMagic) throw Damaged{"it does not start with " + std::string(kMagic)};
        Reader r(bytes);
        r.Take(kMagic.size());
        Value root;
        r.ReadRecordInto(root, 0);
        // The record must end exactly where the file ends; a wrong field count can show up here as
        // leftover bytes.
        if (r.left() != 0) throw Damaged{std::to_string(r.left()) + " stray bytes after the record"};
        if (root.text != "SaveGameData") throw Damaged{"it holds a " + root.text + " record"};

        SaveGameData data;
        ReadInt(root, "player_money", data.player_money);
        ReadInt(root, "player_diamonds", data.player_diamonds);
        if (const Value* v = FieldOf(root, "levelData"); v && v->tag != kNull) {
            Expect(*v, kList, "SaveGameData.levelData");
            std::vector<LevelData> levels;
            levels.reserve(v->items.size());
            for (const Value& item : v->items) levels.push_back(ToLevelData(item));
            data.levelData = std::move(levels);
        }
        ReadStringList(root, "player_upgrades", data.player_upgrades);
        ReadStringList(root, "player_cars", data.player_cars);
        // Assigned only after every check has passed, so a failed decode leaves out untouched.
        out = std::move(data);
        return true;
    } catch (const Damaged& d) {
        error = d.reason;
        return false;
    }
}

bool SaveFile::Write(const std::string& path, const SaveGameData& data) {
    return AtomicFile::Write(path, Encode(data));
}

SaveFile::ReadResult SaveFile::Read(const std::string& path) {
    using Outcome = AtomicFile::ReadResult::Outcome;
    ReadResult result;
    AtomicFile::ReadResult file = AtomicFile::ReadWhole(path);
    if (file.outcome != Outcome::Read) {
        // The two are kept apart because LoadData treats a missing file as a first start, but
        // refuses to save over one it could not read.
        result.status = file.outcome == Outcome::Missing ? Status::Missing : Status::Unreadable;
        result.error = file.error;
        return result;
    }
    result.status = Decode(file.bytes, result.data, result.error) ? Status::Loaded : Status::Damaged;
    return result;
}

// Returns an empty string on success and the message otherwise; on failure nothing is written to
// out.
std::string DumpSaveFile(const std::string& path, std::ostream& out) {
    SaveFile::ReadResult read = SaveFile::Read(path);
    const std::string shown = "'" + EscapedForLine(path) + "'";
    switch (read.status) {
        case SaveFile::Status::Missing:
        case SaveFile::Status::Unreadable: return "cannot read save file " + shown + ": " + read.error;
        // The reason can quote record names taken from the damaged file, so it is escaped like the
        // path.
        case SaveFile::Status::Damaged: return shown + " is not a readable save file: " + EscapedForLine(read.error);
        case SaveFile::Status::Loaded: break;
    }
    out << SaveRecordText(std::move(read.data)) << "\n";
    return {};
}

// Takes the data by value because the ids are escaped in place; a list that is not set is skipped
// and stays unset.
std::string SaveRecordText(SaveGameData data) {
    for (auto* list : {&data.player_upgrades, &data.player_cars})
        if (*list)
            for (std::string& text : **list) text = EscapedUtf8(text);
    return ToJson(data).dump(2);
}

}  // namespace ct
