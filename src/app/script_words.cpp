/*
 * Turns one script line into words in a single left-to-right pass with one shared index. Each
 * round skips blanks, stops at the end of the line or at a comment, then reads either a quoted or
 * a bare word. The first malformed word ends the pass with a message, and the columns in messages
 * count from 1.
 */
#include "app/script_words.h"

namespace bl {

namespace {
bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
}  // namespace

bool split_script_line(std::string_view line, std::vector<ScriptWord>& out, std::string& error) {
  out.clear();
  std::size_t i = 0;
  while (true) {
    while (i < line.size() && is_blank(line[i])) ++i;
    // '#' is only tested here, where a word would start, so `a#b` stays one word.
    if (i >= line.size() || line[i] == '#') return true;
    ScriptWord word;
    if (line[i] == '"') {
      const std::size_t opened = i++;
      bool closed = false;
      while (i < line.size()) {
        const char c = line[i++];
        if (c == '"') {
          closed = true;
          break;
        }
        if (c != '\\') {
          word.text += c;
          continue;
        }
        // A backslash as the last character leaves `closed` false, so it is reported as an
        // unterminated quote.
        if (i >= line.size()) break;
        const char escaped = line[i++];
        if (escaped != '"' && escaped != '\\') {
          error = std::string("unknown escape '\\") + escaped + "' in a quoted text (only \\\" and \\\\ are known)";
          return false;
        }
        word.text += escaped;
      }
      if (!closed) {
        error = "unterminated quote (opened at column " + std::to_string(opened + 1) + ")";
        return false;
      }
      if (i < line.size() && !is_blank(line[i])) {
        error = "a quoted text must be followed by a blank (column " + std::to_string(i + 1) + ")";
        return false;
      }
      // An empty pair of quotes still gives a word, with empty text.
      word.quoted = true;
    } else {
      while (i < line.size() && !is_blank(line[i])) {
        if (line[i] == '"') {
          error = "a quote inside a word (column " + std::to_string(i + 1) + "); quote the whole word";
          return false;
        }
        word.text += line[i++];
      }
    }
    out.push_back(std::move(word));
  }
}

}  // namespace bl
