#pragma once

#include <QString>
#include <QVersionNumber>

// What the program says about itself: its title, the version text that the maker's version
// page is compared with, and the version record shown in the About box.
namespace ProgramInfo {

QString title();
// The text compared with the version page and put into the feedback mail subject.
QString builtInVersion();
// Major, minor and revision of the program's version record, set by the build.
QVersionNumber versionRecord();

} // namespace ProgramInfo
