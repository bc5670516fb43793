// The game window offscreen: a new 12 x 12 game from "Start" in the new-game dialog to the first drawn view,
// one walked step from the key to the redrawn view and HUD, and the debug menu's "Pass 1000 turns".
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <filesystem>

#include "base/Files.h"
#include "platform/Dialogs.h"
#include "platform/Image32.h"
#include "ui/dialogs/GameSetupForm.h"
#include "ui/dialogs/InitForm.h"
#include "ui/dialogs/PlayerGenForm.h"
#include "ui/game/DisplayEngine.h"
#include "ui/game/MainWindow.h"
#include "world/World.h"
#include "world/citizens/Citizen.h"

namespace {

using TClock = std::chrono::steady_clock;

struct TGameWindow {
  TGameWindow() {
    SetProgramFolder(VANTREL_PROGRAM_DIR);
    SetMessageHook([](const std::string& text) { std::fprintf(stderr, "game window bench: %s\n", text.c_str()); });
    window.InitForm = &init;
    window.GameSetupForm = &setup;
    window.PlayerGenForm = &gen;
    window.PrefsFile = std::filesystem::temp_directory_path() / "vantrel_game_window_bench.ini";
    window.show();
  }

  // A new game of that size through both dialogs; the seconds from "Start" to the first drawn view.
  double NewGame(int size) {
    TClock::time_point start;
    QTimer::singleShot(0, &window, [this, size, &start] {
      setup.ed_wx->setValue(size);
      setup.ed_wy->setValue(size);
      start = TClock::now();
      QTest::mouseClick(setup.Button1, Qt::LeftButton);
      QTimer::singleShot(0, &window, [this] { QTest::mouseClick(gen.bt_create, Qt::LeftButton); });
    });
    window.New1Click();
    const double seconds = std::chrono::duration<double>(TClock::now() - start).count();
    if (!window.GameActive) {
      std::fprintf(stderr, "game window bench: the new game did not start\n");
      std::exit(1);
    }
    return seconds;
  }

  TDisplayForm window;
  TInitForm init;
  TGameSetupForm setup{&window};
  TPlayerGenForm gen{&window};
};

TGameWindow& Window() {
  static TGameWindow* w = new TGameWindow;
  return *w;
}

void BM_NewGame12x12(benchmark::State& state) {
  TGameWindow& w = Window();
  for (auto _ : state) {
    w.window.CloseGame1Click();
    state.SetIterationTime(w.NewGame(12));
  }
}
BENCHMARK(BM_NewGame12x12)->UseManualTime()->Iterations(1)->Repetitions(5)->Unit(benchmark::kMillisecond);

// East and west in turn, so the player stays in its quarter; the wall time holds the frame pacing's sleep, the
// CPU time does not.
void BM_WalkedStep(benchmark::State& state) {
  TGameWindow& w = Window();
  if (!w.window.GameActive) w.NewGame(12);
  bool east = true;
  for (auto _ : state) {
    w.window.HandleKeyBoardInput(east ? vk::Num5 + 1 : vk::Num5 - 1);
    east = !east;
  }
}
BENCHMARK(BM_WalkedStep)->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

// The debug menu's "Pass 1000 turns" on a new 12 x 12 game, through the window's own command.
void BM_Pass1000TurnsCommand(benchmark::State& state) {
  TGameWindow& w = Window();
  for (auto _ : state) {
    state.PauseTiming();
    w.window.CloseGame1Click();
    w.NewGame(12);
    state.ResumeTiming();
    w.window.Pass1000turns1Click();
  }
}
BENCHMARK(BM_Pass1000TurnsCommand)->Iterations(1)->Repetitions(3)->Unit(benchmark::kMillisecond);

// The parts of a step, to see where its time goes.
void BM_StepWorldTurn(benchmark::State& state) {
  TGameWindow& w = Window();
  if (!w.window.GameActive) w.NewGame(12);
  for (auto _ : state) w.window.WorldMap->ProtoLife(w.window.WorldMap->CurrentMap);
}
BENCHMARK(BM_StepWorldTurn)->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_StepQuickRedraw(benchmark::State& state) {
  TGameWindow& w = Window();
  if (!w.window.GameActive) w.NewGame(12);
  for (auto _ : state) w.window.zDisplay->BuildQuickDisplay(true);
}
BENCHMARK(BM_StepQuickRedraw)->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_StepViewRepaint(benchmark::State& state) {
  TGameWindow& w = Window();
  if (!w.window.GameActive) w.NewGame(12);
  for (auto _ : state) w.window.out_game->Repaint();
}
BENCHMARK(BM_StepViewRepaint)->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

void BM_StepRefreshUI(benchmark::State& state) {
  TGameWindow& w = Window();
  if (!w.window.GameActive) w.NewGame(12);
  for (auto _ : state) w.window.RefreshUI();
}
BENCHMARK(BM_StepRefreshUI)->Iterations(40)->Repetitions(5)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
