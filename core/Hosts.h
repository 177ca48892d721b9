#pragma once

#include <QString>

// Every outside server the programs talk to, in one place. Tests reach them through the
// standard proxy environment, so the addresses stay the real ones.
namespace Hosts {

// Negative-feedback filter service.
inline constexpr char filterHost[] = "http://feedback.wendoverrobots.example";
inline constexpr char filterHomePage[] = "http://www.wendoverrobots.example";
// Its name, as its credit links and the hints that speak of it write it.
inline constexpr char filterServiceName[] = "Wendover Robots";
// The label that marks a filter page in a browser's address.
inline constexpr char filterDomainLabel[] = "wendoverrobots";

// Contact-a-member form and the page that tells whether the marketplace is reachable. The
// form carries the member's password, so it goes over HTTPS only, whatever the page set.
inline constexpr char contactCheckPage[] = "http://pages.ebay.com/search/items/search.html";
inline constexpr char contactForm[] = "https://contact.ebay.com/aw-cgi/eBayISAPI.dll";

// The maker's web site.
inline constexpr char makerHost[] = "http://www.tessaly.example";
inline constexpr char makerUpdateFolder[] = "http://www.tessaly.example/downloads/updates/";
inline constexpr char feedbackMailAddress[] = "feedback@tessaly.example";

QString text(const char *value);

} // namespace Hosts
