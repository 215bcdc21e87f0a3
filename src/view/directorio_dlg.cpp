/*
 * A dialog that asks for the destination directory. It offers an edit box prefilled with the given
 * path, a "Buscar" folder browser that writes its choice into that box, and OK and Cancel buttons
 * that accept or reject. The caller runs the dialog and reads Directorio() afterwards, whatever
 * the user typed or picked.
 */
#include "view/directorio_dlg.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace vordex {

CDirectorioDlg::CDirectorioDlg(const QString& directorio, QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Directorio Destino"));
  // This flag is overwritten by the setWindowFlags call at the end of the constructor.
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* prompt = new QLabel(QStringLiteral("Ingrese el path del directorio donde se creara el archivo"), this);
  prompt->setAlignment(Qt::AlignCenter);

  m_edit = new QLineEdit(directorio, this);
  m_edit->setMinimumWidth(400);
  auto* buscar = new QPushButton(QStringLiteral("Buscar"), this);
  // Only OK is the default button, so Enter in the edit box accepts the dialog instead of opening
  // the browser.
  buscar->setAutoDefault(false);
  connect(buscar, &QPushButton::clicked, this, &CDirectorioDlg::OnBuscar);

  auto* ok = new QPushButton(QStringLiteral("OK"), this);
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);
  auto* cancel = new QPushButton(QStringLiteral("Cancel"), this);
  cancel->setAutoDefault(false);
  connect(cancel, &QPushButton::clicked, this, &QDialog::reject);

  auto* path_row = new QHBoxLayout;
  // Stretch factor 1 gives the edit box all of the row's extra width.
  path_row->addWidget(m_edit, 1);
  path_row->addWidget(buscar);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(ok);
  buttons->addSpacing(30);
  buttons->addWidget(cancel);
  buttons->addStretch(1);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(prompt);
  layout->addLayout(path_row);
  layout->addSpacing(12);
  layout->addLayout(buttons);
  // A fixed-size dialog: no resizing, no minimise or maximise button.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // setWindowFlags replaces every earlier flag, so this list alone decides the frame.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

QString CDirectorioDlg::Directorio() const { return m_edit->text(); }

// The folder browser: directories only. A cancelled browser keeps the edit
// box's text.
void CDirectorioDlg::OnBuscar() {
  // The browser always starts at the home folder, not at the path in the edit box.
  QFileDialog browser(this, QStringLiteral("Seleccione un folder"), QDir::homePath());
  browser.setFileMode(QFileDialog::Directory);
  browser.setOption(QFileDialog::ShowDirsOnly, true);
  if (browser.exec() != QDialog::Accepted || browser.selectedFiles().isEmpty()) return;
  const QString chosen = browser.selectedFiles().constFirst();
  // Shows the chosen folder with the platform's own separators.
  if (!chosen.isEmpty()) m_edit->setText(QDir::toNativeSeparators(chosen));
}

}  // namespace vordex
