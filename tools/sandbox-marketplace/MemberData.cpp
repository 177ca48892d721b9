#include "MemberData.h"

#include <QStringList>

namespace sandbox {

Rng::Rng(quint64 seed)
    : m_state(seed)
{
}

quint64 Rng::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Rng::range(int low, int high)
{
    const auto span = static_cast<quint64>(high - low + 1);
    return low + static_cast<int>(next() % span);
}

bool Rng::chance(int percent)
{
    return range(1, 100) <= percent;
}

quint64 seedOf(const QStringList &parts)
{
    quint64 hash = 14695981039346656037ULL;
    for (const QString &part : parts) {
        const QByteArray bytes = part.toUtf8() + '\x1f';
        for (char c : bytes) {
            hash ^= static_cast<unsigned char>(c);
            hash *= 1099511628211ULL;
        }
    }
    return hash;
}

QDateTime sandboxNow()
{
    return QDateTime(QDate(2024, 5, 17), QTime(12, 0), Qt::UTC);
}

bool Listing::current() const
{
    return end > sandboxNow();
}

namespace {

template <typename T> const T &pick(Rng &rng, const QList<T> &list)
{
    return list.at(rng.range(0, static_cast<int>(list.size()) - 1));
}

QString memberName(Rng &rng)
{
    static const QStringList first = {
        QStringLiteral("sunny"), QStringLiteral("blue"),   QStringLiteral("oldtown"),
        QStringLiteral("happy"), QStringLiteral("redfox"), QStringLiteral("quiet"),
        QStringLiteral("lucky"), QStringLiteral("silver"), QStringLiteral("north"),
        QStringLiteral("green"), QStringLiteral("maple"),  QStringLiteral("harbor"),
        QStringLiteral("amber"), QStringLiteral("copper"), QStringLiteral("velvet")};
    static const QStringList second = {
        QStringLiteral("collector"), QStringLiteral("trader"), QStringLiteral("finds"),
        QStringLiteral("bargains"),  QStringLiteral("books"),  QStringLiteral("_uk"),
        QStringLiteral("toys"),      QStringLiteral("99"),     QStringLiteral("2000"),
        QStringLiteral("shop"),      QStringLiteral("attic"),  QStringLiteral("_deals")};
    return pick(rng, first) + pick(rng, second);
}

QString itemTitle(Rng &rng)
{
    static const QStringList adjectives = {QStringLiteral("Vintage"),  QStringLiteral("Antique"),
                                           QStringLiteral("Rare"),     QStringLiteral("Boxed"),
                                           QStringLiteral("Signed"),   QStringLiteral("Mint"),
                                           QStringLiteral("Complete"), QStringLiteral("Original"),
                                           QStringLiteral("Restored"), QStringLiteral("Limited")};
    static const QStringList things = {
        QStringLiteral("brass telescope"), QStringLiteral("tin robot"),
        QStringLiteral("fountain pen"),    QStringLiteral("pocket watch"),
        QStringLiteral("camera lens"),     QStringLiteral("road atlas"),
        QStringLiteral("teapot"),          QStringLiteral("model locomotive"),
        QStringLiteral("jazz record"),     QStringLiteral("chess set"),
        QStringLiteral("typewriter"),      QStringLiteral("silk scarf"),
        QStringLiteral("compass"),         QStringLiteral("valve radio"),
        QStringLiteral("comic book"),      QStringLiteral("porcelain doll"),
        QStringLiteral("film projector"),  QStringLiteral("music box"),
        QStringLiteral("stamp album"),     QStringLiteral("tea caddy")};
    static const QStringList details = {
        QStringLiteral("1950s"),   QStringLiteral("with case"),     QStringLiteral("lot of 3"),
        QStringLiteral("working"), QStringLiteral("first edition"), QStringLiteral("no reserve"),
        QStringLiteral("L@@K"),    QStringLiteral("estate find"),   QStringLiteral("")};
    QString title = pick(rng, adjectives) + QLatin1Char(' ') + pick(rng, things);
    const QString detail = pick(rng, details);
    if (!detail.isEmpty())
        title += QLatin1Char(' ') + detail;
    return title;
}

QList<Listing> listings(const QString &siteKey, const QString &userId, int centsPerUnit,
                        bool asSeller)
{
    Rng rng(seedOf({siteKey, userId, asSeller ? QStringLiteral("sell") : QStringLiteral("bid")}));
    const int count = asSeller ? rng.range(6, 48) : rng.range(4, 40);
    static const QList<int> durations = {3, 5, 7, 10};
    QList<Listing> result;
    qint64 number = 1000000000LL + (static_cast<qint64>(rng.next() % 900000000ULL));
    for (int i = 0; i < count; ++i) {
        Listing l;
        number += rng.range(1, 40000);
        l.itemNumber = number;
        l.title = itemTitle(rng);
        l.start = sandboxNow().addSecs(-static_cast<qint64>(rng.range(0, 45 * 24 * 3600)));
        l.end = l.start.addDays(pick(rng, durations));
        l.bids = rng.chance(25) ? 0 : rng.range(1, 31);
        const qint64 units = rng.range(1, 400) + l.bids * rng.range(1, 12);
        l.price = centsPerUnit == 1 ? units * 110 : units * 100 + rng.range(0, 99);
        l.seller = asSeller ? userId : memberName(rng);
        if (asSeller)
            l.highBidder = l.bids > 0 ? memberName(rng) : QString();
        else
            l.highBidder = rng.chance(45) ? userId : memberName(rng);
        if (!asSeller && l.bids == 0)
            l.bids = 1;
        result.append(l);
    }
    return result;
}

// How many comments a member has, how they rate, and how far apart they come.
struct CommentMix
{
    int minCount;
    int maxCount;
    int positivePercent;
    int neutralPercent;
    int minGapSecs;
    int maxGapSecs;
};

CommentMix leftMix()
{
    return {10, 300, 84, 8, 3600, 5 * 86400};
}

// A "power-" member has thousands of ratings, several a day and nearly all positive, so their
// pages show large numbers and the top-rated mark.
CommentMix receivedMix(const QString &userId)
{
    if (userId.startsWith(QLatin1String("power-"), Qt::CaseInsensitive))
        return {2500, 6000, 98, 1, 600, 4 * 3600};
    return {15, 620, 84, 8, 3600, 5 * 86400};
}

QList<FeedbackComment> comments(const QString &siteKey, const QString &userId, bool received)
{
    static const QStringList praise = {
        QStringLiteral("Fast shipping, item exactly as described. A+++"),
        QStringLiteral("Great communication, would buy again"),
        QStringLiteral("Well packed and quick. Thank you!"),
        QStringLiteral("Smooth transaction, recommended"),
        QStringLiteral("Prompt payment, a pleasure to deal with"),
        QStringLiteral("Lovely item, better than the pictures")};
    static const QStringList neutral = {QStringLiteral("Item OK but took three weeks to arrive"),
                                        QStringLiteral("Slow to answer email, item as described"),
                                        QStringLiteral("Packing could have been better"),
                                        QStringLiteral("Paid late but paid in the end")};
    static const QStringList negative = {QStringLiteral("Item never arrived, no answer to emails"),
                                         QStringLiteral("Not as described, scratched and broken"),
                                         QStringLiteral("Non-paying bidder, avoid"),
                                         QStringLiteral("Charged far too much for postage")};
    Rng rng(seedOf({siteKey, userId, received ? QStringLiteral("fb") : QStringLiteral("fbleft")}));
    const CommentMix mix = received ? receivedMix(userId) : leftMix();
    const int count = rng.range(mix.minCount, mix.maxCount);
    QList<FeedbackComment> result;
    QDateTime when = sandboxNow().addSecs(-static_cast<qint64>(rng.range(600, 86400)));
    for (int i = 0; i < count; ++i) {
        FeedbackComment c;
        const int roll = rng.range(1, 100);
        c.rating = roll <= mix.positivePercent
                       ? Rating::Positive
                       : (roll <= mix.positivePercent + mix.neutralPercent ? Rating::Neutral
                                                                           : Rating::Negative);
        c.text = c.rating == Rating::Positive
                     ? pick(rng, praise)
                     : (c.rating == Rating::Neutral ? pick(rng, neutral) : pick(rng, negative));
        c.otherUser = memberName(rng);
        c.otherScore = rng.range(0, 2500);
        c.otherIsSeller = rng.chance(50);
        c.when = when;
        c.itemNumber = 1000000000LL + static_cast<qint64>(rng.next() % 900000000ULL);
        result.append(c);
        when = when.addSecs(-static_cast<qint64>(rng.range(mix.minGapSecs, mix.maxGapSecs)));
    }
    return result;
}

} // namespace

namespace MemberData {

bool isKnownUser(const QString &userId)
{
    const QString id = userId.trimmed().toLower();
    return !id.isEmpty() && !id.startsWith(QLatin1String("unknown")) &&
           !id.startsWith(QLatin1String("nobody"));
}

MemberProfile profile(const QString &siteKey, const QString &userId)
{
    Rng rng(seedOf({siteKey, userId, QStringLiteral("profile")}));
    MemberProfile p;
    p.userId = userId;
    p.memberSince = sandboxNow().addDays(-rng.range(100, 3000));
    int score = 0;
    for (const auto &c : feedbackReceived(siteKey, userId)) {
        if (c.rating == Rating::Positive)
            ++score;
        else if (c.rating == Rating::Negative)
            --score;
    }
    p.score = score;
    return p;
}

QList<Listing> itemsForSale(const QString &siteKey, const QString &userId, int centsPerUnit)
{
    return listings(siteKey, userId, centsPerUnit, true);
}

QList<Listing> itemsBidOn(const QString &siteKey, const QString &userId, int centsPerUnit)
{
    return listings(siteKey, userId, centsPerUnit, false);
}

QList<FeedbackComment> feedbackReceived(const QString &siteKey, const QString &userId)
{
    return comments(siteKey, userId, true);
}

QList<FeedbackComment> feedbackLeft(const QString &siteKey, const QString &userId)
{
    return comments(siteKey, userId, false);
}

} // namespace MemberData

} // namespace sandbox
