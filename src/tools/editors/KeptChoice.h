// Choices shown from a record that may name no entry ("none", a record since removed): what was stored is
// written back until the author chooses.
#pragma once

#include <QComboBox>
#include <QListWidget>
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
  // remembers whether one was equal, or the text is what the selection shown stands for (`shownAnyway`).
  void Show(const std::string& text, bool shownAnyway = false) const {
    const int found = FindText(fCombo, text);
    if (found >= 0) fCombo->setCurrentIndex(found);
    fState->matched = found >= 0 || shownAnyway;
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

// The selection of a list shown from a record's texts: until the author changes it, Apply writes the texts as
// stored (names the list does not hold, and their order, included).
class TKeptSelection {
 public:
  void Bind(QListWidget* list) {
    QObject::connect(list, &QListWidget::itemSelectionChanged, list, [state = fState] { state->chosen = true; });
  }

  // Runs `select`, which selects what the record holds; that is no choice of the author's.
  template <typename F>
  void Show(F&& select) const {
    select();
    fState->chosen = false;
  }

  [[nodiscard]] bool Keeps() const { return !fState->chosen; }

 private:
  struct TState {
    bool chosen = false;
  };
  std::shared_ptr<TState> fState = std::make_shared<TState>();
};
