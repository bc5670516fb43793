// The content database and its loader.
#include "content/Database.h"

void TDatabase::Clear() {}

bool LoadContent(TDatabase&, TLogOutput&, TGauge&, const TMessageCallback&, std::string&) { return true; }
