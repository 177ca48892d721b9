#pragma once

#include "LookupAddresses.h"

#include <functional>
#include <QObject>

struct MainControls;
struct MainState;

// The four lookup pages of the main window and the filter service's pages: builds their
// addresses from the user-ID box and the option controls and sends each tab's browser there.
class LookupPages final : public QObject
{
    Q_OBJECT

public:
    using CgiAddress = std::function<QString()>;

    LookupPages(MainControls &controls, MainState &state, CgiAddress chooseServer,
                QObject *parent = nullptr);

    LookupOptions options() const;
    QString userId() const;

    void GetSellerData();
    void GetBidderData();
    void GetFeedbackReceived();
    void GetFeedbackLeft();
    void GetNegFeedback();
    void GetNegFeedbackLeft();

    void SellerNavigate(const QString &sURL);
    void BidderNavigate(const QString &sURL);
    void FeedbackNavigate(const QString &sURL);
    void FeedbackGivenNavigate(const QString &sURL);

    void OnFeedbackNegOnlyClick();
    void OnFeedbackLeftNegOnlyClick();

private:
    void connectOptionControls();
    void onFeedbackNavigateComplete();
    void onFeedbackLeftNavigateComplete();
    void onFeedbackDocumentComplete();

    MainControls &m_controls;
    MainState &m_state;
    CgiAddress m_chooseServer;
};
