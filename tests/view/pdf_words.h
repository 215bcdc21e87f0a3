#pragma once

// The words of a PDF file with their pages and boxes, as poppler-utils'
// `pdftotext -bbox` reads them, for tests that check printouts.

#include <QList>
#include <QString>
#include <QStringList>

namespace vordex::testing {

struct PdfWord {
  int page = 0;  // from 0
  double x_min = 0;
  double y_min = 0;
  double x_max = 0;
  double y_max = 0;
  QString text;

  double Height() const { return y_max - y_min; }
  double CenterY() const { return (y_min + y_max) / 2; }
};

struct PdfText {
  QList<PdfWord> words;
  int pages = 0;
  QString error;  // set when pdftotext could not read the file
};

PdfText ReadPdfWords(const QString& path);

// pdftotext gives a word of the form's sans-serif face a box its font's
// ascent plus descent high: 1.164 times its size (print_copy_test checks this
// on the machine); a word whose box is lower than kSevenPointWordHeight was
// set under 7 pt.
inline constexpr double kWordHeightPerPoint = 1.164;
inline constexpr double kSevenPointWordHeight = 7 * kWordHeightPerPoint - 0.01;

// The words of `text` split at white space.
QStringList Words(const QString& text);

}  // namespace vordex::testing
