// A log that runs an action on each line whose text holds a given phrase: lets a test act from inside a rule
// at the moment the rule reports something, as the crime rules that run inside an alarm may.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <utility>

#include "base/Log.h"

class TActingLog final : public TLogOutput {
 public:
  TActingLog(std::string phrase, std::function<void()> action)
      : fPhrase(std::move(phrase)), fAction(std::move(action)) {}

  void AddLine(std::string_view text) override { Act(text); }
  void ReplaceLastLine(std::string_view) override {}
  void StartColouredLine(std::string_view text, TColor) override { Act(text); }
  void AppendColoured(std::string_view text, TColor) override { Act(text); }
  void Repaint() override {}

 private:
  void Act(std::string_view text) {
    if (fAction && text.find(fPhrase) != std::string_view::npos) std::exchange(fAction, nullptr)();
  }

  std::string fPhrase;
  std::function<void()> fAction;
};
