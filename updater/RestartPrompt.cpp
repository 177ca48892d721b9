#include "RestartPrompt.h"

#include <QCloseEvent>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

RestartPrompt::RestartPrompt(QWidget *parent)
    : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("FRestart"));
    setWindowTitle(tr("Update Successful"));

    m_titleLabel = new QLabel(tr("Lookwell Pro"), this);
    m_titleLabel->setObjectName(QStringLiteral("lblLookwellPro"));
    QFont bold = m_titleLabel->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    m_titleLabel->setFont(bold);
    m_updatedLabel = new QLabel(tr("has been updated"), this);
    m_updatedLabel->setObjectName(QStringLiteral("Label1"));
    m_questionLabel = new QLabel(tr("Would you like to restart it now?"), this);
    m_questionLabel->setObjectName(QStringLiteral("lblRestartNow"));

    m_yesButton = new QPushButton(tr("Yes"), this);
    m_yesButton->setObjectName(QStringLiteral("cmdYes"));
    m_yesButton->setDefault(true);
    m_yesButton->setAutoDefault(true);
    m_noButton = new QPushButton(tr("Not Right Now"), this);
    m_noButton->setObjectName(QStringLiteral("cmdNo"));
    connect(m_yesButton, &QPushButton::clicked, this, [this] { onAnswer(true); });
    connect(m_noButton, &QPushButton::clicked, this, [this] { onAnswer(false); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { onAnswer(false); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_yesButton);
    buttons->addWidget(m_noButton);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(m_titleLabel, 0, Qt::AlignHCenter);
    layout->addWidget(m_updatedLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(m_questionLabel, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addLayout(buttons);
}

void RestartPrompt::onAnswer(bool restart)
{
    if (m_answered)
        return;
    m_answered = true;
    hide();
    if (restart)
        Q_EMIT restartRequested();
    else
        Q_EMIT declined();
}

void RestartPrompt::closeEvent(QCloseEvent *event)
{
    event->accept();
    onAnswer(false);
}
