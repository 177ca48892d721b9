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

    lblLookwellPro = new QLabel(tr("Lookwell Pro"), this);
    lblLookwellPro->setObjectName(QStringLiteral("lblLookwellPro"));
    QFont bold = lblLookwellPro->font();
    bold.setBold(true);
    bold.setPointSizeF(bold.pointSizeF() * 1.3);
    lblLookwellPro->setFont(bold);
    Label1 = new QLabel(tr("has been updated"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    lblRestartNow = new QLabel(tr("Would you like to restart it now?"), this);
    lblRestartNow->setObjectName(QStringLiteral("lblRestartNow"));

    cmdYes = new QPushButton(tr("Yes"), this);
    cmdYes->setObjectName(QStringLiteral("cmdYes"));
    cmdYes->setDefault(true);
    cmdYes->setAutoDefault(true);
    cmdNo = new QPushButton(tr("Not Right Now"), this);
    cmdNo->setObjectName(QStringLiteral("cmdNo"));
    connect(cmdYes, &QPushButton::clicked, this, [this] { onAnswer(true); });
    connect(cmdNo, &QPushButton::clicked, this, [this] { onAnswer(false); });
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, [this] { onAnswer(false); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(cmdYes);
    buttons->addWidget(cmdNo);
    auto *layout = new QVBoxLayout(this);
    layout->setSizeConstraint(QLayout::SetFixedSize);
    layout->addWidget(lblLookwellPro, 0, Qt::AlignHCenter);
    layout->addWidget(Label1, 0, Qt::AlignHCenter);
    layout->addSpacing(8);
    layout->addWidget(lblRestartNow, 0, Qt::AlignHCenter);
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
