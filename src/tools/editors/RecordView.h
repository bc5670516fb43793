// A record's byte image addressed by the names of its layout table, so editors read and write fields without
// a second copy of an offset; a value outside a field's width keeps its low-order bits, as the record stores it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "content/RecordLayout.h"

template <typename R>
class TRecordView {
 public:
  TRecordView(std::uint8_t* bytes) : fBytes(bytes) {}

  // The table entry of `name`; a name the table lacks is a fault of the editor itself.
  static const TLayoutField<R>& Field(std::string_view name) {
    const TLayoutField<R>* field = LayoutOf<R>().FindField(name);
    if (!field) throw std::logic_error(std::string(LayoutOf<R>().RecordName()) + " has no field " + std::string(name));
    return *field;
  }

  // Element `element` of a fixed array (0 for a single value), as a number of the field's kind.
  std::int64_t Int(std::string_view name, std::size_t element = 0) const {
    const TLayoutField<R>& field = Field(name);
    const std::uint8_t* at = Element(field, element);
    const std::size_t width = field.Size / field.Count;
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < width && i < 8; ++i) bits |= std::uint64_t{at[i]} << (8 * i);
    if (field.Kind == fkSigned && width < 8 && (bits >> (8 * width - 1)) & 1u) bits |= ~std::uint64_t{0} << (8 * width);
    return static_cast<std::int64_t>(bits);
  }

  void SetInt(std::string_view name, std::int64_t value, std::size_t element = 0) {
    const TLayoutField<R>& field = Field(name);
    std::uint8_t* at = Element(field, element);
    const std::size_t width = field.Size / field.Count;
    const auto bits = static_cast<std::uint64_t>(value);
    for (std::size_t i = 0; i < width && i < 8; ++i) at[i] = static_cast<std::uint8_t>(bits >> (8 * i));
    if (field.Kind == fkBoolean) at[0] = value != 0 ? 1 : 0;
  }

  std::string Text(std::string_view name, std::size_t element = 0) const {
    const TLayoutField<R>& field = Field(name);
    const std::uint8_t* at = Element(field, element);
    const std::size_t length = at[0] < field.Capacity ? at[0] : field.Capacity;
    return std::string(reinterpret_cast<const char*>(at + 1), length);
  }

  // Cut to the field's capacity.
  void SetText(std::string_view name, std::string_view text, std::size_t element = 0) {
    const TLayoutField<R>& field = Field(name);
    std::uint8_t* at = Element(field, element);
    const std::size_t length = text.size() < field.Capacity ? text.size() : field.Capacity;
    at[0] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < field.Capacity; ++i)
      at[1 + i] = i < length ? static_cast<std::uint8_t>(text[i]) : 0;
  }

  // Element `element` of a field that holds nested records, viewed through the nested record's own table.
  template <typename T>
  TRecordView<T> Nested(std::string_view name, std::size_t element = 0) const {
    return TRecordView<T>(Element(Field(name), element));
  }

  static std::size_t Count(std::string_view name) { return Field(name).Count; }

 private:
  std::uint8_t* Element(const TLayoutField<R>& field, std::size_t element) const {
    if (element >= field.Count)
      throw std::out_of_range(std::string(field.Name) + "[" + std::to_string(element) + "] past its " +
                              std::to_string(field.Count) + " elements");
    return fBytes + field.Offset + element * (field.Size / field.Count);
  }

  std::uint8_t* fBytes;
};

// A record's image with its view; an image made from nothing is all zero bytes.
template <typename R>
class TRecordImage {
 public:
  TRecordImage() : fBytes(LayoutOf<R>().Size(), '\0') {}
  explicit TRecordImage(const R& record) : fBytes(EncodeRecord(record)) {}

  TRecordView<R> View() { return TRecordView<R>(reinterpret_cast<std::uint8_t*>(fBytes.data())); }
  R Record() const {
    R record{};
    (void)DecodeRecord(fBytes, record);  // the image is exactly one record long
    return record;
  }

 private:
  std::string fBytes;
};
