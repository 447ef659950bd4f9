/*
 * Reads a gettext catalogue into a PoFile and looks up its entries. PoReader first checks the
 * encoding of the whole text, then passes it line by line to Line, which collects keywords,
 * strings and comments in one pending entry. Finish checks that entry and moves it into the file,
 * or reads it as the header; a blank line, the start of the next entry or the end of the text
 * triggers it. Any error throws a DataError, so a caller never receives a partly read catalogue.
 */
#include "platform/lang/PoFile.h"

#include <algorithm>

#include "platform/core/Escape.h"
#include "platform/scene/DataError.h"

namespace ct {

namespace {

// A carriage return is stripped at the end only, which is enough for files with Windows line ends.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Good for a single Read, which moves the result out. field_ records the last keyword of the
// pending entry, and the checks on keyword order rest on it.
class PoReader {
public:
    PoReader(std::string_view text, const std::string& name) : text_(text) { file_.displayName = name; }

    PoFile Read() {
        CheckEncoding();
        size_t start = text_.starts_with("\xef\xbb\xbf") ? 3 : 0;
        // With "<=" a text ending in a newline yields one more, empty line, which is harmless.
        while (start <= text_.size()) {
            size_t end = text_.find('\n', start);
            if (end == std::string_view::npos) end = text_.size();
            ++line_;
            Line(Trim(text_.substr(start, end - start)));
            start = end + 1;
        }
        // Commits the last entry when the text ends without a newline or blank line after it.
        Finish();
        return std::move(file_);
    }

private:
    enum class Field { None, Context, Id, IdPlural, Str };

    [[noreturn]] void Fail(const std::string& why) const {
        throw DataError(file_.displayName, "line " + std::to_string(line_), why);
    }

    // Runs before any line is read, so it counts lines itself and sets line_ only for the error
    // message. Otherwise line_ stays 0 for Read to count from.
    void CheckEncoding() {
        int line = 1;
        for (size_t i = 0; i < text_.size();) {
            const size_t n = Utf8SequenceAt(std::string_view(text_).substr(i));
            if (n == 0) {
                line_ = line;
                Fail("not UTF-8 text");
            }
            if (text_[i] == '\n') ++line;
            i += n;
        }
    }

    void Line(std::string_view s) {
        if (s.empty()) {
            Finish();
            return;
        }
        if (s[0] == '#') {
            Comment(s);
            return;
        }
        // A line that starts with a quote continues the string that target_ points to, whichever
        // field that is.
        if (s[0] == '"') {
            if (field_ == Field::None) Fail("a string continues nothing");
            *target_ += Quoted(s);
            return;
        }
        const size_t space = s.find_first_of(" \t");
        const std::string_view keyword = s.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : Trim(s.substr(space));
        if (keyword == "msgctxt") {
            // A finished entry is committed first, so entries need no blank line between them.
            // After that, any field other than None means that this entry has already begun.
            StartEntryIfDone();
            if (entry_.context || field_ != Field::None) Fail("msgctxt must come first in an entry");
            entry_.context = Quoted(rest);
            Point(Field::Context, &*entry_.context);
        } else if (keyword == "msgid") {
            StartEntryIfDone();
            if (field_ == Field::Id || field_ == Field::IdPlural) Fail("a second msgid in one entry");
            entry_.id = Quoted(rest);
            // Kept for messages, since a missing msgstr or a duplicate key is noticed only on a
            // later line.
            entry_.line = line_;
            hasId_ = true;
            Point(Field::Id, &entry_.id);
        } else if (keyword == "msgid_plural") {
            if (field_ != Field::Id) Fail("msgid_plural must follow msgid");
            entry_.idPlural = Quoted(rest);
            Point(Field::IdPlural, &*entry_.idPlural);
        } else if (keyword == "msgstr") {
            if (!hasId_ || field_ == Field::Str) Fail("msgstr without its msgid");
            if (entry_.idPlural) Fail("a plural entry needs msgstr[0], msgstr[1] ...");
            entry_.strs.push_back(Quoted(rest));
            Point(Field::Str, &entry_.strs.back());
        } else if (keyword.starts_with("msgstr[")) {
            if (!entry_.idPlural) Fail("msgstr[N] without msgid_plural");
            // The forms must come as 0, 1, 2 ... without gaps, because the position in strs is the
            // form number. With one form stored, only "msgstr[1]" is accepted.
            const std::string expected = "msgstr[" + std::to_string(entry_.strs.size()) + "]";
            if (keyword != expected) Fail("expected " + expected);
            entry_.strs.push_back(Quoted(rest));
            // The pointer is taken after push_back, which may move the earlier strings. Only the
            // newest string can be continued, so the older addresses are not needed.
            Point(Field::Str, &entry_.strs.back());
        } else {
            Fail("unknown keyword '" + std::string(keyword) + "'");
        }
    }

    void Comment(std::string_view s) {
        // Returns before StartEntryIfDone, so an obsolete line neither ends nor changes the
        // pending entry.
        if (s.starts_with("#~")) return;  // obsolete entry
        StartEntryIfDone();
        if (field_ != Field::None) Fail("a comment inside an entry");
        // A lone "#" has only one character, and the min keeps substr within range. Comments of
        // other kinds are dropped, though they still end a finished entry.
        const std::string_view body = Trim(s.substr(std::min<size_t>(2, s.size())));
        if (s.starts_with("#,")) {
            // Splits at commas: "#, fuzzy, c-format" gives the flags "fuzzy" and "c-format". Empty
            // pieces are skipped.
            size_t at = 0;
            while (at <= body.size()) {
                size_t comma = body.find(',', at);
                if (comma == std::string_view::npos) comma = body.size();
                const std::string_view flag = Trim(body.substr(at, comma - at));
                if (!flag.empty()) entry_.flags.emplace_back(flag);
                if (flag == "fuzzy") entry_.fuzzy = true;
                at = comma + 1;
            }
        } else if (s.starts_with("#:")) {
            entry_.references.emplace_back(body);
        } else if (s.starts_with("#.")) {
            if (!entry_.notes.empty()) entry_.notes += '\n';
            entry_.notes += body;
        }
    }

    void Point(Field f, std::string* target) {
        field_ = f;
        target_ = target;
    }

    // A keyword or comment after a finished entry begins the next one.
    void StartEntryIfDone() {
        // Field Str means at least one msgstr has been read, so the entry is complete.
        if (field_ == Field::Str) Finish();
    }

    // Commits the pending entry and resets the state for the next. hasId_ decides whether there is
    // one, as an empty id is valid: the header has it. The number of plural forms is not compared
    // with the header's nplurals.
    void Finish() {
        if (!hasId_) {
            if (entry_.context) Fail("msgctxt without msgid");
            entry_ = PoEntry();  // comments before nothing, or at the end of the file
            field_ = Field::None;
            return;
        }
        if (entry_.strs.empty()) {
            line_ = entry_.line;
            Fail("msgid without msgstr");
        }
        // The header is not entered in lines_, so a second one is no duplicate: its fields are
        // added and replace those of the same name.
        if (!entry_.context && entry_.id.empty()) {
            ReadHeader(entry_.strs[0]);
        } else {
            // Contexts and bare source texts share one set of keys: msgctxt "PLAY" clashes with an
            // entry that has only msgid "PLAY". The reference points into entry_, so it must not
            // be used after the move below.
            const std::string& key = entry_.Key();
            if (auto it = lines_.find(key); it != lines_.end()) {
                line_ = entry_.line;
                Fail("\"" + key + "\" is already defined at line " + std::to_string(it->second));
            }
            lines_[key] = entry_.line;
            file_.entries.push_back(std::move(entry_));
        }
        entry_ = PoEntry();
        hasId_ = false;
        field_ = Field::None;
        target_ = nullptr;
    }

    void ReadHeader(std::string_view text) {
        size_t start = 0;
        while (start < text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            const std::string_view row = text.substr(start, end - start);
            // Only the first colon splits the row, so a plural expression with "?:" in its value
            // stays whole.
            if (const size_t colon = row.find(':'); colon != std::string_view::npos)
                file_.header[std::string(Trim(row.substr(0, colon)))] =
                    std::string(Trim(row.substr(colon + 1)));
            start = end + 1;
        }
    }

    // The text of a quoted string, escapes undone.
    std::string Quoted(std::string_view s) {
        if (s.size() < 2 || s.front() != '"') Fail("expected a quoted string");
        std::string out;
        size_t i = 1;
        for (; i < s.size() && s[i] != '"'; ++i) {
            if (s[i] != '\\') {
                out += s[i];
                continue;
            }
            // A backslash as the last character leaves i at the end, which is then reported as a
            // missing closing quote.
            if (++i >= s.size()) break;
            switch (s[i]) {
                case 'n':
                    out += '\n';
                    break;
                case 't':
                    out += '\t';
                    break;
                case 'r':
                    out += '\r';
                    break;
                case '"':
                    out += '"';
                    break;
                case '\\':
                    out += '\\';
                    break;
                default:
                    Fail(std::string("unknown escape \\") + s[i]);
            }
        }
        if (i >= s.size()) Fail("the string has no closing quote");
        if (!Trim(s.substr(i + 1)).empty()) Fail("text after the closing quote");
        return out;
    }

    std::string_view text_;
    PoFile file_;
    PoEntry entry_;
    bool hasId_ = false;
    Field field_ = Field::None;
    // Points into entry_ and is used only while field_ is not None.
    std::string* target_ = nullptr;
    int line_ = 0;
    std::map<std::string, int> lines_;  // key -> line of its msgid
};

}  // namespace

// One empty plural form is enough to make the whole entry untranslated.
bool PoEntry::IsTranslated() const {
    return !fuzzy && !strs.empty() &&
           std::none_of(strs.begin(), strs.end(), [](const std::string& s) { return s.empty(); });
}

// A missing field and an empty one both give "". Names must match exactly, including case.
std::string PoFile::HeaderField(const std::string& name) const {
    auto it = header.find(name);
    return it == header.end() ? std::string() : it->second;
}

// Searches linearly; keys are unique in a file that was read, so the first match is the only one.
// The pointer holds only while entries is not changed.
const PoEntry* PoFile::Find(std::string_view key) const {
    for (const PoEntry& e : entries)
        if (e.Key() == key) return &e;
    return nullptr;
}

PoFile ReadPoFile(std::string_view text, const std::string& displayName) {
    return PoReader(text, displayName).Read();
}

}  // namespace ct
