// Byte layouts of the fixed-size content records: one (offset, size, field) table per kind drives its codec.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "base/Text.h"
#include "content/Types.h"

// What a field holds, for the codec's checks and for editors that walk a table.
enum TFieldKind : uint8_t {
  fkSigned,       // little-endian signed integer
  fkUnsigned,     // little-endian unsigned integer
  fkBoolean,      // one byte; any non-zero byte reads as True, True is written as 1
  fkEnumeration,  // one byte holding the ordinal, unnamed values kept
  fkText,         // one length byte, then Capacity Windows-1252 bytes
  fkBodySet,      // 16 bits, bit n for the body part of ordinal n
  fkReference,    // a 4-byte slot for a run-time reference: written as zeros, cleared on read
  fkRecord        // a nested record with a layout of its own
};

template <typename R>
class TRecordLayout;

// The layout of each record kind; specialised next to the record it describes.
template <typename R>
const TRecordLayout<R>& LayoutOf();

// How one member type is stored. The primary template covers nested records through their own layout.
template <typename T>
struct TFieldCodec {
  static constexpr TFieldKind Kind = fkRecord;
  static constexpr std::size_t Count = 1;
  static constexpr std::size_t Capacity = 0;
  static std::size_t Size() { return LayoutOf<T>().Size(); }
  static void Read(const std::uint8_t* bytes, T& value) { LayoutOf<T>().Read(bytes, value); }
  static void Write(const T& value, std::uint8_t* bytes) { LayoutOf<T>().Write(value, bytes); }
};

template <std::integral T>
struct TFieldCodec<T> {
  static_assert(sizeof(T) <= 8);
  static constexpr TFieldKind Kind = std::is_signed_v<T> ? fkSigned : fkUnsigned;
  static constexpr std::size_t Count = 1;
  static constexpr std::size_t Capacity = 0;
  static std::size_t Size() { return sizeof(T); }
  static void Read(const std::uint8_t* bytes, T& value) {
    std::uint64_t bits = 0;
    for (std::size_t i = 0; i < sizeof(T); ++i) bits |= std::uint64_t{bytes[i]} << (8 * i);
    value = static_cast<T>(static_cast<std::make_unsigned_t<T>>(bits));
  }
  static void Write(T value, std::uint8_t* bytes) {
    const auto bits = static_cast<std::uint64_t>(static_cast<std::make_unsigned_t<T>>(value));
    for (std::size_t i = 0; i < sizeof(T); ++i) bytes[i] = static_cast<std::uint8_t>(bits >> (8 * i));
  }
};

template <>
struct TFieldCodec<bool> {
  static constexpr TFieldKind Kind = fkBoolean;
  static constexpr std::size_t Count = 1;
  static constexpr std::size_t Capacity = 0;
  static std::size_t Size() { return 1; }
  static void Read(const std::uint8_t* bytes, bool& value) { value = bytes[0] != 0; }
  static void Write(bool value, std::uint8_t* bytes) { bytes[0] = value ? 1 : 0; }
};

template <typename T>
  requires std::is_enum_v<T>
struct TFieldCodec<T> {
  static_assert(sizeof(T) == 1, "stored enumerations occupy one byte");
  static constexpr TFieldKind Kind = fkEnumeration;
  static constexpr std::size_t Count = 1;
  static constexpr std::size_t Capacity = 0;
  static std::size_t Size() { return 1; }
  static void Read(const std::uint8_t* bytes, T& value) { value = FromByte<T>(bytes[0]); }
  static void Write(T value, std::uint8_t* bytes) { bytes[0] = ToByte(value); }
};

// A stored text: a length byte, then N bytes of capacity.
template <typename Text, std::size_t N>
struct TTextCodec {
  static_assert(N <= 255, "the length of a stored text fits one byte");
  static constexpr TFieldKind Kind = fkText;
  static constexpr std::size_t Count = 1;
  static constexpr std::size_t Capacity = N;
  static std::size_t Size() { return N + 1; }
  // A length byte beyond the capacity is taken as the whole capacity rather than read past the field.
  static void Read(const std::uint8_t* bytes, Text& value) {
    const std::size_t length = bytes[0] < N ? bytes[0] : N;
    value = std::string_view(reinterpret_cast<const char*>(bytes + 1), length);
  }
  static void Write(const Text& value, std::uint8_t* bytes) {
    const std::size_t length = value.size();
    bytes[0] = static_cast<std::uint8_t>(length);
    if (length > 0) std::memcpy(bytes + 1, value.c_str(), length);
    std::memset(bytes + 1 + length, 0, N - length);
  }
};

template <std::size_t N>
struct TFieldCodec<TShortString<N>> : TTextCodec<TShortString<N>, N> {};

template <std::size_t N, typename Index>
struct TFieldCodec<TInternedString<N, Index>> : TTextCodec<TInternedString<N, Index>, N> {};

template <>
struct TFieldCodec<TBodySet> {
  static constexpr TFieldKind Kind = fkBodySet;
  static constexpr std::size_t Count = 1;
  static constexpr std::size_t Capacity = 0;
  static std::size_t Size() { return 2; }
  static void Read(const std::uint8_t* bytes, TBodySet& value) { TFieldCodec<std::uint16_t>::Read(bytes, value.bits); }
  static void Write(const TBodySet& value, std::uint8_t* bytes) {
    TFieldCodec<std::uint16_t>::Write(value.bits, bytes);
  }
};

// A reference means nothing outside the running program, so a file never supplies one.
template <typename T>
struct TFieldCodec<T*> {
  static constexpr TFieldKind Kind = fkReference;
  static constexpr std::size_t Count = 1;
  static constexpr std::size_t Capacity = 0;
  static std::size_t Size() { return 4; }
  static void Read(const std::uint8_t*, T*& value) { value = nullptr; }
  static void Write(T*, std::uint8_t* bytes) { std::memset(bytes, 0, 4); }
};

// A fixed array: its elements one after the other, each in its own stored size.
template <typename T, std::size_t K>
struct TFieldCodec<std::array<T, K>> {
  using Element = TFieldCodec<T>;
  static_assert(Element::Count == 1, "arrays of arrays are not stored");
  static constexpr TFieldKind Kind = Element::Kind;
  static constexpr std::size_t Count = K;
  static constexpr std::size_t Capacity = Element::Capacity;
  static std::size_t Size() { return K * Element::Size(); }
  static void Read(const std::uint8_t* bytes, std::array<T, K>& value) {
    const std::size_t stride = Element::Size();
    for (std::size_t i = 0; i < K; ++i) Element::Read(bytes + i * stride, value[i]);
  }
  static void Write(const std::array<T, K>& value, std::uint8_t* bytes) {
    const std::size_t stride = Element::Size();
    for (std::size_t i = 0; i < K; ++i) Element::Write(value[i], bytes + i * stride);
  }
};

// One entry of a layout table.
template <typename R>
struct TLayoutField {
  std::size_t Offset = 0;
  std::size_t Size = 0;        // bytes in the record, as the table states them
  std::string_view Name;       // the member's name
  TFieldKind Kind = fkRecord;  // of the element for an array
  std::size_t Count = 1;       // elements of a fixed array; 1 for a single value
  std::size_t Capacity = 0;    // characters of a text (of each text of an array)
  std::size_t StoredSize = 0;  // bytes the member's type occupies; the layout checks it against Size
  void (*Read)(const std::uint8_t* bytes, R& record) = nullptr;
  void (*Write)(const R& record, std::uint8_t* bytes) = nullptr;
};

template <auto Member>
struct TMemberOf;

template <typename R, typename T, T R::*Member>
struct TMemberOf<Member> {
  using Record = R;
  using Type = T;
};

// A table entry for the member `Member`, stored at `offset` in `size` bytes.
template <auto Member>
TLayoutField<typename TMemberOf<Member>::Record> LayoutField(std::size_t offset, std::size_t size,
                                                              std::string_view name) {
  using R = typename TMemberOf<Member>::Record;
  using Codec = TFieldCodec<typename TMemberOf<Member>::Type>;
  TLayoutField<R> field;
  field.Offset = offset;
  field.Size = size;
  field.Name = name;
  field.Kind = Codec::Kind;
  field.Count = Codec::Count;
  field.Capacity = Codec::Capacity;
  field.StoredSize = Codec::Size();
  field.Read = [](const std::uint8_t* bytes, R& record) { Codec::Read(bytes, record.*Member); };
  field.Write = [](const R& record, std::uint8_t* bytes) { Codec::Write(record.*Member, bytes); };
  return field;
}

// Throws std::logic_error naming the record and field: a malformed table is a fault of the program itself.
void CheckLayoutField(std::string_view record, std::size_t recordSize, std::size_t previousEnd, std::string_view field,
                      std::size_t offset, std::size_t size, std::size_t storedSize);

// The byte image of a record kind: every byte not covered by a field is a gap, zero when written.
template <typename R>
class TRecordLayout {
 public:
  TRecordLayout(std::string_view recordName, std::size_t recordSize, std::initializer_list<TLayoutField<R>> table)
      : name(recordName), size(recordSize), fields(table) {
    std::size_t end = 0;
    for (const TLayoutField<R>& field : fields) {
      CheckLayoutField(name, size, end, field.Name, field.Offset, field.Size, field.StoredSize);
      end = field.Offset + field.Size;
    }
  }

  std::string_view RecordName() const { return name; }
  std::size_t Size() const { return size; }
  const std::vector<TLayoutField<R>>& Fields() const { return fields; }

  // The entry of the member called `fieldName`; nullptr when the table has none.
  const TLayoutField<R>* FindField(std::string_view fieldName) const {
    for (const TLayoutField<R>& field : fields)
      if (field.Name == fieldName) return &field;
    return nullptr;
  }

  // `bytes` holds at least Size() bytes; every field of the record is overwritten.
  void Read(const std::uint8_t* bytes, R& record) const {
    for (const TLayoutField<R>& field : fields) field.Read(bytes + field.Offset, record);
  }

  // Writes Size() bytes, gaps and text tails zeroed.
  void Write(const R& record, std::uint8_t* bytes) const {
    std::memset(bytes, 0, size);
    for (const TLayoutField<R>& field : fields) field.Write(record, bytes + field.Offset);
  }

 private:
  std::string_view name;
  std::size_t size;
  std::vector<TLayoutField<R>> fields;
};

// Fills `record` from the first record image of `bytes`; False, with the record untouched, when `bytes` is
// shorter than one record. Bytes past the record are ignored.
template <typename R>
[[nodiscard]] bool DecodeRecord(std::string_view bytes, R& record) {
  const TRecordLayout<R>& layout = LayoutOf<R>();
  if (bytes.size() < layout.Size()) return false;
  layout.Read(reinterpret_cast<const std::uint8_t*>(bytes.data()), record);
  return true;
}

// The record's byte image.
template <typename R>
std::string EncodeRecord(const R& record) {
  const TRecordLayout<R>& layout = LayoutOf<R>();
  std::string bytes(layout.Size(), '\0');
  layout.Write(record, reinterpret_cast<std::uint8_t*>(bytes.data()));
  return bytes;
}
