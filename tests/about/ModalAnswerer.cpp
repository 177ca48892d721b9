#include "ModalAnswerer.h"

#include <QAbstractButton>
#include <QApplication>
#include <QTest>
#include <QWidget>
#include <utility>

ModalAnswerer::ModalAnswerer(Answer answer)
    : m_answer(std::move(answer))
{
    m_timer.setInterval(10);
    connect(&m_timer, &QTimer::timeout, this, &ModalAnswerer::poll);
}

void ModalAnswerer::arm()
{
    m_answered = false;
    m_before = QApplication::activeModalWidget();
    m_timer.start();
}

void ModalAnswerer::poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == m_before || !modal->isVisible())
        return;
    m_timer.stop();
    m_answered = true;
    m_answer(modal);
}

void ModalAnswerer::clickButton(QWidget *modal, const QString &nameOrText)
{
    const QList<QAbstractButton *> buttons = modal->findChildren<QAbstractButton *>();
    for (QAbstractButton *button : buttons) {
        if (button->objectName() == nameOrText ||
            button->text().remove(QLatin1Char('&')) ==
                QString(nameOrText).remove(QLatin1Char('&'))) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    }
    QFAIL(qPrintable(QStringLiteral("no button %1").arg(nameOrText)));
}
