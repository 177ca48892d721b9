#include "RefreshWarning.h"

#include "SettingsStore.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

RefreshWarning::RefreshWarning(SettingsStore &settings, QWidget *parent)
    : QDialog(parent)
    , m_settings(settings)
    , Image1(new QLabel(this))
    , chkDoNotWarnAgain(new QCheckBox(tr("Do not remind me about this again."), this))
    , OKButton(new QPushButton(tr("OK"), this))
{
    setObjectName(QStringLiteral("FWarnAboutRefresh"));
    setWindowTitle(tr("About Lookwell Auto-Refresh"));

    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setTextFormat(Qt::RichText);
    Image1->setText(tr("<p>The auto-refresh feature refreshes the content of any page on these "
                       "tabs:</p>"
                       "<ul><li>Seller History</li><li>Bidder History</li><li>eBay Home</li></ul>"
                       "<p>Content is <b>not</b> refreshed on these tabs:</p>"
                       "<ul><li>Feedback Received</li><li>Feedback Left for Others</li></ul>"));
    Image1->setFrameShape(QFrame::StyledPanel);
    Image1->setMargin(8);
    chkDoNotWarnAgain->setObjectName(QStringLiteral("chkDoNotWarnAgain"));
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setDefault(true);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Image1);
    layout->addWidget(chkDoNotWarnAgain);
    layout->addWidget(OKButton, 0, Qt::AlignRight);
    connect(OKButton, &QPushButton::clicked, this, &QDialog::accept);
}

void RefreshWarning::done(int result)
{
    // Every way of closing the dialog ends here, the close box included.
    saveChoice();
    QDialog::done(result);
}

void RefreshWarning::saveChoice()
{
    if (chkDoNotWarnAgain->isChecked())
        m_settings.write(QStringLiteral("Main"), QStringLiteral("RefreshWarning"),
                         QStringLiteral("Y"));
}
