#pragma once

#include <QObject>
#include <QPointer>
#include <memory>

class QPrinter;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class QWidget;

namespace vordex {

class ResSchemeHandler;

// Prints what a page shows. The page is copied as it stands, with every form
// field replaced by a box of the field's size and style holding its value, and
// the copy is printed from a page of its own: the engine lays out fields for
// printing at a cost that exhausts its memory on pages with tens of thousands
// of them, and the copy also keeps the printout to the moment of the command.
class PagePrinter : public QObject {
  Q_OBJECT

 public:
  explicit PagePrinter(QWidget* parent);
  ~PagePrinter() override;

  bool Busy() const { return printer_ != nullptr; }

  // Starts printing `page` on `printer`; Finished follows. Ignored while busy.
  void Print(QWebEnginePage* page, std::unique_ptr<QPrinter> printer);

 signals:
  void Finished(bool ok);

 private:
  void PrintCopy(const QString& html);
  void PrintLoadedCopy();
  void Finish(bool ok);

  QWebEngineProfile* profile_;
  ResSchemeHandler* resources_;
  std::unique_ptr<QPrinter> printer_;
  QPointer<QWebEngineView> copy_view_;
};

}  // namespace vordex
