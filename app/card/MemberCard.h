#pragma once

#include "MemberCardText.h"

#include <QFrame>
#include <QList>
#include <QString>

class FlowLayout;
class QLabel;

// The slim band above the tabs that says at a glance what the pages say about the member
// looked up, and what changed since the user's previous lookup. A fact's text brings the tab
// it came from to the front. It never takes the focus: the tabs keep the keyboard's order.
class MemberCard final : public QFrame
{
    Q_OBJECT

public:
    explicit MemberCard(QWidget *parent = nullptr);

    // Shows the member's facts. note: a line of its own kind ("No change since 12 Dec"), or
    // empty; historyOffered: whether the member's history can be opened from the card.
    void showMember(const QString &userId, const QList<MemberCardText::Item> &items,
                    const QString &note, bool historyOffered);
    // Hides the card; nothing of the member before stays in it.
    void clear();
    // The member shown; empty while hidden.
    QString userId() const { return m_userId; }

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    // A fact's link: the source of the page that gave it.
    void sourceRequested(int source);
    void historyRequested();
    // Shown, hidden, or its texts changed: its height may differ.
    void shapeChanged();

private:
    QLabel *addLabel(const QString &objectName, const QString &richText, const QString &spoken);
    void removeLabels();

    FlowLayout *m_flow;
    QString m_userId;
};
