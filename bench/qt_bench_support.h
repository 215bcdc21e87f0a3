#pragma once

// Small helpers shared by the Qt bench programs.

#include <QEventLoop>
#include <QObject>
#include <QWebEnginePage>
#include <algorithm>
#include <vector>

namespace vordex::bench {

// Runs the event loop until `page` finishes a load; its ok flag (false also
// when the page process ends first).
inline bool WaitForLoad(QWebEnginePage* page) {
  bool ok = false;
  QEventLoop loop;
  QObject::connect(page, &QWebEnginePage::loadFinished, &loop, [&](bool finished_ok) {
    ok = finished_ok;
    loop.quit();
  });
  QObject::connect(page, &QWebEnginePage::renderProcessTerminated, &loop, &QEventLoop::quit);
  loop.exec();
  return ok;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

}  // namespace vordex::bench
