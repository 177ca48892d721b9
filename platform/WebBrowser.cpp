#include "WebBrowser.h"

WebBrowser::~WebBrowser() = default;
