/*
 * Shows one member's kept lookups on a site as a table above a chart, and offers to export or
 * forget them. The constructor takes at most the newest mostLookups, and that same list goes to
 * the table, the chart and the export. Lists run from oldest to newest; only the table turns them
 * round. Its columns follow shownFacts(), with the time of the lookup in front. Forgetting is
 * confirmed first and then only signalled: the dialog deletes nothing itself but leaves that to
 * whoever listens to forgetRequested().
 */
#include "MemberHistoryDialog.h"

#include "CsvExport.h"

#include "HistoryChart.h"
#include "MemberFactTable.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QSplitter>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <climits>
#include <optional>
#include <utility>

namespace {

constexpr Qt::Alignment numberAlignment = Qt::AlignRight | Qt::AlignVCenter;

// Decides both where a fact's column stands and how it is aligned, so the number columns form one
// right-aligned block after the time.
bool isNumber(const MemberFactTable::Descriptor &descriptor)
{
    using MemberFactTable::Kind;
    return descriptor.kind == Kind::Count || descriptor.kind == Kind::Percent;
}

// The facts the table shows: the numbers first, then the texts, each in the card's order.
QList<const MemberFactTable::Descriptor *> shownFacts()
{
    QList<const MemberFactTable::Descriptor *> numbers;
    QList<const MemberFactTable::Descriptor *> texts;
    // The lists keep addresses of the descriptors, not copies, so all() has to return a table that
    // lives on after this call.
    for (const MemberFactTable::Descriptor &descriptor : MemberFactTable::all()) {
        if (!descriptor.historyHeading)
            continue;
        (isNumber(descriptor) ? numbers : texts).append(&descriptor);
    }
    return numbers + texts;
}

bool askWithMessageBox(QWidget *parent, const QString &question)
{
    QMessageBox box(QMessageBox::Question, MemberHistoryDialog::tr("Forget this member"), question,
                    QMessageBox::Yes | QMessageBox::No, parent);
    // The question holds a user ID, never to be read as markup.
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::No);
    // Closing the box with Escape counts as No too, so only a deliberate Yes forgets anything.
    return box.exec() == QMessageBox::Yes;
}

// The item has no owner until the caller hands it to the table with setItem(). An empty text
// stands for a fact that was not read; it becomes a dash, which the tooltip and the accessible
// text put in words.
QTableWidgetItem *cell(const QString &text)
{
    auto *item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    if (text.isEmpty()) {
        // A fact the page did not give is not a zero.
        item->setText(QString(QChar(0x2013)));
        const QString notRead = MemberHistoryDialog::tr("not read");
        item->setToolTip(notRead);
        item->setData(Qt::AccessibleTextRole, notRead);
    } else {
        item->setText(text);
    }
    return item;
}

QString valueText(const MemberFactTable::Descriptor &descriptor, const MemberFacts &facts)
{
    // Empty makes cell() draw the dash; a zero that was read is a fact like others and goes on as
    // text.
    if (!facts.has(descriptor.fact))
        return {};
    const QString text = MemberFactTable::valueText(descriptor.kind, facts.value(descriptor.fact));
    return descriptor.kind == MemberFactTable::Kind::Percent ? text + QLocale().percent() : text;
}

// Presents a plain list as a complete history. The total is its full size, so if the dialog then
// cuts it to mostLookups, the heading still says that only the newest are shown.
MemberLookups allOf(const QList<MemberLookup> &lookups)
{
    MemberLookups all;
    all.newest = lookups;
    all.total = lookups.size();
    if (!lookups.isEmpty())
        all.first = lookups.constFirst().when;
    return all;
}

} // namespace

MemberHistoryDialog::MemberHistoryDialog(const QString &userId, const QString &siteCaption,
                                         const QList<MemberLookup> &lookups, QWidget *parent)
    : MemberHistoryDialog(userId, siteCaption, allOf(lookups), parent)
{
}

MemberHistoryDialog::MemberHistoryDialog(const QString &userId, const QString &siteCaption,
                                         const MemberLookups &kept, QWidget *parent)
    : QDialog(parent)
    , m_userId(userId)
    , m_confirm(askWithMessageBox)
    , m_table(new QTableWidget(this))
{
    setWindowTitle(tr("History of %1").arg(userId));
    // The newest stand at the end, so the front is cut: with two lookups more than mostLookups,
    // mid(2) drops the two oldest. For a shorter list the difference is below zero and max raises
    // it to 0.
    const QList<MemberLookup> lookups =
        kept.newest.mid(std::max<qsizetype>(0, kept.newest.size() - mostLookups));
    m_siteCaption = siteCaption;
    m_lookups = lookups;

    auto *heading = new QLabel(this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    heading->setTextFormat(Qt::PlainText);
    heading->setWordWrap(true);
    const qsizetype total = std::max(kept.total, lookups.size());
    if (lookups.isEmpty()) {
        heading->setText(tr("%1 on %2: no lookups kept.").arg(userId, siteCaption));
    } else {
        // kept.first may lie before the oldest lookup in the list; without it, the oldest one
        // shown has to do.
        const QDateTime first = kept.first.isValid() ? kept.first : lookups.constFirst().when;
        const QString since = QLocale().toString(first.toLocalTime().date(), QLocale::ShortFormat);
        QString text = total == 1
                           ? tr("%1 on %2: looked up once, on %3.").arg(userId, siteCaption, since)
                           : tr("%1 on %2: looked up %Ln times since %3.", nullptr,
                                static_cast<int>(std::min<qsizetype>(total, INT_MAX)))
                                 .arg(userId, siteCaption, since);
        if (lookups.size() < total) {
            text += QLatin1Char(' ') +
                    tr("Only the newest %Ln are shown.", nullptr, static_cast<int>(lookups.size()));
        }
        heading->setText(text);
    }

    m_table->setObjectName(QStringLiteral("historyTable"));
    m_table->setAccessibleName(tr("Lookups"));
    fillTable(lookups);

    auto *chart = new HistoryChart(lookups, this);
    chart->setObjectName(QStringLiteral("historyChart"));
    chart->setMinimumHeight(160);
    auto *noChart = new QLabel(tr("Not enough facts to draw yet."), this);
    noChart->setObjectName(QStringLiteral("noChartLabel"));
    chart->setVisible(chart->hasPoints());
    noChart->setVisible(!chart->hasPoints());

    // The user decides how much room the table and the chart get.
    auto *splitter = new QSplitter(Qt::Vertical, this);
    splitter->setChildrenCollapsible(false);
    splitter->addWidget(m_table);
    splitter->addWidget(chart);
    splitter->setStretchFactor(0, 2);
    splitter->setStretchFactor(1, 3);
    splitter->setSizes({200, 300});

    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Close, this);
    QPushButton *forgetButton =
        buttons->addButton(tr("&Forget this member"), QDialogButtonBox::DestructiveRole);
    forgetButton->setObjectName(QStringLiteral("forgetButton"));
    // Enter must never forget by accident.
    forgetButton->setAutoDefault(false);
    buttons->button(QDialogButtonBox::Close)->setDefault(true);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(forgetButton, &QPushButton::clicked, this, &MemberHistoryDialog::forget);
    QPushButton *exportButton =
        buttons->addButton(tr("&Export\u2026"), QDialogButtonBox::ActionRole);
    exportButton->setObjectName(QStringLiteral("exportButton"));
    exportButton->setAutoDefault(false);
    exportButton->setToolTip(tr("Save these lookups as a CSV file"));
    exportButton->setEnabled(!lookups.isEmpty());
    connect(exportButton, &QPushButton::clicked, this, &MemberHistoryDialog::exportLookups);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addWidget(splitter, 1);
    layout->addWidget(noChart);
    layout->addWidget(buttons);

    // Wide enough for every column, as far as the screen allows.
    const QMargins margins = layout->contentsMargins();
    // First as wide as the columns need, then at most nine tenths of the screen, and last no
    // smaller than the minimum size hint, which wins over the screen limit. With 1000 by 500 free,
    // 1200 by 480 becomes 900 by 450 if that minimum allows it.
    QSize size(qMax(640, tableWidth() + margins.left() + margins.right()), 480);
    const QScreen *screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
    if (screen)
        size = size.boundedTo(screen->availableGeometry().size() * 0.9);
    resize(size.expandedTo(minimumSizeHint()));

    m_table->setFocus();
}

void MemberHistoryDialog::setConfirmation(Confirmation confirm)
{
    // forget() calls this without testing it, so it must hold something that can be called.
    m_confirm = std::move(confirm);
}

void MemberHistoryDialog::fillTable(const QList<MemberLookup> &lookups)
{
    const QList<const MemberFactTable::Descriptor *> facts = shownFacts();
    QStringList headings{tr("Looked up")};
    for (const MemberFactTable::Descriptor *descriptor : facts)
        headings.append(MemberFactTable::translated(descriptor->historyHeading));
    m_table->setColumnCount(static_cast<int>(headings.size()));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->horizontalHeaderItem(0)->setToolTip(tr("When you looked the member up"));
    // Column 0 is the time, so column 1 belongs to facts.at(0); the same shift is used when the
    // rows are filled.
    for (int column = 1; column < m_table->columnCount(); ++column) {
        const MemberFactTable::Descriptor &descriptor = *facts.at(column - 1);
        QTableWidgetItem *header = m_table->horizontalHeaderItem(column);
        if (isNumber(descriptor))
            header->setTextAlignment(numberAlignment);
        if (descriptor.historyToolTip)
            header->setToolTip(MemberFactTable::translated(descriptor.historyToolTip));
    }
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // Tab leaves the table for the buttons; the arrow keys move within it.
    m_table->setTabKeyNavigation(false);
    m_table->setAlternatingRowColors(true);
    m_table->setWordWrap(false);

    const QLocale locale;
    m_table->setRowCount(static_cast<int>(lookups.size()));
    int row = 0;
    // Walks backwards so that the newest lookup lands in row 0: of three, the third comes first.
    for (auto lookup = lookups.crbegin(); lookup != lookups.crend(); ++lookup, ++row) {
        m_table->setItem(row, 0,
                         cell(locale.toString(lookup->when.toLocalTime(), QLocale::ShortFormat)));
        for (int column = 1; column < m_table->columnCount(); ++column) {
            const MemberFactTable::Descriptor &descriptor = *facts.at(column - 1);
            QTableWidgetItem *item = cell(valueText(descriptor, lookup->facts));
            if (isNumber(descriptor))
                item->setTextAlignment(numberAlignment);
            m_table->setItem(row, column, item);
        }
    }
    m_table->resizeColumnsToContents();
    // Measured before the last column stretches to the table's width.
    m_columnsWidth = 0;
    for (int column = 0; column < m_table->columnCount(); ++column)
        m_columnsWidth += m_table->columnWidth(column);
    m_table->horizontalHeader()->setStretchLastSection(true);
    if (m_table->rowCount() > 0)
        m_table->setCurrentCell(0, 0);
}

int MemberHistoryDialog::tableWidth() const
{
    // Uses the sum taken in fillTable(), because the stretched last column's present width depends
    // on how wide the table happens to be. The scroll bar's room is counted even when none is
    // needed.
    return m_columnsWidth + 2 * m_table->frameWidth() +
           m_table->verticalScrollBar()->sizeHint().width();
}

void MemberHistoryDialog::forget()
{
    if (!m_confirm(this, tr("Forget every lookup of %1 on every site?").arg(m_userId)))
        return;
    // Emitted while the dialog is still open; accept() then closes it, so the result also tells a
    // caller that the user agreed.
    Q_EMIT forgetRequested();
    accept();
}

void MemberHistoryDialog::exportLookups()
{
    QList<std::pair<QDateTime, MemberFacts>> rows;
    // The rows go out oldest first, the reverse of the table, and hold only the lookups shown, not
    // those cut off in the constructor.
    for (const MemberLookup &lookup : std::as_const(m_lookups))
        rows.append({lookup.when, lookup.facts});
    // A name a file system takes: the member's ID may hold anything.
    QString name = m_userId;
    // Each run of other characters becomes a single underscore: a/b::c gives a_b_c. Without the
    // Unicode option \w covers only ASCII letters, digits and the underscore, so letters of other
    // scripts are replaced as well.
    name.replace(QRegularExpression(QStringLiteral("[^\\w.-]+")), QStringLiteral("_"));
    exportCsv(this, tr("Export History"), tr("history of %1.csv").arg(name),
              MemberFactTable::lookupsCsv(rows));
}
