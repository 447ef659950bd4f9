#pragma once
// The translation catalogues' file format: gettext PO (and its template, POT), as translators'
// tools write it. What the game uses of it:
//
//   #. a note for the translator         (extracted comment)
//   #: menu: Canvas/levels_panel/play    (where the text is used)
//   #, fuzzy                             (flags; a fuzzy translation is not used)
//   msgctxt "menu.play"                  (the key that scenes and code name)
//   msgid "PLAY"                         (the English text)
//   msgstr "SPIELEN"                     (the translation; "" in the template)
//
// and plural entries (msgid_plural, msgstr[0], msgstr[1] ...). Strings may continue on the
// following lines ("..." concatenated) and use the escapes \n \t \r \" \\. The header is the
// entry with an empty msgid and no context: "Field: value" lines. Obsolete entries (#~) are
// skipped. The file is UTF-8.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ct {

struct PoEntry {
    std::optional<std::string> context;   // msgctxt
    std::string id;                       // msgid: the source text
    std::optional<std::string> idPlural;  // msgid_plural
    std::vector<std::string> strs;        // msgstr, or msgstr[0], msgstr[1] ...
    bool fuzzy = false;
    std::vector<std::string> flags;       // everything on "#," lines
    std::vector<std::string> references;  // "#:" lines
    std::string notes;                    // "#." lines, joined by newlines
    int line = 0;                         // of the msgid

    // How the game names the entry: its context, else its source text.
    const std::string& Key() const { return context ? *context : id; }
    // Translated: not fuzzy and every form written.
    bool IsTranslated() const;
};

struct PoFile {
    std::string displayName;                    // "assets/lang/de.po", for messages
    std::map<std::string, std::string> header;  // "Language" -> "de"
    std::vector<PoEntry> entries;               // in file order, without the header

    std::string HeaderField(const std::string& name) const;
    const PoEntry* Find(std::string_view key) const;
};

// Reads a catalogue; malformed text is a DataError naming the file and line
// ("assets/lang/de.po: line 12: expected a quoted string").
PoFile ReadPoFile(std::string_view text, const std::string& displayName);

}  // namespace ct
