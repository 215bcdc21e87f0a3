#pragma once

#include <QDialog>

namespace vordex {

// "Acerca de Vordex7021".
class CAboutDlg : public QDialog {
  Q_OBJECT

 public:
  explicit CAboutDlg(QWidget* parent);
};

}  // namespace vordex
