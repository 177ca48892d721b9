/*
 * Shows a member's facts as a row of rich-text labels in a flow layout, rebuilt from nothing on
 * each showMember. Each label's links come back through one handler in addLabel, which turns a
 * numeric link into sourceRequested and the history link into historyRequested. The card starts
 * hidden, and shapeChanged tells listeners when its height may have changed, after the labels and
 * visibility are settled.
 */
#include "MemberCard.h"

#include "FlowLayout.h"
#include "MemberFactTable.h"

#include <QLabel>
#include <QPalette>

namespace {
// Not a number, so it cannot be mistaken for a fact's link, which holds its source number.
const QString historyLink = QStringLiteral("history");

// A better or worse change is marked by a sign, and in words for a screen reader and the
// tooltip, beside its colour.
QString changeText(const MemberCardText::Item &item)
{
    using MemberFactChanges::Direction;
    // Escaped because it is put into rich text, where a "<" would otherwise start a tag.
    const QString change = item.change.toHtmlEscaped();
    switch (item.direction) {
    case Direction::Better:
        return QStringLiteral(" <b style=\"color:#1e7b34\">\u25B2&nbsp;%1</b>").arg(change);
    case Direction::Worse:
        return QStringLiteral(" <b style=\"color:#b3261e\">\u25BC&nbsp;%1</b>").arg(change);
    case Direction::Neither:
        break;
    }
    return QStringLiteral(" %1").arg(change);
}

QString itemToolTip(const MemberCardText::Item &item)
{
    using MemberFactChanges::Direction;
    const QString show = MemberCard::tr("Show the page this came from");
    switch (item.direction) {
    case Direction::Better:
        return MemberCard::tr("Better than at your previous lookup") + QLatin1Char('\n') + show;
    case Direction::Worse:
        return MemberCard::tr("Worse than at your previous lookup") + QLatin1Char('\n') + show;
    case Direction::Neither:
        break;
    }
    return show;
}

QString linked(const QString &href, const QString &text)
{
    // Both places are filled in one call, so a "%1" inside the text is left as it stands. href
    // goes in unescaped; the callers pass a number or historyLink.
    return QStringLiteral("<a href=\"%1\" style=\"text-decoration:none\">%2</a>")
        .arg(href, text.toHtmlEscaped());
}
} // namespace

MemberCard::MemberCard(QWidget *parent)
    : QFrame(parent)
    , m_flow(new FlowLayout(this))
{
    setObjectName(QStringLiteral("memberCard"));
    setAccessibleName(tr("Member card"));
    setFocusPolicy(Qt::NoFocus);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::AlternateBase);
    m_flow->setContentsMargins(6, 3, 6, 3);
    hide();
}

bool MemberCard::hasHeightForWidth() const
{
    return true;
}

int MemberCard::heightForWidth(int width) const
{
    // The flow layout has the width inside the frame. With a frame of 1, a card 400 wide is
    // measured at 398 and 2 is added to the height.
    const int frame = 2 * frameWidth();
    return m_flow->heightForWidth(width - frame) + frame;
}

// The label is shown explicitly because a hidden widget's item counts as empty, and the flow
// layout would leave it out of its measurements.
QLabel *MemberCard::addLabel(const QString &objectName, const QString &richText,
                             const QString &spoken)
{
    auto *label = new QLabel(this);
    label->setObjectName(objectName);
    label->setTextFormat(Qt::RichText);
    label->setText(richText);
    // Links for the mouse only: the card is no stop for the keyboard.
    label->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    label->setFocusPolicy(Qt::NoFocus);
    label->setAccessibleName(spoken);
    connect(label, &QLabel::linkActivated, this, [this](const QString &link) {
        if (link == historyLink) {
            Q_EMIT historyRequested();
            return;
        }
        // The flag is tested rather than the value, since 0 is also what a failed conversion
        // returns.
        bool isNumber = false;
        const int tab = link.toInt(&isNumber);
        if (isNumber)
            Q_EMIT sourceRequested(tab);
    });
    m_flow->addWidget(label);
    // Now, not when the layout gets round to it: the card measures its height at once.
    label->show();
    return label;
}

// Each item leaves the layout before its widget is deleted, so the layout does not also remove it
// when the child goes. The labels are destroyed at once, so this must not run from a slot called
// directly by a label's link.
void MemberCard::removeLabels()
{
    while (QLayoutItem *item = m_flow->takeAt(0)) {
        delete item->widget();
        delete item;
    }
}

void MemberCard::showMember(const QString &userId, const QList<MemberCardText::Item> &items,
                            const QString &note, bool historyOffered)
{
    removeLabels();
    m_userId = userId;
    addLabel(QStringLiteral("cardMember"), QStringLiteral("<b>%1</b>").arg(userId.toHtmlEscaped()),
             tr("Member %1").arg(userId));
    for (const MemberCardText::Item &item : items) {
        QString text = linked(QString::number(item.source), item.text);
        if (!item.change.isEmpty())
            text += changeText(item);
        QLabel *label = addLabel(QString::fromLatin1(MemberFactTable::of(item.fact).cardName), text,
                                 item.spoken);
        label->setToolTip(itemToolTip(item));
    }
    if (!note.isEmpty()) {
        // The width is measured on the plain note, without its tags. A wrapping label has a height
        // for its width, so the layout can narrow it to leave room for the history link.
        QLabel *label = addLabel(QStringLiteral("cardNote"),
                                 QStringLiteral("<i>%1</i>").arg(note.toHtmlEscaped()), note);
        // A long note (a store set aside) wraps rather than run out of the window.
        label->setWordWrap(label->fontMetrics().horizontalAdvance(note) > 400);
    }
    if (historyOffered) {
        QLabel *label = addLabel(QStringLiteral("cardHistory"),
                                 linked(historyLink, tr("History\u2026")), tr("History"));
        label->setToolTip(tr("The member's facts at each of your lookups"));
        // Never on a line of its own: it belongs to the facts before it.
        m_flow->keepWithPrevious(label);
    }
    show();
    // Sent last, so a listener that measures the card finds it shown with its new labels.
    Q_EMIT shapeChanged();
}

void MemberCard::clear()
{
    // isHidden, unlike a test of isVisible, counts a card as shown even while its window is not
    // yet on screen. Clearing a hidden card again sends no signal.
    const bool wasShown = !isHidden();
    hide();
    removeLabels();
    m_userId.clear();
    if (wasShown)
        Q_EMIT shapeChanged();
}
