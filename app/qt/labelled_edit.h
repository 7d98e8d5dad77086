// A single-line edit field with its caption label just above its left end. While the field has
// the keyboard focus its label is bold; an optional placeholder shows only while the field is
// empty and unfocused.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QString>

namespace lintwick::app {

class LabelledEdit : public QLineEdit {
 public:
  LabelledEdit(const QString& name, const QString& label, QWidget* parent);

  // Places the field at `geometry` and its label above it.
  void Place(const QRect& geometry);
  void SetUnfocusedPlaceholder(const QString& text);
  QLabel* label() const { return label_; }

 protected:
  void focusInEvent(QFocusEvent* event) override;
  void focusOutEvent(QFocusEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  void SetLabelBold(bool bold);

  QLabel* label_;
  QString unfocused_placeholder_;
};

}  // namespace lintwick::app
