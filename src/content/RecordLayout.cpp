// Checks of the layout tables, made once when each table is first used.
#include "content/RecordLayout.h"

#include <stdexcept>

// The TRecordLayout constructor calls this field by field in table order, so a table has to list
// its fields by ascending offset; gaps between them are accepted.
void CheckLayoutField(std::string_view record, std::size_t recordSize, std::size_t previousEnd, std::string_view field,
                      std::size_t offset, std::size_t size, std::size_t storedSize) {
  auto fail = [&](const std::string& what) {
    throw std::logic_error(std::string(record) + "." + std::string(field) + " at offset " + std::to_string(offset) +
                           ": " + what);
  };
  if (offset < previousEnd) fail("overlaps the field before it, which ends at " + std::to_string(previousEnd));
  if (offset + size > recordSize)
    fail("ends at " + std::to_string(offset + size) + ", past the record size " + std::to_string(recordSize));
  // The table states size, the codec supplies storedSize: a TShortString<128> occupies 129 bytes,
  // so an entry of 128 throws.
  if (size != storedSize)
    fail("has size " + std::to_string(size) + " but its type is stored in " + std::to_string(storedSize) + " bytes");
}
