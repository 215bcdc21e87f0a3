/*
 * Runs pdftotext -bbox on a file and pulls page and word tags out of its XHTML output with one
 * regular expression. It counts page tags as they appear to number each word's page from 0. Words
 * splits plain text at runs of white space and drops empty pieces.
 */
#include "view/pdf_words.h"

#include <QProcess>
#include <QRegularExpression>

namespace vordex::testing {
namespace {

QString Unescape(QString text) {
  text.replace(QLatin1String("&lt;"), QLatin1String("<"))
      .replace(QLatin1String("&gt;"), QLatin1String(">"))
      .replace(QLatin1String("&quot;"), QLatin1String("\""))
      .replace(QLatin1String("&apos;"), QLatin1String("'"))
      .replace(QLatin1String("&#39;"), QLatin1String("'"));
  // &amp; is replaced last so that &amp;lt; becomes &lt; rather than <.
  return text.replace(QLatin1String("&amp;"), QLatin1String("&"));
}

}  // namespace

PdfText ReadPdfWords(const QString& path) {
  PdfText result;
  QProcess process;
  process.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), path, QStringLiteral("-")});
  // If the run does not finish within 300 s, crashes or exits non-zero, only error is set and
  // words and pages stay empty.
  if (!process.waitForFinished(300'000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
    result.error = QStringLiteral("pdftotext failed: ") + process.errorString() + ' ' +
                   QString::fromLocal8Bit(process.readAllStandardError());
    return result;
  }
  const QString xhtml = QString::fromUtf8(process.readAllStandardOutput());
  static const QRegularExpression kTag(
      QStringLiteral("<page |<word xMin=\"([^\"]+)\" yMin=\"([^\"]+)\" xMax=\"([^\"]+)\" yMax=\"([^\"]+)\">([^<]*)</word>"));
  for (auto match = kTag.globalMatch(xhtml); match.hasNext();) {
    const QRegularExpressionMatch tag = match.next();
    if (tag.captured(0) == QLatin1String("<page ")) {
      ++result.pages;
      continue;
    }
    // Each word takes the index of the last page tag seen, so words after the second page tag get
    // page 1.
    result.words.append({result.pages - 1, tag.captured(1).toDouble(), tag.captured(2).toDouble(),
                         tag.captured(3).toDouble(), tag.captured(4).toDouble(), Unescape(tag.captured(5))});
  }
  return result;
}

QStringList Words(const QString& text) {
  static const QRegularExpression kSpace(QStringLiteral("\\s+"));
  return text.split(kSpace, Qt::SkipEmptyParts);
}

}  // namespace vordex::testing
