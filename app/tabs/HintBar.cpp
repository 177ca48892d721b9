#include "HintBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

HintBar::HintBar(QWidget *parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
    , m_button(new QPushButton(this))
{
    setFrameShape(QFrame::StyledPanel);
    setFrameShadow(QFrame::Plain);
    setAutoFillBackground(true);
    // The page's own palette, one step set apart from the page like a tooltip band.
    setBackgroundRole(QPalette::AlternateBase);
    setFocusPolicy(Qt::NoFocus);

    m_text->setTextFormat(Qt::PlainText);
    m_text->setWordWrap(true);
    m_text->setTextInteractionFlags(Qt::NoTextInteraction);
    m_text->setObjectName(QStringLiteral("hintText"));
    m_icon->setObjectName(QStringLiteral("hintIcon"));
    m_button->setObjectName(QStringLiteral("hintAction"));
    // Reachable with Tab, but a click leaves the focus where the user was typing.
    m_button->setFocusPolicy(Qt::TabFocus);
    m_button->setAutoDefault(false);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    row->addWidget(m_button);

    connect(m_button, &QPushButton::clicked, this, &HintBar::actionTriggered);
    QFrame::setVisible(false);
}

void HintBar::showHint(QStyle::StandardPixmap icon, const QString &text, const QString &actionText)
{
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
    m_text->setText(text);
    m_button->setText(actionText);
    m_button->setVisible(!actionText.isEmpty());
    show();
    // Also when it was shown: another text may need another height.
    Q_EMIT shownChanged(true);
}

void HintBar::hideHint()
{
    if (isHidden())
        return;
    hide();
    Q_EMIT shownChanged(false);
}

QString HintBar::text() const
{
    return m_text->text();
}
