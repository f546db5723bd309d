/*
 * Finds the script elements of an HTML page with a small forward scanner instead of a full parser.
 * Both public functions walk the page the same way: next_script_tag reads one opening tag, then
 * the search resumes behind its closing tag, so script text is never searched for further tags.
 * One returns the text of the elements without src, the other inserts a nonce attribute into those
 * with a remote src. Marking changes only opening tags, so the inline texts, and hashes made from
 * them, are the same before and after it.
 */
#include "html_scripts.h"

#include <cctype>
#include <optional>

namespace morvanith::assetgen {
namespace {

// The cast matters for bytes above 0x7F: std::tolower is undefined for negative values other than
// EOF, and char may be signed.
char lower(char c) {
  return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

// Only hay is folded to lower case, so needle must be given in lower case or its capitals never
// match.
size_t find_ci(std::string_view hay, std::string_view needle, size_t from) {
  if (needle.empty() || hay.size() < needle.size()) return std::string_view::npos;
  for (size_t i = from; i + needle.size() <= hay.size(); ++i) {
    size_t k = 0;
    while (k < needle.size() && lower(hay[i + k]) == needle[k]) ++k;
    if (k == needle.size()) return i;
  }
  return std::string_view::npos;
}

struct Tag {
  size_t start;       // '<' of "<script"
  size_t attrs_from;  // just after "<script"
  size_t end;         // one past '>'
  // Absent and empty differ: a bare src attribute gives an empty string, and the element then does
  // not count as inline.
  std::optional<std::string> src;
  bool has_nonce = false;
};

// Next "<script" followed by white space, '/' or '>' at or after `from`.
std::optional<Tag> next_script_tag(std::string_view html, size_t from) {
  for (;;) {
    size_t at = find_ci(html, "<script", from);
    if (at == std::string_view::npos) return std::nullopt;
    size_t p = at + 7;
    // A longer name such as "<scripts" is skipped and the search goes on behind it.
    if (p < html.size() && !(std::isspace(static_cast<unsigned char>(html[p])) || html[p] == '>' || html[p] == '/')) {
      from = p;
      continue;
    }
    Tag tag{at, p, 0, std::nullopt, false};
    // Attributes: name[=value], value quoted with ' or " or bare.
    while (p < html.size() && html[p] != '>') {
      if (std::isspace(static_cast<unsigned char>(html[p])) || html[p] == '/') {
        ++p;
        continue;
      }
      size_t name_from = p;
      while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '=' &&
             html[p] != '>' && html[p] != '/')
        ++p;
      std::string name;
      for (size_t i = name_from; i < p; ++i) name += lower(html[i]);
      while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
      std::string value;
      if (p < html.size() && html[p] == '=') {
        ++p;
        while (p < html.size() && std::isspace(static_cast<unsigned char>(html[p]))) ++p;
        if (p < html.size() && (html[p] == '"' || html[p] == '\'')) {
          // Inside quotes a '>' belongs to the value and does not end the tag. Without a closing
          // quote the value runs to the end of the page.
          char q = html[p++];
          size_t v = p;
          while (p < html.size() && html[p] != q) ++p;
          value = std::string(html.substr(v, p - v));
          if (p < html.size()) ++p;
        } else {
          // A slash does not end a bare value, so src=/a.js is kept whole.
          size_t v = p;
          while (p < html.size() && !std::isspace(static_cast<unsigned char>(html[p])) && html[p] != '>') ++p;
          value = std::string(html.substr(v, p - v));
        }
      }
      if (name == "src") tag.src = value;
      if (name == "nonce") tag.has_nonce = true;
    }
    // For a tag cut off by the end of the page this is the page's length, so substr and later
    // searches stay in range.
    tag.end = p < html.size() ? p + 1 : p;
    return tag;
  }
}

bool is_remote(const std::string& src) {
  std::string s;
  for (char c : src) s += lower(c);
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  s = s.substr(i);
  // "//host/a.js" takes the page's scheme and is remote too; "/a.js" has one slash and is local.
  return s.rfind("http:", 0) == 0 || s.rfind("https:", 0) == 0 || s.rfind("//", 0) == 0;
}

}  // namespace

std::vector<std::string> inline_scripts(std::string_view html) {
  std::vector<std::string> out;
  size_t from = 0;
  while (auto tag = next_script_tag(html, from)) {
    size_t close = find_ci(html, "</script", tag->end);
    // An element that is never closed yields no text and ends the walk.
    if (close == std::string_view::npos) break;
    if (!tag->src) out.emplace_back(html.substr(tag->end, close - tag->end));
    from = close + 8;
  }
  return out;
}

std::string mark_remote_scripts(std::string_view html, std::string_view placeholder) {
  std::string out;
  size_t copied = 0, from = 0;
  while (auto tag = next_script_tag(html, from)) {
    if (tag->src && is_remote(*tag->src) && !tag->has_nonce) {
      // Everything before `copied` is already in the output. The insertion comes right behind
      // "<script", so <script src="//h/a.js"> becomes <script nonce="P" src="//h/a.js"> for the
      // placeholder P.
      out.append(html.substr(copied, tag->attrs_from - copied));
      out += " nonce=\"";
      out += placeholder;
      out += "\"";
      copied = tag->attrs_from;
    }
    size_t close = find_ci(html, "</script", tag->end);
    from = close == std::string_view::npos ? tag->end : close + 8;
  }
  out.append(html.substr(copied));
  return out;
}

}  // namespace morvanith::assetgen
