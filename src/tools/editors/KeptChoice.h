// A text field chosen from a combo whose stored text may name no entry ("none", a record since removed):
// the text is written back as it was stored until the author chooses an entry.
#pragma once

#include <QComboBox>
#include <memory>
#include <string>

#include "tools/editors/EditorControls.h"

class TKeptChoice {
 public:
  // Follows the combo; only the author's choice counts: `activated` follows the mouse and the keys, not
  // selections made in code.
  void Bind(QComboBox* combo) {
    fCombo = combo;
    QObject::connect(combo, &QComboBox::activated, combo, [state = fState] { state->chosen = true; });
  }

  // Selects the first entry equal to `text`, if any (the caller has set the selection shown otherwise);
  // remembers whether one was equal.
  void Show(const std::string& text) const {
    const int found = FindText(fCombo, text);
    if (found >= 0) fCombo->setCurrentIndex(found);
    fState->matched = found >= 0;
    fState->chosen = false;
  }

  // Whether the stored text stays: no entry equalled it and the author has chosen none since it was shown.
  [[nodiscard]] bool Keeps() const { return !fState->matched && !fState->chosen; }

  // The stored text while it stays, else `chosen`.
  [[nodiscard]] std::string Apply(const std::string& stored, std::string chosen) const {
    return Keeps() ? stored : std::move(chosen);
  }

 private:
  struct TState {
    bool matched = true;
    bool chosen = false;
  };
  QComboBox* fCombo = nullptr;
  std::shared_ptr<TState> fState = std::make_shared<TState>();
};
