#include "MainWindowSettings.h"

#include "BrowserTab.h"
#include "ProgramInfo.h"
#include "SettingsStore.h"
#include "SiteSelection.h"
#include "TabList.h"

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

MainWindowSettings::MainWindowSettings(const TabList &tabs, SettingsStore &store,
                                       SiteSelection &sites)
    : m_tabs(tabs)
    , m_store(store)
    , m_sites(sites)
{
    // A stored 2 shows the box greyed; the user's clicks toggle between the two real states.
    const OptionRow &bidderRow = m_tabs.tab(BidderTab)->options();
    const OptionRow &feedbackRow = m_tabs.tab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = m_tabs.tab(FeedbackLeftTab)->options();
    for (QCheckBox *box : {bidderRow.completedBox, bidderRow.highBidderOnlyBox,
                           feedbackRow.negativeOnlyBox, feedbackLeftRow.negativeOnlyBox}) {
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

    const OptionRow &sellerRow = m_tabs.tab(SellerTab)->options();

    const OptionRow &bidderRow = m_tabs.tab(BidderTab)->options();

    const OptionRow &feedbackRow = m_tabs.tab(FeedbackTab)->options();

    const OptionRow &feedbackLeftRow = m_tabs.tab(FeedbackLeftTab)->options();
    applyIndex(sellerRow.perPageBox, auctionsPerPage);
    applyIndex(bidderRow.perPageBox, auctionsPerPageBidder);
    applyIndex(sellerRow.historyBox, history);
    applyIndex(sellerRow.sortBox, sellerSort);
    applyCheck(bidderRow.completedBox, completed);
    applyCheck(bidderRow.highBidderOnlyBox, onlyIfHighBidder);
    applyIndex(bidderRow.sortBox, bidderSort);
    applyIndex(feedbackRow.perPageBox, feedbackPerPage);
    applyIndex(feedbackLeftRow.perPageBox, feedbackLeftPerPage);
    applyCheck(feedbackRow.negativeOnlyBox, feedbackNegOnly);
    applyCheck(feedbackLeftRow.negativeOnlyBox, feedbackLeftNegOnly);

    // Settings of earlier versions have no page set: the classic pages, as before.
    m_sites.setPageSet(PageSets::fromKey(pageSet).value_or(PageSet::Classic));
    m_sites.selectSiteByKey(country);
}

void MainWindowSettings::save()
{
    const OptionRow &sellerRow = m_tabs.tab(SellerTab)->options();
    const OptionRow &bidderRow = m_tabs.tab(BidderTab)->options();
    const OptionRow &feedbackRow = m_tabs.tab(FeedbackTab)->options();
    const OptionRow &feedbackLeftRow = m_tabs.tab(FeedbackLeftTab)->options();
    const QString auctionsPerPage = indexText(sellerRow.perPageBox);
    const QString auctionsPerPageBidder = indexText(bidderRow.perPageBox);
    const QString history = indexText(sellerRow.historyBox);
    const QString sellerSort = indexText(sellerRow.sortBox);
    const QString completed = checkText(bidderRow.completedBox);
    const QString onlyIfHighBidder = checkText(bidderRow.highBidderOnlyBox);
    const QString bidderSort = indexText(bidderRow.sortBox);
    const QString feedbackPerPage = indexText(feedbackRow.perPageBox);
    const QString feedbackLeftPerPage = indexText(feedbackLeftRow.perPageBox);
    const QString feedbackNegOnly = checkText(feedbackRow.negativeOnlyBox);
    const QString feedbackLeftNegOnly = checkText(feedbackLeftRow.negativeOnlyBox);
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
