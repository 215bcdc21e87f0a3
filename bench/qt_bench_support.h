#pragma once

// Small helpers shared by the Qt bench programs.

#include <QEventLoop>
#include <QObject>
#include <QWebEnginePage>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "flows/user_interface.h"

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

// Chooses the benchmark's file and, for Generar, its destination directory;
// shows messages on standard error and tells `on_message` of each.
class BenchInterface : public UserInterface {
 public:
  explicit BenchInterface(std::string path, std::string directory = {}, std::function<void()> on_message = {})
      : path_(std::move(path)), directory_(std::move(directory)), on_message_(std::move(on_message)) {}
  void ShowMessage(const std::string& caption, const std::string& text) override {
    std::fprintf(stderr, "message: %s: %.200s\n", caption.c_str(), text.c_str());
    if (on_message_) on_message_();
  }
  std::string ChooseFile() override { return path_; }
  bool AskDestinationDirectory(std::string& directory) override {
    directory = directory_;
    return !directory_.empty();
  }
  std::string DefaultDirectory() override { return "/"; }

 private:
  std::string path_;
  std::string directory_;
  std::function<void()> on_message_;
};

}  // namespace vordex::bench
