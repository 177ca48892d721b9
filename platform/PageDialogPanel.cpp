#include "PageDialogPanel.h"

#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// A page may say anything at any length; the panel shows a screenful at most.
constexpr int MaxMessageLength = 1000;
} // namespace

PageDialogPanel::PageDialogPanel(QWidget *view)
    : QFrame(view)
    , m_view(view)
    , m_heading(new QLabel(this))
    , m_message(new QLabel(this))
    , m_note(new QLabel(this))
    , m_text(new QLineEdit(this))
    , m_quiet(new QCheckBox(tr("Don't let this page show more messages"), this))
    , m_ok(new QPushButton(tr("OK"), this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
{
    setObjectName(QStringLiteral("pageDialog"));
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    m_heading->setTextFormat(Qt::PlainText);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);
    m_message->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_message->setObjectName(QStringLiteral("pageDialogMessage"));
    m_note->setWordWrap(true);
    m_note->setObjectName(QStringLiteral("pageDialogNote"));
    m_text->setObjectName(QStringLiteral("pageDialogText"));
    m_quiet->setObjectName(QStringLiteral("pageDialogQuiet"));
    m_ok->setObjectName(QStringLiteral("pageDialogOk"));
    m_cancel->setObjectName(QStringLiteral("pageDialogCancel"));
    QFont bold = m_heading->font();
    bold.setBold(true);
    m_heading->setFont(bold);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_quiet);
    buttons->addStretch(1);
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    auto *column = new QVBoxLayout(this);
    column->addWidget(m_heading);
    column->addWidget(m_message);
    column->addWidget(m_note);
    column->addWidget(m_text);
    column->addLayout(buttons);

    connect(m_ok, &QPushButton::clicked, this, [this] { Q_EMIT answered(true); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { Q_EMIT answered(false); });
    connect(m_text, &QLineEdit::returnPressed, this, [this] { Q_EMIT answered(true); });
    view->installEventFilter(this);
    hide();
}

void PageDialogPanel::ask(Kind kind, const QString &heading, const QString &message,
                          const QString &text, bool offerQuiet)
{
    m_heading->setText(heading);
    QString shown = message.left(MaxMessageLength);
    if (message.size() > MaxMessageLength)
        shown += QChar(0x2026);
    m_message->setText(shown);
    m_message->setVisible(!message.isEmpty());
    switch (kind) {
    case Kind::Message:
        m_note->clear();
        break;
    case Kind::Question:
        m_note->setText(tr("The page was answered Cancel at once, so that it holds up no other "
                           "page. To answer OK, choose OK here, then do again in the page what "
                           "led to the question."));
        break;
    case Kind::TextRequest:
        m_note->setText(tr("The page was answered Cancel at once, so that it holds up no other "
                           "page. To answer, type here and choose OK, then do again in the page "
                           "what led to the question."));
        break;
    }
    m_note->setVisible(kind != Kind::Message);
    m_text->setVisible(kind == Kind::TextRequest);
    m_text->setText(text);
    m_cancel->setVisible(kind != Kind::Message);
    m_quiet->setChecked(false);
    m_quiet->setVisible(offerQuiet);
    fitToView();
    show();
    raise();
    // The answer is asked of whoever works in this page; elsewhere the user goes on undisturbed.
    QWidget *focus = QApplication::focusWidget();
    if (focus && (focus == m_view || m_view->isAncestorOf(focus))) {
        if (kind == Kind::TextRequest)
            m_text->setFocus(Qt::OtherFocusReason);
        else
            m_ok->setFocus(Qt::OtherFocusReason);
    }
}

QString PageDialogPanel::text() const
{
    return m_text->text();
}

bool PageDialogPanel::quietChosen() const
{
    return !m_quiet->isHidden() && m_quiet->isChecked();
}

bool PageDialogPanel::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::Resize && isVisible())
        fitToView();
    return QFrame::eventFilter(watched, event);
}

void PageDialogPanel::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        Q_EMIT answered(false);
        return;
    }
    QFrame::keyPressEvent(event);
}

void PageDialogPanel::fitToView()
{
    const int width = m_view->width();
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width) : sizeHint().height();
    setGeometry(0, 0, width, qMin(height, m_view->height()));
}
