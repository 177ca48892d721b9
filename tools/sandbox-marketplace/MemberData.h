#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

namespace sandbox {

// Small deterministic generator (splitmix64): the same seed gives the same page on every
// machine and every run, which tests and screenshots rely on.
class Rng final
{
public:
    explicit Rng(quint64 seed);
    quint64 next();
    int range(int low, int high); // inclusive
    bool chance(int percent);

private:
    quint64 m_state;
};

// FNV-1a over the parts, each followed by a separator.
quint64 seedOf(const QStringList &parts);

// The sandbox's calendar stands still, so pages never change with the day of a run.
QDateTime sandboxNow();

struct Listing
{
    qint64 itemNumber = 0;
    QString title;
    QDateTime start;
    QDateTime end;
    qint64 price = 0; // in minor units of the site's currency
    int bids = 0;
    QString highBidder; // empty when nobody bid
    QString seller;
    bool current() const;
};

enum class Rating
{
    Positive,
    Neutral,
    Negative
};

struct FeedbackComment
{
    Rating rating = Rating::Positive;
    QString otherUser; // who left it (received) or for whom (left)
    int otherScore = 0;
    bool otherIsSeller = false;
    QDateTime when;
    QString text;
    qint64 itemNumber = 0;
};

struct MemberProfile
{
    QString userId;
    int score = 0;
    QDateTime memberSince;
};

// Generated once per user ID and site; the pages filter and sort these lists.
namespace MemberData {
bool isKnownUser(const QString &userId);
MemberProfile profile(const QString &siteKey, const QString &userId);
QList<Listing> itemsForSale(const QString &siteKey, const QString &userId, int centsPerUnit);
QList<Listing> itemsBidOn(const QString &siteKey, const QString &userId, int centsPerUnit);
QList<FeedbackComment> feedbackReceived(const QString &siteKey, const QString &userId);
QList<FeedbackComment> feedbackLeft(const QString &siteKey, const QString &userId);
} // namespace MemberData

} // namespace sandbox
