// The save reader takes whatever bytes are in gamedata.gd: it must refuse them whole or give a
// record that writes back to the same bytes' meaning, and the --dump-save text of any record
// it gives must be JSON.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "game/SaveFile.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace ct;
    SaveGameData record;
    std::string error;
    if (!SaveFile::Decode(std::string_view(reinterpret_cast<const char*>(data), size), record, error)) {
        if (error.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    SaveGameData again;
    if (!SaveFile::Decode(SaveFile::Encode(record), again, error) || !(again == record)) std::abort();
    (void)nlohmann::json::parse(SaveRecordText(record));
    return 0;
}
