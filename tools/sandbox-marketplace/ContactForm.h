#pragma once

#include "HttpRequest.h"
#include "HttpResponse.h"

namespace sandbox::ContactForm {

// contact.ebay.com "/aw-cgi/eBayISAPI.dll": the contact-a-member form script.
// A POST with MfcISAPICommand=HandleContacteBayMember is sent when the requestor is a known
// member, reqpass equals password, the recipient is a known member and subject and message
// are 1 to 2000 characters each.
HttpResponse answer(const HttpRequest &request, const QString &password);

} // namespace sandbox::ContactForm
