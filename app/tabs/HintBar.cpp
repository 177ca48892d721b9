#include "HintBar.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

HintBar::HintBar(QWidget *parent)
    : QFrame(parent)
    , m_icon(new QLabel(this))
    , m_text(new QLabel(this))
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

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(6, 3, 6, 3);
    row->addWidget(m_icon);
    row->addWidget(m_text, 1);
    for (int index = 0; index < MaxActions; ++index) {
        auto *button = new QPushButton(this);
        button->setObjectName(index == 0 ? QStringLiteral("hintAction")
                                         : QStringLiteral("hintAction%1").arg(index + 1));
        // Reachable with Tab, but a click leaves the focus where the user was typing.
        button->setFocusPolicy(Qt::TabFocus);
        button->setAutoDefault(false);
        button->hide();
        row->addWidget(button);
        connect(button, &QPushButton::clicked, this,
                [this, index] { Q_EMIT actionTriggered(index); });
        m_buttons[static_cast<size_t>(index)] = button;
    }
    QFrame::setVisible(false);
}

void HintBar::showHint(QStyle::StandardPixmap icon, const QString &text, const QStringList &actions)
{
    const int size = style()->pixelMetric(QStyle::PM_SmallIconSize, nullptr, this);
    m_icon->setPixmap(style()->standardIcon(icon, nullptr, this).pixmap(size, size));
    m_text->setText(text);
    for (int index = 0; index < MaxActions; ++index) {
        QPushButton *button = m_buttons[static_cast<size_t>(index)];
        button->setText(actions.value(index));
        button->setVisible(index < actions.size());
    }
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

QPushButton *HintBar::actionButton(int index) const
{
    return m_buttons.at(static_cast<size_t>(index));
}

QString HintBar::text() const
{
    return m_text->text();
}
