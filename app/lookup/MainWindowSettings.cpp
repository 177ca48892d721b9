#include "MainWindowSettings.h"

#include "MainControls.h"
#include "ProgramInfo.h"
#include "SettingsStore.h"
#include "SiteSelection.h"

#include <limits>
#include <QCheckBox>
#include <QComboBox>

namespace {
const QString mainSection = QStringLiteral("Main");
const QString Seller = QStringLiteral("Seller");
const QString Bidder = QStringLiteral("Bidder");
const QString Feedback = QStringLiteral("Feedback");
const QString FeedbackLeft = QStringLiteral("FeedbackLeft");

// A list takes an index within its items, or -1 for no selection.
void applyIndex(QComboBox *list, const QString &text)
{
    const std::optional<int> index = settingToInt16(text);
    if (!index || *index < -1 || *index >= list->count())
        return;
    list->setCurrentIndex(*index);
}

// Stored check values: 0 clear, 1 ticked, 2 greyed.
constexpr Qt::CheckState checkStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};

void applyCheck(QCheckBox *box, const QString &text)
{
    const std::optional<int> value = settingToInt16(text);
    if (!value || *value < 0 || *value > 2)
        return;
    box->setCheckState(checkStates[*value]);
}

QString indexText(const QComboBox *list)
{
    return QString::number(list->currentIndex());
}

QString checkText(const QCheckBox *box)
{
    for (int value = 0; value < 3; ++value) {
        if (checkStates[value] == box->checkState())
            return QString::number(value);
    }
    return QStringLiteral("0");
}
} // namespace

std::optional<int> settingToInt16(const QString &text)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < std::numeric_limits<qint16>::min() ||
        value > std::numeric_limits<qint16>::max())
        return std::nullopt;
    return value;
}

MainWindowSettings::MainWindowSettings(MainControls &controls, SettingsStore &store,
                                       SiteSelection &sites)
    : m_controls(controls)
    , m_store(store)
    , m_sites(sites)
{
    // A stored 2 shows the box greyed; the user's clicks toggle between the two real states.
    const LookupOptionControls &o = m_controls.options;
    for (QCheckBox *box : {o.bidderCompletedBox, o.evenIfNotHighBidderBox,
                           o.feedbackNegativeOnlyBox, o.feedbackLeftNegativeOnlyBox}) {
        QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    }
}

bool MainWindowSettings::isInstalled() const
{
    return !m_store.read(mainSection, QStringLiteral("InstallVersion")).isEmpty();
}

void MainWindowSettings::markInstalled()
{
    m_store.write(mainSection, QStringLiteral("InstallVersion"), ProgramInfo::builtInVersion());
    m_store.sync();
}

void MainWindowSettings::writeDefaults()
{
    m_store.write(mainSection, QStringLiteral("AuctionsPerPage"), QStringLiteral("3"));
    m_store.write(mainSection, QStringLiteral("AuctionsPerPageBidder"), QStringLiteral("3"));
    m_store.write(mainSection, QStringLiteral("Country"), QStringLiteral("Ebay"));
    m_store.write(mainSection, QStringLiteral("PageSet"), PageSets::key(PageSet::Classic));
    m_store.write(Seller, QStringLiteral("AuctionHistory"), QStringLiteral("0"));
    m_store.write(Seller, QStringLiteral("SortBy"), QStringLiteral("1"));
    m_store.write(Bidder, QStringLiteral("Completed"), QStringLiteral("0"));
    m_store.write(Bidder, QStringLiteral("OnlyIfHighBidder"), QStringLiteral("0"));
    m_store.write(Bidder, QStringLiteral("SortBy"), QStringLiteral("1"));
    m_store.write(Feedback, QStringLiteral("PerPage"), QStringLiteral("0"));
    m_store.write(Feedback, QStringLiteral("NegOnly"), QStringLiteral("0"));
    m_store.write(FeedbackLeft, QStringLiteral("PerPage"), QStringLiteral("0"));
    m_store.write(FeedbackLeft, QStringLiteral("NegOnly"), QStringLiteral("0"));
    m_store.sync();
}

void MainWindowSettings::load()
{
    const QString auctionsPerPage = m_store.read(mainSection, QStringLiteral("AuctionsPerPage"));
    const QString auctionsPerPageBidder =
        m_store.read(mainSection, QStringLiteral("AuctionsPerPageBidder"));
    const QString country = m_store.read(mainSection, QStringLiteral("Country"));
    const QString pageSet = m_store.read(mainSection, QStringLiteral("PageSet"));
    const QString history = m_store.read(Seller, QStringLiteral("AuctionHistory"));
    const QString sellerSort = m_store.read(Seller, QStringLiteral("SortBy"));
    const QString completed = m_store.read(Bidder, QStringLiteral("Completed"));
    const QString onlyIfHighBidder = m_store.read(Bidder, QStringLiteral("OnlyIfHighBidder"));
    const QString bidderSort = m_store.read(Bidder, QStringLiteral("SortBy"));
    const QString feedbackPerPage = m_store.read(Feedback, QStringLiteral("PerPage"));
    const QString feedbackLeftPerPage = m_store.read(FeedbackLeft, QStringLiteral("PerPage"));
    const QString feedbackNegOnly = m_store.read(Feedback, QStringLiteral("NegOnly"));
    const QString feedbackLeftNegOnly = m_store.read(FeedbackLeft, QStringLiteral("NegOnly"));

    const LookupOptionControls &o = m_controls.options;
    applyIndex(o.sellerPerPageBox, auctionsPerPage);
    applyIndex(o.bidderPerPageBox, auctionsPerPageBidder);
    applyIndex(o.historyBox, history);
    applyIndex(o.sellerSortBox, sellerSort);
    applyCheck(o.bidderCompletedBox, completed);
    applyCheck(o.evenIfNotHighBidderBox, onlyIfHighBidder);
    applyIndex(o.bidderSortBox, bidderSort);
    applyIndex(o.feedbackPerPageBox, feedbackPerPage);
    applyIndex(o.feedbackLeftPerPageBox, feedbackLeftPerPage);
    applyCheck(o.feedbackNegativeOnlyBox, feedbackNegOnly);
    applyCheck(o.feedbackLeftNegativeOnlyBox, feedbackLeftNegOnly);

    // Settings of earlier versions have no page set: the classic pages, as before.
    m_sites.setPageSet(PageSets::fromKey(pageSet).value_or(PageSet::Classic));
    m_sites.selectSiteByKey(country);
}

void MainWindowSettings::save()
{
    const LookupOptionControls &o = m_controls.options;
    const QString auctionsPerPage = indexText(o.sellerPerPageBox);
    const QString auctionsPerPageBidder = indexText(o.bidderPerPageBox);
    const QString history = indexText(o.historyBox);
    const QString sellerSort = indexText(o.sellerSortBox);
    const QString completed = checkText(o.bidderCompletedBox);
    const QString onlyIfHighBidder = checkText(o.evenIfNotHighBidderBox);
    const QString bidderSort = indexText(o.bidderSortBox);
    const QString feedbackPerPage = indexText(o.feedbackPerPageBox);
    const QString feedbackLeftPerPage = indexText(o.feedbackLeftPerPageBox);
    const QString feedbackNegOnly = checkText(o.feedbackNegativeOnlyBox);
    const QString feedbackLeftNegOnly = checkText(o.feedbackLeftNegativeOnlyBox);
    const QString country = m_sites.siteKey();
    const QString pageSet = PageSets::key(m_sites.chosenPageSet());

    m_store.write(mainSection, QStringLiteral("AuctionsPerPage"), auctionsPerPage);
    m_store.write(mainSection, QStringLiteral("AuctionsPerPageBidder"), auctionsPerPageBidder);
    m_store.write(Seller, QStringLiteral("AuctionHistory"), history);
    m_store.write(Seller, QStringLiteral("SortBy"), sellerSort);
    m_store.write(Bidder, QStringLiteral("Completed"), completed);
    m_store.write(Bidder, QStringLiteral("OnlyIfHighBidder"), onlyIfHighBidder);
    m_store.write(Bidder, QStringLiteral("SortBy"), bidderSort);
    m_store.write(Feedback, QStringLiteral("PerPage"), feedbackPerPage);
    m_store.write(FeedbackLeft, QStringLiteral("PerPage"), feedbackLeftPerPage);
    m_store.write(Feedback, QStringLiteral("NegOnly"), feedbackNegOnly);
    m_store.write(FeedbackLeft, QStringLiteral("NegOnly"), feedbackLeftNegOnly);
    m_store.write(mainSection, QStringLiteral("Country"), country);
    m_store.write(mainSection, QStringLiteral("PageSet"), pageSet);
    m_store.sync();
}
