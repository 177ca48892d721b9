#pragma once

class TabList;

// Creates the option controls of the four lookup tabs with their design-time lists,
// captions and tooltips, each on its own tab's page and in its option row.
void buildOptionRows(const TabList &tabs);
