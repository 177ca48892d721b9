/*
 * Shows the favorites' facts for one site in a sortable table and refreshes them with a paced
 * check. reload() sets the rows and asks the history about each member; every answer updates its
 * row. A check goes from runCheck() through onMemberRead() to onCheckEnded(), while FavoritesCheck
 * reads in a hidden page. Two stores feed the rows, both keyed by the lower-cased member: m_kept
 * from the history and m_readHere for readings no history took. The view sorts through a proxy, so
 * its indexes are mapped back before they reach the model.
 */
#include "GlanceWindow.h"

#include "CsvExport.h"
#include "DesktopNotifications.h"
#include "FavoritesCheck.h"
#include "GlanceModel.h"
#include "MemberFactChanges.h"
#include "WebBrowser.h"

#include <QBoxLayout>
#include <QCloseEvent>
#include <QDir>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QShortcut>
#include <QSortFilterProxyModel>
#include <QStyle>
#include <QTableView>

namespace {
// The table needs the last lookup and the one before.
constexpr int lookupsShown = 2;

// Oldest first, as the table takes them.
QList<MemberLookup> newestOf(const QList<MemberLookup> &lookups)
{
    // With five lookups mid(3) gives the last two; with one or none the difference goes below zero
    // and qMax keeps the start at 0, so the list comes back whole.
    return lookups.mid(qMax<qsizetype>(0, lookups.size() - lookupsShown));
}

QString stopReason(PageOutcome outcome, const QString &member)
{
    switch (outcome) {
    case PageOutcome::TurnedAway:
        return GlanceWindow::tr("The check stopped at %1: the marketplace is turning requests "
                                "away for now. The rows checked before are kept; check again in "
                                "a while.")
            .arg(member);
    case PageOutcome::DailyLimit:
        return GlanceWindow::tr("The check stopped at %1: the marketplace's limit for today is "
                                "reached. The rows checked before are kept.")
            .arg(member);
    // The page the check reads in is hidden, so the challenge cannot be answered here; the text
    // sends the user to the main window.
    case PageOutcome::BrowserCheck:
    case PageOutcome::Captcha:
        return GlanceWindow::tr("The check stopped at %1: the marketplace wants you to confirm "
                                "you are a person. Look the member up in the main window and "
                                "pass the check there, then check again.")
            .arg(member);
    default:
        break;
    }
    return GlanceWindow::tr("The check stopped at %1.").arg(member);
}
} // namespace

// Members are initialised in the order the header declares them: m_services must be filled before
// createPage is called on it, and m_page must exist before FavoritesCheck gets it.
GlanceWindow::GlanceWindow(Services services, const QString &siteKey, const QString &siteCaption,
                           QWidget *parent)
    : QWidget(parent, Qt::Window)
    , m_services(std::move(services))
    , m_page(m_services.createPage(this))
    , m_siteKey(siteKey)
    , m_siteCaption(siteCaption)
    , m_model(new GlanceModel(this))
    , m_sorted(new QSortFilterProxyModel(this))
    , m_table(new QTableView(this))
    , m_check(new FavoritesCheck(m_page, m_services.clock, this))
    , m_checkAll(new QPushButton(tr("Check &All"), this))
    , m_checkSelected(new QPushButton(tr("&Check"), this))
    , m_export(new QPushButton(tr("&Export\u2026"), this))
    , m_progress(new QProgressBar(this))
    , m_cancel(new QPushButton(tr("Cancel"), this))
    , m_status(new QLabel(this))
{
    setObjectName(QStringLiteral("FavoritesGlance"));
    setWindowTitle(tr("Favorites at a Glance"));
    setAttribute(Qt::WA_DeleteOnClose);
    // The page the checks read in is never shown.
    m_page->widget()->hide();

    auto *heading = new QLabel(
        tr("Your favorites on %1, with what their last lookup or check read. Double-click a "
           "member (or press Enter) to look it up in the main window.")
            .arg(siteCaption),
        this);
    heading->setWordWrap(true);

    m_sorted->setSourceModel(m_model);
    m_sorted->setSortRole(GlanceModel::SortRole);
    m_sorted->setSortCaseSensitivity(Qt::CaseInsensitive);
    m_table->setObjectName(QStringLiteral("glanceTable"));
    m_table->setModel(m_sorted);
    m_table->setSortingEnabled(true);
    // Enabling sorting already sorts by whatever section and direction the header has at that
    // moment, so the opening order is set after it.
    m_table->sortByColumn(m_model->memberColumn(), Qt::AscendingOrder);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);
    m_table->setTabKeyNavigation(false);
    m_table->verticalHeader()->hide();
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->setAccessibleName(tr("Favorites"));
    connect(m_table, &QAbstractItemView::activated, this, [this] { lookUpCurrent(); });

    m_checkAll->setObjectName(QStringLiteral("cmdCheckAll"));
    m_checkAll->setToolTip(tr("Read every favorite's feedback profile afresh, one after the "
                              "other"));
    m_checkSelected->setObjectName(QStringLiteral("cmdCheck"));
    m_checkSelected->setToolTip(tr("Read the selected favorites' feedback profiles afresh"));
    m_export->setObjectName(QStringLiteral("cmdExport"));
    m_export->setToolTip(tr("Save the table as a CSV file"));
    m_cancel->setObjectName(QStringLiteral("cmdCancel"));
    m_progress->setObjectName(QStringLiteral("checkProgress"));
    m_status->setObjectName(QStringLiteral("lblStatus"));
    m_status->setWordWrap(true);
    m_status->setTextInteractionFlags(Qt::TextSelectableByMouse);

    connect(m_checkAll, &QPushButton::clicked, this, &GlanceWindow::checkAll);
    connect(m_checkSelected, &QPushButton::clicked, this, &GlanceWindow::checkSelected);
    connect(m_export, &QPushButton::clicked, this, &GlanceWindow::exportTable);
    connect(m_cancel, &QPushButton::clicked, m_check, &FavoritesCheck::cancel);
    // The maximum goes first because QProgressBar ignores a value outside its range.
    // onCheckEnded() later reads both numbers back from the bar.
    connect(m_check, &FavoritesCheck::progressed, this, [this](int ended, int total) {
        m_progress->setMaximum(total);
        m_progress->setValue(ended);
    });
    connect(m_check, &FavoritesCheck::memberRead, this, &GlanceWindow::onMemberRead);
    connect(m_check, &FavoritesCheck::ended, this, &GlanceWindow::onCheckEnded);
    // setModel() gives the view a new selection model, so this connection has to come after it.
    connect(m_table->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { showRunning(m_check->isRunning()); });

    // Escape stops a check first, and closes the window after.
    connect(new QShortcut(QKeySequence(Qt::Key_Escape), this), &QShortcut::activated, this, [this] {
        if (m_check->isRunning())
            m_check->cancel();
        else
            close();
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_checkAll);
    buttons->addWidget(m_checkSelected);
    buttons->addWidget(m_export);
    buttons->addStretch();
    buttons->addWidget(m_progress);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(m_table, 1);
    layout->addLayout(buttons);
    layout->addWidget(m_status);

    // The layout must be in place by now, since openWideEnough() reads its margins. readKept()
    // fits the widths once more when the history has answered.
    reload();
    showRunning(false);
    m_table->resizeColumnsToContents();
    openWideEnough();
}

GlanceWindow::~GlanceWindow()
{
    // Also covers a window destroyed without being closed. The check is a child object, deleted
    // only after this body, so it still exists here.
    m_check->cancel();
}

void GlanceWindow::openWideEnough()
{
    // Every column in view where the screen allows it.
    const int margins = layout()->contentsMargins().left() + layout()->contentsMargins().right();
    const int tableWidth = m_table->horizontalHeader()->length() + 2 * m_table->frameWidth() +
                           m_table->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    int width = qMax(sizeHint().width(), tableWidth + margins);
    int height = qMax(sizeHint().height(), 420);
    if (const QScreen *shown = screen()) {
        const QRect room = shown->availableGeometry();
        // At most nine tenths of the free screen: on one 1280 wide, a table asking for 1500 gets
        // 1152.
        width = qMin(width, room.width() * 9 / 10);
        height = qMin(height, room.height() * 9 / 10);
    }
    resize(width, height);
}

void GlanceWindow::reload()
{
    QStringList members;
    for (const QString &member : m_services.favorites()) {
        const bool blank = member.trimmed().isEmpty();
        // The stores are keyed by the lower-cased name, so two spellings of one member would share
        // their facts. The first spelling stays: shop1, a blank entry and SHOP1 give one row,
        // shop1.
        const bool twice = members.contains(member, Qt::CaseInsensitive);
        if (!blank && !twice)
            members.append(member);
    }
    m_model->setMembers(members);
    for (const QString &member : members) {
        m_model->setLookups(member, lookupsOf(member));
        readKept(member);
    }
    showRunning(m_check->isRunning());
}

void GlanceWindow::readKept(const QString &member)
{
    if (!m_services.history)
        return;
    // The store answers in the order asked: the last answer is the newest.
    ++m_readsAsked;
    whenAnswered(m_services.history->lookups(m_siteKey, member, lookupsShown), this,
                 [this, member](const MemberLookups &kept) {
                     if (kept.problem.isEmpty()) {
                         // Replaces the earlier answer rather than adding to it, so a lookup the
                         // history returns twice is not shown twice.
                         m_kept.insert(member.toLower(), kept.newest);
                         m_model->setLookups(member, lookupsOf(member));
                     } else if (!m_check->isRunning()) {
                         m_status->setText(kept.problem);
                     }
                     // The first time the history has told every row, the columns fit what
                     // it told.
                     if (--m_readsAsked == 0 && !m_fitted) {
                         // Failed answers count down too, so one bad read does not hold up the
                         // fitting. With three reads waiting, the third answer brings the counter
                         // to 0; m_fitted then keeps later reloads from undoing widths the user
                         // has set.
                         m_fitted = true;
                         m_table->resizeColumnsToContents();
                         openWideEnough();
                     }
                 });
}

// Merges both stores, since a failed write can leave a member with lookups in each. The joined
// list needs sorting: 9:00 and 11:00 from the history and 10:00 from here give 10:00 and 11:00 as
// the newest two.
QList<MemberLookup> GlanceWindow::lookupsOf(const QString &member) const
{
    QList<MemberLookup> lookups = m_kept.value(member.toLower());
    lookups += m_readHere.value(member.toLower());
    std::sort(lookups.begin(), lookups.end(),
              [](const MemberLookup &a, const MemberLookup &b) { return a.when < b.when; });
    return newestOf(lookups);
}

QStringList GlanceWindow::selectedMembers() const
{
    QStringList members;
    // These indexes belong to the sorted proxy; used directly as model rows they would name other
    // members as soon as the sorting differs from the favorites' order.
    const QModelIndexList rows = m_table->selectionModel()->selectedRows();
    for (const QModelIndex &row : rows)
        members.append(m_model->memberAt(m_sorted->mapToSource(row).row()));
    return members;
}

void GlanceWindow::checkAll()
{
    // Favorites added or removed since the last reload count for this check. The loop below then
    // walks the proxy, so members are handed over in the order the table shows them.
    reload();
    QStringList members;
    for (int row = 0; row < m_sorted->rowCount(); ++row)
        members.append(m_model->memberAt(m_sorted->mapToSource(m_sorted->index(row, 0)).row()));
    runCheck(members);
}

void GlanceWindow::checkSelected()
{
    runCheck(selectedMembers());
}

void GlanceWindow::runCheck(const QStringList &members)
{
    if (members.isEmpty() || m_check->isRunning())
        return;
    if (m_check->anotherIsRunning()) {
        m_status->setText(tr("Another window is checking favorites; check again once it is done."));
        return;
    }
    const int count = static_cast<int>(members.size());
    m_status->setText(count == 1 ? tr("Checking one favorite on %1\u2026").arg(m_siteCaption)
                                 : tr("Checking %1 favorites on %2, one every few seconds\u2026")
                                       .arg(count)
                                       .arg(m_siteCaption));
    // Comes before start(): should the check end within that call, onCheckEnded() still has the
    // last word on the buttons.
    showRunning(true);
    m_check->start(members, m_siteKey);
}

void GlanceWindow::onMemberRead(const QString &member, const PageReading &reading)
{
    // A page that gave no facts is no lookup: it would push a real one out of the two the row
    // compares.
    if (reading.facts.isEmpty())
        return;
    // Taken before the new reading is stored anywhere, because the comparison at the end needs the
    // lookups as they were.
    const QList<MemberLookup> before = lookupsOf(member);
    const QDateTime now = m_services.clock();
    const MemberLookup read{now, reading.facts};
    if (m_services.history && m_services.history->isKeeping()) {
        // Shown at once; what the history then holds follows its answer.
        m_model->setLookups(member, newestOf(before + QList<MemberLookup>{read}));
        // Once the reading is written, the history is asked again and its answer becomes the row.
        // If the write fails, the reading goes to m_readHere, so the window can still show it.
        whenAnswered(m_services.history->add(m_siteKey, member, now, reading.facts), this,
                     [this, member, read](const MemberHistory::Written &written) {
                         if (written.done) {
                             readKept(member);
                             return;
                         }
                         m_readHere[member.toLower()].append(read);
                         m_model->setLookups(member, lookupsOf(member));
                     });
    } else {
        m_readHere[member.toLower()].append(read);
        m_model->setLookups(member, lookupsOf(member));
    }

    if (before.isEmpty())
        return;
    QStringList worse;
    for (const MemberFactChanges::Change &change :
         MemberFactChanges::since(before.last().facts, before.last().when, reading.facts, now)) {
        if (change.direction == MemberFactChanges::Direction::Worse)
            worse.append(MemberFactChanges::namedText(change));
    }
    if (worse.isEmpty())
        return;
    m_model->markWorse(member);
    // The row is marked in any case; only the message depends on the setting. Calling an empty
    // std::function throws, hence the first test.
    if (m_services.tellWhenWorse && m_services.tellWhenWorse())
        tellWorse(member, worse);
}

void GlanceWindow::tellWorse(const QString &member, const QStringList &changes)
{
    const QString summary = tr("%1 on %2 got worse").arg(member, m_siteCaption);
    const QString body = changes.join(QStringLiteral("; "));
    if (m_services.notifications) {
        m_services.notifications->notify(summary, body);
        return;
    }
    if (m_services.showInStatusBar)
        m_services.showInStatusBar(summary + QStringLiteral(": ") + body);
}

void GlanceWindow::onCheckEnded(PacedCheck::State state, const QString &stoppedAt,
                                PageOutcome stoppedBy)
{
    // Has to come before the texts below: for an empty table it writes its own hint to the status
    // line.
    showRunning(false);
    switch (state) {
    case PacedCheck::State::Done:
        // The bar is hidden by now but keeps its numbers, so its maximum is still the total last
        // reported.
        m_status->setText(
            m_progress->maximum() == 1
                ? tr("Checked one favorite on %1.").arg(m_siteCaption)
                : tr("Checked %1 favorites on %2.").arg(m_progress->maximum()).arg(m_siteCaption));
        break;
    case PacedCheck::State::Stopped:
        m_status->setText(stopReason(stoppedBy, stoppedAt));
        break;
    case PacedCheck::State::Cancelled:
        m_status->setText(tr("Check cancelled after %1 of %2.")
                              .arg(m_progress->value())
                              .arg(m_progress->maximum()));
        break;
    case PacedCheck::State::Ready:
    case PacedCheck::State::Asking:
        break;
    }
}

// Export stays enabled during a check, while Check needs both a selection and no running check;
// that is why a change of selection calls this too.
void GlanceWindow::showRunning(bool running)
{
    const bool any = m_model->rowCount() > 0;
    m_checkAll->setEnabled(!running && any);
    m_checkSelected->setEnabled(!running && m_table->selectionModel()->hasSelection());
    m_export->setEnabled(any);
    m_progress->setVisible(running);
    m_cancel->setVisible(running);
    if (!any && !running)
        m_status->setText(tr("You have no favorites yet: add members with Tools > Add to "
                             "Favorites."));
}

void GlanceWindow::lookUpCurrent()
{
    const QModelIndex current = m_table->currentIndex();
    if (!current.isValid() || !m_services.lookUp)
        return;
    m_services.lookUp(m_model->memberAt(m_sorted->mapToSource(current).row()));
}

void GlanceWindow::exportTable()
{
    // The CSV is built before the dialog opens, so it holds the table as it was when the export
    // began. It comes from m_model, so the sorting on screen is not carried over.
    const QString path =
        exportCsv(this, tr("Export Favorites"), tr("favorites.csv"), m_model->toCsv());
    if (!path.isEmpty())
        m_status->setText(tr("Saved the table to %1.").arg(QDir::toNativeSeparators(path)));
}

void GlanceWindow::closeEvent(QCloseEvent *event)
{
    m_check->cancel();
    event->accept();
}
