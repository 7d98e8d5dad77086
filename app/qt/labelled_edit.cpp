#include "app/qt/labelled_edit.h"

#include <QEvent>
#include <QFocusEvent>

#include "app/window_layout.h"

namespace lintwick::app {

LabelledEdit::LabelledEdit(const QString& name, const QString& label, QWidget* parent)
    : QLineEdit(parent), label_(new QLabel(label, parent)) {
  setObjectName(name);
  label_->setObjectName(name + "Label");
  label_->setBuddy(this);
  // Files dropped on a field go to the window, which opens them.
  setAcceptDrops(false);
}

void LabelledEdit::Place(const QRect& geometry) {
  setGeometry(geometry);
  // Room for the bold form, so the label does not grow when the field takes the focus.
  QFont bold = label_->font();
  bold.setBold(true);
  const QFontMetrics metrics(bold);
  const int height = metrics.height();
  label_->setGeometry(geometry.left(), geometry.top() - layout::kLabelGap - height,
                      metrics.horizontalAdvance(label_->text()) + 2, height);
}

void LabelledEdit::SetUnfocusedPlaceholder(const QString& text) {
  unfocused_placeholder_ = text;
  if (!hasFocus()) setPlaceholderText(text);
}

void LabelledEdit::focusInEvent(QFocusEvent* event) {
  QLineEdit::focusInEvent(event);
  SetLabelBold(true);
  setPlaceholderText(QString());
}

void LabelledEdit::focusOutEvent(QFocusEvent* event) {
  QLineEdit::focusOutEvent(event);
  SetLabelBold(false);
  setPlaceholderText(unfocused_placeholder_);
}

void LabelledEdit::changeEvent(QEvent* event) {
  QLineEdit::changeEvent(event);
  // The label follows the field's enabled state, as a caption of a disabled field looks.
  if (event->type() == QEvent::EnabledChange) label_->setEnabled(isEnabled());
}

void LabelledEdit::SetLabelBold(bool bold) {
  QFont font = label_->font();
  font.setBold(bold);
  label_->setFont(font);
}

}  // namespace lintwick::app
