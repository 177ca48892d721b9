#pragma once

// The tabs of a main window, by their place in the tab set; the first four are the lookup tabs.
enum TabIndex
{
    SellerTab = 0,
    BidderTab = 1,
    FeedbackTab = 2,
    FeedbackLeftTab = 3,
    HomeTab = 4,
    TabCount = 5,
};
