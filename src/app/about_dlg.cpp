/*
 * Builds the modal "about" dialog shown by the application's About command. The icon sits on the
 * left across two rows, the two text lines are stacked beside it, and the OK button is at the top
 * right. The layout fixes the dialog's size to its contents.
 */
#include "app/about_dlg.h"

#include <QGridLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>

#include "view/text_conversion.h"

namespace vordex {

CAboutDlg::CAboutDlg(QWidget* parent) : QDialog(parent) {
  setWindowTitle(QStringLiteral("Acerca de Vordex7021"));
  setWindowFlag(Qt::WindowContextHelpButtonHint, false);

  auto* icon = new QLabel(this);
  icon->setPixmap(QIcon(QStringLiteral(":/vordex7021.png")).pixmap(32, 32));
  // The label texts are Windows-1252 byte strings, and FromWindows1252 turns them into QStrings
  // before display.
  auto* version = new QLabel(FromWindows1252("PomarVerav Release 2.0 Vordex7021 Versi\xF3n 1.0"), this);
  auto* notice = new QLabel(
      FromWindows1252("Administraci\xF3n Tributaria de la Zona Especial de Percepci\xF3n. Formulario ZEP-7021."), this);
  auto* ok = new QPushButton(QStringLiteral("Aceptar"), this);
  // As the default button, it accepts the dialog when Enter is pressed; accept() ends the exec()
  // run by the caller.
  ok->setDefault(true);
  connect(ok, &QPushButton::clicked, this, &QDialog::accept);

  auto* layout = new QGridLayout(this);
  layout->addWidget(icon, 0, 0, 2, 1, Qt::AlignTop);
  layout->addWidget(version, 0, 1);
  layout->addWidget(notice, 1, 1);
  layout->addWidget(ok, 0, 2, Qt::AlignTop);
  layout->setHorizontalSpacing(16);
  // A fixed-size dialog: no resizing, no minimise or maximise button.
  layout->setSizeConstraint(QLayout::SetFixedSize);
  // This replaces the whole flag set, leaving a title bar with system menu and close button but no
  // minimise or maximise, while the layout keeps the size fixed.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                 Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
}

}  // namespace vordex
