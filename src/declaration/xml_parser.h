#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vordex {

// One entry of the reader's flat list: four fixed-width, NUL-terminated texts.
class XmlElement {
 public:
  static constexpr std::size_t kNameCapacity = 50;
  static constexpr std::size_t kValueCapacity = 150;
  static constexpr std::size_t kAttributeNameCapacity = 50;
  static constexpr std::size_t kAttributeValueCapacity = 50;

  const char* GetName() const { return name_; }
  const char* GetValue() const { return value_; }
  const char* GetAttributeName() const { return attribute_name_; }
  const char* GetAttributeValue() const { return attribute_value_; }
  const XmlElement* Next() const { return next_; }

 private:
  friend class CXmlElementList;
  char name_[kNameCapacity] = {};
  char value_[kValueCapacity] = {};
  char attribute_name_[kAttributeNameCapacity] = {};
  char attribute_value_[kAttributeValueCapacity] = {};
  XmlElement* next_ = nullptr;
};

// The parsed document: entries in reverse document order (newest at the head).
// Every lookup answers as a scan from the head would: the last matching
// element of the document.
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
  // open addressing over a power-of-two table, linear probing.
  class Index {
   public:
    using Matches = bool (*)(const XmlElement&, std::string_view first, std::string_view second);
    explicit Index(Matches matches) : matches_(matches) {}
    const XmlElement* Find(std::string_view first, std::string_view second) const;
    // Stores `entry` under its key (`first`, `second`: its own texts).
    void Put(XmlElement* entry, std::string_view first, std::string_view second);
    void Clear();

   private:
    struct Slot {
      std::size_t hash = 0;
      XmlElement* entry = nullptr;
    };
    void Grow();

    Matches matches_;
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
  };

  XmlElement* NewEntry();

  XmlElement* head_ = nullptr;
  std::size_t size_ = 0;
  // Entries live in blocks that never move.
  std::vector<std::unique_ptr<XmlElement[]>> blocks_;
  std::size_t used_in_last_block_ = 0;
  Index by_name_;
  Index by_attribute_;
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
  bool FindNextElement(XmlCursor& cursor) const;
  // Adds the entries of the element just found; an element with children
  // opens a level for its content on `levels`.
  void ReportElement(const XmlCursor& cursor, std::vector<XmlCursor>& levels);
  void NodeFound(const char* name, const char* attributes);
  void ElementFound(const char* name, const char* value, const char* attributes);
  void AddEntry(const char* name, const char* value, const char* attributes);
  void TraceLine(std::string_view first, std::string_view second = {});
  void BeginLevel(std::vector<XmlCursor>& levels, const char* text, long length);

  std::unique_ptr<CXmlElementList> list_;
  std::ostream* trace_;
  std::string text_;
};

}  // namespace vordex
