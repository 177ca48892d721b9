#include "MessageBoxes.h"

QMessageBox::StandardButton MessageBoxes::show(QWidget *parent, QMessageBox::Icon icon,
                                               const QString &title, const QString &text,
                                               QMessageBox::StandardButtons buttons)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setObjectName(QStringLiteral("MessageBox"));
    box.setTextFormat(Qt::PlainText);
    Q_EMIT shown(&box);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}
