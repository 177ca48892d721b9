#pragma once

#include "MemberHistory.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class QTableWidget;

// A member's past lookups on one site: the newest lookups in a table, newest first, and the
// score and positive share over time in a chart. The member can be forgotten from here.
class MemberHistoryDialog final : public QDialog
{
    Q_OBJECT

public:
    // Asks the user a yes/no question; true for yes.
    using Confirmation = std::function<bool(QWidget *parent, const QString &question)>;

    // The most lookups shown, the newest: a long history opens as fast as a short one.
    static constexpr int mostLookups = 1000;

    // `lookups` oldest first, as the store gives them: all of the member's.
    MemberHistoryDialog(const QString &userId, const QString &siteCaption,
                        const QList<MemberLookup> &lookups, QWidget *parent = nullptr);
    // The newest of them, and how many there are in all.
    MemberHistoryDialog(const QString &userId, const QString &siteCaption,
                        const MemberLookups &kept, QWidget *parent = nullptr);

    // Replaces the message box that confirms forgetting.
    void setConfirmation(Confirmation confirm);

Q_SIGNALS:
    // The user confirmed that every lookup of the member, on every site, should go.
    void forgetRequested();

private:
    void fillTable(const QList<MemberLookup> &lookups);
    // What the table's columns need side by side, with its frame and scroll bar.
    int tableWidth() const;
    void forget();
    void exportLookups();

    QString m_userId;
    QString m_siteCaption;
    // Oldest first, as shown.
    QList<MemberLookup> m_lookups;
    Confirmation m_confirm;
    QTableWidget *m_table;
    int m_columnsWidth = 0;
};
