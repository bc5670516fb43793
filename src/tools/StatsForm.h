// The engine monitor: counts and per-turn charts read from the running world; it never changes the world.
#pragma once

#include <QWidget>
#include <array>
#include <vector>

#include "world/Cells.h"

class QChart;
class QCheckBox;
class QLabel;
class QLineSeries;
class QPushButton;
class QTabWidget;
class QValueAxis;
class TDisplayForm;
class TReportList;
class TTimer;

// A line chart whose axes follow the points added (x: turns; y from 0 unless an axis is fixed).
struct TTurnChart {
  QChart* Chart = nullptr;
  QValueAxis* AxisX = nullptr;
  QValueAxis* AxisLeft = nullptr;
  QValueAxis* AxisRight = nullptr;  // nil when the chart has no right axis
  std::vector<QLineSeries*> Series;
  std::vector<bool> OnRight;

  void AddPoint(std::size_t series, double x, double y);
  void Clear();

 private:
  void FitAxes();
  bool fAny = false;
  double fMinX = 0, fMaxX = 0, fMaxLeft = 0;
};

class TStatsForm : public QWidget {
  Q_OBJECT
 public:
  explicit TStatsForm(TDisplayForm& DisplayForm);

  QTabWidget* PageControl = nullptr;
  QLabel* lbl_nogame = nullptr;  // shown while no world exists
  // "People"
  QLabel* lbl_starve = nullptr;
  TReportList* lv_job = nullptr;
  QPushButton* Button1 = nullptr;
  // "Economics"
  QLabel* lbl_money = nullptr;
  QPushButton* bt_eco = nullptr;
  QCheckBox* ck_ecoref = nullptr;
  TTurnChart Chart1;
  // "CPU"
  QLabel *lbl_cpu = nullptr, *lbl_gpu = nullptr, *lbl_astar = nullptr, *lbl_brain = nullptr, *lbl_combat = nullptr;
  TTurnChart Chart2;
  QCheckBox* cb_autocpu = nullptr;
  QPushButton* bt_cpu = nullptr;
  QPushButton* Button2 = nullptr;  // "Reset"
  // "Local Objects"
  QLabel *lbl_datalist = nullptr, *lbl_datamap = nullptr;
  TReportList* lv_objects = nullptr;
  QPushButton* bt_act = nullptr;
  QPushButton* Button4 = nullptr;
  // "Factions"
  QPushButton* Button3 = nullptr;
  TReportList* lv_fac = nullptr;
  // "Integrity"
  QLabel *lbl_actlistglobalslow = nullptr, *lbl_actlistglobalfast = nullptr;
  QPushButton* Button5 = nullptr;
  // "Local Buildings"
  TReportList* lv_buildings = nullptr;
  QPushButton* Button6 = nullptr;
  QPushButton* Button7 = nullptr;

  TTimer* TimerEco = nullptr;
  TTimer* TimerCPU = nullptr;

  void dzClick();
  void RefreshJob();
  void bt_ecoClick();
  void ck_ecorefClick();
  void bt_cpuClick();
  void cb_autocpuClick();
  void Button2Click();
  void bt_actClick();
  void Button4Click();
  void Button3Click();
  void Button5Click();
  void Button6Click();
  void Button7Click();

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  // The running game's world; nil, with "no game" shown and both timers stopped, while there is none.
  TWorld* World();
  void StopTimers();
  void AddObjectRows(const std::vector<TActivator*>& objects);
  void AddBuildingRows(const std::vector<const TBuildingAncestor*>& buildings);

  TDisplayForm& fDisplay;
};
