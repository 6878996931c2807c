#include "main/AppPages.h"

#include "ui/reader/ReaderScreen.h"
#include "ui/search/SearchScreen.h"
#include "ui/shell/start/StartErrorPage.h"

namespace qf {

ShellPages appPages()
{
    ShellPages pages;
    pages.reader = [](QWidget* parent) -> QWidget* { return new ReaderScreen(parent); };
    pages.search = [](QWidget* parent) -> QWidget* { return new SearchScreen(parent); };
    pages.startError = [](QWidget* parent, const QString&) -> QWidget* { return new StartErrorPage(parent); };
    return pages;
}

} // namespace qf
