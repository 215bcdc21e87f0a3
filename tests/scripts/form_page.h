#pragma once

// The form page in the engine, driven as a user drives it: values typed into
// fields, fields left, options chosen, buttons pressed. The application's
// window.external is replaced by a stand-in that records what "Generar" hands
// over.

#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "view/page_harness.h"

namespace vordex::testing {

// The four texts "Generar" hands to the application.
struct Handover {
  QString document;
  QString form_number;
  QString html;
  QString nit;
};

class FormPage {
 public:
  FormPage();

  // Each returns once the page's onload has run; alerts and console records
  // start empty. A failed load fails the current test.
  void LoadBlank();
  // The modification page of `document` (Windows-1252), as "Modificar" makes it.
  void LoadModification(const std::string& document);

  // Types `value` into the field and leaves it (its onblur runs).
  void Enter(const QString& name, const QString& value);
  // Sets the value without leaving the field.
  void Set(const QString& name, const QString& value);
  void Leave(const QString& name);
  // Chooses the option of a select and leaves it (onchange, then onblur).
  void Choose(const QString& name, const QString& value);
  void Press(const QString& name);
  // Fills a row as a user does: each given cell, in column order, typed (or
  // chosen, for the class) and left.
  void FillRow(int annex, int row, const std::map<int, QString>& cells);

  QString Value(const QString& name);
  bool Disabled(const QString& name);
  // The name of the field that has the focus.
  QString Focused();
  // The values of the fields, in order.
  QStringList Values(const QStringList& names);
  QStringList Row(int annex, int row);

  QVariant Eval(const QString& js);
  QJsonValue Json(const QString& expression);

  QStringList TakeAlerts();
  std::vector<Handover> TakeHandovers();
  // Uncaught script errors of the page so far.
  QStringList Errors() const;

  PageHarness& harness() { return harness_; }

 private:
  void Loaded(bool ok);

  PageHarness harness_;
};

// The name of cell `column` of row `row` of annex `annex` ("f213c4").
QString Cell(int annex, int row, int column);

// Windows-1252 bytes as the page's text, and back.
QString FromWindows1252(std::string_view bytes);

}  // namespace vordex::testing
