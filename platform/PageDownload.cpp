#include "PageDownload.h"

PageDownload::~PageDownload() = default;
