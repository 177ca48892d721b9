/*
 * Moves the lookup tabs' options between the settings store and their controls, driven by the
 * table from OptionSettings::entries(): each entry names a tab and control, and the section and
 * key that hold its value. Loading and saving both walk that table, so a new row is handled in
 * both directions once controlOf knows its control. The site and page set are kept apart, under
 * Main, and go through SiteSelection. Defaults go to the store only, so load must run afterwards
 * for the controls to show them.
 */
#include "MainWindowSettings.h"

#include "LookupTab.h"
#include "OptionSettings.h"
#include "PageSet.h"
#include "ProgramInfo.h"
#include "SettingsStore.h"
#include "SiteSelection.h"
#include "TabList.h"

#include <QCheckBox>
#include <QComboBox>

namespace {
const QString mainSection = QStringLiteral("Main");

// A list takes an index within its items, or -1 for no selection.
void applyIndex(QComboBox *list, const QString &text)
{
    // Empty, non-numeric or out-of-range text leaves the current selection alone: in a list of
    // four items "3" picks the last one and "4" is ignored.
    const std::optional<int> index = OptionSettings::toInt16(text);
    if (!index || *index < -1 || *index >= list->count())
        return;
    list->setCurrentIndex(*index);
}

// Stored check values: 0 clear, 1 ticked, 2 greyed.
constexpr Qt::CheckState checkStates[] = {Qt::Unchecked, Qt::Checked, Qt::PartiallyChecked};

void applyCheck(QCheckBox *box, const QString &text)
{
    const std::optional<int> value = OptionSettings::toInt16(text);
    if (!value || *value < 0 || *value > 2)
        return;
    // The table is needed because Qt numbers the states differently: its partial state is 1 and
    // its checked state 2, so a plain cast would swap them. Setting the partial state also makes
    // the box tristate until it is clicked.
    box->setCheckState(checkStates[*value]);
}

QString checkText(const QCheckBox *box)
{
    // Searches the table applyCheck indexes, so a greyed box is written as 2 and comes back
    // greyed.
    for (int value = 0; value < 3; ++value) {
        if (checkStates[value] == box->checkState())
            return QString::number(value);
    }
    return QStringLiteral("0");
}

// The list or check box the entry stores.
QWidget *controlOf(const OptionRow &row, OptionSettings::Control control)
{
    using Control = OptionSettings::Control;
    switch (control) {
    case Control::PerPage:
        return row.perPageBox;
    case Control::History:
        return row.historyBox;
    case Control::Sort:
        return row.sortBox;
    case Control::Completed:
        return row.completedBox;
    case Control::HighBidderOnly:
        return row.highBidderOnlyBox;
    case Control::NegativeOnly:
        return row.negativeOnlyBox;
    }
    // Callers pass the result through qobject_cast, which turns null into null, so an entry
    // without a control is skipped.
    return nullptr;
}

QWidget *controlOf(const TabList &tabs, const OptionSettings::Entry &entry)
{
    // The tab is used without a null check, so every entry must name a tab that has lookup
    // options.
    return controlOf(tabs.lookupTab(entry.tab)->options(), entry.control);
}
} // namespace

MainWindowSettings::MainWindowSettings(const TabList &tabs, SettingsStore &store,
                                       SiteSelection &sites)
    : m_tabs(tabs)
    , m_store(store)
    , m_sites(sites)
{
    // A stored 2 shows the box greyed; the user's clicks toggle between the two real states.
    for (const OptionSettings::Entry &entry : OptionSettings::entries()) {
        // Lists fail the cast and are passed over. The clicked signal is not sent by
        // setCheckState, so loading a stored 2 keeps the box greyed.
        if (auto *box = qobject_cast<QCheckBox *>(controlOf(m_tabs, entry)))
            QObject::connect(box, &QCheckBox::clicked, box, [box] { box->setTristate(false); });
    }
}

bool MainWindowSettings::isInstalled() const
{
    // A missing mark and an empty one both count as not installed.
    return !m_store.read(mainSection, QStringLiteral("InstallVersion")).isEmpty();
}

void MainWindowSettings::markInstalled()
{
    m_store.write(mainSection, QStringLiteral("InstallVersion"), ProgramInfo::builtInVersion());
    m_store.sync();
}

void MainWindowSettings::writeDefaults()
{
    m_store.write(mainSection, QStringLiteral("Country"), QStringLiteral("Ebay"));
    m_store.write(mainSection, QStringLiteral("PageSet"), PageSets::key(PageSet::Classic));
    for (const OptionSettings::Entry &entry : OptionSettings::entries())
        m_store.write(entry.section, entry.key, entry.defaultValue);
    m_store.sync();
}

void MainWindowSettings::load()
{
    for (const OptionSettings::Entry &entry : OptionSettings::entries()) {
        QWidget *control = controlOf(m_tabs, entry);
        const QString value = m_store.read(entry.section, entry.key);
        if (auto *list = qobject_cast<QComboBox *>(control))
            applyIndex(list, value);
        else if (auto *box = qobject_cast<QCheckBox *>(control))
            applyCheck(box, value);
    }

    // Settings of earlier versions have no page set: the classic pages, as before.
    const QString pageSet = m_store.read(mainSection, QStringLiteral("PageSet"));
    m_sites.setPageSet(PageSets::fromKey(pageSet).value_or(PageSet::Classic));
    m_sites.selectSiteByKey(m_store.read(mainSection, QStringLiteral("Country")));
}

void MainWindowSettings::save()
{
    for (const OptionSettings::Entry &entry : OptionSettings::entries()) {
        // A list without a selection is stored as -1, which applyIndex accepts again.
        const QWidget *control = controlOf(m_tabs, entry);
        if (const auto *list = qobject_cast<const QComboBox *>(control))
            m_store.write(entry.section, entry.key, QString::number(list->currentIndex()));
        else if (const auto *box = qobject_cast<const QCheckBox *>(control))
            m_store.write(entry.section, entry.key, checkText(box));
    }
    m_store.write(mainSection, QStringLiteral("Country"), m_sites.siteKey());
    m_store.write(mainSection, QStringLiteral("PageSet"), PageSets::key(m_sites.chosenPageSet()));
    m_store.sync();
}
