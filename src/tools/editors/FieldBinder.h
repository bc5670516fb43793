// Bindings of a record's fields, named as in its layout table, to editor controls: one list per editor drives
// both its record-to-controls and its controls-to-record routine.
#pragma once

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/QtText.h"
#include "tools/editors/EditorControls.h"
#include "tools/editors/RecordView.h"

// How a text chosen from a combo or list is shown: kept when no entry equals it, the selection cleared first,
// or the first entry selected first.
enum TShowRule { srKeep, srClear, srFirst };

template <typename R>
class TFieldBinder {
 public:
  // Shows every bound field of the record.
  void Show(const R& record) const {
    TRecordImage<R> image(record);
    TRecordView<R> view = image.View();
    for (const TBinding& binding : fBindings)
      if (binding.show) binding.show(view, *binding.shown);
  }

  // A record from the controls alone: all bytes zero, every bound field taken from its control.
  R Apply() const { return Apply(TRecordImage<R>(), false); }
  // The stored record with what the controls carry. A control still showing a value it could not show as
  // itself (a text no entry equals, a number no entry stands for, slots with gaps) leaves the stored value as
  // it was, so applying an unchanged record writes it back unchanged; an empty text is no value to keep.
  R Apply(const R& base) const { return Apply(TRecordImage<R>(base), true); }

  void Number(std::string_view field, TSpinEdit* spin, std::size_t element = 0) {
    Check(field);
    const TLayoutField<R>& layout = TRecordView<R>::Field(field);
    const std::size_t width = layout.Size / layout.Count;
    if (width < 4 && (layout.Kind == fkSigned || layout.Kind == fkUnsigned)) {
      const int bits = static_cast<int>(8 * width);
      if (layout.Kind == fkSigned)
        spin->SetFieldRange(-(1 << (bits - 1)), (1 << (bits - 1)) - 1);
      else
        spin->SetFieldRange(0, (1 << bits) - 1);
    } else if (layout.Kind == fkSigned) {
      spin->SetFieldRange(INT_MIN, INT_MAX);
    } else if (layout.Kind == fkUnsigned) {
      spin->SetFieldRange(0, INT_MAX);
    }
    Add([=](TRecordView<R>& v, TShown&) { spin->SetValue(v.Int(field, element)); },
        [=](TRecordView<R>& v, const TShown&, bool) { v.SetInt(field, spin->Value(), element); });
  }

  void Text(std::string_view field, QLineEdit* edit) {
    Check(field);
    Add([=](TRecordView<R>& v, TShown&) { edit->setText(ToQString(v.Text(field))); },
        [=](TRecordView<R>& v, const TShown&, bool) { v.SetText(field, FromQString(edit->text())); });
  }

  void Flag(std::string_view field, QCheckBox* box, std::size_t element = 0) {
    Check(field);
    Add([=](TRecordView<R>& v, TShown&) { box->setChecked(v.Int(field, element) != 0); },
        [=](TRecordView<R>& v, const TShown&, bool) { v.SetInt(field, box->isChecked() ? 1 : 0, element); });
  }

  // Entry i is value i; a value without an entry selects nothing, and no selection is stored as -1 (the
  // signed kinds' "any", the byte 255 of the unsigned ones).
  void Index(std::string_view field, QComboBox* combo) {
    Check(field);
    Add(
        [=](TRecordView<R>& v, TShown& shown) {
          std::int64_t value = v.Int(field);
          if (value == 255 && TRecordView<R>::Field(field).Size == 1) value = -1;
          const bool listed = value >= 0 && value < combo->count();
          combo->setCurrentIndex(listed ? static_cast<int>(value) : -1);
          shown.Index = combo->currentIndex();
          shown.Unlisted = !listed && value != -1;
        },
        [=](TRecordView<R>& v, const TShown& shown, bool keep) {
          if (keep && shown.Unlisted && combo->currentIndex() == shown.Index) return;
          v.SetInt(field, combo->currentIndex());
        });
  }

  // A text field chosen from a combo; Apply takes the selected entry, `none` when nothing is selected.
  void Choice(std::string_view field, QComboBox* combo, TShowRule rule, std::string none = {},
              std::size_t element = 0) {
    Check(field);
    Add(
        [=](TRecordView<R>& v, TShown& shown) {
          if (rule == srClear) combo->setCurrentIndex(-1);
          if (rule == srFirst && combo->count() > 0) combo->setCurrentIndex(0);
          const std::string text = v.Text(field, element);
          const int found = FindText(combo, text);
          if (found >= 0) combo->setCurrentIndex(found);
          shown.Index = combo->currentIndex();
          shown.Unlisted = found < 0 && !text.empty();
        },
        [=](TRecordView<R>& v, const TShown& shown, bool keep) {
          if (keep && shown.Unlisted && combo->currentIndex() == shown.Index) return;
          v.SetText(field, combo->currentIndex() < 0 ? none : SelectedText(combo), element);
        });
  }

  // As Choice, from a list with one selectable entry.
  void Choice(std::string_view field, QListWidget* list, TShowRule rule, std::string none = {}) {
    Check(field);
    Add(
        [=](TRecordView<R>& v, TShown& shown) {
          if (rule == srClear) list->clearSelection();
          const std::string text = v.Text(field);
          const int found = FindText(list, text);
          if (found >= 0) list->setCurrentRow(found);
          shown.Index = SelectedRow(list);
          shown.Unlisted = found < 0 && !text.empty();
        },
        [=](TRecordView<R>& v, const TShown& shown, bool keep) {
          if (keep && shown.Unlisted && SelectedRow(list) == shown.Index) return;
          v.SetText(field, SelectedRow(list) < 0 ? none : SelectedText(list));
        });
  }

  // A combo whose first entry stands for `first` (as "(none)" for "none"): shown from the first entry, then the
  // first equal entry; applied as `first` while the first entry, or nothing, is selected.
  void FirstMeans(std::string_view field, QComboBox* combo, std::string first) {
    Check(field);
    Add(
        [=](TRecordView<R>& v, TShown& shown) {
          combo->setCurrentIndex(combo->count() > 0 ? 0 : -1);
          const std::string text = v.Text(field);
          const int found = FindText(combo, text);
          if (found >= 0) combo->setCurrentIndex(found);
          shown.Index = combo->currentIndex();
          shown.Unlisted = found < 0 && !text.empty() && text != first;
        },
        [=](TRecordView<R>& v, const TShown& shown, bool keep) {
          if (keep && shown.Unlisted && combo->currentIndex() == shown.Index) return;
          v.SetText(field, combo->currentIndex() <= 0 ? first : SelectedText(combo));
        });
  }

  // Grid row `row` holds element `element`; a cell that is not a whole number is stored as 0.
  void Cell(std::string_view field, TValueGrid* grid, int row, std::size_t element) {
    Check(field);
    Add([=](TRecordView<R>& v, TShown&) { grid->SetValue(row, QString::number(v.Int(field, element))); },
        [=](TRecordView<R>& v, const TShown&, bool) {
          v.SetInt(field, grid->Number(row).value_or(0), element);
        });
  }

  // A field of flags (an array of them or a body set): entry k selected exactly when flag k is set; flags
  // past the list's entries keep their value.
  void Flags(std::string_view field, QListWidget* list) {
    Check(field);
    const bool set = TRecordView<R>::Field(field).Kind == fkBodySet;
    Add(
        [=](TRecordView<R>& v, TShown&) {
          for (int k = 0; k < list->count(); ++k) {
            const bool on = set ? (v.Int(field) >> k) & 1 : v.Int(field, static_cast<std::size_t>(k)) != 0;
            list->item(k)->setSelected(on);
          }
        },
        [=](TRecordView<R>& v, const TShown&, bool) {
          std::int64_t bits = set ? v.Int(field) & ~((std::int64_t{1} << list->count()) - 1) : 0;
          for (int k = 0; k < list->count(); ++k) {
            const bool on = list->item(k)->isSelected();
            if (set)
              bits |= on ? std::int64_t{1} << k : 0;
            else
              v.SetInt(field, on ? 1 : 0, static_cast<std::size_t>(k));
          }
          if (set) v.SetInt(field, bits);
        });
  }

  // The ID slots of an array of texts: shown without "none" slots, applied packed from slot 0, the rest
  // "none"; an unchanged list keeps the slots as stored, gaps included.
  void Slots(std::string_view field, TSlotList* list) {
    Check(field);
    Add(
        [=](TRecordView<R>& v, TShown& shown) {
          std::vector<std::string> slotTexts;
          for (std::size_t i = 0; i < TRecordView<R>::Count(field); ++i) slotTexts.push_back(v.Text(field, i));
          list->ShowSlots(slotTexts);
          shown.Entries = list->Entries();
        },
        [=](TRecordView<R>& v, const TShown& shown, bool keep) {
          const std::vector<std::string> entries = list->Entries();
          if (keep && entries == shown.Entries) return;
          for (std::size_t i = 0; i < TRecordView<R>::Count(field); ++i)
            v.SetText(field, i < entries.size() ? entries[i] : std::string(kNone), i);
        });
  }

  // A field no control carries, written with a fixed value.
  void Constant(std::string_view field, std::int64_t value) {
    Check(field);
    Add({}, [=](TRecordView<R>& v, const TShown&, bool) { v.SetInt(field, value); });
  }
  void Constant(std::string_view field, std::string text) {
    Check(field);
    Add({}, [=](TRecordView<R>& v, const TShown&, bool) { v.SetText(field, text); });
  }

 private:
  // What Show left in a control, for Apply to tell whether the author changed it.
  struct TShown {
    int Index = -1;
    bool Unlisted = false;  // the stored value has no entry of its own and is kept while the control is unchanged
    std::vector<std::string> Entries;
  };
  struct TBinding {
    std::function<void(TRecordView<R>&, TShown&)> show;
    std::function<void(TRecordView<R>&, const TShown&, bool keep)> apply;
    std::shared_ptr<TShown> shown = std::make_shared<TShown>();
  };
  static void Check(std::string_view field) { (void)TRecordView<R>::Field(field); }
  void Add(std::function<void(TRecordView<R>&, TShown&)> show,
           std::function<void(TRecordView<R>&, const TShown&, bool)> apply) {
    fBindings.push_back({std::move(show), std::move(apply)});
  }
  R Apply(TRecordImage<R> image, bool keep) const {
    TRecordView<R> view = image.View();
    for (const TBinding& binding : fBindings)
      if (binding.apply) binding.apply(view, *binding.shown, keep);
    return image.Record();
  }
  std::vector<TBinding> fBindings;
};
