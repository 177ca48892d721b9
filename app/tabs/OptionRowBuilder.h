#pragma once

#include "OptionRow.h"

class QWidget;

// The option controls of each lookup tab with their design-time lists, captions and tooltips,
// created on that tab's page, in the order they stand in its row.
namespace OptionRowBuilder {

OptionRow seller(QWidget *tab);
OptionRow bidder(QWidget *tab);
OptionRow feedback(QWidget *tab);
OptionRow feedbackLeft(QWidget *tab);

} // namespace OptionRowBuilder
