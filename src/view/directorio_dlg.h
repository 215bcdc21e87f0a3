#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;

namespace vordex {

// "Directorio Destino": the directory below which the declaration file is
// written, typed or chosen with "Buscar".
class CDirectorioDlg : public QDialog {
  Q_OBJECT

 public:
  CDirectorioDlg(const QString& directorio, QWidget* parent);

  // The edit box's text.
  QString Directorio() const;

 private slots:
  void OnBuscar();

 private:
  QLineEdit* m_edit;
};

}  // namespace vordex
