#pragma once

#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vordex {

// One entry of the reader's flat list: four NUL-terminated texts, each cut at
// its capacity. Entries are made by the list only: an entry is a small header
// followed at once by its texts and their terminators, packed in the list's
// blocks, so that an entry takes the room of its texts and not of their
// capacities.
class XmlElement {
 public:
  static constexpr std::size_t kNameCapacity = 50;
  static constexpr std::size_t kValueCapacity = 150;
  static constexpr std::size_t kAttributeNameCapacity = 50;
  static constexpr std::size_t kAttributeValueCapacity = 50;

  const char* GetName() const { return Text(name_at_); }
  const char* GetValue() const { return Text(value_at_); }
  const char* GetAttributeName() const { return Text(attribute_name_at_); }
  const char* GetAttributeValue() const { return Text(attribute_value_at_); }
  const XmlElement* Next() const { return next_; }

 private:
  friend class CXmlElementList;
  XmlElement() = default;
  const char* Text(std::uint16_t at) const { return reinterpret_cast<const char*>(this) + at; }

  XmlElement* next_ = nullptr;
  // Where each text starts, counted from the entry's first byte.
  std::uint16_t name_at_ = 0;
  std::uint16_t value_at_ = 0;
  std::uint16_t attribute_name_at_ = 0;
  std::uint16_t attribute_value_at_ = 0;
};

// The parsed document: entries in reverse document order (newest at the head).
// Every lookup answers as a scan from the head would: the last matching
// element of the document. Lookups are const but may build a lookup table:
// a list is read by one thread at a time.
class CXmlElementList {
 public:
  CXmlElementList();
  ~CXmlElementList();
  CXmlElementList(const CXmlElementList&) = delete;
  CXmlElementList& operator=(const CXmlElementList&) = delete;

  // Copies the four texts (cut at the entry's capacities) into a new entry at
  // the head. A null text is taken as empty.
  void AddElement(const char* name, const char* value, const char* attribute_name,
                  const char* attribute_value);
  const XmlElement* FindByName(const char* name) const;
  const XmlElement* FindByAttribute(const char* attribute_name, const char* attribute_value) const;
  // The same answer as FindByAttribute("ID", "\"box_code\""), in constant time.
  const XmlElement* FindBox(int box_code) const;
  void Clear();

  const XmlElement* Head() const { return head_; }
  std::size_t Size() const { return size_; }

 private:
  // Maps a key (one or two texts of an entry) to the newest entry with it:
  // open addressing over a power-of-two table, linear probing, positions
  // from a keyed hash. Each slot keeps the key's full hash, so that texts are
  // compared only on a likely match, and where its texts stand in the
  // index's own copy of the keys, so that a comparison never reaches into
  // the entries.
  class Index {
   public:
    const XmlElement* Find(std::string_view first, std::string_view second) const;
    // Stores `entry` under its key (`first`, `second`: its own texts); an
    // entry already there stays when `replace` is false.
    void Put(XmlElement* entry, std::string_view first, std::string_view second, bool replace = true);
    void Clear();

    // Whether the table holds every entry of the list; until then lookups
    // scan the list (see xml_parser.cpp).
    bool built = false;
    // Lookups answered by a scan, and the entries they visited.
    std::size_t scans = 0;
    std::size_t scanned = 0;

   private:
    struct Slot {
      std::size_t hash = 0;
      XmlElement* entry = nullptr;
      std::uint32_t key_at = 0;  // the key's texts in keys_, one after the other
      // Sizes of the key's texts.
      unsigned char first_size = 0;
      unsigned char second_size = 0;
    };
    void Grow();
    // Whether the slot's key is (`first`, `second`).
    bool SameKey(const Slot& slot, std::string_view first, std::string_view second) const;

    std::vector<Slot> slots_;
    std::string keys_;
    std::size_t used_ = 0;
    Slot* last_put_ = nullptr;  // the slot of the latest Put, while the table stays
  };

  friend class CXmlParser;  // adds the texts it has already cut to fit

  // Room for an entry of `size` bytes in the last block, or in a new one.
  XmlElement* NewEntry(std::size_t size);
  // AddElement for texts that fit their fields and hold no zero byte.
  void Append(std::string_view name, std::string_view value, std::string_view attribute_name,
              std::string_view attribute_value);

  // Whether the next lookup of `index` scans the list rather than building
  // the table; counts the scan.
  bool ScanNext(Index& index) const;
  // Fills the tables in one pass over the list, from the head.
  void BuildNameIndex() const;
  void BuildAttributeIndex() const;

  XmlElement* head_ = nullptr;
  std::size_t size_ = 0;
  // Entries live in blocks of bytes that never move; released blocks are kept
  // for the lists that follow (see xml_parser.cpp).
  std::vector<std::unique_ptr<std::byte[]>> blocks_;
  std::size_t used_in_last_block_ = 0;
  mutable Index by_name_;
  // Entries by attribute, except those that `boxes_` holds.
  mutable Index by_attribute_;
  // Entries whose attribute is ID="N", N written as a box key writes it, by N.
  std::vector<XmlElement*> boxes_;
};

// The scanning state of one level of the document. Positions are relative to
// `text`; -1 means not set.
struct XmlCursor {
  XmlCursor();  // takes the next sequence number

  // The number the next cursor will get. The counter starts at 0 with the
  // program and is never reset.
  static long NextSequenceNumber();

  long sequence;
  const char* text = nullptr;
  long length = 0;
  long position = 0;
  long tag_start = -1;
  long tag_end = -1;
  long closing_start = -1;
  long closing_end = -1;  // one past the closing tag's ">"
  long name_start = -1;
  long name_end = -1;
  long attribute_start = -1;
  long attribute_end = -1;
  long content_start = -1;
  long content_end = -1;
};

class XmlClosingTags;

// The program's own non-validating XML scanner. Writes a trace of its work to
// the trace stream (standard output unless set otherwise; nullptr: no trace).
class CXmlParser {
 public:
  CXmlParser();
  virtual ~CXmlParser();

  // Reads `length` characters of `text` into the current list. False only for a
  // missing text or a length below 1.
  bool Parse(const char* text, long length);

  // The list that Parse fills. The parser owns it.
  CXmlElementList* GetList() { return list_.get(); }
  void SetList(std::unique_ptr<CXmlElementList> list) { list_ = std::move(list); }

  void SetTrace(std::ostream* trace) { trace_ = trace; }

 private:
  // Finds the next element of the cursor's level from its position and sets
  // the cursor's positions; false when the level holds no further element.
  bool FindNextElement(XmlCursor& cursor);
  // Adds the entries of the element just found; gives the content of an
  // element with children, which is scanned as a level of its own.
  std::optional<std::string_view> ReportElement(const XmlCursor& cursor);
  // Traces the element found under `heading` and adds its entry; an element
  // without a name is ignored.
  void EntryFound(std::string_view heading, std::string_view name, std::string_view value,
                  std::string_view attributes);
  void AddEntry(std::string_view name, std::string_view value, std::string_view attributes);
  void TraceLine(std::string_view first, std::string_view second = {});
  // A level still to scan: the rest of its text, and its length.
  using Level = std::pair<const char*, long>;
  // Traces the new level's number and pushes it; gives its cursor.
  XmlCursor BeginLevel(std::vector<Level>& levels, const char* text, long length);

  std::unique_ptr<CXmlElementList> list_;
  std::ostream* trace_;
  std::string text_;
  // Where the closing tags of `text_` stand, by name (see xml_parser.cpp).
  std::unique_ptr<XmlClosingTags> closing_tags_;
};

}  // namespace vordex
