#pragma once
// The save file "gamedata.gd": one SaveGameData record in our own self-describing binary form.
//
//   file    := "CTSAVE1" record                 (nothing may follow the record)
//   record  := string className, u32 fieldCount, fieldCount x field
//   field   := string name, u8 tag, value
//   value   := tag 0 Null   -- nothing (a list the record does not hold)
//            | tag 1 Int32  -- 4 bytes, little-endian two's complement
//            | tag 2 String -- u32 byteCount, UTF-8 bytes
//            | tag 3 List   -- u8 elementTag (not Null), u32 count, count x value
//            | tag 4 Record -- record
//   u32 is little-endian.
//
// The class and field names travel with the values, so a reader can check what it got and skip
// fields it does not know (an older game reading a newer save keeps what it understands). A file
// that is cut short or damaged never decodes into half a record: Decode fails as a whole.
#include <iosfwd>
#include <string>
#include <string_view>

#include "game/SaveGameData.h"

namespace ct {

class SaveFile {
public:
    static constexpr const char* kFileName = "gamedata.gd";
    static constexpr std::string_view kMagic = "CTSAVE1";

    static std::string Encode(const SaveGameData& data);
    // False with a reason in error when bytes are not a whole save record; out is untouched then.
    static bool Decode(std::string_view bytes, SaveGameData& out, std::string& error);

    // Writes the whole file through a temporary file and a rename, so a crash mid-write leaves
    // the old save or the new one, never a broken file. False (logged) when it failed.
    static bool Write(const std::string& path, const SaveGameData& data);

    enum class Status { Loaded, Missing, Unreadable, Damaged };
    struct ReadResult {
        Status status = Status::Missing;
        SaveGameData data;
        std::string error;  // why it is missing, unreadable or damaged
    };
    // Missing: there is no such file (a first start). Unreadable: it is there but could not be
    // read (error is the system's reason). Damaged: it was read but is not a whole save record.
    static ReadResult Read(const std::string& path);
};

// `crosstown --dump-save FILE`: prints the record of a save file as JSON (SaveRecordText).
// Returns an empty string when it printed, else a one-line reason naming the file (nothing is
// printed then).
std::string DumpSaveFile(const std::string& path, std::ostream& out);
// The record as indented JSON; texts that are not UTF-8 (a save stores bytes, JSON cannot) are
// shown with their odd bytes as \xNN.
std::string SaveRecordText(SaveGameData data);

}  // namespace ct
