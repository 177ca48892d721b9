#include "RefreshWarning.h"

#include "SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RefreshWarning::RefreshWarning(SettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , m_icon(new QLabel(this))
    , m_doNotWarnAgainBox(new QCheckBox(tr("Do not remind me about this again."), this))
    , m_okButton(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("FWarnAboutRefresh"));
    setWindowTitle(tr("About Lookwell Auto-Refresh"));

    m_icon->setObjectName(QStringLiteral("Image1"));
    m_icon->setTextFormat(Qt::RichText);
    m_icon->setText(tr("<p>The auto-refresh feature refreshes the content of any page on these "
                       "tabs:</p>"
                       "<ul><li>Seller History</li><li>Bidder History</li><li>eBay Home</li></ul>"
                       "<p>Content is <b>not</b> refreshed on these tabs:</p>"
                       "<ul><li>Feedback Received</li><li>Feedback Left for Others</li></ul>"));
    m_icon->setFrameShape(QFrame::StyledPanel);
    m_icon->setMargin(8);
    m_doNotWarnAgainBox->setObjectName(QStringLiteral("chkDoNotWarnAgain"));
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_icon);
    layout->addWidget(m_doNotWarnAgainBox);
    layout->addWidget(m_okButton, 0, Qt::AlignRight);
    connect(m_okButton, &QPushButton::clicked, this, &QDialog::accept);
}

void RefreshWarning::done(int result)
{
    // Every way of closing the dialog ends here, the close box included.
    saveChoice();
    QDialog::done(result);
}

void RefreshWarning::saveChoice()
{
    if (m_doNotWarnAgainBox->isChecked())
        m_settings.write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"),
                         QStringLiteral("Y"));
}
