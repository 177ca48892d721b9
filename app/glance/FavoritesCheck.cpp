#include "FavoritesCheck.h"

#include "EndedPageReading.h"
#include "LookupAddresses.h"
#include "WebBrowser.h"

#include <QTimer>

QPointer<FavoritesCheck> FavoritesCheck::s_running;

FavoritesCheck::FavoritesCheck(WebBrowser *page, Clock clock, QObject *parent)
    : QObject(parent)
    , m_page(page)
    , m_clock(std::move(clock))
    , m_pace(new QTimer(this))
{
    m_pace->setObjectName(QStringLiteral("checkPace"));
    m_pace->setSingleShot(true);
    connect(m_pace, &QTimer::timeout, this, &FavoritesCheck::askNext);
    connect(m_page, &WebBrowser::pageLoaded, this, &FavoritesCheck::onPageLoaded);
}

bool FavoritesCheck::isRunning() const
{
    return m_check && (m_check->state() == PacedCheck::State::Ready ||
                       m_check->state() == PacedCheck::State::Asking);
}

bool FavoritesCheck::anotherIsRunning() const
{
    return s_running && s_running != this && s_running->isRunning();
}

void FavoritesCheck::start(const QStringList &members, const QString &siteKey)
{
    if (isRunning() || anotherIsRunning())
        return;
    m_check.emplace(members, siteKey);
    s_running = this;
    Q_EMIT progressed(0, m_check->total());
    if (m_check->state() == PacedCheck::State::Done) {
        Q_EMIT ended(PacedCheck::State::Done, {}, PageOutcome::AsAsked);
        return;
    }
    askNext();
}

void FavoritesCheck::cancel()
{
    if (!isRunning())
        return;
    const bool asking = m_check->state() == PacedCheck::State::Asking;
    m_check->cancel();
    m_pace->stop();
    if (asking)
        m_page->stop();
    Q_EMIT ended(PacedCheck::State::Cancelled, {}, PageOutcome::AsAsked);
}

void FavoritesCheck::askNext()
{
    if (!m_check || m_check->state() != PacedCheck::State::Ready)
        return;
    const qint64 wait = m_check->waitFrom(m_clock());
    if (wait > 0) {
        m_pace->start(static_cast<int>(wait));
        return;
    }
    const std::optional<LookupTarget> target = m_check->ask();
    if (!target)
        return;
    m_asked = *target;
    const QString base = LookupAddresses::base(PageSet::Today, target->siteKey);
    m_page->navigate(LookupAddresses::address(PageSet::Today, MarketPage::FeedbackReceived, base,
                                              target->member, LookupOptions{}));
}

void FavoritesCheck::onPageLoaded(const PageLoad &load)
{
    if (!m_check || m_check->state() != PacedCheck::State::Asking)
        return;
    // The answer is dropped when the page loads another meanwhile.
    readEndedPage(m_page, m_asked, load, this,
                  [this](const PageReading &reading) { onRead(reading); });
}

void FavoritesCheck::onRead(const PageReading &reading)
{
    if (!m_check || m_check->state() != PacedCheck::State::Asking || reading.target != m_asked)
        return;
    m_check->onPageEnded(reading.verdict.outcome, m_clock());
    Q_EMIT memberRead(m_asked.member, reading);
    Q_EMIT progressed(m_check->ended(), m_check->total());
    switch (m_check->state()) {
    case PacedCheck::State::Ready:
        askNext();
        break;
    case PacedCheck::State::Done:
        Q_EMIT ended(PacedCheck::State::Done, {}, PageOutcome::AsAsked);
        break;
    case PacedCheck::State::Stopped:
        // A check page may go on by itself; the check asks nothing more of the site.
        m_page->stop();
        Q_EMIT ended(PacedCheck::State::Stopped, m_check->stoppedAt(), m_check->stoppedBy());
        break;
    case PacedCheck::State::Asking:
    case PacedCheck::State::Cancelled:
        break;
    }
}
