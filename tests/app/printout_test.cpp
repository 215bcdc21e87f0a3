// Printouts of the three page kinds, made by the form view as a PDF and read
// back with pdftotext: every value there, nothing under 7 pt, no annex row
// split between pages.

#include <QApplication>
#include <QHash>
#include <QSignalSpy>
#include <QTest>
#include <QWebEnginePage>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>

#include "gui_support.h"
#include "scripted_user_interface.h"
#include "seal/declaration_seal.h"
#include "support/declaration_generator.h"
#include "view/formulario_view.h"
#include "view/pdf_words.h"
#include "view/res_scheme.h"
#include "view/text_conversion.h"

namespace vordex {
namespace {

using testing::PdfText;
using testing::PdfWord;
using testing::Words;

constexpr int kTimeout = 300'000;
// Enough rows for every annex to run over more than one printed page.
constexpr int kRowsPerAnnex = 45;

// Boxes the form keeps in hidden fields: never shown, so never printed.
const std::set<int> kHiddenBoxes = {80043, 80044, 160103, 160104, 160108, 160109};

enum class PageKind { kBlank, kModificacion, kConsulta };

// The words a value shows; a zero box is shown blank on the consultation page.
QStringList ValueWords(const std::string& value) { return Words(FromWindows1252(value)); }

struct AnnexRowText {
  QStringList numbers;  // the row's numeric values
  QString clase;        // the class of drink, as one text
};

}  // namespace

class PrintoutTest : public QObject {
  Q_OBJECT

 private slots:
  void initTestCase();
  void printoutIsCompleteAndReadable_data();
  void printoutIsCompleteAndReadable();

 private:
  testing::TestDeclaration declaration_ = testing::MakeFilledDeclaration(kRowsPerAnnex, 7);
  std::unique_ptr<testing::TemporaryDirectory> dir_;
  std::string file_;
};

void PrintoutTest::initTestCase() {
  dir_ = std::make_unique<testing::TemporaryDirectory>();
  file_ = dir_->str() + "/ZEP-prueba";
  std::string sealed;
  QCOMPARE(SealDeclaration(testing::BuildDeclarationDocument(declaration_), sealed), 0);
  testing::WriteWholeFile(file_, sealed);
}

void PrintoutTest::printoutIsCompleteAndReadable_data() {
  QTest::addColumn<PageKind>("kind");
  QTest::newRow("formulario en blanco") << PageKind::kBlank;
  QTest::newRow("modificacion") << PageKind::kModificacion;
  QTest::newRow("consulta") << PageKind::kConsulta;
}

void PrintoutTest::printoutIsCompleteAndReadable() {
  QFETCH(PageKind, kind);
  CFormularioView view;
  auto owned = std::make_unique<testing::ScriptedUserInterface>(dir_->str() + "/");
  testing::ScriptedUserInterface* ui = owned.get();
  ui->AnswerFile(file_);
  view.SetUserInterface(std::move(owned));
  view.resize(1280, 900);

  QSignalSpy loaded(view.Page(), &QWebEnginePage::loadFinished);
  if (kind == PageKind::kBlank) view.OnInitialUpdate();
  if (kind == PageKind::kModificacion) view.OnModificar();
  if (kind == PageKind::kConsulta) view.OnConsultar();
  QTRY_COMPARE_WITH_TIMEOUT(loaded.count(), 1, kTimeout);
  QVERIFY(loaded.at(0).at(0).toBool());
  QTRY_VERIFY(view.ContentWidth() > 0);

  const QString pdf = QString::fromStdString(dir_->str() + "/printout.pdf");
  QSignalSpy finished(&view, &CFormularioView::PdfFinished);
  view.ExportarPdf(pdf);
  QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, kTimeout);
  QVERIFY(finished.at(0).at(0).toBool());
  QVERIFY(ui->messages.empty() || kind == PageKind::kModificacion);

  const PdfText text = testing::ReadPdfWords(pdf);
  QVERIFY2(text.error.isEmpty(), qPrintable(text.error));
  QVERIFY(text.pages >= 1);

  // Read at arm's length: no word under 7 pt, whatever it is.
  for (const PdfWord& word : text.words) {
    QVERIFY2(word.Height() >= testing::kSevenPointWordHeight,
             qPrintable(QStringLiteral("'%1' on page %2 is %3 pt high").arg(word.text).arg(word.page + 1).arg(word.Height())));
  }

  // Every value is there (each as often as the declaration has it, at least).
  QHash<QString, int> printed;
  for (const PdfWord& word : text.words) ++printed[word.text];
  // A value longer than its column wraps: its parts stand one under the other.
  QHash<QString, int> wrapped;
  for (const PdfWord& top : text.words) {
    for (const PdfWord& under : text.words) {
      const double drop = under.y_min - top.y_min;
      if (under.page == top.page && drop > 0.5 * top.Height() && drop < 1.15 * top.Height() &&
          under.x_min < top.x_max && top.x_min < under.x_max) {
        ++wrapped[top.text + under.text];
      }
    }
  }
  QHash<QString, int> expected;
  std::vector<std::vector<AnnexRowText>> annexes(4);
  if (kind == PageKind::kBlank) {
    for (const char* label : {"ZEP-7021", "PERIODO", "IMPOSICION", "Tipo", "Contribuyente"}) ++expected[label];
  } else {
    for (const QString& word : ValueWords(declaration_.name)) ++expected[word];
    ++expected[FromWindows1252(declaration_.nit)];
    for (const auto& [box, value] : declaration_.boxes) {
      if (value != "0" && !kHiddenBoxes.count(box)) for (const QString& word : ValueWords(value)) ++expected[word];
    }
    for (int a = 0; a < 4; ++a) {
      for (const testing::AnnexRow& row : declaration_.annexes[a]) {
        AnnexRowText row_text{{}, ValueWords(row[0]).join(' ')};
        for (const QString& word : ValueWords(row[0])) ++expected[word];
        for (std::size_t c = 1; c < row.size(); ++c) {
          if (row[c].empty()) continue;
          ++expected[FromWindows1252(row[c])];
          row_text.numbers << FromWindows1252(row[c]);
        }
        annexes[a].push_back(row_text);
      }
    }
  }
  for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
    QVERIFY2(printed.value(it.key()) + wrapped.value(it.key()) >= it.value(),
             qPrintable(QStringLiteral("'%1' printed %2 times of %3").arg(it.key()).arg(printed.value(it.key())).arg(it.value())));
  }
  // The annexes' columns are shared out by their values: where the paper
  // holds them (as it does these), no amount is broken over two lines.
  for (const auto& rows : annexes) {
    for (const AnnexRowText& row : rows) {
      for (const QString& number : row.numbers) {
        QVERIFY2(printed.value(number) >= expected.value(number),
                 qPrintable(QStringLiteral("'%1' of %2 is broken over two lines").arg(number, row.clase)));
      }
    }
  }

  // No annex row split: a row's own values (those printed once in the whole
  // document) share a page, and the words of its class, which wraps over
  // several lines in its narrow column, are all beside them on that page.
  QHash<QString, const PdfWord*> single;
  for (const PdfWord& word : text.words) single[word.text] = printed.value(word.text) == 1 ? &word : nullptr;
  struct PlacedRow {
    const AnnexRowText* row;
    int page;
    double center;
    double left;  // where the row's first value starts
  };
  std::vector<PlacedRow> placed;
  for (const auto& rows : annexes) {
    for (const AnnexRowText& row : rows) {
      std::vector<const PdfWord*> own;
      for (const QString& number : row.numbers) {
        if (expected.value(number) == 1 && single.value(number) != nullptr) own.push_back(single.value(number));
      }
      if (own.size() < 2) continue;
      double center = 0;
      double left = own.front()->x_min;
      for (const PdfWord* word : own) {
        QVERIFY2(word->page == own.front()->page,
                 qPrintable(QStringLiteral("a row of %1 is split: '%2' on page %3, '%4' on page %5")
                                .arg(row.clase, own.front()->text).arg(own.front()->page + 1)
                                .arg(word->text).arg(word->page + 1)));
        center += word->CenterY() / static_cast<double>(own.size());
        left = std::min(left, word->x_min);
      }
      placed.push_back({&row, own.front()->page, center, left});
    }
  }
  if (kind == PageKind::kBlank) return;
  QVERIFY(placed.size() > 100);

  std::set<QString> class_words;
  for (const auto& rows : annexes) {
    for (const AnnexRowText& row : rows) {
      for (const QString& word : Words(row.clase)) class_words.insert(word);
    }
  }
  // The class cell is a row's tallest and, like the values, set in the
  // middle: the lines of one cell, gathered by their spacing, sit around the
  // middle of their row's values. A split row leaves lines on the other page.
  std::vector<const PdfWord*> lines;
  for (const PdfWord& word : text.words) {
    if (!class_words.count(word.text)) continue;
    const bool left_of_values = std::any_of(placed.begin(), placed.end(), [&](const PlacedRow& row) {
      return row.page == word.page && word.x_max <= row.left && std::abs(row.center - word.CenterY()) < 40;
    });
    if (left_of_values) lines.push_back(&word);
  }
  std::sort(lines.begin(), lines.end(), [](const PdfWord* a, const PdfWord* b) {
    if (a->page != b->page) return a->page < b->page;
    return std::abs(a->y_min - b->y_min) > 1 ? a->y_min < b->y_min : a->x_min < b->x_min;
  });
  QHash<const AnnexRowText*, QString> beside;
  for (std::size_t i = 0; i < lines.size();) {
    // One cell: lines one line height apart (the line height is about 1.23
    // times a word's box); rows are further apart by their borders and padding.
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end]->page == lines[i]->page &&
           lines[end]->y_min - lines[end - 1]->y_min < 1.23 * lines[end - 1]->Height() + 1) {
      ++end;
    }
    const double center = (lines[i]->y_min + lines[end - 1]->y_max) / 2;
    QStringList cell;
    for (std::size_t k = i; k < end; ++k) cell << lines[k]->text;
    const PlacedRow* nearest = nullptr;
    for (const PlacedRow& row : placed) {
      if (row.page != lines[i]->page) continue;
      if (!nearest || std::abs(row.center - center) < std::abs(nearest->center - center)) nearest = &row;
    }
    QVERIFY2(nearest && std::abs(nearest->center - center) < 3,
             qPrintable(QStringLiteral("'%1' on page %2 stands beside no row").arg(cell.join(' ')).arg(lines[i]->page + 1)));
    beside[nearest->row] = cell.join(' ');
    i = end;
  }
  for (const PlacedRow& row : placed) QCOMPARE(beside.value(row.row), row.row->clase);
}

}  // namespace vordex

int main(int argc, char* argv[]) { return vordex::testing::RunGuiTests<vordex::PrintoutTest>(argc, argv); }

#include "printout_test.moc"
