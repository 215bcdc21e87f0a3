#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>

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
  CXmlElementList() = default;
  ~CXmlElementList();
  CXmlElementList(const CXmlElementList&) = delete;
  CXmlElementList& operator=(const CXmlElementList&) = delete;

  // Copies the four texts (cut at the entry's capacities) into a new entry at the head.
  void AddElement(const char* name, const char* value, const char* attribute_name,
                  const char* attribute_value);
  const XmlElement* FindByName(const char* name) const;
  const XmlElement* FindByAttribute(const char* attribute_name, const char* attribute_value) const;
  void Clear();

  const XmlElement* Head() const { return head_; }
  std::size_t Size() const { return size_; }

 private:
  XmlElement* head_ = nullptr;
  std::size_t size_ = 0;
  // (lookup indexes chosen by the implementation)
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
  std::unique_ptr<CXmlElementList> list_;
  std::ostream* trace_;
  std::string text_;
  // (scanning helpers chosen by the implementation)
};

}  // namespace vordex
