#pragma once

#include "PageFacts.h"

#include <QString>

namespace PageFactScript {

// A script that reads facts from a page's document and answers them as one object of
// names and short texts. Run it in a world of the program's own, so the page's scripts
// neither see it nor change what it finds.
QString source(const QList<PageFact> &facts);

} // namespace PageFactScript
