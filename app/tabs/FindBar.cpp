#include "FindBar.h"

#include "WebBrowser.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolButton>

FindBar::FindBar(WebBrowser *browser, QWidget *parent)
    : QFrame(parent)
    , m_browser(browser)
    , m_page(browser->widget())
    , m_text(new QLineEdit(this))
    , m_matches(new QLabel(this))
    , m_previous(new QToolButton(this))
    , m_next(new QToolButton(this))
    , m_close(new QToolButton(this))
{
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);

    auto *label = new QLabel(tr("Find:"), this);
    label->setBuddy(m_text);
    m_text->setObjectName(QStringLiteral("txtFind"));
    m_text->setClearButtonEnabled(true);
    m_text->setMinimumWidth(160);
    m_matches->setObjectName(QStringLiteral("lblMatches"));
    m_matches->setMinimumWidth(70);
    m_previous->setObjectName(QStringLiteral("cmdFindPrevious"));
    m_previous->setArrowType(Qt::UpArrow);
    m_previous->setToolTip(tr("Previous match (Shift+Enter)"));
    m_next->setObjectName(QStringLiteral("cmdFindNext"));
    m_next->setArrowType(Qt::DownArrow);
    m_next->setToolTip(tr("Next match (Enter)"));
    m_close->setObjectName(QStringLiteral("cmdFindClose"));
    m_close->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    m_close->setToolTip(tr("Close (Escape)"));
    m_close->setAutoRaise(true);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 3, 3, 3);
    layout->setSpacing(4);
    layout->addWidget(label);
    layout->addWidget(m_text);
    layout->addWidget(m_matches);
    layout->addWidget(m_previous);
    layout->addWidget(m_next);
    layout->addWidget(m_close);

    connect(m_text, &QLineEdit::textChanged, this, [this] { search(false); });
    connect(m_previous, &QToolButton::clicked, this, &FindBar::findPrevious);
    connect(m_next, &QToolButton::clicked, this, &FindBar::findNext);
    connect(m_close, &QToolButton::clicked, this, &FindBar::close);
    connect(m_browser, &WebBrowser::findTextFinished, this, &FindBar::onFindTextFinished);
    // A new page has no highlights and the old count no longer holds.
    connect(m_browser, &WebBrowser::navigationCompleted, this, [this] {
        if (isVisible() && !m_text->text().isEmpty())
            search(false);
    });
    m_text->installEventFilter(this);
    m_page->installEventFilter(this);
    hide();
}

void FindBar::open()
{
    place();
    show();
    raise();
    m_text->setFocus(Qt::ShortcutFocusReason);
    m_text->selectAll();
    if (!m_text->text().isEmpty())
        search(false);
}

void FindBar::close()
{
    if (!isVisible())
        return;
    hide();
    if (m_browser)
        m_browser->findText(QString(), false);
    if (m_page)
        m_page->setFocus(Qt::OtherFocusReason);
}

void FindBar::findNext()
{
    search(false);
}

void FindBar::findPrevious()
{
    search(true);
}

QString FindBar::matchText() const
{
    return m_matches->text();
}

void FindBar::search(bool backward)
{
    const QString text = m_text->text();
    if (text.isEmpty())
        showResult(QString(), false);
    if (m_browser)
        m_browser->findText(text, backward);
}

void FindBar::onFindTextFinished(const QString &text, int activeMatch, int numberOfMatches)
{
    // Answers to an earlier text arrive late while the user types on.
    if (text != m_text->text() || text.isEmpty())
        return;
    if (numberOfMatches <= 0)
        showResult(tr("No matches"), true);
    else
        showResult(tr("%1 of %2").arg(activeMatch).arg(numberOfMatches), false);
}

void FindBar::showResult(const QString &result, bool notFound)
{
    m_matches->setText(result);
    if (notFound == m_notFound)
        return;
    m_notFound = notFound;
    // The usual browser sign for "not on this page": a reddish field.
    m_text->setStyleSheet(notFound ? QStringLiteral("QLineEdit { background: #ffd9d9; }")
                                   : QString());
}

bool FindBar::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_text && event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const bool shift = key->modifiers() & Qt::ShiftModifier;
        switch (key->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_F3:
            search(shift);
            return true;
        case Qt::Key_Escape:
            close();
            return true;
        default:
            break;
        }
    } else if (watched == m_page &&
               (event->type() == QEvent::Resize || event->type() == QEvent::Move)) {
        place();
    }
    return QFrame::eventFilter(watched, event);
}

void FindBar::place()
{
    if (!m_page)
        return;
    adjustSize();
    const QRect area = m_page->geometry();
    const int margin = 4;
    move(area.right() - width() - margin - 16, area.top() + margin);
    if (isVisible())
        raise();
}
