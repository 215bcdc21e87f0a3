#include "declaration/xml_parser.h"

#include "declaration/keyed_hash.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <iostream>
#include <mutex>
#include <new>
#include <optional>

#include <sanitizer/asan_interface.h>

namespace vordex {

namespace {

// Entries and their texts are packed in blocks of this many bytes; the
// largest entry (a header and four full texts) is far smaller.
constexpr std::size_t kBlockSize = 64 * 1024;
// Entries start at multiples of this, as their header needs.
constexpr std::size_t kEntryAlignment = alignof(XmlElement);

// The largest entry: its header and four texts at full capacity.
constexpr std::size_t kLargestEntry = sizeof(XmlElement) + XmlElement::kNameCapacity + XmlElement::kValueCapacity +
                                      XmlElement::kAttributeNameCapacity + XmlElement::kAttributeValueCapacity;
static_assert(kLargestEntry <= kBlockSize && kLargestEntry <= UINT16_MAX, "an entry fits a block and its offsets");

// Released blocks kept for later lists: room for the largest declaration
// (4 annexes of 1,995 rows, about 170,000 entries of mostly short texts).
constexpr std::size_t kPooledBlockLimit = 256;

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
static_assert(kNameText <= XmlElement::kNameCapacity && kValueText <= XmlElement::kValueCapacity &&
                  kAttributePartText <= XmlElement::kAttributeNameCapacity &&
                  kAttributePartText <= XmlElement::kAttributeValueCapacity,
              "the working texts fit the entry's fields");

constexpr std::string_view kFoundNode = "Found Node: ";
constexpr std::string_view kFoundElement = "Found Element: ";

constexpr std::string_view kCdataStart = "<![CDATA[";
constexpr std::size_t kCdataEndLength = 3;  // "]]>"

std::atomic<long> g_next_cursor_sequence{0};

// `text` as a working text of `capacity` characters (terminator included)
// holds it: cut to capacity - 1 characters, and, like every C text, ended at
// its first zero byte.
std::string_view CutText(std::string_view text, std::size_t capacity) {
  if (text.empty()) return {};
  return std::string_view(text.data(), strnlen(text.data(), std::min(text.size(), capacity - 1)));
}

// A C text (null: empty) as a view of at most capacity - 1 characters.
std::string_view CutText(const char* text, std::size_t capacity) {
  return text == nullptr ? std::string_view() : std::string_view(text, strnlen(text, capacity - 1));
}

// Writes `text` and its terminator at `at` bytes from `base`; gives the
// position after the terminator.
std::size_t WriteText(std::byte* base, std::size_t at, std::string_view text) {
  char* out = reinterpret_cast<char*>(base) + at;
  if (!text.empty()) std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return at + text.size() + 1;
}

// Position of the first "</" + name + ">" at or after `from`, or npos.
std::size_t FindClosingTag(std::string_view text, std::string_view name, std::size_t from) {
  // A leaf's closing tag is mostly at the first "<" after its start tag: try
  // a few "<" first, then search the rest of the text (the content of an
  // element with children) with skips.
  constexpr int kQuickTries = 4;
  const std::size_t tag_size = name.size() + 3;
  auto is_closing_tag = [&](std::size_t at) {
    return text[at + 1] == '/' && text[at + tag_size - 1] == '>' && text.compare(at + 2, name.size(), name) == 0;
  };
  for (int tries = 0; tries < kQuickTries; ++tries) {
    if (from >= text.size() || text.size() - from < tag_size) return std::string_view::npos;
    const void* open = std::memchr(text.data() + from, '<', text.size() - from - tag_size + 1);
    if (open == nullptr) return std::string_view::npos;
    const std::size_t at = static_cast<std::size_t>(static_cast<const char*>(open) - text.data());
    if (is_closing_tag(at)) return at;
    from = at + 1;
  }
  std::string tag = "</";
  tag += name;
  tag += '>';
  const void* found = memmem(text.data() + from, text.size() - from, tag.data(), tag.size());
  return found == nullptr ? std::string_view::npos : static_cast<std::size_t>(static_cast<const char*>(found) - text.data());
}

// The text of the range (a, b) of `text`: characters a to b when a >= 0,
// b >= 0 and b >= a, otherwise empty.
// A range that runs past the end of `text` is cut there.
inline std::string_view RangeText(std::string_view text, long a, long b) {
  if (a < 0 || b < 0 || b < a || static_cast<std::size_t>(a) >= text.size()) return {};
  const std::size_t last = std::min(static_cast<std::size_t>(b), text.size() - 1);
  return std::string_view(text.data() + a, last - static_cast<std::size_t>(a) + 1);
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

// The lookup tables' hash: keyed with the process's secret key, so that no
// document can choose names or attributes that pile up in one place of a table.
std::size_t KeyHash(std::string_view first, std::string_view second) {
  // The key's texts, with a zero between them, hashed in one pass; long ones
  // (lookups by texts longer than any entry's) piece by piece, to the same value.
  char joined[XmlElement::kNameCapacity + XmlElement::kValueCapacity + 2];
  if (first.size() + second.size() + 1 <= sizeof joined) {
    if (!first.empty()) std::memcpy(joined, first.data(), first.size());
    joined[first.size()] = '\0';
    if (!second.empty()) std::memcpy(joined + first.size() + 1, second.data(), second.size());
    return static_cast<std::size_t>(
        SipHash13(ProcessHashKey(), std::string_view(joined, first.size() + 1 + second.size())));
  }
  SipHasher hasher(ProcessHashKey());
  hasher.Add(first);
  hasher.Add(static_cast<unsigned char>(0));
  hasher.Add(second);
  return static_cast<std::size_t>(hasher.Finish());
}

using EntryBlock = std::unique_ptr<std::byte[]>;

// Entry blocks of released lists, kept for the lists that follow: a document
// then fills memory that is already mapped instead of faulting in fresh pages
// for every entry. Kept blocks are poisoned for AddressSanitizer, so that an
// entry used after its list was released is still reported.
class EntryBlockPool {
 public:
  // Never destroyed: lists may still be released while the program ends.
  static EntryBlockPool& Instance() {
    static EntryBlockPool* const pool = new EntryBlockPool;
    return *pool;
  }

  // A kept block, or none.
  EntryBlock Take() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (blocks_.empty()) return nullptr;
    EntryBlock block = std::move(blocks_.back());
    blocks_.pop_back();
    ASAN_UNPOISON_MEMORY_REGION(block.get(), kBlockSize);
    return block;
  }

  // Keeps as many of `blocks` as the limit allows and releases the others.
  void Give(std::vector<EntryBlock>& blocks) {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      while (!blocks.empty() && blocks_.size() < kPooledBlockLimit) {
        ASAN_POISON_MEMORY_REGION(blocks.back().get(), kBlockSize);
        blocks_.push_back(std::move(blocks.back()));
        blocks.pop_back();
      }
    }
    blocks.clear();
  }

 private:
  EntryBlockPool() = default;

  std::mutex mutex_;
  std::vector<EntryBlock> blocks_;
};

}  // namespace

// ---------------------------------------------------------------------------
// XmlClosingTags

// The closing tags of a document, found in one pass, so that every element's
// closing tag is found without searching the text again: searching each
// element's content takes time in the square of the nesting depth.
//
// A closing tag "</N>" of an element is searched for by the element's name N,
// which never holds a ">" (the start tag ends at its first ">"). So each "</"
// at position p can only be the closing tag of the name that runs from p + 2
// to the next ">": one candidate per "</". Candidates are grouped by a
// polynomial hash of that name (modulo 2^61 - 1, with a secret base, so that
// no document can choose names that share a hash); the names of all
// candidates ending at one ">" are suffixes of the same text and are hashed
// together from that ">" back to the first "</" before it, so the pass is
// linear in the document.
//
// Elements are met in document order, so the searches of one name start ever
// later: each group keeps the first candidate not yet passed.
//
// The same pass notes each start tag as the scanner will mostly meet it (the
// first "<" after a ">", a name up to the first blank, neither self-closing
// nor a leaf closed at once) and answers its search before the scan begins, walking the start tags in
// document order: a document of many different names then spends its table
// look-ups in a loop that fetches the table's lines ahead, instead of one
// look-up waiting for memory per element. Searches for other tags go through
// the groups as before.
class XmlClosingTags {
 public:
  static constexpr std::size_t kFallBack = static_cast<std::size_t>(-2);

  explicit XmlClosingTags(std::string_view document);

  // Position of the first "</name>" that starts at or after `from` and ends at
  // or before `end` (positions in the document); npos when there is none;
  // kFallBack when this index cannot answer (the caller searches the text).
  std::size_t Find(std::string_view name, std::size_t from, std::size_t end);

 private:
  static constexpr std::uint64_t kModulus = (std::uint64_t{1} << 61) - 1;
  static constexpr std::uint32_t kNone = static_cast<std::uint32_t>(-1);
  static constexpr std::uint32_t kPassed = kNone - 1;  // a group whose candidates are all passed
  // How many look-ups ahead the table's lines are fetched.
  static constexpr std::size_t kAhead = 16;

  struct Group {
    std::uint64_t hash = 0;
    std::uint32_t first = kNone;  // the first candidate not yet passed, kPassed; kNone: a free place
    // While candidates are added, the last one; while start tags are
    // answered, the first candidate not yet passed by them.
    std::uint32_t last = kNone;
  };

  // A start tag noted by the pass.
  struct StartTag {
    std::uint32_t end;        // its ">"
    std::uint32_t name_at;    // its name
    std::uint32_t name_size;
    std::uint32_t answer;     // the first candidate of its name after `end`, or kNone
  };

  static std::uint64_t MultiplyModulo(std::uint64_t a, std::uint64_t b) {
    const unsigned __int128 product = static_cast<unsigned __int128>(a) * b;
    std::uint64_t sum = static_cast<std::uint64_t>(product & kModulus) + static_cast<std::uint64_t>(product >> 61);
    if (sum >= kModulus) sum -= kModulus;
    return sum;
  }
  // The hash of a name is the sum of its bytes' digits (1..256, so that zero
  // bytes count) times powers of the base, the first byte's power 0: the
  // hash of a name with `c` put in front of it.
  std::uint64_t Next(std::uint64_t hash, char c) const {
    std::uint64_t next = MultiplyModulo(hash, base_) + static_cast<unsigned char>(c) + 1;
    if (next >= kModulus) next -= kModulus;
    return next;
  }
  std::uint64_t NameHash(std::string_view name) const;
  std::size_t Home(std::uint64_t hash) const {
    return static_cast<std::size_t>((hash * 0x9e3779b97f4a7c15ull) >> (64 - table_bits_));
  }
  void FetchAhead(std::uint64_t hash) const { __builtin_prefetch(&groups_[Home(hash)]); }
  Group* FindGroup(std::uint64_t hash);
  // Links candidate `candidate` into the group of `hash`.
  void Add(std::uint32_t candidate, std::uint64_t hash);
  void Grow();
  // Notes the start tag from the "<" at `open` to the ">" at `close` (the
  // first "<" after the previous ">") if the scanner will search its closing tag.
  void NoteStartTag(std::size_t open, std::size_t close, std::vector<std::uint64_t>& hashes);

  std::string_view document_;
  std::uint64_t base_;
  bool usable_ = true;  // false for documents whose positions do not fit 32 bits
  std::vector<std::uint32_t> position_;  // of each candidate, in document order
  std::vector<std::uint32_t> next_;      // the next candidate of the same name, or kNone
  std::vector<Group> groups_;            // open addressing, linear probing
  std::size_t group_count_ = 0;
  int table_bits_ = 0;
  std::size_t last_from_ = 0;
  std::vector<StartTag> start_tags_;  // in document order
  std::size_t next_start_tag_ = 0;    // the first not yet passed by the searches
};

XmlClosingTags::XmlClosingTags(std::string_view document) : document_(document) {
  base_ = (ProcessHashKey().k1 % (kModulus - 1024)) + 512;
  if (document.size() >= kPassed) {
    usable_ = false;
    return;
  }
  std::vector<std::uint64_t> candidate_hashes;
  std::vector<std::uint64_t> start_hashes;
  std::size_t segment_start = 0;  // just after the previous ">"
  for (;;) {
    const void* found = std::memchr(document.data() + segment_start, '>', document.size() - segment_start);
    if (found == nullptr) break;
    const std::size_t close = static_cast<std::size_t>(static_cast<const char*>(found) - document.data());
    // The first "</" before this ">": the names of the candidates are the
    // texts from each "</" on to the ">". The first "<" may start a tag.
    std::size_t first = close;
    for (std::size_t at = segment_start; at + 1 < close;) {
      const void* open = std::memchr(document.data() + at, '<', close - 1 - at);
      if (open == nullptr) break;
      const bool first_open = at == segment_start;
      at = static_cast<std::size_t>(static_cast<const char*>(open) - document.data());
      if (first_open && document[at + 1] != '/') NoteStartTag(at, close, start_hashes);
      if (document[at + 1] == '/') {
        first = at;
        break;
      }
      ++at;
    }
    if (first < close) {
      // Each name's hash from the one after it, walking back from the ">";
      // the candidates before one ">" are put in document order.
      const std::size_t segment_candidates = position_.size();
      std::uint64_t hash = 0;
      for (std::size_t i = close;; --i) {
        if (document[i - 2] == '<' && document[i - 1] == '/') {
          position_.push_back(static_cast<std::uint32_t>(i - 2));
          candidate_hashes.push_back(hash);
        }
        if (i - 2 == first) break;
        hash = Next(hash, document[i - 1]);
      }
      std::reverse(position_.begin() + static_cast<std::ptrdiff_t>(segment_candidates), position_.end());
      std::reverse(candidate_hashes.begin() + static_cast<std::ptrdiff_t>(segment_candidates), candidate_hashes.end());
    }
    segment_start = close + 1;
  }

  // Group the candidates, in document order, so that each group's chain is.
  next_.assign(position_.size(), kNone);
  table_bits_ = 6;
  groups_.assign(std::size_t{1} << table_bits_, Group{});
  for (std::size_t i = 0; i < candidate_hashes.size(); ++i) {
    if (i + kAhead < candidate_hashes.size()) FetchAhead(candidate_hashes[i + kAhead]);
    Add(static_cast<std::uint32_t>(i), candidate_hashes[i]);
  }
  candidate_hashes = {};

  // Answer the start tags, in document order, each group's chain walked once.
  for (Group& group : groups_) group.last = group.first;
  for (std::size_t i = 0; i < start_tags_.size(); ++i) {
    if (i + kAhead < start_tags_.size()) FetchAhead(start_hashes[i + kAhead]);
    StartTag& tag = start_tags_[i];
    Group& group = *FindGroup(start_hashes[i]);
    if (group.first == kNone) continue;  // no closing tag of its name
    std::uint32_t candidate = group.last;
    while (candidate != kNone && position_[candidate] < tag.end) candidate = next_[candidate];
    group.last = candidate;
    tag.answer = candidate;
  }
}

void XmlClosingTags::NoteStartTag(std::size_t open, std::size_t close, std::vector<std::uint64_t>& hashes) {
  if (document_[close - 1] == '/') return;  // self-closing
  const std::size_t name_at = open + 1;
  std::size_t name_end = name_at;
  while (name_end < close && document_[name_end] != ' ') ++name_end;
  if (name_end == name_at) return;
  // A leaf's closing tag at the first "<" after the start tag: the scanner
  // sees it there and searches nothing.
  const std::string_view name = document_.substr(name_at, name_end - name_at);
  std::size_t at = close + 1;
  while (at < document_.size() && document_[at] != '<') ++at;
  if (document_.size() - at >= name.size() + 3 && document_[at + 1] == '/' && document_[at + 2 + name.size()] == '>' &&
      document_.compare(at + 2, name.size(), name) == 0)
    return;
  start_tags_.push_back(StartTag{static_cast<std::uint32_t>(close), static_cast<std::uint32_t>(name_at),
                                 static_cast<std::uint32_t>(name.size()), kNone});
  hashes.push_back(NameHash(name));
}

std::uint64_t XmlClosingTags::NameHash(std::string_view name) const {
  std::uint64_t hash = 0;
  for (auto it = name.rbegin(); it != name.rend(); ++it) hash = Next(hash, *it);
  return hash;
}

XmlClosingTags::Group* XmlClosingTags::FindGroup(std::uint64_t hash) {
  const std::size_t mask = groups_.size() - 1;
  for (std::size_t i = Home(hash);; i = (i + 1) & mask) {
    Group& group = groups_[i];
    if (group.first == kNone || group.hash == hash) return &group;
  }
}

void XmlClosingTags::Add(std::uint32_t candidate, std::uint64_t hash) {
  if (2 * (group_count_ + 1) > groups_.size()) Grow();
  Group& group = *FindGroup(hash);
  if (group.first == kNone) {
    group = Group{hash, candidate, candidate};
    ++group_count_;
  } else {
    next_[group.last] = candidate;
    group.last = candidate;
  }
}

void XmlClosingTags::Grow() {
  std::vector<Group> old = std::move(groups_);
  ++table_bits_;
  groups_.assign(std::size_t{1} << table_bits_, Group{});
  for (const Group& group : old) {
    if (group.first != kNone) *FindGroup(group.hash) = group;
  }
}

std::size_t XmlClosingTags::Find(std::string_view name, std::size_t from, std::size_t end) {
  if (!usable_ || from < last_from_) return kFallBack;
  last_from_ = from;
  while (next_start_tag_ < start_tags_.size() && start_tags_[next_start_tag_].end < from) ++next_start_tag_;
  std::uint32_t candidate = kNone;
  if (next_start_tag_ < start_tags_.size() && start_tags_[next_start_tag_].end == from &&
      name.data() == document_.data() + start_tags_[next_start_tag_].name_at &&
      name.size() == start_tags_[next_start_tag_].name_size) {
    candidate = start_tags_[next_start_tag_].answer;
  } else {
    Group& group = *FindGroup(NameHash(name));
    if (group.first == kNone || group.first == kPassed) return std::string_view::npos;
    candidate = group.first;
    while (candidate != kNone && position_[candidate] < from) candidate = next_[candidate];
    group.first = candidate == kNone ? kPassed : candidate;
  }
  if (candidate == kNone) return std::string_view::npos;
  const std::size_t at = position_[candidate];
  if (at + name.size() + 3 > end) return std::string_view::npos;
  // The hash only groups names: confirm the text itself.
  if (document_.compare(at + 2, name.size(), name) != 0 || document_[at + 2 + name.size()] != '>') return kFallBack;
  return at;
}

// ---------------------------------------------------------------------------
// CXmlElementList

namespace {

// Lookups by name or attribute are few, for fixed keys: the first ones are
// answered by a scan of the list from the head, so that a document pays
// nothing for tables it is never asked about. Once lookups keep coming (more
// than kScannedLookups, or scans that have visited the list
// kScannedEntriesPerEntry times over), the table is built in one pass and
// answers the rest. Either way the work stays linear in the list.
constexpr std::size_t kScannedLookups = 32;
constexpr std::size_t kScannedEntriesPerEntry = 4;

// The name and the attribute name of an entry, from where its texts start.
std::string_view EntryName(const XmlElement* entry) {
  return std::string_view(entry->GetName(), static_cast<std::size_t>(entry->GetValue() - entry->GetName() - 1));
}
std::string_view EntryAttributeName(const XmlElement* entry) {
  return std::string_view(entry->GetAttributeName(),
                          static_cast<std::size_t>(entry->GetAttributeValue() - entry->GetAttributeName() - 1));
}

// Whether the C text `text` is `expected` (which holds no zero byte).
bool HoldsText(const char* text, std::string_view expected) {
  return std::strncmp(text, expected.data(), expected.size()) == 0 && text[expected.size()] == '\0';
}

}  // namespace

bool CXmlElementList::Index::SameKey(const Slot& slot, std::string_view first, std::string_view second) const {
  if (slot.first_size != first.size() || slot.second_size != second.size()) return false;
  const std::string_view key(keys_.data() + slot.key_at, first.size() + second.size());
  return key.substr(0, first.size()) == first && key.substr(first.size()) == second;
}

const XmlElement* CXmlElementList::Index::Find(std::string_view first, std::string_view second) const {
  if (slots_.empty()) return nullptr;
  const std::size_t hash = KeyHash(first, second);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    if (slot.entry == nullptr) return nullptr;
    if (slot.hash == hash && SameKey(slot, first, second)) return slot.entry;
  }
}

void CXmlElementList::Index::Put(XmlElement* entry, std::string_view first, std::string_view second,
                                 bool replace) {
  // Runs of entries with the same key (the boxes' name) skip the hashing.
  if (last_put_ != nullptr && SameKey(*last_put_, first, second)) {
    if (replace) last_put_->entry = entry;
    return;
  }
  if (2 * (used_ + 1) > slots_.size()) Grow();
  const std::size_t hash = KeyHash(first, second);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.entry == nullptr) {
      if (keys_.size() + first.size() + second.size() > UINT32_MAX) throw std::bad_alloc();
      slot = Slot{hash, entry, static_cast<std::uint32_t>(keys_.size()), static_cast<unsigned char>(first.size()),
                  static_cast<unsigned char>(second.size())};
      keys_.append(first);
      keys_.append(second);
      ++used_;
      last_put_ = &slot;
      return;
    }
    if (slot.hash == hash && SameKey(slot, first, second)) {
      if (replace) slot.entry = entry;
      last_put_ = &slot;
      return;
    }
  }
}

void CXmlElementList::Index::Grow() {
  last_put_ = nullptr;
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
  keys_.clear();
  keys_.shrink_to_fit();
  used_ = 0;
  last_put_ = nullptr;
  built = false;
  scans = 0;
  scanned = 0;
}

CXmlElementList::CXmlElementList() = default;

CXmlElementList::~CXmlElementList() { Clear(); }

XmlElement* CXmlElementList::NewEntry(std::size_t size) {
  size = (size + kEntryAlignment - 1) / kEntryAlignment * kEntryAlignment;
  if (blocks_.empty() || kBlockSize - used_in_last_block_ < size) {
    EntryBlock block = EntryBlockPool::Instance().Take();
    blocks_.push_back(block ? std::move(block) : EntryBlock(new std::byte[kBlockSize]));
    used_in_last_block_ = 0;
  }
  std::byte* at = blocks_.back().get() + used_in_last_block_;
  used_in_last_block_ += size;
  return new (at) XmlElement;
}

void CXmlElementList::AddElement(const char* name, const char* value, const char* attribute_name,
                                 const char* attribute_value) {
  Append(CutText(name, XmlElement::kNameCapacity), CutText(value, XmlElement::kValueCapacity),
         CutText(attribute_name, XmlElement::kAttributeNameCapacity),
         CutText(attribute_value, XmlElement::kAttributeValueCapacity));
}

void CXmlElementList::Append(std::string_view name, std::string_view value, std::string_view attribute_name,
                             std::string_view attribute_value) {
  XmlElement* entry =
      NewEntry(sizeof(XmlElement) + name.size() + value.size() + attribute_name.size() + attribute_value.size() + 4);
  std::byte* const base = reinterpret_cast<std::byte*>(entry);
  std::size_t at = sizeof(XmlElement);
  entry->name_at_ = static_cast<std::uint16_t>(at);
  at = WriteText(base, at, name);
  entry->value_at_ = static_cast<std::uint16_t>(at);
  at = WriteText(base, at, value);
  entry->attribute_name_at_ = static_cast<std::uint16_t>(at);
  at = WriteText(base, at, attribute_name);
  entry->attribute_value_at_ = static_cast<std::uint16_t>(at);
  WriteText(base, at, attribute_value);
  entry->next_ = head_;
  head_ = entry;
  ++size_;
  // The newest entry answers every lookup for its keys.
  if (by_name_.built) by_name_.Put(entry, name, {});
  const int code = attribute_name == "ID" ? DirectBoxCode(attribute_value) : -1;
  if (code < 0) {
    if (by_attribute_.built) by_attribute_.Put(entry, attribute_name, attribute_value);
    return;
  }
  // Box codes mostly come in rising order: grow the table by doubling.
  if (boxes_.size() <= static_cast<std::size_t>(code))
    boxes_.resize(std::max(static_cast<std::size_t>(code) + 1, 2 * boxes_.size()), nullptr);
  boxes_[code] = entry;
}

bool CXmlElementList::ScanNext(Index& index) const {
  if (index.built || index.scans >= kScannedLookups || index.scanned > kScannedEntriesPerEntry * size_ + 1024)
    return false;
  ++index.scans;
  return true;
}

void CXmlElementList::BuildNameIndex() const {
  by_name_.built = true;
  for (XmlElement* entry = head_; entry != nullptr; entry = entry->next_)
    by_name_.Put(entry, EntryName(entry), {}, /*replace=*/false);
}

void CXmlElementList::BuildAttributeIndex() const {
  by_attribute_.built = true;
  for (XmlElement* entry = head_; entry != nullptr; entry = entry->next_) {
    const std::string_view attribute_name = EntryAttributeName(entry);
    const std::string_view attribute_value = entry->GetAttributeValue();
    if (attribute_name == "ID" && DirectBoxCode(attribute_value) >= 0) continue;  // in boxes_
    by_attribute_.Put(entry, attribute_name, attribute_value, /*replace=*/false);
  }
}

const XmlElement* CXmlElementList::FindByName(const char* name) const {
  if (name == nullptr) return nullptr;
  const std::string_view key(name);
  if (ScanNext(by_name_)) {
    for (const XmlElement* entry = head_; entry != nullptr; entry = entry->next_) {
      ++by_name_.scanned;
      if (EntryName(entry) == key) return entry;
    }
    return nullptr;
  }
  if (!by_name_.built) BuildNameIndex();
  return by_name_.Find(key, {});
}

const XmlElement* CXmlElementList::FindByAttribute(const char* attribute_name,
                                                   const char* attribute_value) const {
  if (attribute_name == nullptr || attribute_value == nullptr) return nullptr;
  const int code = std::strcmp(attribute_name, "ID") == 0 ? DirectBoxCode(attribute_value) : -1;
  if (code < 0) {
    const std::string_view name(attribute_name);
    const std::string_view value(attribute_value);
    if (ScanNext(by_attribute_)) {
      for (const XmlElement* entry = head_; entry != nullptr; entry = entry->next_) {
        ++by_attribute_.scanned;
        if (EntryAttributeName(entry) == name && HoldsText(entry->GetAttributeValue(), value)) return entry;
      }
      return nullptr;
    }
    if (!by_attribute_.built) BuildAttributeIndex();
    return by_attribute_.Find(name, value);
  }
  return static_cast<std::size_t>(code) < boxes_.size() ? boxes_[code] : nullptr;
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
  EntryBlockPool::Instance().Give(blocks_);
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
  closing_tags_ = std::make_unique<XmlClosingTags>(text_);

  TraceLine("----- parse document -----");
  TraceLine(text_.c_str());
  TraceLine("");
  TraceLine("----- start parsing -----");
  TraceLine("");

  // The levels of the document are scanned with an explicit stack, so that
  // deep nesting cannot exhaust the call stack. Each level goes on with its
  // next sibling once the levels below it are finished. The stack keeps only
  // where each level goes on; one cursor, the first level's, scans them all.
  std::vector<Level> levels;
  XmlCursor cursor = BeginLevel(levels, text_.data(), length);
  while (!levels.empty()) {
    Level& level = levels.back();
    cursor.text = level.first;
    cursor.length = level.second;
    cursor.position = 0;
    if (cursor.text == nullptr || cursor.length < 1 || !FindNextElement(cursor)) {
      levels.pop_back();
      continue;
    }
    const std::optional<std::string_view> children = ReportElement(cursor);
    level.first += cursor.position;
    level.second -= cursor.position;
    if (children) BeginLevel(levels, children->data(), static_cast<long>(children->size()));
  }
  closing_tags_.reset();
  return true;
}

XmlCursor CXmlParser::BeginLevel(std::vector<Level>& levels, const char* text, long length) {
  XmlCursor cursor;  // takes the level's number
  if (trace_ != nullptr) {
    char number[24];
    const auto end = std::to_chars(number, number + sizeof number, cursor.sequence).ptr;
    TraceLine("parse node: ", std::string_view(number, static_cast<std::size_t>(end - number)));
    TraceLine("");
  }
  levels.emplace_back(text, length);
  cursor.text = text;
  cursor.length = length;
  cursor.position = 0;
  return cursor;
}

bool CXmlParser::FindNextElement(XmlCursor& cursor) {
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
  const std::string_view name = RangeText(text, cursor.name_start, cursor.name_end);
  // A leaf's closing tag is mostly at the first "<" after its start tag, the
  // earliest place any closing tag can stand; otherwise the closing tags of
  // the document tell.
  std::size_t closing = text.find('<', close);
  const std::size_t tag_size = name.size() + 3;
  if (closing == std::string_view::npos || text.size() - closing < tag_size || text[closing + 1] != '/' ||
      text[closing + tag_size - 1] != '>' || text.compare(closing + 2, name.size(), name) != 0) {
    const std::size_t offset = static_cast<std::size_t>(cursor.text - text_.data());
    closing = closing_tags_->Find(name, offset + close, offset + text.size());
    if (closing == XmlClosingTags::kFallBack) {
      closing = FindClosingTag(text, name, close);
    } else if (closing != std::string_view::npos) {
      closing -= offset;
    }
  }
  if (closing == std::string_view::npos) return false;
  cursor.closing_start = static_cast<long>(closing);
  cursor.closing_end = static_cast<long>(closing + name.size() + 3);
  cursor.content_start = cursor.tag_end + 1;
  cursor.content_end = cursor.closing_start - 1;

  const std::size_t next = text.find('<', static_cast<std::size_t>(cursor.closing_end));
  cursor.position = next == std::string_view::npos ? cursor.closing_end : static_cast<long>(next);
  return true;
}

std::optional<std::string_view> CXmlParser::ReportElement(const XmlCursor& cursor) {
  const std::string_view text(cursor.text, static_cast<std::size_t>(cursor.length));
  const std::string_view name = CutText(RangeText(text, cursor.name_start, cursor.name_end), kNameText);
  const std::string_view attributes =
      CutText(RangeText(text, cursor.attribute_start, cursor.attribute_end), kAttributeText);
  const std::string_view content = RangeText(text, cursor.content_start, cursor.content_end);

  if (content.find('<') == std::string_view::npos) {
    EntryFound(kFoundElement, name, CutText(content, kValueText), attributes);
    return std::nullopt;
  }
  EntryFound(kFoundNode, name, {}, attributes);
  if (StartsWithCdata(content)) EntryFound(kFoundElement, name, CutText(CdataText(content), kValueText), attributes);
  return content;
}

// An element with children is reported as a node, a leaf or a CDATA text as
// an element; the value of a node is empty.
void CXmlParser::EntryFound(std::string_view heading, std::string_view name, std::string_view value,
                            std::string_view attributes) {
  if (name.empty()) return;
  if (trace_ != nullptr) {
    TraceLine(heading);
    TraceLine("name: ", name);
    if (!value.empty()) TraceLine("value: ", value);
    if (!attributes.empty()) TraceLine("attributes: ", attributes);
    TraceLine("");
  }
  AddEntry(name, value, attributes);
}

// Splits the attribute text at its first "=": the name before it, the value
// (quotes kept) after it, each cut to its working text.
void CXmlParser::AddEntry(std::string_view name, std::string_view value, std::string_view attributes) {
  const std::size_t equals = attributes.find('=');
  const std::string_view attribute_name = attributes.substr(0, std::min(equals, kAttributePartText - 1));
  const std::string_view attribute_value =
      equals == std::string_view::npos ? std::string_view() : attributes.substr(equals + 1, kAttributePartText - 1);
  list_->Append(name, value, attribute_name, attribute_value);
}

}  // namespace vordex
