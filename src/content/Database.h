// The loaded content database: one list per record kind plus the word lists.
#pragma once

#include <string>

#include "base/Log.h"
#include "content/Messages.h"

struct TDatabase {
  // Frees every record, in the teardown order of the world.
  void Clear();
};

// Loads every content list from the program folder in the fixed order, logging each step. False with
// `error` naming the file (and line) when the world cannot be created from this content.
[[nodiscard]] bool LoadContent(TDatabase& db, TLogOutput& log, TGauge& gauge, const TMessageCallback& message,
                               std::string& error);
