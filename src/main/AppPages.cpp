#include "main/AppPages.h"

#include "ui/reader/ReaderScreen.h"
#include "ui/search/SearchScreen.h"

namespace qf {

ShellPages appPages()
{
    ShellPages pages;
    pages.reader = [](QWidget* parent) -> QWidget* { return new ReaderScreen(parent); };
    pages.search = [](QWidget* parent) -> QWidget* { return new SearchScreen(parent); };
    return pages;
}

} // namespace qf
