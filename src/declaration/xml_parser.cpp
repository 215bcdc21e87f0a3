#include "declaration/xml_parser.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <iostream>

namespace vordex {

namespace {

constexpr std::size_t kEntriesPerBlock = 1024;

// Box numbers below this are kept in a direct table; larger ones (never on a
// real declaration) go through the attribute index.
constexpr int kDirectBoxLimit = 1 << 20;

// N when `value` is a box key: a double quote, N in decimal without leading
// zeros, a double quote. -1 otherwise, or when N is at or above kDirectBoxLimit.
int DirectBoxCode(std::string_view value) {
  if (value.size() < 3 || value.size() > 9 || value.front() != '"' || value.back() != '"') return -1;
  const std::string_view digits = value.substr(1, value.size() - 2);
  if (digits.size() > 1 && digits.front() == '0') return -1;
  int code = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return -1;
    code = code * 10 + (c - '0');
  }
  return code < kDirectBoxLimit ? code : -1;
}

// Working texts of the scanner: capacity includes the terminating zero.
constexpr std::size_t kNameText = 50;
constexpr std::size_t kValueText = 100;
constexpr std::size_t kAttributeText = 100;
constexpr std::size_t kAttributePartText = 50;

constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::size_t kCdataEndLength = 3;  // "]]>"

std::atomic<long> g_next_cursor_sequence{0};

// A zero-terminated text of at most N - 1 characters; longer input is cut, and
// like every C text it ends at its first zero byte.
template <std::size_t N>
class FixedText {
 public:
  explicit FixedText(std::string_view text) {
    data_[text.copy(data_, N - 1)] = '\0';
  }
  const char* c_str() const { return data_; }
  std::string_view view() const { return data_; }

 private:
  char data_[N];
};

// Copies `text` (null: empty) into `field`, cut to fit; gives the text kept.
template <std::size_t N>
std::string_view CopyCut(char (&field)[N], const char* text) {
  const std::size_t size = text == nullptr ? 0 : strnlen(text, N - 1);
  std::memcpy(field, text == nullptr ? "" : text, size);
  field[size] = '\0';
  return std::string_view(field, size);
}

// Whether the zero-terminated `field` holds exactly `text`.
template <std::size_t N>
bool SameText(const char (&field)[N], std::string_view text) {
  return text.size() < N && field[text.size()] == '\0' && std::string_view(field, text.size()) == text;
}

// The text of the range (a, b) of `text`: characters a to b when a >= 0,
// b >= 0 and b >= a, otherwise empty.
std::string_view RangeText(std::string_view text, long a, long b) {
  if (a < 0 || b < 0 || b < a) return {};
  return text.substr(static_cast<std::size_t>(a), static_cast<std::size_t>(b - a + 1));
}

long RangeLength(long a, long b) { return (a < 0 || b < 0 || b < a) ? 0 : b - a + 1; }

bool StartsWithCdata(std::string_view content) {
  if (content.size() < kCdataStart.size()) return false;
  return std::equal(kCdataStart.begin(), kCdataStart.end(), content.begin(), [](char expected, char actual) {
    const char upper = (actual >= 'a' && actual <= 'z') ? static_cast<char>(actual - 'a' + 'A') : actual;
    return expected == upper;
  });
}

// The CDATA text of a content that begins with "<![CDATA[": without its first
// nine and last three characters; empty when the content is too short for both.
std::string_view CdataText(std::string_view content) {
  if (content.size() < kCdataStart.size() + kCdataEndLength) return {};
  return content.substr(kCdataStart.size(), content.size() - kCdataStart.size() - kCdataEndLength);
}

std::size_t KeyHash(std::string_view first, std::string_view second) {
  // FNV-1a over both texts with a separator, then a final mix so that the low
  // bits used for the table position depend on every byte.
  std::uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](unsigned char byte) { hash = (hash ^ byte) * 1099511628211ull; };
  for (char c : first) add(static_cast<unsigned char>(c));
  add(0);
  for (char c : second) add(static_cast<unsigned char>(c));
  hash ^= hash >> 32;
  hash *= 0xd6e8feb86659fd93ull;
  hash ^= hash >> 32;
  return static_cast<std::size_t>(hash);
}

}  // namespace

// ---------------------------------------------------------------------------
// CXmlElementList

const XmlElement* CXmlElementList::Index::Find(std::string_view first, std::string_view second) const {
  if (slots_.empty()) return nullptr;
  const std::size_t hash = KeyHash(first, second);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry == nullptr) return nullptr;
    if (slot.hash == hash && matches_(*slot.entry, first, second)) return slot.entry;
  }
}

void CXmlElementList::Index::Put(XmlElement* entry, std::string_view first, std::string_view second) {
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const std::size_t hash = KeyHash(first, second);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.entry == nullptr) {
      slot = Slot{hash, entry};
      ++used_;
      return;
    }
    if (slot.hash == hash && matches_(*slot.entry, first, second)) {
      slot.entry = entry;
      return;
    }
  }
}

void CXmlElementList::Index::Grow() {
  std::vector<Slot> old = std::move(slots_);
  slots_.assign(old.empty() ? 64 : 2 * old.size(), Slot{});
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.entry == nullptr) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].entry != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

void CXmlElementList::Index::Clear() {
  slots_.clear();
  slots_.shrink_to_fit();
  used_ = 0;
}

CXmlElementList::CXmlElementList()
    : by_name_([](const XmlElement& e, std::string_view name, std::string_view) {
        return SameText(e.name_, name);
      }),
      by_attribute_([](const XmlElement& e, std::string_view name, std::string_view value) {
        return SameText(e.attribute_name_, name) && SameText(e.attribute_value_, value);
      }) {}

CXmlElementList::~CXmlElementList() { Clear(); }

XmlElement* CXmlElementList::NewEntry() {
  if (blocks_.empty() || used_in_last_block_ == kEntriesPerBlock) {
    blocks_.push_back(std::make_unique<XmlElement[]>(kEntriesPerBlock));
    used_in_last_block_ = 0;
  }
  return &blocks_.back()[used_in_last_block_++];
}

void CXmlElementList::AddElement(const char* name, const char* value, const char* attribute_name,
                                 const char* attribute_value) {
  XmlElement* entry = NewEntry();
  const std::string_view kept_name = CopyCut(entry->name_, name);
  CopyCut(entry->value_, value);
  const std::string_view kept_attribute_name = CopyCut(entry->attribute_name_, attribute_name);
  const std::string_view kept_attribute_value = CopyCut(entry->attribute_value_, attribute_value);
  entry->next_ = head_;
  head_ = entry;
  ++size_;
  // The newest entry answers every lookup for its keys.
  by_name_.Put(entry, kept_name, {});
  by_attribute_.Put(entry, kept_attribute_name, kept_attribute_value);
  if (kept_attribute_name == "ID") {
    const int code = DirectBoxCode(kept_attribute_value);
    if (code >= 0) {
      if (boxes_.size() <= static_cast<std::size_t>(code)) boxes_.resize(code + 1, nullptr);
      boxes_[code] = entry;
    }
  }
}

const XmlElement* CXmlElementList::FindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  return by_name_.Find(name, {});
}

const XmlElement* CXmlElementList::FindByAttribute(const char* attribute_name,
                                                   const char* attribute_value) const {
  if (attribute_name == nullptr || attribute_value == nullptr) return nullptr;
  return by_attribute_.Find(attribute_name, attribute_value);
}

const XmlElement* CXmlElementList::FindBox(int box_code) const {
  if (box_code < 0 || box_code >= kDirectBoxLimit) {
    char key[16];
    std::snprintf(key, sizeof key, "\"%d\"", box_code);
    return FindByAttribute("ID", key);
  }
  return static_cast<std::size_t>(box_code) < boxes_.size() ? boxes_[box_code] : nullptr;
}

void CXmlElementList::Clear() {
  boxes_.clear();
  by_name_.Clear();
  by_attribute_.Clear();
  blocks_.clear();
  used_in_last_block_ = 0;
  head_ = nullptr;
  size_ = 0;
}

// ---------------------------------------------------------------------------
// XmlCursor

XmlCursor::XmlCursor() : sequence(g_next_cursor_sequence.fetch_add(1)) {}

long XmlCursor::NextSequenceNumber() { return g_next_cursor_sequence.load(); }

// ---------------------------------------------------------------------------
// CXmlParser

CXmlParser::CXmlParser() : list_(std::make_unique<CXmlElementList>()), trace_(&std::cout) {}

CXmlParser::~CXmlParser() {
  if (list_) list_->Clear();
}

void CXmlParser::TraceLine(std::string_view first, std::string_view second) {
  if (trace_ == nullptr) return;
  trace_->write(first.data(), static_cast<std::streamsize>(first.size()));
  trace_->write(second.data(), static_cast<std::streamsize>(second.size()));
  trace_->put('\n');
  trace_->flush();
}

bool CXmlParser::Parse(const char* text, long length) {
  if (text == nullptr || length < 1) return false;
  if (!list_) list_ = std::make_unique<CXmlElementList>();
  text_.assign(text, static_cast<std::size_t>(length));

  TraceLine("----- parse document -----");
  TraceLine(text_.c_str());
  TraceLine("");
  TraceLine("----- start parsing -----");
  TraceLine("");

  // The levels of the document are scanned with an explicit stack, so that
  // deep nesting cannot exhaust the call stack. Each level goes on with its
  // next sibling once the levels below it are finished.
  std::vector<XmlCursor> levels;
  BeginLevel(levels, text_.data(), length);
  while (!levels.empty()) {
    XmlCursor& level = levels.back();
    if (level.text == nullptr || level.length < 1 || !FindNextElement(level)) {
      levels.pop_back();
      continue;
    }
    const XmlCursor found = level;
    level.text += level.position;
    level.length -= level.position;
    level.position = 0;
    ReportElement(found, levels);
  }
  return true;
}

void CXmlParser::BeginLevel(std::vector<XmlCursor>& levels, const char* text, long length) {
  XmlCursor& cursor = levels.emplace_back();
  char number[24];
  const auto end = std::to_chars(number, number + sizeof number, cursor.sequence).ptr;
  TraceLine("parse node: ", std::string_view(number, static_cast<std::size_t>(end - number)));
  TraceLine("");
  cursor.text = text;
  cursor.length = length;
  cursor.position = 0;
}

bool CXmlParser::FindNextElement(XmlCursor& cursor) const {
  const std::string_view text(cursor.text, static_cast<std::size_t>(cursor.length));
  const long p = cursor.position;
  cursor.tag_start = cursor.tag_end = cursor.closing_start = cursor.closing_end = p;

  const std::size_t open = text.find('<', static_cast<std::size_t>(p));
  if (open == std::string_view::npos) return false;
  cursor.tag_start = static_cast<long>(open);
  const std::size_t close = text.find('>', open);
  if (close == std::string_view::npos) return false;
  cursor.tag_end = static_cast<long>(close);  // always after the "<"

  const bool self_closing = text[close - 1] == '/';
  const long tag_last = self_closing ? cursor.tag_end - 2 : cursor.tag_end - 1;
  cursor.name_start = cursor.tag_start + 1;
  cursor.name_end = tag_last;
  const std::size_t blank = RangeText(text, cursor.name_start, cursor.name_end).find(' ');
  if (blank != std::string_view::npos) cursor.name_end = cursor.name_start + static_cast<long>(blank) - 1;

  cursor.attribute_start = cursor.attribute_end = -1;
  const long d = RangeLength(cursor.tag_start, cursor.tag_end) - RangeLength(cursor.name_start, cursor.name_end);
  if (d < 0 || d > 3) {
    cursor.attribute_start = cursor.name_end + 2;
    cursor.attribute_end = tag_last;
  }

  cursor.content_start = cursor.content_end = -1;
  if (self_closing) {
    cursor.position = cursor.tag_end + 1;
    return true;
  }

  // The full name, not the cut working text, so that an over-long name still
  // finds its closing tag.
  std::string closing_tag = "</";
  closing_tag += RangeText(text, cursor.name_start, cursor.name_end);
  closing_tag += '>';
  const std::size_t closing = text.find(closing_tag, close);
  if (closing == std::string_view::npos) return false;
  cursor.closing_start = static_cast<long>(closing);
  cursor.closing_end = static_cast<long>(closing + closing_tag.size());
  cursor.content_start = cursor.tag_end + 1;
  cursor.content_end = cursor.closing_start - 1;

  const std::size_t next = text.find('<', static_cast<std::size_t>(cursor.closing_end));
  cursor.position = next == std::string_view::npos ? cursor.closing_end : static_cast<long>(next);
  return true;
}

void CXmlParser::ReportElement(const XmlCursor& cursor, std::vector<XmlCursor>& levels) {
  const std::string_view text(cursor.text, static_cast<std::size_t>(cursor.length));
  const FixedText<kNameText> name(RangeText(text, cursor.name_start, cursor.name_end));
  const FixedText<kAttributeText> attributes(RangeText(text, cursor.attribute_start, cursor.attribute_end));
  const std::string_view content = RangeText(text, cursor.content_start, cursor.content_end);

  if (content.find('<') == std::string_view::npos) {
    ElementFound(name.c_str(), FixedText<kValueText>(content).c_str(), attributes.c_str());
    return;
  }
  NodeFound(name.c_str(), attributes.c_str());
  if (StartsWithCdata(content)) {
    ElementFound(name.c_str(), FixedText<kValueText>(CdataText(content)).c_str(), attributes.c_str());
  }
  BeginLevel(levels, content.data(), static_cast<long>(content.size()));
}

void CXmlParser::NodeFound(const char* name, const char* attributes) {
  if (*name == '\0') return;
  TraceLine("Found Node: ");
  TraceLine("name: ", name);
  if (*attributes != '\0') TraceLine("attributes: ", attributes);
  AddEntry(name, "", attributes);
  TraceLine("");
}

void CXmlParser::ElementFound(const char* name, const char* value, const char* attributes) {
  if (*name == '\0') return;
  TraceLine("Found Element: ");
  TraceLine("name: ", name);
  if (*value != '\0') TraceLine("value: ", value);
  if (*attributes != '\0') TraceLine("attributes: ", attributes);
  AddEntry(name, value, attributes);
  TraceLine("");
}

// Splits the attribute text at its first "=": the name before it, the value
// (quotes kept) after it.
void CXmlParser::AddEntry(const char* name, const char* value, const char* attributes) {
  const std::string_view text(attributes);
  const std::size_t equals = text.find('=');
  const FixedText<kAttributePartText> attribute_name(text.substr(0, equals));
  const FixedText<kAttributePartText> attribute_value(
      equals == std::string_view::npos ? std::string_view() : text.substr(equals + 1));
  list_->AddElement(name, value, attribute_name.c_str(), attribute_value.c_str());
}

}  // namespace vordex
